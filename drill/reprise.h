#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where an exercise can be taken up from: the random source as it stands before the question to
// ask is drawn, and the counts so far. A platform keeps it as text between two sittings; what it
// hands back is outside input, read as strictly as an answer.
struct Reprise {
    std::uint32_t Graine = 0;
    std::uint8_t NombreCalculs = 0;
    std::uint8_t NombreJustes = 0;

    bool operator==(const Reprise&) const = default;
};

// "v1;GRAINE;CALCULS;JUSTES", in decimal.
std::string TexteReprise(const Reprise& reprise);

// The text TexteReprise writes, and only that: an exercise not over (fewer than ten answers
// counted, no more right than counted). Anything else gives nothing.
std::optional<Reprise> LireReprise(std::string_view texte);
