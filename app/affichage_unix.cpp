/*
 * Both functions read one list of environment variables and count an empty value as unset, so a
 * display is announced exactly when its name is not empty.
 */
#include "affichage.h"

#include <QStringList>

namespace {

constexpr const char* Variables[] = {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"};

} // namespace

bool AffichageAnnonce()
{
    for (const char* variable : Variables) {
        if (!qEnvironmentVariableIsEmpty(variable))
            return true;
    }
    return false;
}

QString AffichageNomme()
{
    QStringList noms;
    for (const char* variable : Variables) {
        if (!qEnvironmentVariableIsEmpty(variable))
            noms << QLatin1String(variable) + QLatin1Char('=') + qEnvironmentVariable(variable);
    }
    return noms.join(QStringLiteral(", "));
}
