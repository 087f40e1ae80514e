// graph — the graphics device on the host's video memory: device state, start and end, the
// write-mode bytes, pixels, lines, rectangles, ellipses and arcs. Bars and flood fill are in
// graph_fill.cpp, image blocks and text in graph_image.cpp; graph_intern.h holds the shared
// state. Entry points: the BGI-named functions of graph.h. Calls only host/.
#include "display/graph.h"

#include <cmath>
#include <cstring>
#include <numbers>

#include "display/graph_intern.h"

namespace {

unsigned graphBufSize = 4096;  // only remembered: the device needs no buffer

// Largest radius drawn; larger ones are clamped (far beyond anything on a 640x480 screen, and
// keeps the ellipse arithmetic inside 64 bits).
constexpr int kMaxRadius = 16383;

// Points of one quadrant of the current ellipse (x right, y up), each once.
int kvadrantX[2 * kMaxRadius + 4];
int kvadrantY[2 * kMaxRadius + 4];

void satKlipp() {
    graphStateStruct& s = graphState;
    if (s.vpClip) {
        s.clipX1 = s.vpLeft < 0 ? 0 : s.vpLeft;
        s.clipY1 = s.vpTop < 0 ? 0 : s.vpTop;
        s.clipX2 = s.vpRight > kScreenW - 1 ? kScreenW - 1 : s.vpRight;
        s.clipY2 = s.vpBottom > kScreenH - 1 ? kScreenH - 1 : s.vpBottom;
    } else {
        s.clipX1 = 0;
        s.clipY1 = 0;
        s.clipX2 = kScreenW - 1;
        s.clipY2 = kScreenH - 1;
    }
}

// The pattern bars and fills use: solid is all set bits, empty all clear bits (background).
void satAktivtMonster() {
    graphStateStruct& s = graphState;
    uint8_t fyll = s.fillStyle == EMPTY_FILL ? 0x00 : 0xFF;
    if (s.fillStyle == USER_FILL)
        std::memcpy(s.activePattern, s.userPattern, 8);
    else
        std::memset(s.activePattern, fyll, 8);
}

// The device as initgraph leaves it.
graphStateStruct startLage() {
    graphStateStruct s{};
    s.vpLeft = 0;
    s.vpTop = 0;
    s.vpRight = kScreenW - 1;
    s.vpBottom = kScreenH - 1;
    s.vpClip = 1;
    s.clipX1 = 0;
    s.clipY1 = 0;
    s.clipX2 = kScreenW - 1;
    s.clipY2 = kScreenH - 1;
    s.color = 15;
    s.fillStyle = SOLID_FILL;
    s.fillColor = 15;
    for (int i = 0; i < 8; i++) {
        s.userPattern[i] = 0xFF;
        s.activePattern[i] = 0xFF;
    }
    s.lineMode = COPY_PUT;
    s.pixelMode = COPY_PUT;
    s.barMode = COPY_PUT;
    s.textMode = 8;  // foreground-only copy
    s.floodSeedRegion = 0;
    s.floodFgOnly = 0;
    s.imageBkColor = 0;
    s.textBkColor = 0;
    s.reportLineMode = 0;
    s.textHoriz = LEFT_TEXT;
    s.textVert = TOP_TEXT;
    s.textSize = 1;
    s.result = grOk;
    return s;
}

}  // namespace

// Drawing before initgraph (tests, early error screens) already finds a sound device.
graphStateStruct graphState = startLage();
uint8_t graphFont[256][8];

// ==== [SECTION] start and end: installuserdriver registerfarbgidriver setgraphbufsize
// initgraph graphresult grapherrormsg closegraph getmaxmode getmaxx getmaxy

int installuserdriver(const char* name, int (*detect)(void)) {
    return 0;  // the one built-in driver
}

int registerfarbgidriver(void* driver) {
    return 0;
}

unsigned setgraphbufsize(unsigned bufsize) {
    unsigned old = graphBufSize;
    graphBufSize = bufsize;
    return old;
}

// Resets every setting but the installed font, and clears video memory.
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver) {
    graphState = startLage();
    std::memset(hostVram, 0, sizeof hostVram);
    hostMarkRows(0, kScreenH - 1);
}

int graphresult(void) {
    int r = graphState.result;
    graphState.result = grOk;
    return r;
}

