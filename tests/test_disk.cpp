// The program's own file formats in process: IMG, PXB, PAL and RGB files written and read back
// byte for byte, every refusal of a damaged file with the palette and cursor left as they
// were, and saving that never loses the previous file nor leaves a partial one behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "files/disk.h"
#include "host/host.h"
#include "palette/palette.h"
#include "settings/diverse.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

// Files are built and compared as byte strings.
using Bytes = std::string;

// Gives a 16-bit word with the low byte first, so 300 becomes 0x2C, 0x01. Higher bits are dropped.
// The braces build the string from a character list, so zero bytes count and the result is two
// bytes even for 0.
Bytes w16(unsigned v) { return Bytes{(char)(v & 255), (char)(v >> 8 & 255)}; }
Bytes rep(int n, int c) { return Bytes((size_t)n, (char)c); }

// The reference goes straight into the host's screen memory, so a test can both plant and read
// pixels without the drawing routines. Nothing checks the range; x and y must lie on the screen.
uint8_t& px(int x, int y) { return hostVram[y * kScreenW + x]; }

// A picture on screen whose pixels all differ from their neighbours and from colour 0.
void ritaMonster(int x1, int y1, int w, int h)
{
    // Values run from 1 to 250: one step right adds 7 and one step down adds 31, modulo 250, so
    // (2, 1) gives 1 + 45 = 46. Any 5x3 patch holds fifteen different values, which makes a
    // misplaced row or column show.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) px(x1 + x, y1 + y) = (uint8_t)(1 + (x * 7 + y * 31) % 250);
}

// Captures a screen rectangle in the block form that getimage writes, two words and then the
// pixels. Cutting at 4 + w * h keeps any bytes that imagesize reserves behind the pixels out of
// the comparisons.
Bytes blockAv(int x1, int y1, int w, int h)
{
    Bytes b(imagesize(0, 0, w - 1, h - 1), '\0');
    getimage(x1, y1, x1 + w - 1, y1 + h - 1, b.data());
    return b.substr(0, 4 + (size_t)w * h);
}

// The length follows the recorded xLen and yLen, so a wrong size in gClipImage makes the
// comparison fail just as a wrong pixel does.
Bytes clipBlock() { return Bytes((const char*)gClipImage.ptr, 4 + (size_t)gClipImage.xLen * gClipImage.yLen); }

// An image block of w x h, with pad bytes behind the pixels.
Bytes block(int w, int h, int pad = 0)
{
    // The block's words hold width and height minus one, unlike the PXB extra header, which holds
    // the full counts: a 2x2 block begins with 1 and 1.
    Bytes b = w16(w - 1) + w16(h - 1);
    for (int i = 0; i < w * h; i++) b += (char)(1 + i * 5 % 200);
    return b + rep(pad, 0);
}
// A 9-byte header (magic, colour count, block length) goes before the block. A 2x2 block of 8
// bytes thus gives 17 bytes, and cutting that at 15 loses the last two pixels.
Bytes imgFil(const Bytes& blk) { return "PXIMG" + w16(256) + w16(blk.size()) + blk; }
Bytes pxbFil(int w, int h, int typ, const Bytes& pixlar)
{
    // The five bytes of width, height and scan order count as data, so the size word covers them.
    // The pixel string need not match w * h; tests use that to make files with too few or too many
    // pixels while the size word stays true.
    const Bytes data = w16(w) + w16(h) + (char)typ + pixlar;
    return "PXPXB" + w16(256) + w16(data.size()) + '\1' + data;
}
Bytes palHead(int antColors, int antBlock, int nr, int bCol)
{
    // The header is 11 bytes. The block count and current block take one byte each, while the
    // background takes a word and can therefore carry an out-of-range value such as 300.
    return "PXPAL" + w16(antColors) + (char)antBlock + (char)nr + w16(bCol);
}
// Makes n colour triples whose bytes count upwards and wrap at 64, so each component stays within
// 0 to 63.
Bytes farger(int n, int bas) { Bytes b; for (int i = 0; i < 3 * n; i++) b += (char)((bas + i) % 64); return b; }
// A count word followed by one index byte per entry: blockData(3, 100) is 3, 0, 100, 101, 102.
Bytes blockData(int antPal, int bas) { Bytes b = w16(antPal); for (int i = 0; i < antPal; i++) b += (char)(bas + i); return b; }

