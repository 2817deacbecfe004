#pragma once

#include <QPlainTextEdit>

// A multi-line text box whose 1-pixel frame is painted here, not by the style: a style's frame
// lines fall between pixels at fractional scale factors and are lost. Disabled, it keeps the
// text-box background and only its text takes the disabled look, as on Windows.
class Memo : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit Memo(QWidget* parent = nullptr);

protected:
    bool event(QEvent* evenement) override;
    void changeEvent(QEvent* evenement) override;

private:
    void GarderFondDeSaisie();
};
