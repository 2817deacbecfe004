#pragma once

#include "echelle.h"

class QWidget;

// Fonts, scaling and place of a form built from its designer file. Each widget carries its font
// height in pixels (never a point size) in the property "hauteurPolice", and the window its
// place on screen in "positionEcran".

// Must run before the form's fonts are first used.
void InstallerPoliceDeRemplacement();

// Gives every font its height and the window its place, scaled for the screen's density.
void AppliquerDisposition(QWidget& fenetre, int densite);

// Gives the window's own font the screen's density, then measures the scale that calls for.
Echelle MesurerEchelle(QWidget& fenetre, int densite);
void AppliquerEchelle(QWidget& fenetre, const Echelle& echelle);
