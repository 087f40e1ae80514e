// ritfunc — the drawing functions that the edit loop calls once per step of a stroke, with the
// graphics viewport on the window area (window coordinates, clipped): they paint, redraw the
// magnified view, and end the stroke by setting ritatKlart.
// Owns funktionNr0..funktionNr4 and gRitaPensel (declared in edit/magnify.h).
// Calls display/, edit/window, edit/ritkmd, edit/kontur, palette/, tools/ritval, ui/dialog.
#include "edit/magnify.h"

#include <cstdlib>
#include <cstring>

#include "common/layout.h"
#include "display/divasm.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/kontur.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "host/host.h"
#include "palette/palette.h"
#include "tools/ritval.h"
#include "ui/dialog.h"

namespace {

enum { INT_ERR_VERKTYG = 11, INT_ERR_FORHAND = 12, INT_ERR_FORM = 13, INT_ERR_PENSEL = 17 };

constexpr int kMaxWinPos = kWinSize - kMagCells;  // 215: the view's last position

int aktuellSubFunc() {
    return gRKData[gRK < kRKUndo ? gRK : 0].subFuncNr;
}

void fonsterViewport() { setviewport(kWinX1, kWinY1, kWinX2, kWinY2, 1); }
void helaSkarmen() { setviewport(0, 0, kScreenW - 1, kScreenH - 1, 0); }

// The fill pattern in use, in colour c.
void satMonster(int c) {
    setfillpattern(reinterpret_cast<const char*>(gFillPattern.pattern[gFillPattern.nr % 32]), c);
}

int klampa(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}

// [SECTION] funktionNr0: spraya, plockaFarg, skrivText

void spraya() {
    if (bkFuncsOn > 0) {
        gRitaSprayburkKontur(GRX, GRY);
        bkFuncsOn = 0;
    }
    const int size = gSprayburk.size < kSprayKoorMax ? gSprayburk.size : kSprayKoorMax;
    if (size == 0) return;
    const int ints = gSprayInts[gSprayburk.intensitet < 3 ? gSprayburk.intensitet : 2];
    const int antal = size / ints + 1;
    for (int i = 0; i < antal; i++) {
        const chrPointStruct& p = gSprayburk.koor[random(size)];
        putpixel(RX + p.x, RY + p.y, vldCol);
    }
}

void plockaFarg() {
    // Only the window's own pixels can be picked; a pointer beyond its edge picks nothing.
    if (RX < 0 || RX >= kWinSize || RY < 0 || RY >= kWinSize) return;
    vldCol = static_cast<int16_t>(getpixel(RX, RY));
    xorCol = vldCol == 0 ? 255 : vldCol;
    helaSkarmen();
    gSetPalCol(vldBtn, vldCol);
    fonsterViewport();
}

void skrivText() {
    if (bkFuncsOn > 0) {
        gRitaTextKontur(GRX, GRY);
        bkFuncsOn = 0;
    }
    char txt[kTextMaxLen + 1];
    std::memcpy(txt, gTextStyle.txt, kTextMaxLen);
    txt[kTextMaxLen] = '\0';
    setcolor(vldCol);
    setwritemode(0x80 + gTextStyle.mode);
    outtextxy(RX, RY, txt);
    setwritemode(0x88);
}

// The outline at the pointer again once the button is up, for the tools that took it away.
void visaKonturIgen(int sub) {
    if (bkFuncsOn != 0) return;
    gSetKonturCol();
    switch (sub) {
    case 1: gRitaSprayburkKontur(winMx, winMy); break;
    case 3: gRitaPenselKontur(winMx, winMy); break;
    case 4: gRitaKlistraKontur(winMx, winMy, klistraCtrl); break;
    case 5: gRitaTextKontur(winMx, winMy); break;
    default: return;
    }
    bkFuncsOn = 1;
}

// [SECTION] funktionNr1: ritaForhand, ritaSlutlig

// The rubber-band preview to (x, y) in XOR.
void ritaForhand(int sub, int x, int y) {
    setcolor(xorCol);
    setwritemode(XOR_PUT);
    setwritemode(0x20 + XOR_PUT);
    switch (sub) {
    case 0: line(startX, startY, x, y); break;
    case 1:
    case 2: rectangle(startX, startY, x, y); break;
    case 3:
    case 4: ellipse(startX, startY, 0, 360, abs(startX - x), abs(startY - y)); break;
    default: gDoIntError(INT_ERR_FORHAND);
    }
    setwritemode(COPY_PUT);
    setwritemode(0x20 + COPY_PUT);
    gRitaMagnify(gWinX, gWinY);
}

void ritaSlutlig(int sub, int x, int y) {
    setcolor(vldCol);
    satMonster(vldCol);
    switch (sub) {
    case 0: line(startX, startY, x, y); break;
    case 1: rectangle(startX, startY, x, y); break;
    case 2:
        bar(startX, startY, x, y);
        rectangle(startX, startY, x, y);
        break;
    case 3: ellipse(startX, startY, 0, 360, abs(startX - x), abs(startY - y)); break;
    case 4: fillellipse(startX, startY, abs(startX - x), abs(startY - y)); break;
    default: gDoIntError(INT_ERR_FORM);
    }
    gRitaMagnify(gWinX, gWinY);
}

// [SECTION] funktionNr4: klipp, ritaKlippRam

// Copy (sub 0) or cut (sub 1) of a window rectangle into the clip image.
void klipp(int sub, int x1, int y1, int x2, int y2) {
    // A corner dragged beyond the window's edge takes the window up to that edge, never the
    // screen around it.
    x1 = klampa(x1, 0, kWinSize - 1);
    x2 = klampa(x2, 0, kWinSize - 1);
    y1 = klampa(y1, 0, kWinSize - 1);
    y2 = klampa(y2, 0, kWinSize - 1);
    setcolor(vldCol);
    satMonster(vldCol);
    gGetClipImage(&x1, &y1, &x2, &y2);
    if (sub == 1) {
        bar(x1, y1, x2, y2);
        rectangle(x1, y1, x2, y2);
    }
    gRitaMagnify(gWinX, gWinY);
}

void ritaKlippRam(int x, int y) {
    setcolor(xorCol);
    setwritemode(XOR_PUT);
    rectangle(startX, startY, x, y);
    setwritemode(COPY_PUT);
    gRitaMagnify(gWinX, gWinY);
}

}  // namespace

