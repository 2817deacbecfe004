#pragma once

#include <string_view>

// Qt aborts with an English message when it finds no display. The pupil or teacher at a
// terminal is told in French instead, and the program ends with this code.
inline constexpr int CodeSansAffichage = 1;
inline constexpr std::string_view MessageSansAffichage =
    "kaldun : aucun affichage graphique n'a été trouvé.\n"
    "Lancez le programme depuis une session de bureau, ou, sans écran, avec « xvfb-run kaldun ».\n";

// Whether Qt has somewhere to show a window: a platform chosen by hand, or an X11 or Wayland
// display named in the environment.
bool AffichageAnnonce();

// Until the returned guard is destroyed, a fatal error from Qt (a display named but out of
// reach) prints the French message and ends the program with CodeSansAffichage, core-free.
class GardeAffichage {
public:
    GardeAffichage();
    ~GardeAffichage();
    GardeAffichage(const GardeAffichage&) = delete;
    GardeAffichage& operator=(const GardeAffichage&) = delete;
};

void SignalerSansAffichage();
