// The magnified view's edit loop and the drawing functions: strokes made as a user makes them
// in the real program (choose a command by its key or button, then move, press, move and
// release over the view's cells), checked against the window area and the view of the final
// screen. The expected pictures are drawn in process with the same graphics device. Settings
// that only the tool menus change (cut method, text) are tried on the view's poll in process
// on the headless host, and the spray can's dot counts and the brush stamps by direct calls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/kontur.h"
#include "edit/magnify.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "host/host.h"
#include "palette/palette.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "tools/ritval.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

constexpr int kVit = 15;    // the left button's colour at start
constexpr int kGra = 8;     // the middle button's colour at start

// The screen point of window cell (i, j) while the view shows (0, 0) at its top-left: the
// middle of the cell's square.
std::string cell(int i, int j) {
    return std::to_string(kMagX1 + kMagPitch * i + 3) + " " +
           std::to_string(kMagY1 + kMagPitch * j + 3);
}
std::string flytta(int i, int j) { return "move " + cell(i, j) + "\n"; }

// The two start-up notices (no icon file, no configuration) wait for a key each.
const std::string kStart = "key enter\nkey enter\n";

// Plays a script from the program's start and reads the screen it ends with.
Shot spela(const std::string& script, const TempDir& dir) { return runAndShoot(kStart + script, dir); }

// Takes the pointer away from the view and the window so that the cursor hides nothing.
const char* kBort = "move 5 475\n";

using Fonster = std::vector<uint8_t>;  // the 255x255 window area, row by row

Fonster fonster(const Shot& s) {
    Fonster f(kWinSize * kWinSize);
    for (int y = 0; y < kWinSize; y++)
        for (int x = 0; x < kWinSize; x++) f[y * kWinSize + x] = (uint8_t)s.at(kWinX1 + x, kWinY1 + y);
    return f;
}

// The shapes expected in the window, drawn with the graphics device on a black window area.
enum { LINJE, PUNKT, REKT, FYLLD_REKT, ELLIPS, FYLLD_ELLIPS };
struct Form {
    int typ, a, b, c, d;
};

Fonster rita(const std::vector<Form>& former) {
    std::vector<uint8_t> sparad(hostVram, hostVram + kScreenW * kScreenH);
    setviewport(kWinX1, kWinY1, kWinX2, kWinY2, 1);
    setwritemode(COPY_PUT);
    setwritemode(0x20);
    setwritemode(0x40);
    setfillstyle(SOLID_FILL, 0);
    bar(0, 0, kWinSize - 1, kWinSize - 1);
    for (const Form& f : former) {
        setcolor(kVit);
        setfillstyle(SOLID_FILL, kVit);
        switch (f.typ) {
        case LINJE: line(f.a, f.b, f.c, f.d); break;
        case PUNKT: putpixel(f.a, f.b, kVit); break;
        case REKT: rectangle(f.a, f.b, f.c, f.d); break;
        case FYLLD_REKT: bar(f.a, f.b, f.c, f.d); rectangle(f.a, f.b, f.c, f.d); break;
        case ELLIPS: ellipse(f.a, f.b, 0, 360, f.c, f.d); break;
        case FYLLD_ELLIPS: fillellipse(f.a, f.b, f.c, f.d); break;
        }
    }
    Fonster out(kWinSize * kWinSize);
    for (int y = 0; y < kWinSize; y++)
        std::memcpy(&out[y * kWinSize], &hostVram[(kWinY1 + y) * kScreenW + kWinX1], kWinSize);
    setviewport(0, 0, kScreenW - 1, kScreenH - 1, 0);
    std::memcpy(hostVram, sparad.data(), sparad.size());
    return out;
}

// Where two window pictures differ, as text for a failure message.
std::string skillnad(const Fonster& fick, const Fonster& vantat) {
    std::string s;
    int n = 0;
    for (int i = 0; i < kWinSize * kWinSize; i++)
        if (fick[i] != vantat[i] && n++ < 12)
            s += " (" + std::to_string(i % kWinSize) + "," + std::to_string(i / kWinSize) + ")=" +
                 std::to_string(fick[i]) + " not " + std::to_string(vantat[i]);
    return n == 0 ? "" : std::to_string(n) + " pixels differ:" + s;
}

