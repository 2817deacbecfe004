#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The result a school's platform keeps of an exercise: the right answers as a percentage of the
// exercise's length, which is the grade with a platform's defaults (out of 100).
std::uint8_t Pourcentage(std::uint8_t justes);

// The score a platform hands back as the one it has recorded, read as strictly as an answer: a
// percentage Pourcentage gives, in decimal, with at most a fraction of zeros ("70.0"), which
// some platforms write back. Gives the right answers it stands for; anything else gives nothing.
std::optional<std::uint8_t> LireResultat(std::string_view score);
