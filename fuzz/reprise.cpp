// The fuzz input is a text a platform hands back as where an exercise was left: outside input,
// which anything in the platform's page may have written. The reader takes only what the writer
// writes, and an exercise goes on from it, or starts afresh, with its rules whole.
#include "reprise.h"

#include "exercice.h"
#include "fenetre_temoin.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    const std::string_view texte(reinterpret_cast<const char*>(donnees), taille);
    const auto reprise = LireReprise(texte);
    if (reprise) {
        Exiger(TexteReprise(*reprise) == texte, "only what TexteReprise writes is read");
        Exiger(reprise->NombreJustes <= reprise->NombreCalculs &&
                   reprise->NombreCalculs < LongueurExercice,
               "0 <= right <= counted < 10 in what is read");
    }

    FenetreTemoin fenetre;
    Exercice exercice(fenetre, [] { return HeureDuJour{10, 20, 30, 400}; });
    const bool reprise_acceptee = exercice.Reprendre(texte);
    Exiger(reprise_acceptee == reprise.has_value(), "the exercise takes up what the reader reads");
    if (!reprise_acceptee) {
        Exiger(fenetre.Operations == 0, "a refused text touches nothing");
        exercice.Demarrer();
    }
    const ChampsExercice depart = exercice.Champs();
    Exiger(depart.NombreJustes <= depart.NombreCalculs && depart.NombreCalculs < LongueurExercice,
           "0 <= right <= counted < 10 at the start");
    Exiger(fenetre.Legendes[2] == (depart.NombreCalculs
                                       ? std::to_string(depart.NombreJustes) + " / " +
                                             std::to_string(depart.NombreCalculs)
                                       : ""),
           "the score shown is the one taken up");

    // Played to the end with right answers: it ends after the answers it had left.
    int reponses = 0;
    while (fenetre.Fermetures == 0 && reponses <= LongueurExercice) {
        fenetre.Saisie = std::to_string(exercice.Champs().Entier1 + exercice.Champs().Entier2);
        exercice.Verifier();
        ++reponses;
    }
    Exiger(reponses == LongueurExercice - depart.NombreCalculs, "ten answers in all");
    Exiger(exercice.Champs().NombreJustes == depart.NombreJustes + reponses,
           "the right answers add up");
    return 0;
}