// Whether every cell of the view shows the window pixel it stands for, with the view's
// top-left at window (wx, wy).
std::string vynVisar(const Shot& s, int wx, int wy) {
    for (int j = 0; j < kMagCells; j++)
        for (int i = 0; i < kMagCells; i++) {
            const int v = s.at(kMagX1 + kMagPitch * i + 2, kMagY1 + kMagPitch * j + 2);
            const int w = s.at(kWinX1 + wx + i, kWinY1 + wy + j);
            if (v != w)
                return "view cell (" + std::to_string(i) + "," + std::to_string(j) + ") shows " +
                       std::to_string(v) + ", window has " + std::to_string(w);
        }
    return "";
}

// A stroke with the left button along window cells: press at the first, move through the
// others, release at the last.
std::string drag(const std::vector<std::pair<int, int>>& vag, const char* knapp = "left") {
    std::string s = flytta(vag[0].first, vag[0].second) + "press " + knapp + "\n";
    for (size_t k = 1; k < vag.size(); k++) s += flytta(vag[k].first, vag[k].second);
    return s + "release " + knapp + "\n";
}

// ==== Shapes of the draw commands

struct FormFall {
    const char* namn;
    const char* val;  // script lines choosing the command
    bool shift;       // Shift held during the stroke
    std::vector<std::pair<int, int>> vag;
    std::vector<Form> vantat;
};

TEST(MagnifyEditShapes, EachCommandDrawsItsShape) {
    const FormFall fall[] = {
        {"line", "key !\n", false, {{10, 10}, {20, 25}, {30, 13}}, {{LINJE, 10, 10, 30, 13}}},
        {"line without moving", "key !\n", false, {{12, 7}}, {{PUNKT, 12, 7, 0, 0}}},
        {"rectangle dragged backwards", "key 3\n", false, {{30, 30}, {25, 28}, {20, 25}},
         {{REKT, 20, 25, 30, 30}}},
        {"rectangle without moving", "key 3\n", false, {{12, 7}}, {{PUNKT, 12, 7, 0, 0}}},
        {"filled rectangle", "key #\n", false, {{5, 30}, {15, 36}}, {{FYLLD_REKT, 5, 30, 15, 36}}},
        {"ellipse centred on the press", "key 4\n", false, {{20, 20}, {30, 30}, {26, 17}},
         {{ELLIPS, 20, 20, 6, 3}}},
        {"filled ellipse", "click 170 446\n", false, {{20, 20}, {14, 24}},
         {{FYLLD_ELLIPS, 20, 20, 6, 4}}},
        {"fast pen stroke stays connected", "key 1\n", false, {{2, 2}, {35, 20}, {3, 38}},
         {{LINJE, 2, 2, 35, 20}, {LINJE, 35, 20, 3, 38}}},
        {"shift snaps a flat line horizontal", "key !\n", true, {{10, 10}, {30, 12}},
         {{LINJE, 10, 10, 30, 10}}},
        {"shift snaps a steep line vertical", "key !\n", true, {{10, 10}, {13, 30}},
         {{LINJE, 10, 10, 10, 30}}},
        {"shift snaps a near diagonal", "key !\n", true, {{10, 10}, {30, 26}},
         {{LINJE, 10, 10, 26, 26}}},
        {"shift makes a square", "key 3\n", true, {{10, 10}, {4, 30}}, {{REKT, 10, 10, 4, 16}}},
        {"shift locks the pen horizontal", "key 1\n", true, {{10, 10}, {13, 11}, {20, 15}},
         {{LINJE, 10, 10, 13, 11}, {LINJE, 13, 11, 20, 11}}},
        {"a tie locks the pen vertical", "key 1\n", true, {{10, 10}, {12, 12}, {15, 20}},
         {{LINJE, 10, 10, 12, 12}, {LINJE, 12, 12, 12, 20}}},
    };
    TempDir dir;
    for (const FormFall& f : fall) {
        std::string script = std::string(f.val) + (f.shift ? "hold shift\n" : "") + drag(f.vag) +
                             (f.shift ? "free shift\n" : "") + kBort;
        Shot s = spela(script, dir);
        EXPECT_EQ(skillnad(fonster(s), rita(f.vantat)), "") << f.namn;
        EXPECT_EQ(vynVisar(s, 0, 0), "") << f.namn;
        // The relative read-out is gone after the stroke.
        for (int x = kRelKoorX; x <= kRelKoorX2; x++) ASSERT_EQ(s.at(x, kRelKoorY + 3), 0) << f.namn;
    }
}

