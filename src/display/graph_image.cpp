// graph_image — the graphics device's image blocks (16-bit width-1, 16-bit height-1, then the
// pixels row by row) with the 24 put operations, and text in the installed 8x8 font.
// Entry points: imagesize, getimage, putimage, outtextxy, textwidth, textheight, setfonttable
// (graph.h). Calls only host/.
#include <cstring>

#include "display/graph.h"
#include "display/graph_intern.h"

// ==== [SECTION] image blocks: imagesize getimage putimage

namespace {

constexpr unsigned kTooLarge = 0xFFFF;

// Width and height of a rectangle given with its corners in any order.
void raknaStorlek(int left, int top, int right, int bottom, long long* w, long long* h) {
    *w = (left < right ? (long long)right - left : (long long)left - right) + 1;
    *h = (top < bottom ? (long long)bottom - top : (long long)top - bottom) + 1;
}

}  // namespace

unsigned imagesize(int left, int top, int right, int bottom) {
    long long w, h;
    raknaStorlek(left, top, right, bottom, &w, &h);
    if (w > 65535 || h > 65535) return kTooLarge;
    long long bytes = (w + 7) / 8 * 8 * h;
    return bytes >= 65530 ? kTooLarge : (unsigned)(bytes + 6);
}

// A block too large for imagesize is not taken: nothing is written.
void getimage(int left, int top, int right, int bottom, void* bitmap) {
    if (!bitmap || imagesize(left, top, right, bottom) == kTooLarge) return;
    const graphStateStruct& s = graphState;
    long long w, h;
    raknaStorlek(left, top, right, bottom, &w, &h);
    long long x0 = (long long)s.vpLeft + (left < right ? left : right);
    long long y0 = (long long)s.vpTop + (top < bottom ? top : bottom);
    uint8_t* ut = (uint8_t*)bitmap;
    ut[0] = (uint8_t)(w - 1);
    ut[1] = (uint8_t)((w - 1) >> 8);
    ut[2] = (uint8_t)(h - 1);
    ut[3] = (uint8_t)((h - 1) >> 8);
    ut += 4;
    // The columns of the block that lie on the screen.
    long long c1 = x0 < 0 ? -x0 : 0;
    long long c2 = kScreenW - 1 - x0 < w - 1 ? kScreenW - 1 - x0 : w - 1;
    for (long long r = 0; r < h; r++, ut += w) {
        long long y = y0 + r;
        if (y < 0 || y >= kScreenH || c1 > c2) {
            std::memset(ut, 0, (size_t)w);
            continue;
        }
        if (c1 > 0) std::memset(ut, 0, (size_t)c1);
        std::memcpy(ut + c1, &hostVram[y * kScreenW + x0 + c1], (size_t)(c2 - c1 + 1));
        if (c2 < w - 1) std::memset(ut + c2 + 1, 0, (size_t)(w - 1 - c2));
    }
    // The rest of the block's buffer is zeroed, so a saved block never carries stale bytes.
    std::memset(ut, 0, imagesize(left, top, right, bottom) - 4 - (size_t)(w * h));
}

// A pixel is foreground when it differs from the image background colour; op outside 0..23
// puts nothing.
void putimage(int left, int top, const void* bitmap, int op) {
    if (!bitmap || op < 0 || op > 23) return;
    const graphStateStruct& s = graphState;
    const uint8_t* in = (const uint8_t*)bitmap;
    long long w = (in[0] | (in[1] << 8)) + 1;
    long long h = (in[2] | (in[3] << 8)) + 1;
    in += 4;
    long long x0 = (long long)s.vpLeft + left, y0 = (long long)s.vpTop + top;
    long long c1 = s.clipX1 - x0 > 0 ? s.clipX1 - x0 : 0;
    long long c2 = s.clipX2 - x0 < w - 1 ? s.clipX2 - x0 : w - 1;
    long long r1 = s.clipY1 - y0 > 0 ? s.clipY1 - y0 : 0;
    long long r2 = s.clipY2 - y0 < h - 1 ? s.clipY2 - y0 : h - 1;
    if (c1 > c2 || r1 > r2) return;
    uint8_t bk = (uint8_t)s.imageBkColor;
    hostMarkRows(y0 + r1, y0 + r2);
    for (long long r = r1; r <= r2; r++) {
        const uint8_t* src = in + r * w + c1;
        uint8_t* dst = &hostVram[(y0 + r) * kScreenW + x0 + c1];
        long long n = c2 - c1 + 1;
        if (op == COPY_PUT) {
            std::memcpy(dst, src, (size_t)n);
            continue;
        }
        for (long long i = 0; i < n; i++) blandaPixel(dst + i, src[i], op, src[i] != bk);
    }
}

// ==== [SECTION] text: setfonttable outtextxy textwidth textheight

void setfonttable(const uint8_t* glyphs) {
    if (glyphs) std::memcpy(graphFont, glyphs, sizeof graphFont);
    else std::memset(graphFont, 0, sizeof graphFont);
}

int textwidth(const char* text) {
    return text ? 8 * (int)std::strlen(text) * graphState.textSize : 0;
}

int textheight(const char* text) {
    return 8 * graphState.textSize;
}

// Set glyph bits in the current colour, clear ones in the text background colour, with the
// text operation; every pixel of a character cell is written once.
void outtextxy(int x, int y, const char* text) {
    if (!text) return;
    const graphStateStruct& s = graphState;
    int storlek = s.textSize;
    long long n = (long long)std::strlen(text);
    long long bredd = 8 * n * storlek, hojd = 8 * storlek;
    long long x0 = (long long)s.vpLeft + x, y0 = (long long)s.vpTop + y;
    if (s.textHoriz == CENTER_TEXT) x0 -= bredd / 2;
    else if (s.textHoriz == RIGHT_TEXT) x0 -= bredd;
    if (s.textVert == CENTER_TEXT) y0 -= hojd / 2;
    else if (s.textVert == BOTTOM_TEXT) y0 -= hojd;
    if (y0 > s.clipY2 || y0 + hojd - 1 < s.clipY1) return;
    for (long long i = 0; i < n; i++) {
        long long cx = x0 + i * 8 * storlek;
        if (cx > s.clipX2) break;
        if (cx + 8 * storlek - 1 < s.clipX1) continue;
        const uint8_t* glyf = graphFont[(uint8_t)text[i]];
        for (int py = 0; py < 8 * storlek; py++) {
            long long sy = y0 + py;
            if (sy < s.clipY1 || sy > s.clipY2) continue;
            hostMarkRow(sy);
            uint8_t rad = glyf[py / storlek];
            for (int px = 0; px < 8 * storlek; px++) {
                long long sx = cx + px;
                if (sx < s.clipX1 || sx > s.clipX2) continue;
                bool fg = (rad >> (7 - px / storlek)) & 1;
                blandaPixel(&hostVram[sy * kScreenW + sx], fg ? s.color : s.textBkColor,
                            s.textMode, fg);
            }
        }
    }
}
