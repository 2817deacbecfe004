#include "exercice.h"
#include "messages.h"
#include "reprise.h"
#include "resultat.h"
#include "texte_nombre.h"

#include <emscripten.h>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

// The window's operations carried out by the page (web/page.js, Module.fenetre), what the page
// is told for a school's platform (Module.suivi), and the form's handlers the page calls. Texts
// cross as UTF-8 with their length.

namespace {

// Every operation the core may ask of the page, by the name the page gives it. The page's
// Module.fenetre and Module.suivi must hold these and no other: checked as the core starts, so
// that a name spelt differently on one side stops the page as it loads, not at the first box.
enum class Operation {
    FixerLegende, FixerSaisie, LireSaisie, AfficherMessage, DonnerFocusSaisie, Fermer, Reprise,
    ScoreEnregistre, QuestionPosee, ReponseJugee
};
struct NomOperation {
    const char* objet;
    const char* nom;
};
constexpr NomOperation Operations[] = {
    {"fenetre", "fixerLegende"},    {"fenetre", "fixerSaisie"},       {"fenetre", "lireSaisie"},
    {"fenetre", "afficherMessage"}, {"fenetre", "donnerFocusSaisie"}, {"fenetre", "fermer"},
    {"fenetre", "reprise"},         {"fenetre", "scoreEnregistre"},   {"suivi", "questionPosee"},
    {"suivi", "reponseJugee"},
};
static_assert(std::size(Operations) == static_cast<std::size_t>(Operation::ReponseJugee) + 1);

constexpr const char* Nom(Operation operation)
{
    return Operations[static_cast<int>(operation)].nom;
}

// Stops the page, naming what is wrong, unless Module[objet] holds exactly these functions
// (names separated by spaces).
EM_JS(void, PageVerifierOperations, (const char* objet, const char* noms), {
    const attendues = UTF8ToString(noms).split(' ');
    const cote = UTF8ToString(objet);
    const page = Module[cote] ?? {};
    const manquantes = attendues.filter((n) => typeof page[n] !== 'function');
    const inconnues = Object.keys(page).filter((n) => !attendues.includes(n));
    if (manquantes.length || inconnues.length)
        throw new Error('Module.' + cote + ': the page lacks ' + (manquantes.join(', ') || 'nothing') +
                        ', and gives what the core never asks for: ' + (inconnues.join(', ') || 'nothing'));
});

// Checked once, as the core starts, before the page is asked for anything.
[[maybe_unused]] const bool operationsVerifiees = [] {
    for (const char* objet : {"fenetre", "suivi"}) {
        std::string noms;
        for (const NomOperation& o : Operations) {
            if (std::string_view(o.objet) == objet)
                noms += (noms.empty() ? "" : " ") + std::string(o.nom);
        }
        PageVerifierOperations(objet, noms.c_str());
    }
    return true;
}();

EM_JS(void, PageFixerLegende,
      (const char* operation, const char* nom, const char* texte, std::size_t longueur), {
    Module.fenetre[UTF8ToString(operation)](UTF8ToString(nom), UTF8ToString(texte, longueur));
});

EM_JS(void, PageFixerSaisie, (const char* operation, const char* texte, std::size_t longueur), {
    Module.fenetre[UTF8ToString(operation)](UTF8ToString(texte, longueur));
});

// A text the page gives when asked: the answer, where a platform says the exercise was left, or
// the score it says it keeps.
EM_JS(std::size_t, PageLongueurTexte, (const char* operation), {
    return lengthBytesUTF8(Module.fenetre[UTF8ToString(operation)]());
});

// Writes the text and a terminating NUL: taille + 1 bytes.
EM_JS(void, PageCopierTexte, (const char* operation, char* destination, std::size_t taille), {
    stringToUTF8(Module.fenetre[UTF8ToString(operation)](), destination, taille + 1);
});

// Returns once the pupil has closed the box: the core waits in it, as in a modal box.
EM_ASYNC_JS(void, PageAfficherMessage,
            (const char* operation, const char* genre, const char* titre, const char* texte,
             std::size_t longueur), {
    await Module.fenetre[UTF8ToString(operation)](UTF8ToString(genre), UTF8ToString(titre),
                                                  UTF8ToString(texte, longueur));
});

// An operation with nothing to hand over: the focus to the answer box, or the window closed.
EM_JS(void, PageFaire, (const char* operation), { Module.fenetre[UTF8ToString(operation)](); });

EM_JS(void, PageQuestionPosee,
      (const char* operation, int numero, const char* entier1, const char* entier2,
       const char* depuis), {
    Module.suivi[UTF8ToString(operation)](numero, UTF8ToString(entier1), UTF8ToString(entier2),
                                          UTF8ToString(depuis));
});

EM_JS(void, PageReponseJugee,
      (const char* operation, int numero, const char* entier1, const char* entier2, int reponse,
       int somme, int juste, int pourcentage, const char* suite), {
    Module.suivi[UTF8ToString(operation)](numero, UTF8ToString(entier1), UTF8ToString(entier2),
                                          reponse, somme, juste !== 0, pourcentage,
                                          suite ? UTF8ToString(suite) : null);
});

// The text whole, every byte of it, a NUL included, so that nothing after one is overlooked.
std::string LireTextePage(Operation operation)
{
    std::string texte(PageLongueurTexte(Nom(operation)), '\0');
    PageCopierTexte(Nom(operation), texte.data(), texte.size());
    return texte;
}

class FenetreWeb final : public OperationsFenetre {
public:
    void FixerLegende(Afficheur afficheur, std::string_view texte) override
    {
        static constexpr const char* noms[] = {"PanelEntier1", "PanelEntier2", "PanelNote"};
        PageFixerLegende(Nom(Operation::FixerLegende), noms[static_cast<int>(afficheur)],
                         texte.data(), texte.size());
    }

