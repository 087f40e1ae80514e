// arkiv — the file menu "Arkiv": new and closed windows, the clip and the palette loaded and
// saved in every format, BMP import and export, and file and directory operations.
// Entry points: gFirstInitArkivThings, gInitArkivThings, gCheckArkivThings, gCheckArkivKeyb,
// gEnDisArkivClip, gEnDisArkivFonster, gClipLaddFel. Calls display/, ui/, palette/, edit/
// (windows, clip, undo, view), files/ (formats, other programs' palettes, text export, BMP,
// file manager), settings/config (options).
#pragma once

#include "files/hostname.h"
#include "ui/knapp.h"

// The menu's buttons, in the order of their table.
enum { ARKIV_NYTT_FONSTER, ARKIV_STANG_FONSTER, ARKIV_HAMTA_URKLIPP, ARKIV_SPARA_URKLIPP,
       ARKIV_FILHANTERARE, ARKIV_HAMTA_PALETT, ARKIV_SPARA_PALETT, ARKIV_IMPORTERA,
       ARKIV_EXPORTERA, ARKIV_KNAPPAR };

extern knappStruct arkivKnapp[ARKIV_KNAPPAR];  // the nine buttons of the menu panel

// Formats chosen last, kept for the whole run.
extern int lClipFormat;  // loading the clip: 0 BGI-Image, 1 PX-Bitmap
extern int sClipFormat;  // saving the clip: 0 BGI-Image, 1 its text, 2 PX-Bitmap, 3 its text
// The palette dialogs' "Andra Program" (2 on loading, 3 on saving) is the other programs'
// palettes of files/palfmt, the format told by the name's extension.
extern int lPalFormat;   // loading the palette: 0 PX-Palett, 1 RGB, 2 Andra Program
extern int sPalFormat;   // saving: 0 PX-Palett, 1 RGB 256-Färger, 2 RGB-Text, 3 Andra Program

// Names used last (host form, no directory): each dialog proposes its own again; the BMP
// dialogs keep theirs in gImpExpName (files/bmp).
extern char gClipName[kHostNamnLen];    // the clip file loaded or saved last
extern char gPalName[kHostNamnLen];     // the palette file loaded or saved last

void gFirstInitArkivThings();          // once at start: formats 0, names empty
void gInitArkivThings();               // the menu becomes current: draws its buttons
void gCheckArkivThings();              // each pass: polls its buttons
void gCheckArkivKeyb(int ext, int ch); // each key: its hot keys, either case

// Whether a clip image exists (1) or not (0): "Spara Urklipp" and "Exportera" follow it.
void gEnDisArkivClip(int enable);
// "Nytt Fönster" and "Stäng Fönster" follow the number of open windows, which changed.
void gEnDisArkivFonster();
// The message that refuses an IMG (pxb 0) or PXB (pxb 1) file for gLoadIMG's or gLoadPXB's
// result, 0 for a result that has none.
int gClipLaddFel(int pxb, int result);

// Runs button nr as if it had been clicked; a disabled button does nothing.
void doArkivKnapp(int nr);
