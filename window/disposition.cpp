#include "disposition.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

namespace {

void FixerHauteurPolice(QWidget& w, int hauteur)
{
    QFont police = w.font();
    police.setPixelSize(hauteur);
    w.setFont(police);
}

int HauteurPolice(const QWidget& w)
{
    return w.property("hauteurPolice").toInt();
}

} // namespace

void InstallerPoliceDeRemplacement()
{
    // The form names MS Sans Serif; where it is missing, the condensed DejaVu face comes closest
    // in width and keeps the designed 13-pixel text height at 11 pixels.
    if (QFont::substitutes("MS Sans Serif").isEmpty())
        QFont::insertSubstitution("MS Sans Serif", "DejaVu Sans Condensed");
}

Echelle MesurerEchelle(QWidget& fenetre, int densite)
{
    FixerHauteurPolice(fenetre, HauteurPoliceSelonDensite(HauteurPolice(fenetre), densite));
    return {QFontMetrics(fenetre.font()).height()};
}

void AppliquerEchelle(QWidget& fenetre, const Echelle& echelle)
{
    // Font heights come from the layout, so each control's font is set once whatever the scale.
    for (QWidget* enfant : fenetre.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        FixerHauteurPolice(*enfant, echelle(HauteurPolice(*enfant)));
        if (echelle.EstIdentite())
            continue;
        const QRect g = enfant->geometry();
        enfant->setGeometry(echelle(g.x()), echelle(g.y()), echelle(g.width()),
                            echelle(g.height()));
    }
    if (!echelle.EstIdentite())
        fenetre.resize(echelle(fenetre.width()), echelle(fenetre.height()));
}

void AppliquerDisposition(QWidget& fenetre, int densite)
{
    AppliquerEchelle(fenetre, MesurerEchelle(fenetre, densite));
    fenetre.move(fenetre.property("positionEcran").toPoint());
}
