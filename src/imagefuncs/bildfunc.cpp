// bildfunc — the image-function menu "Bildfunktioner", the frame its five work dialogs share
// (the clip alone in the window area, "Okej" takes the rectangle back as the clip) and the
// dialogs "Vänd", "Rotera" and "Visa Info"; "Nyansera" and "Packa Palett" are in nyansera.cpp.
// Owns gFirstInitBildfuncThings, gInitBildfuncThings, gCheckBildfuncThings, gCheckBildfuncKeyb,
// gEnDisBildfuncClip. Calls display/, ui/, palette/, edit/ritkmd, edit/window, edit/magnify,
// files/arkiv (the clip's name), files/hostname, common/.
#include "imagefuncs/bildfunc.h"

#include <cstdio>
#include <cstring>

#include "common/layout.h"
#include "common/misc.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/magnify.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "files/arkiv.h"
#include "files/hostname.h"
#include "palette/palette.h"
#include "palette/palpanel.h"
#include "ui/dialog.h"

// ==== [SECTION] menu: gFirstInitBildfuncThings gInitBildfuncThings gCheckBildfuncThings
// gCheckBildfuncKeyb gEnDisBildfuncClip doBildfuncKnapp

namespace {

constexpr int kMenyNrBildfunc = 4;  // gMenyNr while this menu is current

// Internal errors of this file.
enum { INT_ERR_STORLEK = 29, INT_ERR_FUNKTION = 103 };

// Fields: x, y, len, text, justering, typ, nedtryckt, enabled, markerad, aktivering,
// automarkering. Disabled until a clip exists.
constexpr knappStruct menyMall(int16_t x, int16_t y, const char* text)
{
    return {x, y, 14, text, 0, 0, 0, 0, 0, 0, 0};
}

// The hot keys in button order.
const char menyTangent[BF_KNAPPAR] = {'v', 'n', 'l', 'i', 'o'};

}  // namespace

knappStruct bildfuncKnapp[BF_KNAPPAR] = {
    menyMall(365, 287, "V\x84nd"),
    menyMall(365, 307, "Nyansera"),
    menyMall(494, 287, "Packa Palett"),
    menyMall(494, 307, "Visa Info"),
    menyMall(365, 327, "Rotera"),
};

namespace {
void vand();
void rotera();
void visaInfo();
}  // namespace

// The one pair: left button's colour to the right button's, or to itself on a one-button mouse.
void gFirstInitBildfuncThings()
{
    gSetClipHook(gEnDisBildfuncClip);
    const int v = gPalBtn[0] >= 0 && gPalBtn[0] <= 255 ? gPalBtn[0] : 0;
    const int h = gPalBtn[1] >= 0 && gPalBtn[1] <= 255 ? gPalBtn[1] : v;
    nyansLista[0] = {static_cast<uint16_t>(v), static_cast<uint16_t>(h)};
    antNyanser = 1;
    nyansNr = 0;
}

void gInitBildfuncThings() { gRitaKnappar(bildfuncKnapp, BF_KNAPPAR); }

void gCheckBildfuncThings()
{
    const int nr = gCheckKnappar(bildfuncKnapp, BF_KNAPPAR);
    if (nr >= 0)
        doBildfuncKnapp(nr);
}

void gCheckBildfuncKeyb(int ext, int ch)
{
    if (ext)
        return;
    const int liten = ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch;
    for (int i = 0; i < BF_KNAPPAR; i++)
        if (menyTangent[i] == liten)
            doBildfuncKnapp(i);
}

void gEnDisBildfuncClip(int enable)
{
    const uint8_t e = enable ? 1 : 0;
    gHideMouse();
    for (knappStruct& k : bildfuncKnapp) {
        if (k.enabled == e)
            continue;
        k.enabled = e;
        k.nedtryckt = 0;
        if (gMenyNr == kMenyNrBildfunc)
            ritaKnapp(&k);
    }
    gShowMouse();
}

