// The draw-command panel, undo and the clip image. The program is run headless for the
// buttons, the keys and the double-click actions; the clip trimming, the undo exchange of the
// clip and the showing of the clip are driven in process on the headless host.
#include <gtest/gtest.h>

#include <fstream>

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
#include "shell/shell.h"
#include "support/harness.h"
#include "tools/ritval.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

// Top-left corners of the sixteen buttons, in command order.
const int knappPos[16][2] = {
    {53, 399},  {53, 434},  {123, 399}, {123, 434}, {158, 399}, {158, 434},
    {88, 434},  {193, 399}, {228, 399}, {228, 434}, {263, 399}, {263, 434},
    {298, 399}, {88, 399},  {193, 434}, {298, 434},
};

// Start-up shows a notice for the missing icon file (and one for a missing configuration);
// any key takes one away, and a spare Enter does nothing in the main loop.
const std::string kStart = "key enter\nkey enter\n";

// A program directory with an unreadable icon file: the program starts without pictures, so
// the buttons show their numbers and crosses (kStart acknowledges the notice).
struct UtanIkoner : TempDir {
    UtanIkoner() { std::ofstream(file("PXICONER.PX")) << "XX"; }
};

std::string klick(int i, const char* knapp = "left") {
    return "click " + std::to_string(knappPos[i][0] + 15) + " " + std::to_string(knappPos[i][1] + 15) +
           " " + knapp + "\n";
}

// A pressed button has the shadow colour along its top edge, a raised one the highlight.
bool nedtryckt(const Shot& s, int i) { return s.at(knappPos[i][0] + 10, knappPos[i][1]) == 253; }
// Without icons a disabled button is crossed out over its white square.
bool overkorsad(const Shot& s, int i) { return s.at(knappPos[i][0] + 14, knappPos[i][1] + 14) == 0; }

// The one pressed button, or -1 when none or several are.
int valdKnapp(const Shot& s) {
    int vald = -1;
    for (int i = 0; i < 16; i++)
        if (nedtryckt(s, i)) {
            if (vald >= 0) return -1;
            vald = i;
        }
    return vald;
}

// Whether every window pixel of the screenshot has colour c.
::testing::AssertionResult fonsterAr(const Shot& s, int c) {
    for (int y = kWinY1; y <= kWinY2; y++)
        for (int x = kWinX1; x <= kWinX2; x++)
            if (s.at(x, y) != c)
                return ::testing::AssertionFailure() << "(" << x << "," << y << ") is " << s.at(x, y);
    return ::testing::AssertionSuccess();
}

// Plays a script that takes a screenshot after each step and reads them all.
std::vector<Shot> spela(const std::vector<std::string>& steg, const TempDir& dir) {
    std::string script = kStart;
    for (size_t i = 0; i < steg.size(); i++)
        script += steg[i] + "screenshot " + dir.file("s" + std::to_string(i) + ".png") + "\n";
    RunResult r = runPixora(script, dir.path, dir.path);
    EXPECT_EQ(0, r.status) << r.output;
    std::vector<Shot> shots(steg.size());
    for (size_t i = 0; i < steg.size(); i++)
        EXPECT_TRUE(readShot(dir.file("s" + std::to_string(i) + ".png"), shots[i])) << i;
    return shots;
}

// ---- [SECTION] the program: buttons, keys, double clicks

TEST(RitkmdProgram, StartStatePenChosenPasteAndUndoDisabled) {
    UtanIkoner dir;
    Shot s = runAndShoot(kStart, dir);
    EXPECT_EQ(0, valdKnapp(s));
    for (int i = 0; i < 16; i++)
        EXPECT_EQ(i == 12 || i == 15, overkorsad(s, i)) << "button " << i;
    EXPECT_EQ(255, s.at(knappPos[3][0] + 25, knappPos[3][1] + 25));  // the white square
    EXPECT_EQ(0, s.at(knappPos[3][0] + 3, knappPos[3][1] + 3));      // its black frame
}

