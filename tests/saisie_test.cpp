/*
 * Drives the real form with simulated keys and clicks, and checks the effect on the answer box,
 * the focus, the score and the messages. The keyboard rules are tested on a form that records its
 * messages, the boxes on one that really opens them. There, giving an answer does not return until
 * the box is closed, so whatever closes it must be in place beforehand and acts from within the
 * box's event loop. A whole exercise is then run under a time limit for each step, and the layout
 * of the box is measured under two styles.
 */
#include "aides_formulaire.h"
#include "boite_message.h"
#include "messages.h"
#include "texte_qt.h"

#include <QLabel>
#include <QLayout>
#include <QProxyStyle>
#include <QScreen>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

namespace {

// The key is M and only the text is a carriage return, so a form that looked at the key code alone
// would miss it.
void EnvoyerCtrlM(QWidget* w)
{
    // What an X server delivers for Ctrl+M.
    QTest::sendKeyEvent(QTest::Press, w, Qt::Key_M, QStringLiteral("\r"), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, w, Qt::Key_M, QStringLiteral("\r"), Qt::ControlModifier);
}

class SaisieTest : public testing::Test {
public:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test's body, which would otherwise type
        // into a window without focus.
        ASSERT_TRUE(Montrer(form));
        ASSERT_EQ(QApplication::focusWidget(), form.EditSaisieEleve);
    }

    void Taper(const QString& texte) { QTest::keyClicks(form.EditSaisieEleve, texte); }

    // Expects the focus to be in the answer box, one Tab before the button. A failed assertion
    // ends only this method, not the test that called it.
    void FocusSurLeBouton()
    {
        QTest::keyClick(form.EditSaisieEleve, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), form.BoutonVerification);
    }

    // The ways a pupil has the answer checked.
    using Verification = void (SaisieTest::*)();
    void Entree() { QTest::keyClick(form.EditSaisieEleve, Qt::Key_Return); }
    void EntreePaveNumerique()
    {
        QTest::keyClick(form.EditSaisieEleve, Qt::Key_Enter, Qt::KeypadModifier);
    }
    void CtrlM() { EnvoyerCtrlM(form.EditSaisieEleve); }
    void MajEntree() { QTest::keyClick(form.EditSaisieEleve, Qt::Key_Return, Qt::ShiftModifier); }
    void Clic() { QTest::mouseClick(form.BoutonVerification, Qt::LeftButton); }
    // Sent to the window rather than to the button: the shortcut works while the focus stays in
    // the answer box.
    void AltV() { QTest::keyClick(&form, Qt::Key_V, Qt::AltModifier); }
    void EntreeSurLeBouton()
    {
        FocusSurLeBouton();
        QTest::keyClick(form.BoutonVerification, Qt::Key_Return);
    }
    void EspaceSurLeBouton()
    {
        FocusSurLeBouton();
        QTest::keyClick(form.BoutonVerification, Qt::Key_Space);
    }

    FormSansBoite form{SeptSecondesApresMinuit};
};

TEST_F(SaisieTest, EachWayToCheckJudgesOnce)
{
    const std::pair<const char*, Verification> cas[] = {
        {"Return", &SaisieTest::Entree},
        {"keypad Enter", &SaisieTest::EntreePaveNumerique},
        {"Ctrl+M", &SaisieTest::CtrlM},
        {"Shift+Return", &SaisieTest::MajEntree},
        {"click", &SaisieTest::Clic},
        {"Alt+V", &SaisieTest::AltV},
        {"Enter on the button", &SaisieTest::EntreeSurLeBouton},
        {"Space on the button", &SaisieTest::EspaceSurLeBouton},
    };
    // The cases share one exercise, so the count and the score run on from one to the next. Eight
    // right answers stay below the ten that would end the exercise and add a message.
    int compte = 0;
    for (const auto& [nom, verifier] : cas) {
        SCOPED_TRACE(nom);
        form.Messages.clear();
        form.EditSaisieEleve->setFocus();
        Taper(SommeAffichee(form));
        (this->*verifier)();
        // Lets queued events run first, so that a second check set off by the same key would show
        // up as a second message.
        QApplication::processEvents();

        ASSERT_EQ(form.Messages.size(), 1u);
        EXPECT_EQ(form.Messages[0].texte, "   Calcul exact !  ");
        EXPECT_EQ(form.Champs().NombreCalculs, ++compte);
        EXPECT_EQ(form.EditSaisieEleve->text(), "");
        EXPECT_EQ(QApplication::focusWidget(), form.EditSaisieEleve);
    }
    EXPECT_EQ(form.PanelNote->Caption(), "8 / 8");
}

