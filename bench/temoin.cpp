// The yardstick for kaldun's start-up and answer: a bare Qt window of the same size, title and
// place, holding nine standard widgets where the exercise has its controls, with nothing of
// the exercise: no drill, no custom painting, no fonts of its own, no translations. Return in
// the line edit shows a plain QMessageBox.
//
// With the argument "faces" each widget is drawn in the face, weight and pixel height the
// exercise gives its control: what the window's design costs in Qt itself.
#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget fenetre;
    fenetre.setWindowTitle(QStringLiteral("Somme de deux entiers relatifs"));
    fenetre.resize(434, 293);
    fenetre.move(83, 57);

    const bool faces = argc > 1 && QByteArrayView(argv[1]) == "faces";
    const auto face = [faces](QWidget* w, int hauteur) {
        if (!faces)
            return;
        QFont police(QStringLiteral("DejaVu Sans Condensed"));
        police.setBold(true);
        police.setPixelSize(hauteur);
        w->setFont(police);
    };

    const struct {
        const char* texte;
        QRect place;
        int hauteur;
    } etiquettes[] = {
        {"(-7)", {20, 120, 77, 33}, 19},     {"+", {104, 120, 45, 33}, 19},
        {"3", {156, 120, 77, 33}, 19},       {"=", {240, 120, 45, 33}, 19},
        {"Score :", {101, 231, 93, 29}, 16}, {"", {208, 231, 93, 29}, 16},
    };
    for (const auto& e : etiquettes) {
        auto* etiquette = new QLabel(QString::fromUtf8(e.texte), &fenetre);
        etiquette->setGeometry(e.place);
        face(etiquette, e.hauteur);
    }
    auto* consigne = new QPlainTextEdit(&fenetre);
    face(consigne, 13);
    consigne->setPlainText(QString::fromUtf8(
        "Voici deux entiers relatifs choisis au hasard par \nl'ordinateur.\n"
        "Tu dois écrire le résultat de leur somme dans la case\nrouge prévue à cet effet."));
    consigne->setGeometry(20, 31, 389, 75);
    consigne->setEnabled(false);
    auto* bouton = new QPushButton(QString::fromUtf8("&Vérification"), &fenetre);
    bouton->setGeometry(20, 165, 389, 29);
    face(bouton, 16);
    auto* saisie = new QLineEdit(&fenetre);
    saisie->setGeometry(292, 120, 117, 32);
    face(saisie, 19);
    QObject::connect(saisie, &QLineEdit::returnPressed, &fenetre, [&fenetre] {
        QMessageBox::warning(&fenetre, QStringLiteral("Avertissement"),
                             QStringLiteral("     Saisie incorrecte.     \n\n     RECOMMENCE."));
    });
    saisie->setFocus();

    fenetre.show();
    fenetre.activateWindow();
    return QApplication::exec();
}
