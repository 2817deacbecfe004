/*
 * Chooses at each repaint between the stock line edit drawing and a shortened one for texts over
 * the limit; a text of exactly 4096 characters still takes the stock path. The shortened path lays
 * out a slice of the text around the cursor, so positions taken from the widget have debut
 * subtracted before they reach the layout. Nothing is kept between repaints.
 */
#include "saisie_eleve.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

namespace {

// The line edit's own margins around its text.
constexpr int MargeHorizontale = 2;

} // namespace

void SaisieEleve::paintEvent(QPaintEvent* evenement)
{
    if (text().size() > LongueurSaisieLongue)
        PeindreTexteLong();
    else
        QLineEdit::paintEvent(evenement);
}

// As the line edit paints: its frame, then the text with the selection and the cursor, centred
// and scrolled so that the cursor shows; only the text is cut down to the cursor's surroundings.
void SaisieEleve::PeindreTexteLong()
{
    QPainter peintre(this);
    QStyleOptionFrame option;
    initStyleOption(&option);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &peintre, this);
    const QRect zone = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, this)
                           .marginsRemoved(textMargins());
    // Scrolled text starts left of the zone; without the clip it would run over the frame.
    peintre.setClipRect(zone);

    const QString texte = text();
    const int curseur = cursorPosition();
    // With the cursor at 5000 in 6000 characters, the slice runs from 3976 to 6000, cut short by
    // the end of the text.
    const int debut = std::max(0, curseur - VoisinageSaisieLongue);
    const int fin = std::min<int>(static_cast<int>(texte.size()), curseur + VoisinageSaisieLongue);
    QTextLayout mise(texte.mid(debut, fin - debut), font());
    mise.beginLayout();
    QTextLine ligne = mise.createLine();
    mise.endLayout();

    const int hauteur = fontMetrics().height();
    const QRect rangee(zone.x() + MargeHorizontale, zone.y() + (zone.height() - hauteur + 1) / 2,
                       zone.width() - 2 * MargeHorizontale, hauteur);
    const int xCurseur = qRound(ligne.cursorToX(curseur - debut));
    // With a row 200 pixels wide and the cursor at 350, the text moves left by 151 and the cursor
    // lands on pixel 199, the last one.
    const int defilement = std::max(0, xCurseur - rangee.width() + 1);
    const QPointF origine = rangee.topLeft() - QPoint(defilement, 0);

    QList<QTextLayout::FormatRange> selection;
    if (hasSelectedText()) {
        // The selection may reach beyond the slice, so both ends are clamped to it before being
        // made relative.
        const int de = std::max(selectionStart(), debut);
        const int a = std::min(selectionEnd(), fin);
        if (de < a) {
            QTextCharFormat format;
            format.setBackground(palette().highlight());
            format.setForeground(palette().highlightedText());
            selection.append({de - debut, a - de, format});
        }
    }
    peintre.setPen(palette().text().color());
    mise.draw(&peintre, origine, selection, zone);
    if (hasFocus() && !isReadOnly())
        mise.drawCursor(&peintre, origine, curseur - debut,
                        style()->pixelMetric(QStyle::PM_TextCursorWidth, &option, this));
}