TEST_F(SaisieTest, CarriageReturnIsNeverTypedButEverythingElseIs)
{
    Taper("a-+$ 1.(");
    EXPECT_EQ(form.EditSaisieEleve->text(), "a-+$ 1.(");
    // Neither text nor line break is added by these two: each only draws a warning, and the answer
    // is left as typed.
    Entree();
    CtrlM();
    EXPECT_EQ(form.EditSaisieEleve->text(), "a-+$ 1.(");
    ASSERT_EQ(form.Messages.size(), 2u);
    EXPECT_EQ(form.Messages[0].genre, GenreMessage::Avertissement);
    EXPECT_EQ(form.Champs().NombreCalculs, 0);
}

TEST_F(SaisieTest, EnterWithCtrlOrAltChecksNothingAndTypesNothing)
{
    // Ctrl+Enter types a line feed and Alt+Enter nothing: neither is a carriage return.
    struct Cas {
        const char* nom;
        Qt::Key touche;
        Qt::KeyboardModifiers modificateurs;
        // Given apart from the key because the two can disagree: the first two cases send the same
        // key and modifiers, one with a line feed and one with a carriage return.
        const char* texte;
    };
    const Cas cas[] = {
        {"Ctrl+Return", Qt::Key_Return, Qt::ControlModifier, "\n"},
        {"Ctrl+Return typing CR", Qt::Key_Return, Qt::ControlModifier, "\r"},
        {"Alt+Return", Qt::Key_Return, Qt::AltModifier, ""},
        {"Ctrl+keypad Enter", Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, "\n"},
        {"Alt+keypad Enter", Qt::Key_Enter, Qt::AltModifier | Qt::KeypadModifier, ""},
        {"Ctrl+Shift+Return", Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, "\n"},
        {"Ctrl+Alt+Return", Qt::Key_Return, Qt::ControlModifier | Qt::AltModifier, ""},
    };
    // An unwanted check would show either way: a right answer would be counted, an invalid one
    // would bring a warning.
    for (const bool valide : {true, false}) {
        const QString reponse = valide ? SommeAffichee(form) : QStringLiteral("1x");
        form.EditSaisieEleve->setText(reponse);
        for (const auto& c : cas) {
            SCOPED_TRACE(c.nom);
            QTest::sendKeyEvent(QTest::Press, form.EditSaisieEleve, c.touche, c.texte,
                                c.modificateurs);
            QTest::sendKeyEvent(QTest::Release, form.EditSaisieEleve, c.touche, c.texte,
                                c.modificateurs);
            QApplication::processEvents();
            EXPECT_TRUE(form.Messages.empty());
            EXPECT_EQ(form.EditSaisieEleve->text(), reponse);
        }
    }
    EXPECT_EQ(form.Champs().NombreCalculs, 0);
    EXPECT_EQ(QApplication::focusWidget(), form.EditSaisieEleve);
}

TEST_F(SaisieTest, EscapeInTheWindowDoesNothing)
{
    Taper("12");
    QTest::keyClick(form.EditSaisieEleve, Qt::Key_Escape);
    FocusSurLeBouton();
    QTest::keyClick(form.BoutonVerification, Qt::Key_Escape);
    EXPECT_TRUE(form.Messages.empty());
    EXPECT_EQ(form.EditSaisieEleve->text(), "12");
    EXPECT_TRUE(form.isVisible());
}

