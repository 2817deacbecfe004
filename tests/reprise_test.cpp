/*
 * Follows an exercise through its follower and checks that the state it hands out is enough to go
 * on in another exercise. A recording window and a recording follower surround an exercise whose
 * clock stands still, so its questions can be repeated. The tests type answers, then compare what
 * the follower kept with the fields and captions. The state travels as a short text, whose writing
 * and strict reading are checked first. A sum must be read before it is answered, because a
 * counted answer brings the next question.
 */
#include "exercice.h"
#include "fenetre_enregistreuse.h"
#include "messages.h"
#include "reprise.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Keeps what the exercise tells it, and when: how many messages the window had shown then.
class SuiviEnregistreur final : public Suivi {
public:
    explicit SuiviEnregistreur(const FenetreEnregistreuse& fenetreSuivie) : fenetre(fenetreSuivie)
    {
    }

    std::vector<Question> Questions;
    std::vector<ReponseComptee> Reponses;
    // Grows in step with Reponses: the same index in both is the same answer.
    std::vector<std::size_t> MessagesAvantReponse;

    void QuestionPosee(const Question& question) override { Questions.push_back(question); }
    void ReponseJugee(const ReponseComptee& reponse) override
    {
        Reponses.push_back(reponse);
        MessagesAvantReponse.push_back(fenetre.Messages.size());
    }

private:
    // Held by reference, so the window must outlive the follower.
    const FenetreEnregistreuse& fenetre;
};

// The order of the fields matters: the exercise is built last because it takes the window and the
// follower, and it is destroyed first.
struct Partie {
    explicit Partie(HeureDuJour heure)
        : exercice(
              fenetre, [heure] { return heure; }, &suivi)
    {
    }

    void Repondre(std::string texte)
    {
        fenetre.Saisie = std::move(texte);
        exercice.Verifier();
    }
    std::int32_t Somme() const { return exercice.Champs().Entier1 + exercice.Champs().Entier2; }

    FenetreEnregistreuse fenetre;
    SuiviEnregistreur suivi{fenetre};
    Exercice exercice;
};

