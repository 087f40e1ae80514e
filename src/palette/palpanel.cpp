// palpanel — the palette panel below the magnified view: block strip, mouse-button colours,
// "PX F\x84rger", block number, and the function keys that choose colours.
// Owns gCheckPalThings, gCheckPalKeyb, gRitaPalBtn, gRitaNyPalUsed, gSetBlockNr.
// Calls palette/palette, display/, ui/.
#include "palette/palpanel.h"

// Will poll the strip, the arrows, the colour fields and the check box.
void gCheckPalThings() {}
// Will choose mouse-button colours with the function keys.
void gCheckPalKeyb(int ext, int ch) {}
// Will draw the three mouse-button colour fields.
void gRitaPalBtn() {}
// Will draw the current block's colours into the strip.
void gRitaNyPalUsed() {}
// Will make block n current and redraw the strip and the block number.
void gSetBlockNr(int n) {}
