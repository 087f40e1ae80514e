// The pointer and the software cursor on the headless host, in process: the cursor's pixels
// are read back from hostVram and compared with the shapes drawn from their masks; the pointer
// is moved with gMoveMousePos or with script lines played by the host.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/mouse.h"
#include "host/host.h"

namespace {

// The six shapes, rows 0..15, bit 15 the leftmost column: screen mask (1 = transparent),
// cursor mask (1 = colour 255, 0 = colour 0), hot spot.
struct Shape {
    uint16_t screen[16], cursor[16];
    int hotX, hotY;
};
const Shape kShapes[6] = {
    {{0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F, 0x003F, 0x001F, 0x000F, 0x00FF, 0x10FF, 0x787F, 0xF87F, 0xFC7F},
     {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00, 0x7F80, 0x7FC0, 0x7E00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000}, 0, 0},
    {{0xF8FF, 0xE03F, 0xC01F, 0x800F, 0x800F, 0x0007, 0x0007, 0x0007, 0x800F, 0x800F, 0xC007, 0xE003, 0xF8C1, 0xFFE0, 0xFFF0, 0xFFF8},
     {0x0000, 0x0700, 0x18C0, 0x2020, 0x2220, 0x4210, 0x4D90, 0x4210, 0x2220, 0x2060, 0x18F0, 0x0738, 0x001C, 0x000E, 0x0006, 0x0000}, 6, 6},
    {{0xF83F, 0xF83F, 0xF83F, 0xF83F, 0xF83F, 0x0001, 0x0001, 0x0001, 0x0001, 0x0001, 0xF83F, 0xF83F, 0xF83F, 0xF83F, 0xF83F, 0xFFFF},
     {0x0000, 0x0380, 0x0280, 0x0280, 0x0280, 0x0280, 0x7EFC, 0x4004, 0x7EFC, 0x0280, 0x0280, 0x0280, 0x0280, 0x0380, 0x0000, 0x0000}, 7, 7},
    {{0xFFFF, 0xFEFF, 0xF83F, 0xF01F, 0xF00F, 0x9007, 0x8007, 0x8007, 0x8007, 0x8007, 0x8007, 0xC007, 0xC007, 0xE00F, 0xE00F, 0xFFFF},
     {0x0000, 0x0100, 0x06C0, 0x0AA0, 0x0AB0, 0x6AA8, 0x5AA8, 0x4828, 0x4808, 0x4808, 0x4008, 0x2008, 0x2008, 0x1010, 0x1010, 0x0000}, 7, 8},
    {{0xFFFF, 0xEFEF, 0xC7C7, 0x8383, 0x0101, 0x0101, 0xC7C7, 0xC7C7, 0xC7C7, 0x0101, 0x0101, 0x8383, 0xC7C7, 0xEFEF, 0xFFFF, 0xFFFF},
     {0x0000, 0x0000, 0x1010, 0x3838, 0x7C7C, 0x1010, 0x1010, 0x1010, 0x1010, 0x1010, 0x7C7C, 0x3838, 0x1010, 0x0000, 0x0000, 0x0000}, 7, 7},
    {{0xF39F, 0xE38F, 0xC007, 0x8003, 0xC007, 0xE38F, 0xF39F, 0xFFFF, 0xF39F, 0xE38F, 0xC007, 0x8003, 0xC007, 0xE38F, 0xF39F, 0xFFFF},
     {0x0000, 0x0820, 0x1830, 0x3FF8, 0x1830, 0x0820, 0x0000, 0x0000, 0x0000, 0x0820, 0x1830, 0x3FF8, 0x1830, 0x0820, 0x0000, 0x0000}, 7, 7},
};

void noEnd() {}

// Background values are never 0 or 255, so every cursor pixel shows.
uint8_t bkgnd(int x, int y) { return (uint8_t)(1 + (x * 5 + y * 3) % 253); }

class MouseTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostOptions opt;
        opt.headless = true;
        char why[200];
        ASSERT_TRUE(hostOpen(opt, why, sizeof why)) << why;
        hostHeadlessSetEndHook(noEnd);
        for (int y = 0; y < kScreenH; y++)
            for (int x = 0; x < kScreenW; x++) hostVram[y * kScreenW + x] = bkgnd(x, y);
        gInitMouse();
    }
    void TearDown() override {
        while (mouseShowFlag >= 0) gHideMouse();
        hostClose();
    }

    // The script moves the pointer; the host applies it once the program has polled idly.
    static void scriptMove(int x, int y) {
        char line[40];
        snprintf(line, sizeof line, "move %d %d\n", x, y);
        hostHeadlessFeed(line);
        for (int i = 0; i < 100000 && (gMx != x || gMy != y); i++) gDoMouseThing();
        ASSERT_EQ(x, gMx);
        ASSERT_EQ(y, gMy);
    }

    // The whole screen: the background with shape t drawn with its hot spot at (px, py), or
    // the bare background when t < 0. Reports the first few wrong pixels.
    static void expectScreen(int t, int px, int py) {
        int wrong = 0;
        for (int y = 0; y < kScreenH; y++)
            for (int x = 0; x < kScreenW; x++) {
                int want = bkgnd(x, y);
                if (t >= 0) {
                    const int c = x - px + kShapes[t].hotX, r = y - py + kShapes[t].hotY;
                    if (c >= 0 && c < 16 && r >= 0 && r < 16) {
                        const unsigned bit = 0x8000u >> c;
                        if (!(kShapes[t].screen[r] & bit)) want = (kShapes[t].cursor[r] & bit) ? 255 : 0;
                    }
                }
                const int got = hostVram[y * kScreenW + x];
                if (got != want && wrong++ < 5)
                    ADD_FAILURE() << "shape " << t << " at (" << px << "," << py << "): pixel (" << x << ","
                                  << y << ") is " << got << ", want " << want;
            }
        EXPECT_EQ(0, wrong);
    }
};

