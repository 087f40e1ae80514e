// bmp — BMP import and export: a 1-, 4- or 8-bit uncompressed Windows bitmap drawn into the
// current window with its colours, and the clip with the whole palette as an 8-bit bitmap;
// the two dialogs, which offer PNG (files/png) as their second format.
// Entry points: importera, loadBMP, gLasBMPFil, exportera, saveBMP; the remembered name gImpExpName and
// formats importFormat, exportFormat.
// Calls display/, ui/, palette/, edit/window, edit/ritkmd, files/filhant, files/safefile.
#pragma once

#include "files/hostname.h"

// The name of the last BMP file imported or exported (host form): the dialogs propose it.
extern char gImpExpName[kHostNamnLen];

// The formats of the two dialogs, chosen last and kept for the whole run.
enum { IMPEXP_BMP, IMPEXP_PNG, IMPEXP_FORMAT };
extern int importFormat;  // import: IMPEXP_BMP "BMP Win.Bitmap" or IMPEXP_PNG "PNG Bild"
extern int exportFormat;  // export: likewise

void importera();  // the import dialog
// Imports gFilhName into the window area and the palette: 0, or the number of the error
// message, which has been shown. A failed import leaves picture and colours as they were.
int loadBMP();
// The import of loadBMP for the file path without any dialog: 0 and the picture's width,
// height (as stored; only the top-left 255 x 255 are drawn) and bits per pixel, or the
// number of the message that refuses the file (picture and colours then as they were).
int gLasBMPFil(const char* path, int* width, int* height, int* bitCount);
void exportera();  // the export dialog (only while a clip exists)
// The screen rectangle x1..x2 x y1..y2 and the palette as the 8-bit BMP gFilhName: 0, 1
// cannot create, 2 a write failed; failures offer "Nytt Försök" and leave no file behind.
int saveBMP(int x1, int y1, int x2, int y2);
