// palpanel — the palette panel below the magnified view: block strip, mouse-button colours,
// "PX F\x84rger", block number, and the function keys that choose colours.
// Entry points: gCheckPalThings, gCheckPalKeyb, gRitaPalBtn, gRitaNyPalUsed, gSetBlockNr.
// Calls palette/palette, display/, ui/.
#pragma once

void gCheckPalThings();              // polls the panel's buttons and colour fields
void gCheckPalKeyb(int ext, int ch); // the panel's keys
void gRitaPalBtn();                  // redraws the mouse-button colours
void gRitaNyPalUsed();               // redraws the colour-block strip
void gSetBlockNr(int n);             // makes block n current and shows it
