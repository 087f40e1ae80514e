// The image-function menu and its five dialogs. The real program is run headless for the
// menu, its keys and a clip made with the copy command; the transformations, the replacement
// list and the packing are driven in process: a clip is put in place, a script clicks through
// the dialog, and the clip, the list, the palette and the display's colour table are read.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/magnify.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "files/arkiv.h"
#include "host/host.h"
#include "imagefuncs/bildfunc.h"
#include "palette/palette.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"
#include "tools/ritval.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

// ---- [SECTION] the program: menu, keys, a clip from the copy command

// A start-up notice, if one is shown, waits for a key; a spare Enter does nothing in the
// main loop.
const std::string kStart = "key enter\nkey enter\n";

std::string cell(int i, int j) {
    return std::to_string(kMagX1 + kMagPitch * i + 3) + " " + std::to_string(kMagY1 + kMagPitch * j + 3);
}

// A pen line over window row 2, columns 2..8, then the copy command over cells (1,1)..(10,4):
// a 10x4 clip whose row 1 is white in columns 1..7.
const std::string kGorKlipp = "move " + cell(2, 2) + "\npress\nmove " + cell(8, 2) +
                              "\nrelease\nkey 7\nmove " + cell(1, 1) + "\npress\nmove " + cell(10, 4) +
                              "\nrelease\nkey b\n";
const char* kBort = "move 5 475\n";

bool dialogOppen(const Shot& s) { return s.at(100, 200) == 254; }

// Black pixels of the "Vänd" button: its label, which the grey raster of a disabled button
// thins out.
int svartIVand(const Shot& s) {
    int n = 0;
    for (int y = 289; y <= 299; y++)
        for (int x = 367; x <= 483; x++) n += s.at(x, y) == 0;
    return n;
}

TEST(BildfuncProgram, WithoutAClipTheMenuDoesNothing) {
    TempDir dir;
    Shot s = runAndShoot(kStart + "key b\nkey v\nkey O\nclick 400 294\nclick 530 314\n" + kBort, dir);
    EXPECT_FALSE(dialogOppen(s));
    EXPECT_EQ(0, s.at(100, 200));
    // A clip made while the menu is shown enables its buttons on the screen at once.
    Shot t = runAndShoot(kStart + "key b\n" + kGorKlipp + kBort, dir);
    EXPECT_GT(svartIVand(t), svartIVand(s));
}

TEST(BildfuncProgram, QuarterTurnTakenAsTheClipAndWindowPutBack) {
    TempDir dir;
    std::string script = kStart + kGorKlipp + "key o\n" + "click 140 49\nclick 300 328\n" +
                         "key O\n" + kBort + "screenshot " + dir.file("a.png") + "\nkey esc\n" + kBort;
    Shot efter = runAndShoot(script, dir);
    Shot oppen;
    ASSERT_TRUE(readShot(dir.file("a.png"), oppen));
    ASSERT_TRUE(dialogOppen(oppen));
    // The 4x10 clip shown alone at (487,142): the clip's white row 1 is now column 2.
    for (int y = kWinY1; y <= kWinY2; y++)
        for (int x = kWinX1; x <= kWinX2; x++) {
            const bool vit = x == 489 && y >= 143 && y <= 149;
            ASSERT_EQ(vit ? 15 : 0, oppen.at(x, y)) << x << "," << y;
        }
    EXPECT_FALSE(dialogOppen(efter));
    for (int x = 0; x < 12; x++)
        EXPECT_EQ(x >= 2 && x <= 8 ? 15 : 0, efter.at(kWinX1 + x, kWinY1 + 2)) << x;
    EXPECT_EQ(15, efter.at(kMagX1 + 2 * kMagPitch, kMagY1 + 2 * kMagPitch));  // the view back too
}

