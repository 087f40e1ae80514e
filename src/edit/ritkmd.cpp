// ritkmd — the sixteen draw-command buttons, the descriptors that steer the edit loop, the
// one-step undo of window and clip, and the clip image.
// Owns gInitRKVar, gCheckRKThings, gCheckRitkmdKeyb, gGetUndoImage, gDisableUndo,
// gGetClipImage, gShowClip, gEndShowClip, gSaveClip, gRestoreClip, gEnableKlistra,
// gDisableKlistra, gSetClipHook.
// Calls display/, host/ (clock), ui/dialog, palette/, edit/window, edit/magnify, tools/ritval;
// the file, project and image-function menus through the clip hooks they hand over.
#include "edit/ritkmd.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "common/layout.h"
#include "common/misc.h"
#include "display/divasm.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/magnify.h"
#include "edit/window.h"
#include "host/host.h"
#include "palette/palette.h"
#include "tools/ritval.h"
#include "ui/dialog.h"

// ==== [SECTION] command table and buttons

// Command numbers, in button order.
enum {
    RK_PENNA, RK_LINJE, RK_REKTANGEL, RK_FYLLD_REKTANGEL, RK_ELLIPS, RK_FYLLD_ELLIPS,
    RK_SPRAYBURK, RK_FYLL, RK_PIPETT, RK_HAND, RK_KOPIERA, RK_KLIPP, RK_KLISTRA, RK_PENSEL,
    RK_TEXT, RK_UNDO, RK_ANT
};
static_assert(RK_ANT == kRKAnt && RK_UNDO == kRKUndo, "command numbers and the panel agree");

// The sixteenth row only keeps an index of 15 (undo running) harmless: no outline, no undo.
RKDataStruct gRKData[kRKAnt] = {
    // mouseTyp funcNr subFuncNr bkFuncNr | skrivRelKoor shiftMode ritScroll repeat undo kantCheck
    {2, 0, 0, -1, 0, 1, 0, 0, 1, 0},  // pen
    {2, 1, 0, -1, 1, 2, 0, 0, 1, 0},  // line
    {2, 1, 1, -1, 1, 3, 0, 0, 1, 0},  // rectangle
    {2, 1, 2, -1, 1, 3, 0, 0, 1, 0},  // filled rectangle
    {2, 1, 3, -1, 1, 3, 0, 0, 1, 0},  // ellipse
    {2, 1, 4, -1, 1, 3, 0, 0, 1, 0},  // filled ellipse
    {2, 0, 1, 2, 0, 1, 0, 1, 1, 0},   // spray can
    {2, 2, 0, -1, 0, 0, 1, 0, 1, 0},  // fill
    {2, 0, 2, 0, 0, 1, 0, 0, 0, 0},   // colour picker
    {3, 3, 0, -1, 0, 1, 1, 0, 0, 0},  // hand
    {2, 4, 0, 4, 1, 3, 0, 0, 2, 2},   // copy
    {2, 4, 1, 4, 1, 3, 0, 0, 3, 2},   // cut
    {2, 0, 4, 3, 0, 1, 0, 0, 1, 1},   // paste
    {2, 0, 3, 1, 0, 1, 0, 0, 1, 0},   // brush
    {2, 0, 5, 5, 0, 1, 0, 0, 1, 3},   // text
    {0, 0, 0, -1, 0, 0, 0, 0, 0, 0},  // undo: not a drawing command
};

RKKnappStruct gRKKnapp[kRKAnt] = {
    {{53, 399}, 1, nullptr, nullptr},  {{53, 434}, 1, nullptr, nullptr},
    {{123, 399}, 1, nullptr, nullptr}, {{123, 434}, 1, nullptr, nullptr},
    {{158, 399}, 1, nullptr, nullptr}, {{158, 434}, 1, nullptr, nullptr},
    {{88, 434}, 1, nullptr, nullptr},  {{193, 399}, 1, nullptr, nullptr},
    {{228, 399}, 1, nullptr, nullptr}, {{228, 434}, 1, nullptr, nullptr},
    {{263, 399}, 1, nullptr, nullptr}, {{263, 434}, 1, nullptr, nullptr},
    {{298, 399}, 1, nullptr, nullptr}, {{88, 399}, 1, nullptr, nullptr},
    {{193, 434}, 1, nullptr, nullptr}, {{298, 434}, 1, nullptr, nullptr},
};

