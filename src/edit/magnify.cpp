// magnify — the magnified view with its read-outs, outlines and the edit loop of a stroke.
// Owns gInitMagVar, gCheckMagThings. Calls display/, edit/window, edit/ritkmd.
#include "edit/magnify.h"

#include "display/graph.h"
#include "display/mouse.h"
#include "shell/layout.h"

void gInitMagVar() {
    gHideMouse();
    setcolor(255);
    rectangle(kMagFrameX1, kMagFrameY1, kMagFrameX2, kMagFrameY2);
    gShowMouse();
}

// Will follow the pointer over the view: cursor shape, read-outs, outline, strokes.
void gCheckMagThings() {}
