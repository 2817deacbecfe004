#include "aides_formulaire.h"
#include "messages.h"

#include <QAccessible>
#include <QApplication>
#include <algorithm>
#include <gtest/gtest.h>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

namespace {

struct Evenement {
    const QObject* objet;
    QAccessible::Event type;
    QString texte;
    // What a reader hears with the event: the text inserted, the new name or description.
    QString dit;
};

std::vector<Evenement> Recus;

void Recevoir(QAccessibleEvent* e)
{
    QString texte, dit;
    if (e->type() == QAccessible::TextUpdated)
        texte = dit = static_cast<QAccessibleTextUpdateEvent*>(e)->textInserted();
    if (e->type() == QAccessible::NameChanged)
        dit = e->accessibleInterface()->text(QAccessible::Name);
    if (e->type() == QAccessible::DescriptionChanged)
        dit = e->accessibleInterface()->text(QAccessible::Description);
    Recus.push_back({e->object(), e->type(), texte, dit});
}

// As when a screen reader is running: Qt then sends its events, here to the test.
class AccessibiliteTest : public testing::Test {
protected:
    void SetUp() override
    {
        Recus.clear();
        QAccessible::installUpdateHandler(Recevoir);
        Plateforme()->setActive(true);
        ASSERT_TRUE(QAccessible::isActive());
    }
    void TearDown() override
    {
        Plateforme()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }

    static QPlatformAccessibility* Plateforme()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }

    static QAccessibleInterface* Interface(QObject* objet)
    {
        return QAccessible::queryAccessibleInterface(objet);
    }

    bool Recu(const QObject* objet, QAccessible::Event type, const QString& texte = {}) const
    {
        return std::any_of(Recus.begin(), Recus.end(), [&](const Evenement& e) {
            return e.objet == objet && e.type == type && e.texte == texte;
        });
    }

    FormSansBoite form{SeptSecondesApresMinuit};
};

TEST_F(AccessibiliteTest, WindowIsAFrameNamedAfterItsTitle)
{
    QAccessibleInterface* fenetre = Interface(&form);
    ASSERT_NE(fenetre, nullptr);
    EXPECT_EQ(fenetre->role(), QAccessible::Window);
    EXPECT_EQ(fenetre->text(QAccessible::Name), "Somme de deux entiers relatifs");
    EXPECT_EQ(fenetre->childCount(), 9);
}

TEST_F(AccessibiliteTest, PanelsAreStaticTextsReadingTheirCaption)
{
    const std::pair<Panneau*, const char*> cas[] = {
        {form.PanelEntier1, "(-7)"}, {form.PanelPlus, "+"},        {form.PanelEntier2, "3"},
        {form.PanelEgale, "="},      {form.PanelScore, "Score :"}, {form.PanelNote, ""},
    };
    for (const auto& [panneau, legende] : cas) {
        SCOPED_TRACE(panneau->objectName().toStdString());
        QAccessibleInterface* i = Interface(panneau);
        ASSERT_NE(i, nullptr);
        EXPECT_EQ(i->role(), QAccessible::StaticText);
        EXPECT_EQ(i->text(QAccessible::Name), legende);
        QAccessibleTextInterface* texte = i->textInterface();
        ASSERT_NE(texte, nullptr);
        EXPECT_EQ(texte->characterCount(), QString(legende).size());
        EXPECT_EQ(texte->text(0, texte->characterCount()), legende);
        EXPECT_FALSE(i->state().focusable);
    }
}

TEST_F(AccessibiliteTest, InstructionsAreNamedAndReadable)
{
    QAccessibleInterface* consigne = Interface(form.MemoConsigne);
    ASSERT_NE(consigne, nullptr);
    EXPECT_EQ(consigne->text(QAccessible::Name), "Consigne");
    ASSERT_NE(consigne->textInterface(), nullptr);
    QAccessibleTextInterface* lecture = consigne->textInterface();
    const QString texte = lecture->text(0, lecture->characterCount());
    EXPECT_TRUE(texte.startsWith("Voici deux entiers relatifs")) << texte.toStdString();
    EXPECT_TRUE(texte.endsWith(QString::fromUtf8("rouge prévue à cet effet.")))
        << texte.toStdString();
}