// ==== Fill

TEST(MagnifyEditFill, FillsTheSeedRegionOnceAndASolidRefillChangesNothing) {
    TempDir dir;
    const std::string ram = "key 3\n" + drag({{5, 5}, {15, 15}});
    // The middle button fills inside the frame; moving on while pressed fills nothing more.
    const std::string fyll = "key 5\n" + flytta(10, 10) + "press middle\n" + flytta(30, 30) +
                             "release middle\n";
    const std::string igen = flytta(10, 10) + "press middle\nrelease middle\n";
    Shot forsta = spela(ram + fyll + kBort, dir);
    Shot andra = spela(ram + fyll + igen + kBort, dir);

    Fonster vantat = rita({{REKT, 5, 5, 15, 15}});
    for (int y = 6; y <= 14; y++)
        for (int x = 6; x <= 14; x++) vantat[y * kWinSize + x] = kGra;
    EXPECT_EQ(skillnad(fonster(forsta), vantat), "");
    EXPECT_EQ(skillnad(fonster(andra), vantat), "");
    EXPECT_EQ(vynVisar(andra, 0, 0), "");
}

// ==== Colour picker

TEST(MagnifyEditPicker, PickedColourPaintsWithThePressedButton) {
    TempDir dir;
    // The right button paints in colour 0 until it picks white from the dot at (5,5).
    const std::string script = "key 1\n" + drag({{5, 5}}) + "key 6\n" + drag({{5, 5}}, "right") +
                               "key 1\n" + drag({{8, 8}, {12, 8}}, "right") + kBort;
    Shot s = spela(script, dir);
    EXPECT_EQ(skillnad(fonster(s), rita({{PUNKT, 5, 5, 0, 0}, {LINJE, 8, 8, 12, 8}})), "");
}

// ==== Brush outline

TEST(MagnifyEditOutline, BrushOutlineFollowsThePointerAndLeavesNothingBehind) {
    TempDir dir;
    // The brush (9x9 ellipse at start) shows its outline in XOR while hovering.
    Shot hover = spela("key 2\n" + flytta(10, 10) + flytta(12, 14), dir);
    EXPECT_EQ(skillnad(fonster(hover), rita({{ELLIPS, 12, 14, 4, 4}})), "");

    // Stamps, with Shift locking the row after the first move; the outline comes back at the
    // pointer on release and goes when the pointer leaves the view.
    const std::string script = "key 2\n" + flytta(10, 10) + "hold shift\n" +
                               drag({{10, 10}, {14, 11}, {20, 16}}) + "free shift\n" + kBort;
    Shot s = spela(script, dir);
    EXPECT_EQ(skillnad(fonster(s), rita({{FYLLD_ELLIPS, 10, 10, 4, 4},
                                         {FYLLD_ELLIPS, 14, 11, 4, 4},
                                         {FYLLD_ELLIPS, 20, 11, 4, 4}})),
              "");
    EXPECT_EQ(vynVisar(s, 0, 0), "");
}

TEST(MagnifyEditOutline, ColourChosenWhileTheOutlineIsShownStillErasesIt) {
    TempDir dir;
    // F2 gives the left button colour 1 while the brush outline stands in the window.
    Shot s = spela("key 2\n" + flytta(10, 10) + "key f2\n" + flytta(14, 14) + kBort, dir);
    EXPECT_EQ(skillnad(fonster(s), rita({})), "");
}

// ==== Copy, cut and paste

