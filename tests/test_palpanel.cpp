// The palette panel and the palette editor. The panel is driven through the real program run
// headless (start palette: one block of colours 0..15, left button 15) and, for blocks of other
// sizes and a two-button mouse, in process on the headless host with the panel polled as the
// main loop polls it. The editor runs in process: a script clicks, types and ends it with
// "Okej" or "Avbryt", or ends while it is open and the screen is read as it was then.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/graph.h"
#include "display/mouse.h"
#include "host/host.h"
#include "palette/palette.h"
#include "palette/palpanel.h"
#include "support/harness.h"
#include "support/inprocess.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

// [SECTION] reading the screen

struct ScriptEnd {};
std::vector<uint8_t> endScreen;  // video memory as it was when a script ended

void endHook()
{
    endScreen.assign(hostVram, hostVram + kScreenW * kScreenH);
    throw ScriptEnd{};
}

// The same questions of a screenshot or of video memory.
struct Skarm {
    const uint8_t* px;
    int at(int x, int y) const { return px[y * kScreenW + x]; }
};
Skarm vram() { return {hostVram}; }
Skarm slutSkarm() { return {endScreen.data()}; }
Skarm av(const Shot& s) { return {s.px.data()}; }

// The panel's hatch: a diagonal of colour 255 on 0, one byte per row 0x11, 0x22, 0x44, 0x88.
bool hatchad(Skarm s, int x1, int y1, int x2, int y2)
{
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) {
            const int rad = (0x11 << (y & 3)) & 0xFF;
            const int c = (rad >> (7 - (x & 7))) & 1 ? 255 : 0;
            if (s.at(x, y) != c)
                return false;
        }
    return true;
}

bool fylld(Skarm s, int x1, int y1, int x2, int y2, int c)
{
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            if (s.at(x, y) != c)
                return false;
    return true;
}

// A disabled button has every second pixel of its face forced to the face colour; an enabled
// arrow's dark label shows through that raster.
bool grayad(Skarm s, int bx, int y, int len)
{
    const int x2 = bx + len * 8 + 6, y2 = y + 12;
    for (int yy = y + 2; yy <= y2; yy++)
        for (int x = bx + 2 + ((yy - y) & 1); x <= x2; x += 2)
            if (s.at(x, yy) != 254)
                return false;
    return true;
}

// Strip swatch i and mouse-button box p.
bool rutaFarg(Skarm s, int i, int c) { return fylld(s, 56 + 17 * i, 346, 71 + 17 * i, 361, c); }
bool rutaHatch(Skarm s, int i) { return hatchad(s, 56 + 17 * i, 346, 71 + 17 * i, 361); }
bool boxFarg(Skarm s, int p, int c) { return fylld(s, 38 + 17 * p, 368, 53 + 17 * p, 383, c); }
bool boxHatch(Skarm s, int p) { return hatchad(s, 38 + 17 * p, 368, 53 + 17 * p, 383); }

constexpr int kStripV = 36, kStripH = 330, kStripY = 346, kBlockY = 368;
constexpr int kBlockV = 278, kBlockH = 330;

// The read-out (10,350)-(34,357) as its pixels.
std::vector<uint8_t> lasAvlasning(Skarm s)
{
    std::vector<uint8_t> v;
    for (int y = 350; y <= 357; y++)
        for (int x = 10; x <= 34; x++)
            v.push_back(static_cast<uint8_t>(s.at(x, y)));
    return v;
}

// What the read-out looks like with n in it (-1: blank), drawn aside and put back.
std::vector<uint8_t> avlasningMed(int n)
{
    std::vector<uint8_t> spar(hostVram, hostVram + kScreenW * kScreenH);
    if (n < 0)
        gSuddaPalNrText();
    else
        gSkrivPalNrText(n);
    std::vector<uint8_t> v = lasAvlasning(vram());
    std::memcpy(hostVram, spar.data(), spar.size());
    return v;
}

