// palette — the palette model: gPal and the display's colour table, the four entries shared
// with the interface ("PX Färger"), colour blocks, mouse-button colours, background colour.
// Entry points: gSetRGB, gSetAllRGB, gResetAllRGB, gFadeUpAllRGB, gCopyAllPalett, gClearPal,
// gSetPXBildColFunc, gGetPalCol, gSetPalCol, gJusteraPalBtn, gSetDefaultPal, gSetStartPalette,
// gInitPal. Calls host/, display/graph, display/mouse, common/misc, palette/palpanel (the
// panel's check box, colour boxes and start drawing).
#include "palette/palette.h"

#include <cstring>

#include "common/misc.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "host/host.h"
#include "palette/palpanel.h"

palStruct gPal[256];
palStruct gTmpPal[256];
palUsedBlockStruct gPalUsedBlock[16];
palUsedBlockStruct gTmpUsedBlock[16];
uint8_t gAntPalUsedBlock = 1;
uint8_t gPalUsedBlockNr = 0;
int16_t gPalBtn[3] = {15, 0, -1};
int16_t gBCol = 0;
fargerStruct pxFarger[4] = {
    {0, {0, 0, 0}}, {253, {32, 32, 32}}, {254, {40, 40, 40}}, {255, {63, 63, 63}}};
fargerStruct bildFarger[4] = {
    {0, {0, 0, 0}}, {253, {0, 0, 0}}, {254, {0, 0, 0}}, {255, {0, 0, 0}}};
int16_t gPXBildColFunc = 1;

// Index 0..3 into pxFarger/bildFarger of a shared entry, -1 for any other entry.
static int findDelad(int col) {
    for (int k = 0; k < 4; k++)
        if (pxFarger[k].colNum == col) return k;
    return -1;
}

// ---- [SECTION] display colour table: bytRGB, gSetRGB, gSetAllRGB, gResetAllRGB,
// gFadeUpAllRGB, gCopyAllPalett

void bytRGB(int colNr, int R, int G, int B) {
    if (colNr < 0 || colNr > 255) return;
    hostSetDac(colNr, R, G, B);
}

void gSetRGB(int col, palStruct RGB) {
    if (col < 0 || col > 255) return;
    bytRGB(col, RGB.r, RGB.g, RGB.b);
    int k = findDelad(col);
    if (k >= 0) bildFarger[k].RGB = RGB;
}

void gSetAllRGB() {
    for (int i = 0; i < 256; i++) bytRGB(i, gPal[i].r, gPal[i].g, gPal[i].b);
}

void gResetAllRGB() {
    for (int i = 0; i < 256; i++) bytRGB(i, 0, 0, 0);
}

// All components rise one step at a time, so darker colours arrive first and every colour
// has arrived after 64 steps.
void gFadeUpAllRGB() {
    std::memset(gTmpPal, 0, sizeof gTmpPal);
    for (int step = 0; step < 64; step++) {
        for (int j = 0; j < 256; j++) {
            palStruct& t = gTmpPal[j];
            if (t.r < gPal[j].r) t.r++;
            if (t.g < gPal[j].g) t.g++;
            if (t.b < gPal[j].b) t.b++;
            bytRGB(j, t.r, t.g, t.b);
        }
        gShortWait(4000);
    }
}

void gCopyAllPalett(palStruct* dest, const palStruct* src) {
    for (int i = 0; i < 256; i++) {
        if (dest[i].r == src[i].r && dest[i].g == src[i].g && dest[i].b == src[i].b) continue;
        bytRGB(i, src[i].r, src[i].g, src[i].b);
        dest[i] = src[i];
    }
}

void gClearPal(int palNr, int setRGB) {
    if (palNr < 0 || palNr > 255) return;
    int k = findDelad(palNr);
    gPal[palNr] = k >= 0 ? pxFarger[k].RGB : palStruct{0, 0, 0};
    if (setRGB == 1) gSetRGB(palNr, gPal[palNr]);
}

// ---- [SECTION] PX Färger mode: gSetPXBildColFunc, PXBildColToggle

void gSetPXBildColFunc(int func, int setRGB) {
    gHideMouse();
    for (int k = 0; k < 4; k++) {
        const palStruct& c = func ? pxFarger[k].RGB : bildFarger[k].RGB;
        gPal[pxFarger[k].colNum] = c;
        if (setRGB != 0) bytRGB(pxFarger[k].colNum, c.r, c.g, c.b);
    }
    gShowMouse();
    gPXBildColFunc = static_cast<int16_t>(func);
}

void PXBildColToggle() {
    gSetPXBildColFunc(gPXBildColFunc ? 0 : 1, 1);
    gJusteraPXColKnapp();
}

// ---- [SECTION] mouse-button colours: gGetPalCol, gSetPalCol, gJusteraPalBtn

int gGetPalCol(int btn) {
    for (int i = 0; i < 3; i++)
        if ((btn & gBits[i]) && gPalBtn[i] != -1) return gPalBtn[i];
    return -1;
}

void gSetPalCol(int btn, int col) {
    bool andrad = false;
    for (int i = 0; i < 3; i++) {
        if (!(btn & gBits[i]) || gPalBtn[i] == col) continue;
        gPalBtn[i] = static_cast<int16_t>(col);
        andrad = true;
    }
    if (andrad) gRitaPalBtn();
}

