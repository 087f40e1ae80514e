// The magnified view's blit: every source pixel of the chosen 40x40 square of the window area
// becomes one 6x6 square on an 8-pixel pitch from (32,20), and the grid between the squares
// is never written.
#include <gtest/gtest.h>

#include <cstring>

#include "common/layout.h"
#include "display/divasm.h"
#include "host/host.h"

namespace {

constexpr uint8_t kGridMarker = 0xEE;

uint8_t& px(int x, int y) { return hostVram[y * kScreenW + x]; }

// A window area whose every pixel differs from its neighbours (values avoid the marker), and
// a view area holding only the marker.
class MagnifyBlitTest : public ::testing::Test {
protected:
    void SetUp() override {
        memset(hostVram, 0, sizeof hostVram);
        for (int y = 0; y < kWinSize; y++)
            for (int x = 0; x < kWinSize; x++) px(kWinX1 + x, kWinY1 + y) = srcValue(x, y);
        for (int y = kMagY1; y < kMagY1 + kMagPitch * kMagCells; y++)
            for (int x = kMagX1; x < kMagX1 + kMagPitch * kMagCells; x++) px(x, y) = kGridMarker;
    }
    static uint8_t srcValue(int x, int y) { return (uint8_t)((x * 3 + y * 7) % 229); }

    // Every square shows its source pixel and every grid pixel still holds the marker.
    void expectView(int wx, int wy) {
        int wrong = 0;
        for (int y = kMagY1; y < kMagY1 + kMagPitch * kMagCells; y++)
            for (int x = kMagX1; x < kMagX1 + kMagPitch * kMagCells; x++) {
                const int i = (x - kMagX1) / kMagPitch, j = (y - kMagY1) / kMagPitch;
                const bool grid = (x - kMagX1) % kMagPitch >= kMagCellSize || (y - kMagY1) % kMagPitch >= kMagCellSize;
                const uint8_t want = grid ? kGridMarker : px(kWinX1 + wx + i, kWinY1 + wy + j);
                if (px(x, y) != want && wrong++ < 5)
                    ADD_FAILURE() << "view (" << wx << "," << wy << ") screen (" << x << "," << y << ") is "
                                  << (int)px(x, y) << ", want " << (int)want;
            }
        EXPECT_EQ(0, wrong);
    }
};

TEST_F(MagnifyBlitTest, SquaresShowSourceAndGridIsKept) {
    const int positions[][2] = {{0, 0}, {215, 215}, {0, 215}, {215, 0}, {101, 37}};
    for (const auto& p : positions) {
        gRitaMagnify(p[0], p[1]);
        expectView(p[0], p[1]);
    }
}

TEST_F(MagnifyBlitTest, CornersOfTheWindowArea) {
    gRitaMagnify(0, 0);
    EXPECT_EQ(srcValue(0, 0), px(32, 20));    // first square from screen (362,20)
    gRitaMagnify(215, 215);
    EXPECT_EQ(srcValue(254, 254), px(32 + 8 * 39 + 5, 20 + 8 * 39 + 5));  // last from (616,274)
}

TEST_F(MagnifyBlitTest, OnlyTheViewAreaIsWritten) {
    static uint8_t before[kScreenW * kScreenH];
    memcpy(before, hostVram, sizeof before);
    gRitaMagnify(50, 60);
    for (int y = 0; y < kScreenH; y++)
        for (int x = 0; x < kScreenW; x++) {
            const bool inView = x >= kMagX1 && x <= kMagX2 && y >= kMagY1 && y <= kMagY2;
            if (!inView) {
                ASSERT_EQ(before[y * kScreenW + x], px(x, y)) << x << "," << y;
            }
        }
}

// One changed source pixel changes one square, and only its lines are marked as written.
TEST_F(MagnifyBlitTest, OnePixelChangesOneSquare) {
    gRitaMagnify(10, 20);
    static uint8_t before[kScreenW * kScreenH];
    memcpy(before, hostVram, sizeof before);
    px(kWinX1 + 10 + 17, kWinY1 + 20 + 33) = 250;  // source pixel (17,33) of the view
    memset(hostDirtyRows, 0, sizeof hostDirtyRows);
    gRitaMagnify(10, 20);
    // The window presents the marked rows: the square's six lines, and no line left unchanged.
    for (int y = 0; y < kScreenH; y++)
        EXPECT_EQ(y >= 20 + 8 * 33 && y <= 25 + 8 * 33, hostDirtyRows[y] != 0) << "row " << y;
    int changed = 0;
    for (int y = kMagY1; y <= kMagY2; y++)
        for (int x = kMagX1; x <= kMagX2; x++)
            if (px(x, y) != before[y * kScreenW + x]) {
                changed++;
                EXPECT_TRUE(x >= 32 + 8 * 17 && x <= 37 + 8 * 17 && y >= 20 + 8 * 33 && y <= 25 + 8 * 33)
                    << x << "," << y;
                EXPECT_EQ(250, px(x, y));
            }
    EXPECT_EQ(36, changed);
}

// Positions outside 0..215 would read past the window area; the view shows the nearest square.
TEST_F(MagnifyBlitTest, OutOfRangePositionsAreClamped) {
    const int cases[][4] = {{-5, -1000, 0, 0}, {216, 300, 215, 215}, {100000, -3, 215, 0}};
    for (const auto& c : cases) {
        gRitaMagnify(c[0], c[1]);
        expectView(c[2], c[3]);
    }
}

}  // namespace
