// ritkmd — the sixteen draw-command buttons, undo and the clip image.
// Entry points: gInitRKVar, gCheckRKThings, gCheckRitkmdKeyb. Calls display/, ui/.
#pragma once

void gInitRKVar();                      // draws the draw-command panel
void gCheckRKThings();                  // polls the draw-command buttons
void gCheckRitkmdKeyb(int ext, int ch); // the draw commands' hot keys