// Icon records: 0..15 the buttons, then the disabled paste and undo pictures.
constexpr int kRKKnappSize = 29;  // a button spans (x, y)..(x+29, y+29)
constexpr int kDbClickTicks = 5;
constexpr int INT_ERR_CLIPHOOK = 104;  // more menus hand over a clip hook than there is room for

uint8_t gRK = 0;
imageClipStruct gClipImage = {nullptr, 0, 0, 0};
imageClipStruct undoClipImage = {nullptr, 0, 0, 0};
uint8_t* gUndoImagePtr = nullptr;
uint8_t undoFlag = 0;
uint16_t dbClickCnt = 0;
uint32_t oldClock = 0;

// The keys of the commands without the extended flag; extended 5 is the filled ellipse.
static const int rkTangent[kRKAnt] = {
    '1', '!', '3', '#', '4', -1, '"', '5', '6', '&', '7', '/', '8', '2', '%', 8,
};
constexpr int kExtFylldEllips = 5;

// The device state a drawing of the panel may change, kept for whoever was drawing.
struct graphSparStruct {
    viewporttype vp;
    int col;
    fillsettingstype fill;
    char pattern[8];
    int lineMode;
};

static void sparaGraph(graphSparStruct& s) {
    getviewsettings(&s.vp);
    s.col = getcolor();
    getfillsettings(&s.fill);
    getfillpattern(s.pattern);
    setwritemode(0x1E);
    s.lineMode = getmaxmode();
}

static void aterstallGraph(const graphSparStruct& s) {
    setwritemode(s.lineMode);
    setcolor(s.col);
    if (s.fill.pattern == USER_FILL) setfillpattern(s.pattern, s.fill.color);
    else setfillstyle(s.fill.pattern, s.fill.color);
    setviewport(s.vp.left, s.vp.top, s.vp.right, s.vp.bottom, s.vp.clip);
}

static void setHelSkarm() {
    setviewport(0, 0, 639, 479, 0);
}

// ==== [SECTION] drawing the panel: ritaRKKnapp ritaRKKnappar

void ritaRKKnapp(int i) {
    if (i < 0 || i >= kRKAnt) return;
    const RKKnappStruct& k = gRKKnapp[i];
    int x = k.pos.x, y = k.pos.y;
    graphSparStruct spar;
    sparaGraph(spar);
    gHideMouse();
    setHelSkarm();
    setwritemode(COPY_PUT);
    if (i == gRK) gRitaDownDialog(x, y, x + kRKKnappSize, y + kRKKnappSize);
    else gRitaDialog(x, y, x + kRKKnappSize, y + kRKKnappSize);
    setcolor(0);
    rectangle(x + 3, y + 3, x + 26, y + 26);
    if (k.iconPtr) {
        if (k.enabled) putimage(x + 4, y + 4, k.iconPtr, COPY_PUT);
        else if (k.disIconPtr) putimage(x + 4, y + 4, k.disIconPtr, COPY_PUT);
        else gDoIntError(97);
    } else {
        setfillstyle(SOLID_FILL, 255);
        bar(x + 4, y + 4, x + 25, y + 25);
        char nr[8];
        std::snprintf(nr, sizeof nr, "%i", i);
        setcolor(0);
        outtextxy(x + 6, y + 6, nr);
        if (!k.enabled) {
            line(x + 5, y + 5, x + 24, y + 24);
            line(x + 24, y + 5, x + 5, y + 24);
        }
    }
    gShowMouse();
    aterstallGraph(spar);
}

void ritaRKKnappar() {
    graphSparStruct spar;
    sparaGraph(spar);
    gHideMouse();
    setHelSkarm();
    gRitaDialog(kRKPanelX1, kRKPanelY1, kRKPanelX2, kRKPanelY2);
    setcolor(0);
    for (int i = 0; i < kRKAnt; i++) {
        int x = gRKKnapp[i].pos.x, y = gRKKnapp[i].pos.y;
        rectangle(x - 1, y - 1, x + kRKKnappSize + 1, y + kRKKnappSize + 1);
    }
    for (int i = 0; i < kRKAnt; i++) ritaRKKnapp(i);
    gShowMouse();
    aterstallGraph(spar);
}

