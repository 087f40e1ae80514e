// The graphics device in process: draw with its functions and read video memory directly.
// Covers clipping and viewport-relative coordinates, every primitive's pixel set (each pixel
// once, so XOR twice restores), screen-anchored patterns, the 24 put operations, the text and
// fill write modes, flood fill and the image-block format.
#include "display/graph.h"
#include "host/host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace {

using Pixels = std::vector<uint8_t>;

// Does no bounds check, so callers must keep x in 0..639 and y in 0..479. An x of 640 would
// quietly read the first pixel of the next row.
int px(int x, int y) {
    return hostVram[y * kScreenW + x];
}

// Copies the whole of video memory by value, so later drawing cannot alter it. The sizeof works
// because hostVram is a real array, not a pointer.
Pixels snapshot() {
    return Pixels(hostVram, hostVram + sizeof hostVram);
}

// Screen pixels that differ from their value in before.
std::set<std::pair<int, int>> changed(const Pixels& before) {
    // The set holds (x, y) pairs, so index 700 on the 640-wide screen becomes (60, 1). A write
    // that leaves a pixel at its old value is not seen, which is why the tests draw in colours
    // that differ from the background.
    std::set<std::pair<int, int>> out;
    for (int i = 0; i < kScreenW * kScreenH; i++)
        if (hostVram[i] != before[i]) out.insert({i % kScreenW, i / kScreenW});
    return out;
}

// The seed is fixed, so each call paints the same picture and a failure can be repeated. Bits 16
// to 23 are used because the low bits of a generator modulo a power of two repeat after very few
// steps.
void fillScreenNoise() {
    uint32_t v = 12345;
    for (auto& p : hostVram) {
        v = v * 1103515245u + 12345u;
        p = (uint8_t)(v >> 16);
    }
}

// Each test starts from the state initgraph sets up, with video memory cleared. The font table is
// reset as well, since several tests pass setfonttable an array that lives only as long as the
// test body.
class GraphTest : public ::testing::Test {
protected:
    void SetUp() override {
        initgraph(nullptr, nullptr, "");
        setfonttable(nullptr);
    }
};

// ---- lines and rectangles ----

struct LineCase {
    int x1, y1, x2, y2;
};

// Covers flat, upright, shallow and steep slopes in both directions, a single point, the full
// screen diagonal, and (5,5)-(10,10), where both axes have the same length.
const LineCase kLines[] = {
    {10, 10, 100, 10},  {10, 10, 10, 100}, {10, 10, 100, 37}, {10, 100, 100, 37},
    {50, 50, 53, 120},  {50, 120, 53, 50}, {20, 20, 20, 20},  {0, 0, 639, 479},
    {5, 5, 10, 10},     {100, 200, 40, 170},
};

TEST_F(GraphTest, LineSetsOnePixelPerStepSymmetricallyWithItsEndpoints) {
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
        std::memset(hostVram, 0, sizeof hostVram);
        Pixels blank = snapshot();
        setcolor(7);
        line(c.x1, c.y1, c.x2, c.y2);
        auto forward = changed(blank);
        std::memset(hostVram, 0, sizeof hostVram);
        line(c.x2, c.y2, c.x1, c.y1);
        // Drawing from the other end must pick the same pixels, so the rounding of halfway steps
        // may not depend on the direction of travel.
        EXPECT_EQ(changed(blank), forward);
        // The longer axis decides the count: (10,10)-(100,37) spans 90 by 27, so 91 pixels, both
        // ends included.
        int steps = std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)) + 1;
        EXPECT_EQ((int)forward.size(), steps);
        EXPECT_TRUE(forward.count({c.x1, c.y1}));
        EXPECT_TRUE(forward.count({c.x2, c.y2}));
        // Consecutive pixels touch (8-connected), so the line has no gaps.
        bool xMajor = std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1);
        std::set<int> majors;
        for (auto [x, y] : forward) majors.insert(xMajor ? x : y);
        // With as many distinct columns (or rows, for a steep line) as there are pixels, each one
        // holds exactly one pixel.
        EXPECT_EQ((int)majors.size(), steps);
    }
}

TEST_F(GraphTest, RectangleIsItsFourSidesWithCornersInAnyOrder) {
    setcolor(4);
    rectangle(30, 40, 20, 10);
    Pixels got = snapshot();
    std::memset(hostVram, 0, sizeof hostVram);
    rectangle(20, 10, 30, 40);
    // The colour is still 4 here, so the two pictures can differ only through the order of the
    // corners.
    EXPECT_EQ(snapshot(), got);
    EXPECT_EQ(px(20, 10), 4);
    EXPECT_EQ(px(30, 40), 4);
    EXPECT_EQ(px(25, 10), 4);
    EXPECT_EQ(px(20, 25), 4);
    EXPECT_EQ(px(30, 25), 4);
    EXPECT_EQ(px(25, 25), 0);
    // The top and bottom take 11 pixels each (x 20 to 30). The sides add 29 each (y 11 to 39),
    // because the corners already belong to the horizontal edges.
    EXPECT_EQ(changed(Pixels(sizeof hostVram, 0)).size(), 2u * 11 + 2u * 29);
}