TEST_F(MouseTest, InitLeavesCursorHiddenWithArrow) {
    EXPECT_EQ(-1, mouseShowFlag);
    EXPECT_EQ(3, gAntMBut);
    EXPECT_EQ(0, gMouseTyp);
    EXPECT_EQ(320, gMx);
    EXPECT_EQ(240, gMy);
    expectScreen(-1, 0, 0);
}

// Each shape is drawn around its hot spot, and hiding puts back exactly what was there.
TEST_F(MouseTest, ShapesDrawnAtHotSpotAndRemovedExactly) {
    gMoveMousePos(300, 200);
    for (int t = 0; t < 6; t++) {
        gSetMouseTyp(t);
        gShowMouse();
        expectScreen(t, 300, 200);
        gHideMouse();
        expectScreen(-1, 0, 0);
    }
}

TEST_F(MouseTest, CursorCutAtScreenEdges) {
    const struct { int t, x, y; } cases[] = {
        {1, 0, 0}, {0, 639, 479}, {0, 0, 0}, {1, 639, 479}, {2, 639, 0}, {2, 0, 479},
        {3, 320, 0}, {4, 0, 240}, {5, 639, 240}, {3, 2, 477}, {1, 320, 479},
    };
    for (const auto& c : cases) {
        gSetMouseTyp(c.t);
        gMoveMousePos(c.x, c.y);
        gShowMouse();
        expectScreen(c.t, c.x, c.y);
        gHideMouse();
        expectScreen(-1, 0, 0);
    }
}

// At (0,0) the magnifier's top-left visible pixel is its mask pixel (6,6); at (639,479) the
// arrow is a single black pixel.
TEST_F(MouseTest, CornerCasesByHand) {
    gSetMouseTyp(1);
    gMoveMousePos(0, 0);
    gShowMouse();
    EXPECT_EQ(0, hostVram[0]);    // row 6 of the cursor mask, 0x4D90: column 6 clear,
    EXPECT_EQ(255, hostVram[1]);  // column 7 set
    EXPECT_EQ(255, hostVram[kScreenW]);  // row 7, 0x4210: column 6 set
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 20; x++)
            if (x >= 10 || y >= 10) {
                EXPECT_EQ(bkgnd(x, y), hostVram[y * kScreenW + x]) << x << "," << y;
            }
    gHideMouse();
    gSetMouseTyp(0);
    gMoveMousePos(639, 479);
    gShowMouse();
    int changed = 0;
    for (int i = 0; i < kScreenW * kScreenH; i++) changed += hostVram[i] != bkgnd(i % kScreenW, i / kScreenW);
    EXPECT_EQ(1, changed);
    EXPECT_EQ(0, hostVram[479 * kScreenW + 639]);
}

TEST_F(MouseTest, HideAndShowNest) {
    gMoveMousePos(100, 100);
    gShowMouse();
    gHideMouse();
    gHideMouse();
    expectScreen(-1, 0, 0);
    gShowMouse();
    EXPECT_EQ(-1, mouseShowFlag);
    expectScreen(-1, 0, 0);
    gShowMouse();
    expectScreen(0, 100, 100);
    gShowMouse();  // on a shown cursor only the counter rises
    EXPECT_EQ(1, mouseShowFlag);
    expectScreen(0, 100, 100);
    gHideMouse();
    expectScreen(0, 100, 100);
    gHideMouse();
    expectScreen(-1, 0, 0);
}

