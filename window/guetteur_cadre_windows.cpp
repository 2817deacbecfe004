#include "guetteur_cadre.h"

#include <QGuiApplication>

// Windows gives a window its frame when it creates it, so the frame is known at once: it is
// passed on once, from the event loop, as the X11 watcher passes on what the window manager says.
GuetteurCadre::GuetteurCadre(QObject& objet, WId guettee, Annonce rappel)
    : destinataire(objet), fenetre(0), annonce(std::move(rappel))
{
    for (const QWindow* w : QGuiApplication::allWindows()) {
        if (w->handle() && w->winId() == guettee) {
            QMetaObject::invokeMethod(
                &destinataire, [a = annonce, c = w->frameMargins()] { a(c); },
                Qt::QueuedConnection);
            return;
        }
    }
}

GuetteurCadre::~GuetteurCadre() = default;

bool GuetteurCadre::nativeEventFilter(const QByteArray&, void*, qintptr*)
{
    return false;
}