// [SECTION] Drawing functions: funktionNr0 .. funktionNr4, gRitaPensel

void funktionNr0() {
    const int sub = aktuellSubFunc();
    if (vldBtn == 0) {
        visaKonturIgen(sub);
        ritatKlart = 1;
        return;
    }
    gHideMouse();
    setcolor(vldCol);
    switch (sub) {
    case 0: line(GRX, GRY, RX, RY); break;
    case 1: spraya(); break;
    case 2: plockaFarg(); break;
    case 3:
        if (bkFuncsOn > 0) {
            gRitaPenselKontur(GRX, GRY);
            bkFuncsOn = 0;
        }
        gRitaPensel(RX, RY, vldCol);
        break;
    case 4:
        if (bkFuncsOn > 0) {
            gRitaKlistraKontur(GRX, GRY, klistraCtrl);
            bkFuncsOn = 0;
        }
        if (gClipImage.size > 0) putimage(RX, RY, gClipImage.ptr, gKlistraMetod.mode);
        break;
    case 5: skrivText(); break;
    default: gDoIntError(INT_ERR_VERKTYG);
    }
    gRitaMagnify(gWinX, gWinY);
    gShowMouse();
}

void funktionNr1() {
    const int sub = aktuellSubFunc();
    gHideMouse();
    if (vldBtn != 0) {
        if (subFunc == 0) {
            if (gRKData[gRK].skrivRelKoor) {
                startX = RX;
                startY = RY;
            }
            subFunc = 1;
        } else {
            ritaForhand(sub, GRX, GRY);
        }
        ritaForhand(sub, RX, RY);
    } else {
        if (subFunc == 0) {
            startX = RX;
            startY = RY;
        } else {
            ritaForhand(sub, GRX, GRY);
        }
        ritaSlutlig(sub, RX, RY);
        ritatKlart = 1;
    }
    gShowMouse();
}

void funktionNr2() {
    if (vldBtn == 0) {
        ritatKlart = 1;
        return;
    }
    if (subFunc != 0) return;
    gHideMouse();
    // Fill the region of the seed pixel's colour; clear pattern bits leave pixels alone.
    setwritemode(0x68);
    setwritemode(0x61);
    setwritemode(0x6B);
    setcolor(vldCol);
    satMonster(vldCol);
    floodfill(RX, RY, vldCol);
    gRitaMagnify(gWinX, gWinY);
    setwritemode(0x60);
    setwritemode(0x6A);
    subFunc = 1;
    gShowMouse();
}

void funktionNr3() {
    if (vldBtn == 0) {
        ritatKlart = 1;
        return;
    }
    int dx = GRX - RX, dy = GRY - RY;
    if (dx == 0 && dy == 0) return;
    dx = klampa(gWinX + dx, 0, kMaxWinPos) - gWinX;
    dy = klampa(gWinY + dy, 0, kMaxWinPos) - gWinY;
    if (dx == 0 && dy == 0) return;
    helaSkarmen();
    gMoveWinPosInd(gWinX + dx, gWinY + dy);
    fonsterViewport();
    // The pointer stays over the same window pixel.
    RX = static_cast<int16_t>((gMx - (kMagX1 - 1)) / kMagPitch + gWinX);
    RY = static_cast<int16_t>((gMy - (kMagY1 - 1)) / kMagPitch + gWinY);
}

void funktionNr4() {
    const int sub = aktuellSubFunc();
    gHideMouse();
    if (gKlippMetod.mode == 2) {
        // Fixed size: one press punches out the rectangle at the pointer.
        if (vldBtn != 0 && subFunc == 0) {
            subFunc = 1;
            quitRKBkFuncs();
            klipp(sub, RX, RY, RX + gKlippMetod.xLen - 1, RY + gKlippMetod.yLen - 1);
            checkRKBkFuncs();
            while (gGetMouseBtn() != 0) gDoMouseThing();
        }
        ritatKlart = 1;
    } else if (vldBtn != 0) {
        if (subFunc == 0) {
            startX = RX;
            startY = RY;
            subFunc = 1;
        } else {
            ritaKlippRam(GRX, GRY);
        }
        ritaKlippRam(RX, RY);
    } else {
        if (subFunc == 0) {
            startX = RX;
            startY = RY;
        } else {
            ritaKlippRam(GRX, GRY);
        }
        klipp(sub, startX, startY, RX, RY);
        ritatKlart = 1;
    }
    setwritemode(COPY_PUT);
    gShowMouse();
}

void gRitaPensel(int x, int y, int c) {
    gHideMouse();
    setcolor(c);
    setfillstyle(SOLID_FILL, c);
    const int xLen = gPensel.xLen, yLen = gPensel.yLen;
    switch (gPensel.typ) {
    case 0: fillellipse(x, y, xLen / 2, yLen / 2); break;
    case 1: {
        const int x1 = x - xLen / 2, y1 = y - yLen / 2;
        bar(x1, y1, x1 + xLen - 1, y1 + yLen - 1);
        break;
    }
    default: gDoIntError(INT_ERR_PENSEL);
    }
    gShowMouse();
}