// Each test gets its own directory and a freshly initialised palette, window and tool state. The
// tests drive the real globals, so whatever they change must be set here again or restored in
// TearDown.
class DiskTest : public ::testing::Test {
protected:
    TempDir dir;
    // Copied when the fixture is constructed, before SetUp changes the bitmap options, so TearDown
    // can put the earlier options back.
    optionsStruct options = gOptions;

    void SetUp() override
    {
        // If opening fails, SetUp returns here and the framework skips the test body instead of
        // running it on an unopened screen.
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess());
        gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
        gSetStartPalette();
        gInitPal();
        gInitWinVar();
        gInitRKVar();
        setviewport(0, 0, 639, 479, 0);
        gOptions.PXBitmap.header = 1;
        gOptions.PXBitmap.typ = 0;
        gSafeFileFull = 0;
    }
    void TearDown() override
    {
        // Cleared here as well, so that a test which ends early cannot leave the simulated full
        // disk on for the next one.
        gSafeFileFull = 0;
        gOptions = options;
        stangInprocess();
    }
    std::string fil(const char* namn) const { return dir.file(namn); }
};

// ==== Round trips

TEST_F(DiskTest, ImgOfOnePixelRoundTrips)
{
    px(400, 60) = 77;
    getimage(400, 60, 400, 60, gClipImage.ptr);
    // Keeps the buffer pointer and replaces only the byte size and the two lengths; the save takes
    // its block from this record.
    gClipImage = {gClipImage.ptr, (uint16_t)imagesize(0, 0, 0, 0), 1, 1};
    const Bytes blk((const char*)gClipImage.ptr, gClipImage.size);
    ASSERT_EQ(gSaveIMG(fil("a.img").c_str()), 0);
    EXPECT_EQ(lasHelFil(fil("a.img")), imgFil(blk));

    // Wipes both the pixels and the recorded sizes, so that what is checked after the load can
    // only have come from the file.
    memset(gClipImage.ptr, 0xAA, gWindowImageSize);
    gClipImage = {gClipImage.ptr, 0, 0, 0};
    ASSERT_EQ(gLoadIMG(fil("a.img").c_str()), 0);
    EXPECT_EQ(gClipImage.xLen, 1);
    EXPECT_EQ(gClipImage.yLen, 1);
    EXPECT_EQ(gClipImage.size, blk.size());
    EXPECT_EQ(Bytes((const char*)gClipImage.ptr, blk.size()), blk);
}

// Each scan order written from a 5x3 rectangle reads back as the same picture, with the
// window's own picture kept (saveWindow 1) or the decoded one left centred (saveWindow 0).
TEST_F(DiskTest, PxbRoundTripsInEveryScanOrder)
{
    const int x1 = 370, y1 = 30, w = 5, h = 3;
    for (int typ = 0; typ < 4; typ++) {
        SCOPED_TRACE(typ);
        // Redrawn for each scan order, because the load with saveWindow 0 at the end of the pass
        // leaves the small decoded picture in the window.
        ritaMonster(kWinX1, kWinY1, kWinSize, kWinSize);
        const Bytes original = blockAv(x1, y1, w, h);
        gOptions.PXBitmap.typ = typ;
        const int n = gReadPXBitmap(x1, y1, x1 + w - 1, y1 + h - 1);
        // Five bytes of extra header plus 15 pixels make 20, the length that must then be handed
        // to gSavePXB.
        ASSERT_EQ(n, 5 + w * h);
        const Bytes data((const char*)gClipImage.ptr, n);
        ASSERT_EQ(gSavePXB(n, fil("b.pxb").c_str()), 0);
        EXPECT_EQ(lasHelFil(fil("b.pxb")), "PXPXB" + w16(256) + w16(n) + '\1' + data);

        const Bytes fonster = blockAv(kWinX1, kWinY1, kWinSize, kWinSize);
        ASSERT_EQ(gLoadPXB(fil("b.pxb").c_str(), 1), 0);
        EXPECT_EQ(clipBlock(), original);
        EXPECT_EQ(gClipImage.size, imagesize(0, 0, w - 1, h - 1));
        EXPECT_EQ(blockAv(kWinX1, kWinY1, kWinSize, kWinSize), fonster);

        ASSERT_EQ(gLoadPXB(fil("b.pxb").c_str(), 0), 0);
        EXPECT_EQ(clipBlock(), original);
        // Integer halves place the picture: for 5x3 it starts 125 columns and 126 rows into the
        // window.
        const int cx = kWinX1 + 127 - w / 2, cy = kWinY1 + 127 - h / 2;
        EXPECT_EQ(blockAv(cx, cy, w, h), original);
        // The pattern never contains 0, so a zero just left of the picture and in the window's
        // corner shows that the old contents were cleared.
        EXPECT_EQ(px(cx - 1, cy), 0);
        EXPECT_EQ(px(kWinX1, kWinY1), 0);
    }
}

