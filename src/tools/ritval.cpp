// ritval — the settings of every drawing tool.
// Owns gSetStartRitval, gSetStandardPatterns, gPackRitval, gUnpackRitval and the six tool
// records; the menu and its dialogs are in ritval_dlg.cpp. Calls display/graph, ui/pxdata.
#include "tools/ritval.h"

#include <cstring>

#include "display/graph.h"
#include "ui/pxdata.h"

// Holds the tool settings shared by the dialogs and the files, and converts them to and from one
// fixed-length byte image. The start values fill the records without reading a file. Packing and
// unpacking walk the image with a moving pointer in the same field order, so a change to one must
// be mirrored in the other. Unpacking also forces numbers into usable ranges, since the bytes may
// hold anything.
penselStruct gPensel;
sprayburkStruct gSprayburk;
fillPatternStruct gFillPattern;
klippMetodStruct gKlippMetod;
klistraMetodStruct gKlistraMetod;
textStyleStruct gTextStyle;
const uint16_t gSprayInts[3] = {50, 25, 4};
// These flags are not part of the packed image, and gSetStartRitval leaves them alone.
int penselIVal = 1, sprayIVal = 1, stansIVal = 1;

// ==== [SECTION] start values

void gSetStartRitval() {
    gPensel = {};
    gPensel.typ = 0;
    gPensel.xLen = 9;
    gPensel.yLen = 9;
    gPensel.kontur = 1;

    // Zeroes the unused dots too, since gPackRitval writes the whole table.
    std::memset(&gSprayburk, 0, sizeof gSprayburk);
    gSprayburk.kontur = 1;
    gSprayburk.typ = 1;
    gSprayburk.xLen = 9;
    gSprayburk.yLen = 9;
    gSprayburk.intensitet = 1;
    gSprayburk.size = 0;
    // Fills in row by row the 9x9 rectangle set above, 81 dots, as getSprayburk would collect it
    // from the preview.
    for (int y = -4; y <= 4; y++)
        for (int x = -4; x <= 4; x++) {
            gSprayburk.koor[gSprayburk.size].x = (int8_t)x;
            gSprayburk.koor[gSprayburk.size].y = (int8_t)y;
            gSprayburk.size++;
        }

    gSetStandardPatterns();

    gKlippMetod = {0, 10, 10};
    gKlistraMetod = {0, 1};

    std::memset(&gTextStyle, 0, sizeof gTextStyle);
    // Mode 8 is raster operation 8 % 8 = 0 with colour choice 8 / 8 = 1.
    gTextStyle.mode = 8;
    gTextStyle.xLen = (int16_t)(textwidth(gTextStyle.txt) - 1);
    gTextStyle.yLen = (int16_t)(textheight(gTextStyle.txt) - 1);
}

void gSetStandardPatterns() {
    gFillPattern.nr = 0;
    // A copy, because the pattern editor inverts bits in place.
    std::memcpy(gFillPattern.pattern, standardPatterns, sizeof gFillPattern.pattern);
}

// ==== [SECTION] file layout: gPackRitval gUnpackRitval

static void putWord(uint8_t*& p, unsigned v) {
    *p++ = (uint8_t)(v & 0xFF);
    *p++ = (uint8_t)((v >> 8) & 0xFF);
}

// Advances the caller's pointer, so the calls must follow the file order.
static unsigned getWord(const uint8_t*& p) {
    unsigned v = (unsigned)p[0] | ((unsigned)p[1] << 8);
    p += 2;
    return v;
}

