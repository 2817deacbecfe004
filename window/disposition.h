#pragma once

#include "echelle.h"

class QWidget;

// Fonts, scaling and place of a form built from its designer file. The window names the face
// in the property "famillePolice"; each widget carries its font height in pixels (never a point
// size) in "hauteurPolice" and whether it is bold in "policeGrasse"; the window its place on
// screen in "positionEcran".

// Gives every control its font, once, and the window its place, scaled for the screen's
// density; the window's own font last, so that no control is laid out twice.
void AppliquerDisposition(QWidget& fenetre, int densite);

// The scale the screen's density calls for: the window's font at that density, measured.
Echelle MesurerEchelle(const QWidget& fenetre, int densite);
void AppliquerEchelle(QWidget& fenetre, const Echelle& echelle);