TEST_F(AccessibiliteTest, AnswerBoxIsNamedAndDescribedByTheQuestion)
{
    QAccessibleInterface* saisie = Interface(form.EditSaisieEleve);
    ASSERT_NE(saisie, nullptr);
    EXPECT_EQ(saisie->role(), QAccessible::EditableText);
    EXPECT_EQ(saisie->text(QAccessible::Name), QString::fromUtf8("Ta réponse"));
    EXPECT_EQ(saisie->text(QAccessible::Description), "(-7) + 3");

    ASSERT_TRUE(Montrer(form));
    for (int i = 1; i <= 11; ++i) {
        SCOPED_TRACE(i);
        Recus.clear();
        const bool refusee = i == 3;
        Repondre(form, refusee ? QStringLiteral("x") : SommeAffichee(form));
        // Readers are told as the window paints, once the event loop runs again.
        QCoreApplication::processEvents();
        const QString question =
            form.PanelEntier1->Caption().isEmpty()
                ? QString()
                : form.PanelEntier1->Caption() + " + " + form.PanelEntier2->Caption();
        EXPECT_EQ(saisie->text(QAccessible::Description), question);
        if (refusee) {
            EXPECT_FALSE(Recu(form.EditSaisieEleve, QAccessible::DescriptionChanged));
            form.EditSaisieEleve->clear();
            continue;
        }
        EXPECT_TRUE(Recu(form.EditSaisieEleve, QAccessible::DescriptionChanged));
        const QString score = form.PanelNote->Caption();
        EXPECT_TRUE(Recu(form.PanelNote, QAccessible::NameChanged));
        EXPECT_TRUE(Recu(form.PanelNote, QAccessible::TextUpdated, score));
        EXPECT_TRUE(
            Recu(form.PanelEntier1, QAccessible::TextUpdated, form.PanelEntier1->Caption()) ||
            Recu(form.PanelEntier2, QAccessible::TextUpdated, form.PanelEntier2->Caption()));
    }
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(saisie->text(QAccessible::Description), "");
    EXPECT_EQ(Interface(form.PanelNote)->text(QAccessible::Name), "10 / 10");
}

TEST_F(AccessibiliteTest, TheQuestionDrawnAfterTheTenthAnswerIsNeverAnnounced)
{
    ASSERT_TRUE(Montrer(form));
    for (int i = 1; i < 10; ++i) {
        Repondre(form, SommeAffichee(form));
        QCoreApplication::processEvents();
    }
    Recus.clear();
    Repondre(form, SommeAffichee(form));
    QCoreApplication::processEvents();
    ASSERT_EQ(form.Messages.back().texte, MessageExerciceTermine);

    // A question was drawn after the tenth answer and blanked before any paint: readers hear
    // the blanking, and nothing of the question.
    const QObject* const questions[] = {form.PanelEntier1, form.PanelEntier2, form.EditSaisieEleve};
    for (const Evenement& e : Recus) {
        if (std::find(std::begin(questions), std::end(questions), e.objet) != std::end(questions)) {
            EXPECT_EQ(e.dit, "") << e.objet->objectName().toStdString() << " " << e.type;
        }
    }
    EXPECT_TRUE(Recu(form.PanelEntier1, QAccessible::TextUpdated));
    EXPECT_TRUE(Recu(form.PanelEntier2, QAccessible::TextUpdated));
    EXPECT_TRUE(Recu(form.EditSaisieEleve, QAccessible::DescriptionChanged));
    EXPECT_TRUE(Recu(form.PanelNote, QAccessible::TextUpdated, "10 / 10"));
}

} // namespace
