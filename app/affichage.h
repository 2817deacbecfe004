#pragma once

#include <QString>
#include <string_view>

// Qt aborts with an English message when it finds no display. The pupil or teacher at a
// terminal is told in French instead, and the program ends with this code.
inline constexpr int CodeSansAffichage = 1;
inline constexpr std::string_view MessageSansAffichage =
    "kaldun : aucun affichage graphique n'a été trouvé.\n"
    "Lancez le programme depuis une session de bureau, ou, sans écran, avec « xvfb-run kaldun ».\n";

// Whether Qt has somewhere to show a window: a platform chosen by hand, or an X11 or Wayland
// display named in the environment. Windows always has its desktop.
bool AffichageAnnonce();

// The display the environment names, as "DISPLAY=:0"; empty where nothing names one.
QString AffichageNomme();

// What the teacher reads when a display is named but the window cannot open there: the display,
// then Qt's own reason, one message a line.
QString MessageAffichageInutilisable(const QString& affichage, const QStringList& raisons);

// While the guard lives, Qt's messages are held back. A fatal one (the display named cannot be
// used) prints MessageAffichageInutilisable with everything Qt said and ends the program with
// CodeSansAffichage, core-free; otherwise the held messages go on to Qt's handler at the end.
class GardeAffichage {
public:
    GardeAffichage();
    ~GardeAffichage();
    GardeAffichage(const GardeAffichage&) = delete;
    GardeAffichage& operator=(const GardeAffichage&) = delete;
};

void SignalerSansAffichage();