static int clampInt(int v, int lo, int hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// A size that the dialogs could have produced for the shape: ellipse 3..39, rectangle 1..40.
static unsigned clampLen(unsigned len, unsigned typ) {
    return (unsigned)clampInt((int)len, typ ? 1 : 3, typ ? 40 : 39);
}

void gPackRitval(uint8_t* dst) {
    uint8_t* p = dst;
    // The start values give 0 | 18 | 1152 | 8192 = 0x2492, stored as 92 24.
    putWord(p, gPensel.typ | gPensel.xLen << 1 | gPensel.yLen << 7 | gPensel.kontur << 13);

    putWord(p, gSprayburk.kontur | gSprayburk.typ << 1 | gSprayburk.xLen << 2 |
                   gSprayburk.yLen << 8 | gSprayburk.intensitet << 14);
    putWord(p, gSprayburk.size);
    // All 1600 entries are written whatever the size, which keeps the following records at fixed
    // offsets.
    for (const chrPointStruct& k : gSprayburk.koor) {
        *p++ = (uint8_t)k.x;
        *p++ = (uint8_t)k.y;
    }

    *p++ = gFillPattern.nr;
    std::memcpy(p, gFillPattern.pattern, sizeof gFillPattern.pattern);
    p += sizeof gFillPattern.pattern;

    *p++ = (uint8_t)(gKlippMetod.mode & 3);
    // Written field by field, so struct padding stays out of the 5 bytes.
    putWord(p, (uint16_t)gKlippMetod.xLen);
    putWord(p, (uint16_t)gKlippMetod.yLen);

    putWord(p, (uint16_t)gKlistraMetod.mode);
    *p++ = (uint8_t)(gKlistraMetod.kontur & 1);

    putWord(p, gTextStyle.mode);
    putWord(p, (uint16_t)gTextStyle.xLen);
    putWord(p, (uint16_t)gTextStyle.yLen);
    std::memcpy(p, gTextStyle.txt, sizeof gTextStyle.txt);
}

void gUnpackRitval(const uint8_t* src) {
    const uint8_t* p = src;
    unsigned w = getWord(p);
    gPensel.typ = w & 1;
    gPensel.xLen = clampLen((w >> 1) & 63, w & 1);
    gPensel.yLen = clampLen((w >> 7) & 63, w & 1);
    gPensel.kontur = (w >> 13) & 1;

    w = getWord(p);
    gSprayburk.kontur = w & 1;
    gSprayburk.typ = (w >> 1) & 1;
    gSprayburk.xLen = clampLen((w >> 2) & 63, (w >> 1) & 1);
    gSprayburk.yLen = clampLen((w >> 8) & 63, (w >> 1) & 1);
    // Two bits can hold 3, which becomes 2.
    gSprayburk.intensitet = (uint16_t)clampInt((int)(w >> 14), 0, 2);
    gSprayburk.size = (uint16_t)clampInt((int)getWord(p), 0, kSprayKoorMax);
    for (chrPointStruct& k : gSprayburk.koor) {
        k.x = (int8_t)*p++;
        k.y = (int8_t)*p++;
    }

    gFillPattern.nr = (uint8_t)clampInt(*p++, 0, 31);
    std::memcpy(gFillPattern.pattern, p, sizeof gFillPattern.pattern);
    p += sizeof gFillPattern.pattern;

    gKlippMetod.mode = (uint8_t)(*p++ & 3);
    if (gKlippMetod.mode > 2) gKlippMetod.mode = 0;
    // The cast restores the sign first: 0xFFFF is -1 and becomes 1, not 255.
    gKlippMetod.xLen = (int16_t)clampInt((int16_t)getWord(p), 1, 255);
    gKlippMetod.yLen = (int16_t)clampInt((int16_t)getWord(p), 1, 255);

    gKlistraMetod.mode = (int16_t)getWord(p);
    if (gKlistraMetod.mode < 0 || gKlistraMetod.mode > 23) gKlistraMetod.mode = 0;
    gKlistraMetod.kontur = *p++ & 1;

    gTextStyle.mode = (uint16_t)getWord(p);
    // Out-of-range modes fall back to the start value.
    if (gTextStyle.mode > 23) gTextStyle.mode = 8;
    gTextStyle.xLen = (int16_t)clampInt((int16_t)getWord(p), -1, 254);
    gTextStyle.yLen = (int16_t)clampInt((int16_t)getWord(p), -1, 254);
    std::memcpy(gTextStyle.txt, p, sizeof gTextStyle.txt);
    // Overwrites the last byte, so a text filling all 32 bytes still ends.
    gTextStyle.txt[kTextMaxLen] = '\0';
}
