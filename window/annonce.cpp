#include "annonce.h"

#include <QMetaObject>
#include <QWidget>
#include <utility>

AnnonceDifferee::AnnonceDifferee(QWidget& annonceur, std::function<void()> action)
    : widget(annonceur), annonce(std::move(action))
{
}

void AnnonceDifferee::Demander()
{
    if (!widget.isVisible()) {
        annonce();
        return;
    }
    if (std::exchange(prevue, true))
        return;
    // Queued on the widget: dropped with it if it goes first.
    QMetaObject::invokeMethod(
        &widget,
        [this] {
            prevue = false;
            annonce();
        },
        Qt::QueuedConnection);
}
