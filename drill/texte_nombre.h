#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::string TexteDecimal(std::int32_t valeur);

// How an operand is shown: negatives in parentheses, e.g. (-17).
std::string TexteOperande(std::int32_t valeur);

// What LireValeur gives for a text that is no number: no 32-bit value is this.
inline constexpr std::int64_t PasUnEntier = INT64_MIN;

// The reading itself, for LireEntier below.
std::int64_t LireValeur(std::string_view texte);

// Strict reading of the pupil's answer: leading spaces, then either [+-]digits or $hexdigits,
// and nothing else. Any other text gives no value.
// Inline, so that the optional is built where it is used: returned from a call, g++ assembles it
// in memory with two stores and reloads it with one wider load, which stalls every reading.
inline std::optional<std::int32_t> LireEntier(std::string_view texte)
{
    const std::int64_t valeur = LireValeur(texte);
    if (valeur == PasUnEntier)
        return std::nullopt;
    return static_cast<std::int32_t>(valeur);
}