// Drawing once with XOR must touch exactly the pixels copy touches (no pixel twice), and a
// second XOR must restore the screen.
enum {
    // XOR_COUNT has to stay last because it ends the test loop. A new value also needs its own
    // case in drawXorCase, or it falls to the default and just draws the single pixel.
    XOR_LINE, XOR_STEEP_LINE, XOR_RECT, XOR_FLAT_RECT, XOR_THIN_RECT, XOR_POINT_RECT,
    XOR_ELLIPSE, XOR_TALL_ELLIPSE, XOR_FLAT_ELLIPSE, XOR_CIRCLE, XOR_HALF_ARC, XOR_QUARTER_ARC,
    XOR_DEGENERATE_ELLIPSE, XOR_CLIPPED_ELLIPSE, XOR_PIXEL, XOR_COUNT
};

void drawXorCase(int n) {
    switch (n) {
        case XOR_LINE: line(10, 300, 200, 250); break;
        case XOR_STEEP_LINE: line(400, 10, 410, 200); break;
        case XOR_RECT: rectangle(50, 50, 150, 120); break;
        // Top and bottom share one row here. Drawing both would cancel them out under XOR, so the
        // flat, two-column and one-point rectangles catch shared edges that are written twice.
        case XOR_FLAT_RECT: rectangle(50, 60, 150, 60); break;
        case XOR_THIN_RECT: rectangle(70, 60, 71, 90); break;
        case XOR_POINT_RECT: rectangle(70, 60, 70, 60); break;
        case XOR_ELLIPSE: ellipse(300, 240, 0, 360, 40, 25); break;
        case XOR_TALL_ELLIPSE: ellipse(300, 240, 0, 360, 3, 60); break;
        case XOR_FLAT_ELLIPSE: ellipse(300, 240, 0, 360, 90, 1); break;
        case XOR_CIRCLE: ellipse(300, 240, 0, 360, 6, 6); break;
        case XOR_HALF_ARC: arc(200, 200, 0, 180, 30); break;
        case XOR_QUARTER_ARC: arc(200, 200, 90, 180, 17); break;
        // With a zero x radius the left and right halves fall on the same column, so mirrored
        // points must not be drawn twice.
        case XOR_DEGENERATE_ELLIPSE: ellipse(300, 240, 0, 360, 0, 9); break;
        // The box runs from (-35,-25) to (45,35), so much of the curve lies off the screen and
        // must be dropped, not wrapped to another row.
        case XOR_CLIPPED_ELLIPSE: ellipse(5, 5, 0, 360, 40, 30); break;
        default: putpixel(7, 7, 0x21); break;
    }
}

TEST_F(GraphTest, XorPrimitivesTouchEachPixelOnceAndUndoThemselves) {
    for (int n = 0; n < XOR_COUNT; n++) {
        SCOPED_TRACE(n);
        std::memset(hostVram, 0, sizeof hostVram);
        Pixels blank = snapshot();
        setcolor(0x21);
        setwritemode(0x00);
        setwritemode(0x20);
        drawXorCase(n);
        auto copied = changed(blank);
        EXPECT_FALSE(copied.empty());

        std::memset(hostVram, 0, sizeof hostVram);
        // The low bit turns both mode bytes from copy to XOR. On a black screen 0 ^ 0x21 gives
        // 0x21, so a pixel hit once counts as changed just as under copy, while one hit twice
        // returns to 0 and goes missing from the set.
        setwritemode(0x01);
        setwritemode(0x21);
        drawXorCase(n);
        EXPECT_EQ(changed(blank), copied);

        // Noise shows that the undo works over arbitrary pixel values, not just over black.
        fillScreenNoise();
        Pixels noise = snapshot();
        drawXorCase(n);
        drawXorCase(n);
        EXPECT_EQ(snapshot(), noise);
    }
}

TEST_F(GraphTest, LineModeBackgroundOnlyDrawsNothingAndLineModeIsReportedOnce) {
    // A solid line has no background pixels, so a mode that writes only the background leaves the
    // screen untouched.
    setwritemode(0x10);
    line(0, 0, 100, 100);
    EXPECT_TRUE(changed(Pixels(sizeof hostVram, 0)).empty());
    setwritemode(0x01);
    EXPECT_EQ(getmaxmode(), 2);
    // This byte changes no mode. It makes the next getmaxmode call return the current line mode,
    // here 1 from the 0x01 above, after which the call goes back to its usual 2.
    setwritemode(0x1E);
    EXPECT_EQ(getmaxmode(), 1);
    EXPECT_EQ(getmaxmode(), 2);
    // Bytes that select nothing leave every mode as it was.
    setwritemode(0x1F);
    setwritemode(0x18);
    setwritemode(0x1FF);
    setwritemode(-1);
    // Asking for the line mode again is how the test sees that the bytes above were ignored: the
    // XOR setting must still be 1.
    setwritemode(0x1E);
    EXPECT_EQ(getmaxmode(), 1);
}

// ---- viewport and clipping ----

TEST_F(GraphTest, ViewportCoordinatesAreRelativeAndGetpixelReadsZeroOffScreen) {
    setviewport(100, 50, 200, 150, 1);
    putpixel(3, 4, 9);
    EXPECT_EQ(px(103, 54), 9);
    EXPECT_EQ(getpixel(3, 4), 9u);
    viewporttype vp;
    getviewsettings(&vp);
    EXPECT_EQ(vp.left, 100);
    EXPECT_EQ(vp.bottom, 150);
    EXPECT_EQ(vp.clip, 1);
    // Screen pixel (0,0) is (-100,-50) as seen from this viewport, well outside its clip area.
    hostVram[0] = 77;
    EXPECT_EQ(getpixel(-100, -50), 77u);  // reading is not clipped to the viewport
    EXPECT_EQ(getpixel(-101, 0), 0u);
    // 100 + 540 is column 640 and, on the next line, 50 + 430 is row 480: each is the first
    // position past the screen's edge.
    EXPECT_EQ(getpixel(540, 0), 0u);
    EXPECT_EQ(getpixel(0, 430), 0u);
}

