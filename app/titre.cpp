/*
 * Cuts a title out of a program's path: "/opt/KALDUN.exe" gives "Kaldun".
 */
#include "titre.h"

QString TitreParDefaut(const QString& cheminProgramme)
{
    // Without a slash, -1 + 1 starts at 0.
    QString nom = cheminProgramme.mid(cheminProgramme.lastIndexOf(QLatin1Char('/')) + 1);
    nom.truncate(nom.indexOf(QLatin1Char('.')) < 0 ? nom.size() : nom.indexOf(QLatin1Char('.')));
    return nom.left(1) + nom.mid(1).toLower();
}