TEST_F(SaisieTest, InvalidAnswerComesBackSelectedOnlyWhenTheFocusWasElsewhere)
{
    struct Cas {
        const char* nom;
        Verification verifier;
        // Return and Alt+V leave the focus in the answer box, which keeps its cursor and selects
        // nothing. The click and Space take it to the button, and its return selects the refused
        // text so that typing replaces it.
        bool selectionne;
    };
    const Cas cas[] = {
        {"Return", &SaisieTest::Entree, false},
        {"Alt+V", &SaisieTest::AltV, false},
        {"click", &SaisieTest::Clic, true},
        {"Space on the button", &SaisieTest::EspaceSurLeBouton, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        form.Messages.clear();
        form.EditSaisieEleve->setFocus();
        form.EditSaisieEleve->setText("abc");
        // The end of "abc", which is also where the cursor stands once everything is selected, so
        // one expected position serves all the cases.
        form.EditSaisieEleve->setCursorPosition(3);
        (this->*c.verifier)();

        ASSERT_EQ(form.Messages.size(), 1u);
        EXPECT_EQ(form.Messages.back().genre, GenreMessage::Avertissement);
        EXPECT_EQ(QApplication::focusWidget(), form.EditSaisieEleve);
        EXPECT_EQ(form.EditSaisieEleve->text(), "abc");
        EXPECT_EQ(form.EditSaisieEleve->selectedText(), c.selectionne ? "abc" : "");
        EXPECT_EQ(form.EditSaisieEleve->cursorPosition(), 3);
    }
    EXPECT_EQ(form.Champs().NombreCalculs, 0);
}

TEST_F(SaisieTest, ClickIntoTheAnswerBoxSelectsNothing)
{
    Taper("42");
    FocusSurLeBouton();
    // Qt selects the whole text of a line edit entered with Tab, but not of one entered with the
    // mouse. The Tab at the end shows that the selection is still there for the keyboard.
    QTest::mouseClick(form.EditSaisieEleve, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), form.EditSaisieEleve);
    EXPECT_FALSE(form.EditSaisieEleve->hasSelectedText());

    FocusSurLeBouton();
    QTest::keyClick(form.BoutonVerification, Qt::Key_Tab);
    EXPECT_EQ(form.EditSaisieEleve->selectedText(), "42");
}

TEST_F(SaisieTest, WholeExerciseByKeyboardEndsAndCloses)
{
    for (int i = 1; i <= 10; ++i) {
        // Each round begins with an answer that is refused: empty at rounds 3, 6 and 9, otherwise
        // a number in brackets, although the operands themselves are shown that way.
        Taper(i % 3 ? "(-5)" : "");
        Entree();
        // The refused text is still in the box and not selected, so it has to be selected for the
        // next answer to replace it.
        QTest::keyClick(form.EditSaisieEleve, Qt::Key_A, Qt::ControlModifier);
        Taper(i % 2 ? SommeAffichee(form) : "99");
        EntreePaveNumerique();
        if (i < 10) {
            // Odd rounds are answered right and even ones wrong, so (i + 1) / 2 are right after i
            // answers: 4 / 7 after the seventh.
            EXPECT_EQ(form.PanelNote->Caption(), QString("%1 / %2").arg((i + 1) / 2).arg(i));
            EXPECT_TRUE(form.isVisible());
        }
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.PanelNote->Caption(), "5 / 10");
    EXPECT_EQ(form.PanelEntier1->Caption(), "");
    EXPECT_EQ(form.PanelEntier2->Caption(), "");
    EXPECT_EQ(form.EditSaisieEleve->text(), "");

    int avertissements = 0;
    for (const auto& m : form.Messages)
        avertissements += m.genre == GenreMessage::Avertissement;
    EXPECT_EQ(avertissements, 10);
    // Ten warnings, ten verdicts and the message that ends the exercise.
    ASSERT_EQ(form.Messages.size(), 21u);
    EXPECT_EQ(form.Messages.back().texte, "    Exercice terminé !    ");
    EXPECT_EQ(form.Messages.back().genre, GenreMessage::Information);
}

class BoiteTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Montrer(form)); }

    // The :: is needed because this method's name hides the helper's.
    void Repondre(const QString& texte) { ::Repondre(form, texte); }

    // The fixed time gives the same questions at each run. The first is (-7) + 3, so its answer is
    // -4, as the tests below expect.
    TFormKalDun form{SeptSecondesApresMinuit};
};

