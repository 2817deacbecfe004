/*
 * Checks the real form, built with a fixed seed so that its first question is known, against the
 * layout, colours, texts and focus order expected of it. Two tables hold the expected values:
 * Controles serves the checks on placing, resizing and scaling, Panneaux the one on captions and
 * bevels. Tests that depend on focus or on the window's position show the form first, while those
 * that read pixels grab it unshown. The rest covers the scaling arithmetic, the default title,
 * Qt's French texts and the icon files.
 */
#include "aides_formulaire.h"
#include "disposition.h"
#include "titre.h"
#include "traductions.h"
#include "ukaldun.h"

#include <QFontInfo>
#include <QPlainTextDocumentLayout>
#include <QImage>
#include <QTest>
#include <QTranslator>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <set>

namespace {

// What is expected of one control before any scaling. The rectangle is x, y, width, height in the
// form's coordinates, and the font height is in pixels.
struct Controle {
    const char* nom;
    QRect geometrie;
    int hauteurPolice;
    Qt::FocusPolicy focus;
};

// Has one row for each direct child of the form. The resizing test also relies on the index,
// pairing row i with the i-th saved rectangle.
const Controle Controles[] = {
    {"PanelEntier1", {20, 120, 77, 33}, 19, Qt::NoFocus},
    {"PanelPlus", {104, 120, 45, 33}, 19, Qt::NoFocus},
    {"EditSaisieEleve", {292, 120, 117, 32}, 19, Qt::StrongFocus},
    {"MemoConsigne", {20, 31, 389, 75}, 13, Qt::NoFocus},
    {"BoutonVerification", {20, 165, 389, 29}, 16, Qt::StrongFocus},
    {"PanelScore", {101, 231, 93, 29}, 16, Qt::NoFocus},
    {"PanelNote", {208, 231, 93, 29}, 16, Qt::NoFocus},
    {"PanelEgale", {240, 120, 45, 33}, 19, Qt::NoFocus},
    {"PanelEntier2", {156, 120, 77, 33}, 19, Qt::NoFocus},
};

// Expected look of one panel; the widget class itself is Panneau, whose Biseau type is used here
// for both bevels.
struct Panneau_ {
    const char* nom;
    const char* legende;
    QColor couleur;
    QColor couleurPolice;
    Panneau::Biseau exterieur;
    Panneau::Biseau interieur;
};

// The captions of PanelEntier1 and PanelEntier2 are the first question drawn from the fixture's
// seed: another seed would change these two rows. PanelNote stays empty until an answer has been
// counted.
const Panneau_ Panneaux[] = {
    {"PanelEntier1", "(-7)", QColor(0, 0, 128), QColor(255, 255, 255), Panneau::bvRaised,
     Panneau::bvNone},
    {"PanelPlus", "+", QColor(0, 0, 0), QColor(255, 255, 0), Panneau::bvRaised, Panneau::bvNone},
    {"PanelScore", "Score :", QColor(128, 128, 128), QColor(255, 255, 255), Panneau::bvRaised,
     Panneau::bvLowered},
    {"PanelNote", "", QColor(128, 0, 128), QColor(255, 255, 0), Panneau::bvLowered,
     Panneau::bvRaised},
    {"PanelEgale", "=", QColor(0, 0, 0), QColor(255, 255, 0), Panneau::bvRaised, Panneau::bvNone},
    {"PanelEntier2", "3", QColor(0, 0, 128), QColor(255, 255, 255), Panneau::bvRaised,
     Panneau::bvNone},
};

// Each test gets a form of its own, freshly built, so no answer, focus or size carries over from
// one to the next.
class FormulaireTest : public testing::Test {
protected:
    // The method hides the shared helper of the same name, hence the leading colons. A failed
    // ASSERT leaves only this method: the failure is recorded and the calling test goes on.
    void Montrer() { ASSERT_TRUE(::Montrer(form)); }

