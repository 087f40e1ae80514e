// graph_fill — the graphics device's patterned fills: bars, the rows of filled ellipses and
// the flood fill (scanline with an explicit stack and a visited map, 4-connected, inside the
// clip area). Entry points: bar, floodfill (graph.h). Calls only host/.
#include <cstring>
#include <vector>

#include "display/graph.h"
#include "display/graph_intern.h"

// ==== [SECTION] pattern rows: fyllSpannAbs

void fyllSpannAbs(long long y, long long x1, long long x2, int k) {
    const graphStateStruct& s = graphState;
    if (y < s.clipY1 || y > s.clipY2) return;
    if (x1 < s.clipX1) x1 = s.clipX1;
    if (x2 > s.clipX2) x2 = s.clipX2;
    if (x1 > x2) return;
    uint8_t monster = s.activePattern[y & 7];
    uint8_t* rad = &hostVram[y * kScreenW];
    hostMarkRow(y);
    if (k == COPY_PUT && (monster == 0xFF || monster == 0x00)) {
        std::memset(rad + x1, monster ? s.fillColor : s.imageBkColor, (size_t)(x2 - x1 + 1));
        return;
    }
    for (long long x = x1; x <= x2; x++) {
        bool fg = (monster >> (7 - (x & 7))) & 1;
        blandaPixel(rad + x, fg ? s.fillColor : s.imageBkColor, k, fg);
    }
}

// ==== [SECTION] bars: bar

void bar(int left, int top, int right, int bottom) {
    const graphStateStruct& s = graphState;
    long long l = (long long)s.vpLeft + (left < right ? left : right);
    long long r = (long long)s.vpLeft + (left < right ? right : left);
    long long t = (long long)s.vpTop + (top < bottom ? top : bottom);
    long long b = (long long)s.vpTop + (top < bottom ? bottom : top);
    if (t < s.clipY1) t = s.clipY1;
    if (b > s.clipY2) b = s.clipY2;
    for (long long y = t; y <= b; y++) fyllSpannAbs(y, l, r, s.barMode);
}

// ==== [SECTION] flood fill: floodfill

namespace {

uint8_t besokt[kScreenH][kScreenW];  // 1 = pixel already taken into the fill
std::vector<uint32_t> fyllStack;     // run starts still to scan, as y * 640 + x

// Whether a pixel that is not yet visited belongs to the region.
inline bool arInne(uint8_t p, bool seedRegion, uint8_t ref) {
    return seedRegion ? p == ref : p != ref;
}

}  // namespace

void floodfill(int x, int y, int border) {
    const graphStateStruct& s = graphState;
    long long sx = (long long)s.vpLeft + x, sy = (long long)s.vpTop + y;
    if (sx < s.clipX1 || sx > s.clipX2 || sy < s.clipY1 || sy > s.clipY2) return;
    bool seedRegion = s.floodSeedRegion != 0;
    uint8_t ref = seedRegion ? hostVram[sy * kScreenW + sx] : (uint8_t)border;
    if (!arInne(hostVram[sy * kScreenW + sx], seedRegion, ref)) return;

    for (int yy = s.clipY1; yy <= s.clipY2; yy++)
        std::memset(&besokt[yy][s.clipX1], 0, (size_t)(s.clipX2 - s.clipX1 + 1));
    fyllStack.clear();
    fyllStack.push_back((uint32_t)(sy * kScreenW + sx));

    // A painted pixel is always visited first, so the region test only ever sees pixels as
    // they were before the fill.
    while (!fyllStack.empty()) {
        uint32_t pos = fyllStack.back();
        fyllStack.pop_back();
        int py = (int)(pos / kScreenW), px = (int)(pos % kScreenW);
        uint8_t* rad = &hostVram[py * kScreenW];
        uint8_t* bes = besokt[py];
        if (bes[px] || !arInne(rad[px], seedRegion, ref)) continue;
        int xl = px, xr = px;
        while (xl > s.clipX1 && !bes[xl - 1] && arInne(rad[xl - 1], seedRegion, ref)) xl--;
        while (xr < s.clipX2 && !bes[xr + 1] && arInne(rad[xr + 1], seedRegion, ref)) xr++;

        uint8_t monster = s.activePattern[py & 7];
        hostMarkRow(py);
        for (int xx = xl; xx <= xr; xx++) {
            bes[xx] = 1;
            if ((monster >> (7 - (xx & 7))) & 1) rad[xx] = (uint8_t)s.fillColor;
            else if (!s.floodFgOnly) rad[xx] = (uint8_t)s.imageBkColor;
        }

        for (int ny = py - 1; ny <= py + 1; ny += 2) {
            if (ny < s.clipY1 || ny > s.clipY2) continue;
            const uint8_t* nrad = &hostVram[ny * kScreenW];
            const uint8_t* nbes = besokt[ny];
            bool iLopp = false;
            for (int xx = xl; xx <= xr; xx++) {
                bool inne = !nbes[xx] && arInne(nrad[xx], seedRegion, ref);
                if (inne && !iLopp) fyllStack.push_back((uint32_t)(ny * kScreenW + xx));
                iLopp = inne;
            }
        }
    }
}
