#include "memo.h"

#include "tracer_cadre.h"

#include <QPaintEvent>
#include <QPainter>

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent)
{
    GarderFondDeSaisie();
}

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

void Memo::changeEvent(QEvent* evenement)
{
    QPlainTextEdit::changeEvent(evenement);
    // A new palette, the layout's or the desktop's, brings its own disabled background.
    if (evenement->type() == QEvent::PaletteChange)
        GarderFondDeSaisie();
}

void Memo::GarderFondDeSaisie()
{
    QPalette p = palette();
    const QBrush fond = p.brush(QPalette::Active, QPalette::Base);
    if (p.brush(QPalette::Disabled, QPalette::Base) == fond)
        return;
    p.setBrush(QPalette::Disabled, QPalette::Base, fond);
    setPalette(p);
}
