#pragma once

#include "ukaldun.h"

#include <QString>
#include <QTest>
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
