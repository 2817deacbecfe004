#pragma once

// What the fuzz targets share: a rule that must hold, and a window that records what the
// exercise does to it.
#include "exercice.h"
#include "messages.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// A broken rule ends the run, and libFuzzer keeps the input that broke it.
inline void Exiger(bool condition, const char* regle)
{
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", regle);
        std::abort();
    }
}

class FenetreTemoin final : public OperationsFenetre {
public:
    std::array<std::string, 3> Legendes;
    std::string Saisie;
    int Avertissements = 0, Verdicts = 0, Fins = 0, Fermetures = 0;
    // Every call the exercise made, whatever it was.
    mutable int Operations = 0;

    void FixerLegende(Afficheur afficheur, std::string_view texte) override
    {
        Vivante();
        Legendes[static_cast<int>(afficheur)] = texte;
    }
    void FixerSaisie(std::string_view texte) override
    {
        Vivante();
        Saisie = texte;
    }
    std::string LireSaisie() const override
    {
        Vivante();
        return Saisie;
    }
    void AfficherMessage(GenreMessage genre, std::string_view texte) override
    {
        Vivante();
        if (genre == GenreMessage::Avertissement)
            ++Avertissements;
        else if (texte == MessageExerciceTermine)
            ++Fins;
        else
            ++Verdicts;
    }
    void DonnerFocusSaisie() override { Vivante(); }
    void Fermer() override
    {
        Vivante();
        ++Fermetures;
    }

private:
    void Vivante() const
    {
        ++Operations;
        Exiger(Fermetures == 0, "nothing reaches the window after the close");
    }
};
