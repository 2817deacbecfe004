#pragma once

class QTranslator;

// Loads Qt's own French texts (context menus, standard buttons) from the system's Qt
// translations into the given translator and installs it; false when they are not there.
bool InstallerTraductionsQt(QTranslator& traducteur);
