// nyansera — the two colour functions of the image-function menu: "Nyansera" replaces colours
// of the clip by a list of up to seven pairs kept for the run, "Packa Palett" moves the
// clip's colours to the start of the palette, merging equal RGB values, and renumbers the clip.
// Owns nyansera, packaPal and the replacement list. Calls display/, ui/, palette/ (with the
// editor's colour grid), edit/window, common/misc and the frame of bildfunc.cpp.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/misc.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/window.h"
#include "imagefuncs/bildfunc.h"
#include "palette/palette.h"
#include "palette/palpanel.h"
#include "ui/dialog.h"
#include "ui/knapp.h"

nyansListaStruct nyansLista[kMaxNyanser] = {};
int16_t antNyanser = 1;
int16_t nyansNr = 0;

// ==== [SECTION] replace dialog: tables and state

namespace {

enum { NY_NU_MINUS, NY_NU_PLUS, NY_NY_MINUS, NY_NY_PLUS, NY_NR_MINUS, NY_NR_PLUS, NY_NYTT,
       NY_RADERA, NY_RADERA_ALLA, NY_ATERSTALL, NY_NYANSERA, NY_PXFARGER, NY_OKEJ, NY_AVBRYT,
       NY_KNAPPAR };
enum { NF_NU, NF_NY, NF_NR, NY_FALT };

// Internal errors of this file.
enum { INT_ERR_PACKA = 29, INT_ERR_NYANSERA = 40, INT_ERR_PILTYP = 41, INT_ERR_FALT = 42 };


const knappStruct nyKnappMall[] = {
    gPilMall(155, 179, gPilL), gPilMall(215, 179, gPilR),
    gPilMall(257, 179, gPilL), gPilMall(317, 179, gPilR),
    gPilMall(63, 189, gPilL),  gPilMall(107, 189, gPilR),
    gKnappMall(40, 129, 11, "Ny"),
    gKnappMall(40, 149, 11, "Radera"),
    gKnappMall(40, 169, 11, "Radera Alla"),
    gKnappMall(40, 219, 11, "\x8Fterst\x84ll"),
    gKnappMall(40, 239, 11, "Nyansera"),
    {40, 321, 9, "PX F\x84rger", 0, 1, 0, 1, 0, 0, 1},
    gKnappMall(292, 321, 6, "Okej"),
    gKnappMall(231, 321, 6, "Avbryt"),
};
static_assert(sizeof nyKnappMall / sizeof nyKnappMall[0] == NY_KNAPPAR);

struct faltMallStruct { int16_t x, y, len; };
const faltMallStruct nyFaltMall[] = {{173, 179, 3}, {275, 179, 3}, {81, 189, 1}};
static_assert(sizeof nyFaltMall / sizeof nyFaltMall[0] == NY_FALT);

knappStruct nyKnapp[NY_KNAPPAR];  // this opening's buttons
editStruct nyFalt[NY_FALT];       // this opening's fields
char nyFaltText[NY_FALT][4];      // their texts, "%u"
int markRuta = 0;                 // the grid cell framed in 255

// What "Avbryt" brings back.
struct nySparStruct {
    nyansListaStruct lista[kMaxNyanser];
    int16_t ant, nr, pxFunc;
};
nySparStruct nySpar;

// List and swatch hit areas, each tested as it is defined (edges in or out).
constexpr int kListX1 = 155, kListX2 = 333;  // exclusive
constexpr int kListY1 = 210, kListY2 = 309;  // y1 inclusive, y2 exclusive
constexpr int kListRadY = 209, kListPitch = 15;
constexpr int kNuSwX1 = 154, kNySwX1 = 256, kSwBredd = 77;  // x1 exclusive, x1+77 inclusive
constexpr int kSwY1 = 144, kSwY2 = 174;                     // inclusive

int klamma(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

int antPar() { return klamma(antNyanser, 1, kMaxNyanser); }

int musMask()
{
    const int n = klamma(gAntMBut, 0, 3);
    return (1 << n) - 1;
}


}  // namespace

// ==== [SECTION] replace dialog: drawing ritaNPalRuta ritaListRad ritaMarkor ritaNuCol
// ritaNyCol ritaListNr satParKnappar

namespace {

void ritaNPalRuta(int c, bool markerad) { gRitaFargRuta(c, markerad, 1); }

void skrivTal(int x, int y, const char* format, int v)
{
    char text[12];
    std::snprintf(text, sizeof text, format, static_cast<unsigned>(v));
    setfillstyle(SOLID_FILL, 254);
    bar(x, y, x + 23, y + 7);
    setcolor(0);
    outtextxy(x, y, text);
}

void ritaListRad(int r)
{
    const int y = kListRadY + kListPitch * r;
    gHideMouse();
    if (r >= antPar()) {
        setfillstyle(SOLID_FILL, 254);
        bar(165, y, 323, y + 10);
        gShowMouse();
        return;
    }
    const nyansListaStruct& p = nyansLista[r];
    setcolor(0);
    rectangle(165, y, 205, y + 10);
    setfillstyle(SOLID_FILL, p.nu);
    bar(166, y + 1, 204, y + 9);
    skrivTal(210, y + 2, "%u", p.nu);
    skrivTal(255, y + 2, "%3u", p.ny);
    setcolor(0);
    rectangle(283, y, 323, y + 10);
    setfillstyle(SOLID_FILL, p.ny);
    bar(284, y + 1, 322, y + 9);
    gShowMouse();
}

void ritaMarkor(int r)
{
    gHideMouse();
    setfillstyle(SOLID_FILL, 254);
    bar(155, 211, 162, 308);
    setcolor(0);
    outtextxy(155, 211 + kListPitch * r, gPilR);
    gShowMouse();
}

void skrivFalt(int f, int v)
{
    std::snprintf(nyFaltText[f], sizeof nyFaltText[f], "%u", static_cast<unsigned>(v));
    gRitaEditTexter(&nyFalt[f], 1);
}

// One colour of the selected pair (ny 0 = nu, 1 = ny): clamped, its arrows, swatch, field, row.
void ritaCol(int ny, int v)
{
    v = klamma(v, 0, 255);
    nyansListaStruct& p = nyansLista[nyansNr];
    (ny ? p.ny : p.nu) = static_cast<uint16_t>(v);
    const int x = ny ? 262 : 160;
    gHideMouse();
    satEnabled(&nyKnapp[ny ? NY_NY_MINUS : NY_NU_MINUS], v > 0);
    satEnabled(&nyKnapp[ny ? NY_NY_PLUS : NY_NU_PLUS], v < 255);
    setfillstyle(SOLID_FILL, v);
    bar(x, 149, x + 66, 169);
    skrivFalt(ny ? NF_NY : NF_NU, v);
    ritaListRad(nyansNr);
    gShowMouse();
}

void ritaNuCol(int v) { ritaCol(0, v); }
void ritaNyCol(int v) { ritaCol(1, v); }

void ritaListNr(int n)
{
    n = klamma(n, 0, antPar() - 1);
    nyansNr = static_cast<int16_t>(n);
    gHideMouse();
    satEnabled(&nyKnapp[NY_NR_MINUS], n > 0);
    satEnabled(&nyKnapp[NY_NR_PLUS], n < antPar() - 1);
    ritaMarkor(n);
    skrivFalt(NF_NR, n);
    ritaNuCol(nyansLista[n].nu);
    ritaNyCol(nyansLista[n].ny);
    gShowMouse();
}

// "Ny" while there is room, "Radera" and "Radera Alla" while more than one pair is left.
void satParKnappar()
{
    gHideMouse();
    satEnabled(&nyKnapp[NY_NYTT], antPar() < kMaxNyanser);
    satEnabled(&nyKnapp[NY_RADERA], antPar() > 1);
    satEnabled(&nyKnapp[NY_RADERA_ALLA], antPar() > 1);
    gShowMouse();
}

}  // namespace

// ==== [SECTION] replace dialog: changing nyttPar raderaPar raderaAllaPar nyanseraKlipp
// stegPil editeraFalt

namespace {

void nyttPar()
{
    const int n = antPar();
    if (n >= kMaxNyanser)
        return;
    nyansLista[n] = nyansLista[klamma(nyansNr, 0, n - 1)];
    antNyanser = static_cast<int16_t>(n + 1);
    satParKnappar();
    ritaListNr(n);
}

void raderaPar()
{
    const int n = antPar();
    if (n <= 1)
        return;
    const int nr = klamma(nyansNr, 0, n - 1);
    std::memmove(&nyansLista[nr], &nyansLista[nr + 1], (n - nr - 1) * sizeof nyansLista[0]);
    antNyanser = static_cast<int16_t>(n - 1);
    gHideMouse();
    for (int r = nr; r < n; r++)
        ritaListRad(r);
    satParKnappar();
    ritaListNr(nr);
    gShowMouse();
}

void raderaAllaPar()
{
    const int n = antPar();
    nyansLista[0] = nyansLista[klamma(nyansNr, 0, n - 1)];
    antNyanser = 1;
    gHideMouse();
    for (int r = 0; r < n; r++)
        ritaListRad(r);
    satParKnappar();
    ritaListNr(0);
    gShowMouse();
}

// The pairs in list order, each seeing what the earlier ones made: pairs can chain.
void nyanseraKlipp()
{
    const klippRektStruct& r = bfRekt;
    gHideMouse();
    for (int i = 0; i < antPar(); i++) {
        ritaMarkor(i);
        const nyansListaStruct p = nyansLista[i];
        for (int x = r.x1; x <= r.x2; x++)
            for (int y = r.y1; y <= r.y2; y++)
                if (getpixel(x, y) == p.nu)
                    putpixel(x, y, p.ny);
    }
    ritaMarkor(nyansNr);
    gShowMouse();
}

void stegPil(int nr)
{
    const int d = nr % 2 == 0 ? -1 : 1;
    const nyansListaStruct& p = nyansLista[nyansNr];
    switch (nr) {
    case NY_NU_MINUS: case NY_NU_PLUS: ritaNuCol(p.nu + d); break;
    case NY_NY_MINUS: case NY_NY_PLUS: ritaNyCol(p.ny + d); break;
    case NY_NR_MINUS: case NY_NR_PLUS: ritaListNr(nyansNr + d); break;
    default: gDoIntError(INT_ERR_PILTYP);
    }
}

void tillampaFalt(int f)
{
    const int v = std::atoi(nyFaltText[f]);
    switch (f) {
    case NF_NU: ritaNuCol(v); break;
    case NF_NY: ritaNyCol(v); break;
    case NF_NR: ritaListNr(v); break;
    default: gDoIntError(INT_ERR_FALT);
    }
}

// Tab runs 0, 1, 2 and round again; Shift+Tab the other way; Enter or a click ends.
void editeraFalt(int f)
{
    for (;;) {
        if (f < 0 || f >= NY_FALT)
            gDoIntError(INT_ERR_FALT);
        const int res = gEdit(&nyFalt[f]);
        tillampaFalt(f);
        if (res == 0)
            return;
        f = (f + res + NY_FALT) % NY_FALT;
    }
}

}  // namespace

// ==== [SECTION] replace dialog: oppnaNyansera checkNyansMus nyansera

namespace {

void skrivEtikett(int x, int y, const char* text)
{
    setcolor(0);
    outtextxy(x, y, text);
}

void oppnaNyansera()
{
    std::memcpy(nyKnapp, nyKnappMall, sizeof nyKnapp);
    for (int f = 0; f < NY_FALT; f++) {
        nyFaltText[f][0] = '\0';
        nyFalt[f] = {nyFaltMall[f].x, nyFaltMall[f].y, nyFaltMall[f].len, nyFaltText[f], 1, -1};
    }
    antNyanser = static_cast<int16_t>(antPar());
    nyansNr = static_cast<int16_t>(klamma(nyansNr, 0, antNyanser - 1));
    std::memcpy(nySpar.lista, nyansLista, sizeof nySpar.lista);
    nySpar.ant = antNyanser;
    nySpar.nr = nyansNr;
    nySpar.pxFunc = gPXBildColFunc;
    nyKnapp[NY_PXFARGER].markerad = gPXBildColFunc ? 1 : 0;
    nyKnapp[NY_NYTT].enabled = antNyanser < kMaxNyanser ? 1 : 0;
    nyKnapp[NY_RADERA].enabled = nyKnapp[NY_RADERA_ALLA].enabled = antNyanser > 1 ? 1 : 0;
    markRuta = klamma(gPalBtn[0], 0, 255);

    gHideMouse();
    gRitaWorkDialog("Nyansera");
    gRitaFargRutnat();
    gRitaDialog(155, 144, 231, 174);
    gRitaDialog(257, 144, 333, 174);
    gRitaDialog(150, 204, 338, 314);
    setfillstyle(SOLID_FILL, 0);
    bar(159, 148, 227, 170);
    bar(261, 148, 329, 170);
    skrivEtikett(155, 134, "Nuvarande:");
    skrivEtikett(257, 134, "Ers\x84ttare:");
    skrivEtikett(40, 193, "Nr:");
    for (int c = 0; c < 256; c++)
        ritaNPalRuta(c, c == markRuta);
    gRitaKnappar(nyKnapp, NY_KNAPPAR);
    gRitaEditRutor(nyFalt, NY_FALT);
    for (int r = 0; r < kMaxNyanser; r++)
        ritaListRad(r);
    ritaListNr(nyansNr);
    oppnaRam();
    gShowMouse();
}

// The grid gives its cell to every pressed button; the list selects a row; a swatch takes
// the colour of the pressed button.
void checkNyansMus()
{
    gDoMouseThing();
    const int btn = gGetMouseBtn() & musMask();
    if (btn == 0)
        return;
    const int x = gMx, y = gMy;
    const int ruta = gFargRutaVid(x, y);
    if (ruta >= 0) {
        gSetPalCol(btn, ruta);
        if (ruta != markRuta) {
            gHideMouse();
            ritaNPalRuta(markRuta, false);
            markRuta = ruta;
            ritaNPalRuta(ruta, true);
            gShowMouse();
        }
    }
    if (x > kListX1 && x < kListX2 && y >= kListY1 && y < kListY2) {
        const int r = (y - kListRadY) / kListPitch;
        if (r != nyansNr && r < antPar())
            ritaListNr(r);
    }
    if (y >= kSwY1 && y <= kSwY2) {
        const int c = gGetPalCol(btn);
        const nyansListaStruct& p = nyansLista[nyansNr];
        if (x > kNuSwX1 && x <= kNuSwX1 + kSwBredd && c >= 0 && c != p.nu)
            ritaNuCol(c);
        if (x > kNySwX1 && x <= kNySwX1 + kSwBredd && c >= 0 && c != p.ny)
            ritaNyCol(c);
    }
}

}  // namespace

void nyansera()
{
    oppnaNyansera();
    bool okej = false;
    for (bool klar = false; !klar;) {
        switch (gCheckWDKeyb()) {
        case 1: klar = true; continue;
        case 2:
            gMarkeraKnapp(nyKnapp, NY_KNAPPAR, NY_PXFARGER);
            gSetPXBildColFunc(nyKnapp[NY_PXFARGER].markerad, 1);
            break;
        default: break;
        }
        checkNyansMus();

        const int nr = gCheckKnappar(nyKnapp, NY_KNAPPAR);
        switch (nr) {
        case NY_NU_MINUS: case NY_NU_PLUS: case NY_NY_MINUS: case NY_NY_PLUS:
        case NY_NR_MINUS: case NY_NR_PLUS: {
            int steg = 0;
            do
                stegPil(nr);
            while (gVantaPilSteg(&nyKnapp[nr], ++steg));
            break;
        }
        case NY_NYTT: nyttPar(); break;
        case NY_RADERA: raderaPar(); break;
        case NY_RADERA_ALLA: raderaAllaPar(); break;
        case NY_ATERSTALL: visaKlipp(); break;
        case NY_NYANSERA: nyanseraKlipp(); break;
        case NY_PXFARGER: gSetPXBildColFunc(nyKnapp[NY_PXFARGER].markerad, 1); break;
        case NY_OKEJ:
            taKlipp(INT_ERR_NYANSERA);
            okej = true;
            klar = true;
            continue;
        case NY_AVBRYT: klar = true; continue;
        default: break;
        }

        const int f = gCheckEditRutor(nyFalt, NY_FALT);
        if (f >= 0)
            editeraFalt(f);
    }

    if (!okej) {
        gSetPXBildColFunc(nySpar.pxFunc, 1);
        std::memcpy(nyansLista, nySpar.lista, sizeof nyansLista);
        antNyanser = nySpar.ant;
        nyansNr = nySpar.nr;
    }
    gRitaWindow();
    gRitaPXColKnapp();
    gSuddaWorkDialog();
}

// ==== [SECTION] pack dialog: skrivAntal packa packaPal

namespace {

enum { PK_PACKA, PK_OKEJ, PK_AVBRYT, PK_KNAPPAR };
const knappStruct packaMall[] = {
    gKnappMall(138, 107, 12, "Packa Palett"),
    gKnappMall(292, 321, 6, "Okej"),
    gKnappMall(231, 321, 6, "Avbryt"),
};
static_assert(sizeof packaMall / sizeof packaMall[0] == PK_KNAPPAR);

// Label rows of the counts.
enum { RAD_ANVANDA = 0, RAD_SAMMA = 1, RAD_UNIKA = 3, RAD_LEDIGA = 4 };

void suddaAntal(int rad)
{
    setfillstyle(SOLID_FILL, 254);
    bar(173, 42 + 10 * rad, 196, 49 + 10 * rad);
}

void skrivAntal(int rad, int v)
{
    char text[12];
    std::snprintf(text, sizeof text, "%3i", v);
    gHideMouse();
    suddaAntal(rad);
    setcolor(0);
    outtextxy(173, 42 + 10 * rad, text);
    gShowMouse();
}

bool sammaRGB(const palStruct& a, const palStruct& b)
{
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

// The clip's colours in order of first appearance (row by row), the RGB-unique ones kept and
// moved down in their index order, duplicates sent to the kept colour of their RGB; the rest
// of the palette cleared, then the clip's pixels renumbered.
void packa()
{
    const klippRektStruct& r = bfRekt;
    gHideMouse();
    suddaAntal(RAD_ANVANDA);
    suddaAntal(RAD_SAMMA);
    suddaAntal(RAD_UNIKA);
    suddaAntal(RAD_LEDIGA);
    const int sparFunc = gPXBildColFunc;
    gSetPXBildColFunc(0, 0);

    bool anvand[256] = {};
    uint8_t anvLista[256];
    int antAnv = 0;
    for (int y = r.y1; y <= r.y2; y++)
        for (int x = r.x1; x <= r.x2; x++) {
            const int c = static_cast<int>(getpixel(x, y)) & 0xFF;
            if (anvand[c])
                continue;
            anvand[c] = true;
            anvLista[antAnv++] = static_cast<uint8_t>(c);
            skrivAntal(RAD_ANVANDA, antAnv);
        }

    bool behall[256] = {};
    uint8_t behLista[256];
    uint8_t tvilling[256] = {};  // the kept colour with the same RGB
    int antBeh = 0;
    for (int i = 0; i < antAnv; i++) {
        const int c = anvLista[i];
        int t = -1;
        for (int j = 0; j < antBeh && t < 0; j++)
            if (sammaRGB(gPal[behLista[j]], gPal[c]))
                t = behLista[j];
        if (t < 0) {
            behLista[antBeh++] = static_cast<uint8_t>(c);
            behall[c] = true;
            t = c;
        }
        tvilling[c] = static_cast<uint8_t>(t);
    }
    skrivAntal(RAD_SAMMA, antAnv - antBeh);

    uint8_t nyIndex[256] = {};
    for (int c = 0, n = 0; c < 256; c++)
        if (behall[c])
            nyIndex[c] = static_cast<uint8_t>(n++);
    for (int c = 0; c < 256; c++)
        if (anvand[c] && !behall[c])
            nyIndex[c] = nyIndex[tvilling[c]];

    // A kept colour only moves down, onto an index already read.
    for (int c = 0; c < 256; c++)
        if (behall[c]) {
            gPal[nyIndex[c]] = gPal[c];
            gSetRGB(nyIndex[c], gPal[nyIndex[c]]);
        }
    for (int e = antBeh; e < 256; e++)
        gClearPal(e, 1);
    gSetPXBildColFunc(sparFunc, 1);

    for (int y = r.y1; y <= r.y2; y++)
        for (int x = r.x1; x <= r.x2; x++)
            putpixel(x, y, nyIndex[getpixel(x, y) & 0xFF]);
    skrivAntal(RAD_UNIKA, antBeh);
    skrivAntal(RAD_LEDIGA, 256 - antBeh);
    gShowMouse();
}

}  // namespace

void packaPal()
{
    knappStruct knapp[PK_KNAPPAR];
    std::memcpy(knapp, packaMall, sizeof knapp);
    // The picture's own colours of the shared entries go with the palette: packing rewrites
    // them, and "Avbryt" must bring them back too.
    fargerStruct sparBild[4];
    std::memcpy(gTmpPal, gPal, sizeof gTmpPal);
    std::memcpy(sparBild, bildFarger, sizeof sparBild);

    gHideMouse();
    gRitaWorkDialog("Packa Palett");
    gRitaDialog(40, 37, 342, 97);
    skrivEtikett(45, 42, "Anv\x84nda F\x84rger:     st");
    skrivEtikett(45, 52, "     Samma RGB:     st");
    skrivEtikett(45, 72, "  Unika F\x84rger:     st");
    skrivEtikett(45, 82, " Lediga F\x84rger:     st");
    gRitaKnappar(knapp, PK_KNAPPAR);
    oppnaRam();
    gShowMouse();

    bool okej = false;
    for (bool klar = false; !klar;) {
        if (gCheckWDKeyb() == 1)
            break;
        switch (gCheckKnappar(knapp, PK_KNAPPAR)) {
        case PK_PACKA: packa(); break;
        case PK_OKEJ:
            taKlipp(INT_ERR_PACKA);
            okej = true;
            klar = true;
            break;
        case PK_AVBRYT: klar = true; break;
        default: break;
        }
    }
    if (!okej) {
        gCopyAllPalett(gPal, gTmpPal);
        std::memcpy(bildFarger, sparBild, sizeof bildFarger);
    }
    stangRam();
}