// ==== [SECTION] start-up and polling: gInitRKVar gCheckRKThings gCheckRitkmdKeyb

static uint8_t* allokeraBuffer() {
    uint8_t* p = static_cast<uint8_t*>(std::calloc(gWindowImageSize, 1));
    if (!p) gDoInitError(2);
    return p;
}

void gInitRKVar() {
    gRK = RK_PENNA;
    if (!gUndoImagePtr) gUndoImagePtr = allokeraBuffer();
    if (!undoClipImage.ptr) undoClipImage.ptr = allokeraBuffer();
    if (!gClipImage.ptr) gClipImage.ptr = allokeraBuffer();
    // The pictures were put into gRKKnapp by the icon file's loader.
    for (int i = 0; i < kRKAnt; i++) gRKKnapp[i].enabled = 1;
    dbClickCnt = 0;
    gDisableUndo();
    gDisableKlistra();
    ritaRKKnappar();
}

static void vantaPaSlapp() {
    do gDoMouseThing();
    while (gGetMouseBtn() != 0);
}

static void checkRKMouse() {
    gDoMouseThing();
    int btn = gGetMouseBtn();
    if (btn == 0) return;
    for (int i = 0; i < kRKAnt; i++) {
        const RKKnappStruct& k = gRKKnapp[i];
        if (k.enabled && k.pos.x < gMx && gMx < k.pos.x + kRKKnappSize && k.pos.y < gMy &&
            gMy < k.pos.y + kRKKnappSize) {
            doRKommando(i, btn);
            return;
        }
    }
}

// Counts every tick that has passed since the last step, so that a clock read seldom (while a
// button was held, or in a slow pass) still ends the double-click time on time.
void gCheckRKThings() {
    if (dbClickCnt > 0) {
        uint32_t nu = (uint32_t)hostClock();
        if (nu != oldClock) {
            uint32_t gatt = nu - oldClock;
            dbClickCnt = gatt >= dbClickCnt ? 0 : (uint16_t)(dbClickCnt - gatt);
            oldClock = nu;
        }
    }
    checkRKMouse();
}

// A key selects its command like a click, but not a disabled one: paste needs a clip.
void gCheckRitkmdKeyb(int ext, int ch) {
    int i = -1;
    if (ext) {
        if (ch == kExtFylldEllips) i = RK_FYLLD_ELLIPS;
    } else {
        for (int k = 0; k < kRKAnt; k++)
            if (rkTangent[k] == ch) i = k;
    }
    if (i < 0 || !gRKKnapp[i].enabled) return;
    doRKommando(i, 0);
}

// ==== [SECTION] commands: doRKommando doDBRK7 doDBRK10_11

// Fills the whole window with the clicked button's colour.
static void doDBRK7(int btn) {
    int col = gGetPalCol(btn);
    if (col < 0) return;
    gHideMouse();
    gGetUndoImage(1);
    setfillstyle(SOLID_FILL, col);
    bar(kWinX1, kWinY1, kWinX2, kWinY2);
    gRitaMagnify(gWinX, gWinY);
    gShowMouse();
}

// Copies (10) or cuts (11) the whole window, trimmed with cut method 1.
static void doDBRK10_11(int btn) {
    int col = gGetPalCol(btn);
    if (col < 0) return;
    gHideMouse();
    setcolor(col == 0 ? 255 : col);
    gGetUndoImage(3);
    int x1 = 0, y1 = 0, x2 = kWinSize - 1, y2 = kWinSize - 1;
    gGetClipImage(&x1, &y1, &x2, &y2);
    if (gRK == RK_KLIPP) {
        setfillstyle(SOLID_FILL, col);
        bar(x1 + kWinX1, y1 + kWinY1, x2 + kWinX1, y2 + kWinY1);
        gRitaMagnify(gWinX, gWinY);
    }
    gShowMouse();
}