TEST_F(DiskTest, PxbBottomToTopStoresTheBottomRowFirst)
{
    const uint8_t rad[2][3] = {{1, 2, 3}, {4, 5, 6}};
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++) px(400 + x, 50 + y) = rad[y][x];
    gOptions.PXBitmap.typ = 1;
    ASSERT_EQ(gReadPXBitmap(400, 50, 402, 51), 11);
    ASSERT_EQ(gSavePXB(11, fil("c.pxb").c_str()), 0);
    EXPECT_EQ(lasHelFil(fil("c.pxb")), pxbFil(3, 2, 1, Bytes{4, 5, 6, 1, 2, 3}));
    ASSERT_EQ(gLoadPXB(fil("c.pxb").c_str(), 0), 0);
    // The extra parentheses are needed: the macro would otherwise split its arguments at the
    // commas inside the braces.
    EXPECT_EQ(clipBlock(), w16(2) + w16(1) + (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST_F(DiskTest, PxbPixelsShortOrSurplus)
{
    // A 2x2 picture needs four pixels. With three the last becomes 0, and with six the last two
    // are ignored; neither is an error.
    const struct { Bytes pixlar, block; } fall[] = {
        {Bytes{9, 8, 7}, w16(1) + w16(1) + Bytes{9, 8, 7, 0}},
        {Bytes{9, 8, 7, 6, 5, 4}, w16(1) + w16(1) + Bytes{9, 8, 7, 6}},
    };
    for (const auto& f : fall) {
        skrivHelFil(fil("d.pxb"), pxbFil(2, 2, 0, f.pixlar));
        ASSERT_EQ(gLoadPXB(fil("d.pxb").c_str(), 0), 0);
        EXPECT_EQ(clipBlock(), f.block);
    }
}

TEST_F(DiskTest, PalRoundTripsSixteenBlocks)
{
    for (int i = 0; i < 256; i++) gPal[i] = {(uint8_t)(i % 64), (uint8_t)(i / 4), (uint8_t)(63 - i % 64)};
    gAntPalUsedBlock = 16;
    gPalUsedBlockNr = 9;
    gBCol = 200;
    // Header and 256 colours take 779 bytes. The loop adds a count word and the used indices per
    // block: 32 bytes of words, 1365 indices for blocks 0 to 14 and 256 for the last, 2432 in all.
    size_t storlek = 11 + 768;
    for (int b = 0; b < 16; b++) {
        // Sizes go from an empty block through steps of 13 to a full one, so both limits are
        // covered.
        gPalUsedBlock[b].antPal = b == 15 ? 256 : b * 13;
        for (int i = 0; i < 256; i++) gPalUsedBlock[b].colNr[i] = (uint8_t)(i * b + 3);
        storlek += 2 + gPalUsedBlock[b].antPal;
    }
    palStruct pal[256];
    palUsedBlockStruct blk[16];
    memcpy(pal, gPal, sizeof pal);
    memcpy(blk, gPalUsedBlock, sizeof blk);
    ASSERT_EQ(gSavePAL(fil("p.pal").c_str()), 0);
    const Bytes fil1 = lasHelFil(fil("p.pal"));
    EXPECT_EQ(fil1.size(), storlek);

    gSetStartPalette();
    ASSERT_EQ(gLoadPAL(fil("p.pal").c_str()), 0);
    EXPECT_EQ(memcmp(pal, gPal, sizeof pal), 0);
    EXPECT_EQ(gAntPalUsedBlock, 16);
    EXPECT_EQ(gPalUsedBlockNr, 9);
    EXPECT_EQ(gBCol, 200);
    for (int b = 0; b < 16; b++) {
        EXPECT_EQ(gPalUsedBlock[b].antPal, blk[b].antPal);
        // Only the first antPal indices are stored in the file, so the rest of colNr is not
        // compared.
        EXPECT_EQ(memcmp(gPalUsedBlock[b].colNr, blk[b].colNr, blk[b].antPal), 0) << b;
    }
    // The load must reach the display too, not just gPal.
    for (int i = 0; i < 256; i++)
        EXPECT_TRUE(hostDac[i][0] == pal[i].r && hostDac[i][1] == pal[i].g && hostDac[i][2] == pal[i].b) << i;
    ASSERT_EQ(gSavePAL(fil("q.pal").c_str()), 0);
    EXPECT_EQ(lasHelFil(fil("q.pal")), fil1);
}

TEST_F(DiskTest, RgbRoundTripsAndKeepsBlocks)
{
    for (int i = 0; i < 256; i++) gPal[i] = {(uint8_t)(i / 4), (uint8_t)(i % 64), 5};
    palStruct pal[256];
    memcpy(pal, gPal, sizeof pal);
    ASSERT_EQ(gSaveRGB(fil("r.rgb").c_str()), 0);
    const Bytes fil1 = lasHelFil(fil("r.rgb"));
    ASSERT_EQ(fil1.size(), 7u + 768);
    EXPECT_EQ(fil1.substr(0, 7), "PXRGB" + w16(256));

    gSetStartPalette();
    // These differ from the start state that SetUp leaves, so an RGB load that reset the blocks or
    // the background would be noticed.
    gAntPalUsedBlock = 3;
    gPalUsedBlockNr = 2;
    gBCol = 17;
    palUsedBlockStruct blk[16];
    memcpy(blk, gPalUsedBlock, sizeof blk);
    ASSERT_EQ(gLoadRGB(fil("r.rgb").c_str()), 0);
    EXPECT_EQ(memcmp(pal, gPal, sizeof pal), 0);
    EXPECT_EQ(memcmp(blk, gPalUsedBlock, sizeof blk), 0);
    EXPECT_EQ(gAntPalUsedBlock, 3);
    EXPECT_EQ(gPalUsedBlockNr, 2);
    EXPECT_EQ(gBCol, 17);
}

// ==== Palette details

TEST_F(DiskTest, PalFixesBlockNumberAndBackgroundAndKeepsTheRest)
{
    for (int i = 0; i < 256; i++) gPal[i] = {1, 2, 3};
    gPalUsedBlock[2].antPal = 40;
    // The file has ten colours and two blocks, but names block 5 as current and 300 as background.
    // The load accepts it and brings these down to the highest valid values, 1 and 255.
    skrivHelFil(fil("e.pal"), palHead(10, 2, 5, 300) + farger(10, 7) + blockData(3, 100) + blockData(0, 0));
    ASSERT_EQ(gLoadPAL(fil("e.pal").c_str()), 0);
    EXPECT_EQ(gAntPalUsedBlock, 2);
    EXPECT_EQ(gPalUsedBlockNr, 1);
    EXPECT_EQ(gBCol, 255);
    EXPECT_EQ(gPalUsedBlock[0].antPal, 3);
    EXPECT_EQ(gPalUsedBlock[0].colNr[2], 102);
    EXPECT_EQ(gPalUsedBlock[1].antPal, 0);
    EXPECT_EQ(gPalUsedBlock[2].antPal, 40);
    // The tenth colour's blue is byte 29 of the colour data, hence (7 + 29) % 64 = 36.
    EXPECT_EQ(gPal[9].b, (7 + 29) % 64);
    EXPECT_EQ(gPal[10].r, 1);  // beyond the file's colours
}

// Colours equal to the current ones never reach the display: a display entry poisoned
// behind the palette's back stays poisoned, while a changed colour does arrive.
TEST_F(DiskTest, PaletteLoadTouchesOnlyChangedDisplayEntries)
{
    for (int typ = 0; typ < 2; typ++) {
        SCOPED_TRACE(typ);
        gSetAllRGB();
        Bytes f = typ == 0 ? palHead(256, 1, 0, 0) : "PXRGB" + w16(256);
        for (int i = 0; i < 256; i++) {
            // The file repeats the current palette except for entry 9, the one change that should
            // be passed on to the display.
            const palStruct c = i == 9 ? palStruct{11, 22, 33} : gPal[i];
            f += Bytes{(char)c.r, (char)c.g, (char)c.b};
        }
        if (typ == 0) f += blockData(2, 4);
        // Changes the display alone; gPal[7] still equals the file's colour, so the load has no
        // reason to write entry 7.
        hostSetDac(7, 50, 51, 52);
        skrivHelFil(fil("f.pal"), f);
        ASSERT_EQ(typ == 0 ? gLoadPAL(fil("f.pal").c_str()) : gLoadRGB(fil("f.pal").c_str()), 0);
        EXPECT_EQ(hostDac[7][0], 50);
        EXPECT_EQ(hostDac[7][2], 52);
        EXPECT_EQ(hostDac[9][1], 22);
        // Without this the second pass would find entry 9 already equal to the file's colour, and
        // nothing would be left to change.
        gPal[9] = {0, 0, 0};
    }
}

// ==== Refusals

enum { IMG, PXB, PAL, RGB };

// PXB is loaded with saveWindow 1, which is what allows the refusal test to demand an untouched
// window.
int ladda(int typ, const char* path)
{
    switch (typ) {
        case IMG: return gLoadIMG(path);
        case PXB: return gLoadPXB(path, 1);
        case PAL: return gLoadPAL(path);
        default: return gLoadRGB(path);
    }
}

TEST_F(DiskTest, DamagedFilesAreRefused)
{
    const Bytes pal256 = palHead(256, 1, 0, 0) + farger(256, 0);
    // Codes must be read per format: 3 means too large for IMG and PXB, but data that ends early
    // for PAL and RGB. IMG and PXB report early ends in the data as 4, and 2 covers unusable
    // headers or counts.
    const struct { const char* vad; int typ; Bytes fil; int result; } fall[] = {
        {"IMG header short", IMG, "PXIMG" + w16(256), 2},
        {"IMG wrong magic", IMG, imgFil(block(1, 1)).replace(0, 5, "PXIMH"), 2},
        {"IMG colour count", IMG, "PXIMG" + w16(255) + w16(5) + block(1, 1), 2},
        {"IMG size above capacity", IMG, "PXIMG" + w16(256) + w16(65287), 3},
        {"IMG size below the two words", IMG, "PXIMG" + w16(256) + w16(3) + rep(3, 0), 2},
        {"IMG data short", IMG, imgFil(block(2, 2)).substr(0, 15), 4},
        {"IMG 256 wide", IMG, imgFil(w16(255) + w16(0) + rep(256, 1)), 3},
        {"IMG 256 high", IMG, imgFil(w16(0) + w16(255) + rep(256, 1)), 3},
        {"IMG block shorter than its pixels", IMG, imgFil(w16(9) + w16(9) + rep(50, 1)), 2},
        {"IMG width word 0xFFFF", IMG, imgFil(w16(0xFFFF) + w16(0) + rep(4, 1)), 3},
        {"PXB header short", PXB, "PXPXB" + w16(256) + w16(5), 2},
        {"PXB wrong magic", PXB, pxbFil(1, 1, 0, "x").replace(0, 2, "XP"), 2},
        {"PXB colour count", PXB, pxbFil(1, 1, 0, "x").replace(5, 2, w16(16)), 2},
        {"PXB without extra header", PXB, pxbFil(1, 1, 0, "x").replace(9, 1, rep(1, 0)), 5},
        {"PXB size above capacity", PXB, "PXPXB" + w16(256) + w16(65287) + '\1', 3},
        {"PXB size below the extra header", PXB, "PXPXB" + w16(256) + w16(4) + '\1' + rep(4, 1), 2},
        {"PXB data short", PXB, pxbFil(2, 2, 0, "abcd").substr(0, 17), 4},
        {"PXB 256 wide", PXB, pxbFil(256, 1, 0, "x"), 3},
        {"PXB scan order 4", PXB, pxbFil(2, 2, 4, "abcd"), kPXBFelHeader},
        {"PXB zero high", PXB, pxbFil(2, 0, 0, "abcd"), kPXBFelHeader},
        {"PAL header short", PAL, palHead(256, 1, 0, 0).substr(0, 10), 2},
        {"PAL wrong magic", PAL, ("PXPAM" + pal256.substr(5)) + blockData(1, 0), 2},
        {"PAL 257 colours", PAL, palHead(257, 1, 0, 0) + farger(257, 0) + blockData(1, 0), 2},
        {"PAL 17 blocks", PAL, palHead(256, 17, 0, 0) + farger(256, 0) + rep(17, 0) + rep(17, 0), 2},
        {"PAL 0 blocks", PAL, palHead(256, 0, 0, 0) + farger(256, 0), 2},
        {"PAL block of 300", PAL, pal256 + blockData(300, 0), 2},
        {"PAL colours short", PAL, palHead(256, 1, 0, 0) + farger(100, 0), 3},
        {"PAL block word short", PAL, palHead(256, 2, 0, 0) + farger(256, 0) + blockData(2, 0) + "\1", 3},
        {"PAL block indices short", PAL, pal256 + blockData(5, 0).substr(0, 4), 3},
        {"RGB header short", RGB, "PXRGB" + w16(256).substr(0, 1), 2},
        {"RGB wrong magic", RGB, "PXRGC" + w16(256) + farger(256, 0), 2},
        {"RGB 257 colours", RGB, "PXRGB" + w16(257) + farger(257, 0), 2},
        {"RGB colours short", RGB, "PXRGB" + w16(256) + farger(255, 0), 3},
    };
    ritaMonster(kWinX1, kWinY1, kWinSize, kWinSize);
    // Moves the palette away from its start values, so a loader that fell back to them on failure
    // would be caught as well.
    for (int i = 0; i < 256; i++) gPal[i] = {(uint8_t)(i % 64), 0, 0};
    const Bytes fonster = blockAv(kWinX1, kWinY1, kWinSize, kWinSize);
    palStruct pal[256];
    palUsedBlockStruct blk[16];
    memcpy(pal, gPal, sizeof pal);
    memcpy(blk, gPalUsedBlock, sizeof blk);
    // The cursor's show state must be the same after each refusal, so any hiding done by a loader
    // has to be undone on its error paths too.
    const int16_t mus = mouseShowFlag;
    for (const auto& f : fall) {
        SCOPED_TRACE(f.vad);
        skrivHelFil(fil("x"), f.fil);
        EXPECT_EQ(ladda(f.typ, fil("x").c_str()), f.result);
        EXPECT_EQ(memcmp(pal, gPal, sizeof pal), 0);
        EXPECT_EQ(memcmp(blk, gPalUsedBlock, sizeof blk), 0);
        EXPECT_EQ(gAntPalUsedBlock, 1);
        EXPECT_EQ(gBCol, 0);
        EXPECT_EQ(mouseShowFlag, mus);
        EXPECT_EQ(blockAv(kWinX1, kWinY1, kWinSize, kWinSize), fonster);
    }
}

TEST_F(DiskTest, MissingFileAndEmptyName)
{
    // An empty name has its own code per format, in the order of the enum, and is kept apart from
    // 1, a file that cannot be opened.
    const int tom[] = {5, 6, 4, 4};
    for (int typ = IMG; typ <= RGB; typ++) {
        EXPECT_EQ(ladda(typ, fil("finns-ej").c_str()), 1);
        EXPECT_EQ(ladda(typ, ""), tom[typ]);
    }
}

// ==== Saving

int spara(int typ, const char* path)
{
    // The PXB length of 20 is arbitrary. The saving tests look at what happens to the file and
    // never decode the picture, so the buffer need not hold a valid one.
    switch (typ) {
        case IMG: return gSaveIMG(path);
        case PXB: return gSavePXB(20, path);
        case PAL: return gSavePAL(path);
        default: return gSaveRGB(path);
    }
}

TEST_F(DiskTest, SaveWhereNoFileCanBeCreated)
{
    mkdir(fil("katalog").c_str(), 0777);
    for (int typ = IMG; typ <= RGB; typ++) {
        // Three targets that cannot be created: a path through a directory that does not exist, a
        // name already taken by a directory, and an empty name.
        EXPECT_EQ(spara(typ, fil("saknas/a.img").c_str()), 1);
        EXPECT_EQ(spara(typ, fil("katalog").c_str()), 1);
        EXPECT_EQ(spara(typ, ""), 1);
    }
    EXPECT_EQ(namnIKatalog(dir.path), std::vector<std::string>{"katalog"});
    // Looks inside the directory as well, where a temporary file could otherwise be left
    // unnoticed.
    EXPECT_TRUE(namnIKatalog(fil("katalog")).empty());
}

// A save that fails part way keeps the previous file whole and leaves nothing else behind;
// one that succeeds replaces it with the usual permissions.
TEST_F(DiskTest, FailedSaveKeepsThePreviousFile)
{
    px(400, 60) = 5;
    getimage(400, 60, 400, 60, gClipImage.ptr);
    // Gives the IMG save a valid one-pixel block to write, so that the later successful save has
    // something real to store.
    gClipImage = {gClipImage.ptr, (uint16_t)imagesize(0, 0, 0, 0), 1, 1};
    for (int typ = IMG; typ <= RGB; typ++) {
        SCOPED_TRACE(typ);
        skrivHelFil(fil("gammal"), "the previous picture");
        // Makes writing fail after the file could be created, which is reported as 2 rather than
        // 1. It is tried both over an existing file and for a new name.
        gSafeFileFull = 1;
        EXPECT_EQ(spara(typ, fil("gammal").c_str()), 2);
        EXPECT_EQ(spara(typ, fil("ny").c_str()), 2);
        gSafeFileFull = 0;
        EXPECT_EQ(lasHelFil(fil("gammal")), "the previous picture");
        EXPECT_EQ(namnIKatalog(dir.path), std::vector<std::string>{"gammal"});

        // A mode that differs from what new files usually get, so the later check proves that
        // replacing a file keeps its permissions.
        chmod(fil("gammal").c_str(), 0640);
        EXPECT_EQ(spara(typ, fil("gammal").c_str()), 0);
        EXPECT_NE(lasHelFil(fil("gammal")), "the previous picture");
        EXPECT_EQ(spara(typ, fil("ny").c_str()), 0);
        EXPECT_EQ(namnIKatalog(dir.path).size(), 2u);
        struct stat st;
        ASSERT_EQ(stat(fil("gammal").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0640u);
        // The mask can only be read by setting it, so it is put back at once. With a mask of 022
        // the new file is expected to have mode 0644.
        const mode_t mask = umask(0);
        umask(mask);
        ASSERT_EQ(stat(fil("ny").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
        // Removed so that the next format again starts with a single file, which the directory
        // check after the failed saves depends on.
        remove(fil("ny").c_str());
    }
}

}  // namespace
