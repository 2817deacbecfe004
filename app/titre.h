#pragma once

#include <QString>

// The title a program gets when it sets none: its file name without the folder, cut at the
// first full stop, every letter after the first in lower case.
QString TitreParDefaut(const QString& cheminProgramme);
