// The program's font and standard fill patterns: the glyphs the program defines itself, the
// Swedish letters of the code page 437 design, and the pattern table.
#include <gtest/gtest.h>

#include <cstring>

#include "display/graph.h"
#include "host/host.h"
#include "ui/pxdata.h"

namespace {

struct GlyphCase {
    int code;
    uint8_t rows[8];
};

TEST(PxData, OwnGlyphsAreExact) {
    const GlyphCase cases[] = {
        {0x00, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
        {0x17, {0x70, 0x88, 0x08, 0x08, 0x3E, 0x1C, 0x08, 0x00}},
        {0x1C, {0x1C, 0x22, 0x20, 0x20, 0xF8, 0x70, 0x20, 0x00}},
        {0xA9, {0x00, 0x00, 0x00, 0x00, 0x00, 0xFC, 0xFC, 0x00}},
        {0xAA, {0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0x00}},
    };
    for (const GlyphCase& c : cases)
        EXPECT_EQ(0, memcmp(PXfont[c.code], c.rows, 8)) << "code " << c.code;
}

// Each accented letter has its own glyph, unlike its base letter and unlike the others.
TEST(PxData, SwedishLettersHaveTheirOwnGlyphs) {
    const struct { int code; char base; } letters[] = {
        {0x86, 'a'}, {0x84, 'a'}, {0x94, 'o'}, {0x8F, 'A'}, {0x8E, 'A'}, {0x99, 'O'}, {0x82, 'e'},
    };
    static const uint8_t blank[8] = {};
    for (const auto& l : letters) {
        EXPECT_NE(0, memcmp(PXfont[l.code], blank, 8)) << "code " << l.code;
        EXPECT_NE(0, memcmp(PXfont[l.code], PXfont[(int)l.base], 8)) << "code " << l.code;
        for (const auto& other : letters)
            if (other.code != l.code) {
                EXPECT_NE(0, memcmp(PXfont[l.code], PXfont[other.code], 8)) << l.code << " " << other.code;
            }
    }
    // Printable ASCII and the box-drawing block are all drawn (the space excepted).
    for (int c = 0x21; c < 0x7F; c++) EXPECT_NE(0, memcmp(PXfont[c], blank, 8)) << "code " << c;
    for (int c = 0xB0; c <= 0xDF; c++) EXPECT_NE(0, memcmp(PXfont[c], blank, 8)) << "code " << c;
}

TEST(PxData, StandardPatterns) {
    static const uint8_t expected[12][8] = {
        {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},
        {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80}, {0xE0, 0xC1, 0x83, 0x07, 0x0E, 0x1C, 0x38, 0x70},
        {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1}, {0xA5, 0xD2, 0x69, 0xB4, 0x5A, 0x2D, 0x96, 0x4B},
        {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88}, {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},
        {0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33, 0xCC, 0x33}, {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},
        {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00}, {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},
    };
    for (int p = 0; p < 12; p++) EXPECT_EQ(0, memcmp(standardPatterns[p], expected[p], 8)) << "pattern " << p;
    for (int p = 12; p < 32; p++)
        for (int r = 0; r < 8; r++) EXPECT_EQ(0, standardPatterns[p][r]) << "pattern " << p;
}

// Once installed, the device's text draws the program's glyphs: the overwrite cursor (a 6x7
// block) and the letter a-ring, pixel for pixel.
TEST(PxData, InstalledFontIsUsedForText) {
    HostOptions opt;
    opt.headless = true;
    char why[200];
    ASSERT_TRUE(hostOpen(opt, why, sizeof why)) << why;
    gSetNyFont();
    int driver = 0, mode = 0;
    initgraph(&driver, &mode, "");
    setviewport(0, 0, 639, 479, 1);
    memset(hostVram, 0, sizeof hostVram);
    setcolor(7);
    outtextxy(100, 50, "\xAA\x86");
    for (int k = 0; k < 2; k++) {
        const uint8_t* glyph = PXfont[k == 0 ? 0xAA : 0x86];
        for (int r = 0; r < 8; r++)
            for (int c = 0; c < 8; c++)
                EXPECT_EQ((glyph[r] & (0x80 >> c)) ? 7 : 0, hostVram[(50 + r) * kScreenW + 100 + 8 * k + c])
                    << "char " << k << " row " << r << " col " << c;
    }
    closegraph();
    hostClose();
}

}  // namespace