// The text of the block-number field (296,368) as the font draws it, compared to a fresh
// rendering of the expected text.
bool faltVisar(Skarm s, int x, int y, int len, const char* text)
{
    std::vector<uint8_t> spar(hostVram, hostVram + kScreenW * kScreenH);
    setfillstyle(SOLID_FILL, 0);
    bar(x + 2, y + 2, x + len * 8 + 14, y + 12);
    setcolor(255);
    outtextxy(x + 5, y + 4, text);
    bool lika = true;
    for (int yy = y + 2; yy <= y + 12; yy++)
        for (int xx = x + 2; xx <= x + len * 8 + 14; xx++)
            lika = lika && hostVram[yy * kScreenW + xx] == s.at(xx, yy);
    std::memcpy(hostVram, spar.data(), spar.size());
    return lika;
}

// The background colour the graphics device gives clear bits of a fill pattern.
int bakgrundIBilder()
{
    const char tom[8] = {};
    setfillpattern(tom, 1);
    bar(0, 0, 0, 0);
    return hostVram[0];
}

// [SECTION] the panel in the real program

// Without an icon file the program starts with a notice that a key takes away.
constexpr const char* kStart = "key enter\nmove 600 470\n";

std::string shotLine(const TempDir& d, int n) { return "screenshot " + d.file(std::to_string(n) + ".png") + "\n"; }

Shot lasShot(const TempDir& d, int n)
{
    Shot s;
    EXPECT_TRUE(readShot(d.file(std::to_string(n) + ".png"), s)) << "shot " << n;
    return s;
}

TEST(PalpanelProgram, StartPanel)
{
    TempDir d;
    Shot s = runAndShoot(kStart, d);
    ASSERT_EQ(s.w, 640);
    Skarm k = av(s);
    for (int i = 0; i < 16; i++)
        EXPECT_TRUE(rutaFarg(k, i, i)) << "swatch " << i;
    EXPECT_TRUE(grayad(k, kStripV, kStripY, 1));  // all 16 colours shown: nothing to scroll
    EXPECT_TRUE(grayad(k, kStripH, kStripY, 1));
    EXPECT_TRUE(grayad(k, kBlockV, kBlockY, 1));  // one block
    EXPECT_TRUE(grayad(k, kBlockH, kBlockY, 1));
    // Boxes sit like the buttons on the mouse: left, middle, right.
    EXPECT_TRUE(boxFarg(k, 0, 15));
    EXPECT_TRUE(boxFarg(k, 1, 8));
    EXPECT_TRUE(boxFarg(k, 2, 0));
    EXPECT_EQ(k.at(54, 344), 255);  // strip frame
    EXPECT_EQ(k.at(328, 363), 255);
    EXPECT_EQ(k.at(36, 366), 255);  // box frame
    EXPECT_EQ(k.at(89, 385), 255);
    EXPECT_EQ(k.at(101, 375), 0);   // "PX Färger" is marked
    EXPECT_EQ(k.at(100, 375), 0);
}

// Function keys choose a colour of the block for the left button; indices past the block's
// end (16 colours) change nothing. A click with either button takes a swatch's colour.
TEST(PalpanelProgram, KeysAndClicksChooseColours)
{
    struct Fall { const char* steg; int vanster, mitten, hoger; };
    const Fall fall[] = {
        {"key f1\n", 0, 8, 0},
        {"key f10\n", 9, 8, 0},
        {"key shift+f1\n", 10, 8, 0},
        {"key shift+f6\n", 15, 8, 0},
        {"key shift+f7\n", 15, 8, 0},       // index 16: past the end
        {"key ctrl+f1\n", 15, 8, 0},
        {"key alt+f10\n", 15, 8, 0},
        {"click 130 354\n", 4, 8, 0},        // swatch 4
        {"click 130 354 right\n", 4, 8, 4},
        {"click 215 354 middle\n", 4, 9, 4},  // swatch 9
        // Both buttons down on one swatch: both take it.
        {"move 300 354\npress left\npress right\nrelease left\nrelease right\n", 14, 9, 14},
    };
    TempDir d;
    std::string script = kStart;
    for (size_t i = 0; i < std::size(fall); i++)
        script += fall[i].steg + shotLine(d, static_cast<int>(i));
    RunResult r = runPixora(script, d.path);
    ASSERT_EQ(r.status, 0) << r.output;
    for (size_t i = 0; i < std::size(fall); i++) {
        SCOPED_TRACE(fall[i].steg);
        Shot s = lasShot(d, static_cast<int>(i));
        if (s.w != 640)
            continue;
        EXPECT_TRUE(boxFarg(av(s), 0, fall[i].vanster));
        EXPECT_TRUE(boxFarg(av(s), 1, fall[i].mitten));
        EXPECT_TRUE(boxFarg(av(s), 2, fall[i].hoger));
    }
}

