#pragma once

#include "annonce.h"
#include "exercice.h"

#include <QWidget>

class Memo;
class Panneau;
class QPushButton;
class SaisieEleve;

// The form's controls are built from its designer file (resources/kaldun.ui) in ukaldun.cpp
// alone: this header names them, so that neither moc, which reads it, nor the form's users need
// the header uic writes.
class TFormKalDun : public QWidget, private OperationsFenetre {
    Q_OBJECT

public:
    explicit TFormKalDun(Exercice::Horloge horloge = HeureUTC, QWidget* parent = nullptr);

    Panneau* PanelEntier1;
    Panneau* PanelPlus;
    Panneau* PanelEntier2;
    Panneau* PanelEgale;
    SaisieEleve* EditSaisieEleve;
    QPushButton* BoutonVerification;
    Panneau* PanelScore;
    Panneau* PanelNote;
    Memo* MemoConsigne;

    const ChampsExercice& Champs() const { return exercice.Champs(); }

    void FormCreate();
    void BoutonVerificationClick();
    void EditSaisieEleveKeyPress(QObject* sender, QChar& key);

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;
    void AfficherMessage(GenreMessage genre, std::string_view texte) override;

private:
    void FixerLegende(Afficheur afficheur, std::string_view texte) override;
    void FixerSaisie(std::string_view texte) override;
    std::string LireSaisie() const override;
    void DonnerFocusSaisie() override;
    void Fermer() override;
    void DecrireQuestion();

    Exercice exercice;
    AnnonceDifferee description{*this, [this] { DecrireQuestion(); }};
};
