#pragma once

#include <QPlainTextEdit>

// A multi-line text box whose 1-pixel frame is painted here, not by the style: a style's frame
// lines fall between pixels at fractional scale factors and are lost.
class Memo : public QPlainTextEdit {
    Q_OBJECT

public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool event(QEvent* evenement) override;
};