const char* grapherrormsg(int errorcode) {
    switch (errorcode) {
        case grOk: return "No error";
        case grNotDetected: return "Graphics display not found";
        case grInvalidMode: return "Graphics mode not supported";
        default: return "Unknown graphics error";
    }
}

void closegraph(void) {}

int getmaxmode(void) {
    if (graphState.reportLineMode) {
        graphState.reportLineMode = 0;
        return graphState.lineMode;
    }
    return 2;
}

int getmaxx(void) {
    return kScreenW - 1;
}

int getmaxy(void) {
    return kScreenH - 1;
}

// ==== [SECTION] state: setviewport getviewsettings setcolor getcolor setfillstyle
// setfillpattern getfillpattern getfillsettings setwritemode settextstyle settextjustify

void setviewport(int left, int top, int right, int bottom, int clip) {
    graphStateStruct& s = graphState;
    s.vpLeft = left;
    s.vpTop = top;
    s.vpRight = right;
    s.vpBottom = bottom;
    s.vpClip = clip ? 1 : 0;
    satKlipp();
}

void getviewsettings(viewporttype* vp) {
    if (!vp) return;
    const graphStateStruct& s = graphState;
    vp->left = s.vpLeft;
    vp->top = s.vpTop;
    vp->right = s.vpRight;
    vp->bottom = s.vpBottom;
    vp->clip = s.vpClip;
}

void setcolor(int color) {
    graphState.color = color & 0xFF;
}

int getcolor(void) {
    return graphState.color;
}

void setfillstyle(int pattern, int color) {
    graphStateStruct& s = graphState;
    // Only solid, empty and the user pattern exist; any other style fills solid.
    s.fillStyle = (pattern == EMPTY_FILL || pattern == USER_FILL) ? pattern : SOLID_FILL;
    s.fillColor = color & 0xFF;
    satAktivtMonster();
}

void setfillpattern(const char* upattern, int color) {
    graphStateStruct& s = graphState;
    if (upattern) std::memcpy(s.userPattern, upattern, 8);
    s.fillStyle = USER_FILL;
    s.fillColor = color & 0xFF;
    satAktivtMonster();
}

void getfillpattern(char* pattern) {
    if (pattern) std::memcpy(pattern, graphState.userPattern, 8);
}

void getfillsettings(fillsettingstype* fs) {
    if (!fs) return;
    fs->pattern = graphState.fillStyle;
    fs->color = graphState.fillColor;
}

// Bits 5-7 of the byte pick a group, bits 0-4 an operation k (0..23) or a command.
void setwritemode(int mode) {
    graphStateStruct& s = graphState;
    if (mode < 0 || mode > 0xFF) return;
    int k = mode & 0x1F;
    switch (mode >> 5) {
        case 0:  // lines and rectangles
            if (k < 24) s.lineMode = k;
            else if (mode == 0x1E) s.reportLineMode = 1;
            break;
        case 1:  // pixels and ellipse outlines
            if (k < 24) s.pixelMode = k;
            break;
        case 2:  // bars and the inside of filled ellipses
            if (k < 24) s.barMode = k;
            break;
        case 3:  // flood fill: which region, and whether clear pattern bits are written
            switch (mode) {
                case 0x60: s.floodSeedRegion = 0; break;
                case 0x61: s.floodSeedRegion = 1; break;
                case 0x68: s.floodSeedRegion = 1; s.floodFgOnly = 1; break;
                case 0x6A: s.floodFgOnly = 0; break;
                case 0x6B: s.floodFgOnly = 1; break;
                default: break;
            }
            break;
        case 4:  // text
            if (k < 24) s.textMode = k;
            else if (mode == 0x98) s.textBkColor = s.color;
            break;
        case 7:
            if (mode == 0xF8) s.imageBkColor = s.color;
            break;
        default:  // 0xC0 and 0xE0.. are start defaults with nothing to set
            break;
    }
}

void settextstyle(int font, int direction, int charsize) {
    // One font, always horizontal; the size is an integer scale.
    if (charsize < 1) charsize = 1;
    if (charsize > 10) charsize = 10;
    graphState.textSize = charsize;
}

void settextjustify(int horiz, int vert) {
    if (horiz < LEFT_TEXT || horiz > RIGHT_TEXT || vert < BOTTOM_TEXT || vert > TOP_TEXT) return;
    graphState.textHoriz = horiz;
    graphState.textVert = vert;
}