TEST(MagnifyEditClip, CutThenPasteNearTheRightEdgeIsPulledBack) {
    TempDir dir;
    // A white 10x5 block; the right button (colour 0) cuts (2,1)-(6,3) out of it into the
    // clip. The view is then moved to the right edge of the window by a press in the window
    // area, and the clip pasted while pointing at column 252 lands at column 250.
    const std::string script = "key #\n" + drag({{0, 0}, {9, 4}}) + "key /\n" +
                               drag({{6, 3}, {4, 2}, {2, 1}}, "right") + "click 616 20\n" +
                               "key 8\n" + drag({{252 - 215, 20}}) + kBort;
    Shot s = spela(script, dir);
    Fonster vantat = rita({{FYLLD_REKT, 0, 0, 9, 4}, {FYLLD_REKT, 250, 20, 254, 22}});
    for (int y = 1; y <= 3; y++)
        for (int x = 2; x <= 6; x++) vantat[y * kWinSize + x] = 0;
    EXPECT_EQ(skillnad(fonster(s), vantat), "");
    EXPECT_EQ(vynVisar(s, 215, 0), "");
}

// ==== The hand, the Alt switch and edge scrolling

TEST(MagnifyEditView, HandDragsTheViewWithThePointer) {
    TempDir dir;
    const std::string script = "key 1\n" + drag({{25, 25}}) + "key &\n" +
                               drag({{20, 20}, {15, 18}, {10, 15}}) + kBort;
    Shot s = spela(script, dir);
    EXPECT_EQ(skillnad(fonster(s), rita({{PUNKT, 25, 25, 0, 0}})), "");
    EXPECT_EQ(vynVisar(s, 10, 5), "");
}

TEST(MagnifyEditView, AltHeldSwitchesToTheHandAndBack) {
    TempDir dir;
    // The pen is current; with Alt held the drag moves the view instead of drawing, and once
    // Alt is released the pen draws again (at (30,30) of the moved view).
    const std::string script = "key 1\n" + drag({{25, 25}}) + flytta(20, 20) + "hold alt\n" +
                               drag({{20, 20}, {10, 15}}) + "free alt\n" + drag({{30, 30}}) +
                               kBort;
    Shot s = spela(script, dir);
    EXPECT_EQ(skillnad(fonster(s), rita({{PUNKT, 25, 25, 0, 0}, {PUNKT, 40, 35, 0, 0}})), "");
    EXPECT_EQ(vynVisar(s, 10, 5), "");
}

TEST(MagnifyEditView, CommandChosenWhileAltIsHeldStays) {
    TempDir dir;
    // Alt switches the pen to the hand over the view; the rectangle button is clicked while
    // Alt is still held; after Alt is let go the rectangle stays the command.
    const std::string script = "key 1\n" + flytta(20, 20) + "hold alt\nclick 135 411\nfree alt\n" +
                               drag({{5, 5}, {10, 8}}) + kBort;
    Shot s = spela(script, dir);
    EXPECT_EQ(skillnad(fonster(s), rita({{REKT, 5, 5, 10, 8}})), "");
}

TEST(MagnifyEditView, EdgeColumnScrollsOnePixelAndThePointerJumps) {
    TempDir dir;
    // A press in the window area centres the view at (100,100). Each step with the pointer in
    // the view's column 0 scrolls one pixel left and moves the pointer one cell right, over
    // the same window pixel, so three such steps draw to 98 and leave the view at 97.
    const std::string script = "click 482 140\nkey 1\n" + flytta(5, 5) + "press\n" +
                               "move 35 63\nmove 37 63\nmove 33 63\nrelease\n" + kBort;
    Shot s = spela(script, dir);
    EXPECT_EQ(skillnad(fonster(s), rita({{LINJE, 98, 105, 105, 105}})), "");
    EXPECT_EQ(vynVisar(s, 97, 100), "");
}

// ==== In process: spray dots and brush stamps

