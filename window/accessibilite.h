#pragma once

// What screen readers are told of the window: the form is a frame named after its title, and
// each panel a static text whose name and text are its caption. Installing twice is harmless.
void InstallerAccessibilite();
