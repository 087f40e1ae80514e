// magnify — the magnified view's edit loop: follows the pointer over the view with the
// coordinate read-outs and the current command's outline, reads the modifier keys, and runs
// a stroke (one call of the command's drawing function per new cell, button or modifier
// state) with the edge correction and the edge scrolling.
// Owns gInitMagVar, gCheckMagThings, gSuddaRKBkFuncs. Calls display/, edit/window,
// edit/ritkmd, edit/kontur, edit/ritfunc, palette/, tools/ritval, ui/dialog, host/ (shift word).
#include "edit/magnify.h"

#include <cstdio>
#include <cstdlib>

#include "common/layout.h"
#include "common/misc.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/kontur.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "host/host.h"
#include "palette/palette.h"
#include "palette/palpanel.h"
#include "tools/ritval.h"
#include "ui/dialog.h"

// [SECTION] State

int16_t winMx, winMy;
int16_t RX, RY;
int16_t GRX = -1, GRY = -1;
int16_t startX = -1, startY;
int16_t winMxShown = -1, winMyShown = -1;
int16_t relMxShown, relMyShown;
int16_t vldBtn;
int16_t vldCol;
int16_t xorCol;
int16_t subFunc;
int16_t ritatKlart;
int16_t shiftStatus;
uint16_t extShiftSts;
int16_t altDown, ctrlDown;
int16_t oldRK;
int16_t bkFuncsOn = -1;
int16_t klistraCtrl;

