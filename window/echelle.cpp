/*
 * Scales layout lengths in integer arithmetic, with 64-bit products.
 */
#include "echelle.h"

#include <cstdint>

int MultiplierDiviser(int v, int numerateur, int denominateur)
{
    const std::int64_t produit = std::int64_t{v} * numerateur;
    const std::int64_t moitie = denominateur / 2;
    // Division truncates, so 11 at density 120 gives (1320 + 48) / 96 = 14.
    return static_cast<int>((produit >= 0 ? produit + moitie : produit - moitie) / denominateur);
}

int HauteurPoliceSelonDensite(int hauteurConception, int densite)
{
    return MultiplierDiviser(hauteurConception, densite, DensiteConception);
}
