// The palette model and the shell's small helpers, in process on the headless host: the
// display's colour table is read back from hostDac, keys are fed as script lines.
#include <gtest/gtest.h>

#include <cstring>

#include "common/misc.h"
#include "display/mouse.h"
#include "host/host.h"
#include "palette/palette.h"

namespace {

void noEnd() {}

struct Rgb { int r, g, b; };

Rgb dac(int i) { return {hostDac[i][0], hostDac[i][1], hostDac[i][2]}; }
Rgb pal(int i) { return {gPal[i].r, gPal[i].g, gPal[i].b}; }
Rgb bild(int k) { return {bildFarger[k].RGB.r, bildFarger[k].RGB.g, bildFarger[k].RGB.b}; }
bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
void PrintTo(Rgb c, std::ostream* os) { *os << "(" << c.r << "," << c.g << "," << c.b << ")"; }

class PaletteTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostOptions opt;
        opt.headless = true;
        char why[200];
        ASSERT_TRUE(hostOpen(opt, why, sizeof why)) << why;
        hostHeadlessSetEndHook(noEnd);
        gAntMBut = 3;
        gSetStartPalette();
        gInitPal();
        gSetAllRGB();
    }
    void TearDown() override { hostClose(); }
};

// ---- default palette and start values

TEST_F(PaletteTest, DefaultPaletteIsTheVgaTable) {
    struct { int i; Rgb c; } known[] = {
        {0, {0, 0, 0}},      {1, {0, 0, 42}},     {6, {42, 21, 0}},    {7, {42, 42, 42}},
        {8, {21, 21, 21}},   {15, {63, 63, 63}},  {16, {0, 0, 0}},     {17, {5, 5, 5}},
        {24, {28, 28, 28}},  {31, {63, 63, 63}},  {32, {0, 0, 63}},    {33, {16, 0, 63}},
        {36, {63, 0, 63}},   {37, {63, 0, 47}},   {40, {63, 0, 0}},    {41, {63, 16, 0}},
        {44, {63, 63, 0}},   {48, {0, 63, 0}},    {52, {0, 63, 63}},   {55, {0, 16, 63}},
        {56, {31, 31, 63}},  {80, {45, 45, 63}},  {104, {0, 0, 28}},   {112, {28, 0, 0}},
        {152, {20, 20, 28}}, {176, {0, 0, 16}},   {200, {8, 8, 16}},   {247, {11, 12, 16}},
        {248, {12, 12, 12}}, {251, {50, 50, 50}}, {252, {63, 63, 63}}, {253, {32, 32, 32}},
        {254, {40, 40, 40}}, {255, {63, 63, 63}},
    };
    gSetDefaultPal();
    for (auto& k : known) EXPECT_EQ(pal(k.i), k.c) << "entry " << k.i;
}

TEST_F(PaletteTest, StartValuesFollowTheMouse) {
    EXPECT_EQ(gAntPalUsedBlock, 1);
    EXPECT_EQ(gPalUsedBlockNr, 0);
    ASSERT_EQ(gPalUsedBlock[0].antPal, 16);
    for (int i = 0; i < 16; i++) EXPECT_EQ(gPalUsedBlock[0].colNr[i], i);
    EXPECT_EQ(gBCol, 0);
    struct { int buttons; int16_t left, right, middle; } cases[] = {
        {1, 15, -1, -1}, {2, 15, 0, -1}, {3, 15, 0, 8}};
    for (auto& c : cases) {
        gAntMBut = static_cast<int16_t>(c.buttons);
        gSetStartPalette();
        EXPECT_EQ(gPalBtn[0], c.left) << c.buttons;
        EXPECT_EQ(gPalBtn[1], c.right) << c.buttons;
        EXPECT_EQ(gPalBtn[2], c.middle) << c.buttons;
    }
}

// ---- the four shared entries