// The dialogs draw and read pixels in screen coordinates; the caller's viewport comes back.
void doBildfuncKnapp(int nr)
{
    if (nr < 0 || nr >= BF_KNAPPAR)
        gDoIntError(INT_ERR_FUNKTION);
    if (!bildfuncKnapp[nr].enabled || gClipImage.size == 0)
        return;
    gSuddaRKBkFuncs();
    gDisableUndo();
    if (gMouseTyp != MOUSE_NORMAL)
        gSetMouseTyp(MOUSE_NORMAL);

    viewporttype vp;
    getviewsettings(&vp);
    setviewport(0, 0, 639, 479, 0);
    switch (nr) {
    case BF_VAND: vand(); break;
    case BF_NYANSERA: nyansera(); break;
    case BF_PACKA: packaPal(); break;
    case BF_INFO: visaInfo(); break;
    case BF_ROTERA: rotera(); break;
    default: gDoIntError(INT_ERR_FUNKTION);
    }
    setviewport(vp.left, vp.top, vp.right, vp.bottom, vp.clip);
}

// ==== [SECTION] frame: oppnaRam visaKlipp taKlipp stangRam satEnabled

klippRektStruct bfRekt = {0, 0, 0, 0};

void visaKlipp() { gShowClip(&bfRekt.x1, &bfRekt.y1, &bfRekt.x2, &bfRekt.y2); }

void oppnaRam()
{
    gGetWindow();
    visaKlipp();
}

void taKlipp(int fel)
{
    const klippRektStruct& r = bfRekt;
    const unsigned storlek = imagesize(r.x1, r.y1, r.x2, r.y2);
    if (storlek > gWindowImageSize)
        gDoIntError(fel);
    gHideMouse();
    getimage(r.x1, r.y1, r.x2, r.y2, gClipImage.ptr);
    gShowMouse();
    gClipImage.size = static_cast<uint16_t>(storlek);
    gClipImage.xLen = static_cast<uint16_t>((gClipImage.ptr[0] | gClipImage.ptr[1] << 8) + 1);
    gClipImage.yLen = static_cast<uint16_t>((gClipImage.ptr[2] | gClipImage.ptr[3] << 8) + 1);
}

void stangRam()
{
    gRitaWindow();
    gSuddaWorkDialog();
}

void satEnabled(knappStruct* knapp, bool enabled)
{
    if (knapp->enabled == (enabled ? 1 : 0))
        return;
    knapp->enabled = enabled ? 1 : 0;
    knapp->nedtryckt = 0;
    ritaKnapp(knapp);
}

// ==== [SECTION] flip: vand vandBild

namespace {


enum { VD_HORIS, VD_VERT, VD_ATERSTALL, VD_VAND, VD_OKEJ, VD_AVBRYT, VD_KNAPPAR };
const knappStruct vandMall[] = {
    gCheckMall(122, 42, 14, "Horisontellt \x1D"),
    gCheckMall(122, 62, 14, "Vertikalt    \x12"),
    gKnappMall(104, 92, 9, "\x8Fterst\x84ll"),
    gKnappMall(196, 92, 9, "V\x84nd Bild"),
    gKnappMall(292, 321, 6, "Okej"),
    gKnappMall(231, 321, 6, "Avbryt"),
};
static_assert(sizeof vandMall / sizeof vandMall[0] == VD_KNAPPAR);

void bytPixlar(int xa, int ya, int xb, int yb)
{
    const unsigned a = getpixel(xa, ya);
    putpixel(xa, ya, static_cast<int>(getpixel(xb, yb)));
    putpixel(xb, yb, static_cast<int>(a));
}

// The requested flips, horizontal first; each box is unmarked once its flip is done.
void vandBild(knappStruct* knapp)
{
    const klippRektStruct& r = bfRekt;
    const int w = r.x2 - r.x1 + 1, h = r.y2 - r.y1 + 1;
    gHideMouse();
    if (knapp[VD_HORIS].markerad) {
        for (int i = 0; i < w / 2; i++)
            for (int j = 0; j < h; j++)
                bytPixlar(r.x1 + i, r.y1 + j, r.x2 - i, r.y1 + j);
        knapp[VD_HORIS].markerad = 0;
        ritaKnapp(&knapp[VD_HORIS]);
    }
    if (knapp[VD_VERT].markerad) {
        for (int i = 0; i < w; i++)
            for (int j = 0; j < h / 2; j++)
                bytPixlar(r.x1 + i, r.y1 + j, r.x1 + i, r.y2 - j);
        knapp[VD_VERT].markerad = 0;
        ritaKnapp(&knapp[VD_VERT]);
    }
    gShowMouse();
}

void vand()
{
    knappStruct knapp[VD_KNAPPAR];
    std::memcpy(knapp, vandMall, sizeof knapp);
    gHideMouse();
    gRitaWorkDialog("V\x84nd");
    gRitaKnappar(knapp, VD_KNAPPAR);
    oppnaRam();
    gShowMouse();

    for (bool klar = false; !klar;) {
        if (gCheckWDKeyb() == 1)
            break;
        switch (gCheckKnappar(knapp, VD_KNAPPAR)) {
        case VD_ATERSTALL: visaKlipp(); break;
        case VD_VAND: vandBild(knapp); break;
        case VD_OKEJ:
            taKlipp(INT_ERR_STORLEK);
            klar = true;
            break;
        case VD_AVBRYT: klar = true; break;
        default: break;
        }
    }
    stangRam();
}

}  // namespace

