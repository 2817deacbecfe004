#include "boite_message.h"

#include <QPushButton>
#include <QScreen>

QString QtTexte(std::string_view texte)
{
    return QString::fromUtf8(texte.data(), static_cast<qsizetype>(texte.size()));
}

QString TexteAffichable(std::string_view texte)
{
    return QtTexte(texte).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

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
}

void BoiteMessage::showEvent(QShowEvent* evenement)
{
    QMessageBox::showEvent(evenement);
    const QScreen* ecran = parentWidget() ? parentWidget()->screen() : screen();
    const QRect zone = ecran->geometry();
    // move() places the frame, so the frame is what gets centred (where its size is known yet).
    const QSize cadre = frameGeometry().size();
    move(zone.x() + (zone.width() - cadre.width()) / 2,
         zone.y() + (zone.height() - cadre.height()) / 2);
    // Without a window manager a new window gets no keyboard focus unless it asks for it.
    activateWindow();
}
