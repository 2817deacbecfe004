#include "disposition.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

namespace {

int HauteurPolice(const QWidget& w)
{
    return w.property("hauteurPolice").toInt();
}

// The face the layout names where the machine has it. MS Sans Serif is on no Debian machine:
// there the condensed DejaVu face comes closest in width and keeps the designed 13-pixel text
// height at 11 pixels. Naming the face that is there spares Qt a search for the missing one
// each time a font is made.
QString Famille(const QWidget& fenetre)
{
    const QString nommee = fenetre.property("famillePolice").toString();
    return QFontDatabase::families().contains(nommee) ? nommee
                                                      : QStringLiteral("DejaVu Sans Condensed");
}

QFont Police(const QString& famille, const QWidget& w, int hauteur)
{
    QFont police(famille);
    police.setBold(w.property("policeGrasse").toBool());
    police.setPixelSize(hauteur);
    return police;
}

QFont PoliceFenetre(const QWidget& fenetre, const QString& famille, int densite)
{
    return Police(famille, fenetre, HauteurPoliceSelonDensite(HauteurPolice(fenetre), densite));
}

void PolicesEtPlaces(QWidget& fenetre, const QString& famille, const Echelle& echelle)
{
    // Font heights come from the layout, so each control's font is set once whatever the scale.
    for (QWidget* enfant : fenetre.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        enfant->setFont(Police(famille, *enfant, echelle(HauteurPolice(*enfant))));
        if (echelle.EstIdentite())
            continue;
        const QRect g = enfant->geometry();
        enfant->setGeometry(echelle(g.x()), echelle(g.y()), echelle(g.width()),
                            echelle(g.height()));
    }
    if (!echelle.EstIdentite())
        fenetre.resize(echelle(fenetre.width()), echelle(fenetre.height()));
}

} // namespace

Echelle MesurerEchelle(const QWidget& fenetre, int densite)
{
    return {QFontMetrics(PoliceFenetre(fenetre, Famille(fenetre), densite)).height()};
}

void AppliquerEchelle(QWidget& fenetre, const Echelle& echelle)
{
    PolicesEtPlaces(fenetre, Famille(fenetre), echelle);
}

void AppliquerDisposition(QWidget& fenetre, int densite)
{
    // The face is looked up once for the window and all its controls.
    const QString famille = Famille(fenetre);
    const QFont police = PoliceFenetre(fenetre, famille, densite);
    PolicesEtPlaces(fenetre, famille, {QFontMetrics(police).height()});
    // Last: every control has a font of its own by now, so none follows this one.
    fenetre.setFont(police);
    fenetre.move(fenetre.property("positionEcran").toPoint());
}