    TFormKalDun form{SeptSecondesApresMinuit};
};

TEST_F(FormulaireTest, ControlsStandWhereTheLayoutPutsThem)
{
    // Direct children only: the instructions box has inner widgets of its own, such as its
    // viewport, which would upset the count. The count catches a control that was added without a
    // row in the table.
    EXPECT_EQ(form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly).size(), 9);
    for (const auto& c : Controles) {
        SCOPED_TRACE(c.nom);
        const auto* w = form.findChild<QWidget*>(c.nom);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), c.geometrie);
        EXPECT_EQ(w->font().pixelSize(), c.hauteurPolice);
        EXPECT_TRUE(w->font().bold());
        EXPECT_EQ(w->focusPolicy(), c.focus);
        // QFontInfo tells the family really used after font matching, where font().family() would
        // only repeat the one asked for.
        const QString face = QFontInfo(w->font()).family();
        EXPECT_TRUE(face == "MS Sans Serif" || face == "DejaVu Sans Condensed")
            << face.toStdString();
    }
}

TEST_F(FormulaireTest, PanelsShowTheirCaptionsColoursAndBevels)
{
    for (const auto& p : Panneaux) {
        SCOPED_TRACE(p.nom);
        const auto* panneau = form.findChild<Panneau*>(p.nom);
        ASSERT_NE(panneau, nullptr);
        EXPECT_EQ(panneau->Caption(), QString::fromUtf8(p.legende));
        EXPECT_EQ(panneau->accessibleName(), QString::fromUtf8(p.legende));
        EXPECT_EQ(panneau->Color(), p.couleur);
        EXPECT_EQ(panneau->FontColor(), p.couleurPolice);
        EXPECT_EQ(panneau->BevelOuter(), p.exterieur);
        EXPECT_EQ(panneau->BevelInner(), p.interieur);
    }
}

TEST_F(FormulaireTest, WindowHasItsTitleSizeAndPlace)
{
    EXPECT_EQ(form.windowTitle(), "Somme de deux entiers relatifs");
    EXPECT_EQ(form.size(), QSize(434, 293));
    EXPECT_EQ(form.font().pixelSize(), 11);
    EXPECT_FALSE(form.font().bold());
    EXPECT_EQ(form.palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Button));
    // The position is read once the window is shown; the size and fonts above are already set by
    // the constructor.
    Montrer();
    EXPECT_EQ(form.pos(), QPoint(83, 57));
    EXPECT_FALSE(form.isMaximized());
}