// ==== [SECTION] pixels and lines: putpixel getpixel line rectangle

void putpixel(int x, int y, int color) {
    ritaPunkt((long long)graphState.vpLeft + x, (long long)graphState.vpTop + y, color & 0xFF,
              graphState.pixelMode);
}

unsigned getpixel(int x, int y) {
    long long sx = (long long)graphState.vpLeft + x, sy = (long long)graphState.vpTop + y;
    if (sx < 0 || sx >= kScreenW || sy < 0 || sy >= kScreenH) return 0;
    return hostVram[sy * kScreenW + sx];
}

namespace {

// Bresenham between two screen points, both included. The line is always walked from the end
// with the smaller coordinate along its major axis, so a->b and b->a set the same pixels; only
// the part inside the clip area is walked.
void ritaLinjeAbs(long long x1, long long y1, long long x2, long long y2, int color, int k) {
    const graphStateStruct& s = graphState;
    long long dx = x2 > x1 ? x2 - x1 : x1 - x2;
    long long dy = y2 > y1 ? y2 - y1 : y1 - y2;
    bool xMajor = dx >= dy;
    if (!xMajor) {  // walk along y: swap the roles of the axes
        long long t;
        t = x1; x1 = y1; y1 = t;
        t = x2; x2 = y2; y2 = t;
        t = dx; dx = dy; dy = t;
    }
    if (x1 > x2) {
        long long t;
        t = x1; x1 = x2; x2 = t;
        t = y1; y1 = y2; y2 = t;
    }
    long long lo = xMajor ? s.clipX1 : s.clipY1, hi = xMajor ? s.clipX2 : s.clipY2;
    long long i0 = lo - x1 > 0 ? lo - x1 : 0;
    long long i1 = hi - x1 < dx ? hi - x1 : dx;
    if (i0 > i1) return;
    long long step = y2 >= y1 ? 1 : -1;
    if (dx == 0) {
        if (xMajor) ritaPunkt(x1, y1, color, k);
        else ritaPunkt(y1, x1, color, k);
        return;
    }
    // Minor-axis offset at step i is floor((2*i*dy + dx) / (2*dx)).
    long long den = 2 * dx;
    __int128 num = (__int128)2 * i0 * dy + dx;
    long long y = y1 + step * (long long)(num / den);
    long long rem = (long long)(num % den);
    for (long long i = i0; i <= i1; i++) {
        if (xMajor) ritaPunkt(x1 + i, y, color, k);
        else ritaPunkt(y, x1 + i, color, k);
        rem += 2 * dy;
        while (rem >= den) {
            rem -= den;
            y += step;
        }
    }
}

}  // namespace

void line(int x1, int y1, int x2, int y2) {
    const graphStateStruct& s = graphState;
    ritaLinjeAbs((long long)s.vpLeft + x1, (long long)s.vpTop + y1, (long long)s.vpLeft + x2,
                 (long long)s.vpTop + y2, s.color, s.lineMode);
}

// Four sides, every pixel once (so XOR twice restores the screen).
void rectangle(int left, int top, int right, int bottom) {
    const graphStateStruct& s = graphState;
    long long l = (long long)s.vpLeft + (left < right ? left : right);
    long long r = (long long)s.vpLeft + (left < right ? right : left);
    long long t = (long long)s.vpTop + (top < bottom ? top : bottom);
    long long b = (long long)s.vpTop + (top < bottom ? bottom : top);
    if (l == r || t == b) {
        ritaLinjeAbs(l, t, r, b, s.color, s.lineMode);
        return;
    }
    ritaLinjeAbs(l, t, r, t, s.color, s.lineMode);
    ritaLinjeAbs(l, b, r, b, s.color, s.lineMode);
    if (b - t >= 2) {
        ritaLinjeAbs(l, t + 1, l, b - 1, s.color, s.lineMode);
        ritaLinjeAbs(r, t + 1, r, b - 1, s.color, s.lineMode);
    }
}

// ==== [SECTION] ellipses: ellipse arc fillellipse

