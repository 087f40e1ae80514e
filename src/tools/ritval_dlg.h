// ritval_dlg — the six settings dialogs of the drawing-tool menu (ritval_dlg.cpp), opened by
// doRitvalKnapp in ritval.cpp. Each runs as a modal work dialog over the magnified view and
// returns when "Okej", "Avbryt" or Esc has decided it; on cancel its record is as before.
// Not for use outside src/tools/ and its tests.
#pragma once

void pensel();        // "Pensel Typ": gPensel
void sprayburk();     // "Sprayburks Typ": gSprayburk, its dot table rebuilt on "Okej"
void patternFill();   // "Mönsterfyll": gFillPattern with the pixel editor
void klippMetod();    // "Klipp Metod": gKlippMetod with the punch size
void klistraMetod();  // "Klistra Metod": gKlistraMetod
void text();          // "Text": gTextStyle

// Builds the spray table from the spray preview on screen: every pixel of colour 255 within
// 20 pixels of the preview's centre, row by row.
void getSprayburk();