void gJusteraPalBtn() {
    for (int i = 0; i < 3; i++) {
        if (i >= gAntMBut)
            gPalBtn[i] = -1;
        else if (gPalBtn[i] == -1)
            gPalBtn[i] = 0;
    }
}

// ---- [SECTION] blocks: markUnmarkColor

void markUnmarkColor(int col) {
    if (col < 0 || col > 255 || gPalUsedBlockNr > 15) return;
    palUsedBlockStruct& b = gPalUsedBlock[gPalUsedBlockNr];
    int n = b.antPal < 0 ? 0 : (b.antPal > 256 ? 256 : b.antPal);
    for (int i = 0; i < n; i++) {
        if (b.colNr[i] != col) continue;
        std::memmove(&b.colNr[i], &b.colNr[i + 1], n - i - 1);
        b.antPal = static_cast<int16_t>(n - 1);
        return;
    }
    if (n == 256) return;  // a damaged list with repeats; a sound one never gets here
    b.colNr[n] = static_cast<uint8_t>(col);
    b.antPal = static_cast<int16_t>(n + 1);
}

// ---- [SECTION] start-up: gSetDefaultPal, gSetStartPalette, gInitPal

// The VGA mode-13h default table: 16 EGA colours, a grey ramp, then nine hue circles of
// 24 colours (intensity high, medium, low; within each saturation high, medium, low).
// Each circle runs blue, magenta, red, yellow, green, cyan and back towards blue, one
// component rising or falling through the five levels of its saturation.
void gSetDefaultPal() {
    static const uint8_t ega[16][3] = {
        {0, 0, 0},    {0, 0, 42},   {0, 42, 0},   {0, 42, 42},  {42, 0, 0},   {42, 0, 42},
        {42, 21, 0},  {42, 42, 42}, {21, 21, 21}, {21, 21, 63}, {21, 63, 21}, {21, 63, 63},
        {63, 21, 21}, {63, 21, 63}, {63, 63, 21}, {63, 63, 63}};
    static const uint8_t grey[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
    static const uint8_t level[9][5] = {
        {0, 16, 31, 47, 63},  {31, 39, 47, 55, 63}, {45, 49, 54, 58, 63},
        {0, 7, 14, 21, 28},   {14, 17, 21, 24, 28}, {20, 22, 24, 26, 28},
        {0, 4, 8, 12, 16},    {8, 10, 12, 14, 16},  {11, 12, 13, 15, 16}};
    static const palStruct slut[8] = {{12, 12, 12}, {24, 24, 24}, {37, 37, 37}, {50, 50, 50},
                                      {63, 63, 63}, {32, 32, 32}, {40, 40, 40}, {63, 63, 63}};

    for (int i = 0; i < 16; i++) gPal[i] = {ega[i][0], ega[i][1], ega[i][2]};
    for (int i = 0; i < 16; i++) gPal[16 + i] = {grey[i], grey[i], grey[i]};
    for (int c = 0; c < 9; c++) {
        const uint8_t* l = level[c];
        for (int h = 0; h < 24; h++) {
            // Each sixth of the circle moves one component: up to 4 rising, down from 4 falling.
            int s = h / 4, p = h % 4;
            int up = l[p], down = l[4 - p], lo = l[0], hi = l[4];
            int r = 0, g = 0, b = 0;
            switch (s) {
            case 0: r = up; g = lo; b = hi; break;    // blue -> magenta
            case 1: r = hi; g = lo; b = down; break;  // magenta -> red
            case 2: r = hi; g = up; b = lo; break;    // red -> yellow
            case 3: r = down; g = hi; b = lo; break;  // yellow -> green
            case 4: r = lo; g = hi; b = up; break;    // green -> cyan
            default: r = lo; g = down; b = hi; break; // cyan -> blue
            }
            gPal[32 + 24 * c + h] = {static_cast<uint8_t>(r), static_cast<uint8_t>(g),
                                     static_cast<uint8_t>(b)};
        }
    }
    for (int i = 0; i < 8; i++) gPal[248 + i] = slut[i];
}

void gSetStartPalette() {
    gSetDefaultPal();
    std::memset(gPalUsedBlock, 0, sizeof gPalUsedBlock);
    gAntPalUsedBlock = 1;
    gPalUsedBlockNr = 0;
    gPalUsedBlock[0].antPal = 16;
    for (int i = 0; i < 16; i++) gPalUsedBlock[0].colNr[i] = static_cast<uint8_t>(i);
    gPalBtn[0] = 15;
    gPalBtn[1] = gAntMBut >= 2 ? 0 : -1;
    gPalBtn[2] = gAntMBut >= 3 ? 8 : -1;
    gBCol = 0;
}

void gInitPal() {
    gJusteraPalBtn();
    gPXBildColFunc = 1;
    for (int k = 0; k < 4; k++) {
        bildFarger[k].RGB = gPal[pxFarger[k].colNum];
        gPal[pxFarger[k].colNum] = pxFarger[k].RGB;
    }
    gInitPalPanel();
    setcolor(gBCol);
    setwritemode(0xF8);
    setwritemode(0x98);
}