TEST_F(FormulaireTest, AnswerBoxAndButton)
{
    const QPalette palette = form.EditSaisieEleve->palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Base), QColor(255, 0, 0));
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Text), QColor(0, 255, 0));
    // The inactive group is checked too, so that the box stays red when another window is in
    // front.
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::Base), QColor(255, 0, 0));
    EXPECT_TRUE(form.EditSaisieEleve->text().isEmpty());
    EXPECT_TRUE(form.EditSaisieEleve->hasFrame());
    EXPECT_EQ(form.EditSaisieEleve->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

    // No length limit of its own: a long paste arrives whole.
    const QString longue(100'000, QLatin1Char('7'));
    // QLineEdit cuts text at 32767 characters unless its maximum is raised, so 100'000 digits
    // would come back shorter if the form left that default in place.
    form.EditSaisieEleve->setText(longue);
    EXPECT_EQ(form.EditSaisieEleve->text().size(), longue.size());

    EXPECT_EQ(form.BoutonVerification->text(), QString::fromUtf8("&Vérification"));
    EXPECT_FALSE(form.BoutonVerification->isDefault());
}

TEST_F(FormulaireTest, InstructionsAreFixedText)
{
    const auto* memo = form.MemoConsigne;
    EXPECT_EQ(memo->toPlainText(),
              QString::fromUtf8("Voici deux entiers relatifs choisis au hasard par \n"
                                "l'ordinateur.\n"
                                "Tu dois écrire le résultat de leur somme dans la case\n"
                                "rouge prévue à cet effet."));
    // Being disabled, the box is painted with the palette's Disabled group; the black checked
    // below belongs to the Active group and is not the ink seen on screen.
    EXPECT_FALSE(memo->isEnabled());
    EXPECT_TRUE(memo->isReadOnly());
    EXPECT_EQ(memo->textInteractionFlags(), Qt::NoTextInteraction);
    EXPECT_EQ(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(memo->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(memo->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 0));
    // Each of the four lines fits the box's width: none is wrapped.
    EXPECT_EQ(memo->document()->documentLayout()->documentSize().height(), 4);
}

TEST_F(FormulaireTest, OpensWithTheFirstQuestionAndFocusInTheAnswerBox)
{
    Montrer();
    // focusWidget() is null while none of the application's windows is active, so the form must be
    // shown before this is asked.
    EXPECT_EQ(QApplication::focusWidget(), form.EditSaisieEleve);
    EXPECT_EQ(form.PanelEntier1->Caption(), "(-7)");
    EXPECT_EQ(form.PanelEntier2->Caption(), "3");
    EXPECT_EQ(form.PanelNote->Caption(), "");
    EXPECT_EQ(form.Champs().NombreCalculs, 0);
}

TEST_F(FormulaireTest, TabGoesBetweenAnswerBoxAndButtonOnly)
{
    Montrer();
    const QWidget* attendus[] = {form.BoutonVerification, form.EditSaisieEleve,
                                 form.BoutonVerification, form.EditSaisieEleve};
    for (const QWidget* attendu : attendus) {
        // The key goes to whichever widget has the focus at that moment, so each turn starts where
        // the last one ended. Starting in the answer box, four tabs make two full rounds and end
        // there again.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), attendu);
    }
    // Qt delivers Shift+Tab as the separate key Backtab with the Shift modifier.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form.BoutonVerification);
}

TEST_F(FormulaireTest, InstructionsNeverTakeTheFocus)
{
    Montrer();
    // The viewport is the child that receives mouse events in a text box, so the clicks are aimed
    // at it. The double click would select a word if the text could be selected.
    QTest::mouseClick(form.MemoConsigne->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
    QTest::mouseDClick(form.MemoConsigne->viewport(), Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_EQ(QApplication::focusWidget(), form.EditSaisieEleve);
    EXPECT_FALSE(form.MemoConsigne->textCursor().hasSelection());
    for (const auto* panneau : form.findChildren<Panneau*>()) {
        QTest::mouseClick(const_cast<Panneau*>(panneau), Qt::LeftButton);
        EXPECT_EQ(QApplication::focusWidget(), form.EditSaisieEleve);
    }
}

TEST_F(FormulaireTest, ResizingMovesNothing)
{
    Montrer();
    // Kept in the order of Controles, as the comparison below goes by index.
    std::vector<QRect> avant;
    for (const auto& c : Controles)
        avant.push_back(form.findChild<QWidget*>(c.nom)->geometry());

    // Larger, maximised, then smaller than the controls need: a layout or an anchor would move or
    // stretch something in at least one of these. Events are processed so that pending resizes
    // have taken effect before the geometry is read.
    form.resize(900, 700);
    form.showMaximized();
    QApplication::processEvents();
    form.resize(200, 100);
    QApplication::processEvents();
    for (std::size_t i = 0; i < avant.size(); ++i)
        EXPECT_EQ(form.findChild<QWidget*>(Controles[i].nom)->geometry(), avant[i])
            << Controles[i].nom;
}

TEST_F(FormulaireTest, PanelsArePaintedWithTheirBevels)
{
    // grab() paints the form without showing it. The size check that follows also ensures that one
    // image pixel is one form pixel, on which all the coordinates below depend.
    const QImage image = form.grab().toImage();
    ASSERT_EQ(image.size(), QSize(434, 293));
    const QString clair = QApplication::palette().color(QPalette::Light).name();
    const QString sombre = QApplication::palette().color(QPalette::Dark).name();
    // With equal colours a raised edge could not be told from a lowered one, and the checks would
    // prove nothing.
    ASSERT_NE(clair, sombre);
    auto pixel = [&](QPoint p) { return image.pixelColor(p).name(); };

    // Ring 0 is the outer bevel, ring 1 the inner one; each edge is read at its middle.
    struct Cas {
        const char* nom;
        QRect r;
        Panneau::Biseau anneaux[2];
        QColor fond;
    };
    const Cas cas[] = {
        {"PanelScore",
         {101, 231, 93, 29},
         {Panneau::bvRaised, Panneau::bvLowered},
         QColor(128, 128, 128)},
        {"PanelNote",
         {208, 231, 93, 29},
         {Panneau::bvLowered, Panneau::bvRaised},
         QColor(128, 0, 128)},
        {"PanelEntier1",
         {20, 120, 77, 33},
         {Panneau::bvRaised, Panneau::bvNone},
         QColor(0, 0, 128)},
        {"PanelPlus", {104, 120, 45, 33}, {Panneau::bvRaised, Panneau::bvNone}, QColor(0, 0, 0)},
    };
    for (const auto& [nom, r, anneaux, fond] : cas) {
        SCOPED_TRACE(nom);
        // Sample points along the edges: for PanelScore, column 101 + 8 = 109 for the top and
        // bottom edges, and row 245 - 4 = 241 for the left and right ones.
        const int milieuX = r.left() + 8;
        const int milieuY = r.center().y() - 4;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            // A raised ring is light at the top and left and dark at the bottom and right, a
            // lowered one the reverse, and an absent one shows the fill. PanelScore thus has row
            // 231 light and 259 dark, then row 232 dark and 258 light.
            const QString haut = anneaux[i] == Panneau::bvNone     ? fond.name()
                                 : anneaux[i] == Panneau::bvRaised ? clair
                                                                   : sombre;
            const QString bas = anneaux[i] == Panneau::bvNone     ? fond.name()
                                : anneaux[i] == Panneau::bvRaised ? sombre
                                                                  : clair;
            EXPECT_EQ(pixel({milieuX, r.top() + i}), haut);
            EXPECT_EQ(pixel({r.left() + i, milieuY}), haut);
            EXPECT_EQ(pixel({milieuX, r.bottom() - i}), bas);
            EXPECT_EQ(pixel({r.right() - i, milieuY}), bas);
        }
        // The first pixel inside both rings, (103, 233) for PanelScore, is already the fill: no
        // third ring is drawn.
        EXPECT_EQ(pixel({r.left() + 2, r.top() + 2}), fond.name());
    }

    // This point lies inside the answer box, which spans columns 292 to 408 and is still empty;
    // the next one lies on the bare window.
    EXPECT_EQ(pixel({400, 136}), QColor(255, 0, 0).name());
    EXPECT_EQ(pixel({5, 5}), QApplication::palette().color(QPalette::Button).name());
}

// Relative luminance and contrast ratio, as the reading guidelines (WCAG) define them.
double Luminance(const QColor& c)
{
    // Undoes the sRGB curve of one channel, given from 0 to 1. The three weights below add up to
    // 1, so black gives 0 and white 1.
    auto canal = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * canal(c.redF()) + 0.7152 * canal(c.greenF()) + 0.0722 * canal(c.blueF());
}

// The order of the colours does not matter, as the lighter one always goes on top. Black on white
// gives 1.05 / 0.05 = 21, equal colours give 1.
double Contraste(const QColor& a, const QColor& b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(Consigne, TextStandsOnTheTextBoxBackgroundReadably)
{
    for (const int facteur : {1, 2}) {
        SCOPED_TRACE(facteur);
        TFormKalDun form(SeptSecondesApresMinuit);
        if (facteur != 1)
            AppliquerEchelle(form, Echelle{13 * facteur});
        const QImage image = form.grab().toImage();
        const QRect memo = form.MemoConsigne->geometry();
        const QColor base = QApplication::palette().color(QPalette::Active, QPalette::Base);
        // If both colours were the same, a box painted with the window's background would pass
        // unnoticed.
        ASSERT_NE(base, QApplication::palette().color(QPalette::Window));

        // Inside the frame, at the right of the lines and under the last one: the background.
        const QRect dedans = memo.adjusted(2, 2, -2, -2);
        for (const QPoint p : {dedans.topRight(), dedans.bottomLeft(), dedans.bottomRight()})
            EXPECT_EQ(image.pixelColor(p), base) << p.x() << "," << p.y();
        // The frame is the same grey as before, on the window's background.
        EXPECT_EQ(image.pixel(memo.center().x(), memo.top()),
                  form.palette().color(QPalette::Window).darker(140).lighter(108).rgb());

        // The darkest pixel of the text: its full strokes.
        QColor encre = base;
        // The inside of the frame is searched whole, starting from the background colour, so ink
        // still equal to it means that no text was drawn. Blended edge pixels are lighter than
        // full strokes and lose.
        for (int y = dedans.top(); y <= dedans.bottom(); ++y)
            for (int x = dedans.left(); x <= dedans.right(); ++x)
                if (Luminance(image.pixelColor(x, y)) < Luminance(encre))
                    encre = image.pixelColor(x, y);
        EXPECT_NE(encre, base);
        // 4.5 to 1 is the least contrast the guidelines accept for text of ordinary size.
        EXPECT_GE(Contraste(encre, base), 4.5) << encre.name().toStdString();
        EXPECT_EQ(encre, form.MemoConsigne->palette().color(QPalette::Disabled, QPalette::Text));
    }
}

TEST(Echelle, FollowsTheMeasuredTextHeight)
{
    struct Cas {
        int hauteur, valeur, attendu;
    };
    // The value is multiplied by the height over 13 and rounded to the nearest: 77 * 16 / 13 =
    // 94.8 gives 95, and 33 * 10 / 13 = 25.4 gives 25.
    const Cas cas[] = {
        {13, 77, 77}, {13, 442, 442}, {26, 77, 154}, {26, 19, 38}, {16, 77, 95},
        {16, 20, 25}, {15, 13, 15},   {10, 33, 25},  {10, 19, 15},
    };
    for (const auto& [hauteur, valeur, attendu] : cas)
        EXPECT_EQ(Echelle{hauteur}(valeur), attendu) << hauteur << " " << valeur;
    EXPECT_TRUE(Echelle{13}.EstIdentite());
    EXPECT_FALSE(Echelle{16}.EstIdentite());
}

TEST(Echelle, FormFontFollowsTheDensity)
{
    // The height is multiplied by the density over 96 and rounded, halves going up: 11 * 144 / 96
    // = 16.5 gives 17, 11 * 72 / 96 = 8.25 gives 8.
    const std::tuple<int, int, int> cas[] = {
        {11, 96, 11}, {11, 120, 14}, {11, 144, 17}, {11, 192, 22}, {11, 72, 8},
    };
    for (const auto& [hauteur, densite, attendu] : cas)
        EXPECT_EQ(HauteurPoliceSelonDensite(hauteur, densite), attendu) << densite;
}

TEST(Echelle, DesignDensityKeepsTheLayoutAsDrawn)
{
    TFormKalDun form(SeptSecondesApresMinuit);
    EXPECT_EQ(MesurerEchelle(form, 96).HauteurMesuree, 13);
    EXPECT_GT(MesurerEchelle(form, 192).HauteurMesuree, 13);
}

TEST(Echelle, AppliesToEveryControlAndTheWindow)
{
    TFormKalDun form(SeptSecondesApresMinuit);
    AppliquerEchelle(form, Echelle{26});
    for (const auto& c : Controles) {
        SCOPED_TRACE(c.nom);
        const auto* w = form.findChild<QWidget*>(c.nom);
        const QRect& g = c.geometrie;
        // 26 is twice 13, so everything doubles. The rectangle is rebuilt from width and height
        // because QRect's right() and bottom() are one less than left plus width and top plus
        // height, and would not double exactly.
        EXPECT_EQ(w->geometry(), QRect(2 * g.x(), 2 * g.y(), 2 * g.width(), 2 * g.height()));
        EXPECT_EQ(w->font().pixelSize(), 2 * c.hauteurPolice);
    }
    EXPECT_EQ(form.size(), QSize(868, 586));
    // AppliquerEchelle leaves the form's own font alone; only the controls' fonts grow.
    EXPECT_EQ(form.font().pixelSize(), 11);
}

TEST(TitreParDefaut, IsTheFileNameCutAtItsFirstDot)
{
    // The first letter is kept as it is and the rest put in lower case. Dots in directory names do
    // not count, and a name that starts with a dot leaves nothing.
    const std::pair<const char*, const char*> cas[] = {
        {"/usr/bin/kaldun", "kaldun"}, {"/opt/ecole/KALDUN.EXE", "Kaldun"},
        {"Kaldun.tar.gz", "Kaldun"},   {"/home/v1.2/KalDun", "Kaldun"},
        {"/usr/bin/.cache", ""},
    };
    for (const auto& [chemin, titre] : cas)
        EXPECT_EQ(TitreParDefaut(chemin), titre) << chemin;
}

TEST(TraductionsQt, ContextMenuOfTheAnswerBoxSpeaksFrench)
{
    QTranslator traducteur;
    ASSERT_TRUE(InstallerTraductionsQt(traducteur));
    // Translations are looked up by context and exact source text, ampersand included.
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "&Undo"), "&Annuler");
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"),
              QString::fromUtf8("Tout sélectionner"));
    // An installed translator serves the whole application; left in place, it would reach the
    // tests that follow in the same process.
    QCoreApplication::removeTranslator(&traducteur);
}

TEST(Icone, IsThirtyTwoPixelsSquareInSixteenColours)
{
    const QImage icone(QStringLiteral(KALDUN_RESOURCES "/MAINICON.xpm"));
    ASSERT_FALSE(icone.isNull());
    EXPECT_EQ(icone.size(), QSize(32, 32));
    // An indexed image carries its colour table, so colorCount() below is the size of that table.
    EXPECT_EQ(icone.format(), QImage::Format_Indexed8);
    EXPECT_LE(icone.colorCount(), 16);
}

TEST(Icone, EveryThemeSizeIsDrawnSharpInSixteenColours)
{
    const QImage reference(QStringLiteral(KALDUN_RESOURCES "/MAINICON.xpm"));
    for (const int taille : {16, 22, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(taille);
        const QImage icone(
            QStringLiteral(KALDUN_RESOURCES "/icones/%1-apps-fr.kaldun.kaldun.png").arg(taille));
        ASSERT_FALSE(icone.isNull());
        EXPECT_EQ(icone.size(), QSize(taille, taille));
        // Flat colours only: an upscaled or smoothed picture would bring in blends.
        std::set<QRgb> couleurs;
        // Colours are counted from the pixels, not from a colour table, which these files need not
        // have.
        for (int y = 0; y < taille; ++y)
            for (int x = 0; x < taille; ++x)
                couleurs.insert(icone.pixel(x, y));
        EXPECT_LE(couleurs.size(), 16u);
        // The frame's black border and the navy field are there at every size.
        EXPECT_EQ(icone.pixel(0, taille / 2), qRgb(0, 0, 0));
        EXPECT_EQ(icone.pixel(taille / 8, taille - 1 - taille / 8), qRgb(0, 0, 128));
        // At this size the PNG must match the XPM pixel for pixel. Both are brought to one format
        // first, so that the colours are compared and not the way each file stores them.
        if (taille == 32) {
            EXPECT_EQ(icone.convertToFormat(QImage::Format_RGB32),
                      reference.convertToFormat(QImage::Format_RGB32));
        }
    }
}

} // namespace
