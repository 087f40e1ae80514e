// palpanel — the palette panel below the magnified view.
// Owns gCheckPalThings, gCheckPalKeyb, gRitaPalBtn, gRitaNyPalUsed, gSetBlockNr,
// gRitaPXColKnapp, gSkrivPalNrText, gSuddaPalNrText, gInitPalPanel.
// Calls palette/palette, display/, ui/knapp, shell/.
#include "palette/palpanel.h"

void gCheckPalThings() {}
void gCheckPalKeyb(int, int) {}
void gRitaPalBtn() {}
void gRitaNyPalUsed() {}
void gSetBlockNr(int) {}
void gRitaPXColKnapp() {}
void gSkrivPalNrText(int) {}
void gSuddaPalNrText() {}
void gInitPalPanel() {}