TEST_F(MouseTest, ShapeChangeWhileHiddenIsOnlyRecorded) {
    gMoveMousePos(200, 150);
    gSetMouseTyp(2);
    EXPECT_EQ(2, gMouseTyp);
    expectScreen(-1, 0, 0);
    gShowMouse();
    expectScreen(2, 200, 150);
}

// Changing shape or position while shown leaves no trace of the old cursor.
TEST_F(MouseTest, RedrawWhileShown) {
    gMoveMousePos(50, 60);
    gShowMouse();
    gSetMouseTyp(3);
    expectScreen(3, 50, 60);
    gMoveMousePos(52, 63);  // overlapping the old place
    expectScreen(3, 52, 63);
    scriptMove(400, 300);
    expectScreen(3, 400, 300);
}

// The window presents only the rows marked as written: every row where the cursor left or
// arrived is marked, at the screen's edges too.
TEST_F(MouseTest, CursorMovesMarkTheRowsTheyChange) {
    const int moves[][2] = {{50, 60}, {52, 63}, {400, 300}, {639, 479}, {0, 0}, {630, 2}, {5, 470}};
    for (int t : {0, 1, 2}) {
        gMoveMousePos(200, 200);
        gShowMouse();
        gSetMouseTyp(t);
        for (const auto& m : moves) {
            std::vector<uint8_t> before(hostVram, hostVram + sizeof hostVram);
            memset(hostDirtyRows, 0, sizeof hostDirtyRows);
            gMoveMousePos(m[0], m[1]);
            for (int i = 0; i < kScreenW * kScreenH; i++) {
                if (hostVram[i] != before[i]) {
                    ASSERT_TRUE(hostDirtyRows[i / kScreenW]) << "shape " << t << " to " << m[0] << ","
                                                             << m[1] << ": row " << i / kScreenW;
                }
            }
        }
        gHideMouse();
    }
}

// While hidden the position still follows the pointer; the cursor appears at the new place
// over whatever was drawn meanwhile, and hiding it again puts that back.
TEST_F(MouseTest, HiddenCursorFollowsAndSavesFreshBackground) {
    gShowMouse();
    gHideMouse();
    scriptMove(123, 45);
    expectScreen(-1, 0, 0);
    for (int y = 45; y < 61; y++) memset(hostVram + y * kScreenW + 123, 77, 16);
    gShowMouse();
    EXPECT_EQ(0, hostVram[45 * kScreenW + 123]);  // the arrow's tip
    gHideMouse();
    for (int y = 45; y < 61; y++)
        for (int x = 123; x < 139; x++) EXPECT_EQ(77, hostVram[y * kScreenW + x]) << x << "," << y;
}

TEST_F(MouseTest, ButtonsReadWithoutMovingThePointer) {
    hostHeadlessFeed("move 50 70\npress left\n");
    int btn = 0;
    for (int i = 0; i < 100000 && btn != 1; i++) btn = gGetMouseBtn();
    EXPECT_EQ(1, btn);
    EXPECT_EQ(320, gMx);
    EXPECT_EQ(240, gMy);
    gDoMouseThing();
    EXPECT_EQ(50, gMx);
    EXPECT_EQ(70, gMy);
}

TEST_F(MouseTest, RangeConfinesThePointer) {
    gMoveMousePos(600, 400);
    gShowMouse();
    gSetMinMaxMousePos(10, 300, 20, 200);
    EXPECT_EQ(300, gMx);
    EXPECT_EQ(200, gMy);
    expectScreen(0, 300, 200);
    gMoveMousePos(0, 0);
    EXPECT_EQ(10, gMx);
    EXPECT_EQ(20, gMy);
    gSetMinMaxMousePos(0, 639, 0, 479);
    gMoveMousePos(639, 479);
    EXPECT_EQ(639, gMx);
    EXPECT_EQ(479, gMy);
}

using MouseDeathTest = MouseTest;

TEST_F(MouseDeathTest, ShapeOutOfRangeIsInternalError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The error screen waits for a key; the script gives it one.
    for (int t : {-1, 6, 255})
        EXPECT_EXIT((hostHeadlessFeed("key enter\n"), gSetMouseTyp(t)), ::testing::ExitedWithCode(1), "")
            << "shape " << t;
}

}  // namespace