TEST_F(BoiteTest, WarningBoxLooksAsDesigned)
{
    // Shows that the callback ran at all: without it the test would pass with no box and none of
    // the checks inside made.
    bool vue = false;
    const GuetteurBoite guetteur([&](QMessageBox& boite) {
        vue = true;
        EXPECT_EQ(boite.windowTitle(), "Avertissement");
        EXPECT_EQ(boite.icon(), QMessageBox::Warning);
        EXPECT_FALSE(boite.iconPixmap().isNull());
        EXPECT_EQ(boite.text(), "     Saisie incorrecte.     \n\n     RECOMMENCE.");
        EXPECT_EQ(boite.textFormat(), Qt::PlainText);
        ASSERT_EQ(boite.buttons().size(), 1);
        QAbstractButton* ok = boite.buttons().front();
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_EQ(boite.defaultButton(), ok);
        EXPECT_EQ(boite.escapeButton(), ok);
        EXPECT_TRUE(boite.isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), &boite);

        const QRect ecran = boite.screen()->geometry();
        // The frame is included, so it is the whole window that must be centred. QRect centres are
        // whole pixels, hence the tolerance of one.
        const QRect cadre = boite.frameGeometry();
        EXPECT_LE(std::abs(cadre.center().x() - ecran.center().x()), 1);
        EXPECT_LE(std::abs(cadre.center().y() - ecran.center().y()), 1);
        EXPECT_LE(boite.width(), ecran.width() / 2);
        // Closes the box, without which Repondre below would not return.
        QTest::keyClick(&boite, Qt::Key_Escape);
    });
    Repondre("");
    EXPECT_TRUE(vue);
    EXPECT_EQ(form.PanelEntier1->Caption(), "(-7)");
    EXPECT_EQ(form.PanelNote->Caption(), "");
    EXPECT_EQ(form.Champs().NombreCalculs, 0);
}

TEST_F(BoiteTest, InformationBoxesCarryTheVerdict)
{
    QString texte, titre;
    QMessageBox::Icon icone{};
    auto relever = [&](QMessageBox& boite) {
        texte = boite.text();
        titre = boite.windowTitle();
        icone = boite.icon();
        QTest::keyClick(&boite, Qt::Key_Return);
    };
    const GuetteurBoite guetteur(relever);
    Repondre("5");
    EXPECT_EQ(titre, "Information");
    EXPECT_EQ(icone, QMessageBox::Information);
    EXPECT_EQ(texte, QString::fromUtf8("   CALCUL FAUX !\n\n   La réponse correcte est -4   "));
    EXPECT_EQ(form.PanelNote->Caption(), "0 / 1");
}

TEST_F(BoiteTest, EveryWayToCloseTheBoxGoesOn)
{
    struct Cas {
        const char* nom;
        std::function<void(QMessageBox&)> fermer;
    };
    const Cas cas[] = {
        {"Return", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); }},
        {"keypad Enter",
         [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Enter, Qt::KeypadModifier); }},
        {"Escape", [](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Escape); }},
        {"click on OK",
         [](QMessageBox& b) { QTest::mouseClick(b.buttons().front(), Qt::LeftButton); }},
        {"Space on OK",
         [](QMessageBox& b) { QTest::keyClick(b.buttons().front(), Qt::Key_Space); }},
        {"close request", [](QMessageBox& b) { b.close(); }},
    };
    int justes = 0;
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Read again for each case, since a right answer brings a new question.
        const QString somme = SommeAffichee(form);
        bool fermee = false;
        const GuetteurBoite guetteur([&](QMessageBox& b) {
            c.fermer(b);
            // Looked at right after the action, so the box must already be hidden by then and not
            // merely closed some time later.
            fermee = !b.isVisible();
        });
        Repondre(somme);
        EXPECT_TRUE(fermee);
        EXPECT_EQ(form.Champs().NombreJustes, ++justes);
        EXPECT_EQ(form.PanelNote->Caption(), QString("%1 / %1").arg(justes));
    }
}

