/*
 * Writes a resumption point as text and reads it back, each reading step taking its piece off the
 * front of the view until nothing is left. The first piece that does not fit ends the reading with
 * no result.
 */
#include "reprise.h"

#include "exercice.h"

namespace {

// A decimal number of at most `chiffres` digits, without sign or leading zero, taken from the
// front of the text.
std::optional<std::uint64_t> LireNombre(std::string_view& texte, std::size_t chiffres)
{
    std::size_t n = 0;
    std::uint64_t valeur = 0;
    while (n < texte.size() && texte[n] >= '0' && texte[n] <= '9') {
        // Refuses a digit beyond the limit and a second digit after a leading zero: "0" passes,
        // "07" does not.
        if (n == chiffres || (n == 1 && texte[0] == '0'))
            return std::nullopt;
        valeur = valeur * 10 + static_cast<std::uint64_t>(texte[n] - '0');
        ++n;
    }
    if (n == 0)
        return std::nullopt;
    texte.remove_prefix(n);
    return valeur;
}

bool Lire(std::string_view& texte, std::string_view attendu)
{
    if (!texte.starts_with(attendu))
        return false;
    texte.remove_prefix(attendu.size());
    return true;
}

} // namespace

std::string TexteReprise(const Reprise& reprise)
{
    return "v1;" + std::to_string(reprise.Graine) + ";" + std::to_string(reprise.NombreCalculs) +
           ";" + std::to_string(reprise.NombreJustes);
}

std::optional<Reprise> LireReprise(std::string_view texte)
{
    if (!Lire(texte, "v1;"))
        return std::nullopt;
    const auto graine = LireNombre(texte, 10);
    // Ten digits can reach 9,999,999,999, which fits 64 bits but not 32, so the range is checked
    // before the value is narrowed.
    if (!graine || *graine > UINT32_MAX || !Lire(texte, ";"))
        return std::nullopt;
    const auto calculs = LireNombre(texte, 2);
    if (!calculs || *calculs >= LongueurExercice || !Lire(texte, ";"))
        return std::nullopt;
    const auto justes = LireNombre(texte, 2);
    if (!justes || *justes > *calculs || !texte.empty())
        return std::nullopt;
    return Reprise{static_cast<std::uint32_t>(*graine), static_cast<std::uint8_t>(*calculs),
                   static_cast<std::uint8_t>(*justes)};
}