TEST(BildfuncProgram, AvbrytAfterPackingGivesEveryColourBack) {
    TempDir dir;
    std::string script = kStart + kGorKlipp + kBort + "screenshot " + dir.file("fore.png") +
                         "\nkey l\nclick 150 114\n" + kBort + "screenshot " + dir.file("packad.png") +
                         "\nclick 240 328\n" + kBort;
    Shot efter = runAndShoot(script, dir);
    Shot fore, packad;
    ASSERT_TRUE(readShot(dir.file("fore.png"), fore));
    ASSERT_TRUE(readShot(dir.file("packad.png"), packad));
    EXPECT_NE(0, std::memcmp(fore.pal, packad.pal, sizeof fore.pal));  // packing changed some
    for (int i = 0; i < 256; i++)
        for (int k = 0; k < 3; k++) ASSERT_EQ(fore.pal[i][k], efter.pal[i][k]) << "entry " << i;
}

// ---- [SECTION] in process

struct ScriptEnd {};
std::vector<uint8_t> endScreen;  // video memory as it was when a script ended

void endHook() {
    endScreen.assign(hostVram, hostVram + kScreenW * kScreenH);
    throw ScriptEnd{};
}

// Button centres of the dialogs.
const char* kOkej = "click 300 328\n";
const char* kAvbryt = "click 240 328\n";
const char* kHoris = "click 129 49\n";
const char* kVert = "click 129 69\n";
const char* kVandAterstall = "click 110 99\n";
const char* kVandBild = "click 202 99\n";
const char* kMedurs = "click 140 49\n";
const char* kMoturs = "click 140 69\n";
const char* kHalv = "click 140 89\n";
const char* kRotAterstall = "click 140 129\n";
const char* kNy = "click 50 136\n";
const char* kRadera = "click 50 156\n";
const char* kRaderaAlla = "click 50 176\n";
const char* kNyansera = "click 50 246\n";
const char* kNuFalt = "click 190 186\n";
const char* kNuPlus = "move 222 186\n";
const char* kPacka = "click 150 114\n";

using Bild = std::vector<std::vector<int>>;  // [row][column]

class BildfuncInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess(endHook));
        gSetStartPalette();
        gInitPal();
        gSetAllRGB();
        gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
        gSetStartRitval();
        gFirstInitBildfuncThings();
        gInitMagVar();
        gInitWinVar();
        gInitRKVar();
        gMoveMousePos(5, 475);
        gShowMouse();
        for (int y = kWinY1; y <= kWinY2; y++) std::memset(&hostVram[y * kScreenW + kWinX1], 77, kWinSize);
    }
    void TearDown() override {
        gCloseAllWindows();
        while (mouseShowFlag >= 0) gHideMouse();
        stangInprocess();
    }

    // The clip becomes the picture b.
    static void satKlipp(const Bild& b) {
        const int h = (int)b.size(), w = (int)b[0].size();
        uint8_t* p = gClipImage.ptr;
        p[0] = (uint8_t)(w - 1);
        p[1] = (uint8_t)((w - 1) >> 8);
        p[2] = (uint8_t)(h - 1);
        p[3] = (uint8_t)((h - 1) >> 8);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) p[4 + y * w + x] = (uint8_t)b[y][x];
        gClipImage.size = (uint16_t)imagesize(0, 0, w - 1, h - 1);
        gClipImage.xLen = (uint16_t)w;
        gClipImage.yLen = (uint16_t)h;
        gEnDisBildfuncClip(1);
    }
    static Bild klipp() {
        Bild b(gClipImage.yLen, std::vector<int>(gClipImage.xLen));
        for (int y = 0; y < gClipImage.yLen; y++)
            for (int x = 0; x < gClipImage.xLen; x++) b[y][x] = gClipImage.ptr[4 + y * gClipImage.xLen + x];
        return b;
    }
    // w x h with every pixel different: 10 + x + w*y.
    static Bild monster(int w, int h) {
        Bild b(h, std::vector<int>(w));
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) b[y][x] = 10 + x + w * y;
        return b;
    }

    // Runs function nr over a script that must end it.
    static void kor(int nr, const std::string& script) {
        hostHeadlessFeed((script + kBort).c_str());
        try {
            doBildfuncKnapp(nr);
        } catch (const ScriptEnd&) {
            ADD_FAILURE() << "the dialog was still open when the script ended";
        }
    }
    // Runs function nr over a script that ends while it is open; endScreen holds the screen.
    static void korOppen(int nr, const std::string& script) {
        hostHeadlessFeed((script + kBort).c_str());
        try {
            doBildfuncKnapp(nr);
            ADD_FAILURE() << "the dialog ended";
        } catch (const ScriptEnd&) {
        }
    }

    // Whether the ended screen shows text at (x, y) as the device draws it in colour 0 on 254.
    static ::testing::AssertionResult visarText(int x, int y, const std::string& text) {
        const int w = 8 * (int)text.size(), sx = 0, sy = 440;
        gHideMouse();
        setviewport(0, 0, kScreenW - 1, kScreenH - 1, 0);
        setfillstyle(SOLID_FILL, 254);
        bar(sx, sy, sx + w - 1, sy + 7);
        setcolor(0);
        outtextxy(sx, sy, text.c_str());
        gShowMouse();
        for (int dy = 0; dy < 8; dy++)
            for (int dx = 0; dx < w; dx++)
                if (endScreen[(y + dy) * kScreenW + x + dx] != hostVram[(sy + dy) * kScreenW + sx + dx])
                    return ::testing::AssertionFailure() << "\"" << text << "\" differs at char " << dx / 8;
        return ::testing::AssertionSuccess();
    }

    static bool fonsterOrort() {
        for (int y = kWinY1; y <= kWinY2; y++)
            for (int x = kWinX1; x <= kWinX2; x++)
                if (hostVram[y * kScreenW + x] != 77) return false;
        return true;
    }
};