// Each shape reaches well outside the viewport (20,30)-(80,70), and most outside the screen.
enum {
    CLIP_LINE, CLIP_HUGE_LINE, CLIP_RECT, CLIP_BAR, CLIP_ELLIPSE, CLIP_FILLELLIPSE, CLIP_PIXELS,
    CLIP_TEXT, CLIP_FLOODFILL, CLIP_PUTIMAGE, CLIP_COUNT
};

// Coordinates are relative to the viewport the caller has set. Each case must leave some pixels
// inside it and, with clipping off, some outside, because the test checks both.
void drawClipCase(int n) {
    static uint8_t block[4 + 100 * 100];
    // The header holds width and height less one as 16-bit words, low byte first, so 99 stands for
    // 100 pixels.
    block[0] = 99, block[1] = 0, block[2] = 99, block[3] = 0;
    std::memset(block + 4, 3, sizeof block - 4);
    switch (n) {
        case CLIP_LINE: line(-50, -50, 200, 100); break;
        // The two ends are 4,000,000,000 apart, more than a 32-bit int can hold, so the slope
        // needs wider arithmetic. Inside the viewport the line is practically flat at relative y
        // 15, which is screen row 45.
        case CLIP_HUGE_LINE: line(-2000000000, 5, 2000000000, 25); break;
        case CLIP_RECT: rectangle(-10, -10, 30, 20); break;
        case CLIP_BAR: bar(-30, 10, 700, 20); break;
        case CLIP_ELLIPSE: ellipse(30, 20, 0, 360, 45, 25); break;
        case CLIP_FILLELLIPSE: fillellipse(30, 20, 45, 25); break;
        // The first pixel lands on screen column 15, left of the viewport but on the screen. The
        // second lands on column 25, so something is still drawn when clipping is on.
        case CLIP_PIXELS: putpixel(-5, 10, 3); putpixel(5, 10, 3); break;
        case CLIP_TEXT: outtextxy(-12, 15, "ABCDEFGHIJKLMNOP"); break;
        // No pixel of the blank screen has colour 200, so only the clip area can stop this fill.
        case CLIP_FLOODFILL: floodfill(5, 5, 200); break;
        default: putimage(-30, -30, block, COPY_PUT); break;
    }
}

TEST_F(GraphTest, ClippingKeepsDrawingInsideTheViewportOrTheScreen) {
    uint8_t font[256][8];
    // Solid glyphs make each character a full 8x8 block, so the text leaves pixels on both sides
    // of the viewport edge wherever the cut falls.
    std::memset(font, 0xFF, sizeof font);
    setfonttable(&font[0][0]);
    setcolor(3);
    setfillstyle(SOLID_FILL, 3);
    setwritemode(0x80);
    for (int n = 0; n < CLIP_COUNT; n++) {
        SCOPED_TRACE(n);
        for (int clip = 0; clip <= 1; clip++) {
            setviewport(0, 0, 639, 479, 1);
            std::memset(hostVram, 0, sizeof hostVram);
            Pixels blank = snapshot();
            setviewport(20, 30, 80, 70, clip);
            drawClipCase(n);
            auto ch = changed(blank);
            EXPECT_FALSE(ch.empty());
            bool outside = false;
            for (auto [x, y] : ch) outside = outside || x < 20 || x > 80 || y < 30 || y > 70;
            // Works in both directions: clipped drawing must stay within the inclusive bounds, and
            // unclipped drawing must leave them. The second half proves that the shape really
            // crosses the edge, so the first cannot pass by accident.
            EXPECT_EQ(outside, clip == 0) << "clip " << clip;
        }
    }
}

TEST_F(GraphTest, AViewportOffTheScreenDrawsNothing) {
    setviewport(700, 500, 800, 600, 1);
    line(0, 0, 50, 50);
    bar(0, 0, 50, 50);
    floodfill(1, 1, 5);
    // Clipping is off here, yet (0,0) maps to (-300,-300), so the screen bounds must hold on their
    // own.
    setviewport(-300, -300, -1, -1, 0);
    putpixel(0, 0, 1);
    EXPECT_TRUE(changed(Pixels(sizeof hostVram, 0)).empty());
}

// ---- bars and patterns ----

const char kHatch[8] = {(char)0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01};

