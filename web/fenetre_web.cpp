#include "exercice.h"

#include <emscripten.h>

#include <optional>
#include <string>
#include <string_view>

// The window's operations carried out by the page (web/page.js, Module.fenetre), and the form's
// handlers the page calls. Texts cross as UTF-8 with their length.

namespace {

EM_JS(void, PageFixerLegende, (const char* nom, const char* texte, std::size_t longueur), {
    Module.fenetre.fixerLegende(UTF8ToString(nom), UTF8ToString(texte, longueur));
});

EM_JS(void, PageFixerSaisie, (const char* texte, std::size_t longueur), {
    Module.fenetre.fixerSaisie(UTF8ToString(texte, longueur));
});

EM_JS(std::size_t, PageLongueurSaisie, (), {
    return lengthBytesUTF8(Module.fenetre.lireSaisie());
});

// Writes the answer and a terminating NUL: taille + 1 bytes.
EM_JS(void, PageCopierSaisie, (char* destination, std::size_t taille), {
    stringToUTF8(Module.fenetre.lireSaisie(), destination, taille + 1);
});

// Returns once the pupil has closed the box: the core waits in it, as in a modal box.
EM_ASYNC_JS(void, PageAfficherMessage,
            (const char* genre, const char* titre, const char* texte, std::size_t longueur), {
    await Module.fenetre.afficherMessage(UTF8ToString(genre), UTF8ToString(titre),
                                         UTF8ToString(texte, longueur));
});

EM_JS(void, PageDonnerFocusSaisie, (), { Module.fenetre.donnerFocusSaisie(); });

EM_JS(void, PageFermer, (), { Module.fenetre.fermer(); });

class FenetreWeb final : public OperationsFenetre {
public:
    void FixerLegende(Afficheur afficheur, std::string_view texte) override
    {
        static constexpr const char* noms[] = {"PanelEntier1", "PanelEntier2", "PanelNote"};
        PageFixerLegende(noms[static_cast<int>(afficheur)], texte.data(), texte.size());
    }

    void FixerSaisie(std::string_view texte) override
    {
        PageFixerSaisie(texte.data(), texte.size());
    }

    // The answer keeps every byte, a NUL included, so that nothing after one is overlooked.
    std::string LireSaisie() const override
    {
        std::string texte(PageLongueurSaisie(), '\0');
        PageCopierSaisie(texte.data(), texte.size());
        return texte;
    }

    void AfficherMessage(GenreMessage genre, std::string_view texte) override
    {
        const bool avertissement = genre == GenreMessage::Avertissement;
        PageAfficherMessage(avertissement ? "avertissement" : "information",
                            avertissement ? "Avertissement" : "Information", texte.data(),
                            texte.size());
    }

    void DonnerFocusSaisie() override { PageDonnerFocusSaisie(); }

    void Fermer() override { PageFermer(); }
};

FenetreWeb fenetre;
std::optional<Exercice> exercice;

} // namespace

extern "C" {

// A new exercise, as a new window starts one: fresh fields, draws seeded from the clock.
EMSCRIPTEN_KEEPALIVE void FormCreate()
{
    exercice.emplace(fenetre, HeureUTC);
    exercice->Demarrer();
}

EMSCRIPTEN_KEEPALIVE void BoutonVerificationClick()
{
    exercice->Verifier();
}

} // extern "C"