TEST(Reprise, WritesItsTextAndReadsItBack)
{
    // Seed, answers counted, right answers. 4294967295 is the largest 32-bit seed, 86399999 the
    // last millisecond of a day (24 × 3600 × 1000 - 1), and nine the most answers an unfinished
    // exercise can have.
    const std::pair<Reprise, const char*> cas[] = {
        {{305'419'896, 3, 2}, "v1;305419896;3;2"},
        {{0, 0, 0}, "v1;0;0;0"},
        {{4'294'967'295u, 9, 9}, "v1;4294967295;9;9"},
        {{86'399'999, 9, 0}, "v1;86399999;9;0"},
    };
    for (const auto& [reprise, texte] : cas) {
        EXPECT_EQ(TexteReprise(reprise), texte);
        EXPECT_EQ(LireReprise(texte), reprise) << texte;
    }
}

TEST(Reprise, RefusesAnyOtherText)
{
    // Two cases carry a NUL, kept by giving the length 9: a plain literal would stop at it, and
    // the first would become the valid "v1;1;0;0". 4294967296 is one more than 32 bits hold, 3;4
    // has more right answers than answers, and ten answers leave nothing to take up.
    const std::string cas[] = {
        "",
        "v1",
        "v1;",
        "v2;1;0;0",
        "V1;1;0;0",
        " v1;1;0;0",
        "v1;1;0;0 ",
        "v1;1;0;0\n",
        "v1;1;0;0;",
        "v1;1;0",
        "v1;;0;0",
        "v1;01;0;0",
        "v1;1;00;0",
        "v1;1;1;01",
        "v1;+1;0;0",
        "v1;-1;0;0",
        "v1;1;-1;0",
        "v1;4294967296;0;0",
        "v1;99999999999;0;0",
        "v1;1;10;0",
        "v1;1;10;10",
        "v1;1;3;4",
        "v1;1;0;1",
        "v1;$ff;0;0",
        std::string("v1;1;0;0\0", 9),
        std::string("v1;1\0;0;0", 9),
        "v1;" + std::string(4096, '9') + ";0;0",
        std::string(4096, '\xff'),
    };
    for (const auto& texte : cas)
        EXPECT_EQ(LireReprise(texte), std::nullopt) << texte.substr(0, 40);
}

TEST(Exercice, TellsItsFollowerEachQuestionAskedAndEachAnswerCounted)
{
    Partie partie({8, 25, 0, 500});
    partie.exercice.Demarrer();
    std::vector<std::pair<std::int32_t, std::int32_t>> poses{
        {partie.exercice.Champs().Entier1, partie.exercice.Champs().Entier2}};
    int justes = 0;
    for (int numero = 1; numero <= 10; ++numero) {
        // Both texts are refused without being counted. A finished question leaves three messages,
        // two warnings and a verdict, so the fourth answer is told after 3 × 3 + 2 = 11 messages.
        partie.Repondre("rien");
        partie.Repondre("");
        // Answers 3, 6 and 9 are wrong, so seven are right in the end and the last score is 70.
        const bool juste = numero % 3 != 0;
        const std::int32_t somme = partie.Somme();
        // Right answers with leading zeros: the number read is told, not the text.
        const std::string zeros =
            somme < 0 ? "-00" + std::to_string(-somme) : "  +00" + std::to_string(somme);
        partie.Repondre(juste ? zeros : std::to_string(somme - 7));
        justes += juste;
        poses.emplace_back(partie.exercice.Champs().Entier1, partie.exercice.Champs().Entier2);

        ASSERT_EQ(partie.suivi.Reponses.size(), std::size_t(numero));
        const ReponseComptee& r = partie.suivi.Reponses.back();
        const auto [e1, e2] = poses[numero - 1];
        // The next question has already been told by now, at index numero, and must start from the
        // state given with this answer. The tenth answer gives none.
        const std::optional<Reprise> suite =
            numero < 10 ? std::optional(partie.suivi.Questions.at(numero).Depuis) : std::nullopt;
        EXPECT_EQ(r,
                  (ReponseComptee{std::uint8_t(numero), e1, e2, juste ? somme : somme - 7, somme,
                                  juste, std::uint8_t(justes), std::uint8_t(justes * 10), suite}))
            << "answer " << numero;
        // Told as soon as it is counted, before its verdict is shown: two warnings a question.
        EXPECT_EQ(partie.suivi.MessagesAvantReponse.back(), std::size_t(3 * numero - 1));
    }
    // Each question asked once, numbered; the one drawn after the tenth answer never.
    ASSERT_EQ(partie.suivi.Questions.size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        const Question& q = partie.suivi.Questions[i];
        EXPECT_EQ(q.Numero, i + 1);
        EXPECT_EQ(std::pair(q.Entier1, q.Entier2), poses[i]);
        EXPECT_EQ(q.Depuis.NombreCalculs, i);
    }
    EXPECT_EQ(partie.suivi.Questions[0].Depuis.Graine, MillisecondesDepuisMinuit({8, 25, 0, 500}));
}

// An exercise taken up after k answers asks what the first sitting would have asked, with its
// score, and ends after ten answers in all.
TEST(Exercice, TakenUpGoesOnWithTheSameQuestionsAndScore)
{
    for (int k = 0; k < 10; ++k) {
        SCOPED_TRACE(k);
        Partie premiere({13, 37, 4, 250});
        premiere.exercice.Demarrer();
        // Odd answers are one too high, even ones right: after five answers, two are right.
        for (int i = 1; i <= k; ++i)
            premiere.Repondre(std::to_string(premiere.Somme() + (i % 2)));
        // What the platform last kept: after the k-th answer, or the first question's start.
        const Reprise reprise = k == 0 ? premiere.suivi.Questions.front().Depuis
                                       : *premiere.suivi.Reponses.back().Suite;

        // Another time of day than the first sitting's, so the same questions can only come from
        // the state taken up.
        Partie seconde({0, 0, 0, 0});
        ASSERT_TRUE(seconde.exercice.Reprendre(TexteReprise(reprise)));
        EXPECT_EQ(seconde.exercice.Champs().Entier1, premiere.exercice.Champs().Entier1);
        EXPECT_EQ(seconde.exercice.Champs().Entier2, premiere.exercice.Champs().Entier2);
        EXPECT_EQ(seconde.fenetre.Legendes[0], premiere.fenetre.Legendes[0]);
        EXPECT_EQ(seconde.fenetre.Legendes[1], premiere.fenetre.Legendes[1]);
        EXPECT_EQ(seconde.fenetre.Legendes[2], premiere.fenetre.Legendes[2]);
        // The question taken up is told to the new follower, but the k before it are not told
        // again.
        ASSERT_EQ(seconde.suivi.Questions.size(), 1u);
        EXPECT_EQ(seconde.suivi.Questions[0].Numero, k + 1);
        for (int i = k + 1; i <= 10; ++i) {
            premiere.Repondre(std::to_string(premiere.Somme() + (i % 2)));
            seconde.Repondre(std::to_string(seconde.Somme() + (i % 2)));
            EXPECT_EQ(seconde.exercice.Champs(), premiere.exercice.Champs()) << "answer " << i;
            EXPECT_EQ(seconde.suivi.Reponses.back(), premiere.suivi.Reponses.back());
        }
        EXPECT_EQ(seconde.fenetre.Messages.back(), MessageExerciceTermine);
        EXPECT_EQ(seconde.fenetre.Legendes[2], premiere.fenetre.Legendes[2]);
    }
}

TEST(Exercice, RefusedTakeUpLeavesTheWindowAlone)
{
    // One exercise takes all the refusals in turn, and must still start normally afterwards.
    Partie partie({9, 0, 0, 0});
    for (const char* texte : {"", "v1;1;3;4", "v1;1;10;5", "n'importe quoi"}) {
        EXPECT_FALSE(partie.exercice.Reprendre(texte)) << texte;
        EXPECT_TRUE(partie.fenetre.Operations.empty()) << texte;
        EXPECT_TRUE(partie.suivi.Questions.empty()) << texte;
    }
    partie.exercice.Demarrer();
    EXPECT_EQ(partie.suivi.Questions.size(), 1u);
    EXPECT_EQ(partie.fenetre.Legendes[2], "");
}

} // namespace
