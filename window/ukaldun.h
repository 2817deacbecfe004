#pragma once

#include "annonce.h"
#include "exercice.h"
#include "ui_kaldun.h"

#include <QWidget>

class TFormKalDun : public QWidget, public Ui::FormKalDun, private OperationsFenetre {
    Q_OBJECT

public:
    explicit TFormKalDun(Exercice::Horloge horloge = HeureUTC, QWidget* parent = nullptr);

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