// "F" and a click on the check box switch "PX Färger"; the box follows either way.
TEST(PalpanelProgram, PXFargerFollowsKeyAndClick)
{
    TempDir d;
    std::string script = std::string(kStart) + "key f\n" + shotLine(d, 0) + "key F\n" + shotLine(d, 1) +
                         "click 101 375\n" + shotLine(d, 2) + "click 101 375\n" + shotLine(d, 3);
    RunResult r = runPixora(script, d.path);
    ASSERT_EQ(r.status, 0) << r.output;
    const int markerad[] = {0, 1, 0, 1};
    for (int i = 0; i < 4; i++) {
        Shot s = lasShot(d, i);
        if (s.w == 640) {
            EXPECT_EQ(s.at(96, 370), markerad[i] ? 0 : 254) << "step " << i;  // the cross,
            EXPECT_EQ(s.at(106, 370), markerad[i] ? 0 : 254) << "step " << i; // off the pointer
        }
    }
}

// [SECTION] the panel in process

class PalpanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess(endHook));
    }
    void TearDown() override
    {
        stangInprocess();
    }

    // Start state for a mouse with the given buttons, then the panel drawn.
    void starta(int knappar = 3)
    {
        gAntMBut = static_cast<int16_t>(knappar);
        gSetStartPalette();
        gInitPal();
        gSetAllRGB();
    }

    // The current block holds n colours, 100, 101, ...
    void block(int n)
    {
        gPalUsedBlock[gPalUsedBlockNr].antPal = static_cast<int16_t>(n);
        for (int i = 0; i < n; i++)
            gPalUsedBlock[gPalUsedBlockNr].colNr[i] = static_cast<uint8_t>(100 + i);
        gRitaNyPalUsed();
    }

    // Plays a script while the panel is polled and its keys offered, as in the main loop.
    void spelaPanel(const char* script)
    {
        hostHeadlessFeed(script);
        try {
            for (;;) {
                gCheckPalThings();
                if (hostKbhit()) {
                    int ext = 0, ch = hostGetch();
                    if (ch == 0) {
                        ext = 1;
                        ch = hostGetch();
                    }
                    gCheckPalKeyb(ext, ch);
                }
            }
        } catch (const ScriptEnd&) {
        }
    }

    // Runs the editor over a script that must end it.
    void spelaEditor(const char* script)
    {
        hostHeadlessFeed(script);
        try {
            gPalett();
        } catch (const ScriptEnd&) {
            ADD_FAILURE() << "the editor was still open when the script ended";
        }
    }

    // Runs the editor over a script that ends while it is open; endScreen holds the screen.
    void spelaEditorOppen(const char* script)
    {
        hostHeadlessFeed(script);
        try {
            gPalett();
            ADD_FAILURE() << "the editor ended";
        } catch (const ScriptEnd&) {
        }
    }
};

TEST_F(PalpanelTest, StripShowsTheEndOfTheBlock)
{
    struct Fall { int ant, forsta; bool vanster, hoger; };
    const Fall fall[] = {
        {0, 0, false, false}, {5, 0, false, false}, {16, 0, false, false},
        {17, 1, true, false}, {40, 24, true, false}, {256, 240, true, false}};
    starta();
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.ant);
        block(f.ant);
        for (int i = 0; i < 16; i++) {
            if (f.forsta + i < f.ant)
                EXPECT_TRUE(rutaFarg(vram(), i, (100 + f.forsta + i) & 0xFF)) << "swatch " << i;
            else
                EXPECT_TRUE(rutaHatch(vram(), i)) << "swatch " << i;
        }
        EXPECT_EQ(grayad(vram(), kStripV, kStripY, 1), !f.vanster);
        EXPECT_EQ(grayad(vram(), kStripH, kStripY, 1), !f.hoger);
    }
}

