#include "boite_message.h"

#include "guetteur_cadre.h"
#include "texte_qt.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QEvent>
#include <QScreen>
#include <QWindow>

namespace {

// What the window manager's frame adds around a mapped window; null without a window manager.
QMargins Cadre(const QWidget& fenetre)
{
    const QWindow* natif = fenetre.windowHandle();
    return natif ? natif->frameMargins() : QMargins();
}

} // namespace

BoiteMessage::BoiteMessage(GenreMessage genre, std::string_view texte, QWidget* parent)
    : QMessageBox(parent)
{
    const bool avertissement = genre == GenreMessage::Avertissement;
    setWindowTitle(avertissement ? QStringLiteral("Avertissement") : QStringLiteral("Information"));
    setIcon(avertissement ? QMessageBox::Warning : QMessageBox::Information);
    setTextFormat(Qt::PlainText);
    setText(TexteAffichable(texte));
    setStandardButtons(QMessageBox::Ok);
    setDefaultButton(QMessageBox::Ok);
    setEscapeButton(QMessageBox::Ok);
    CentrerBouton();
}

BoiteMessage::~BoiteMessage() = default;

void BoiteMessage::CentrerBouton()
{
    // Styles and desktop themes may put the button at the right edge and give it a stock icon.
    if (auto* boutons = findChild<QDialogButtonBox*>())
        boutons->setCenterButtons(true);
    if (QAbstractButton* ok = button(QMessageBox::Ok))
        ok->setIcon(QIcon());
}

void BoiteMessage::changeEvent(QEvent* evenement)
{
    QMessageBox::changeEvent(evenement);
    // A new style makes the box ask the style again where its buttons go.
    if (evenement->type() == QEvent::StyleChange)
        CentrerBouton();
}

void BoiteMessage::CentrerSurEcran(const QMargins& cadre)
{
    const QScreen* ecran = parentWidget() ? parentWidget()->screen() : screen();
    const QRect zone = ecran->geometry();
    const QSize taille = size().grownBy(cadre);
    const QPoint coin(zone.x() + (zone.width() - taille.width()) / 2,
                      zone.y() + (zone.height() - taille.height()) / 2);
    // The client area is placed, whether or not the frame is known yet.
    setGeometry(QRect(coin + QPoint(cadre.left(), cadre.top()), size()));
}

void BoiteMessage::showEvent(QShowEvent* evenement)
{
    QMessageBox::showEvent(evenement);
    // The box is not framed yet; the main window is, by the same window manager, so its frame
    // is the best guess and the box usually maps at once where it belongs.
    cadrePrevu = parentWidget() ? Cadre(*parentWidget()->window()) : QMargins();
    CentrerSurEcran(cadrePrevu);
    guetteur =
        std::make_unique<GuetteurCadre>(*this, winId(), [this](QMargins c) { CadreAnnonce(c); });
    // Without a window manager a new window gets no keyboard focus unless it asks for it.
    activateWindow();
}

void BoiteMessage::CadreAnnonce(const QMargins& cadre)
{
    if (!guetteur)
        return;
    // Corrected once, when the frame is known: afterwards the pupil may move the box freely.
    guetteur.reset();
    if (cadre != cadrePrevu)
        CentrerSurEcran(cadre);
}
