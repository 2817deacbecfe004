#include "titre.h"
#include "ukaldun.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char* argv[])
{
    // The program reads no arguments: Qt sees only the program's own name.
    int nombreArguments = argc > 0 ? 1 : 0;
    QApplication application(nombreArguments, argv);
    application.setApplicationName(TitreParDefaut(QCoreApplication::applicationFilePath()));
    application.setWindowIcon(QIcon(QStringLiteral(":/MAINICON.xpm")));

    QTranslator traductionsQt;
    if (traductionsQt.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&traductionsQt);

    TFormKalDun FormKalDun;
    FormKalDun.show();
    FormKalDun.activateWindow();
    return QApplication::exec();
}
