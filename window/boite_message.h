#pragma once

#include "exercice.h"

#include <QMessageBox>
#include <string_view>

// The modal box that carries every verdict: one OK button that is both default and escape,
// centred on the screen rather than on its parent.
class BoiteMessage : public QMessageBox {
    Q_OBJECT

public:
    BoiteMessage(GenreMessage genre, std::string_view texte, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* evenement) override;
};

// The exercise's UTF-8 texts as Qt strings.
QString QtTexte(std::string_view texte);

// Messages break lines with a lone carriage return; a plain label only breaks at line feeds.
QString TexteAffichable(std::string_view texte);
