/*
 * Decodes by explicit length, so the view needs no terminating zero.
 */
#include "texte_qt.h"

QString QtTexte(std::string_view texte)
{
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

QString TexteAffichable(std::string_view texte)
{
    return QtTexte(texte).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}
