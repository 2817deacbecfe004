#include "ukaldun.h"

#include "accessibilite.h"
#include "boite_message.h"
#include "disposition.h"
#include "texte_qt.h"
#include "ui_kaldun.h"

#include <QKeyEvent>
#include <QScreen>

TFormKalDun::TFormKalDun(Exercice::Horloge horloge, QWidget* parent)
    : QWidget(parent), exercice(*this, std::move(horloge))
{
    InstallerAccessibilite();
    Ui::FormKalDun controles;
    controles.setupUi(this);
    PanelEntier1 = controles.PanelEntier1;
    PanelPlus = controles.PanelPlus;
    PanelEntier2 = controles.PanelEntier2;
    PanelEgale = controles.PanelEgale;
    EditSaisieEleve = controles.EditSaisieEleve;
    BoutonVerification = controles.BoutonVerification;
    PanelScore = controles.PanelScore;
    PanelNote = controles.PanelNote;
    MemoConsigne = controles.MemoConsigne;
    AppliquerDisposition(*this, qRound(screen()->logicalDotsPerInchY()));

    EditSaisieEleve->installEventFilter(this);
    BoutonVerification->installEventFilter(this);
    connect(BoutonVerification, &QPushButton::clicked, this, &TFormKalDun::BoutonVerificationClick);

    FormCreate();
}

void TFormKalDun::FormCreate()
{
    exercice.Demarrer();
}

void TFormKalDun::BoutonVerificationClick()
{
    exercice.Verifier();
}

void TFormKalDun::EditSaisieEleveKeyPress(QObject*, QChar& key)
{
    if (key == QLatin1Char('\r')) {
        BoutonVerificationClick();
        key = QChar();
    }
}

bool TFormKalDun::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == EditSaisieEleve && evenement->type() == QEvent::KeyPress) {
        const auto* touche = static_cast<QKeyEvent*>(evenement);
        // Enter, keypad Enter and Ctrl+M all type a carriage return; with Ctrl or Alt held,
        // Enter types a line feed or nothing, and checks nothing.
        QChar key = touche->text().size() == 1 ? touche->text().front() : QChar();
        if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
            if (touche->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return true;
            key = QLatin1Char('\r');
        }
        if (!key.isNull()) {
            EditSaisieEleveKeyPress(objet, key);
            if (key.isNull())
                return true;
        }
    }
    if (objet == BoutonVerification && evenement->type() == QEvent::Shortcut) {
        // Alt+V presses the button where the focus is: Qt would first move the focus onto it,
        // and the answer box would then select its text when the focus comes back.
        BoutonVerification->click();
        return true;
    }
    return QWidget::eventFilter(objet, evenement);
}

void TFormKalDun::AfficherMessage(GenreMessage genre, std::string_view texte)
{
    BoiteMessage boite(genre, texte, this);
    boite.exec();
    // Without a window manager nobody hands the focus back to the form once the box is gone.
    if (isVisible() && !isActiveWindow())
        activateWindow();
}

void TFormKalDun::FixerLegende(Afficheur afficheur, std::string_view texte)
{
    Panneau* const panneaux[] = {PanelEntier1, PanelEntier2, PanelNote};
    panneaux[static_cast<int>(afficheur)]->setCaption(QtTexte(texte));
    if (afficheur != Afficheur::PanelNote)
        description.Demander();
}

void TFormKalDun::DecrireQuestion()
{
    // A reader announces the description with the answer box, so the question comes with it.
    const QString question =
        PanelEntier1->Caption().isEmpty() && PanelEntier2->Caption().isEmpty()
            ? QString()
            : PanelEntier1->Caption() + QStringLiteral(" + ") + PanelEntier2->Caption();
    EditSaisieEleve->setAccessibleDescription(question);
}

void TFormKalDun::FixerSaisie(std::string_view texte)
{
    EditSaisieEleve->setText(QtTexte(texte));
}

std::string TFormKalDun::LireSaisie() const
{
    return EditSaisieEleve->text().toStdString();
}

void TFormKalDun::DonnerFocusSaisie()
{
    // Coming from another control the whole answer is selected, so the next key replaces it;
    // if the box already had the focus the caret stays where it was.
    const bool avaitLeFocus = focusWidget() == EditSaisieEleve;
    EditSaisieEleve->setFocus(Qt::TabFocusReason);
    if (!avaitLeFocus)
        EditSaisieEleve->selectAll();
}

void TFormKalDun::Fermer()
{
    close();
}
