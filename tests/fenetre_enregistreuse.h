/*
 * Stands in for a window behind OperationsFenetre, so that what the core asks of it can be checked
 * without a screen. Calls that set or show text update the kept state and add a line to
 * Operations, focus and closing add a line only, and LireSaisie returns Saisie without a trace.
 */
#pragma once

#include "exercice.h"

#include <functional>
#include <string>
#include <vector>

using Journal = std::vector<std::string>;

// A window for the core's tests: records every operation in order, as one line each, and keeps
// what it shows, each panel's last caption and every message.
class FenetreEnregistreuse final : public OperationsFenetre {
public:
    std::string Saisie;
    Journal Operations;
    std::string Legendes[3];
    std::vector<std::string> Messages;
    std::function<void(GenreMessage)> PendantMessage;

    void FixerLegende(Afficheur afficheur, std::string_view texte) override
    {
        // The enum value indexes both this table and Legendes, so the names must follow the order
        // of Afficheur.
        static const char* const noms[] = {"PanelEntier1", "PanelEntier2", "PanelNote"};
        Legendes[static_cast<int>(afficheur)] = texte;
        Operations.push_back(std::string(noms[static_cast<int>(afficheur)]) + "=" +
                             std::string(texte));
    }
    void FixerSaisie(std::string_view texte) override
    {
        Saisie = texte;
        Operations.push_back("saisie=" + Saisie);
    }
    std::string LireSaisie() const override { return Saisie; }
    void AfficherMessage(GenreMessage genre, std::string_view texte) override
    {
        Messages.emplace_back(texte);
        Operations.push_back(
            (genre == GenreMessage::Avertissement ? "avertissement:" : "information:") +
            std::string(texte));
        // Runs after the message is recorded, so the hook already finds it in Messages; left
        // empty, nothing runs.
        if (PendantMessage)
            PendantMessage(genre);
    }
    void DonnerFocusSaisie() override { Operations.push_back("focus"); }
    void Fermer() override { Operations.push_back("fermer"); }
};
