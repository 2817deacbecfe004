// Any bytes at all: the strict reader and a reference built another way must agree on whether
// the text is a number, and on its value.
#include "texte_nombre.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace {

// The grammar as a table-driven automaton over character classes: spaces* then
// [+-]? digits+ or $ hexdigits+. Returns where the number's digits start, or nothing.
enum Classe { Espace, Signe, Dollar, Chiffre, LettreHexa, Autre };
enum Etat { Debut, ApresSigne, Decimal, ApresDollar, Hexa, Refus };

Classe ClasseDe(unsigned char c)
{
    if (c == ' ')
        return Espace;
    if (c == '+' || c == '-')
        return Signe;
    if (c == '$')
        return Dollar;
    if (c >= '0' && c <= '9')
        return Chiffre;
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))
        return LettreHexa;
    return Autre;
}

constexpr Etat Transitions[6][6] = {
    //            Espace  Signe       Dollar       Chiffre  LettreHexa Autre
    /* Debut */ {Debut, ApresSigne, ApresDollar, Decimal, Refus, Refus},
    /* ApresSigne */ {Refus, Refus, Refus, Decimal, Refus, Refus},
    /* Decimal */ {Refus, Refus, Refus, Decimal, Refus, Refus},
    /* ApresDollar */ {Refus, Refus, Refus, Hexa, Hexa, Refus},
    /* Hexa */ {Refus, Refus, Refus, Hexa, Hexa, Refus},
    /* Refus */ {Refus, Refus, Refus, Refus, Refus, Refus},
};

// Digits with their leading zeros dropped, read as a 64-bit number; longer ones are out of range.
std::optional<std::uint64_t> Valeur(std::string_view chiffres, unsigned base, std::size_t maximum)
{
    while (chiffres.size() > 1 && chiffres.front() == '0')
        chiffres.remove_prefix(1);
    if (chiffres.size() > maximum)
        return std::nullopt;
    std::uint64_t v = 0;
    for (const char c : chiffres) {
        const unsigned chiffre = c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10;
        v = v * base + chiffre;
    }
    return v;
}

std::optional<std::int32_t> Reference(std::string_view texte)
{
    Etat etat = Debut;
    std::size_t debutNombre = 0;
    for (std::size_t i = 0; i < texte.size(); ++i) {
        const Etat suivant = Transitions[etat][ClasseDe(static_cast<unsigned char>(texte[i]))];
        if (etat == Debut && suivant != Debut)
            debutNombre = i;
        etat = suivant;
    }
    std::string_view nombre = texte.substr(debutNombre);
    if (etat == Hexa) {
        const auto v = Valeur(nombre.substr(1), 16, 8);
        return v ? std::optional(static_cast<std::int32_t>(static_cast<std::uint32_t>(*v)))
                 : std::nullopt;
    }
    if (etat != Decimal)
        return std::nullopt;
    const bool negatif = nombre.front() == '-';
    if (nombre.front() == '-' || nombre.front() == '+')
        nombre.remove_prefix(1);
    const auto v = Valeur(nombre, 10, 10);
    if (!v)
        return std::nullopt;
    const std::int64_t signe =
        negatif ? -static_cast<std::int64_t>(*v) : static_cast<std::int64_t>(*v);
    if (signe < INT32_MIN || signe > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(signe);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    if (LireEntier(texte) != Reference(texte))
        std::abort();
    return 0;
}
