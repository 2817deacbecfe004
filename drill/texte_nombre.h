#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

std::string TexteDecimal(std::int32_t valeur);

// How an operand is shown: negatives in parentheses, e.g. (-17).
std::string TexteOperande(std::int32_t valeur);

// Strict reading of the pupil's answer: leading spaces, then either [+-]digits or $hexdigits,
// and nothing else. Any other text gives no value.
std::optional<std::int32_t> LireEntier(std::string_view texte);