// A click steps once; a held arrow steps again after 10 ticks and then every 2; at the limit
// the arrow is disabled and the repetition ends. The steps follow the time held, however the
// clock gets there: one jump of 14 ticks gives what ticks of 10, 2 and 2 give.
TEST_F(PalpanelTest, StripArrowsRepeat)
{
    struct Fall { const char* script; int forsta; bool vanster, hoger; };
    const Fall fall[] = {
        {"click 44 353\n", 23, true, true},
        {"move 44 353\npress\ntick 9\nrelease\n", 23, true, true},
        {"move 44 353\npress\ntick 10\nrelease\n", 22, true, true},
        {"move 44 353\npress\ntick 10\ntick 1\ntick 1\ntick 2\nrelease\n", 20, true, true},
        {"move 44 353\npress\ntick 10\nmove 60 353\ntick 2\nrelease\n", 22, true, true},
        {"move 44 353\npress\ntick 14\nrelease\n", 20, true, true},
        {"move 44 353\npress\ntick 10\ntick 5\nrelease\n", 20, true, true},
        {"move 44 353\npress\ntick 200\nrelease\n", 0, false, true},  // runs to the start
        {"click 338 353\n", 24, true, false},  // at the end already: disabled
    };
    starta();
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.script);
        block(40);
        spelaPanel(f.script);
        for (int i = 0; i < 16; i++)
            EXPECT_TRUE(rutaFarg(vram(), i, 100 + f.forsta + i)) << "swatch " << i;
        EXPECT_EQ(grayad(vram(), kStripV, kStripY, 1), !f.vanster);
        EXPECT_EQ(grayad(vram(), kStripH, kStripY, 1), !f.hoger);
    }
    // Held long enough, it runs to the start and stops there.
    block(20);
    spelaPanel("move 44 353\npress\ntick 10\ntick 2\ntick 2\ntick 2\ntick 2\ntick 2\nrelease\n");
    EXPECT_TRUE(rutaFarg(vram(), 0, 100));
    EXPECT_TRUE(grayad(vram(), kStripV, kStripY, 1));
    EXPECT_FALSE(grayad(vram(), kStripH, kStripY, 1));
}

// The read-out names the colour under the pointer in the strip or in a box, and goes blank
// over hatched slots and elsewhere; a click on a hatched slot changes nothing.
TEST_F(PalpanelTest, ReadoutAndHatchedSlots)
{
    struct Fall { const char* script; int visar, vanster; };
    const Fall fall[] = {
        {"move 58 350\n", 100, 15},
        {"move 126 360\n", 104, 15},   // last of the 5
        {"move 141 355\n", -1, 15},    // first hatched slot
        {"click 160 355\n", -1, 15},
        {"move 40 370\n", 15, 15},     // left button's box
        {"move 60 370\n", 8, 15},      // middle
        {"move 87 384\n", 0, 15},      // right
        {"move 88 370\n", -1, 15},     // on the frame
        {"move 58 350\nmove 300 300\n", -1, 15},
        {"click 75 355\n", 101, 101},
    };
    starta();
    block(5);
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.script);
        spelaPanel(f.script);
        EXPECT_EQ(lasAvlasning(vram()), avlasningMed(f.visar));
        EXPECT_EQ(gPalBtn[0], f.vanster);
    }
}

// F1-F10 alone, with Shift, Ctrl and Alt reach the block's first 40 colours.
TEST_F(PalpanelTest, FunctionKeysReachFortyColours)
{
    struct Fall { int ant; const char* tangent; int vanster; };
    const Fall fall[] = {
        {40, "f1", 100},      {40, "shift+f10", 119}, {40, "ctrl+f5", 124},
        {40, "alt+f1", 130},  {40, "alt+f10", 139},   {39, "alt+f10", 15},
        {39, "alt+f9", 138},  {5, "f6", 15},          {0, "f1", 15},
    };
    starta();
    for (const Fall& f : fall) {
        SCOPED_TRACE(testing::Message() << f.ant << " " << f.tangent);
        gPalBtn[0] = 15;
        gRitaPalBtn();
        block(f.ant);
        spelaPanel((std::string("key ") + f.tangent + "\n").c_str());
        EXPECT_EQ(gPalBtn[0], f.vanster);
        EXPECT_TRUE(boxFarg(vram(), 0, f.vanster));
        EXPECT_EQ(gPalBtn[1], 0);
    }
}

