#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Every text the exercise shows the pupil. A line break inside a message is a lone '\r'.

inline constexpr std::string_view MessageSaisieIncorrecte =
    "     Saisie incorrecte.     \r\r     RECOMMENCE.";
inline constexpr std::string_view MessageCalculExact = "   Calcul exact !  ";
inline constexpr std::string_view MessageExerciceTermine = "    Exercice terminé !    ";

std::string MessageCalculFaux(std::int32_t somme);
std::string TexteScore(unsigned justes, unsigned calculs);

// The one line the page shows inside a school's platform: what became of the result.
inline constexpr std::string_view LigneResultatEnregistre = "Ton résultat a été enregistré.";
// Not recorded: opened again, the exercise goes on from what the platform holds.
inline constexpr std::string_view LigneResultatNonEnregistre =
    "Ton résultat n'a pas pu être enregistré. Ouvre à nouveau l'activité : l'exercice reprendra "
    "là où il a été enregistré.";
// Another window of the activity has moved the exercise on: this one records nothing more.
inline constexpr std::string_view LigneAutreFenetre =
    "Cette fenêtre n'est plus enregistrée : l'exercice continue dans une autre.";
// A sitting the platform does not record (an ended attempt opened again, a preview), with the
// result that stands when the platform says what it is.
std::string LigneRevision(std::optional<std::uint8_t> justesEnregistrees);
