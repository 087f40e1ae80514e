// palette — the palette model: gPal and its copy in the display, the four entries shared with
// the interface ("PX Färger"), colour blocks, mouse-button colours, background colour, fade-in.
// Entry points: gSetRGB, gSetAllRGB, gResetAllRGB, gFadeUpAllRGB, gCopyAllPalett, gClearPal,
// gSetPXBildColFunc, gGetPalCol, gSetPalCol, gJusteraPalBtn, gSetStartPalette, gInitPal.
// Calls host/, display/, common/misc.
#pragma once
#include <cstdint>

struct palStruct { uint8_t r, g, b; };  // each 0..63

struct palUsedBlockStruct {
    int16_t antPal;        // colours in the block, 0..256
    uint8_t colNr[256];    // the first antPal are used, in the order added
};

struct fargerStruct {
    uint8_t colNum;
    palStruct RGB;
};

extern palStruct gPal[256];                 // the palette of the picture being edited
extern palStruct gTmpPal[256];              // scratch palette
extern palUsedBlockStruct gPalUsedBlock[16];
extern palUsedBlockStruct gTmpUsedBlock[16];
extern uint8_t gAntPalUsedBlock;            // number of blocks, 1..16
extern uint8_t gPalUsedBlockNr;             // current block
extern int16_t gPalBtn[3];                  // colour of left, right, middle button; -1 none
extern int16_t gBCol;                       // background colour
extern fargerStruct pxFarger[4];            // interface colours of entries 0, 253, 254, 255
extern fargerStruct bildFarger[4];          // the picture's own colours of those entries
extern int16_t gPXBildColFunc;              // 1 interface colours shown, 0 picture's own

void bytRGB(int colNr, int R, int G, int B);
void gSetRGB(int col, palStruct RGB);
void gSetAllRGB();
void gResetAllRGB();
void gFadeUpAllRGB();
void gCopyAllPalett(palStruct* dest, const palStruct* src);
void gClearPal(int palNr, int setRGB);
void gSetPXBildColFunc(int func, int setRGB);
void PXBildColToggle();
int gGetPalCol(int btn);
void gSetPalCol(int btn, int col);
void gJusteraPalBtn();
void markUnmarkColor(int col);
void gSetDefaultPal();  // gPal = the VGA default palette with entries 248..255
// Start values without a configuration: default palette, one block of colours 0..15, left
// button 15, right 0 and middle 8 as far as the mouse has them (gAntMBut), gBCol 0.
void gSetStartPalette();
void gInitPal();