class MagnifyEditInProcess : public ::testing::Test {
protected:
    void SetUp() override {
        mouseShowFlag = -1;  // no cursor in video memory
        std::memset(hostVram, 0, sizeof hostVram);
        gSetStartRitval();
        setviewport(kWinX1, kWinY1, kWinX2, kWinY2, 1);
        setwritemode(COPY_PUT);
        setwritemode(0x20);
        setwritemode(0x40);
        gWinX = gWinY = 0;
    }
    void TearDown() override { setviewport(0, 0, kScreenW - 1, kScreenH - 1, 0); }
    static int fargade(int c) {
        int n = 0;
        for (int y = 0; y < kWinSize; y++)
            for (int x = 0; x < kWinSize; x++) n += hostVram[(kWinY1 + y) * kScreenW + kWinX1 + x] == c;
        return n;
    }
};

TEST_F(MagnifyEditInProcess, SprayPutsSizeOverIntensityPlusOneDotsPerStep) {
    // 100 distinct offsets; a step picks its dots at random, so repeats may hide some: over
    // many seeded steps the largest number of dots seen is the number put.
    gSprayburk.size = 100;
    for (int k = 0; k < 100; k++) gSprayburk.koor[k] = {(int8_t)(k % 10 - 5), (int8_t)(k / 10 - 5)};
    const struct { int intensitet, punkter; } fall[] = {{0, 3}, {1, 5}, {2, 26}};
    for (const auto& f : fall) {
        gSprayburk.intensitet = f.intensitet;
        gRK = 6;
        vldBtn = 1;
        vldCol = 9;
        bkFuncsOn = -1;
        RX = GRX = 100;
        RY = GRY = 100;
        int storst = 0;
        for (unsigned seed = 1; seed <= 300; seed++) {
            srand(seed);
            std::memset(hostVram, 0, sizeof hostVram);
            funktionNr0();
            const int n = fargade(9);
            ASSERT_LE(n, f.punkter) << "intensity " << f.intensitet;
            storst = n > storst ? n : storst;
        }
        EXPECT_EQ(storst, f.punkter) << "intensity " << f.intensitet;
    }
}

TEST_F(MagnifyEditInProcess, SprayWithAnEmptyTablePutsNothing) {
    gSprayburk.size = 0;
    gRK = 6;
    vldBtn = 1;
    vldCol = 9;
    bkFuncsOn = -1;
    RX = GRX = RY = GRY = 100;
    funktionNr0();
    EXPECT_EQ(fargade(9), 0);
}

TEST_F(MagnifyEditInProcess, SquareBrushStampSpansItsWidth) {
    const struct { int bredd, fran, till; } fall[] = {{5, 98, 102}, {4, 98, 101}, {1, 100, 100}};
    for (const auto& f : fall) {
        std::memset(hostVram, 0, sizeof hostVram);
        gPensel.typ = 1;
        gPensel.xLen = f.bredd;
        gPensel.yLen = f.bredd;
        gRitaPensel(100, 100, 7);
        for (int x = 95; x <= 105; x++) {
            const bool inne = x >= f.fran && x <= f.till;
            EXPECT_EQ(hostVram[(kWinY1 + 100) * kScreenW + kWinX1 + x] == 7, inne)
                << "width " << f.bredd << " x " << x;
            EXPECT_EQ(hostVram[(kWinY1 + x) * kScreenW + kWinX1 + 100] == 7, inne)
                << "height " << f.bredd << " y " << x;
        }
        EXPECT_EQ(fargade(7), f.bredd * f.bredd);
    }
}

// ==== In process: the edit loop itself on the headless host, for settings the menus set

struct ScriptSlut {};
void slutKrok() { throw ScriptSlut{}; }

uint8_t& wpx(int x, int y) { return hostVram[(kWinY1 + y) * kScreenW + kWinX1 + x]; }