TEST_F(BoiteTest, MainWindowTakesNoInputWhileTheBoxIsOpen)
{
    int boites = 0;
    const GuetteurBoite guetteur([&](QMessageBox& boite) {
        ++boites;
        // Input goes to the window, as it would from the platform, because that is where Qt holds
        // back what a modal box blocks. Events sent straight to a widget would not test the same
        // path.
        QWindow* fenetre = form.windowHandle();
        QTest::keyClick(fenetre, Qt::Key_5);
        QTest::keyClick(fenetre, Qt::Key_Return);
        const QPoint bouton = form.BoutonVerification->geometry().center();
        QTest::mouseClick(fenetre, Qt::LeftButton, {}, bouton);
        EXPECT_TRUE(form.isVisible());
        EXPECT_TRUE(boite.isVisible());
        QTest::keyClick(&boite, Qt::Key_Escape);
    });
    Repondre("x");
    // A Return that got through would check "x" again and open a second box; a 5 that got through
    // would leave "x5" in the answer box.
    EXPECT_EQ(boites, 1);
    EXPECT_EQ(form.EditSaisieEleve->text(), "x");
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.EditSaisieEleve->selectedText(), "");
}

TEST_F(BoiteTest, FocusComesBackToTheAnswerBoxAfterTheBox)
{
    for (const bool parClic : {true, false}) {
        SCOPED_TRACE(parClic ? "click" : "Return");
        form.EditSaisieEleve->setFocus();
        form.EditSaisieEleve->setText("abc");
        const GuetteurBoite guetteur([](QMessageBox& b) { QTest::keyClick(&b, Qt::Key_Return); });
        if (parClic)
            QTest::mouseClick(form.BoutonVerification, Qt::LeftButton);
        else
            QTest::keyClick(form.EditSaisieEleve, Qt::Key_Return);
        // The focus comes back only once the window system has made the window active again, which
        // may take several turns of the event loop.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return QApplication::focusWidget() == form.EditSaisieEleve; }));
        EXPECT_EQ(form.EditSaisieEleve->selectedText(), parClic ? "abc" : "");
    }
}

// Ends the run, naming the step, when a step of a whole exercise does not come within its time:
// a wait that would never end (a box never shown, never drawn or never closed, a compositor that
// never answers) fails within seconds rather than at the harness's limit. It watches from a
// thread of its own, since what never comes may hold the main thread inside Qt.
class Gardien {
public:
    explicit Gardien(std::chrono::seconds delai) : limite(delai) {}

    // The step the test now waits for.
    void Etape(std::string nom)
    {
        // The watching thread reads the step and its start time, so both change under the lock.
        const std::lock_guard verrou(acces);
        etape = std::move(nom);
        // The limit applies to each step, not to the whole test: naming a step starts its time
        // afresh.
        debut = std::chrono::steady_clock::now();
    }

private:
    void Veiller(const std::stop_token& arret)
    {
        std::unique_lock verrou(acces);
        // The condition is always false and nothing notifies, so each wait ends after 100 ms or at
        // a stop request, and the body runs each time. The lock is released while waiting, which
        // lets Etape in. A step that is too long is noticed about 100 ms after its limit at the
        // latest.
        while (!reveil.wait_for(verrou, arret, std::chrono::milliseconds(100), [] { return false; })) {
            if (arret.stop_requested())
                return;
            if (std::chrono::steady_clock::now() - debut > limite) {
                std::fprintf(stderr, "\nNot within %lld s: %s\n",
                             static_cast<long long>(limite.count()), etape.c_str());
                std::fflush(stderr);
                // Leaves without running destructors or exit handlers, which might wait for the
                // blocked main thread. That is why the message is flushed first.
                std::_Exit(3);
            }
        }
    }

    const std::chrono::seconds limite;
    std::mutex acces;
    // The plain condition variable cannot wait on a stop token; this one can, so the destructor
    // does not have to sit out the 100 ms.
    std::condition_variable_any reveil;
    std::string etape = "the test to start";
    std::chrono::steady_clock::time_point debut = std::chrono::steady_clock::now();
    // Must stay the last field: the thread starts once the fields it uses are built, and on
    // destruction it is stopped and joined before they go.
    std::jthread veilleur{[this](const std::stop_token& arret) { Veiller(arret); }};
};

