#pragma once

#include "exercice.h"

#include <QMargins>
#include <QMessageBox>
#include <memory>
#include <string_view>

class GuetteurCadre;

// The modal box that carries every verdict: one OK button that is both default and escape,
// centred beneath the text and showing only its caption, the box's frame centred on the screen
// rather than on its parent.
class BoiteMessage : public QMessageBox {
    Q_OBJECT

public:
    BoiteMessage(GenreMessage genre, std::string_view texte, QWidget* parent = nullptr);
    ~BoiteMessage() override;

protected:
    void changeEvent(QEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;

private:
    void CentrerBouton();
    void CentrerSurEcran(const QMargins& cadre);
    void CadreAnnonce(const QMargins& cadre);

    // The frame assumed when the box was placed, until the window manager tells the real one.
    QMargins cadrePrevu;
    std::unique_ptr<GuetteurCadre> guetteur;
};