TEST(RitkmdProgram, KeysAndClicksSelectCommands) {
    struct { std::string steg; int rk; } fall[] = {
        {"key !\n", 1},        {"key 3\n", 2},   {"key #\n", 3},   {"key 4\n", 4},
        {"key shift+4\n", 5},   // Shift with the 4 key, whatever the layout types with it
        {"key 4\n", 4},
        {"type \xC2\xA4\n", 5}, {"key \"\n", 6},  {"key 5\n", 7},   {"key 6\n", 8},
        {"key &\n", 9},        {"key 7\n", 10},  {"key /\n", 11},  {"key 2\n", 13},
        {"key %\n", 14},       {"key 1\n", 0},
        {"key 8\n", 0},          // paste without a clip: nothing
        {"key backspace\n", 0},  // nothing to undo: the command stays
        {klick(9), 9},         {klick(12), 9},   // a disabled button does not react
        {klick(4, "right"), 4},
    };
    std::vector<std::string> steg;
    for (auto& f : fall) steg.push_back(f.steg);
    TempDir dir;
    std::vector<Shot> s = spela(steg, dir);
    for (size_t i = 0; i < steg.size(); i++) EXPECT_EQ(fall[i].rk, valdKnapp(s[i])) << steg[i];
}

TEST(RitkmdProgram, DoubleClickFillUndoAndRedo) {
    TempDir dir;
    std::vector<Shot> s = spela({klick(7) + klick(7), "key backspace\n", "key backspace\n",
                                 klick(15)},
                                dir);
    EXPECT_TRUE(fonsterAr(s[0], 15));  // the left button's start colour
    EXPECT_EQ(15, s[0].at(kMagX1, kMagY1));
    EXPECT_FALSE(overkorsad(s[0], 15));
    EXPECT_TRUE(fonsterAr(s[1], 0));
    EXPECT_EQ(0, s[1].at(kMagX1, kMagY1));
    EXPECT_EQ(7, valdKnapp(s[1]));  // undo hands the command back
    EXPECT_TRUE(fonsterAr(s[2], 15));
    EXPECT_TRUE(fonsterAr(s[3], 0));  // the undo button does the same
    EXPECT_EQ(7, valdKnapp(s[3]));
}

TEST(RitkmdProgram, StrokeUndoAndRedo) {
    UtanIkoner dir;
    std::vector<Shot> s = spela({"move 100 100\npress\nmove 140 100\nrelease\n", "key backspace\n",
                                 "key backspace\n", klick(8) + "move 100 100\npress\nrelease\n"},
                                dir);
    // The pen line runs over window cells (8,10)..(13,10).
    EXPECT_EQ(15, s[0].at(kWinX1 + 8, kWinY1 + 10));
    EXPECT_EQ(15, s[0].at(kWinX1 + 13, kWinY1 + 10));
    EXPECT_FALSE(overkorsad(s[0], 15));
    EXPECT_TRUE(fonsterAr(s[1], 0));
    EXPECT_EQ(15, s[2].at(kWinX1 + 13, kWinY1 + 10));
    EXPECT_TRUE(overkorsad(s[3], 15));  // the colour picker keeps nothing to undo
}

TEST(RitkmdProgram, DoubleClickTimeIsFiveTicks) {
    struct { int ticks; int farg; } fall[] = {{4, 15}, {5, 0}, {6, 0}};
    for (auto& f : fall) {
        TempDir dir;
        std::string steg = klick(7) + "tick " + std::to_string(f.ticks) + "\n" + klick(7);
        EXPECT_TRUE(fonsterAr(runAndShoot(kStart + steg, dir), f.farg)) << f.ticks << " ticks";
    }
    TempDir dir;  // the slow second click started a new countdown
    EXPECT_TRUE(fonsterAr(runAndShoot(kStart + klick(7) + "tick 6\n" + klick(7) + klick(7), dir), 15));
}

TEST(RitkmdProgram, DoubleClickCutAndCopyWithUndo) {
    UtanIkoner dir;
    std::vector<Shot> s = spela({klick(7) + klick(7),
                                 klick(11, "right") + klick(11, "right"),
                                 "key backspace\n", "key backspace\n"},
                                dir);
    EXPECT_TRUE(fonsterAr(s[0], 15));
    EXPECT_TRUE(overkorsad(s[0], 12));
    EXPECT_TRUE(fonsterAr(s[1], 0));  // cut with the right button's colour
    EXPECT_FALSE(overkorsad(s[1], 12));
    EXPECT_TRUE(fonsterAr(s[2], 15));
    EXPECT_TRUE(overkorsad(s[2], 12));  // the clip is empty again
    EXPECT_EQ(11, valdKnapp(s[2]));
    EXPECT_TRUE(fonsterAr(s[3], 0));
    EXPECT_FALSE(overkorsad(s[3], 12));
}

