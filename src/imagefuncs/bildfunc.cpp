// bildfunc — the image-function menu "Bildfunktioner": flip, rotate, clip info, shade, pack.
// Owns gFirstInitBildfuncThings, gInitBildfuncThings, gCheckBildfuncThings, gCheckBildfuncKeyb.
// Calls display/, ui/, edit/.
#include "imagefuncs/bildfunc.h"

// Will set the menu's state that lives for the whole run.
void gFirstInitBildfuncThings() {}
// Will draw the menu's buttons into the sub-menu panel.
void gInitBildfuncThings() {}
// Will poll the menu's buttons and run the chosen function.
void gCheckBildfuncThings() {}
// Will run the function of a hot key.
void gCheckBildfuncKeyb(int ext, int ch) {}

// Will enable or disable the menu's clip functions.
void gEnDisBildfuncClip(int enable) {}
