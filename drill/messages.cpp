/*
 * Builds the texts that carry numbers, all through TexteDecimal; the score has one format wherever
 * it appears.
 */
#include "messages.h"

#include "exercice.h"
#include "texte_nombre.h"

std::string MessageCalculFaux(std::int32_t somme)
{
    return "   CALCUL FAUX !\r\r   La réponse correcte est " + TexteDecimal(somme) + "   ";
}

std::string TexteScore(unsigned justes, unsigned calculs)
{
    return TexteDecimal(static_cast<std::int32_t>(justes)) + " / " +
           TexteDecimal(static_cast<std::int32_t>(calculs));
}

std::string LigneRevision(std::optional<std::uint8_t> justesEnregistrees)
{
    std::string ligne = "Révision : cet exercice n'est pas enregistré.";
    // A recorded 7 adds "7 / 10"; with no recorded result the first sentence stands alone.
    if (justesEnregistrees)
        ligne += " Ton résultat enregistré : " + TexteScore(*justesEnregistrees, LongueurExercice);
    return ligne;
}
