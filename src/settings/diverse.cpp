// diverse — the settings menu "Diverse": options, configuration files, the about dialog.
// Owns gFirstInitDiverseThings, gInitDiverseThings, gCheckDiverseThings, gCheckDiverseKeyb.
// Calls display/, ui/, settings/config, shell/.
#include "settings/diverse.h"

optionsStruct gOptions = {1, 1, 1, 1, 1, 1, 1, 1, 0, {1, 0}};

// Will set the menu's state that lives for the whole run.
void gFirstInitDiverseThings() {}
// Will draw the menu's buttons into the sub-menu panel.
void gInitDiverseThings() {}
// Will poll the menu's buttons and run the chosen function.
void gCheckDiverseThings() {}
// Will run the function of a hot key.
void gCheckDiverseKeyb(int ext, int ch) {}