TEST_F(PalpanelTest, TwoButtonMouseHatchesTheMiddleBox)
{
    starta(2);
    EXPECT_EQ(gPalBtn[2], -1);
    EXPECT_TRUE(boxFarg(vram(), 0, 15));
    EXPECT_TRUE(boxHatch(vram(), 1));
    EXPECT_TRUE(boxFarg(vram(), 2, 0));
    spelaPanel("move 60 370\n");
    EXPECT_EQ(lasAvlasning(vram()), avlasningMed(-1));
    // The buttons it has still take colours; the box stays hatched.
    spelaPanel("click 75 354 right\n");
    EXPECT_EQ(gPalBtn[1], 1);
    EXPECT_EQ(gPalBtn[2], -1);
    EXPECT_TRUE(boxHatch(vram(), 1));
    EXPECT_TRUE(boxFarg(vram(), 2, 1));
}

// The block number: arrows, and the field with clamping; Tab edits it again.
TEST_F(PalpanelTest, BlockNumberArrowsAndField)
{
    starta();
    gAntPalUsedBlock = 3;
    for (int b = 0; b < 3; b++) {
        gPalUsedBlock[b].antPal = 1;
        gPalUsedBlock[b].colNr[0] = static_cast<uint8_t>(200 + b);
    }
    gSetBlockNr(7);
    EXPECT_EQ(gPalUsedBlockNr, 2);
    struct Fall { const char* script; int nr; };
    const Fall fall[] = {
        {"", 2},
        {"click 285 375\n", 1},
        {"click 285 375\n", 0},
        {"click 285 375\n", 0},
        {"click 337 375\n", 1},
        {"click 320 375\nkey esc\ntype 2\nkey enter\n", 2},
        {"click 320 375\nkey esc\ntype 99\nkey enter\n", 2},
        {"click 320 375\nkey esc\ntype 0\nkey tab\nkey esc\ntype 1\nkey enter\n", 1},
        {"click 320 375\nkey esc\nkey enter\n", 0},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.script);
        spelaPanel(f.script);
        EXPECT_EQ(gPalUsedBlockNr, f.nr);
        EXPECT_TRUE(rutaFarg(vram(), 0, 200 + f.nr));
        EXPECT_TRUE(faltVisar(vram(), 296, 368, 2, std::to_string(f.nr).c_str()));
        EXPECT_EQ(grayad(vram(), kBlockV, kBlockY, 1), f.nr == 0);
        EXPECT_EQ(grayad(vram(), kBlockH, kBlockY, 1), f.nr == 2);
    }
}

// [SECTION] the palette editor

int cellX(int c) { return 9 * (c % 32) + 49; }
int cellY(int c) { return 9 * (c / 32) + 46; }
std::string klickCell(int c, const char* knapp = "") { return "click " + std::to_string(cellX(c)) + " " + std::to_string(cellY(c)) + " " + knapp + "\n"; }

constexpr const char* kOkej = "click 300 328\n";
constexpr const char* kAvbryt = "click 240 328\n";

bool iBlock(int b, int c)
{
    for (int i = 0; i < gPalUsedBlock[b].antPal; i++)
        if (gPalUsedBlock[b].colNr[i] == c)
            return true;
    return false;
}

TEST_F(PalpanelTest, EditorShowsPaletteAndBlock)
{
    starta();
    gPalBtn[0] = 40;
    spelaEditorOppen("move 200 100\n");
    Skarm s = slutSkarm();
    for (int c : {0, 15, 16, 40, 255}) {
        SCOPED_TRACE(c);
        const int x0 = 9 * (c % 32), y0 = 9 * (c / 32);
        EXPECT_TRUE(fylld(s, x0 + 47, y0 + 44, x0 + 51, y0 + 48, c));
        EXPECT_EQ(s.at(x0 + 45, y0 + 42), c < 16 ? 255 : 0);
        EXPECT_EQ(s.at(x0 + 53, y0 + 50), c < 16 ? 255 : 0);
    }
    EXPECT_TRUE(fylld(s, 45, 134, 150, 239, 40));  // the current colour is the left button's
    EXPECT_TRUE(fylld(s, 304, 269, 333, 283, 0));
    EXPECT_TRUE(faltVisar(s, 97, 249, 3, "40"));
    EXPECT_TRUE(faltVisar(s, 101, 281, 2, "63"));  // colour 40 is (63,0,0)
    EXPECT_TRUE(faltVisar(s, 101, 301, 2, "0"));
    EXPECT_TRUE(faltVisar(s, 236, 199, 2, "0"));
    EXPECT_TRUE(grayad(s, 135, 281, 1));   // R at 63
    EXPECT_TRUE(grayad(s, 83, 301, 1));    // G at 0
    EXPECT_TRUE(grayad(s, 218, 199, 1));   // one block
    EXPECT_TRUE(grayad(s, 270, 199, 1));
    EXPECT_TRUE(grayad(s, 218, 269, 1));   // background colour 0
    EXPECT_TRUE(grayad(s, 170, 239, 20));  // "Radera Block" with one block
    EXPECT_FALSE(grayad(s, 170, 219, 20));
}