void doRKommando(int i, int btn) {
    if (i < 0 || i >= kRKAnt) return;
    if (i != gRK) {
        gSuddaRKBkFuncs();
        int gammal = gRK;
        gRK = (uint8_t)i;
        ritaRKKnapp(gammal);
        ritaRKKnapp(i);
        if (i == RK_UNDO) {
            undo();
            if (btn) vantaPaSlapp();
            gRK = (uint8_t)gammal;
            ritaRKKnapp(RK_UNDO);
            ritaRKKnapp(gammal);
        }
    } else if (btn && dbClickCnt > 0) {
        if (i == RK_FYLL) doDBRK7(btn);
        else if (i == RK_KOPIERA || i == RK_KLIPP) doDBRK10_11(btn);
    }
    if (btn) {
        if (dbClickCnt == 0) {
            dbClickCnt = kDbClickTicks;
            oldClock = (uint32_t)hostClock();
        }
        vantaPaSlapp();
    }
}

// ==== [SECTION] undo: gGetUndoImage gDisableUndo undo

void gGetUndoImage(int mode) {
    mode &= 3;
    if (mode == 0) {
        gDisableUndo();
        return;
    }
    viewporttype vp;
    getviewsettings(&vp);
    gHideMouse();
    setHelSkarm();
    if (mode & 1) getimage(kWinX1, kWinY1, kWinX2, kWinY2, gUndoImagePtr);
    if (mode & 2) gSaveClip();
    if (undoFlag == 0) {
        gRKKnapp[RK_UNDO].enabled = 1;
        ritaRKKnapp(RK_UNDO);
    }
    undoFlag = (uint8_t)mode;
    setviewport(vp.left, vp.top, vp.right, vp.bottom, vp.clip);
    gShowMouse();
}

void gDisableUndo() {
    undoFlag = 0;
    undoClipImage.size = 0;
    gRKKnapp[RK_UNDO].enabled = 0;
    ritaRKKnapp(RK_UNDO);
}

// An exchange, so a second undo brings back what the first one took away.
void undo() {
    viewporttype vp;
    getviewsettings(&vp);
    gHideMouse();
    setHelSkarm();
    if (undoFlag & 1) {
        gGetWindow();
        putimage(kWinX1, kWinY1, gUndoImagePtr, COPY_PUT);
        std::memcpy(gUndoImagePtr, gWinPtr, gWindowImageSize);
        gRitaMagnify(gWinX, gWinY);
    }
    if (undoFlag & 2) {
        std::swap(gClipImage, undoClipImage);
        if (gClipImage.size == 0 && gRKKnapp[RK_KLISTRA].enabled) gDisableKlistra();
        else if (gClipImage.size != 0 && !gRKKnapp[RK_KLISTRA].enabled) gEnableKlistra();
    }
    setviewport(vp.left, vp.top, vp.right, vp.bottom, vp.clip);
    gShowMouse();
}

// ==== [SECTION] clip image: gGetClipImage gShowClip gSaveClip gRestoreClip

static int klamma(int v, int lo, int hi) {
    return v < lo ? lo : v > hi ? hi : v;
}

// Whether column x (rader 0) or row x (rader 1) holds only the background between a and b.
static bool barBakgrund(int x, int a, int b, int rader) {
    int steg = a <= b ? 1 : -1;
    for (int j = a;; j += steg) {
        int c = rader ? (int)getpixel(j, x) : (int)getpixel(x, j);
        if (c != gBCol) return false;
        if (j == b) return true;
    }
}

// Moves the edges p1 and p2 inwards past columns (rader 0) or rows (rader 1) of background,
// scanning from a to b across. The edges never pass each other: a selection of nothing but
// background keeps one or two columns of it, never a pixel outside the selection.
static void krympKanter(int& p1, int& p2, int a, int b, int rader) {
    bool flytta1 = true, flytta2 = true;
    while (flytta1 || flytta2) {
        if (flytta1 && !barBakgrund(p1, a, b, rader)) flytta1 = false;
        if (flytta2 && !barBakgrund(p2, a, b, rader)) flytta2 = false;
        int avst = std::abs(p2 - p1);
        int steg = p1 <= p2 ? 1 : -1;
        if (flytta1 && flytta2 && avst <= 1) break;
        if (flytta1) p1 += steg;
        if (flytta2) p2 -= steg;
        if (p1 == p2) break;
    }
}

