#pragma once

class QColor;
class QPainter;
class QRect;

// A 1-pixel ring just inside r: top and left edges in the first colour, bottom and right in the
// second; the bottom-left and top-right corner pixels belong to the second, as on the classic
// 3D frame. Filled rectangles, so each line covers whole pixels at any scale factor.
void TracerCadre(QPainter& peintre, const QRect& r, const QColor& haut, const QColor& bas);
