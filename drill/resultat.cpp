#include "resultat.h"

#include "exercice.h"

std::uint8_t Pourcentage(std::uint8_t justes)
{
    return static_cast<std::uint8_t>(justes * 100 / LongueurExercice);
}

std::optional<std::uint8_t> LireResultat(std::string_view score)
{
    const auto point = score.find('.');
    const std::string_view entier = score.substr(0, point);
    if (entier.empty() || entier.size() > 3 || (entier.size() > 1 && entier[0] == '0'))
        return std::nullopt;
    unsigned valeur = 0;
    for (const char c : entier) {
        if (c < '0' || c > '9')
            return std::nullopt;
        valeur = valeur * 10 + static_cast<unsigned>(c - '0');
    }
    if (point != std::string_view::npos) {
        const std::string_view fraction = score.substr(point + 1);
        if (fraction.empty() || fraction.find_first_not_of('0') != std::string_view::npos)
            return std::nullopt;
    }
    for (unsigned justes = 0; justes <= LongueurExercice; ++justes) {
        if (Pourcentage(static_cast<std::uint8_t>(justes)) == valeur)
            return static_cast<std::uint8_t>(justes);
    }
    return std::nullopt;
}