// ---- flip and rotate

TEST_F(BildfuncInProcess, FlipA3x2Clip) {
    const Bild m = monster(3, 2);  // 10 11 12 / 13 14 15
    struct { std::string steg; Bild ut; } fall[] = {
        {std::string(kHoris) + kVandBild, {{12, 11, 10}, {15, 14, 13}}},
        {std::string(kVert) + kVandBild, {{13, 14, 15}, {10, 11, 12}}},
        {std::string(kHoris) + kVert + kVandBild, {{15, 14, 13}, {12, 11, 10}}},
        // the boxes were unmarked by the first flip: the second changes nothing
        {std::string(kHoris) + kVert + kVandBild + kVandBild, {{15, 14, 13}, {12, 11, 10}}},
        {std::string(kHoris) + kHoris + kVandBild, m},          // a box clicked twice is off
        {std::string(kHoris) + kVandBild + kVandAterstall, m},  // Återställ
    };
    for (auto& f : fall) {
        satKlipp(m);
        kor(BF_VAND, f.steg + kOkej);
        EXPECT_EQ(f.ut, klipp()) << f.steg;
        EXPECT_EQ(3, gClipImage.xLen);
        EXPECT_TRUE(fonsterOrort());
    }
    satKlipp(m);
    kor(BF_VAND, std::string(kHoris) + kVandBild + kAvbryt);
    EXPECT_EQ(m, klipp());
    kor(BF_VAND, std::string(kHoris) + kVandBild + "key esc\n");
    EXPECT_EQ(m, klipp());
    EXPECT_TRUE(fonsterOrort());
}