TEST_F(GraphTest, PatternsAreAnchoredToScreenCoordinates) {
    setfillpattern(kHatch, 6);
    char back[8];
    getfillpattern(back);
    EXPECT_EQ(std::memcmp(back, kHatch, 8), 0);
    fillsettingstype fs;
    getfillsettings(&fs);
    EXPECT_EQ(fs.pattern, USER_FILL);
    EXPECT_EQ(fs.color, 6);

    const int offsets[][2] = {{3, 0}, {11, 0}, {0, 5}, {6, 13}};
    for (auto [vx, vy] : offsets) {
        // Colour 9 appears neither in the pattern nor in its background, so a clear bit written as
        // 0 can be told from a pixel the bar never touched.
        std::memset(hostVram, 9, sizeof hostVram);
        setviewport(vx, vy, 639, 479, 1);
        bar(3, 2, 40, 30);
        for (int y = vy + 2; y <= vy + 30; y++)
            for (int x = vx + 3; x <= vx + 40; x++) {
                // Row y % 8 of the hatch has the single bit 0x80 >> (y % 8), leftmost pixel first,
                // so a pixel is set when x % 8 equals y % 8 in screen coordinates. With offset
                // (3,0), screen pixel (10,2) is set since both remainders are 2. Counted from the
                // viewport it would be (7,2) and clear.
                bool set = (0x80 >> (x % 8)) & (0x80 >> (y % 8));
                ASSERT_EQ(px(x, y), set ? 6 : 0) << x << "," << y;
            }
        EXPECT_EQ(px(vx + 2, vy + 2), 9);
        EXPECT_EQ(px(vx + 41, vy + 30), 9);
    }
}

TEST_F(GraphTest, BarModeAndFillStyles) {
    setfillstyle(SOLID_FILL, 5);
    // The corners come in reverse order and both are included, so column 10 is filled and column
    // 11 is not.
    bar(10, 10, 5, 5);
    EXPECT_EQ(px(5, 5), 5);
    EXPECT_EQ(px(10, 10), 5);
    EXPECT_EQ(px(11, 10), 0);

    setcolor(12);
    setwritemode(0xF8);  // image background colour 12
    // An empty fill consists of clear bits only, so the bar comes out in the background colour 12
    // and the fill colour 5 is not used.
    setfillstyle(EMPTY_FILL, 5);
    bar(0, 0, 3, 3);
    EXPECT_EQ(px(2, 2), 12);

    // XOR bars: twice restores the screen.
    fillScreenNoise();
    Pixels noise = snapshot();
    setfillpattern(kHatch, 0x33);
    setwritemode(0x41);
    bar(100, 100, 160, 140);
    EXPECT_NE(snapshot(), noise);
    bar(100, 100, 160, 140);
    EXPECT_EQ(snapshot(), noise);

    // Foreground-only copy leaves the clear bits alone.
    setwritemode(0x48);
    bar(200, 200, 215, 207);
    // 200 is a multiple of 8, so the hatch bit at (200,200) is set and takes the ink. The next
    // pixel's bit is clear and must still show the noise.
    EXPECT_EQ(px(200, 200), 0x33);
    EXPECT_EQ(px(201, 200), noise[200 * kScreenW + 201]);
}

// ---- ellipses ----

TEST_F(GraphTest, EllipseReachesItsRadiiAndStaysInsideItsBox) {
    setcolor(2);
    ellipse(320, 240, 0, 360, 50, 20);
    auto pts = changed(Pixels(sizeof hostVram, 0));
    int minX = 999, maxX = -1, minY = 999, maxY = -1;
    for (auto [x, y] : pts) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
        // Reflecting about the centre (320,240) maps x to 2 * 320 - x and y to 2 * 240 - y.
        EXPECT_TRUE(pts.count({640 - x, y}));  // mirror symmetric
        EXPECT_TRUE(pts.count({x, 480 - y}));
    }
    EXPECT_EQ(minX, 270);
    EXPECT_EQ(maxX, 370);
    EXPECT_EQ(minY, 220);
    EXPECT_EQ(maxY, 260);
    EXPECT_EQ(px(320, 220), 2);
    EXPECT_EQ(px(270, 240), 2);
    EXPECT_EQ(px(320, 240), 0);
}

TEST_F(GraphTest, ArcDrawsOnlyItsAngles) {
    setcolor(2);
    // Angles run counter-clockwise from the right-hand side while screen y grows downwards, so 0
    // to 180 degrees gives rows at or above the centre. Both end points belong to the arc.
    arc(100, 100, 0, 180, 6);  // upper half, as radio buttons use
    auto pts = changed(Pixels(sizeof hostVram, 0));
    for (auto [x, y] : pts) EXPECT_LE(y, 100);
    EXPECT_TRUE(pts.count({94, 100}));
    EXPECT_TRUE(pts.count({106, 100}));
    EXPECT_TRUE(pts.count({100, 94}));

    std::memset(hostVram, 0, sizeof hostVram);
    // An end angle of 360 has to stay the end of the sweep. Both limits are checked below: 270
    // degrees is straight down at (100,110), and 360 is straight right at (110,100).
    arc(100, 100, 270, 360, 10);  // lower right quarter
    pts = changed(Pixels(sizeof hostVram, 0));
    for (auto [x, y] : pts) {
        EXPECT_GE(x, 100);
        EXPECT_GE(y, 100);
    }
    EXPECT_TRUE(pts.count({100, 110}));
    EXPECT_TRUE(pts.count({110, 100}));
}

TEST_F(GraphTest, DegenerateEllipsesAreLinesOrPoints) {
    setcolor(1);
    ellipse(50, 50, 0, 360, 0, 0);
    EXPECT_EQ(changed(Pixels(sizeof hostVram, 0)).size(), 1u);
    EXPECT_EQ(px(50, 50), 1);
    std::memset(hostVram, 0, sizeof hostVram);
    ellipse(50, 50, 0, 360, 4, 0);
    // A radius of 4 reaches four pixels to each side of the centre, 2 * 4 + 1 = 9. The filled
    // ellipse of radius 3 below gives 7 the same way.
    EXPECT_EQ(changed(Pixels(sizeof hostVram, 0)).size(), 9u);
    EXPECT_EQ(px(46, 50), 1);
    EXPECT_EQ(px(54, 50), 1);
    std::memset(hostVram, 0, sizeof hostVram);
    fillellipse(50, 50, 0, 3);
    EXPECT_EQ(changed(Pixels(sizeof hostVram, 0)).size(), 7u);
}

