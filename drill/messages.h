#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Every text the exercise shows the pupil. A line break inside a message is a lone '\r'.

inline constexpr std::string_view MessageSaisieIncorrecte =
    "     Saisie incorrecte.     \r\r     RECOMMENCE.";
inline constexpr std::string_view MessageCalculExact = "   Calcul exact !  ";
inline constexpr std::string_view MessageExerciceTermine = "    Exercice terminé !    ";

std::string MessageCalculFaux(std::int32_t somme);
std::string TexteScore(unsigned justes, unsigned calculs);
