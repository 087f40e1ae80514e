// png — PNG import and export beside BMP: an indexed, grey or truecolour PNG drawn into the
// current window with its colours, and the clip with the whole palette as an 8-bit indexed PNG.
// Entry points: loadPNG, gLasPNGFil, savePNG (the dialogs are importera and exportera in
// files/bmp).
// Calls display/, palette/, files/filhant, files/safefile, and libpng or files/pngcodec.
#pragma once

// Imports gFilhName into the window area and the palette: 0, or the number of the error
// message, which has been shown. A failed import leaves picture and colours as they were.
int loadPNG();

// What an import found in the file: its header and the colours it brought.
struct pngInfoStruct {
    int width, height;         // as stored; only the top-left 255 x 255 are drawn
    int bitDepth, colorType;   // as stored (PNG colour types 0 grey, 2 RGB, 3 indexed, 4, 6)
    int antFarger;             // palette entries 0..antFarger-1 replaced
    int interlaced;            // 1 stored in seven passes
    int antGenomskinliga;      // pixels drawn that were less than half opaque (pngLasStruct)
};
// What the import reads beyond what the program takes. The program reads with the start
// values: alpha and tRNS left out, an interlaced picture larger than the window area refused
// (it would have to be decoded whole for the part shown).
struct pngLasStruct {
    int allaInterlace = 0;  // 1: an interlaced picture of any size, all its passes decoded
    int bakgrund = -1;      // 0..255: pixels less than half opaque take this index; a picture
                            // without a palette then keeps the entry for them
};
// The import of loadPNG for the file path without any dialog: 0 and *info, or the number of
// the message that refuses the file (picture and colours then as they were).
int gLasPNGFil(const char* path, pngInfoStruct* info, const pngLasStruct& las = pngLasStruct{});
// The screen rectangle x1..x2 x y1..y2 and the palette as the 8-bit indexed PNG gFilhName,
// with palette entry genomskinlig fully transparent when it is 0..255 (a tRNS chunk): 0, 1
// cannot create, 2 a write failed; failures offer "Nytt Försök" and leave no file behind.
int savePNG(int x1, int y1, int x2, int y2, int genomskinlig = -1);

// The codec behind import and export: PNG_LIBPNG, the desktop's, or PNG_EGEN, the program's
// own (files/pngcodec), which is all the browser build has and which it uses whatever this
// says. The two take, refuse and write alike; the tests hold them side by side.
enum { PNG_LIBPNG, PNG_EGEN };
extern int gPngKodek;
