#pragma once

#include <QLineEdit>

// A line edit lays its whole text out and draws all of it at every repaint, its cursor's blinks
// included: after a paste of a megabyte that keeps a core busy and the keys waiting. Past this
// length the answer box draws only the text around the cursor, all it can show: that many
// characters on each side, enough to fill any box several times over.
inline constexpr int LongueurSaisieLongue = 4096;
inline constexpr int VoisinageSaisieLongue = 1024;

// The answer box: a line edit in every way but the drawing of a long text.
class SaisieEleve : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void paintEvent(QPaintEvent* evenement) override;

private:
    void PeindreTexteLong();
};
