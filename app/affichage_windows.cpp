#include "affichage.h"

// Windows names no display: its desktop is where every window goes.
bool AffichageAnnonce()
{
    return true;
}

QString AffichageNomme()
{
    return {};
}
