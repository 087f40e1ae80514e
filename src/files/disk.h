// disk — the program's own image and palette file formats: IMG (the clip as an image block),
// PXB (raw pixels in one of four scan orders), PAL (palette and colour blocks) and RGB
// (palette only); and the icon file read at start-up (disk_icons.cpp).
// Entry points: gSaveIMG, gLoadIMG, gReadPXBitmap, gSavePXB, gLoadPXB, gSavePAL, gLoadPAL,
// gSaveRGB, gLoadRGB, gCheckIMGData, gCheckPXBData, gLoadPXIconer, gRitaPXRuta; gCreateFile
// comes from files/safefile.
// Calls display/, palette/, edit/window, edit/ritkmd, settings/config (options), common/.
#pragma once
#include <cstdint>

#include "files/safefile.h"

constexpr int kIconFilAnt = 38;        // image blocks in the icon file
constexpr int kPXIconAnt = 20;        // of them the program's other icons, entries 18..37
extern uint8_t* gPXIcon[kPXIconAnt];  // those icons as image blocks; null when not loaded

// Reads the icon file beside the program: entries 0..15 become the draw-command buttons'
// iconPtr, 16 and 17 the disabled pictures of paste and undo, 18..37 gPXIcon[0..19]. Without
// a readable file every one of them stays null.
void gLoadPXIconer();
// The logo box at (x, y), 250 x 121 pixels: the letter tiles, the version and its date, the
// picture icons; an icon that is not loaded is left out.
void gRitaPXRuta(int x, int y);

// Results: 0 done; 1 the file cannot be opened or created. Writers: 2 a write came short.
// Loaders: 2 bad info header; 3 too large for the clip (IMG, PXB) or the file ended before
// the data (PAL, RGB); 4 the file ended before the data (IMG, PXB); 5 (IMG), 6 (PXB),
// 4 (PAL, RGB) empty name; PXB also 5 no extra header and kPXBFelHeader.
constexpr int kPXBFelHeader = 7;  // gLoadPXB: the extra header is bad (scan order, size 0)

int gSaveIMG(const char* fPath);  // the clip as an IMG file
int gLoadIMG(const char* fPath);  // an IMG file into the clip
// The screen rectangle into the clip buffer as PXB data in the scan order of the PX-Bitmap
// option, behind the extra header when that option is on. Returns the byte count.
int gReadPXBitmap(int clipX1, int clipY1, int clipX2, int clipY2);
int gSavePXB(int size, const char* fPath);  // the first size bytes of the clip buffer as PXB
// A PXB file decoded through the window area into the clip; with saveWindow non-zero the
// window's picture is kept in its buffer and put back afterwards.
int gLoadPXB(const char* fPath, int saveWindow);
int gSavePAL(const char* fPath);  // palette, colour blocks, current block, background colour
int gLoadPAL(const char* fPath);  // all of it, applied only once the whole file has been read
// What the IMG and PXB readers check in the data after the info header, for size bytes at p
// read from elsewhere (a PX file's entry): 0 they take it, else the result they give.
int gCheckIMGData(const uint8_t* p, unsigned size);
int gCheckPXBData(const uint8_t* p, unsigned size);  // with the extra header
int gSaveRGB(const char* fPath);  // the 256 palette colours
int gLoadRGB(const char* fPath);  // the palette colours only
