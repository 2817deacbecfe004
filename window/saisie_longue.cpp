/*
 * Draws a long text's box from outside the widget class, through the line edit's public getters.
 * The style paints the panel and gives the text zone, then a slice of text around the cursor is
 * laid out as one line, placed, and drawn with its selection and cursor. It has to be called while
 * the box handles its paint event, since Qt lets a widget be painted only then.
 */
#include "saisie_longue.h"

#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

namespace {

// The line edit's own margins around its text.
constexpr int MargeHorizontale = 2;

// QLineEdit's own initStyleOption is protected, so the option is rebuilt here. initFrom comes
// first, because it sets the rect and state that the later lines replace or extend.
QStyleOptionFrame OptionCadre(const QLineEdit& saisie)
{
    QStyleOptionFrame option;
    option.initFrom(&saisie);
    option.rect = saisie.contentsRect();
    option.lineWidth =
        saisie.hasFrame()
            ? saisie.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &saisie)
            : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (saisie.isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return option;
}

} // namespace

void PeindreSaisieLongue(QLineEdit& saisie)
{
    QPainter peintre(&saisie);
    const QStyleOptionFrame option = OptionCadre(saisie);
    saisie.style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &peintre, &saisie);
    const QRect zone = saisie.style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, &saisie)
                           .marginsRemoved(saisie.textMargins());
    peintre.setClipRect(zone);

    const QString texte = saisie.text();
    const int curseur = saisie.cursorPosition();
    // With the cursor at 300 in 10000 characters, the slice runs from 0 to 1324: the side cut
    // short is not made up on the other.
    const int debut = std::max(0, curseur - VoisinageSaisieLongue);
    const int fin = std::min<int>(static_cast<int>(texte.size()), curseur + VoisinageSaisieLongue);
    QTextLayout mise(texte.mid(debut, fin - debut), saisie.font());
    mise.beginLayout();
    QTextLine ligne = mise.createLine();
    mise.endLayout();

    // Centred as the line edit centres its text, scrolled so that the cursor shows.
    const int hauteur = saisie.fontMetrics().height();
    const QRect rangee(zone.x() + MargeHorizontale, zone.y() + (zone.height() - hauteur + 1) / 2,
                       zone.width() - 2 * MargeHorizontale, hauteur);
    const int xCurseur = qRound(ligne.cursorToX(curseur - debut));
    // A cursor that fits in the row gives a negative value here, and the max keeps the text at the
    // left edge.
    const int defilement = std::max(0, xCurseur - rangee.width() + 1);
    const QPointF origine = rangee.topLeft() - QPoint(defilement, 0);

    QList<QTextLayout::FormatRange> selection;
    if (saisie.hasSelectedText()) {
        const int de = std::max(saisie.selectionStart(), debut);
        const int a = std::min(saisie.selectionEnd(), fin);
        // An empty overlap would give a range of zero or negative length, so none is added.
        if (de < a) {
            QTextCharFormat format;
            format.setBackground(saisie.palette().highlight());
            format.setForeground(saisie.palette().highlightedText());
            // Ranges count from the start of the slice: 4900 to 5000 with debut at 3976 becomes
            // start 924, length 100.
            selection.append({de - debut, a - de, format});
        }
    }
    peintre.setPen(saisie.palette().text().color());
    mise.draw(&peintre, origine, selection, zone);
    if (saisie.hasFocus() && !saisie.isReadOnly())
        mise.drawCursor(&peintre, origine, curseur - debut,
                        saisie.style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, &saisie));
}
