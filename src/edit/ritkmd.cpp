// ritkmd — the sixteen draw-command buttons, undo and the clip image.
// Owns gInitRKVar, gCheckRKThings, gCheckRitkmdKeyb. Calls display/, ui/.
#include "edit/ritkmd.h"

#include "display/mouse.h"
#include "shell/layout.h"
#include "ui/dialog.h"

void gInitRKVar() {
    gHideMouse();
    gRitaDialog(kRKPanelX1, kRKPanelY1, kRKPanelX2, kRKPanelY2);
    gShowMouse();
}

// Will poll the sixteen buttons and count the double-click time down.
void gCheckRKThings() {}
// Will choose a draw command by its key.
void gCheckRitkmdKeyb(int ext, int ch) {}
