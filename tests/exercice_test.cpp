#include "exercice.h"
#include "fenetre_enregistreuse.h"
#include "messages.h"
#include "partie.h"

#include <algorithm>
#include <iterator>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

std::size_t NombreCaracteres(std::string_view utf8)
{
    std::size_t n = 0;
    for (const unsigned char c : utf8)
        n += (c & 0xC0) != 0x80;
    return n;
}

class ExerciceTest : public testing::Test {
protected:
    void Demarrer(HeureDuJour heure)
    {
        heureDepart = heure;
        exercice.Demarrer();
    }

    // Types a text into the answer box and has it judged; returns what the window saw.
    Journal Repondre(const std::string& texte)
    {
        fenetre.Saisie = texte;
        fenetre.Operations.clear();
        exercice.Verifier();
        return fenetre.Operations;
    }

    std::string SommeAttendue() const
    {
        return std::to_string(exercice.Champs().Entier1 + exercice.Champs().Entier2);
    }

    std::string UneMauvaiseReponse() const
    {
        return std::to_string(exercice.Champs().Entier1 + exercice.Champs().Entier2 + 1);
    }

    HeureDuJour heureDepart;
    FenetreEnregistreuse fenetre;
    Exercice exercice{fenetre, [this] { return heureDepart; }};
};

// The play every face replays: each step's boxes, in order and with their kind, and the score.
// Ctrl+Return never reaches the core: its step checks nothing.
TEST_F(ExerciceTest, ThePlayEveryFaceReplays)
{
    Demarrer({partie::Heure[0], partie::Heure[1], partie::Heure[2], partie::Heure[3]});
    int numero = 0;
    for (const partie::Etape& etape : partie::Etapes) {
        SCOPED_TRACE(testing::Message() << "step " << ++numero << ": " << etape.tape);
        if (etape.touche == "CtrlEntree")
            continue;
        const Journal vu = Repondre(std::string(etape.tape));
        Journal boites;
        std::copy_if(vu.begin(), vu.end(), std::back_inserter(boites), [](const std::string& o) {
            return o.starts_with("information:") || o.starts_with("avertissement:");
        });
        Journal attendues;
        for (int i = 0; i < etape.nombreBoites; ++i) {
            const partie::Boite& b = etape.boites[i];
            attendues.push_back((b.titre == "Avertissement" ? "avertissement:" : "information:") +
                                std::string(b.texte));
        }
        EXPECT_EQ(boites, attendues);
        EXPECT_EQ(fenetre.Legendes[2], etape.note);
    }
    EXPECT_EQ(fenetre.Operations.back(), "fermer");
}

TEST_F(ExerciceTest, StartShowsTheFirstQuestionAndNoScore)
{
    struct Cas {
        HeureDuJour heure;
        std::int32_t entier1, entier2;
        const char* panneau1;
        const char* panneau2;
    };
    // Worked out separately from the generator's definition.
    const Cas cas[] = {
        {{12, 34, 56, 789}, 24, 17, "24", "17"},
        {{0, 0, 2, 586}, -7, 3, "(-7)", "3"},
        {{0, 0, 9, 154}, -12, 12, "(-12)", "12"},
        {{0, 0, 0, 32}, 0, 39, "0", "39"}, // a magnitude 0 drawn with the minus sign
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.panneau1);
        fenetre.Operations.clear();
        fenetre.Saisie = "left over";
        Demarrer(c.heure);
        EXPECT_EQ(fenetre.Operations,
                  (Journal{std::string("PanelEntier1=") + c.panneau1,
                           std::string("PanelEntier2=") + c.panneau2, "saisie="}));
        EXPECT_EQ(exercice.Champs().Entier1, c.entier1);
        EXPECT_EQ(exercice.Champs().Entier2, c.entier2);
        EXPECT_EQ(exercice.Champs().NombreCalculs, 0);
        EXPECT_EQ(exercice.Champs().NombreJustes, 0);
        EXPECT_EQ(exercice.Champs().Somme, 0);
    }
}

