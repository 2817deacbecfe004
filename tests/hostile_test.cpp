#include "aides_formulaire.h"
#include "messages.h"
#include "saisie_eleve.h"

#include <QClipboard>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

// What the exercise shows and counts: nothing of it may move when an answer is refused.
struct Etat {
    ChampsExercice champs;
    QString entier1, entier2, note;

    explicit Etat(const TFormKalDun& form)
        : champs(form.Champs()), entier1(form.PanelEntier1->Caption()),
          entier2(form.PanelEntier2->Caption()), note(form.PanelNote->Caption())
    {
    }
    bool operator==(const Etat&) const = default;
};

class EntreeHostile : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Montrer(form)); }

    // Pasted with Ctrl+V, as from another program, then checked with Return.
    void CollerEtVerifier(const QString& texte)
    {
        form.EditSaisieEleve->clear();
        QGuiApplication::clipboard()->setText(texte);
        QTest::keyClick(form.EditSaisieEleve, Qt::Key_V, Qt::ControlModifier);
        form.Messages.clear();
        QTest::keyClick(form.EditSaisieEleve, Qt::Key_Return);
    }

    // Pasted and checked, the text is refused with the warning, and nothing else moves.
    void Refuse(const QString& texte)
    {
        const Etat avant(form);
        CollerEtVerifier(texte);
        ASSERT_EQ(form.Messages.size(), 1u);
        EXPECT_EQ(form.Messages[0].genre, GenreMessage::Avertissement);
        EXPECT_TRUE(Etat(form) == avant);
    }

    FormSansBoite form{SeptSecondesApresMinuit};
};

TEST_F(EntreeHostile, MegabytePastesAreRefusedAndChangeNothing)
{
    const std::pair<const char*, QString> cas[] = {
        {"a megabyte of digits", QString(1 << 20, QLatin1Char('7'))},
        {"a megabyte of spaces", QString(1 << 20, QLatin1Char(' '))},
        {"a megabyte of digits after a minus sign",
         QLatin1Char('-') + QString(1 << 20, QLatin1Char('9'))},
    };
    for (const auto& [nom, texte] : cas) {
        SCOPED_TRACE(nom);
        Refuse(texte);
        EXPECT_EQ(form.EditSaisieEleve->text().size(), texte.size());
    }
}

// However long the text, the box shows what it shows of the text before the cursor: the end of
// the text at the cursor, highlighted when selected; the cursor when it has the focus.
TEST(SaisieLongue, ShowsWhatTheBoxShowsOfAShortTextEndingAlike)
{
    const auto dessin = [](int longueur, bool selectionne, bool focus) {
        TFormKalDun form(SeptSecondesApresMinuit);
        EXPECT_TRUE(Montrer(form));
        form.EditSaisieEleve->setText(QString(longueur, QLatin1Char('7')));
        if (selectionne)
            form.EditSaisieEleve->selectAll();
        if (!focus)
            form.BoutonVerification->setFocus();
        return form.EditSaisieEleve->grab().toImage();
    };
    const int longue = 1 << 20;
    ASSERT_GT(longue, LongueurSaisieLongue);
    for (const bool selectionne : {false, true}) {
        SCOPED_TRACE(selectionne ? "selected" : "not selected");
        EXPECT_EQ(dessin(VoisinageSaisieLongue, selectionne, false),
                  dessin(longue, selectionne, false));
    }
    // With the focus, the cursor: a line as tall as the text that inverts the red beneath it.
    const auto curseurs = [&](const QImage& image) {
        const QRgb couleur = QColor(0, 255, 255).rgb();
        const int hauteur = QFontMetrics(TFormKalDun(SeptSecondesApresMinuit).EditSaisieEleve->font()).height();
        int colonnes = 0;
        for (int x = 0; x < image.width(); ++x) {
            int suite = 0, plusLongue = 0;
            for (int y = 0; y < image.height(); ++y) {
                suite = image.pixel(x, y) == couleur ? suite + 1 : 0;
                plusLongue = std::max(plusLongue, suite);
            }
            colonnes += plusLongue >= hauteur - 1;
        }
        return colonnes;
    };
    EXPECT_EQ(curseurs(dessin(longue, false, false)), 0);
    EXPECT_GE(curseurs(dessin(longue, false, true)), 1);
}

