#include "memo.h"

#include <QPaintEvent>
#include <QPainter>

bool Memo::event(QEvent* evenement)
{
    // The box's own paint event draws only the frame; the text is painted in the viewport.
    if (evenement->type() != QEvent::Paint)
        return QPlainTextEdit::event(evenement);
    QPainter peintre(this);
    const QRect r = rect();
    // The grey of the frame Qt's Fusion style draws around a text box.
    const QColor trait = palette().color(QPalette::Window).darker(140).lighter(108);
    peintre.fillRect(r.left(), r.top(), r.width(), 1, trait);
    peintre.fillRect(r.left(), r.bottom(), r.width(), 1, trait);
    peintre.fillRect(r.left(), r.top(), 1, r.height(), trait);
    peintre.fillRect(r.right(), r.top(), 1, r.height(), trait);
    return true;
}
