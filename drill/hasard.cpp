/*
 * Turns the time of day into a seed and the seed into a repeatable series: each draw moves the
 * state one step, then scales it to the bound.
 */
#include "hasard.h"

#include <chrono>

namespace {
constexpr std::uint32_t Multiplicateur = 0x08088405;
}

std::uint32_t MillisecondesDepuisMinuit(const HeureDuJour& heure)
{
    const auto secondes = (static_cast<std::uint32_t>(heure.Heures) * 60 +
                           static_cast<std::uint32_t>(heure.Minutes)) *
                              60 +
                          static_cast<std::uint32_t>(heure.Secondes);
    return secondes * 1000 + static_cast<std::uint32_t>(heure.Millisecondes);
}

HeureDuJour HeureUTC()
{
    using namespace std::chrono;
    const auto maintenant = system_clock::now();
    const auto ms = duration_cast<milliseconds>(maintenant - floor<days>(maintenant)).count();
    return {static_cast<int>(ms / 3'600'000), static_cast<int>(ms / 60'000 % 60),
            static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000)};
}

void Hasard::Semer(const HeureDuJour& heure)
{
    etat = MillisecondesDepuisMinuit(heure);
}

std::uint32_t Hasard::TirerNombre(std::uint32_t borne)
{
    etat = etat * Multiplicateur + 1;
    // Takes the state as a fraction of 2^32, in 64 bits so the product cannot overflow: 0x80000000
    // with a bound of 50 gives 25. The result stays below any non-zero bound.
    return static_cast<std::uint32_t>((std::uint64_t{etat} * borne) >> 32);
}
