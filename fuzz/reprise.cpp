// The fuzz input is a text a platform hands back as where an exercise was left: outside input,
// which anything in the platform's page may have written. The reader takes only what the writer
// writes, and an exercise goes on from it, or starts afresh, with its rules whole.
#include "exercice.h"
#include "reprise.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

void Exiger(bool condition, const char* regle)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", regle);
        std::abort();
    }
}

class FenetreComptable final : public OperationsFenetre {
public:
    std::string Saisie;
    std::string Note;
    int Operations = 0, Verdicts = 0, Fermetures = 0;

    void FixerLegende(Afficheur afficheur, std::string_view texte) override
    {
        ++Operations;
        if (afficheur == Afficheur::PanelNote)
            Note = texte;
    }
    void FixerSaisie(std::string_view texte) override
    {
        ++Operations;
        Saisie = texte;
    }
    std::string LireSaisie() const override { return Saisie; }
    void AfficherMessage(GenreMessage, std::string_view) override
    {
        ++Operations;
        ++Verdicts;
    }
    void DonnerFocusSaisie() override { ++Operations; }
    void Fermer() override
    {
        ++Operations;
        ++Fermetures;
    }
};

} // namespace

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

    FenetreComptable fenetre;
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
    Exiger(fenetre.Note ==
               (depart.NombreCalculs ? std::to_string(depart.NombreJustes) + " / " +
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