// One press on the current colour's cell only selects; a second one within 5 ticks marks
// or unmarks it in the block.
TEST_F(PalpanelTest, EditorDoubleClickInGrid)
{
    struct Fall { std::string script; int t; bool i20, i5; int antPal; };
    const std::string c20 = klickCell(20), c5 = klickCell(5);
    const Fall fall[] = {
        {c20, 20, false, true, 16},
        {c20 + c20, 20, true, true, 17},
        {c20 + "tick 4\n" + c20, 20, true, true, 17},
        {c20 + "tick 5\n" + c20, 20, false, true, 16},
        {c20 + c20 + c20, 20, false, true, 16},  // every quick press after the first toggles
        {"move " + std::to_string(cellX(20)) + " 46\npress\ntick 3\nrelease\n", 20, false, true, 16},
        {c5 + c5, 5, false, false, 15},
        {c20 + klickCell(21) + c20, 20, false, true, 16},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.script);
        starta();
        spelaEditor((f.script + kOkej).c_str());
        EXPECT_EQ(gPalBtn[0], f.t);
        EXPECT_EQ(iBlock(0, 20), f.i20);
        EXPECT_EQ(iBlock(0, 5), f.i5);
        EXPECT_EQ(gPalUsedBlock[0].antPal, f.antPal);
        EXPECT_TRUE(rutaFarg(vram(), 0, gPalUsedBlock[0].antPal > 16 ? 1 : 0));
    }
}

// Typed values are clamped; Tab and Shift+Tab move between the fields.
TEST_F(PalpanelTest, EditorFieldsClampAndTab)
{
    const std::string R = "click 110 288\nkey esc\ntype ", G = "click 110 308\nkey esc\ntype ",
                      B = "click 110 328\nkey esc\ntype ", F = "click 110 256\nkey esc\ntype ",
                      BL = "click 250 206\nkey esc\ntype ", BC = "click 250 276\nkey esc\ntype ";
    TempDir d;
    const std::string bild = d.file("editor.png");
    const std::string tab = "\nkey tab\nkey esc\ntype ", btab = "\nkey shift+tab\nkey esc\ntype ";
    struct Fall { std::string script; int t, farg, r, g, b, bcol; };
    const Fall fall[] = {
        {R + "99\nkey enter\n", 1, 1, 63, 0, 42, 0},
        {R + "-5\nkey enter\n", 1, 1, 0, 0, 42, 0},
        {F + "300\nkey enter\n", 255, 1, 0, 0, 42, 0},
        {R + "10" + tab + "20" + tab + "30\nkey enter\n", 1, 1, 10, 20, 30, 0},
        {B + "5" + tab + "2\nkey enter\n", 2, 1, 0, 0, 5, 0},
        {F + "4" + tab + "7\nkey enter\n", 4, 4, 7, 0, 0, 0},     // colour -> R
        {R + "1" + btab + "3\nkey enter\n", 3, 1, 1, 0, 42, 0},   // R -> colour
        {BL + "0" + btab + "6\nkey enter\n", 6, 1, 0, 0, 42, 0},  // block -> colour
        {BL + "0" + tab + "9\nkey enter\n", 1, 1, 9, 0, 42, 0},   // block -> R
        {BC + "300" + tab + "8\nkey enter\n", 1, 1, 8, 0, 42, 255},  // background -> R
        {BC + "12" + btab + "5\nkey enter\n", 1, 1, 0, 0, 42, 12},   // background -> block
        {BC + "abc\nkey enter\n", 1, 1, 0, 0, 42, 0},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.script);
        starta();
        gPalBtn[0] = 1;  // colour 1 is (0,0,42)
        spelaEditor((f.script + "screenshot " + bild + "\n" + kOkej).c_str());
        EXPECT_EQ(gPal[f.farg].r, f.r);
        EXPECT_EQ(gPal[f.farg].g, f.g);
        EXPECT_EQ(gPal[f.farg].b, f.b);
        EXPECT_EQ(hostDac[f.farg][0], f.r);
        EXPECT_EQ(hostDac[f.farg][2], f.b);
        EXPECT_EQ(gBCol, f.bcol);
        EXPECT_EQ(gPalUsedBlockNr, 0);
        Shot s;
        ASSERT_TRUE(readShot(bild, s));
        EXPECT_TRUE(faltVisar(av(s), 97, 249, 3, std::to_string(f.t).c_str()));
        EXPECT_TRUE(faltVisar(av(s), 101, 281, 2, std::to_string(gPal[f.t].r).c_str()));
        EXPECT_TRUE(faltVisar(av(s), 236, 269, 3, std::to_string(f.bcol).c_str()));
        EXPECT_TRUE(fylld(av(s), 45, 134, 150, 239, f.t));
    }
}

