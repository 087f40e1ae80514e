// disk — the program's own image and palette file formats (IMG, PXB, PAL, RGB).
// Calls display/, palette/, shell/misc.
#include "files/disk.h"
