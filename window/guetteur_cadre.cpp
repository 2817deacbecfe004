/*
 * On X11, watches the application's native events for a new value of one property on one window.
 * The constructor stores the connection and the atom before installing the filter that uses them;
 * a matching event makes the filter ask the server for the value and queue the callback. Events
 * are observed, not consumed: the filter returns false on every path.
 */
#include "guetteur_cadre.h"

#include <QGuiApplication>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <xcb/xcb.h>

namespace {

xcb_atom_t Atome(xcb_connection_t* connexion, std::string_view nom)
{
    const auto demande = xcb_intern_atom(connexion, 0, nom.size(), nom.data());
    auto* reponse = xcb_intern_atom_reply(connexion, demande, nullptr);
    const xcb_atom_t atome = reponse ? reponse->atom : xcb_atom_t{XCB_ATOM_NONE};
    // An xcb reply belongs to the caller; free also accepts the null of a failed request.
    std::free(reponse);
    return atome;
}

} // namespace

GuetteurCadre::GuetteurCadre(QObject& objet, WId guettee, Annonce rappel)
    : destinataire(objet), fenetre(static_cast<xcb_window_t>(guettee)), annonce(std::move(rappel))
{
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        connexion = x11->connection();
    if (!connexion)
        return;
    static const xcb_atom_t atome = Atome(connexion, "_NET_FRAME_EXTENTS");
    propriete = atome;
    QCoreApplication::instance()->installNativeEventFilter(this);
}

GuetteurCadre::~GuetteurCadre()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool GuetteurCadre::nativeEventFilter(const QByteArray& type, void* message, qintptr*)
{
    if (type != "xcb_generic_event_t")
        return false;
    const auto* evenement = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks an event sent by a client, so it is masked off.
    if ((evenement->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    const auto* notification = static_cast<const xcb_property_notify_event_t*>(message);
    if (notification->window != fenetre || notification->atom != propriete ||
        notification->state != XCB_PROPERTY_NEW_VALUE)
        return false;
    // The lambda holds copies, so it can run after this object is gone; Qt drops it if the
    // receiver dies first.
    if (const auto cadre = Lire())
        QMetaObject::invokeMethod(
            &destinataire, [a = annonce, c = *cadre] { a(c); }, Qt::QueuedConnection);
    return false;
}

// The property lists left, right, top, bottom.
std::optional<QMargins> GuetteurCadre::Lire() const
{
    const auto demande =
        xcb_get_property(connexion, 0, fenetre, propriete, XCB_ATOM_CARDINAL, 0, 4);
    auto* reponse = xcb_get_property_reply(connexion, demande, nullptr);
    if (!reponse)
        return std::nullopt;
    std::optional<QMargins> cadre;
    // Four 32-bit values make 16 bytes; checking both keeps the reads of v within the reply.
    if (reponse->format == 32 && xcb_get_property_value_length(reponse) == 16) {
        const auto* v = static_cast<const std::uint32_t*>(xcb_get_property_value(reponse));
        // QMargins takes left, top, right, bottom: a property of 1, 2, 30, 4 becomes 1, 30, 2, 4.
        cadre = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
    }
    std::free(reponse);
    return cadre;
}
