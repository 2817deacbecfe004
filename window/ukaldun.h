#pragma once

#include "annonce.h"
#include "exercice.h"
// Kept from moc: it reads this header while uic may still be writing the form's, so that what it
// wrote followed the race (a Qt header the form brings in asks moc for one more include), and two
// builds of the same source differed. moc needs nothing of the form.
#ifndef Q_MOC_RUN
#include "ui_kaldun.h"
#endif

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
