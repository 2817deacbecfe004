#include "texte_nombre.h"

#include <cstring>

namespace {

int ChiffreHexa(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::int64_t LireHexa(std::string_view chiffres)
{
    if (chiffres.empty())
        return PasUnEntier;
    std::uint32_t valeur = 0;
    for (const char c : chiffres) {
        const int chiffre = ChiffreHexa(c);
        if (chiffre < 0 || valeur > 0x0FFFFFFF)
            return PasUnEntier;
        valeur = valeur * 16 + static_cast<std::uint32_t>(chiffre);
    }
    // Eight hex digits are a 32-bit two's-complement pattern: $FFFFFFFF is -1.
    return static_cast<std::int32_t>(valeur);
}

// Where the first character other than '0' stands, eight characters at a time.
std::size_t SauterZeros(std::string_view texte)
{
    constexpr std::uint64_t huitZeros = 0x3030303030303030;
    std::size_t i = 0;
    for (std::uint64_t bloc; i + 8 <= texte.size(); i += 8) {
        std::memcpy(&bloc, texte.data() + i, 8);
        if (bloc != huitZeros)
            break;
    }
    while (i < texte.size() && texte[i] == '0')
        ++i;
    return i;
}

std::int64_t LireDecimal(std::string_view texte)
{
    bool negatif = false;
    if (!texte.empty() && (texte.front() == '-' || texte.front() == '+')) {
        negatif = texte.front() == '-';
        texte.remove_prefix(1);
    }
    if (texte.empty())
        return PasUnEntier;
    // Leading zeros count toward no limit. Past ten significant digits the value is beyond 32
    // bits, and the running value passes 214748364 before the eleventh: the text fails
    // whatever the characters are, so they need not be read.
    const std::string_view chiffres =
        texte.front() == '0' ? texte.substr(SauterZeros(texte)) : texte;
    if (chiffres.size() > 10)
        return PasUnEntier;
    std::int64_t valeur = 0;
    for (const char c : chiffres) {
        const auto chiffre = static_cast<unsigned char>(c - '0');
        if (chiffre > 9)
            return PasUnEntier;
        valeur = valeur * 10 + chiffre;
    }
    if (negatif)
        valeur = -valeur;
    if (valeur > INT32_MAX || valeur < INT32_MIN)
        return PasUnEntier;
    return valeur;
}

} // namespace

std::string TexteDecimal(std::int32_t valeur)
{
    return std::to_string(valeur);
}

std::string TexteOperande(std::int32_t valeur)
{
    if (valeur >= 0)
        return TexteDecimal(valeur);
    // Appended piece by piece: g++ 12 at -O3 wrongly sees an overlapping copy in "(" + text.
    std::string texte(1, '(');
    texte += TexteDecimal(valeur);
    texte += ')';
    return texte;
}

std::int64_t LireValeur(std::string_view texte)
{
    std::size_t debut = 0;
    while (debut < texte.size() && texte[debut] == ' ')
        ++debut;
    if (debut == texte.size())
        return PasUnEntier;
    texte.remove_prefix(debut);
    if (texte.front() == '$')
        return LireHexa(texte.substr(1));
    return LireDecimal(texte);
}