// ==== [SECTION] rotate: rotera readClip countRotKoor roteraKlipp

namespace {

enum { RT_MEDURS, RT_MOTURS, RT_HALV, RT_ATERSTALL, RT_OKEJ, RT_AVBRYT, RT_KNAPPAR };
constexpr knappStruct rotMall(int16_t y, const char* text)
{
    return {134, y, 13, text, 0, 0, 0, 1, 0, 0, 0};
}
const knappStruct roteraMall[] = {
    rotMall(42, "Rotera  90\xF8 \x17"),
    rotMall(62, "Rotera  90\xF8 \x1C"),
    rotMall(82, "Rotera 180\xF8"),
    gKnappMall(134, 122, 13, "\x8Fterst\x84ll"),
    gKnappMall(292, 321, 6, "Okej"),
    gKnappMall(231, 321, 6, "Avbryt"),
};
static_assert(sizeof roteraMall / sizeof roteraMall[0] == RT_KNAPPAR);

// The rectangle's pixels row by row into buf, then the rectangle cleared to colour 0.
void readClip(uint8_t* buf, const klippRektStruct& r)
{
    int i = 0;
    for (int y = r.y1; y <= r.y2; y++)
        for (int x = r.x1; x <= r.x2; x++)
            buf[i++] = static_cast<uint8_t>(getpixel(x, y));
    setfillstyle(SOLID_FILL, 0);
    bar(r.x1, r.y1, r.x2, r.y2);
}

constexpr int kMittX = (kWinX1 + kWinX2) / 2, kMittY = (kWinY1 + kWinY2) / 2;  // (489,147)

// Width and height exchanged, centred on the window area's centre as the clip is shown.
void countRotKoor(klippRektStruct& r)
{
    const int w = r.x2 - r.x1 + 1, h = r.y2 - r.y1 + 1;
    r.x1 = kMittX - h / 2;
    r.y1 = kMittY - w / 2;
    r.x2 = r.x1 + h - 1;
    r.y2 = r.y1 + w - 1;
}

// Works on what the screen shows, so turns add up. The pixels go back in reading order:
// clockwise column by column from the right, anticlockwise from the left and bottom up.
void roteraKlipp(int typ)
{
    uint8_t* buf = gUndoImagePtr;
    klippRektStruct& r = bfRekt;
    gHideMouse();
    readClip(buf, r);
    if (typ != RT_HALV)
        countRotKoor(r);
    int i = 0;
    if (typ == RT_MEDURS) {
        for (int x = r.x2; x >= r.x1; x--)
            for (int y = r.y1; y <= r.y2; y++)
                putpixel(x, y, buf[i++]);
    } else if (typ == RT_MOTURS) {
        for (int x = r.x1; x <= r.x2; x++)
            for (int y = r.y2; y >= r.y1; y--)
                putpixel(x, y, buf[i++]);
    } else {
        for (int y = r.y2; y >= r.y1; y--)
            for (int x = r.x2; x >= r.x1; x--)
                putpixel(x, y, buf[i++]);
    }
    gShowMouse();
}

void rotera()
{
    knappStruct knapp[RT_KNAPPAR];
    std::memcpy(knapp, roteraMall, sizeof knapp);
    gHideMouse();
    gRitaWorkDialog("Rotera");
    gRitaKnappar(knapp, RT_KNAPPAR);
    oppnaRam();
    gShowMouse();

    for (bool klar = false; !klar;) {
        if (gCheckWDKeyb() == 1)
            break;
        const int nr = gCheckKnappar(knapp, RT_KNAPPAR);
        switch (nr) {
        case RT_MEDURS: case RT_MOTURS: case RT_HALV: roteraKlipp(nr); break;
        case RT_ATERSTALL: visaKlipp(); break;
        case RT_OKEJ:
            taKlipp(INT_ERR_STORLEK);
            klar = true;
            break;
        case RT_AVBRYT: klar = true; break;
        default: break;
        }
    }
    stangRam();
}

}  // namespace