// The R, G, B arrows change the colour live and repeat like the panel's arrows.
TEST_F(PalpanelTest, EditorArrowsRepeat)
{
    struct Fall { const char* script; int r, t, bcol; };
    const Fall fall[] = {
        {"click 143 288\n", 1, 1, 0},
        {"move 143 288\npress\ntick 10\ntick 2\nrelease\n", 3, 1, 0},
        {"move 143 288\npress\ntick 16\nrelease\n", 5, 1, 0},
        {"move 143 288\npress\ntick 500\nrelease\n", 63, 1, 0},  // stops at the limit
        {"click 90 288\n", 0, 1, 0},  // at 0 the arrow is disabled
        {"click 147 256\nclick 147 256\n", 0, 3, 0},
        {"move 285 276\npress\ntick 10\ntick 2\ntick 2\nrelease\n", 0, 1, 4},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.script);
        starta();
        gPalBtn[0] = 1;
        spelaEditor((std::string(f.script) + kOkej).c_str());
        EXPECT_EQ(gPal[1].r, f.r);
        EXPECT_EQ(hostDac[1][0], f.r);
        EXPECT_EQ(gBCol, f.bcol);
        EXPECT_EQ(bakgrundIBilder(), f.bcol);  // "Okej" hands it to the graphics device
    }
}

// "Nytt Block" copies the current block to a new last one; "Radera Block" removes the
// current one. Both disable themselves at their limit.
TEST_F(PalpanelTest, EditorNewAndDeleteBlock)
{
    const char* nytt = "click 200 226\n";
    const char* radera = "click 200 246\n";
    TempDir d;
    const std::string bild = d.file("editor.png");
    struct Fall { int ant, nr; const char* script; int antEfter, nrEfter; std::vector<int> forsta; };
    const Fall fall[] = {
        {15, 3, nytt, 16, 15, {200, 201, 202, 203}},
        {16, 3, nytt, 16, 3, {200, 201, 202, 203}},
        {2, 0, radera, 1, 0, {201}},
        {3, 2, radera, 2, 1, {200, 201}},
        {3, 1, radera, 2, 1, {200, 202}},
        {1, 0, radera, 1, 0, {200}},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(testing::Message() << f.ant << " blocks, " << f.script);
        starta();
        gAntPalUsedBlock = static_cast<uint8_t>(f.ant);
        for (int b = 0; b < 16; b++) {
            gPalUsedBlock[b].antPal = 1;
            gPalUsedBlock[b].colNr[0] = static_cast<uint8_t>(200 + b);
        }
        gSetBlockNr(f.nr);
        spelaEditor((std::string(f.script) + "screenshot " + bild + "\n" + kOkej).c_str());
        EXPECT_EQ(gAntPalUsedBlock, f.antEfter);
        EXPECT_EQ(gPalUsedBlockNr, f.nrEfter);
        for (size_t b = 0; b < f.forsta.size(); b++)
            EXPECT_EQ(gPalUsedBlock[b].colNr[0], f.forsta[b]) << "block " << b;
        if (f.ant == 15) {
            EXPECT_EQ(gPalUsedBlock[15].colNr[0], 203);
        }
        Shot s;
        ASSERT_TRUE(readShot(bild, s));
        EXPECT_EQ(grayad(av(s), 170, 219, 20), f.antEfter == 16);
        EXPECT_EQ(grayad(av(s), 170, 239, 20), f.antEfter == 1);
        EXPECT_TRUE(faltVisar(av(s), 236, 199, 2, std::to_string(f.nrEfter).c_str()));
        const int c = gPalUsedBlock[f.nrEfter].colNr[0];
        EXPECT_EQ(s.at(9 * (c % 32) + 45, 9 * (c / 32) + 42), 255);  // its cell is framed
        EXPECT_TRUE(rutaFarg(vram(), 0, c));
        EXPECT_TRUE(faltVisar(vram(), 296, 368, 2, std::to_string(f.nrEfter).c_str()));
    }
}

