#include "titre.h"
#include "traductions.h"
#include "ukaldun.h"

#include <QApplication>
#include <QIcon>
#include <QTranslator>

int main(int argc, char* argv[])
{
    // The program reads no arguments: Qt sees only the program's own name.
    int nombreArguments = argc > 0 ? 1 : 0;
    QApplication application(nombreArguments, argv);
    application.setApplicationName(TitreParDefaut(QCoreApplication::applicationFilePath()));
    application.setWindowIcon(QIcon(QStringLiteral(":/MAINICON.xpm")));

    QTranslator traductionsQt;
    InstallerTraductionsQt(traductionsQt);

    TFormKalDun FormKalDun;
    FormKalDun.show();
    FormKalDun.activateWindow();
    return QApplication::exec();
}
