// arkiv — the file menu "Arkiv": windows, clips, palettes, files and directories.
// Owns gFirstInitArkivThings, gInitArkivThings, gCheckArkivThings, gCheckArkivKeyb.
// Calls display/, ui/, files/, edit/.
#include "files/arkiv.h"

// Will set the menu's state that lives for the whole run.
void gFirstInitArkivThings() {}
// Will draw the menu's buttons into the sub-menu panel.
void gInitArkivThings() {}
// Will poll the menu's buttons and run the chosen function.
void gCheckArkivThings() {}
// Will run the function of a hot key.
void gCheckArkivKeyb(int ext, int ch) {}

// Will enable or disable the menu's clip functions.
void gEnDisArkivClip(int enable) {}