// ---- [SECTION] in process: clip and undo

uint8_t& wpx(int x, int y) { return hostVram[(kWinY1 + y) * kScreenW + kWinX1 + x]; }

class RitkmdInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        HostOptions opt;
        opt.headless = true;
        char why[200];
        ASSERT_TRUE(hostOpen(opt, why, sizeof why)) << why;
        int gd = installuserdriver("PXBGI256", nullptr), gm = 2;
        initgraph(&gd, &gm, "");
        gSetNyFont();
        gInitMouse();
        gInitKnappEdit();
        gSetStartPalette();
        gInitPal();
        gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
        gSetStartRitval();
        gInitWinVar();
        gInitRKVar();
        gMoveMousePos(100, 450);
        gShowMouse();
        rensa();
    }
    void TearDown() override {
        gCloseAllWindows();
        while (mouseShowFlag >= 0) gHideMouse();
        closegraph();
        hostClose();
    }
    static void rensa() {
        for (int y = 0; y < kWinSize; y++)
            for (int x = 0; x < kWinSize; x++) wpx(x, y) = (uint8_t)gBCol;
    }
    static void ruta(int x1, int y1, int x2, int y2, int c) {
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) wpx(x, y) = (uint8_t)c;
    }
    struct Horn { int x1, y1, x2, y2; };
    static Horn klipp(Horn h) {
        setcolor(255);
        gGetClipImage(&h.x1, &h.y1, &h.x2, &h.y2);
        return h;
    }
    static int clipPx(int x, int y) { return gClipImage.ptr[4 + y * gClipImage.xLen + x]; }
};

TEST_F(RitkmdInProcess, TrimToContent) {
    gKlippMetod.mode = 1;
    ruta(40, 30, 60, 50, 7);
    wpx(41, 31) = 9;
    struct { Horn in, ut; } fall[] = {
        {{0, 0, 254, 254}, {40, 30, 60, 50}},
        {{254, 254, 0, 0}, {40, 30, 60, 50}},     // corners in any order
        {{45, 20, 100, 45}, {45, 30, 60, 45}},    // content cut by the selection
        {{-5, -9, 300, 999}, {40, 30, 60, 50}},   // never outside the window
        {{100, 100, 100, 140}, {100, 120, 100, 120}},  // one column of background
        {{254, 3, 254, 3}, {254, 3, 254, 3}},     // one background pixel at the border
        {{0, 0, 1, 254}, {0, 127, 1, 127}},       // two background columns stay two
    };
    for (auto& f : fall) {
        Horn h = klipp(f.in);
        EXPECT_EQ(f.ut.x1, h.x1);
        EXPECT_EQ(f.ut.y1, h.y1);
        EXPECT_EQ(f.ut.x2, h.x2);
        EXPECT_EQ(f.ut.y2, h.y2);
        EXPECT_EQ(h.x2 - h.x1 + 1, gClipImage.xLen);
        EXPECT_EQ(h.y2 - h.y1 + 1, gClipImage.yLen);
        EXPECT_EQ(imagesize(h.x1, h.y1, h.x2, h.y2), gClipImage.size);
    }
    klipp({0, 0, 254, 254});
    EXPECT_EQ(9, clipPx(1, 1));
    EXPECT_EQ(7, clipPx(20, 20));
    EXPECT_EQ(0, wpx(39, 29));  // the flashed frame is gone
    EXPECT_EQ(7, wpx(40, 30));
}

TEST_F(RitkmdInProcess, NormalCutTakesTheSelection) {
    gKlippMetod.mode = 0;
    ruta(40, 30, 60, 50, 7);
    Horn h = klipp({70, 60, 10, 20});
    EXPECT_EQ(10, h.x1);
    EXPECT_EQ(20, h.y1);
    EXPECT_EQ(61, gClipImage.xLen);
    EXPECT_EQ(41, gClipImage.yLen);
    EXPECT_EQ(7, clipPx(30, 10));
    EXPECT_EQ(0, clipPx(0, 0));
}