// The limit is 1 s and the sleep 5 s, so the guard must act first. If it did not, the child would
// exit with 0 instead of 3. The message has to name the second step, the one that replaced the
// step already done.
TEST(GardienTest, AStepThatDoesNotComeEndsTheRunNamingIt)
{
    // Forked, not started again: under qemu the program cannot start itself.
    EXPECT_EXIT(
        {
            Gardien gardien(std::chrono::seconds(1));
            gardien.Etape("a step that comes");
            gardien.Etape("box 3 (« Calcul exact ! »): shown by the compositor");
            std::this_thread::sleep_for(std::chrono::seconds(5));
            std::exit(0);
        },
        testing::ExitedWithCode(3), "Not within 1 s: box 3 \\(« Calcul exact ! »\\): shown by");
}

// Closes every modal box with Return once it is on screen (the compositor has shown it), noting
// its title and text. It looks at each turn of the event loop's timer and waits in no loop of its
// own: a box not yet on screen is looked at again at the next turn.
class FermeurDeBoites : public QObject {
public:
    explicit FermeurDeBoites(Gardien& surveillant) : gardien(surveillant)
    {
        // The timer also fires in the event loop a box runs for itself, so boxes are closed while
        // the call that opened them is still waiting.
        connect(&guetteur, &QTimer::timeout, this, [this] {
            QMessageBox* const boite = BoiteOuverte();
            if (!boite)
                return;
            // Spaces and line breaks are collapsed to keep the step on one line: "   Calcul exact
            // !  " becomes "Calcul exact !".
            const QString nom = QStringLiteral("box %1 (« %2 »)")
                                    .arg(Vues.size() + 1)
                                    .arg(boite->text().simplified());
            if (!boite->windowHandle() || !boite->windowHandle()->isExposed()) {
                // Told once for each box. Naming the step at each turn, every 10 ms, would restart
                // the guard's time and its limit would never be reached.
                if (boite != enAttente)
                    gardien.Etape((nom + QStringLiteral(": shown by the compositor"))
                                            .toStdString());
                enAttente = boite;
                return;
            }
            // Forgotten as soon as the box is on screen, since a later box may have the same
            // address and must be announced in its turn.
            enAttente = nullptr;
            // Copied before Return is sent, because the box may be gone once it is closed.
            Vues.push_back({boite->windowTitle(), boite->text(), boite->isModal()});
            gardien.Etape((nom + QStringLiteral(": closed by Return")).toStdString());
            QTest::keyClick(boite, Qt::Key_Return);
        });
        guetteur.start(10);
    }

    struct Vue {
        QString titre, texte;
        bool modale;
    };
    std::vector<Vue> Vues;

private:
    Gardien& gardien;
    QTimer guetteur;
    // Only compared with the open box, never followed, so it does no harm if that box is gone.
    const QMessageBox* enAttente = nullptr;
};

// The whole exercise through the real boxes, with nothing but the window's own focus to go by:
// also run on a Wayland compositor, where only the compositor activates windows. Each step must
// come within seconds, and says which did not.
TEST(ExerciceComplet, TenAnswersThroughRealBoxesThenTheWindowCloses)
{
    // Declared before the window and the closer so that it outlives both: their destruction is
    // still timed, under the last step named.
    Gardien gardien(std::chrono::seconds(20));
    gardien.Etape("the window shown by the compositor");
    TFormKalDun form(SeptSecondesApresMinuit);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    FermeurDeBoites fermeur(gardien);
    // Eleven rounds for ten counted answers, as the fourth is refused. Rounds 1, 3, 5, 7, 9 and 11
    // are right, which makes 6 / 10.
    for (int i = 1; i <= 11; ++i) {
        SCOPED_TRACE(i);
        const std::size_t avant = fermeur.Vues.size();
        gardien.Etape("answer " + std::to_string(i) + ": typed, and its box shown");
        // The refused "4 2" stays in the box after round 4 and must not mix with the next answer.
        form.EditSaisieEleve->clear();
        Repondre(form, i == 4 ? QStringLiteral("4 2") : i % 2 ? SommeAffichee(form) : "99");
        // The last answer opens two boxes in a row, its verdict and the end of the exercise; the
        // others open one.
        ASSERT_EQ(fermeur.Vues.size(), avant + (i == 11 ? 2 : 1));
        EXPECT_EQ(fermeur.Vues[avant].titre, i == 4 ? "Avertissement" : "Information");
        EXPECT_TRUE(fermeur.Vues[avant].modale);
        if (i < 11) {
            EXPECT_TRUE(form.isVisible());
            // The window's own focus widget, which is known even while the window is not active.
            // The application's would be null then.
            EXPECT_EQ(form.focusWidget(), form.EditSaisieEleve);
        }
    }
    EXPECT_EQ(fermeur.Vues.back().texte, QString::fromUtf8("    Exercice terminé !    "));
    gardien.Etape("the window closed after the last box");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !form.isVisible(); }));
    EXPECT_EQ(form.PanelNote->Caption(), "6 / 10");
    EXPECT_EQ(form.PanelEntier1->Caption(), "");
    gardien.Etape("the test to end");
}

