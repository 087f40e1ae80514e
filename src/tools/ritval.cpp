// ritval — the drawing-tool menu "Ritval" and the settings of every tool.
// Owns gFirstInitRitvalThings, gInitRitvalThings, gCheckRitvalThings, gCheckRitvalKeyb.
// Calls display/, ui/.
#include "tools/ritval.h"

// Will set the menu's state that lives for the whole run.
void gFirstInitRitvalThings() {}
// Will draw the menu's buttons into the sub-menu panel.
void gInitRitvalThings() {}
// Will poll the menu's buttons and run the chosen function.
void gCheckRitvalThings() {}
// Will run the function of a hot key.
void gCheckRitvalKeyb(int ext, int ch) {}
