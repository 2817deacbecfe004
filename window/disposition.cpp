#include "disposition.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

namespace {

constexpr char ProprieteHauteurPolice[] = "hauteurPolice";

void FixerHauteurPolice(QWidget& w, int hauteur)
{
    QFont police = w.font();
    police.setPixelSize(hauteur);
    w.setFont(police);
}

} // namespace

void InstallerPoliceDeRemplacement()
{
    // The form names MS Sans Serif; where it is missing, the condensed DejaVu face comes closest
    // in width and keeps the designed 13-pixel text height at 11 pixels.
    if (QFont::substitutes("MS Sans Serif").isEmpty())
        QFont::insertSubstitution("MS Sans Serif", "DejaVu Sans Condensed");
}

void AppliquerHauteursPolice(QWidget& fenetre)
{
    auto appliquer = [](QWidget& w) {
        const QVariant hauteur = w.property(ProprieteHauteurPolice);
        if (hauteur.isValid())
            FixerHauteurPolice(w, hauteur.toInt());
    };
    appliquer(fenetre);
    for (QWidget* enfant : fenetre.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        appliquer(*enfant);
}

Echelle MesurerEchelle(QWidget& fenetre, int densite)
{
    const int hauteur = fenetre.property(ProprieteHauteurPolice).toInt();
    FixerHauteurPolice(fenetre, HauteurPoliceSelonDensite(hauteur, densite));
    return {QFontMetrics(fenetre.font()).height()};
}

void AppliquerEchelle(QWidget& fenetre, const Echelle& echelle)
{
    if (echelle.EstIdentite())
        return;
    for (QWidget* enfant : fenetre.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = enfant->geometry();
        enfant->setGeometry(echelle(g.x()), echelle(g.y()), echelle(g.width()),
                            echelle(g.height()));
        FixerHauteurPolice(*enfant, echelle(enfant->font().pixelSize()));
    }
    fenetre.resize(echelle(fenetre.width()), echelle(fenetre.height()));
}
