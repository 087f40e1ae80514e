// paleditor — the palette editor.
#include "palette/palpanel.h"

void gPalett() {}
