// disk_icons — reads the icon file PXICONER.PX beside the program at start-up.
// Owns gPXIcon and gLoadPXIconer. Calls display/, shell/misc.
#include "files/disk.h"

uint8_t* gPXIcon[kPXIconAnt] = {};

// Will read the 38 icons from PXICONER.PX in the program's directory; without the file the
// program runs without icons.
void gLoadPXIconer() {}
