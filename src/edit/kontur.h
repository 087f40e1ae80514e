// kontur — the tool outlines shown under the pointer: drawn in XOR into the window area and,
// mapped through the middle of the cells, into the magnified view, so that drawing the same
// outline again erases it. Entry points: gRitaPenselKontur, gRitaSprayburkKontur,
// gRitaKlistraKontur, gRitaTextKontur, gRitaKlippKontur.
// Calls display/, edit/window, edit/ritkmd, palette/, tools/ritval, ui/dialog.
#pragma once

void gRitaPenselKontur(int x, int y);               // the brush's shape at window (x, y)
void gRitaSprayburkKontur(int x, int y);            // the spray can's area
void gRitaKlistraKontur(int x, int y, int ctrl);    // the clip's frame, or with ctrl the clip
void gRitaTextKontur(int x, int y);                 // the text itself in XOR
void gRitaKlippKontur(int x, int y);                // the fixed cut size's frame
