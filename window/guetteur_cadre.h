#pragma once

#include <QAbstractNativeEventFilter>
#include <QMargins>
#include <QWindow>
#include <cstdint>
#include <functional>
#include <optional>

// A window manager announces the frame it gives a window in the property _NET_FRAME_EXTENTS,
// once the window has been placed. Qt notes the change but tells nobody, so this listens to
// the X events and passes each new frame on, from the event loop. Does nothing off X11; on
// Windows, where the frame is known from the start, it passes that one on.
class GuetteurCadre : public QAbstractNativeEventFilter {
public:
    using Annonce = std::function<void(QMargins)>;

    GuetteurCadre(QObject& destinataire, WId guettee, Annonce rappel);
    ~GuetteurCadre() override;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override;

private:
    std::optional<QMargins> Lire() const;

    QObject& destinataire;
    const std::uint32_t fenetre;
    const Annonce annonce;
    struct xcb_connection_t* connexion = nullptr;
    std::uint32_t propriete = 0;
};