namespace {

// Midpoint ellipse: the points of the quadrant x >= 0, y >= 0 (y up) from (0, b) to (a, 0),
// each once; returns their number. Every row 0..b holds at least one point.
int raknaKvadrant(int a, int b) {
    long long a2 = (long long)a * a, b2 = (long long)b * b;
    int n = 0;
    long long x = 0, y = b;
    // Decision values are kept four times their textbook value to stay integral.
    long long d = 4 * b2 - 4 * a2 * b + a2;
    while (x < a && b2 * x < a2 * y) {
        kvadrantX[n] = (int)x;
        kvadrantY[n++] = (int)y;
        if (d < 0) {
            d += 4 * b2 * (2 * x + 3);
        } else {
            d += 4 * b2 * (2 * x + 3) + 4 * a2 * (2 - 2 * y);
            y--;
        }
        x++;
    }
    d = b2 * (2 * x + 1) * (2 * x + 1) + 4 * a2 * (y - 1) * (y - 1) - 4 * a2 * b2;
    while (y >= 0) {
        kvadrantX[n] = (int)x;
        kvadrantY[n++] = (int)y;
        if (d > 0 || x >= a) {
            d += 4 * a2 * (3 - 2 * y);
        } else {
            d += 4 * b2 * (2 * x + 2) + 4 * a2 * (3 - 2 * y);
            x++;
        }
        y--;
    }
    // A very flat ellipse may reach the axis before x = a: the rest of the row.
    for (int xx = kvadrantX[n - 1] + 1; xx <= a; xx++) {
        kvadrantX[n] = xx;
        kvadrantY[n++] = 0;
    }
    return n;
}

int klampaRadie(int r) {
    if (r < -kMaxRadius || r > kMaxRadius) return kMaxRadius;
    return r < 0 ? -r : r;
}

double normVinkel(int v) {
    int m = v % 360;
    return m < 0 ? m + 360 : m;
}

// The outline pixels of an ellipse around screen (cx, cy) between two angles, each once.
void ritaEllipsAbs(long long cx, long long cy, int stangle, int endangle, int a, int b) {
    const graphStateStruct& s = graphState;
    a = klampaRadie(a);
    b = klampaRadie(b);
    bool hel = (long long)endangle - stangle >= 360 || a == 0 || b == 0;
    double st = normVinkel(stangle), en = normVinkel(endangle);
    int n = raknaKvadrant(a, b);
    for (int i = 0; i < n; i++) {
        int x = kvadrantX[i], y = kvadrantY[i];
        for (int q = 0; q < 4; q++) {
            int sx = (q & 1) ? -x : x, sy = (q & 2) ? -y : y;
            if ((q & 1) && x == 0) continue;
            if ((q & 2) && y == 0) continue;
            if (!hel) {
                double v = std::atan2((double)sy, (double)sx) * (180.0 / std::numbers::pi);
                if (v < 0) v += 360.0;
                const double eps = 1e-9;
                bool inne = st <= en ? (v >= st - eps && v <= en + eps)
                                     : (v >= st - eps || v <= en + eps);
                if (!inne) continue;
            }
            ritaPunkt(cx + sx, cy - sy, s.color, s.pixelMode);
        }
    }
}

}  // namespace

void ellipse(int x, int y, int stangle, int endangle, int xradius, int yradius) {
    ritaEllipsAbs((long long)graphState.vpLeft + x, (long long)graphState.vpTop + y, stangle,
                  endangle, xradius, yradius);
}

void arc(int x, int y, int stangle, int endangle, int radius) {
    ellipse(x, y, stangle, endangle, radius, radius);
}

// The inside is filled with the fill pattern in the bar mode, then the outline is drawn in the
// current colour; the two never share a pixel.
void fillellipse(int x, int y, int xradius, int yradius) {
    long long cx = (long long)graphState.vpLeft + x, cy = (long long)graphState.vpTop + y;
    int a = klampaRadie(xradius), b = klampaRadie(yradius);
    int n = raknaKvadrant(a, b);
    // Points run from the top row down, so a row's first point has its smallest x.
    int forraY = -1;
    for (int i = 0; i < n; i++) {
        int ry = kvadrantY[i];
        if (ry == forraY) continue;
        forraY = ry;
        int inre = kvadrantX[i] - 1;  // inside spans -inre..inre
        if (inre < 0) continue;
        fyllSpannAbs(cy - ry, cx - inre, cx + inre, graphState.barMode);
        if (ry != 0) fyllSpannAbs(cy + ry, cx - inre, cx + inre, graphState.barMode);
    }
    ritaEllipsAbs(cx, cy, 0, 360, a, b);
}