    void FixerSaisie(std::string_view texte) override
    {
        PageFixerSaisie(Nom(Operation::FixerSaisie), texte.data(), texte.size());
    }

    std::string LireSaisie() const override { return LireTextePage(Operation::LireSaisie); }

    void AfficherMessage(GenreMessage genre, std::string_view texte) override
    {
        const bool avertissement = genre == GenreMessage::Avertissement;
        PageAfficherMessage(
            Nom(Operation::AfficherMessage), avertissement ? "avertissement" : "information",
            avertissement ? "Avertissement" : "Information", texte.data(), texte.size());
    }

    void DonnerFocusSaisie() override { PageFaire(Nom(Operation::DonnerFocusSaisie)); }

    void Fermer() override { PageFaire(Nom(Operation::Fermer)); }
};

// The operands go as the window shows them, the place to go on from as TexteReprise writes it.
class SuiviWeb final : public Suivi {
public:
    void QuestionPosee(const Question& question) override
    {
        PageQuestionPosee(
            Nom(Operation::QuestionPosee), question.Numero, TexteOperande(question.Entier1).c_str(),
            TexteOperande(question.Entier2).c_str(), TexteReprise(question.Depuis).c_str());
    }

    void ReponseJugee(const ReponseComptee& reponse) override
    {
        const std::string suite = reponse.Suite ? TexteReprise(*reponse.Suite) : std::string();
        PageReponseJugee(
            Nom(Operation::ReponseJugee), reponse.Numero, TexteOperande(reponse.Entier1).c_str(),
            TexteOperande(reponse.Entier2).c_str(), reponse.Reponse, reponse.Somme, reponse.Juste,
            reponse.Pourcentage, reponse.Suite ? suite.c_str() : nullptr);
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
    const std::string texte = LireTextePage(Operation::Reprise);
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
// scoreEnregistre, as the platform gave it), 3 another window goes on with the exercise.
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
    case 3:
        texte = LigneAutreFenetre;
        break;
    default:
        texte = LigneRevision(LireResultat(LireTextePage(Operation::ScoreEnregistre)));
        break;
    }
    return texte.c_str();
}

} // extern "C"
