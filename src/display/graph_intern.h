// graph_intern — the graphics device's state and the pixel helpers shared by its source files
// (graph.cpp: state, write modes, lines and ellipses; graph_fill.cpp: bars and flood fill;
// graph_image.cpp: image blocks and text). Not for use outside display/graph*.cpp.
#pragma once
#include <cstdint>

#include "host/host.h"

struct graphStateStruct {
    int vpLeft, vpTop, vpRight, vpBottom;  // viewport as set, screen coordinates
    int vpClip;                            // 1 = drawing clipped to the viewport
    int clipX1, clipY1, clipX2, clipY2;    // where drawing may write (screen, inclusive)
    int color;                             // current colour 0..255
    int fillStyle;                         // EMPTY_FILL, SOLID_FILL or USER_FILL
    int fillColor;                         // colour of the pattern's set bits
    uint8_t userPattern[8];                // the pattern of setfillpattern
    uint8_t activePattern[8];              // the pattern bars and fills use now
    int lineMode;                          // operation of line and rectangle
    int pixelMode;                         // operation of putpixel, ellipse, arc
    int barMode;                           // operation of bar and the inside of fillellipse
    int textMode;                          // operation of outtextxy
    int floodSeedRegion;                   // 1 = fill the seed colour's region, 0 = up to border
    int floodFgOnly;                       // 1 = clear pattern bits leave pixels untouched
    int imageBkColor;                      // background colour of images and patterns
    int textBkColor;                       // background colour of text
    int reportLineMode;                    // 1 = the next getmaxmode returns lineMode
    int textHoriz, textVert;               // justification
    int textSize;                          // integer scale of the 8x8 font, 1..10
    int result;                            // for graphresult
};

extern graphStateStruct graphState;  // the whole device state
extern uint8_t graphFont[256][8];    // the installed font, bit 7 leftmost

// One pixel of operation k (0..23): v is the pixel's own value (foreground colour, or the
// background colour for a background pixel).
inline void blandaPixel(uint8_t* p, int v, int k, bool fg) {
    int c = k >> 3;
    if ((c == 1 && !fg) || (c == 2 && fg)) return;
    if (k & 4) v = ~v;
    switch (k & 3) {
        case 0: *p = (uint8_t)v; break;
        case 1: *p = (uint8_t)(*p ^ v); break;
        case 2: *p = (uint8_t)(*p | v); break;
        default: *p = (uint8_t)(*p & v); break;
    }
}

// A foreground pixel at screen (x, y) with operation k, if it lies in the clip area.
inline void ritaPunkt(long long x, long long y, int color, int k) {
    const graphStateStruct& s = graphState;
    if (x < s.clipX1 || x > s.clipX2 || y < s.clipY1 || y > s.clipY2) return;
    blandaPixel(&hostVram[y * kScreenW + x], color, k, true);
    hostMarkRow(y);
}

// Whether the pattern pixel at screen (x, y) is set.
inline bool kollaMonster(const uint8_t* pattern, int x, int y) {
    return (pattern[y & 7] >> (7 - (x & 7))) & 1;
}

// One row of the fill pattern from screen x1 to x2 (x1 <= x2) with operation k: set bits in the
// fill colour, clear bits in the image background colour; clipped (graph_fill.cpp).
void fyllSpannAbs(long long y, long long x1, long long x2, int k);