class MagnifyEditLoop : public ::testing::Test {
protected:
    void SetUp() override {
        HostOptions opt;
        opt.headless = true;
        char why[200];
        ASSERT_TRUE(hostOpen(opt, why, sizeof why)) << why;
        hostHeadlessSetEndHook(slutKrok);
        int gd = installuserdriver("PXBGI256", nullptr), gm = 2;
        initgraph(&gd, &gm, "");
        gSetNyFont();
        gInitMouse();
        gInitKnappEdit();
        gSetStartPalette();
        gInitPal();
        gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
        gSetStartRitval();
        gInitMagVar();
        gInitWinVar();
        gInitRKVar();
        ruta(0, 0, kWinSize - 1, kWinSize - 1, 0);
        gMoveMousePos(5, 475);
        gShowMouse();
    }
    void TearDown() override {
        hostHeadlessSetEndHook(nullptr);
        gCloseAllWindows();
        while (mouseShowFlag >= 0) gHideMouse();
        closegraph();
        hostClose();
    }
    // Plays the script through the view's poll, as the main loop would.
    static void spelaVyn(const std::string& script) {
        hostHeadlessFeed(script.c_str());
        try {
            for (;;) gCheckMagThings();
        } catch (ScriptSlut&) {
        }
    }
    static void ruta(int x1, int y1, int x2, int y2, int c) {
        for (int y = y1; y <= y2; y++)
            for (int x = x1; x <= x2; x++) wpx(x, y) = (uint8_t)c;
    }
    static std::string ytan(int x1, int y1, int x2, int y2, int c) {
        for (int y = 0; y < kWinSize; y++)
            for (int x = 0; x < kWinSize; x++) {
                const bool inne = x >= x1 && x <= x2 && y >= y1 && y <= y2;
                if ((wpx(x, y) == c) != inne)
                    return "(" + std::to_string(x) + "," + std::to_string(y) + ") is " +
                           std::to_string(wpx(x, y));
            }
        return "";
    }
};

TEST_F(MagnifyEditLoop, FixedSizeCutAtTheCornerEndsAtTheLastPixel) {
    gKlippMetod = {2, 10, 10};
    ruta(0, 0, 254, 254, 7);
    gMoveWinPosInd(215, 215);
    doRKommando(11, 0);
    // Pressing on window pixel (254,254) punches out (245,245)-(254,254), filled with the
    // left button's white; the pointer jumps onto the corrected cell.
    spelaVyn(flytta(39, 39) + "press\nrelease\n");
    EXPECT_EQ(gMx, (245 - 215) * kMagPitch + kMagX1 + 4);
    EXPECT_EQ(gMy, (245 - 215) * kMagPitch + kMagY1 + 4);
    spelaVyn(kBort);
    EXPECT_EQ(ytan(245, 245, 254, 254, kVit), "");
    EXPECT_EQ(gClipImage.xLen, 10);
    EXPECT_EQ(gClipImage.yLen, 10);
    EXPECT_EQ(gClipImage.ptr[4], 7);
}

TEST_F(MagnifyEditLoop, TrimmedCutFillsOnlyTheContent) {
    gKlippMetod.mode = 1;
    ruta(10, 10, 14, 12, 7);
    gMoveWinPosInd(0, 0);
    doRKommando(11, 0);
    spelaVyn(flytta(20, 20) + "press middle\n" + flytta(12, 12) + flytta(5, 5) + "release middle\n" +
             kBort);
    EXPECT_EQ(ytan(10, 10, 14, 12, kGra), "");
    EXPECT_EQ(gClipImage.xLen, 5);
    EXPECT_EQ(gClipImage.yLen, 3);
}

TEST_F(MagnifyEditLoop, DraggedCopyPastTheEdgeScrollsAndStaysInTheWindow) {
    // The pointer may leave the view where the view can still scroll: dragged to the screen's
    // corner, the view scrolls to the window's end and the copy reaches its last pixel.
    gKlippMetod.mode = 0;
    ruta(0, 0, 254, 254, 7);
    gMoveWinPosInd(200, 200);
    doRKommando(10, 0);
    spelaVyn(flytta(30, 30) + "press\nmove 639 479\nrelease\n" + kBort);
    EXPECT_EQ(ytan(0, 0, 254, 254, 7), "");
    EXPECT_EQ(gWinX, 215);
    EXPECT_EQ(gWinY, 215);
    EXPECT_EQ(gClipImage.xLen, 25);
    EXPECT_EQ(gClipImage.yLen, 25);
}

