#pragma once

#include "exercice.h"

#include <QMessageBox>
#include <string>

// The modal box that carries every verdict: one OK button that is both default and escape,
// centred on the screen rather than on its parent.
class BoiteMessage : public QMessageBox {
    Q_OBJECT

public:
    BoiteMessage(GenreMessage genre, const std::string& texte, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evenement) override;
};

// Messages break lines with a lone carriage return; a plain label only breaks at line feeds.
QString TexteAffichable(const std::string& texte);
