// kontur — the tool outlines under the pointer, in XOR in the window area and, mapped through
// the middle of the cells, in the magnified view; each is pulled back so that the object fits.
// Owns gSetKonturCol, gRitaPenselKontur, gRitaSprayburkKontur, gRitaKlistraKontur,
// gRitaTextKontur, gRitaKlippKontur. Calls display/, edit/window, edit/ritkmd, palette/,
// tools/ritval, ui/dialog.
#include "edit/kontur.h"

#include <cstring>

#include "common/layout.h"
#include "display/divasm.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "palette/palette.h"
#include "tools/ritval.h"
#include "ui/dialog.h"

int16_t konturCol = 255;

namespace {

enum { INT_ERR_PENSELTYP = 24, INT_ERR_SPRAYTYP = 25 };

viewporttype sparadVy;  // the caller's viewport, given back at the end

// Common frame: the window area as viewport, the outline colour, the cursor hidden.
void borjaKontur() {
    getviewsettings(&sparadVy);
    setcolor(konturCol);
    setviewport(kWinX1, kWinY1, kWinX2, kWinY2, 1);
    gHideMouse();
}

void vyViewport() {
    setviewport(kMagX1, kMagY1, kMagX2 - 1, kMagY2 - 1, 1);
}

void slutaKontur() {
    gShowMouse();
    setviewport(sparadVy.left, sparadVy.top, sparadVy.right, sparadVy.bottom, sparadVy.clip);
}

// A window point in the view: through the middle of its cell's square, as a left or top
// edge (lag) or as a right or bottom edge.
int vyX(int wx, bool lag) { return kMagPitch * (wx - gWinX) + (lag ? 2 : 3); }
int vyY(int wy, bool lag) { return kMagPitch * (wy - gWinY) + (lag ? 2 : 3); }

// The rectangle (x1, y1)-(x2, y2) of window coordinates, in the window and in the view.
void ritaRektangel(int x1, int y1, int x2, int y2) {
    rectangle(x1, y1, x2, y2);
    vyViewport();
    rectangle(vyX(x1, true), vyY(y1, true), vyX(x2, false), vyY(y2, false));
}

// The shape of a brush or the spray can: an ellipse (typ 0) or the stamp's rectangle (typ 1).
void ritaForm(int x, int y, int typ, int xLen, int yLen, int felNr) {
    setwritemode(XOR_PUT);
    setwritemode(0x20 + XOR_PUT);
    switch (typ) {
    case 0:
        ellipse(x, y, 0, 360, xLen / 2, yLen / 2);
        vyViewport();
        ellipse(vyX(x, false), vyY(y, false), 0, 360, kMagPitch * (xLen / 2),
                kMagPitch * (yLen / 2));
        break;
    case 1: {
        const int x1 = x - xLen / 2, y1 = y - yLen / 2;
        ritaRektangel(x1, y1, x1 + xLen - 1, y1 + yLen - 1);
        break;
    }
    default:
        gDoIntError(felNr);
    }
    setwritemode(COPY_PUT);
    setwritemode(0x20 + COPY_PUT);
}

// Pulls a coordinate back so that an object of length len starting there ends inside.
int dragTillbaka(int v, int len) {
    return v + len > kWinSize ? kWinSize - len : v;
}

}  // namespace

void gSetKonturCol() {
    const int c = gGetPalCol(1);
    konturCol = static_cast<int16_t>(c == 0 ? 255 : c);
}

void gRitaPenselKontur(int x, int y) {
    borjaKontur();
    ritaForm(x, y, gPensel.typ, gPensel.xLen, gPensel.yLen, INT_ERR_PENSELTYP);
    slutaKontur();
}

void gRitaSprayburkKontur(int x, int y) {
    borjaKontur();
    ritaForm(x, y, gSprayburk.typ, gSprayburk.xLen, gSprayburk.yLen, INT_ERR_SPRAYTYP);
    slutaKontur();
}

void gRitaKlistraKontur(int x, int y, int ctrl) {
    // An empty clip has nothing to show, and its buffer holds no valid block.
    if (gClipImage.size == 0) return;
    borjaKontur();
    setwritemode(XOR_PUT);
    const int w = gClipImage.xLen, h = gClipImage.yLen;
    x = dragTillbaka(x, w);
    y = dragTillbaka(y, h);
    if (ctrl) {
        putimage(x, y, gClipImage.ptr, XOR_PUT);
        gRitaMagnify(gWinX, gWinY);
    } else {
        ritaRektangel(x, y, x + w - 1, y + h - 1);
    }
    setwritemode(COPY_PUT);
    slutaKontur();
}

void gRitaTextKontur(int x, int y) {
    char txt[kTextMaxLen + 1];
    std::memcpy(txt, gTextStyle.txt, kTextMaxLen);
    txt[kTextMaxLen] = '\0';
    borjaKontur();
    setwritemode(0x80 + ((gTextStyle.mode & ~7) | XOR_PUT));
    x = dragTillbaka(x, gTextStyle.xLen + 1);  // xLen is the text's width less one
    y = dragTillbaka(y, gTextStyle.yLen);
    outtextxy(x, y, txt);
    gRitaMagnify(gWinX, gWinY);
    setwritemode(0x88);
    slutaKontur();
}

void gRitaKlippKontur(int x, int y) {
    borjaKontur();
    setwritemode(XOR_PUT);
    const int w = gKlippMetod.xLen, h = gKlippMetod.yLen;
    x = dragTillbaka(x, w);
    y = dragTillbaka(y, h);
    ritaRektangel(x, y, x + w - 1, y + h - 1);
    setwritemode(COPY_PUT);
    slutaKontur();
}
