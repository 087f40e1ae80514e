// kontur — the tool outlines in XOR in the window area and the magnified view.
// Owns gRitaPenselKontur, gRitaSprayburkKontur, gRitaKlistraKontur, gRitaTextKontur,
// gRitaKlippKontur. Calls display/, edit/window, edit/ritkmd, palette/, tools/ritval.
#include "edit/kontur.h"

void gRitaPenselKontur(int x, int y) {}
void gRitaSprayburkKontur(int x, int y) {}
void gRitaKlistraKontur(int x, int y, int ctrl) {}
void gRitaTextKontur(int x, int y) {}
void gRitaKlippKontur(int x, int y) {}