// A desktop style that puts a dialog's buttons at its right edge and gives them stock icons.
class StyleBoutonsADroite : public QProxyStyle {
public:
    // The proxy takes ownership of the style it wraps.
    StyleBoutonsADroite() : QProxyStyle(QStyleFactory::create(QStringLiteral("fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* retour) const override
    {
        if (hint == SH_MessageBox_CenterButtons)
            return 0;
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, retour);
    }
};

// The application's style for the lifetime of the object, then the one it had before.
class StyleImpose {
public:
    // The name is kept, not the pointer: setting a new style deletes the old one, so the
    // destructor has to create it again by name.
    explicit StyleImpose(QStyle* style) : ancien(QApplication::style()->name())
    {
        // The application takes ownership of the style, so the caller must not delete it.
        QApplication::setStyle(style);
    }
    ~StyleImpose() { QApplication::setStyle(ancien); }

private:
    QString ancien;
};

TEST(BoiteMessageTest, OkButtonIsCentredBeneathTheTextWithoutIcon)
{
    const std::pair<const char*, std::string> textes[] = {
        {"one line", std::string(MessageCalculExact)},
        {"three lines", MessageCalculFaux(-4)},
        {"warning", std::string(MessageSaisieIncorrecte)},
    };
    for (const bool styleDuBureau : {false, true}) {
        SCOPED_TRACE(styleDuBureau ? "buttons right, with icons" : "default style");
        // Filled only on the second pass, and destroyed at the end of it, so the previous style is
        // back for the tests that follow.
        std::optional<StyleImpose> style;
        if (styleDuBureau)
            style.emplace(new StyleBoutonsADroite);
        for (const auto& [nom, texte] : textes) {
            SCOPED_TRACE(nom);
            BoiteMessage boite(GenreMessage::Information, texte);
            boite.show();
            // The positions measured below are final only once the window has been laid out and
            // shown.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&boite));

            ASSERT_EQ(boite.buttons().size(), 1);
            const QAbstractButton* ok = boite.buttons().front();
            EXPECT_EQ(ok->text(), "OK");
            // Must hold under the second style too, which asks for icons on dialog buttons.
            EXPECT_TRUE(ok->icon().isNull());
            // Brought into the box's coordinates, since the button's own position is relative to
            // its parent. QRectF keeps half pixels that QRect would round away.
            const QRectF bouton(ok->mapTo(&boite, QPoint(0, 0)), ok->size());
            const QRectF contenu = boite.layout()->contentsRect();
            EXPECT_LE(std::abs(bouton.center().x() - contenu.center().x()), 1.0)
                << bouton.center().x() << " in " << contenu.left() << ".." << contenu.right();
            // The name Qt itself gives to the label that holds a message box's text.
            const auto* libelle = boite.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(libelle, nullptr);
            EXPECT_GT(bouton.top(), libelle->mapTo(&boite, libelle->rect().bottomLeft()).y());
        }
    }
}

TEST(TexteAffichable, TurnsCarriageReturnsIntoLineBreaks)
{
    // Each carriage return becomes one line feed, so two in a row leave an empty line and a final
    // one is kept.
    EXPECT_EQ(TexteAffichable("a\r\rb\r"), "a\n\nb\n");
    EXPECT_EQ(TexteAffichable("réponse"), QString::fromUtf8("réponse"));
}

} // namespace
