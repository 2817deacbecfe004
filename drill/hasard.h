#pragma once

#include <cstdint>

struct HeureDuJour {
    int Heures = 0;
    int Minutes = 0;
    int Secondes = 0;
    int Millisecondes = 0;
};

std::uint32_t MillisecondesDepuisMinuit(const HeureDuJour& heure);

// The time of day now, in UTC, from the system clock.
HeureDuJour HeureUTC();

// 32-bit linear congruential generator; each draw takes the high bits of the new state,
// so a draw below 2 is the state's top bit.
class Hasard {
public:
    void Semer(const HeureDuJour& heure);
    // Goes on from a state it had before.
    void Reprendre(std::uint32_t etatRepris) { etat = etatRepris; }
    std::uint32_t TirerNombre(std::uint32_t borne);
    std::uint32_t Etat() const { return etat; }

private:
    std::uint32_t etat = 0;
};