TEST_F(BildfuncInProcess, RotateA10x4Clip) {
    const Bild m = monster(10, 4);
    const int W = 10, H = 4;
    Bild medurs(W, std::vector<int>(H)), moturs = medurs, halv = m;
    for (int r = 0; r < W; r++)
        for (int c = 0; c < H; c++) {
            medurs[r][c] = m[H - 1 - c][r];
            moturs[r][c] = m[c][W - 1 - r];
        }
    for (int r = 0; r < H; r++)
        for (int c = 0; c < W; c++) halv[r][c] = m[H - 1 - r][W - 1 - c];
    const std::string m4 = std::string(kMedurs) + kMedurs + kMedurs + kMedurs;
    struct { std::string steg; Bild ut; klippRektStruct rekt; } fall[] = {
        {kMedurs, medurs, {487, 142, 490, 151}},
        {kMoturs, moturs, {487, 142, 490, 151}},
        {kHalv, halv, {484, 145, 493, 148}},
        {m4, m, {484, 145, 493, 148}},
        {std::string(kMedurs) + kMoturs, m, {484, 145, 493, 148}},
        {std::string(kMedurs) + kHalv + kMedurs, m, {484, 145, 493, 148}},
        {std::string(kMedurs) + kHalv + kRotAterstall, m, {484, 145, 493, 148}},
    };
    for (auto& f : fall) {
        satKlipp(m);
        kor(BF_ROTERA, f.steg + kOkej);
        EXPECT_EQ(f.ut, klipp()) << f.steg;
        EXPECT_EQ(f.ut[0].size(), gClipImage.xLen) << f.steg;
        EXPECT_EQ(f.ut.size(), gClipImage.yLen) << f.steg;
        EXPECT_EQ(imagesize(0, 0, gClipImage.xLen - 1, gClipImage.yLen - 1), gClipImage.size);
        EXPECT_EQ(f.rekt.x1, bfRekt.x1) << f.steg;
        EXPECT_EQ(f.rekt.y1, bfRekt.y1) << f.steg;
        EXPECT_EQ(f.rekt.x2, bfRekt.x2) << f.steg;
        EXPECT_EQ(f.rekt.y2, bfRekt.y2) << f.steg;
        EXPECT_TRUE(fonsterOrort());
    }
    satKlipp(m);
    kor(BF_ROTERA, std::string(kMedurs) + kAvbryt);
    EXPECT_EQ(m, klipp());
}

// The old rectangle is cleared before the turned picture goes back.
TEST_F(BildfuncInProcess, TurnedClipShownAlone) {
    satKlipp(monster(10, 4));
    korOppen(BF_ROTERA, kMedurs);
    for (int y = kWinY1; y <= kWinY2; y++)
        for (int x = kWinX1; x <= kWinX2; x++) {
            const bool inne = x >= 487 && x <= 490 && y >= 142 && y <= 151;
            if (!inne) {
                ASSERT_EQ(0, endScreen[y * kScreenW + x]) << x << "," << y;
            }
        }
}

TEST_F(BildfuncInProcess, ADialogStartsWithoutUndoAndWithTheArrow) {
    satKlipp(monster(3, 2));
    gGetUndoImage(1);
    gSetMouseTyp(MOUSE_MAGNIFY0);
    ASSERT_EQ(1, undoFlag);
    kor(BF_VAND, kAvbryt);
    EXPECT_EQ(0, undoFlag);
    EXPECT_EQ(0, gRKKnapp[15].enabled);
    EXPECT_EQ(MOUSE_NORMAL, gMouseTyp);
}

TEST_F(BildfuncInProcess, NoClipNothingRuns) {
    gClipImage.size = 0;
    gEnDisBildfuncClip(0);
    doBildfuncKnapp(BF_VAND);  // returns at once, without polling
    EXPECT_TRUE(fonsterOrort());
    for (int i = 0; i < BF_KNAPPAR; i++) EXPECT_EQ(0, bildfuncKnapp[i].enabled);
}

// ---- image info

