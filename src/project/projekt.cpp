// projekt — the project menu "Projekt" and the project file.
// Owns gFirstInitProjektThings, gInitProjektThings, gCheckProjektThings, gCheckProjektKeyb,
// gSaveSlutProjekt.
// Calls display/, ui/, files/, project/prjhant.
#include "project/projekt.h"

// Will set the menu's state that lives for the whole run.
void gFirstInitProjektThings() {}
// Will draw the menu's buttons into the sub-menu panel.
void gInitProjektThings() {}
// Will poll the menu's buttons and run the chosen function.
void gCheckProjektThings() {}
// Will run the function of a hot key.
void gCheckProjektKeyb(int ext, int ch) {}
// Will save the open project (no project is open yet, so there is nothing to save).
int gSaveSlutProjekt() { return 0; }

// Will enable or disable the menu's clip functions.
void gEnDisProjektClip(int enable) {}