TEST_F(GraphTest, FillellipseFillsInsideWithThePatternAndOutlinesInTheColour) {
    for (int r : {3, 7, 20}) {
        SCOPED_TRACE(r);
        std::memset(hostVram, 0, sizeof hostVram);
        setcolor(8);
        setfillstyle(SOLID_FILL, 15);
        fillellipse(100, 100, r, r);
        EXPECT_EQ(px(100, 100), 15);
        EXPECT_EQ(px(100 - r, 100), 8);
        EXPECT_EQ(px(100, 100 + r), 8);
        EXPECT_EQ(px(100 - r - 1, 100), 0);
        // Every row of the inside is one run of fill between two outline pixels.
        for (int y = 100 - r + 1; y <= 100 + r - 1; y++) {
            int x = 100 - r;
            while (px(x, y) == 0) x++;
            EXPECT_EQ(px(x, y), 8) << y;
            while (px(x, y) == 8) x++;
            while (px(x, y) == 15) x++;
            EXPECT_EQ(px(x, y), 8) << y;
            // The scan must have crossed the centre column, so the outline pixel that ended it is
            // on the right side.
            EXPECT_GT(x, 100) << y;
        }
        // The outline equals the plain ellipse's.
        Pixels filled = snapshot();
        std::memset(hostVram, 0, sizeof hostVram);
        ellipse(100, 100, 0, 360, r, r);
        for (int i = 0; i < kScreenW * kScreenH; i++)
            ASSERT_EQ(hostVram[i] == 8, filled[i] == 8);
    }
}

// ---- image blocks ----

struct SizeCase {
    int l, t, r, b;
    unsigned size;
};

// The size is the width rounded up to a multiple of 8, times the height, plus 6. One pixel gives 8
// + 6 = 14, and 255 by 255 gives 256 * 255 + 6 = 65286. At 8 wide, 8191 rows still fit with 65534,
// but 8192 rows would need 65542 and are reported as 0xFFFF.
const SizeCase kSizes[] = {
    {0, 0, 0, 0, 14},          {0, 0, 7, 0, 14},          {0, 0, 8, 0, 22},
    {362, 20, 616, 274, 65286}, {616, 274, 362, 20, 65286}, {0, 0, 639, 479, 0xFFFF},
    {0, 0, 7, 8190, 65534},    {0, 0, 7, 8191, 0xFFFF},   {0, 0, 0, 8191, 0xFFFF},
};

TEST_F(GraphTest, ImagesizeRoundsRowsToEightAndCapsAtFFFF) {
    for (const SizeCase& c : kSizes)
        EXPECT_EQ(imagesize(c.l, c.t, c.r, c.b), c.size) << c.l << "," << c.t << "," << c.r << "," << c.b;
}

TEST_F(GraphTest, GetimageWritesHeaderAndRowsAndPutimageRestoresThem) {
    fillScreenNoise();
    Pixels noise = snapshot();
    setviewport(362, 20, 616, 274, 1);
    std::vector<uint8_t> block(imagesize(0, 0, 254, 254));
    getimage(0, 0, 254, 254, block.data());
    EXPECT_EQ(block[0] | block[1] << 8, 254);
    EXPECT_EQ(block[2] | block[3] << 8, 254);
    EXPECT_EQ(block[4], px(362, 20));
    // Rows are stored without padding, 255 bytes apart, although imagesize rounds them up to 256.
    // This index is therefore row 1, column 3 of the image, screen pixel (365,21).
    EXPECT_EQ(block[4 + 255 + 3], px(365, 21));
    // Overwrites the area, so the match with the noise below has to come from putimage.
    bar(0, 0, 254, 254);
    putimage(0, 0, block.data(), COPY_PUT);
    EXPECT_EQ(snapshot(), noise);

    // Pixels off the screen read as 0.
    setviewport(0, 0, 639, 479, 1);
    uint8_t small[14 + 20];
    getimage(-1, -1, 1, 1, small);
    // The image is 3 by 3, so pixel (column, row) is at 4 + 3 * row + column. Index 7 is screen
    // (-1,0), index 8 is (0,0) and index 12 is (1,1).
    EXPECT_EQ(small[4], 0);
    EXPECT_EQ(small[7], 0);
    EXPECT_EQ(small[8], px(0, 0));
    EXPECT_EQ(small[12], px(1, 1));
}

TEST_F(GraphTest, PutimageIsClippedToTheViewport) {
    uint8_t block[4 + 16];
    block[0] = 3, block[1] = 0, block[2] = 3, block[3] = 0;
    std::memset(block + 4, 7, 16);
    setviewport(10, 10, 11, 11, 1);
    // The 4 by 4 image would cover screen 9 to 12 on both axes. Only the 2 by 2 part inside the
    // viewport may appear.
    putimage(-1, -1, block, COPY_PUT);
    auto ch = changed(Pixels(sizeof hostVram, 0));
    EXPECT_EQ(ch.size(), 4u);
    EXPECT_TRUE(ch.count({10, 10}) && ch.count({11, 11}));
    setviewport(636, 476, 639, 479, 0);
    putimage(2, 2, block, XOR_PUT);  // reaches past the screen's corner
    EXPECT_EQ(px(639, 479), 7);
    putimage(0, 0, block, 24);  // no such operation
    EXPECT_EQ(px(636, 476), 0);
}