// Text placed near the right edge is moved left so that its last column is the window's last,
// 254: the outline under the pointer, the text stamped where the stroke starts (the pointer
// jumps onto the corrected cell) and the text stamped as the stroke reaches the edge. An
// underscore fills all eight columns of its cell, so a text one column too far loses one.
TEST_F(MagnifyEditLoop, TextAtTheRightEdgeEndsAtTheLastColumn) {
    struct Fall {
        const char* namn;
        const char* txt;
        std::string script;         // with the view at (215,0)
        std::vector<int> stampar;   // x of each text stamped at row 30, in white
        int kontur;                 // x of the outline at row 30, -1 none
        int pekarCell;              // the window column the pointer is over at the end, -1 any
    };
    const Fall fall[] = {
        {"outline under the pointer", "_", flytta(254 - 215, 30), {}, 247, -1},
        {"pressed at the edge", "_", flytta(254 - 215, 30) + "press\nrelease\n", {247}, -1, 247},
        {"two letters pressed near the edge", "AB", flytta(250 - 215, 30) + "press\nrelease\n",
         {239}, -1, 239},
        {"dragged to the edge", "_",
         flytta(220 - 215, 30) + "press\n" + flytta(254 - 215, 30) + "release\n", {220, 247}, -1,
         -1},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.namn);
        ruta(0, 0, kWinSize - 1, kWinSize - 1, 0);
        std::strcpy(gTextStyle.txt, f.txt);
        gTextStyle.xLen = (int16_t)(textwidth(gTextStyle.txt) - 1);
        gTextStyle.yLen = (int16_t)textheight(gTextStyle.txt);
        gMoveWinPosInd(215, 0);
        doRKommando(14, 0);
        spelaVyn(f.script);
        if (f.pekarCell >= 0) {
            EXPECT_EQ(gMx, (f.pekarCell - 215) * kMagPitch + kMagX1 + 4);
        }
        if (f.kontur < 0) spelaVyn(kBort);
        std::vector<uint8_t> fick(kWinSize * kWinSize);
        for (int y = 0; y < kWinSize; y++)
            for (int x = 0; x < kWinSize; x++) fick[y * kWinSize + x] = wpx(x, y);
        const int col = konturCol;
        if (f.kontur >= 0) spelaVyn(kBort);  // takes the outline away before the next case

        std::vector<uint8_t> sparad(hostVram, hostVram + kScreenW * kScreenH);
        ruta(0, 0, kWinSize - 1, kWinSize - 1, 0);
        setviewport(kWinX1, kWinY1, kWinX2, kWinY2, 1);
        setwritemode(0x88);
        setcolor(kVit);
        for (int x : f.stampar) outtextxy(x, 30, f.txt);
        setcolor(col);
        if (f.kontur >= 0) outtextxy(f.kontur, 30, f.txt);
        setviewport(0, 0, kScreenW - 1, kScreenH - 1, 0);
        std::vector<uint8_t> vantat(kWinSize * kWinSize);
        for (int y = 0; y < kWinSize; y++)
            for (int x = 0; x < kWinSize; x++) vantat[y * kWinSize + x] = wpx(x, y);
        std::memcpy(hostVram, sparad.data(), sparad.size());
        EXPECT_EQ(skillnad(fick, vantat), "");
    }
}

TEST_F(MagnifyEditLoop, NothingIsRedrawnWhileNothingChanges) {
    doRKommando(0, 0);
    spelaVyn(flytta(10, 10));
    // A mark in the view's grid, where no redraw of the view writes.
    const int gx = kMagX1 + kMagPitch * 10 + 6, gy = kMagY1 + kMagPitch * 10 + 6;
    hostVram[gy * kScreenW + gx] = 77;
    hostVram[kAbsKoorY * kScreenW + kAbsKoorX2] = 77;
    spelaVyn("tick 5\n");
    EXPECT_EQ(hostVram[gy * kScreenW + gx], 77);
    EXPECT_EQ(hostVram[kAbsKoorY * kScreenW + kAbsKoorX2], 77);
}

TEST(MagnifyEditRandom, StaysBelowItsBound) {
    srand(7);
    for (int n : {1, 2, 3, 100, 1600}) {
        for (int k = 0; k < 2000; k++) {
            const int r = random(n);
            ASSERT_GE(r, 0);
            ASSERT_LT(r, n);
        }
    }
}

}  // namespace