TEST_F(BildfuncInProcess, InfoShowsNamnlosSizeAndSwitchesPXFarger) {
    ASSERT_EQ(1, gPXBildColFunc);
    bildFarger[1].RGB = {1, 2, 3};  // entry 253's own colour
    satKlipp(monster(3, 2));
    kor(BF_INFO, std::string("key f\n") + kOkej);
    EXPECT_EQ(0, gPXBildColFunc);
    EXPECT_EQ(1, hostDac[253][0]);  // the picture's own colour shown
    EXPECT_EQ(3, hostDac[253][2]);
    kor(BF_INFO, "click 47 94\nkey esc\n");
    EXPECT_EQ(1, gPXBildColFunc);
    EXPECT_EQ(monster(3, 2), klipp());
    EXPECT_TRUE(fonsterOrort());

    // The name in host form, shown in code page 437 and shortened to the panel.
    const struct { const char* namn; const char* visas; } fall[] = {
        {"", "Namnl\x94s"},
        {"bild.IMG", "bild.IMG"},
        {"\xC3\xA5r.IMG", "\x86r.IMG"},
        {"abcdefghijklmnopqrstuvwxyz.IMG", "abcdefghijklmnopqrs~"},
    };
    for (auto& f : fall) {
        std::snprintf(gClipName, sizeof gClipName, "%s", f.namn);
        satKlipp(monster(3, 2));
        korOppen(BF_INFO, "");
        EXPECT_TRUE(visarText(45, 42, std::string("          Namn: ") + f.visas));
        EXPECT_TRUE(visarText(45, 52, "     X,Y L\x84ngd: 3,2 pixlar"));
        EXPECT_TRUE(visarText(45, 62, "       Storlek: 22 bytes"));
        TearDown();
        SetUp();
    }
}

// ---- replacing colours

TEST_F(BildfuncInProcess, ChainedPairsThroughTheFields) {
    nyansLista[0] = {5, 9};
    antNyanser = 1;
    nyansNr = 0;
    const Bild in = {{5, 9, 1, 5}, {2, 9, 7, 7}};
    satKlipp(in);
    // "Ny" copies pair 0; its colours are typed: Esc empties a field, Tab goes on to the next.
    kor(BF_NYANSERA, std::string(kNy) + kNuFalt + "key esc\ntype 9\nkey tab\nkey esc\ntype 2\nkey enter\n" +
                         kNyansera + kOkej);
    EXPECT_EQ((Bild{{2, 2, 1, 2}, {2, 2, 7, 7}}), klipp());
    ASSERT_EQ(2, antNyanser);
    EXPECT_EQ(1, nyansNr);
    EXPECT_EQ(5, nyansLista[0].nu);
    EXPECT_EQ(9, nyansLista[0].ny);
    EXPECT_EQ(9, nyansLista[1].nu);
    EXPECT_EQ(2, nyansLista[1].ny);
    EXPECT_TRUE(fonsterOrort());

    // A field clamps what is typed; a pair of one colour to itself changes nothing.
    satKlipp(in);
    kor(BF_NYANSERA, std::string(kRaderaAlla) + kNuFalt + "key esc\ntype 999\nkey tab\nkey esc\ntype 7\n" +
                         "key tab\nkey esc\ntype 5\nkey enter\n" + kNyansera + kOkej);
    ASSERT_EQ(1, antNyanser);
    EXPECT_EQ(255, nyansLista[0].nu);
    EXPECT_EQ(7, nyansLista[0].ny);
    EXPECT_EQ(0, nyansNr);
    nyansLista[0] = {7, 7};
    kor(BF_NYANSERA, std::string(kNyansera) + kOkej);
    EXPECT_EQ(in, klipp());
}

TEST_F(BildfuncInProcess, NyAndRaderaKeepOneToSevenPairs) {
    nyansLista[0] = {1, 2};
    antNyanser = 1;
    nyansNr = 0;
    satKlipp(monster(2, 2));
    std::string sju;
    for (int i = 0; i < 8; i++) sju += kNy;
    kor(BF_NYANSERA, sju + kOkej);
    EXPECT_EQ(7, antNyanser);
    EXPECT_EQ(6, nyansNr);

    // Row 2 chosen in the list, its colour changed, then it alone is kept.
    for (int i = 0; i < 7; i++) nyansLista[i] = {(uint16_t)(10 + i), (uint16_t)(20 + i)};
    kor(BF_NYANSERA, std::string("click 250 244\n") + kNuPlus + "press\nrelease\n" + kRaderaAlla + kOkej);
    EXPECT_EQ(1, antNyanser);
    EXPECT_EQ(0, nyansNr);
    EXPECT_EQ(13, nyansLista[0].nu);
    EXPECT_EQ(22, nyansLista[0].ny);

    // "Radera" takes out the selected pair 0, pair 1 moves up; the last one cannot go.
    kor(BF_NYANSERA, std::string(kNy) + kNuPlus + "press\nrelease\nclick 250 214\n" + kRadera + kRadera +
                         kRaderaAlla + kOkej);
    EXPECT_EQ(1, antNyanser);
    EXPECT_EQ(14, nyansLista[0].nu);
}

