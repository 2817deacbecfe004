#pragma once

#include "ukaldun.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

// Lets GoogleTest print Qt strings in its failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

struct Message {
    GenreMessage genre;
    std::string texte;
};

// The form with its message boxes replaced by a record of what they would have said.
class FormSansBoite : public TFormKalDun {
public:
    using TFormKalDun::TFormKalDun;
    std::vector<Message> Messages;

protected:
    void AfficherMessage(GenreMessage genre, std::string_view texte) override
    {
        Messages.push_back({genre, std::string(texte)});
    }
};

// A clock whose first question is (-7) + 3.
inline HeureDuJour SeptSecondesApresMinuit()
{
    return {0, 0, 2, 586};
}

// Shows the form and waits until it is the active window, so that keys reach it.
inline bool Montrer(QWidget& form)
{
    form.show();
    form.activateWindow();
    return QTest::qWaitForWindowActive(&form);
}

// The right answer to the question on show, read from the operand panels.
inline QString SommeAffichee(const TFormKalDun& form)
{
    auto operande = [](QString legende) {
        return legende.remove(QLatin1Char('(')).remove(QLatin1Char(')')).toInt();
    };
    return QString::number(operande(form.PanelEntier1->Caption()) +
                           operande(form.PanelEntier2->Caption()));
}

// Types an answer into the answer box and presses Return.
inline void Repondre(TFormKalDun& form, const QString& texte)
{
    QTest::keyClicks(form.EditSaisieEleve, texte);
    QTest::keyClick(form.EditSaisieEleve, Qt::Key_Return);
}

// The modal message box on show, if there is one.
inline QMessageBox* BoiteOuverte()
{
    auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    return boite && boite->isVisible() ? boite : nullptr;
}

// Runs `pendant` on the modal box once it is up, from inside its own event loop.
inline void QuandLaBoiteEstOuverte(std::function<void(QMessageBox&)> pendant)
{
    auto* guetteur = new QTimer(qApp);
    QObject::connect(guetteur, &QTimer::timeout, guetteur, [guetteur, pendant] {
        QMessageBox* const boite = BoiteOuverte();
        if (!boite)
            return;
        guetteur->stop();
        guetteur->deleteLater();
        pendant(*boite);
    });
    guetteur->start(10);
}
