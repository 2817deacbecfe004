#include "affichage.h"

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

namespace {

QtMessageHandler precedent = nullptr;

void Intercepter(QtMsgType type, const QMessageLogContext& contexte, const QString& message)
{
    if (type != QtFatalMsg) {
        if (precedent)
            precedent(type, contexte, message);
        return;
    }
    SignalerSansAffichage();
    std::_Exit(CodeSansAffichage);
}

} // namespace

bool AffichageAnnonce()
{
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

void SignalerSansAffichage()
{
    std::fwrite(MessageSansAffichage.data(), 1, MessageSansAffichage.size(), stderr);
    std::fflush(stderr);
}

GardeAffichage::GardeAffichage()
{
    precedent = qInstallMessageHandler(Intercepter);
}

GardeAffichage::~GardeAffichage()
{
    qInstallMessageHandler(precedent);
}
