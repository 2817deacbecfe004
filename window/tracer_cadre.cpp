/*
 * Draws four strips, the first two one pixel short: at width 5 the top covers pixels 0 to 3, and
 * no pixel takes both colours.
 */
#include "tracer_cadre.h"

#include <QPainter>

void TracerCadre(QPainter& peintre, const QRect& r, const QColor& haut, const QColor& bas)
{
    peintre.fillRect(r.left(), r.top(), r.width() - 1, 1, haut);
    peintre.fillRect(r.left(), r.top(), 1, r.height() - 1, haut);
    peintre.fillRect(r.left(), r.bottom(), r.width(), 1, bas);
    peintre.fillRect(r.right(), r.top(), 1, r.height(), bas);
}