namespace {

constexpr int kHandRK = 9;            // the hand command, taken while Alt is held
constexpr int kMaxWinPos = kWinSize - kMagCells;  // 215: the view's last position
constexpr int kInreX2 = kMagX2 - 1, kInreY2 = kMagY2 - 1;  // 350, 338: the view's hit area
// Spraying repeats by itself; its steps are paced so that the amount sprayed does not
// depend on the speed of the machine, and holding the button does not spin a core.
constexpr unsigned kSprayStegUs = 20000;

enum { INT_ERR_FUNCNR = 10 };

const RKDataStruct& aktuellRK() {
    return gRKData[gRK < kRKUndo ? gRK : 0];
}

bool iVyn(int x, int y) {
    return x >= kMagX1 && x <= kInreX2 && y >= kMagY1 && y <= kInreY2;
}

// The pointer's cell in window coordinates; the division truncates toward zero, so the
// pointer a little left of or above the view still gives column or row 0.
void raknaWinMxMy() {
    winMx = static_cast<int16_t>((gMx - (kMagX1 - 1)) / kMagPitch + gWinX);
    winMy = static_cast<int16_t>((gMy - (kMagY1 - 1)) / kMagPitch + gWinY);
}

int klampa(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// The width and height of what a command with kantCheck k places at the pointer; false when
// it places nothing that has to fit.
bool kantStorlek(int k, int* w, int* h) {
    switch (k) {
    case 1:
        if (gClipImage.size == 0) return false;
        *w = gClipImage.xLen;
        *h = gClipImage.yLen;
        break;
    case 2:
        if (gKlippMetod.mode != 2) return false;
        *w = gKlippMetod.xLen;
        *h = gKlippMetod.yLen;
        break;
    case 3:
        *w = gTextStyle.xLen + 1;  // xLen is the text's width less one
        *h = gTextStyle.yLen;
        break;
    default:
        return false;
    }
    // Sizes from a file are not to be trusted: an object larger than the window is placed at 0.
    *w = klampa(*w, 0, kWinSize);
    *h = klampa(*h, 0, kWinSize);
    return true;
}

// Pulls (RX, RY) back so that the object of the current command fits inside the window.
void hallInomFonstret() {
    int w, h;
    if (!kantStorlek(aktuellRK().kantCheck, &w, &h)) return;
    if (RX + w > kWinSize) RX = static_cast<int16_t>(kWinSize - w);
    if (RY + h > kWinSize) RY = static_cast<int16_t>(kWinSize - h);
}

// Edge correction at the start of a stroke: the object placed at the press must fit, and
// the pointer jumps to the corrected cell (the view follows if that cell is left of or
// above it).
void kantKorrigera() {
    int w, h;
    if (!kantStorlek(aktuellRK().kantCheck, &w, &h)) return;
    const int dx = RX + w > kWinSize ? kWinSize - (RX + w) : 0;
    const int dy = RY + h > kWinSize ? kWinSize - (RY + h) : 0;
    if (dx == 0 && dy == 0) return;
    quitRKBkFuncs();
    RX = static_cast<int16_t>(RX + dx);
    RY = static_cast<int16_t>(RY + dy);
    winMx = RX;
    winMy = RY;
    if (RX < gWinX || RY < gWinY) {
        gMoveWinPosInd(RX < gWinX ? RX : gWinX, RY < gWinY ? RY : gWinY);
        setSidorAttScrolla();
    }
    gMoveMousePos((RX - gWinX) * kMagPitch + kMagX1 + 4, (RY - gWinY) * kMagPitch + kMagY1 + 4);
    checkRKBkFuncs();
}

void anropaFunktion(int funcNr) {
    switch (funcNr) {
    case 0: funktionNr0(); break;
    case 1: funktionNr1(); break;
    case 2: funktionNr2(); break;
    case 3: funktionNr3(); break;
    case 4: funktionNr4(); break;
    default: gDoIntError(INT_ERR_FUNCNR);
    }
}

// One stroke, from the press until the drawing function reports that it is done.
void doDrag() {
    ritatKlart = 0;
    kantKorrigera();

    subFunc = 0;
    shiftStatus = 0;
    extShiftSts = hostShiftState();
    uint16_t forraShift = extShiftSts;
    startX = -1;
    relMxShown = 256;
    int16_t forraBtn = vldBtn;
    GRX = RX;
    GRY = RY;

    vldCol = static_cast<int16_t>(gGetPalCol(vldBtn));
    xorCol = vldCol == 0 ? 255 : vldCol;

    if (aktuellRK().undo != 0) {
        quitRKBkFuncs();
        gGetUndoImage(aktuellRK().undo);
        checkRKBkFuncs();
    }
    setSidorAttScrolla();

    const bool repeat = aktuellRK().repeat != 0;
    if (repeat) gHideMouse();

    while (ritatKlart != 1) {
        // The outermost column or row asks for a scroll by one pixel, a pointer outside the
        // view for more.
        int sx = 0, sy = 0;
        if (winMx < gWinX + 1) sx = winMx - (gWinX + 1);
        if (winMx > gWinX + kMagCells - 2) sx = winMx - (gWinX + kMagCells - 2);
        if (winMy < gWinY + 1) sy = winMy - (gWinY + 1);
        if (winMy > gWinY + kMagCells - 2) sy = winMy - (gWinY + kMagCells - 2);

        if (!repeat) gHideMouse();

        sx = klampa(gWinX + sx, 0, kMaxWinPos) - gWinX;
        sy = klampa(gWinY + sy, 0, kMaxWinPos) - gWinY;
        if ((sx != 0 || sy != 0) && aktuellRK().ritScroll == 0) {
            quitRKBkFuncs();
            gMoveWinPosInd(gWinX + sx, gWinY + sy);
            checkRKBkFuncs();
            gMoveMousePos(gMx - kMagPitch * sx, gMy - kMagPitch * sy);
            setSidorAttScrolla();
        }

        setviewport(kWinX1, kWinY1, kWinX2, kWinY2, 1);
        anropaFunktion(aktuellRK().funcNr);
        if (!repeat) gShowMouse();
        setviewport(0, 0, kScreenW - 1, kScreenH - 1, 0);

        GRX = RX;
        GRY = RY;
        forraBtn = vldBtn;
        forraShift = extShiftSts;

        if (startX >= 0) skrivRelativaKoor();

        if (ritatKlart != 1) {
            if (repeat) gShortWait(kSprayStegUs);
            do {
                gDoMouseThing();
                raknaWinMxMy();
                vldBtn = static_cast<int16_t>(gGetMouseBtn());
                extShiftSts = hostShiftState();
            } while (!repeat && winMx == winMxShown && winMy == winMyShown &&
                     vldBtn == forraBtn && extShiftSts == forraShift);
        }

        RX = winMx;
        RY = winMy;
        checkRKBkFuncs();
        skrivAbsolutaKoor();
        hallInomFonstret();
        checkShift();
    }

    if (startX >= 0) suddaRelativaKoor();
    if (aktuellRK().undo == 0) gDisableUndo();
    gSetMinMaxMousePos(0, kScreenW - 1, 0, kScreenH - 1);
    if (repeat) gShowMouse();
}

// Diagonal: the longer side is shortened to the shorter one.
void gorDiagonal(int ax, int ay) {
    if (ax < ay)
        RY = static_cast<int16_t>(RY < startY ? startY - ax : startY + ax);
    else
        RX = static_cast<int16_t>(RX < startX ? startX - ay : startX + ay);
}

}  // namespace

// [SECTION] Entry points: gInitMagVar, gCheckMagThings, gSuddaRKBkFuncs

void gInitMagVar() {
    winMxShown = winMyShown = -1;
    GRX = GRY = -1;
    altDown = ctrlDown = klistraCtrl = 0;
    bkFuncsOn = -1;
    gHideMouse();
    setcolor(255);
    rectangle(kMagFrameX1, kMagFrameY1, kMagFrameX2, kMagFrameY2);
    gShowMouse();
}

void gCheckMagThings() { checkMagMouse(); }

void gSuddaRKBkFuncs() {
    if (iVyn(gMx, gMy)) quitRKBkFuncs();
}

// [SECTION] Hovering and the stroke: checkMagMouse, setSidorAttScrolla

void checkMagMouse() {
    gDoMouseThing();
    if (!iVyn(gMx, gMy)) {
        quitRKBkFuncs();
        if (winMxShown >= 0) {
            suddaAbsolutaKoor();
            winMxShown = -1;
            GRX = -1;
        }
        if (gMouseTyp == MOUSE_MAGNIFY0 || gMouseTyp == MOUSE_MAGNIFY1) gSetMouseTyp(MOUSE_NORMAL);
        return;
    }
    if (gMouseTyp != aktuellRK().mouseTyp) gSetMouseTyp(aktuellRK().mouseTyp);

    raknaWinMxMy();
    RX = winMx;
    RY = winMy;
    checkRKBkFuncs();
    skrivAbsolutaKoor();
    GRX = RX;
    GRY = RY;

    extShiftSts = hostShiftState();
    checkAlt();
    checkCtrl();

    vldBtn = static_cast<int16_t>(gGetMouseBtn());
    if (vldBtn != 0) doDrag();
}

void setSidorAttScrolla() {
    if (aktuellRK().ritScroll) {
        gSetMinMaxMousePos(kMagX1, kInreX2, kMagY1, kInreY2);
        return;
    }
    gSetMinMaxMousePos(gWinX == 0 ? kMagX1 : 0, gWinX >= kMaxWinPos ? kInreX2 : kScreenW - 1,
                       gWinY == 0 ? kMagY1 : 0, gWinY >= kMaxWinPos ? kInreY2 : kScreenH - 1);
}

// [SECTION] Read-outs: skrivAbsolutaKoor, suddaAbsolutaKoor, skrivRelativaKoor,
// suddaRelativaKoor

namespace {

void skrivKoor(int x1, int y1, int x2, int y2, int vx, int vy) {
    char txt[24];
    std::snprintf(txt, sizeof txt, "%i,%i", vx, vy);
    gHideMouse();
    setfillstyle(SOLID_FILL, 0);
    bar(x1, y1, x2, y2);
    setcolor(255);
    outtextxy(x1, y1, txt);
    gShowMouse();
}

void suddaKoor(int x1, int y1, int x2, int y2) {
    gHideMouse();
    setfillstyle(SOLID_FILL, 0);
    bar(x1, y1, x2, y2);
    gShowMouse();
}

}  // namespace

void skrivAbsolutaKoor() {
    if (winMx == winMxShown && winMy == winMyShown) return;
    skrivKoor(kAbsKoorX, kAbsKoorY, kAbsKoorX2, kAbsKoorY2, winMx, winMy);
    winMxShown = winMx;
    winMyShown = winMy;
}

void suddaAbsolutaKoor() { suddaKoor(kAbsKoorX, kAbsKoorY, kAbsKoorX2, kAbsKoorY2); }

void skrivRelativaKoor() {
    const int dx = winMx - startX, dy = winMy - startY;
    if (dx == relMxShown && dy == relMyShown) return;
    skrivKoor(kRelKoorX, kRelKoorY, kRelKoorX2, kRelKoorY2, dx, dy);
    relMxShown = static_cast<int16_t>(dx);
    relMyShown = static_cast<int16_t>(dy);
}

void suddaRelativaKoor() { suddaKoor(kRelKoorX, kRelKoorY, kRelKoorX2, kRelKoorY2); }

// [SECTION] Modifier keys: checkAlt, checkCtrl, checkShift

void checkAlt() {
    const bool alt = (extShiftSts & (kAltVanster | kAltHoger)) != 0;
    if (alt && altDown == 0) {
        quitRKBkFuncs();
        altDown = 1;
        oldRK = gRK;
        gRK = kHandRK;
    } else if (!alt && altDown == 1) {
        altDown = 0;
        // A command chosen meanwhile (its button is drawn pressed) stays.
        if (gRK == kHandRK) gRK = static_cast<uint8_t>(oldRK);
        checkRKBkFuncs();
    }
}

void checkCtrl() {
    ctrlDown = (extShiftSts & (kCtrlVanster | kCtrlHoger)) != 0 ? 1 : 0;
}

void checkShift() {
    const int mode = aktuellRK().shiftMode;
    const bool shift = (extShiftSts & (kShiftHoger | kShiftVanster | kCapsLock)) != 0;
    if (!shift) {
        if (shiftStatus != 0) {
            // The freehand line goes on from here instead of jumping back.
            if (mode == 1) {
                GRX = RX;
                GRY = RY;
            }
            shiftStatus = 0;
        }
        return;
    }
    switch (mode) {
    case 1:
        if (shiftStatus == 0) {
            if (RX != GRX || RY != GRY) shiftStatus = abs(RX - GRX) > abs(RY - GRY) ? 1 : 2;
        } else if (shiftStatus == 1) {
            RY = GRY;
        } else {
            RX = GRX;
        }
        break;
    case 2:
    case 3: {
        if (startX < 0) break;
        const int ax = abs(startX - RX), ay = abs(startY - RY);
        const int d = abs(ax - ay);
        if (mode == 3 || (d < ax / 2 && d < ay / 2))
            gorDiagonal(ax, ay);
        else if (ax < ay)
            RX = startX;
        else
            RY = startY;
        break;
    }
    default:
        break;
    }
}

// [SECTION] Outlines: checkRKBkFuncs, quitRKBkFuncs and the six kinds

namespace {

void ritaBkFunc(int k, int x, int y) {
    switch (k) {
    case 1: gRitaPenselKontur(x, y); break;
    case 2: gRitaSprayburkKontur(x, y); break;
    case 3: gRitaKlistraKontur(x, y, klistraCtrl); break;
    case 4: gRitaKlippKontur(x, y); break;
    case 5: gRitaTextKontur(x, y); break;
    default: break;
    }
}

// Shows the outline at (RX, RY), or moves it there from (GRX, GRY).
void visaFlyttaBkFunc(int k) {
    if (bkFuncsOn > 0) {
        if (RX != GRX || RY != GRY) {
            ritaBkFunc(k, GRX, GRY);
            ritaBkFunc(k, RX, RY);
        }
    } else if (bkFuncsOn < 0) {
        gSetKonturCol();
        ritaBkFunc(k, RX, RY);
        bkFuncsOn = 1;
    }
}

void quitBkFunc(int k) {
    if (bkFuncsOn > 0) {
        ritaBkFunc(k, GRX, GRY);
        bkFuncsOn = -1;
    }
}

// The colour picker's outline: the number of the window pixel under the pointer.
void doBkFuncNr0() {
    // Read every pass, without hiding the cursor: over the view it never covers the window.
    int nr = -1;
    if (RX >= 0 && RX < kWinSize && RY >= 0 && RY < kWinSize) {
        viewporttype vp;
        getviewsettings(&vp);
        setviewport(0, 0, kScreenW - 1, kScreenH - 1, 0);
        nr = static_cast<int>(getpixel(kWinX1 + RX, kWinY1 + RY));
        setviewport(vp.left, vp.top, vp.right, vp.bottom, vp.clip);
    }
    if (nr == bkFuncsOn) return;
    if (bkFuncsOn >= 0) gSuddaPalNrText();
    if (nr >= 0) gSkrivPalNrText(nr);
    bkFuncsOn = static_cast<int16_t>(nr);
}

void quitBkFuncNr0() {
    if (bkFuncsOn >= 0) gSuddaPalNrText();
    bkFuncsOn = -1;
}

void doBkFuncNr3() {
    if (!gKlistraMetod.kontur && !ctrlDown) {
        quitBkFunc(3);
        return;
    }
    if (bkFuncsOn > 0 && klistraCtrl != ctrlDown) {
        // The other form of the outline, even where it stands.
        ritaBkFunc(3, GRX, GRY);
        klistraCtrl = ctrlDown;
        ritaBkFunc(3, RX, RY);
        return;
    }
    if (bkFuncsOn < 0) klistraCtrl = ctrlDown;
    visaFlyttaBkFunc(3);
}

}  // namespace

void checkRKBkFuncs() {
    const int k = aktuellRK().bkFuncNr;
    switch (k) {
    case 0: doBkFuncNr0(); break;
    case 1:
        if (gPensel.kontur != ctrlDown) visaFlyttaBkFunc(1);
        else quitBkFunc(1);
        break;
    case 2:
        if (gSprayburk.kontur != ctrlDown) visaFlyttaBkFunc(2);
        else quitBkFunc(2);
        break;
    case 3: doBkFuncNr3(); break;
    case 4:
        if (gKlippMetod.mode == 2) visaFlyttaBkFunc(4);
        break;
    case 5: visaFlyttaBkFunc(5); break;
    default: break;
    }
}

void quitRKBkFuncs() {
    const int k = aktuellRK().bkFuncNr;
    if (k == 0)
        quitBkFuncNr0();
    else if (k > 0 && k <= 5)
        quitBkFunc(k);
}

// [SECTION] random

int random(int n) {
    const int32_t r = static_cast<int32_t>(std::rand() / ((RAND_MAX / 32768) + 1)) & 0x7FFF;
    return static_cast<int>(r * static_cast<int32_t>(n) / 32768);
}
