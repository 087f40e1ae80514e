// ritval_dlg — the drawing-tool menu "Ritval" and its six settings dialogs. Each dialog runs as
// a modal work dialog over the magnified view and returns when "Okej", "Avbryt" or Esc has
// decided it; on cancel its record is as before. The records themselves are tools/ritval's.
// Entry points: gFirstInitRitvalThings, gInitRitvalThings, gCheckRitvalThings,
// gCheckRitvalKeyb; the dialogs are for src/tools/ and its tests.
#pragma once

void gFirstInitRitvalThings();          // once at start
void gInitRitvalThings();               // the menu becomes current: draws its buttons
void gCheckRitvalThings();              // each pass: polls its buttons
void gCheckRitvalKeyb(int ext, int ch); // each key: its hot keys, either case

void pensel();        // "Pensel Typ": gPensel
void sprayburk();     // "Sprayburks Typ": gSprayburk, its dot table rebuilt on "Okej"
void patternFill();   // "Mönsterfyll": gFillPattern with the pixel editor
void klippMetod();    // "Klipp Metod": gKlippMetod with the punch size
void klistraMetod();  // "Klistra Metod": gKlistraMetod
void text();          // "Text": gTextStyle

// Builds the spray table from the spray preview on screen: every pixel of colour 255 within
// 20 pixels of the preview's centre, row by row.
void getSprayburk();
