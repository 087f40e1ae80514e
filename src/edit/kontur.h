// kontur — the tool outlines shown under the pointer: drawn in XOR into the window area and,
// mapped through the middle of the cells, into the magnified view, so that drawing the same
// outline again erases it. Entry points: gSetKonturCol, gRitaPenselKontur,
// gRitaSprayburkKontur, gRitaKlistraKontur, gRitaTextKontur, gRitaKlippKontur.
// Calls display/, edit/window, edit/ritkmd, palette/, tools/ritval, ui/dialog.
#pragma once
#include <cstdint>

extern int16_t konturCol;  // colour of the outline now shown

// Takes the left mouse button's colour (255 for 0) for the outline about to be shown; it is
// kept until the outline is taken away, so that a colour chosen meanwhile still erases it.
void gSetKonturCol();

void gRitaPenselKontur(int x, int y);               // the brush's shape at window (x, y)
void gRitaSprayburkKontur(int x, int y);            // the spray can's area
void gRitaKlistraKontur(int x, int y, int ctrl);    // the clip's frame, or with ctrl the clip
void gRitaTextKontur(int x, int y);                 // the text itself in XOR
void gRitaKlippKontur(int x, int y);                // the fixed cut size's frame
