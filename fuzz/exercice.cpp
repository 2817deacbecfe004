// The fuzz input is what a pupil does, one byte an action: type a right answer, a wrong one,
// an invalid text, a hexadecimal one, nothing, or press the check. Played through the exercise
// against a window that records everything, the rules are checked after every step.
#include "exercice.h"

#include "fenetre_temoin.h"
#include "messages.h"
#include "texte_nombre.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

const std::string_view Invalides[] = {"",
                                      " ",
                                      "abc",
                                      "12 ",
                                      "(5)",
                                      "- 5",
                                      "--1",
                                      "$-5",
                                      "1.0",
                                      "1e3",
                                      "\t7",
                                      "\xEF\xBC\x91",
                                      "$",
                                      "2147483648",
                                      "$100000000",
                                      "\xE2\x88\x92"
                                      "5"};

std::string Hexa(std::int32_t valeur)
{
    char tampon[16];
    std::snprintf(tampon, sizeof tampon, "$%X", static_cast<std::uint32_t>(valeur));
    return tampon;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille)
{
    if (taille < 4)
        return 0;
    FenetreTemoin fenetre;
    // The first bytes choose the time of day, so the questions differ from run to run.
    const std::uint32_t ms = (donnees[0] | donnees[1] << 8 | donnees[2] << 16) % 86'400'000u;
    Exercice exercice(fenetre, [ms] {
        return HeureDuJour{int(ms / 3'600'000), int(ms / 60'000 % 60), int(ms / 1000 % 60),
                           int(ms % 1000)};
    });
    exercice.Demarrer();
    Exiger(fenetre.Legendes[2].empty(), "the score is blank at the start");

    bool valide = false;
    for (std::size_t i = 3; i < taille && fenetre.Fermetures == 0; ++i) {
        const ChampsExercice avant = exercice.Champs();
        const std::int32_t somme = avant.Entier1 + avant.Entier2;
        const std::uint8_t action = donnees[i];
        switch (action % 6) {
        case 0:
            fenetre.Saisie = TexteDecimal(somme);
            valide = true;
            break;
        case 1:
            fenetre.Saisie =
                std::string(action / 6 % 4, ' ') + TexteDecimal(somme + 1 + action / 24);
            valide = true;
            break;
        case 2:
            fenetre.Saisie = Invalides[action / 6 % std::size(Invalides)];
            valide = false;
            break;
        case 3:
            fenetre.Saisie = Hexa(action & 8 ? somme : somme - 1);
            valide = true;
            break;
        case 4:
            fenetre.Saisie.clear();
            valide = false;
            break;
        case 5: {
            const auto legendes = fenetre.Legendes;
            const int avertissements = fenetre.Avertissements, verdicts = fenetre.Verdicts;
            const bool juste = LireEntier(fenetre.Saisie) == somme;
            exercice.Verifier();
            const ChampsExercice& apres = exercice.Champs();
            if (!valide) {
                Exiger(fenetre.Avertissements == avertissements + 1,
                       "one warning per invalid answer");
                Exiger(fenetre.Verdicts == verdicts, "no verdict for an invalid answer");
                Exiger(apres == avant, "an invalid answer changes no field");
                Exiger(fenetre.Legendes == legendes, "an invalid answer changes no caption");
            } else {
                Exiger(fenetre.Verdicts == verdicts + 1, "one verdict per counted answer");
                Exiger(fenetre.Avertissements == avertissements, "no warning for a valid answer");
                Exiger(apres.NombreCalculs == avant.NombreCalculs + 1, "each answer counted once");
                Exiger(apres.NombreJustes == avant.NombreJustes + (juste ? 1 : 0),
                       "a right answer counted as right");
                Exiger(fenetre.Legendes[2] == TexteScore(apres.NombreJustes, apres.NombreCalculs),
                       "the score shows the counts");
                Exiger(fenetre.Saisie.empty(), "the answer box is emptied");
            }
            const bool fini = apres.NombreCalculs == LongueurExercice;
            Exiger(fenetre.Fins == (fini ? 1 : 0) && fenetre.Fermetures == (fini ? 1 : 0),
                   "the end box and the close come once, right after the tenth answer");
            if (fini)
                Exiger(fenetre.Legendes[0].empty() && fenetre.Legendes[1].empty(),
                       "the operands are blank at the end");
            // A counted answer empties the box, a refused one stays: neither is valid now.
            valide = false;
            break;
        }
        }
        const ChampsExercice& c = exercice.Champs();
        Exiger(c.NombreJustes <= c.NombreCalculs && c.NombreCalculs <= LongueurExercice,
               "0 <= right <= counted <= 10");
        Exiger(fenetre.Verdicts == c.NombreCalculs, "as many verdicts as counted answers");
    }
    return 0;
}
