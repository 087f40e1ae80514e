// palpanel_intern — helpers shared by the palette panel (palpanel.cpp) and the palette editor
// (paleditor.cpp): the arrow repeat, enabling a button, and access to the current block.
// Not for use outside src/palette/pal*.cpp.
#pragma once

#include "palette/palette.h"
#include "ui/knapp.h"

// Enables or disables a button, redrawn only when its state changes; a disabled button is
// drawn raised.
void palSatEnabled(knappStruct* knapp, bool enabled);

// The current block, its index kept inside the table whatever gPalUsedBlockNr holds, and its
// number of colours kept to 0..256.
palUsedBlockStruct& palAktBlock();
int palAntPal();

// The mouse buttons the mouse has, as a mask of the button state.
int palMusMask();
