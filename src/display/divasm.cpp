// divasm — the routines that write video memory directly instead of through the graphics
// device: the magnified view's blit and the software cursor's pixels. Neither touches the
// device's state (viewport, colours, write mode), so the device never notices them; both mark
// the rows they write (hostMarkRows), as the device does.
// Entry points: gRitaMagnify, gGetOrgVgaBlock, gSetOrgVgaBlock, gSetVesaMouseBlock,
// gGetVesaMouseBkgnd, gSuddaVesaMouse, gRitaVesaMouse. Calls host/.
#include "display/divasm.h"

#include <bit>
#include <cstring>

#include "common/layout.h"
#include "host/host.h"

uint8_t MAGNIFY[40 * 40];
uint8_t MOUSEBKGND[256];

// [SECTION] Magnify blit

static_assert(kMagCells == 40 && kMagCellSize == 6 && kMagPitch == 8);
static_assert(kMagX1 + kMagPitch * kMagCells <= kScreenW && kMagY1 + kMagPitch * kMagCells <= kScreenH);

static int clampWinPos(int v) {
    const int maxPos = kWinSize - kMagCells;  // 215: the last square that fits the window area
    return v < 0 ? 0 : (v > maxPos ? maxPos : v);
}

void gRitaMagnify(int x, int y) {
    // A position outside 0..215 would read beyond the window area; the view shows the nearest
    // square that lies inside it.
    x = clampWinPos(x);
    y = clampWinPos(y);

    const uint8_t* src = hostVram + (kWinY1 + y) * kScreenW + (kWinX1 + x);
    for (int j = 0; j < kMagCells; j++)
        memcpy(MAGNIFY + j * kMagCells, src + j * kScreenW, kMagCells);

    // Each square is a 6-byte run; the 2 bytes after it (and the 2 lines after each row of
    // squares) are the grid and are kept: every 8-byte cell is read, its low 6 bytes (the
    // square, in little-endian order) replaced, and written back.
    static_assert(std::endian::native == std::endian::little);
    const uint64_t gridMask = 0xFFFF000000000000ull;
    // Only the lines whose squares change are marked: the view is redrawn after every step,
    // and mostly shows what it showed.
    for (int j = 0; j < kMagCells; j++) {
        const int lineY = kMagY1 + kMagPitch * j;
        uint8_t* line = hostVram + lineY * kScreenW + kMagX1;
        const uint8_t* row = MAGNIFY + j * kMagCells;
        uint64_t runs[kMagCells];
        for (int i = 0; i < kMagCells; i++) runs[i] = row[i] * 0x0000010101010101ull;
        for (int k = 0; k < kMagCellSize; k++, line += kScreenW) {
            uint64_t changed = 0;
            for (int i = 0; i < kMagCells; i++) {
                uint64_t cell, was;
                memcpy(&was, line + kMagPitch * i, 8);
                cell = (was & gridMask) | runs[i];
                changed |= cell ^ was;
                memcpy(line + kMagPitch * i, &cell, 8);
            }
            if (changed) hostMarkRow(lineY + k);
        }
    }
}

// Video memory is one linear array on the host: there are no bank windows to save.
void gGetOrgVgaBlock() {}
void gSetOrgVgaBlock() {}

// [SECTION] Cursor pixels
// gSetVesaMouseBlock fixes the top-left pixel of the cursor's visible part; the other three
// work on the rectangle of the width and height they are given. Each clips to the screen and
// to the 16x16 cell, so a bad rectangle can never reach outside video memory or MOUSEBKGND.

static int ritX, ritY;  // screen position of the visible part's top-left pixel

static bool clipRit(int* w, int* h) {
    if (ritX < 0 || ritY < 0 || ritX >= kScreenW || ritY >= kScreenH) return false;
    if (*w > 16) *w = 16;
    if (*h > 16) *h = 16;
    if (*w > kScreenW - ritX) *w = kScreenW - ritX;
    if (*h > kScreenH - ritY) *h = kScreenH - ritY;
    return *w > 0 && *h > 0;
}

// The row width is passed again to each routine; linear video memory needs no row advance.
void gSetVesaMouseBlock(int x, int y, int) {
    ritX = x;
    ritY = y;
}

void gGetVesaMouseBkgnd(int w, int h) {
    if (!clipRit(&w, &h)) return;
    const uint8_t* p = hostVram + ritY * kScreenW + ritX;
    for (int r = 0; r < h; r++)
        memcpy(MOUSEBKGND + r * w, p + r * kScreenW, w);
}

void gSuddaVesaMouse(int w, int h) {
    if (!clipRit(&w, &h)) return;
    uint8_t* p = hostVram + ritY * kScreenW + ritX;
    hostMarkRows(ritY, ritY + h - 1);
    for (int r = 0; r < h; r++)
        memcpy(p + r * kScreenW, MOUSEBKGND + r * w, w);
}

void gRitaVesaMouse(const uint16_t* screenMask, const uint16_t* cursorMask, int xs, int ys, int w, int h) {
    if (xs < 0 || ys < 0 || xs >= 16 || ys >= 16) return;
    if (w > 16 - xs) w = 16 - xs;
    if (h > 16 - ys) h = 16 - ys;
    if (!clipRit(&w, &h)) return;
    uint8_t* p = hostVram + ritY * kScreenW + ritX;
    hostMarkRows(ritY, ritY + h - 1);
    for (int r = 0; r < h; r++) {
        const unsigned scr = screenMask[ys + r], cur = cursorMask[ys + r];
        for (int c = 0; c < w; c++) {
            const unsigned bit = 0x8000u >> (xs + c);
            if (!(scr & bit)) p[r * kScreenW + c] = (cur & bit) ? 255 : 0;
        }
    }
}