TEST_F(ExerciceTest, NextQuestionsFollowTheSameDraws)
{
    Demarrer({12, 34, 56, 789});
    fenetre.Operations.clear();
    exercice.NouveauCalcul();
    exercice.NouveauCalcul();
    EXPECT_EQ(fenetre.Operations, (Journal{"PanelEntier1=34", "PanelEntier2=(-5)", "saisie=",
                                           "PanelEntier1=40", "PanelEntier2=(-8)", "saisie="}));
}

TEST_F(ExerciceTest, InvalidAnswerCostsNothing)
{
    for (const std::string texte : {"", "     ", "(-5)", "douze", "1.0", "12 ", "- 5", "+$5"}) {
        SCOPED_TRACE('"' + texte + '"');
        Demarrer({0, 0, 2, 586});
        const auto avant = exercice.Champs();

        EXPECT_EQ(Repondre(texte),
                  (Journal{"avertissement:" + std::string(MessageSaisieIncorrecte), "focus"}));
        EXPECT_EQ(fenetre.Saisie, texte);
        const auto apres = exercice.Champs();
        EXPECT_EQ(apres.Entier1, avant.Entier1);
        EXPECT_EQ(apres.Entier2, avant.Entier2);
        EXPECT_EQ(apres.NombreCalculs, 0);
        EXPECT_EQ(apres.NombreJustes, 0);
    }
}

TEST_F(ExerciceTest, RightAnswerIsCountedOnceTheBoxIsClosed)
{
    for (const std::string reponse : {"0", "-0", "+0", "000", "  0", "$0"}) {
        SCOPED_TRACE(reponse);
        Demarrer({0, 0, 9, 154}); // (-12) + 12
        std::vector<int> justesPendantLaBoite;
        fenetre.PendantMessage = [&](GenreMessage) {
            justesPendantLaBoite.push_back(exercice.Champs().NombreJustes);
        };

        const auto vu = Repondre(reponse);
        ASSERT_EQ(vu.size(), 6u);
        EXPECT_EQ(vu[0], "information:   Calcul exact !  ");
        EXPECT_EQ(vu[1], "PanelNote=1 / 1");
        EXPECT_EQ(vu[2].rfind("PanelEntier1=", 0), 0u);
        EXPECT_EQ(vu[3].rfind("PanelEntier2=", 0), 0u);
        EXPECT_EQ(vu[4], "saisie=");
        EXPECT_EQ(vu[5], "focus");
        EXPECT_EQ(justesPendantLaBoite, std::vector<int>{0});
        EXPECT_EQ(exercice.Champs().NombreJustes, 1);
        EXPECT_EQ(exercice.Champs().NombreCalculs, 1);
        EXPECT_EQ(exercice.Champs().Reponse, 0);
        EXPECT_EQ(exercice.Champs().Somme, 0);
        fenetre.PendantMessage = nullptr;
    }
}

TEST_F(ExerciceTest, WrongAnswerGivesTheSumAsPlainDecimal)
{
    Demarrer({0, 0, 2, 586}); // (-7) + 3

    const auto vu = Repondre("5");
    ASSERT_EQ(vu.size(), 6u);
    EXPECT_EQ(vu[0], "information:   CALCUL FAUX !\r\r   La réponse correcte est -4   ");
    EXPECT_EQ(vu[1], "PanelNote=0 / 1");
    EXPECT_EQ(vu[4], "saisie=");
    EXPECT_EQ(vu[5], "focus");
    EXPECT_EQ(exercice.Champs().Reponse, 5);
    EXPECT_EQ(exercice.Champs().Somme, -4);
    EXPECT_EQ(exercice.Champs().NombreJustes, 0);
    EXPECT_EQ(exercice.Champs().NombreCalculs, 1);
}

TEST_F(ExerciceTest, ScoreCountsRightAnswersOverCountedOnes)
{
    Demarrer({8, 30, 0, 0});
    const std::pair<bool, const char*> suite[] = {
        {true, "1 / 1"}, {false, "1 / 2"}, {true, "2 / 3"}, {true, "3 / 4"}, {false, "3 / 5"},
    };
    for (const auto& [juste, score] : suite) {
        Repondre("pas un nombre");
        const auto vu = Repondre(juste ? SommeAttendue() : UneMauvaiseReponse());
        ASSERT_GE(vu.size(), 2u);
        EXPECT_EQ(vu[1], std::string("PanelNote=") + score);
    }
}

