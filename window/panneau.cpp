/*
 * Setters store a value and request a repaint, and paintEvent draws everything from the stored
 * values: fill, bevels from the outside in, then caption. A changed caption also goes through
 * annonce, whose callback, AnnoncerLegende, brings the accessible name in line with it.
 */
#include "panneau.h"

#include "tracer_cadre.h"

#include <QAccessible>
#include <QPainter>

namespace {

void TracerBiseau(QPainter& peintre, const QRect& r, Panneau::Biseau biseau,
                  const QPalette& palette)
{
    if (biseau == Panneau::bvNone)
        return;
    const QColor clair = palette.color(QPalette::Light);
    const QColor sombre = palette.color(QPalette::Dark);
    if (biseau == Panneau::bvRaised)
        TracerCadre(peintre, r, clair, sombre);
    else
        TracerCadre(peintre, r, sombre, clair);
}

} // namespace

Panneau::Panneau(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    // Qt then skips erasing the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Panneau::setCaption(const QString& texte)
{
    if (texte == caption)
        return;
    caption = texte;
    update();
    annonce.Demander();
}

void Panneau::AnnoncerLegende()
{
    // The accessible name doubles as the last caption announced: one changed and restored before
    // this runs is not announced.
    if (accessibleName() == caption)
        return;
    const QString ancienne = accessibleName();
    setAccessibleName(caption);
    if (QAccessible::isActive()) {
        QAccessibleTextUpdateEvent changement(this, 0, ancienne, caption);
        QAccessible::updateAccessibility(&changement);
    }
}

void Panneau::setColor(const QColor& c)
{
    couleur = c;
    update();
}

void Panneau::setFontColor(const QColor& c)
{
    couleurPolice = c;
    update();
}

void Panneau::setBevelOuter(Biseau biseau)
{
    biseauExterieur = biseau;
    update();
}

void Panneau::setBevelInner(Biseau biseau)
{
    biseauInterieur = biseau;
    update();
}

void Panneau::paintEvent(QPaintEvent*)
{
    QPainter peintre(this);
    const QRect r = rect();
    peintre.fillRect(r, couleur);

    QRect bord = r;
    for (const Biseau biseau : {biseauExterieur, biseauInterieur}) {
        if (biseau == bvNone)
            continue;
        TracerBiseau(peintre, bord, biseau, palette());
        // The next bevel goes one pixel further in; an absent outer bevel leaves the inner one at
        // the edge.
        bord.adjust(1, 1, -1, -1);
    }

    peintre.setPen(couleurPolice);
    peintre.setFont(font());
    // Centred in the full rectangle, so bevels do not shift the caption.
    peintre.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, caption);
}