TEST_F(BildfuncInProcess, ArrowsRepeatWhileHeld) {
    nyansLista[0] = {5, 0};
    antNyanser = 1;
    nyansNr = 0;
    satKlipp(monster(2, 2));
    kor(BF_NYANSERA, std::string(kNuPlus) + "press\ntick 10\ntick 2\ntick 2\nrelease\n" + kOkej);
    EXPECT_EQ(9, nyansLista[0].nu);
    nyansLista[0].nu = 254;
    kor(BF_NYANSERA, std::string(kNuPlus) + "press\ntick 10\ntick 2\nrelease\n" + kOkej);
    EXPECT_EQ(255, nyansLista[0].nu);  // stops at 255
}

TEST_F(BildfuncInProcess, GridAndSwatchesPickColours) {
    nyansLista[0] = {5, 6};
    antNyanser = 1;
    nyansNr = 0;
    satKlipp(monster(2, 2));
    // Cell 37 (column 5, row 1) to the left button, then the swatches take the buttons' colours.
    kor(BF_NYANSERA, std::string("click 94 55\nclick 190 160\nclick 290 160 right\n") + kOkej);
    EXPECT_EQ(37, gPalBtn[0]);
    EXPECT_EQ(37, nyansLista[0].nu);
    EXPECT_EQ(gPalBtn[1], nyansLista[0].ny);
}

TEST_F(BildfuncInProcess, AvbrytGivesTheListBack) {
    nyansLista[0] = {5, 9};
    antNyanser = 1;
    nyansNr = 0;
    satKlipp(monster(2, 2));
    kor(BF_NYANSERA, std::string(kNy) + kNy + kNuPlus + "press\nrelease\nkey f\n" + kNyansera + kAvbryt);
    EXPECT_EQ(1, antNyanser);
    EXPECT_EQ(0, nyansNr);
    EXPECT_EQ(5, nyansLista[0].nu);
    EXPECT_EQ(9, nyansLista[0].ny);
    EXPECT_EQ(1, gPXBildColFunc);
    EXPECT_EQ(monster(2, 2), klipp());
    kor(BF_NYANSERA, std::string(kNy) + "key esc\n");
    EXPECT_EQ(1, antNyanser);
}

// ---- packing the palette

// A count as the dialog writes it, right-aligned in three characters.
std::string tre(int v) {
    std::string t = std::to_string(v);
    return std::string(t.size() < 3 ? 3 - t.size() : 0, ' ') + t;
}

struct PackFall {
    std::vector<int> px;           // the clip, one row
    std::vector<int> ut;           // its pixels after packing
    int anv, samma, unika;         // the counts
    std::vector<int> behallna;     // old indices of the kept colours, in new order
};

