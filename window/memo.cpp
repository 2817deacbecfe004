#include "memo.h"

#include "traits.h"

#include <QPaintEvent>
#include <QPainter>

bool Memo::event(QEvent* evenement)
{
    // The box's own paint event draws only the frame; the text is painted in the viewport.
    if (evenement->type() != QEvent::Paint)
        return QPlainTextEdit::event(evenement);
    QPainter peintre(this);
    // The grey of the frame Qt's Fusion style draws around a text box.
    const QColor trait = palette().color(QPalette::Window).darker(140).lighter(108);
    TracerCadre(peintre, rect(), trait, trait);
    return true;
}