TEST_F(ExerciceTest, EndsAfterExactlyTenCountedAnswers)
{
    for (const bool juste : {true, false}) {
        SCOPED_TRACE(juste ? "all right" : "all wrong");
        Demarrer({14, 0, 0, 0});
        for (int i = 1; i <= 9; ++i) {
            Repondre("");
            const auto vu = Repondre(juste ? SommeAttendue() : UneMauvaiseReponse());
            ASSERT_EQ(vu.size(), 6u) << "answer " << i;
            EXPECT_EQ(vu.back(), "focus");
        }
        Repondre("(3)");
        EXPECT_EQ(exercice.Champs().NombreCalculs, 9);

        const auto vu = Repondre(juste ? SommeAttendue() : UneMauvaiseReponse());
        ASSERT_EQ(vu.size(), 10u);
        EXPECT_EQ(vu[1], juste ? "PanelNote=10 / 10" : "PanelNote=0 / 10");
        EXPECT_EQ(vu[4], "saisie=");
        EXPECT_EQ(vu[5], "focus");
        EXPECT_EQ(vu[6], "PanelEntier1=");
        EXPECT_EQ(vu[7], "PanelEntier2=");
        EXPECT_EQ(vu[8], "information:    Exercice terminé !    ");
        EXPECT_EQ(vu[9], "fermer");
        EXPECT_EQ(exercice.Champs().NombreCalculs, 10);
        EXPECT_EQ(exercice.Champs().NombreJustes, juste ? 10 : 0);
        EXPECT_EQ(fenetre.Saisie, "");
    }
}

TEST(Messages, HaveTheirExactLengthAndLineBreaks)
{
    struct Cas {
        std::string texte;
        std::size_t caracteres;
        int retours;
    };
    const Cas cas[] = {
        {std::string(MessageSaisieIncorrecte), 46, 2}, {std::string(MessageCalculExact), 19, 0},
        {MessageCalculFaux(-4), 45 + 2 + 3, 2},        {MessageCalculFaux(0), 45 + 1 + 3, 2},
        {MessageCalculFaux(-98), 45 + 3 + 3, 2},       {std::string(MessageExerciceTermine), 26, 0},
    };
    for (const auto& [texte, caracteres, retours] : cas) {
        SCOPED_TRACE(texte);
        EXPECT_EQ(NombreCaracteres(texte), caracteres);
        EXPECT_EQ(std::count(texte.begin(), texte.end(), '\r'), retours);
        EXPECT_EQ(texte.find('\n'), std::string::npos);
    }
    EXPECT_EQ(MessageSaisieIncorrecte, "     Saisie incorrecte.     \r\r     RECOMMENCE.");
    EXPECT_EQ(MessageCalculFaux(-4), "   CALCUL FAUX !\r\r   La réponse correcte est -4   ");
    EXPECT_EQ(TexteScore(3, 4), "3 / 4");
    EXPECT_EQ(TexteScore(10, 10), "10 / 10");
}

TEST(Messages, SayWhatBecameOfTheResultInAPlatform)
{
    EXPECT_EQ(LigneResultatEnregistre, "Ton résultat a été enregistré.");
    EXPECT_EQ(LigneResultatNonEnregistre,
              "Ton résultat n'a pas pu être enregistré. Ouvre à nouveau l'activité : l'exercice "
              "reprendra là où il a été enregistré.");
    EXPECT_EQ(LigneAutreFenetre,
              "Cette fenêtre n'est plus enregistrée : l'exercice continue dans une autre.");
    EXPECT_EQ(LigneRevision(std::nullopt), "Révision : cet exercice n'est pas enregistré.");
    EXPECT_EQ(LigneRevision(7),
              "Révision : cet exercice n'est pas enregistré. Ton résultat enregistré : 7 / 10");
    EXPECT_EQ(LigneRevision(0),
              "Révision : cet exercice n'est pas enregistré. Ton résultat enregistré : 0 / 10");
}

} // namespace
