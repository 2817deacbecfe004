/*
 * Runs the drill as a loop driven by the window: a start or a resumption draws a question, and
 * each readable answer is judged, reported, scored and followed by the next draw. The random state
 * and the two counts are all a resumption needs, so they are read before the draws that change
 * them. The window and the follower are not owned, so both must outlive the exercise.
 */
#include "exercice.h"

#include "messages.h"
#include "resultat.h"
#include "texte_nombre.h"

#include <utility>

Exercice::Exercice(OperationsFenetre& fenetreExercice, Horloge horlogeExercice,
                   Suivi* suiviExercice)
    : fenetre(fenetreExercice), horloge(std::move(horlogeExercice)), suivi(suiviExercice)
{
}

void Exercice::Demarrer()
{
    champs.NombreJustes = 0;
    champs.NombreCalculs = 0;
    champs.Somme = 0;
    hasard.Semer(horloge());
    NouveauCalcul();
}

bool Exercice::Reprendre(std::string_view texte)
{
    // Read before anything is changed, so a refused text leaves the exercise as it was.
    const auto reprise = LireReprise(texte);
    if (!reprise)
        return false;
    champs = {};
    champs.NombreCalculs = reprise->NombreCalculs;
    champs.NombreJustes = reprise->NombreJustes;
    hasard.Reprendre(reprise->Graine);
    if (champs.NombreCalculs > 0)
        fenetre.FixerLegende(Afficheur::PanelNote,
                             TexteScore(champs.NombreJustes, champs.NombreCalculs));
    NouveauCalcul();
    return true;
}

std::int32_t Exercice::TirerOperande()
{
    // The magnitude, 0 to 49, comes first, then the sign: two draws per operand even for zero. A
    // resumed exercise repeats its question only while this order stays.
    auto valeur = static_cast<std::int32_t>(hasard.TirerNombre(BorneMagnitude));
    if (hasard.TirerNombre(BorneSigne) == 1)
        valeur = -valeur;
    return valeur;
}

void Exercice::NouveauCalcul()
{
    // Four draws follow; taken after them, this state would resume at the next question instead of
    // this one.
    const Reprise depuis{hasard.Etat(), champs.NombreCalculs, champs.NombreJustes};
    champs.Entier1 = TirerOperande();
    champs.Entier2 = TirerOperande();
    fenetre.FixerLegende(Afficheur::PanelEntier1, TexteOperande(champs.Entier1));
    fenetre.FixerLegende(Afficheur::PanelEntier2, TexteOperande(champs.Entier2));
    fenetre.FixerSaisie({});
    // The question drawn after the tenth answer is never asked.
    if (suivi && champs.NombreCalculs < LongueurExercice)
        suivi->QuestionPosee({static_cast<std::uint8_t>(champs.NombreCalculs + 1), champs.Entier1,
                              champs.Entier2, depuis});
}

void Exercice::Verifier()
{
    const auto lu = LireEntier(fenetre.LireSaisie());
    // An unreadable answer costs nothing: the question, the counts and the random state stay.
    if (!lu) {
        fenetre.AfficherMessage(GenreMessage::Avertissement, MessageSaisieIncorrecte);
        fenetre.DonnerFocusSaisie();
        return;
    }

    champs.Reponse = *lu;
    champs.Somme = champs.Entier1 + champs.Entier2;
    ++champs.NombreCalculs;
    const bool juste = champs.Reponse == champs.Somme;
    if (suivi) {
        const auto justes = static_cast<std::uint8_t>(champs.NombreJustes + (juste ? 1 : 0));
        // The next question is not drawn yet, so the current state leads to it; the tenth answer
        // leaves nothing to resume.
        std::optional<Reprise> suite;
        if (champs.NombreCalculs < LongueurExercice)
            suite = Reprise{hasard.Etat(), champs.NombreCalculs, justes};
        suivi->ReponseJugee({champs.NombreCalculs, champs.Entier1, champs.Entier2, champs.Reponse,
                             champs.Somme, juste, justes, Pourcentage(justes), suite});
    }
    if (juste) {
        fenetre.AfficherMessage(GenreMessage::Information, MessageCalculExact);
        ++champs.NombreJustes;
    } else {
        fenetre.AfficherMessage(GenreMessage::Information, MessageCalculFaux(champs.Somme));
    }
    fenetre.FixerLegende(Afficheur::PanelNote,
                         TexteScore(champs.NombreJustes, champs.NombreCalculs));
    NouveauCalcul();
    fenetre.DonnerFocusSaisie();

    if (champs.NombreCalculs == LongueurExercice) {
        // The question just drawn is never seen: the panels go blank before the next repaint.
        fenetre.FixerLegende(Afficheur::PanelEntier1, {});
        fenetre.FixerLegende(Afficheur::PanelEntier2, {});
        fenetre.AfficherMessage(GenreMessage::Information, MessageExerciceTermine);
        fenetre.Fermer();
    }
}