void gGetClipImage(int* x1, int* y1, int* x2, int* y2) {
    graphSparStruct spar;
    sparaGraph(spar);
    setviewport(kWinX1, kWinY1, kWinX2, kWinY2, 0);
    gHideMouse();

    // Nothing outside the window area is read or taken.
    int ax = klamma(*x1, 0, kWinSize - 1), ay = klamma(*y1, 0, kWinSize - 1);
    int bx = klamma(*x2, 0, kWinSize - 1), by = klamma(*y2, 0, kWinSize - 1);
    if (gKlippMetod.mode == 1) {
        krympKanter(ax, bx, ay, by, 0);
        krympKanter(ay, by, ax, bx, 1);
    }
    int l = ax < bx ? ax : bx, r = ax < bx ? bx : ax;
    int t = ay < by ? ay : by, b = ay < by ? by : ay;

    setcolor(spar.col);
    setwritemode(XOR_PUT);
    rectangle(l, t, r, b);
    gWait(8);
    rectangle(l, t, r, b);
    setwritemode(COPY_PUT);

    unsigned storlek = imagesize(l, t, r, b);
    if (storlek > gWindowImageSize) gDoIntError(15);
    gClipImage.size = (uint16_t)storlek;
    getimage(l, t, r, b, gClipImage.ptr);
    gClipImage.xLen = (uint16_t)((gClipImage.ptr[0] | gClipImage.ptr[1] << 8) + 1);
    gClipImage.yLen = (uint16_t)((gClipImage.ptr[2] | gClipImage.ptr[3] << 8) + 1);
    *x1 = l;
    *y1 = t;
    *x2 = r;
    *y2 = b;

    setHelSkarm();
    gEnableKlistra();
    gShowMouse();
    aterstallGraph(spar);
}

void gShowClip(int* x1, int* y1, int* x2, int* y2) {
    if (gClipImage.size == 0) return;
    viewporttype vp;
    getviewsettings(&vp);
    gHideMouse();
    setHelSkarm();
    setfillstyle(SOLID_FILL, 0);
    bar(kWinX1, kWinY1, kWinX2, kWinY2);
    *x1 = 489 - gClipImage.xLen / 2;
    *y1 = 147 - gClipImage.yLen / 2;
    *x2 = *x1 + gClipImage.xLen - 1;
    *y2 = *y1 + gClipImage.yLen - 1;
    putimage(*x1, *y1, gClipImage.ptr, COPY_PUT);
    setviewport(vp.left, vp.top, vp.right, vp.bottom, vp.clip);
    gShowMouse();
}

void gEndShowClip(int x1, int y1, int x2, int y2) {
    gHideMouse();
    viewporttype vp;
    getviewsettings(&vp);
    setviewport(0, 0, getmaxx(), getmaxy(), 0);
    getimage(x1, y1, x2, y2, gClipImage.ptr);
    setviewport(vp.left, vp.top, vp.right, vp.bottom, vp.clip);
    gRitaWindow();
    gShowMouse();
}

static void kopieraClip(imageClipStruct& dst, const imageClipStruct& src) {
    dst.size = src.size;
    dst.xLen = src.xLen;
    dst.yLen = src.yLen;
    if (src.size > 0) std::memcpy(dst.ptr, src.ptr, src.size);
}

void gSaveClip() {
    kopieraClip(undoClipImage, gClipImage);
}

void gRestoreClip() {
    kopieraClip(gClipImage, undoClipImage);
}

// ==== [SECTION] paste button and the menus' clip buttons: gSetClipHook gEnableKlistra
// gDisableKlistra

namespace {
void (*clipHook[kMaxClipHook])(int enable);  // in the order handed over
int antClipHook = 0;

void meddelaMenyer(int enable) {
    for (int i = 0; i < antClipHook; i++) clipHook[i](enable);
}
}  // namespace

void gSetClipHook(void (*enDis)(int enable)) {
    for (int i = 0; i < antClipHook; i++)
        if (clipHook[i] == enDis) return;
    if (antClipHook >= kMaxClipHook) gDoIntError(INT_ERR_CLIPHOOK);
    clipHook[antClipHook++] = enDis;
}

void gEnableKlistra() {
    gRKKnapp[RK_KLISTRA].enabled = 1;
    ritaRKKnapp(RK_KLISTRA);
    meddelaMenyer(1);
}

void gDisableKlistra() {
    gClipImage.size = 0;
    gRKKnapp[RK_KLISTRA].enabled = 0;
    ritaRKKnapp(RK_KLISTRA);
    meddelaMenyer(0);
}