TEST_F(PaletteTest, InitPalKeepsThePicturesColoursAside) {
    gSetDefaultPal();
    gPal[0] = {1, 2, 3};
    gPal[255] = {4, 5, 6};
    hostSetDac(255, 9, 9, 9);
    gInitPal();
    EXPECT_EQ(gPXBildColFunc, 1);
    EXPECT_EQ(bild(0), (Rgb{1, 2, 3}));
    EXPECT_EQ(bild(3), (Rgb{4, 5, 6}));
    EXPECT_EQ(bild(2), (Rgb{40, 40, 40}));  // the default palette's own 254
    EXPECT_EQ(pal(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(pal(255), (Rgb{63, 63, 63}));
    EXPECT_EQ(dac(255), (Rgb{9, 9, 9})) << "the display is dark at this point and stays so";
}

TEST_F(PaletteTest, SetRgbOnASharedEntryWhileInterfaceColoursShow) {
    gPal[254] = {10, 20, 30};
    gSetRGB(254, gPal[254]);
    EXPECT_EQ(dac(254), (Rgb{10, 20, 30}));
    EXPECT_EQ(bild(2), (Rgb{10, 20, 30}));

    PXBildColToggle();
    EXPECT_EQ(gPXBildColFunc, 0);
    EXPECT_EQ(dac(254), (Rgb{10, 20, 30}));
    EXPECT_EQ(pal(254), (Rgb{10, 20, 30}));

    PXBildColToggle();
    EXPECT_EQ(gPXBildColFunc, 1);
    EXPECT_EQ(dac(254), (Rgb{40, 40, 40}));
    EXPECT_EQ(pal(254), (Rgb{40, 40, 40}));
    EXPECT_EQ(bild(2), (Rgb{10, 20, 30}));
}

TEST_F(PaletteTest, SetRgbOnAnOrdinaryEntryLeavesThePicturesColours) {
    Rgb before[4];
    for (int k = 0; k < 4; k++) before[k] = bild(k);
    gSetRGB(100, palStruct{1, 2, 3});
    EXPECT_EQ(dac(100), (Rgb{1, 2, 3}));
    for (int k = 0; k < 4; k++) EXPECT_EQ(bild(k), before[k]);
    gSetRGB(-1, palStruct{1, 2, 3});
    gSetRGB(256, palStruct{1, 2, 3});
}

TEST_F(PaletteTest, ClearPalGivesSharedEntriesTheirInterfaceColour) {
    gClearPal(253, 1);
    EXPECT_EQ(pal(253), (Rgb{32, 32, 32}));
    EXPECT_EQ(dac(253), (Rgb{32, 32, 32}));
    EXPECT_EQ(bild(1), (Rgb{32, 32, 32}));

    gClearPal(40, 0);
    EXPECT_EQ(pal(40), (Rgb{0, 0, 0}));
    EXPECT_EQ(dac(40), (Rgb{63, 0, 0})) << "setRGB 0 leaves the display alone";
    gClearPal(40, 1);
    EXPECT_EQ(dac(40), (Rgb{0, 0, 0}));
    gClearPal(300, 1);
}

// Palettes are stored with the picture's colours: the mode goes off without touching the
// display, and back on with it.
TEST_F(PaletteTest, SaveBracketShowsThePicturesColoursOnlyInGPal) {
    gPal[0] = {7, 8, 9};
    gSetRGB(0, gPal[0]);
    gSetPXBildColFunc(1, 1);
    ASSERT_EQ(dac(0), (Rgb{0, 0, 0}));

    int previous = gPXBildColFunc;
    gSetPXBildColFunc(0, 0);
    EXPECT_EQ(pal(0), (Rgb{7, 8, 9}));
    EXPECT_EQ(pal(255), (Rgb{63, 63, 63}));  // the default palette's own white
    EXPECT_EQ(dac(0), (Rgb{0, 0, 0}));
    gSetPXBildColFunc(previous, 1);
    EXPECT_EQ(gPXBildColFunc, 1);
    EXPECT_EQ(pal(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(bild(0), (Rgb{7, 8, 9}));
    EXPECT_EQ(mouseShowFlag, -1) << "hide and show balance";
}

// ---- display table as a whole

TEST_F(PaletteTest, CopyAllPalettWritesOnlyDifferingEntries) {
    static palStruct dest[256], src[256];
    for (int i = 0; i < 256; i++) dest[i] = src[i] = {1, 1, 1};
    src[5] = {2, 3, 4};
    src[254] = {5, 5, 5};
    hostSetDac(6, 60, 60, 60);  // equal in both: must not be rewritten
    Rgb bild254 = bild(2);
    gCopyAllPalett(dest, src);
    EXPECT_EQ(dac(5), (Rgb{2, 3, 4}));
    EXPECT_EQ(dac(254), (Rgb{5, 5, 5}));
    EXPECT_EQ(dac(6), (Rgb{60, 60, 60}));
    EXPECT_EQ(std::memcmp(dest, src, sizeof dest), 0);
    EXPECT_EQ(bild(2), bild254);
}

TEST_F(PaletteTest, ResetAndSetAll) {
    gResetAllRGB();
    for (int i = 0; i < 256; i++) ASSERT_EQ(dac(i), (Rgb{0, 0, 0})) << i;
    EXPECT_EQ(pal(40), (Rgb{63, 0, 0}));
    gSetAllRGB();
    for (int i = 0; i < 256; i++) ASSERT_EQ(dac(i), pal(i)) << i;
}

// Ten fades of 64 steps of 4000 us are 2.56 s: 46 whole ticks of the virtual clock (63 or 65
// steps would give 45 or 47).
TEST_F(PaletteTest, FadeReachesThePaletteIn64Waits) {
    long t0 = hostClock();
    for (int n = 0; n < 10; n++) {
        gResetAllRGB();
        gFadeUpAllRGB();
        for (int i = 0; i < 256; i++) ASSERT_EQ(dac(i), pal(i)) << i;
    }
    EXPECT_EQ(hostClock() - t0, 46);
}

TEST_F(PaletteTest, FadeOfABlackPaletteTakesAsLong) {
    std::memset(gPal, 0, sizeof gPal);
    long t0 = hostClock();
    for (int n = 0; n < 10; n++) gFadeUpAllRGB();
    EXPECT_EQ(hostClock() - t0, 46);
    for (int i = 0; i < 256; i++) ASSERT_EQ(dac(i), (Rgb{0, 0, 0})) << i;
}

// ---- mouse-button colours

TEST_F(PaletteTest, GetPalColTakesTheFirstButtonWithAColour) {
    gPalBtn[0] = 15; gPalBtn[1] = 0; gPalBtn[2] = 8;
    struct { int btn; int col; } cases[] = {
        {0, -1}, {1, 15}, {2, 0}, {3, 15}, {4, 8}, {6, 0}, {7, 15}};
    for (auto& c : cases) EXPECT_EQ(gGetPalCol(c.btn), c.col) << "buttons " << c.btn;

    gAntMBut = 2;
    gJusteraPalBtn();
    EXPECT_EQ(gPalBtn[2], -1);
    EXPECT_EQ(gGetPalCol(4), -1);
    EXPECT_EQ(gGetPalCol(5), 15);
}

TEST_F(PaletteTest, JusteraPalBtnGivesNewButtonsColourZero) {
    gPalBtn[0] = 15; gPalBtn[1] = -1; gPalBtn[2] = -1;
    gAntMBut = 3;
    gJusteraPalBtn();
    EXPECT_EQ(gPalBtn[0], 15);
    EXPECT_EQ(gPalBtn[1], 0);
    EXPECT_EQ(gPalBtn[2], 0);
    gAntMBut = 1;
    gJusteraPalBtn();
    EXPECT_EQ(gPalBtn[0], 15);
    EXPECT_EQ(gPalBtn[1], -1);
    EXPECT_EQ(gPalBtn[2], -1);
}

TEST_F(PaletteTest, SetPalColSetsEveryPressedButton) {
    gPalBtn[0] = 15; gPalBtn[1] = 0; gPalBtn[2] = 8;
    gSetPalCol(5, 99);
    EXPECT_EQ(gPalBtn[0], 99);
    EXPECT_EQ(gPalBtn[1], 0);
    EXPECT_EQ(gPalBtn[2], 99);
}

// ---- blocks

TEST_F(PaletteTest, MarkUnmarkRemovesOrAppendsAtTheEnd) {
    palUsedBlockStruct& b = gPalUsedBlock[0];
    markUnmarkColor(3);
    ASSERT_EQ(b.antPal, 15);
    EXPECT_EQ(b.colNr[2], 2);
    EXPECT_EQ(b.colNr[3], 4);
    EXPECT_EQ(b.colNr[14], 15);
    markUnmarkColor(3);
    ASSERT_EQ(b.antPal, 16);
    EXPECT_EQ(b.colNr[15], 3);
    markUnmarkColor(15);
    EXPECT_EQ(b.antPal, 15);
    EXPECT_EQ(b.colNr[14], 3);

    gPalUsedBlockNr = 1;
    gPalUsedBlock[1].antPal = 0;
    markUnmarkColor(200);
    EXPECT_EQ(gPalUsedBlock[1].antPal, 1);
    EXPECT_EQ(gPalUsedBlock[1].colNr[0], 200);
    EXPECT_EQ(b.antPal, 15);
}

TEST_F(PaletteTest, MarkUnmarkFillsAndEmptiesAWholeBlock) {
    palUsedBlockStruct& b = gPalUsedBlock[0];
    b.antPal = 0;
    for (int i = 255; i >= 0; i--) markUnmarkColor(i);
    ASSERT_EQ(b.antPal, 256);
    EXPECT_EQ(b.colNr[0], 255);
    EXPECT_EQ(b.colNr[255], 0);
    for (int i = 0; i < 256; i++) markUnmarkColor(i);
    EXPECT_EQ(b.antPal, 0);
    markUnmarkColor(-1);
    markUnmarkColor(256);
    EXPECT_EQ(b.antPal, 0);
}

// ---- shell helpers

TEST(MiscTest, HeaderMagic) {
    char buf[8];
    std::memset(buf, 'x', sizeof buf);
    gSetHeader(buf, "PXB");
    EXPECT_EQ(std::memcmp(buf, "PXBx", 4), 0) << "no terminating NUL is written";
    EXPECT_EQ(gCheckHeader(buf, "PXB"), 0);
    EXPECT_EQ(gCheckHeader(buf, "PXBx"), 0);
    EXPECT_EQ(gCheckHeader(buf, "PXC"), 1);
    EXPECT_EQ(gCheckHeader("PX", "PXB"), 1);
    EXPECT_EQ(gCheckHeader(buf, ""), 0);
}

TEST(MiscTest, BitsAndArrows) {
    for (int i = 0; i < 8; i++) EXPECT_EQ(gBits[i], 1 << i);
    EXPECT_STREQ(gPilL, "\x11");
    EXPECT_STREQ(gPilR, "\x10");
    EXPECT_STREQ(gPilU, "\x1e");
    EXPECT_STREQ(gPilD, "\x1f");
}

// Every key is followed by Esc: the poll must see nothing but 0 until the Esc arrives, so an
// extended key whose second code reads as "f" (Ctrl+F9 is 0, 102) proves both codes are taken.
TEST(MiscTest, WorkDialogKeys) {
    struct { const char* key; int want; } cases[] = {
        {"esc", 1}, {"f", 2}, {"F", 2}, {"g", 0}, {"enter", 0}, {"ctrl+f9", 0}, {"up", 0}};
    for (auto& c : cases) {
        HostOptions opt;
        opt.headless = true;
        char why[200];
        ASSERT_TRUE(hostOpen(opt, why, sizeof why)) << why;
        hostHeadlessSetEndHook(noEnd);
        std::string script = std::string("key ") + c.key + "\n";
        if (c.want == 0) script += "key esc\n";
        hostHeadlessFeed(script.c_str());
        int first = 0, polls = 0;
        while (first == 0 && polls < 100000) {
            first = gCheckWDKeyb();
            polls++;
        }
        EXPECT_EQ(first, c.want == 0 ? 1 : c.want) << c.key;
        EXPECT_EQ(hostKbhit(), false) << c.key;
        hostClose();
    }
}

}  // namespace