// Destination 0x5A, an image of one foreground pixel 0xC6 and one background pixel (0x03, the
// image background colour): expected results worked out by hand for every operation.
struct PutCase {
    int op;
    int fg, bg;
};

// The table falls into three groups of eight: write both kinds of pixel, foreground only, and
// background only. Within a group come copy, XOR, OR and AND, then the same four with the image
// byte inverted. For op 5, ~0xC6 is 0x39 and 0x5A ^ 0x39 is 0x63.
const PutCase kPutOps[] = {
    {0, 0xC6, 0x03},  {1, 0x9C, 0x59},  {2, 0xDE, 0x5B},  {3, 0x42, 0x02},  {4, 0x39, 0xFC},
    {5, 0x63, 0xA6},  {6, 0x7B, 0xFE},  {7, 0x18, 0x58},  {8, 0xC6, 0x5A},  {9, 0x9C, 0x5A},
    {10, 0xDE, 0x5A}, {11, 0x42, 0x5A}, {12, 0x39, 0x5A}, {13, 0x63, 0x5A}, {14, 0x7B, 0x5A},
    {15, 0x18, 0x5A}, {16, 0x5A, 0x03}, {17, 0x5A, 0x59}, {18, 0x5A, 0x5B}, {19, 0x5A, 0x02},
    {20, 0x5A, 0xFC}, {21, 0x5A, 0xA6}, {22, 0x5A, 0xFE}, {23, 0x5A, 0x58},
};

TEST_F(GraphTest, PutimageOperationsAgainstTheImageBackgroundColour) {
    // Mode byte 0xF8 takes the current drawing colour as the image background, so setcolor must
    // come first. The later change to 15 must not alter it.
    setcolor(0x03);
    setwritemode(0xF8);
    setcolor(15);
    const uint8_t block[6] = {1, 0, 0, 0, 0xC6, 0x03};
    for (const PutCase& c : kPutOps) {
        // Both pixels are reset for each operation, because the previous one has already
        // overwritten them.
        hostVram[0] = hostVram[1] = 0x5A;
        putimage(0, 0, block, c.op);
        EXPECT_EQ(px(0, 0), c.fg) << "op " << c.op;
        EXPECT_EQ(px(1, 0), c.bg) << "op " << c.op;
    }
}

// ---- text ----

TEST_F(GraphTest, TextWritesGlyphBitsInTheThreeColourChoices) {
    uint8_t font[256][8] = {};
    const uint8_t glyph[8] = {0x81, 0x42, 0x24, 0x18, 0xF0, 0x0F, 0xAA, 0x55};
    std::memcpy(font[0xC4], glyph, 8);  // a code-page-437 byte above 127
    setfonttable(&font[0][0]);
    setcolor(2);
    setwritemode(0x98);  // text background colour 2
    setcolor(7);
    // For each mode, the colour expected under set and under clear glyph bits. A 9 is the
    // prefilled screen showing through: 0x88 skips the clear bits and 0x90 skips the set ones.
    const struct {
        int mode, fg, bg;
    } choices[] = {{0x80, 7, 2}, {0x88, 7, 9}, {0x90, 9, 2}};
    for (auto c : choices) {
        SCOPED_TRACE(c.mode);
        std::memset(hostVram, 9, sizeof hostVram);
        setviewport(40, 50, 639, 479, 1);
        setwritemode(c.mode);
        // Where char is signed this byte is negative, so it has to be converted to 196 before it
        // can index the font.
        outtextxy(2, 3, "\xC4");
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
                EXPECT_EQ(px(42 + x, 53 + y), (glyph[y] >> (7 - x)) & 1 ? c.fg : c.bg);
        EXPECT_EQ(px(50, 53), 9);
    }
    EXPECT_EQ(textwidth("abc"), 24);
    EXPECT_EQ(textheight("abc"), 8);
}

TEST_F(GraphTest, TextXorTwiceRestoresAndJustificationMovesTheText) {
    uint8_t font[256][8];
    std::memset(font, 0x3C, sizeof font);
    setfonttable(&font[0][0]);
    fillScreenNoise();
    Pixels noise = snapshot();
    setwritemode(0x81);
    outtextxy(100, 100, "Hej");
    EXPECT_NE(snapshot(), noise);
    outtextxy(100, 100, "Hej");
    EXPECT_EQ(snapshot(), noise);

    std::memset(hostVram, 0, sizeof hostVram);
    setwritemode(0x88);
    setcolor(1);
    settextjustify(CENTER_TEXT, CENTER_TEXT);
    outtextxy(100, 100, "ab");  // 16x8 centred on (100,100): columns 92..107, rows 96..103
    auto ch = changed(Pixels(sizeof hostVram, 0));
    int minX = 999, maxX = 0, minY = 999, maxY = 0;
    for (auto [x, y] : ch) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    // In each glyph row 0x3C sets columns 2 to 5 only. The first cell starts at 92, so ink begins
    // at 94, and the second starts at 100, so ink ends at 105.
    EXPECT_EQ(minX, 94);
    EXPECT_EQ(maxX, 105);
    EXPECT_EQ(minY, 96);
    EXPECT_EQ(maxY, 103);
    settextjustify(RIGHT_TEXT, BOTTOM_TEXT);
    std::memset(hostVram, 0, sizeof hostVram);
    outtextxy(100, 100, "ab");  // columns 84..99, rows 92..99
    EXPECT_EQ(px(86, 92), 1);
    EXPECT_EQ(px(97, 99), 1);
    EXPECT_EQ(px(98, 99), 0);
}

