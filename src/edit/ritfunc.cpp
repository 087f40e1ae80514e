// ritfunc — the drawing functions that the edit loop calls once per step of a stroke.
// Owns funktionNr0..funktionNr4 and gRitaPensel (declared in edit/magnify.h).
// Calls display/, edit/window, edit/ritkmd, edit/kontur, palette/, tools/ritval, ui/dialog.
#include "edit/magnify.h"

void funktionNr0() { ritatKlart = 1; }
void funktionNr1() { ritatKlart = 1; }
void funktionNr2() { ritatKlart = 1; }
void funktionNr3() { ritatKlart = 1; }
void funktionNr4() { ritatKlart = 1; }
void gRitaPensel(int x, int y, int c) {}
