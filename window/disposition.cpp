#include "disposition.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

namespace {

int HauteurPolice(const QWidget& w)
{
    return w.property("hauteurPolice").toInt();
}

QFont Police(const QWidget& fenetre, const QWidget& w, int hauteur)
{
    QFont police(fenetre.property("famillePolice").toString());
    police.setBold(w.property("policeGrasse").toBool());
    police.setPixelSize(hauteur);
    return police;
}

QFont PoliceFenetre(const QWidget& fenetre, int densite)
{
    return Police(fenetre, fenetre, HauteurPoliceSelonDensite(HauteurPolice(fenetre), densite));
}

} // namespace

void InstallerPoliceDeRemplacement()
{
    // The form names MS Sans Serif; where it is missing, the condensed DejaVu face comes closest
    // in width and keeps the designed 13-pixel text height at 11 pixels.
    if (QFont::substitutes("MS Sans Serif").isEmpty())
        QFont::insertSubstitution("MS Sans Serif", "DejaVu Sans Condensed");
}

Echelle MesurerEchelle(const QWidget& fenetre, int densite)
{
    return {QFontMetrics(PoliceFenetre(fenetre, densite)).height()};
}

void AppliquerEchelle(QWidget& fenetre, const Echelle& echelle)
{
    // Font heights come from the layout, so each control's font is set once whatever the scale.
    for (QWidget* enfant : fenetre.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        enfant->setFont(Police(fenetre, *enfant, echelle(HauteurPolice(*enfant))));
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
    const QFont police = PoliceFenetre(fenetre, densite);
    AppliquerEchelle(fenetre, {QFontMetrics(police).height()});
    // Last: every control has a font of its own by now, so none follows this one.
    fenetre.setFont(police);
    fenetre.move(fenetre.property("positionEcran").toPoint());
}
