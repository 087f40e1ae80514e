// disk — the program's own image and palette file formats and the icon file.
// Owns gLoadPXIconer. Calls display/, palette/, shell/misc.
#include "files/disk.h"

uint8_t* gPXIcon[kPXIconAnt] = {};

// Will read the 38 icons from PXICONER.PX in the program's directory; without the file the
// program runs without icons.
void gLoadPXIconer() {}
