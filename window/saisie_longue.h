#pragma once

class QLineEdit;

// A line edit lays its whole text out and draws all of it at every repaint, its cursor's blinks
// included: after a paste of a megabyte that keeps a core busy and the keys waiting. Past this
// length the box is drawn from the part of the text around the cursor, all it can show: that
// many characters on each side, enough to fill any box several times over.
inline constexpr int LongueurSaisieLongue = 4096;
inline constexpr int VoisinageSaisieLongue = 1024;

// Paints the box as the line edit does: its frame, then the text around the cursor with the
// selection and the cursor.
void PeindreSaisieLongue(QLineEdit& saisie);
