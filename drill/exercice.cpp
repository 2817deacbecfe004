#include "exercice.h"

#include "messages.h"
#include "texte_nombre.h"

#include <utility>

Exercice::Exercice(OperationsFenetre& fenetreExercice, Horloge horlogeExercice)
    : fenetre(fenetreExercice), horloge(std::move(horlogeExercice))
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

std::int32_t Exercice::TirerOperande()
{
    auto valeur = static_cast<std::int32_t>(hasard.TirerNombre(BorneMagnitude));
    if (hasard.TirerNombre(BorneSigne) == 1)
        valeur = -valeur;
    return valeur;
}

void Exercice::NouveauCalcul()
{
    champs.Entier1 = TirerOperande();
    champs.Entier2 = TirerOperande();
    fenetre.FixerLegende(Afficheur::PanelEntier1, TexteOperande(champs.Entier1));
    fenetre.FixerLegende(Afficheur::PanelEntier2, TexteOperande(champs.Entier2));
    fenetre.FixerSaisie({});
}

void Exercice::Verifier()
{
    const auto lu = LireEntier(fenetre.LireSaisie());
    if (!lu) {
        fenetre.AfficherMessage(GenreMessage::Avertissement, MessageSaisieIncorrecte);
        fenetre.DonnerFocusSaisie();
        return;
    }

    champs.Reponse = *lu;
    champs.Somme = champs.Entier1 + champs.Entier2;
    ++champs.NombreCalculs;
    if (champs.Reponse == champs.Somme) {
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