// "Avbryt" takes every change back: colours (display included), blocks, mouse-button
// colours, background colour, "PX Färger" and the picture's own colours of the shared
// entries. "Okej" keeps them.
TEST_F(PalpanelTest, EditorAvbrytUndoesEverything)
{
    const std::string andra =
        klickCell(40) +                                  // current colour 40
        "click 90 288\nclick 90 288\n" +                 // its R down twice
        "click 110 308\nkey esc\ntype 33\nkey enter\n" + // its G typed
        klickCell(7, "right") +                          // right button takes 7
        "click 310 275 right\n" +                        // background colour from it
        "click 285 276\n" +                              // and one up
        "click 200 226\n" +                              // a new block
        "click 200 149\n" +                              // with every colour
        "click 110 256\nkey esc\ntype 254\nkey enter\n" + // the face grey
        "click 90 288\n" +                               // changed while PX Farger is on
        "key f\n";                                       // then shown as it is
    struct Fall { const char* slut; bool behall; };
    const Fall fall[] = {{kAvbryt, false}, {"key esc\n", false}, {kOkej, true}};
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.slut);
        starta();
        bildFarger[2].RGB = {10, 20, 30};
        palStruct pal[256];
        uint8_t dac[256][3];
        palUsedBlockStruct blk[16];
        std::memcpy(pal, gPal, sizeof pal);
        std::memcpy(dac, hostDac, sizeof dac);
        std::memcpy(blk, gPalUsedBlock, sizeof blk);
        spelaEditor((andra + f.slut).c_str());
        if (f.behall) {
            EXPECT_EQ(gPal[40].r, 61);
            EXPECT_EQ(gPal[40].g, 33);
            EXPECT_EQ(hostDac[40][1], 33);
            EXPECT_EQ(gAntPalUsedBlock, 2);
            EXPECT_EQ(gPalUsedBlock[1].antPal, 256);
            EXPECT_EQ(gBCol, 8);
            EXPECT_EQ(gPalBtn[1], 7);
            EXPECT_EQ(gPXBildColFunc, 0);
            EXPECT_EQ(bildFarger[2].RGB.r, 39);
            EXPECT_EQ(hostDac[254][0], 39);
            continue;
        }
        for (int i = 0; i < 256; i++) {
            EXPECT_EQ(std::memcmp(&gPal[i], &pal[i], sizeof pal[i]), 0) << "gPal " << i;
            EXPECT_EQ(std::memcmp(hostDac[i], dac[i], 3), 0) << "display " << i;
        }
        EXPECT_EQ(std::memcmp(gPalUsedBlock, blk, sizeof blk), 0);
        EXPECT_EQ(gAntPalUsedBlock, 1);
        EXPECT_EQ(gPalUsedBlockNr, 0);
        EXPECT_EQ(gBCol, 0);
        EXPECT_EQ(gPalBtn[0], 15);
        EXPECT_EQ(gPalBtn[1], 0);
        EXPECT_EQ(gPalBtn[2], 8);
        EXPECT_EQ(gPXBildColFunc, 1);
        EXPECT_EQ(bildFarger[2].RGB.r, 10);
        EXPECT_EQ(bildFarger[2].RGB.b, 30);
        EXPECT_TRUE(boxFarg(vram(), 0, 15));
        EXPECT_TRUE(boxFarg(vram(), 2, 0));
        for (int i = 0; i < 16; i++)
            EXPECT_TRUE(rutaFarg(vram(), i, i)) << "swatch " << i;
        EXPECT_EQ(vram().at(101, 375), 0);  // the panel's "PX Färger" marked again
    }
}

}  // namespace