TEST_F(EntreeHostile, LeadingZerosDoNotHideARightAnswer)
{
    const QString zeros(100'000, QLatin1Char('0'));
    CollerEtVerifier(zeros + SommeAffichee(form).remove('-'));
    ASSERT_EQ(form.Messages.size(), 1u);
    // The first question's sum is -4: without its sign the answer is wrong, and counted.
    EXPECT_EQ(form.Messages[0].texte, MessageCalculFaux(-4));

    // The next question answered rightly, its sign before the zeros.
    const int somme = SommeAffichee(form).toInt();
    CollerEtVerifier((somme < 0 ? QStringLiteral("-") : QString()) + zeros +
                     QString::number(std::abs(somme)));
    ASSERT_EQ(form.Messages.size(), 1u);
    EXPECT_EQ(form.Messages[0].genre, GenreMessage::Information);
    EXPECT_EQ(form.Messages[0].texte, MessageCalculExact);
    EXPECT_EQ(form.Champs().NombreCalculs, 2);
    EXPECT_EQ(form.Champs().NombreJustes, 1);
}

TEST_F(EntreeHostile, LookAlikeDigitsSignsAndBlanksAreRefused)
{
    const std::pair<const char*, QString> cas[] = {
        {"Arabic-Indic digits", QString::fromUtf8("\u0663\u0664")},
        {"full-width digits", QString::fromUtf8("\uff11\uff12")},
        {"minus sign U+2212", QString::fromUtf8("\u22124")},
        {"en dash", QString::fromUtf8("\u20134")},
        {"no-break space before the digits", QString::fromUtf8("\u00a012")},
        {"a tab", QStringLiteral("\t12")},
        {"a line break", QStringLiteral("12\n")},
        {"an emoji", QString::fromUtf8("\U0001F600")},
        {"a lone surrogate half", QString(QChar(0xD83D)) + QStringLiteral("1")},
    };
    for (const auto& [nom, texte] : cas) {
        SCOPED_TRACE(nom);
        Refuse(texte);
    }
}

// Return held down: the window system sends repeats, one every few milliseconds, to whichever
// window has the keyboard focus, a box or the exercise.
class ToucheMaintenue : public QObject {
public:
    ToucheMaintenue()
    {
        connect(&repetition, &QTimer::timeout, this, [this] {
            int ouvertes = 0;
            for (const QWidget* w : QApplication::topLevelWidgets())
                ouvertes += qobject_cast<const QMessageBox*>(w) && w->isVisible();
            MaximumBoitesOuvertes = std::max(MaximumBoitesOuvertes, ouvertes);
            if (QWindow* cible = QGuiApplication::focusWindow()) {
                for (const auto type : {QEvent::KeyPress, QEvent::KeyRelease})
                    QWindowSystemInterface::handleKeyEvent(
                        cible, type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            }
        });
    }
    bool Maintenir(int millisecondes)
    {
        repetition.start(3);
        QTest::qWait(millisecondes);
        repetition.stop();
        // Let go: a box still open is closed with one last Return.
        return QTest::qWaitFor([] {
            if (QMessageBox* const boite = BoiteOuverte())
                QTest::keyClick(boite, Qt::Key_Return);
            return QApplication::activeModalWidget() == nullptr;
        });
    }

    int MaximumBoitesOuvertes = 0;

private:
    QTimer repetition;
};

TEST(ToucheRetourMaintenue, NeverTwoBoxesAtOnceAndEachAnswerCountedOnce)
{
    for (const bool surLeBouton : {false, true}) {
        SCOPED_TRACE(surLeBouton ? "on the focused button" : "in the answer box");
        TFormKalDun form(SeptSecondesApresMinuit);
        ASSERT_TRUE(Montrer(form));
        ToucheMaintenue retour;
        for (int i = 1; i <= 10; ++i) {
            SCOPED_TRACE(i);
            form.EditSaisieEleve->setFocus();
            form.EditSaisieEleve->setText(SommeAffichee(form));
            if (surLeBouton)
                QTest::keyClick(form.EditSaisieEleve, Qt::Key_Tab);
            ASSERT_TRUE(retour.Maintenir(150));
            EXPECT_EQ(form.Champs().NombreCalculs, i);
            EXPECT_EQ(form.Champs().NombreJustes, i);
            EXPECT_EQ(form.isVisible(), i < 10);
        }
        EXPECT_EQ(retour.MaximumBoitesOuvertes, 1);
        EXPECT_EQ(form.PanelNote->Caption(), "10 / 10");
    }
}

TEST(FermetureDemandee, WhileABoxIsOpenChangesNothing)
{
    TFormKalDun form(SeptSecondesApresMinuit);
    ASSERT_TRUE(Montrer(form));
    bool refusee = false;
    const GuetteurBoite guetteur([&](QMessageBox& boite) {
        // What a window manager's close button sends.
        QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
            form.windowHandle());
        refusee = form.isVisible() && boite.isVisible();
        QTest::keyClick(&boite, Qt::Key_Return);
    });
    Repondre(form, SommeAffichee(form));
    EXPECT_TRUE(refusee);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Champs().NombreCalculs, 1);

    // The window still works: the next answer is judged as usual.
    bool jugee = false;
    const GuetteurBoite suivant([&](QMessageBox& boite) {
        jugee = true;
        QTest::keyClick(&boite, Qt::Key_Return);
    });
    Repondre(form, SommeAffichee(form));
    EXPECT_TRUE(jugee);
    EXPECT_EQ(form.Champs().NombreCalculs, 2);
    EXPECT_EQ(form.PanelNote->Caption(), "2 / 2");
}

} // namespace