// ==== [SECTION] image info: visaInfo skrivInfo

namespace {

enum { VI_PXFARGER, VI_OKEJ, VI_KNAPPAR };
const knappStruct infoMall[] = {
    gCheckMall(40, 87, 9, "PX F\x84rger"),
    gKnappMall(292, 321, 6, "Okej"),
};
static_assert(sizeof infoMall / sizeof infoMall[0] == VI_KNAPPAR);

constexpr int kNamnTecken = 20;  // characters of the name that fit in the panel

void skrivInfo()
{
    char namn[kHostNamnLen];
    gHostTillCP437(namn, sizeof namn, gClipName);
    if (namn[0] == '\0')
        std::snprintf(namn, sizeof namn, "Namnl\x94s");
    gKortaNamn(namn, kNamnTecken);

    char rad[kHostNamnLen + 32];
    setcolor(0);
    std::snprintf(rad, sizeof rad, "          Namn: %s", namn);
    outtextxy(45, 42, rad);
    std::snprintf(rad, sizeof rad, "     X,Y L\x84ngd: %u,%u pixlar",
                  static_cast<unsigned>(gClipImage.xLen), static_cast<unsigned>(gClipImage.yLen));
    outtextxy(45, 52, rad);
    std::snprintf(rad, sizeof rad, "       Storlek: %u bytes",
                  static_cast<unsigned>(gClipImage.size));
    outtextxy(45, 62, rad);
}

void visaInfo()
{
    knappStruct knapp[VI_KNAPPAR];
    std::memcpy(knapp, infoMall, sizeof knapp);
    knapp[VI_PXFARGER].markerad = gPXBildColFunc ? 1 : 0;
    gHideMouse();
    gRitaWorkDialog("Visa Info");
    gRitaDialog(40, 37, 342, 77);
    skrivInfo();
    gRitaKnappar(knapp, VI_KNAPPAR);
    oppnaRam();
    gShowMouse();

    for (bool klar = false; !klar;) {
        switch (gCheckWDKeyb()) {
        case 1: klar = true; continue;
        case 2:
            gMarkeraKnapp(knapp, VI_KNAPPAR, VI_PXFARGER);
            gSetPXBildColFunc(knapp[VI_PXFARGER].markerad, 1);
            break;
        default: break;
        }
        switch (gCheckKnappar(knapp, VI_KNAPPAR)) {
        case VI_PXFARGER: gSetPXBildColFunc(knapp[VI_PXFARGER].markerad, 1); break;
        case VI_OKEJ: klar = true; break;
        default: break;
        }
    }
    gRitaWindow();
    gRitaPXColKnapp();
    gSuddaWorkDialog();
}

}  // namespace
