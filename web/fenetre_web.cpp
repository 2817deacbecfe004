#include "exercice.h"
#include "messages.h"
#include "reprise.h"
#include "resultat.h"
#include "texte_nombre.h"

#include <emscripten.h>

#include <optional>
#include <string>
#include <string_view>

// The window's operations carried out by the page (web/page.js, Module.fenetre), what the page
// is told for a school's platform (Module.suivi), and the form's handlers the page calls. Texts
// cross as UTF-8 with their length.

namespace {

EM_JS(void, PageFixerLegende, (const char* nom, const char* texte, std::size_t longueur), {
    Module.fenetre.fixerLegende(UTF8ToString(nom), UTF8ToString(texte, longueur));
});

EM_JS(void, PageFixerSaisie, (const char* texte, std::size_t longueur), {
    Module.fenetre.fixerSaisie(UTF8ToString(texte, longueur));
});

// A text the page gives when asked (Module.fenetre[source]()): the answer, where a platform says
// the exercise was left, or the score it says it keeps.
EM_JS(std::size_t, PageLongueurTexte, (const char* source), {
    return lengthBytesUTF8(Module.fenetre[UTF8ToString(source)]());
});

// Writes the text and a terminating NUL: taille + 1 bytes.
EM_JS(void, PageCopierTexte, (const char* source, char* destination, std::size_t taille), {
    stringToUTF8(Module.fenetre[UTF8ToString(source)](), destination, taille + 1);
});

// Returns once the pupil has closed the box: the core waits in it, as in a modal box.
EM_ASYNC_JS(void, PageAfficherMessage,
            (const char* genre, const char* titre, const char* texte, std::size_t longueur), {
    await Module.fenetre.afficherMessage(UTF8ToString(genre), UTF8ToString(titre),
                                         UTF8ToString(texte, longueur));
});

EM_JS(void, PageDonnerFocusSaisie, (), { Module.fenetre.donnerFocusSaisie(); });

EM_JS(void, PageFermer, (), { Module.fenetre.fermer(); });

EM_JS(void, PageQuestionPosee,
      (int numero, const char* entier1, const char* entier2, const char* depuis), {
    Module.suivi.questionPosee(numero, UTF8ToString(entier1), UTF8ToString(entier2),
                               UTF8ToString(depuis));
});

EM_JS(void, PageReponseJugee,
      (int numero, const char* entier1, const char* entier2, int reponse, int somme, int juste,
       int pourcentage, const char* suite), {
    Module.suivi.reponseJugee(numero, UTF8ToString(entier1), UTF8ToString(entier2), reponse,
                              somme, juste !== 0, pourcentage, suite ? UTF8ToString(suite) : null);
});

// The text whole, every byte of it, a NUL included, so that nothing after one is overlooked.
std::string LireTextePage(const char* source)
{
    std::string texte(PageLongueurTexte(source), '\0');
    PageCopierTexte(source, texte.data(), texte.size());
    return texte;
}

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

    std::string LireSaisie() const override { return LireTextePage("lireSaisie"); }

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

// The operands go as the window shows them, the place to go on from as TexteReprise writes it.
class SuiviWeb final : public Suivi {
public:
    void QuestionPosee(const Question& question) override
    {
        PageQuestionPosee(question.Numero, TexteOperande(question.Entier1).c_str(),
                          TexteOperande(question.Entier2).c_str(),
                          TexteReprise(question.Depuis).c_str());
    }

    void ReponseJugee(const ReponseComptee& reponse) override
    {
        const std::string suite = reponse.Suite ? TexteReprise(*reponse.Suite) : std::string();
        PageReponseJugee(reponse.Numero, TexteOperande(reponse.Entier1).c_str(),
                         TexteOperande(reponse.Entier2).c_str(), reponse.Reponse, reponse.Somme,
                         reponse.Juste, reponse.Pourcentage,
                         reponse.Suite ? suite.c_str() : nullptr);
    }
};

FenetreWeb fenetre;
SuiviWeb suivi;
std::optional<Exercice> exercice;

} // namespace

extern "C" {

// A new exercise, as a new window starts one: fresh fields, draws seeded from the clock.
EMSCRIPTEN_KEEPALIVE void FormCreate()
{
    exercice.emplace(fenetre, HeureUTC, &suivi);
    exercice->Demarrer();
}

// The exercise a platform says was left, gone on with, read whole as an answer is; if what it
// says is not one, a new exercise. Returns whether it went on.
EMSCRIPTEN_KEEPALIVE int FormReprendre()
{
    const std::string texte = LireTextePage("reprise");
    exercice.emplace(fenetre, HeureUTC, &suivi);
    if (exercice->Reprendre(texte))
        return 1;
    exercice->Demarrer();
    return 0;
}

EMSCRIPTEN_KEEPALIVE void BoutonVerificationClick()
{
    exercice->Verifier();
}

// The line the page shows inside a school's platform: 0 the result was recorded, 1 it could not
// be, 2 this sitting is not recorded, with the score the platform says it keeps (the page's
// scoreEnregistre, as the platform gave it).
EMSCRIPTEN_KEEPALIVE const char* LignePlateforme(int ligne)
{
    static std::string texte;
    switch (ligne) {
    case 0:
        texte = LigneResultatEnregistre;
        break;
    case 1:
        texte = LigneResultatNonEnregistre;
        break;
    default:
        texte = LigneRevision(LireResultat(LireTextePage("scoreEnregistre")));
        break;
    }
    return texte.c_str();
}

} // extern "C"
