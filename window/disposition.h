#pragma once

#include "echelle.h"

class QWidget;

// Fonts and scaling for a form built from its designer file: each widget's font height is the
// pixel height stored with it, never a point size.
void InstallerPoliceDeRemplacement();
void AppliquerHauteursPolice(QWidget& fenetre);
// Gives the window's own font the screen's density, then measures the scale that calls for.
Echelle MesurerEchelle(QWidget& fenetre, int densite);
void AppliquerEchelle(QWidget& fenetre, const Echelle& echelle);