TEST_F(BildfuncInProcess, PackMovesTheUsedColoursDown) {
    const PackFall fall[] = {
        {{3, 7, 200}, {0, 1, 2}, 3, 0, 3, {3, 7, 200}},
        {{200, 7, 3, 7}, {2, 1, 0, 1}, 3, 0, 3, {3, 7, 200}},  // index order, not appearance
        {{4, 9, 4}, {0, 0, 0}, 2, 1, 1, {4}},                 // 9 has 4's RGB
        {{255, 0, 254}, {2, 0, 1}, 3, 0, 3, {0, 254, 255}},   // the shared entries' own colours
    };
    for (const PackFall& f : fall) {
        SCOPED_TRACE(::testing::PrintToString(f.px));
        gSetStartPalette();
        gInitPal();
        gSetAllRGB();
        gPal[9] = gPal[4];
        bildFarger[2].RGB = {1, 2, 3};  // entry 254's own colour
        palStruct fore[256];
        for (int i = 0; i < 256; i++) fore[i] = gPal[i];
        for (int k = 0; k < 4; k++) fore[pxFarger[k].colNum] = bildFarger[k].RGB;
        satKlipp({f.px});

        korOppen(BF_PACKA, kPacka);
        EXPECT_TRUE(visarText(173, 42, tre(f.anv)));
        EXPECT_TRUE(visarText(173, 52, tre(f.samma)));
        EXPECT_TRUE(visarText(173, 72, tre(f.unika)));
        EXPECT_TRUE(visarText(173, 82, tre(256 - f.unika)));
        for (size_t i = 0; i < f.px.size(); i++)
            EXPECT_EQ(f.ut[i], endScreen[bfRekt.y1 * kScreenW + bfRekt.x1 + (int)i]) << i;

        // In the PX Färger mode the shared entries show the interface colours; their own
        // colours are the kept ones moved there or black.
        ASSERT_EQ(1, gPXBildColFunc);
        const int n = (int)f.behallna.size();
        for (int i = 0; i < 256; i++) {
            int k = -1;
            for (int j = 0; j < 4; j++)
                if (pxFarger[j].colNum == i) k = j;
            const palStruct egen = i < n ? fore[f.behallna[i]] : (k >= 0 ? pxFarger[k].RGB : palStruct{0, 0, 0});
            const palStruct visad = k >= 0 ? pxFarger[k].RGB : egen;
            EXPECT_EQ(visad.r, gPal[i].r) << i;
            EXPECT_EQ(visad.g, gPal[i].g) << i;
            EXPECT_EQ(visad.b, gPal[i].b) << i;
            EXPECT_EQ(visad.r, hostDac[i][0]) << i;
            EXPECT_EQ(visad.b, hostDac[i][2]) << i;
            if (k >= 0) {
                EXPECT_EQ(egen.r, bildFarger[k].RGB.r) << i;
                EXPECT_EQ(egen.b, bildFarger[k].RGB.b) << i;
            }
        }
        TearDown();
        SetUp();
    }
}

TEST_F(BildfuncInProcess, PackOkejRenumbersOnlyTheClip) {
    satKlipp({{3, 7, 200, 7}});
    kor(BF_PACKA, std::string(kPacka) + kPacka + kOkej);  // packing twice changes nothing more
    EXPECT_EQ((Bild{{0, 1, 2, 1}}), klipp());
    EXPECT_TRUE(fonsterOrort());  // the window keeps its pixel values
    EXPECT_EQ(0, gPal[77].r + gPal[77].g + gPal[77].b);
}

TEST_F(BildfuncInProcess, PackAvbrytRestoresPaletteDisplayAndOwnColours) {
    const Bild in = {{3, 0, 253, 9, 120}};
    bildFarger[0].RGB = {4, 5, 6};  // own colours unlike the interface's, packing rewrites them
    bildFarger[1].RGB = {1, 2, 3};
    for (const char* slut : {kAvbryt, "key esc\n"}) {
        satKlipp(in);
        palStruct pal[256];
        uint8_t dac[256][3];
        fargerStruct bild[4];
        std::memcpy(pal, gPal, sizeof pal);
        std::memcpy(dac, hostDac, sizeof dac);
        std::memcpy(bild, bildFarger, sizeof bild);
        kor(BF_PACKA, std::string(kPacka) + slut);
        EXPECT_EQ(0, std::memcmp(pal, gPal, sizeof pal));
        EXPECT_EQ(0, std::memcmp(dac, hostDac, sizeof dac));
        EXPECT_EQ(0, std::memcmp(bild, bildFarger, sizeof bild));
        EXPECT_EQ(in, klipp());
        EXPECT_TRUE(fonsterOrort());
    }
}

}  // namespace
