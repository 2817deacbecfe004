/*
 * Installs the translator only after a successful load; the caller still owns it and must keep it
 * alive while it is installed.
 */
#include "traductions.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallerTraductionsQt(QTranslator& traducteur)
{
    return traducteur.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
           QCoreApplication::installTranslator(&traducteur);
}