// ---- flood fill ----

TEST_F(GraphTest, FloodFillStopsAtTheBorderColourOnly) {
    setcolor(5);
    rectangle(10, 10, 50, 40);
    setcolor(6);
    line(20, 20, 30, 20);  // another colour inside is filled over
    // A marker below the rectangle, at (30,45), that would be overwritten if the fill leaked out.
    hostVram[45 * kScreenW + 30] = 3;
    setfillstyle(SOLID_FILL, 9);
    floodfill(15, 15, 5);
    EXPECT_EQ(px(25, 20), 9);
    EXPECT_EQ(px(49, 39), 9);
    EXPECT_EQ(px(10, 10), 5);
    EXPECT_EQ(px(9, 10), 0);
    EXPECT_EQ(px(30, 45), 3);
    // A seed on the border colour fills nothing.
    Pixels before = snapshot();
    floodfill(10, 25, 5);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(GraphTest, FloodFillIsFourConnectedAndClipped) {
    // A diagonal of border pixels from corner to corner of the viewport cuts it in two for a
    // 4-connected fill.
    for (int i = 0; i <= 40; i++) hostVram[(90 + i) * kScreenW + 90 + i] = 5;
    setviewport(90, 90, 130, 130, 1);
    setfillstyle(SOLID_FILL, 9);
    floodfill(30, 5, 5);  // above the diagonal
    EXPECT_EQ(px(91, 90), 9);
    // Each pixel checked lies just below the diagonal and touches the filled side only at a
    // corner: (90,91) meets (91,90) that way. A fill that also stepped diagonally would slip
    // through here.
    for (int i = 1; i <= 40; i++) EXPECT_EQ(px(90 + i - 1, 90 + i), 0) << i;
    EXPECT_EQ(px(130, 90), 9);
    EXPECT_EQ(px(131, 90), 0);
    EXPECT_EQ(px(90, 89), 0);
}

TEST_F(GraphTest, SeedRegionFillWithForegroundOnlyInkAndBackToTheDefault) {
    std::memset(hostVram, 4, sizeof hostVram);
    setviewport(362, 20, 616, 274, 1);
    setfillstyle(SOLID_FILL, 4);
    bar(0, 0, 254, 254);
    setfillstyle(SOLID_FILL, 7);
    bar(100, 100, 120, 120);  // an island of another colour
    setcolor(12);
    setwritemode(0xF8);

    // Together the three mode bytes make floodfill cover the connected area that has the seed's
    // colour and write only the set pattern bits.
    setwritemode(0x68);
    setwritemode(0x61);
    setwritemode(0x6B);
    // Pixels painted in 4 still look like unfilled seed pixels, so the fill has to remember where
    // it has been instead of relying on colour alone.
    setfillpattern(kHatch, 4);  // fill colour equal to the seed colour must still end
    floodfill(0, 0, 99);
    setfillpattern(kHatch, 1);
    floodfill(0, 0, 99);  // border argument ignored
    for (int y = 20; y <= 274; y++)
        for (int x = 362; x <= 616; x++) {
            // The bar at 100 to 120 in the viewport, shifted by its origin (362,20). It was drawn
            // in 7, not the seed's 4, so the fill must go round it.
            bool island = x >= 462 && x <= 482 && y >= 120 && y <= 140;
            bool set = (0x80 >> (x % 8)) & (0x80 >> (y % 8));
            ASSERT_EQ(px(x, y), island ? 7 : set ? 1 : 4) << x << "," << y;
        }
    EXPECT_EQ(px(361, 20), 4);

    // Default again: bounded by the border colour, clear bits in the background colour.
    setwritemode(0x60);
    setwritemode(0x6A);
    setfillpattern(kHatch, 2);
    // Now only colour 7 stops the fill, so the mix of 1 and 4 left by the earlier fills is painted
    // over. At row 20 the hatch is set at x 364 and clear at x 363, giving 2 and 12.
    floodfill(1, 0, 7);
    EXPECT_EQ(px(364, 20), 2);
    EXPECT_EQ(px(363, 20), 12);
    EXPECT_EQ(px(470, 130), 7);
}

TEST_F(GraphTest, ExtremeArgumentsStayInsideVideoMemory) {
    // An all-zero header describes a 1 by 1 image, so putimage has no reason to read past these 16
    // bytes.
    uint8_t block[16] = {};
    for (int clip = 0; clip <= 1; clip++) {
        setviewport(INT_MAX, INT_MIN, INT_MIN, INT_MAX, clip);
        // The viewport origin is added to each coordinate, and INT_MIN + INT_MIN does not fit in
        // an int. The calls in this loop pass if that arithmetic neither overflows nor leads to a
        // write outside the screen.
        line(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
        rectangle(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        bar(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
        ellipse(INT_MAX, INT_MIN, INT_MIN, INT_MAX, INT_MIN, INT_MAX);
        fillellipse(0, 0, INT_MIN, INT_MAX);
        floodfill(INT_MIN, INT_MAX, 0);
        putimage(INT_MAX, INT_MIN, block, INT_MIN);
        settextstyle(0, 0, INT_MAX);
        outtextxy(INT_MIN, INT_MAX, "x");
        getimage(INT_MIN, INT_MIN, INT_MAX, INT_MAX, block);  // too large: nothing written
        EXPECT_EQ(block[0], 0);
        putpixel(INT_MIN, INT_MAX, 1);
        EXPECT_EQ(getpixel(INT_MIN, INT_MIN), 0u);
    }
    setviewport(0, 0, 639, 479, 1);
    setfillstyle(SOLID_FILL, 4);
    fillellipse(320, 240, 100000, 100000);  // covers the screen, clamped radius
    EXPECT_EQ(px(0, 0), 4);
    EXPECT_EQ(px(639, 479), 4);
}

// The window presents only the rows marked as written, so a row that a drawing call changes
// but does not mark would stay stale on the screen. Each call runs over a noisy screen, in the
// copy and the XOR mode, clipped by a viewport that cuts through it and unclipped.
TEST_F(GraphTest, EveryRowADrawingCallChangesIsMarked) {
    // Static, so the lambdas below can use it without capturing it. A lambda with captures would
    // not convert to the plain function pointer in the table.
    static uint8_t block[6 + 40 * 30];
    const struct {
        const char* what;
        void (*draw)();
    } fall[] = {
        {"putpixel", [] { for (int i = 0; i < 50; i++) putpixel(i * 7 - 20, i * 11 - 30, 9); }},
        {"line", [] { line(-30, -40, 200, 300); line(10, 150, 400, 140); }},
        {"rectangle", [] { rectangle(-5, 20, 150, 260); }},
        {"bar", [] { setfillstyle(SOLID_FILL, 3); bar(40, -10, 300, 90); }},
        {"bar with a pattern", [] {
             // Five of the eight pattern rows have no set bits, yet in copy mode their background
             // is still written over the noise, so those rows must be marked too.
             const char pat[8] = {0x55, 0, 0x0F, 0, 1, 0, 0, 0};
             setfillpattern(pat, 6);
             bar(0, 100, 639, 130);
         }},
        {"ellipse", [] { ellipse(100, 100, 0, 360, 140, 70); }},
        {"arc", [] { arc(200, 150, 30, 200, 90); }},
        {"fillellipse", [] { setfillstyle(SOLID_FILL, 12); fillellipse(150, 120, 60, 130); }},
        {"floodfill", [] {
             // Clears the noise first in copy mode, since stray pixels of the border colour would
             // stop the fill at random places.
             setfillstyle(SOLID_FILL, 0);
             bar(0, 0, 639, 479);
             setcolor(1);
             rectangle(20, 30, 300, 250);
             setfillstyle(SOLID_FILL, 7);
             floodfill(100, 100, 1);
         }},
        {"putimage", [] {
             getimage(0, 0, 39, 29, block);
             putimage(180, 60, block, COPY_PUT);
             putimage(-10, 200, block, XOR_PUT);
         }},
        {"outtextxy", [] {
             outtextxy(-4, 40, "Pixora");
             settextstyle(0, 0, 3);
             outtextxy(50, 170, "Pro");
         }},
    };
    uint8_t font[256][8];
    for (int c = 0; c < 256; c++)
        for (int r = 0; r < 8; r++) font[c][r] = (uint8_t)(c * 37 + r * 91);
    for (const auto& f : fall)
        for (int mode : {COPY_PUT, XOR_PUT})
            for (int clip = 0; clip <= 1; clip++) {
                // The draw functions leave colours, fill styles and text size changed, so each
                // combination starts from a fresh device.
                initgraph(nullptr, nullptr, "");
                setfonttable(&font[0][0]);
                fillScreenNoise();
                setviewport(30, 25, 250, 190, clip);
                setwritemode(0x00 | mode);
                setwritemode(0x20 | mode);
                setwritemode(0x40 | mode);
                setwritemode(0x80 | mode);
                // Cleared after all the set-up and right before drawing, so that marks left from
                // earlier cannot hide a missing one.
                std::memset(hostDirtyRows, 0, sizeof hostDirtyRows);
                const Pixels before = snapshot();
                f.draw();
                int unmarked = 0;
                // Checks one direction only: a changed pixel needs its row marked, but a marked
                // row with no change is not counted as an error.
                for (const auto& p : changed(before))
                    if (!hostDirtyRows[p.second]) unmarked++;
                EXPECT_EQ(unmarked, 0) << f.what << ", mode " << mode << ", clip " << clip;
            }
}

TEST_F(GraphTest, InitgraphResetsTheDevice) {
    setviewport(10, 10, 20, 20, 0);
    setcolor(3);
    setwritemode(0x01);
    setwritemode(0x81);
    setwritemode(0xF8);
    hostVram[1000] = 5;
    initgraph(nullptr, nullptr, "");
    EXPECT_EQ(hostVram[1000], 0);
    viewporttype vp;
    getviewsettings(&vp);
    EXPECT_EQ(vp.left, 0);
    EXPECT_EQ(vp.right, 639);
    EXPECT_EQ(vp.bottom, 479);
    EXPECT_EQ(vp.clip, 1);
    EXPECT_EQ(getcolor(), 15);
    EXPECT_EQ(graphresult(), grOk);
    EXPECT_EQ(getmaxx(), 639);
    EXPECT_EQ(getmaxy(), 479);
    setwritemode(0x1E);
    // The line mode was set to XOR above, so 0 shows that initgraph has put it back to copy.
    EXPECT_EQ(getmaxmode(), 0);
}

}  // namespace
