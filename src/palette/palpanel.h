// palpanel — the palette panel below the magnified view (block strip with its arrows, the
// mouse-button colour boxes, the colour-number read-out, "PX Färger", the block number and
// the function keys that choose colours) and the palette editor "Ändra Palett".
// Entry points: gCheckPalThings, gCheckPalKeyb, gRitaPalBtn, gRitaNyPalUsed, gSetBlockNr,
// gRitaPXColKnapp, gJusteraPXColKnapp, gSkrivPalNrText, gSuddaPalNrText, gInitPalPanel, gPalett,
// and the colour grid that the editor lends to the shade dialog: gRitaFargRutnat,
// gRitaFargRuta, gFargRutaVid.
// Calls palette/palette, display/, ui/knapp, ui/dialog, ui/pxdata (hatch fill), common/.
#pragma once

void gCheckPalThings();              // polls the strip, the colour boxes, the buttons, the field
void gCheckPalKeyb(int ext, int ch); // "F"/"f" and the function keys
void gRitaPalBtn();                  // redraws the colour boxes of the mouse's buttons
void gRitaNyPalUsed();               // shows the end of the current block in the strip
void gSetBlockNr(int n);             // makes block n (clamped) current and shows it
void gRitaPXColKnapp();              // "PX Färger" check box marked from gPXBildColFunc
void gJusteraPXColKnapp();           // the same, redrawn only if its mark changes
void gSkrivPalNrText(int nr);        // colour number nr into the read-out
void gSuddaPalNrText();              // clears the read-out
void gInitPalPanel();                // resets the panel's state and draws the whole panel
void gPalett();                      // the palette editor, a modal work dialog

// The colour grid of the palette editor and the shade dialog: colour c in column c mod 32 and
// row c div 32 on a 9-pixel pitch, inside a raised panel at (40,37)-(338,119).
void gRitaFargRutnat();  // the panel with its inside black, no cells yet
// Cell c: its frame in 255 when marked, else 0, and its swatch in colour c, inne pixels (1 or
// 2) inside the frame.
void gRitaFargRuta(int c, bool markerad, int inne);
int gFargRutaVid(int x, int y);  // the colour of the cell at screen point (x, y), -1 off it
