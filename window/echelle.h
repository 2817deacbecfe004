#pragma once

// The layout is drawn for 96 pixels per inch, where the form's 11-pixel font measures 13 pixels
// of text height. On another density the form's font follows the density first; if it then
// measures another height, every position, size and font height follows that height.

inline constexpr int DensiteConception = 96;
inline constexpr int HauteurTexteConception = 13;

// Rounds v * numerateur / denominateur to the nearest integer, halves away from zero.
int MultiplierDiviser(int v, int numerateur, int denominateur);

int HauteurPoliceSelonDensite(int hauteurConception, int densite);

struct Echelle {
    int HauteurMesuree = HauteurTexteConception;

    bool EstIdentite() const { return HauteurMesuree == HauteurTexteConception; }
    int operator()(int v) const
    {
        return MultiplierDiviser(v, HauteurMesuree, HauteurTexteConception);
    }
};
