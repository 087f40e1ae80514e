// pxdata — the program's own 8x8 character set (code page 437 design) and the standard fill
// patterns, which the drawing tools' fill-pattern record starts from (tools/ritval), and the
// hatch fill of the palette panel. Entry points: gSetNyFont, gSetRutFill. Calls display/graph.
#pragma once
#include <cstdint>

extern const uint8_t PXfont[256][8];           // byte r = pixel row r, bit 7 leftmost
extern const uint8_t standardPatterns[32][8];  // user fill pattern format

void gSetNyFont();
void gSetRutFill();  // the fill pattern of diagonal lines four pixels apart, colour 255