TEST_F(RitkmdInProcess, UndoExchangesClipAndWindow) {
    EXPECT_EQ(0, undoFlag);
    EXPECT_EQ(0, gClipImage.size);
    EXPECT_EQ(0, gRKKnapp[12].enabled);
    ruta(0, 0, 9, 9, 5);
    gGetUndoImage(2);  // a copy saves the clip (empty) first
    klipp({0, 0, 9, 9});
    EXPECT_EQ(1, gRKKnapp[12].enabled);
    EXPECT_EQ(1, gRKKnapp[15].enabled);
    undo();
    EXPECT_EQ(0, gClipImage.size);
    EXPECT_EQ(0, gRKKnapp[12].enabled);
    undo();
    EXPECT_EQ(10, gClipImage.xLen);
    EXPECT_EQ(5, clipPx(9, 9));
    EXPECT_EQ(1, gRKKnapp[12].enabled);

    ruta(20, 20, 29, 24, 6);
    gGetUndoImage(3);  // a cut: window and the previous clip
    klipp({20, 20, 29, 24});
    ruta(20, 20, 29, 24, 1);
    undo();
    EXPECT_EQ(10, gClipImage.xLen);
    EXPECT_EQ(10, gClipImage.yLen);
    EXPECT_EQ(5, clipPx(0, 0));
    EXPECT_EQ(6, wpx(25, 22));
    EXPECT_EQ(5, wpx(0, 0));
    undo();
    EXPECT_EQ(5, gClipImage.yLen);
    EXPECT_EQ(6, clipPx(0, 0));
    EXPECT_EQ(1, wpx(25, 22));

    gDisableUndo();
    undo();  // nothing left to exchange
    EXPECT_EQ(1, wpx(25, 22));
    EXPECT_EQ(5, gClipImage.yLen);
}

TEST_F(RitkmdInProcess, ShowClipCentred) {
    int x1 = -7, y1 = -7, x2 = -7, y2 = -7;
    ruta(0, 0, 254, 254, 3);
    gShowClip(&x1, &y1, &x2, &y2);  // empty: nothing happens
    EXPECT_EQ(-7, x1);
    EXPECT_EQ(3, wpx(0, 0));
    ruta(0, 0, 10, 4, 8);
    klipp({0, 0, 10, 4});
    gShowClip(&x1, &y1, &x2, &y2);
    EXPECT_EQ(489 - 5, x1);
    EXPECT_EQ(147 - 2, y1);
    EXPECT_EQ(x1 + 10, x2);
    EXPECT_EQ(y1 + 4, y2);
    EXPECT_EQ(0, wpx(0, 0));
    EXPECT_EQ(8, hostVram[y1 * kScreenW + x1]);
    EXPECT_EQ(8, hostVram[y2 * kScreenW + x2]);
    EXPECT_EQ(0, hostVram[y2 * kScreenW + x2 + 1]);
}

TEST_F(RitkmdInProcess, IconsWhenLoaded) {
    // Icon k is a 22x22 block of colour 100 + k.
    std::vector<std::vector<uint8_t>> ikon(18, std::vector<uint8_t>(4 + 22 * 22));
    for (int k = 0; k < 18; k++) {
        ikon[k][0] = ikon[k][2] = 21;
        std::memset(&ikon[k][4], 100 + k, 22 * 22);
    }
    auto sattIkoner = [&](bool med) {
        for (int i = 0; i < 16; i++) {
            gRKKnapp[i].iconPtr = med ? ikon[i].data() : nullptr;
            gRKKnapp[i].disIconPtr = nullptr;
        }
        gRKKnapp[12].disIconPtr = med ? ikon[16].data() : nullptr;
        gRKKnapp[15].disIconPtr = med ? ikon[17].data() : nullptr;
    };
    sattIkoner(true);
    gInitRKVar();
    auto px = [](int i, int dx, int dy) {
        return hostVram[(knappPos[i][1] + dy) * kScreenW + knappPos[i][0] + dx];
    };
    for (int i = 0; i < 16; i++) {
        int want = i == 12 ? 116 : i == 15 ? 117 : 100 + i;  // paste and undo show their disabled pictures
        EXPECT_EQ(want, px(i, 4, 4)) << i;
        EXPECT_EQ(want, px(i, 25, 25)) << i;
        EXPECT_EQ(0, px(i, 3, 3)) << i;
    }
    gGetUndoImage(1);
    EXPECT_EQ(115, px(15, 14, 14));
    sattIkoner(false);
    gInitRKVar();
    EXPECT_EQ(0, px(15, 14, 14));  // the cross again
}

}  // namespace
