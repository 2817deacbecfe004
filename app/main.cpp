#include "MAINICON.xpm"
#include "affichage.h"
#include "titre.h"
#include "traductions.h"
#include "ukaldun.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QTranslator>
#include <optional>

int main(int argc, char* argv[])
{
    if (!AffichageAnnonce()) {
        SignalerSansAffichage();
        return CodeSansAffichage;
    }
    // The program reads no arguments: Qt sees only the program's own name.
    int nombreArguments = argc > 0 ? 1 : 0;
    std::optional<GardeAffichage> garde(std::in_place);
    QApplication application(nombreArguments, argv);
    garde.reset();
    application.setApplicationName(TitreParDefaut(QCoreApplication::applicationFilePath()));
    // Ties the running window to its installed menu entry: Wayland's application id. On X11 the
    // window's class is the application name, which the entry names in StartupWMClass.
    QGuiApplication::setDesktopFileName(QStringLiteral(KALDUN_ID));
    // Compiled in as data: read by name, Qt would first try each of its image-format plugins.
    application.setWindowIcon(QIcon(QPixmap(MAINICON)));

    QTranslator traductionsQt;
    InstallerTraductionsQt(traductionsQt);

    TFormKalDun FormKalDun;
    FormKalDun.show();
    FormKalDun.activateWindow();
    return QApplication::exec();
}
