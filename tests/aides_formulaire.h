#pragma once

#include "memo.h"
#include "panneau.h"
#include "saisie_eleve.h"
#include "ukaldun.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <utility>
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

// Runs `pendant` on the modal box once it is up, from inside its own event loop. It belongs to
// the test that starts it and goes with it: that test fails if no box has come by then.
class GuetteurBoite {
public:
    explicit GuetteurBoite(std::function<void(QMessageBox&)> pendant) : action(std::move(pendant))
    {
        QObject::connect(&minuterie, &QTimer::timeout, [this] {
            QMessageBox* const boite = BoiteOuverte();
            if (!boite)
                return;
            minuterie.stop();
            vue = true;
            action(*boite);
        });
        minuterie.start(10);
    }
    ~GuetteurBoite()
    {
        if (!vue)
            ADD_FAILURE() << "no message box came";
    }
    GuetteurBoite(const GuetteurBoite&) = delete;
    GuetteurBoite& operator=(const GuetteurBoite&) = delete;

private:
    std::function<void(QMessageBox&)> action;
    QTimer minuterie;
    bool vue = false;
};
