// paleditor — the palette editor "Ändra Palett", a work dialog over the magnified view: all
// 256 colours in a grid, the R, G, B of the current colour, the colour blocks, the background
// colour and "PX Färger"; "Okej" keeps every change, "Avbryt" or Esc takes all of them back.
// Owns gPalett. Calls palette/palette, palette/palpanel, display/, ui/knapp, ui/dialog,
// common/misc, host/ (clock).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/misc.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "host/host.h"
#include "palette/palette.h"
#include "palette/palpanel.h"
#include "palette/palpanel_intern.h"
#include "ui/dialog.h"
#include "ui/knapp.h"

// [SECTION] editor state

namespace {

enum { PE_R_MINUS, PE_R_PLUS, PE_G_MINUS, PE_G_PLUS, PE_B_MINUS, PE_B_PLUS, PE_FARG_MINUS,
       PE_FARG_PLUS, PE_BLOCK_MINUS, PE_BLOCK_PLUS, PE_BCOL_MINUS, PE_BCOL_PLUS, PE_MARKERA,
       PE_MARKERA_ALLA, PE_AVMARKERA_ALLA, PE_NYTT_BLOCK, PE_RADERA_BLOCK, PE_PXFARGER, PE_OKEJ,
       PE_AVBRYT, PE_KNAPPAR };
enum { PF_R, PF_G, PF_B, PF_FARG, PF_BLOCK, PF_BCOL, PE_FALT };


const knappStruct peKnappMall[] = {
    gPilMall(83, 281, gPilL),  gPilMall(135, 281, gPilR),
    gPilMall(83, 301, gPilL),  gPilMall(135, 301, gPilR),
    gPilMall(83, 321, gPilL),  gPilMall(135, 321, gPilR),
    gPilMall(79, 249, gPilL),  gPilMall(139, 249, gPilR),
    gPilMall(218, 199, gPilL), gPilMall(270, 199, gPilR),
    gPilMall(218, 269, gPilL), gPilMall(278, 269, gPilR),
    gKnappMall(170, 129, 20, "Markera/Avmarkera"),
    gKnappMall(170, 149, 20, "Markera Alla"),
    gKnappMall(170, 169, 20, "Avmarkera Alla"),
    gKnappMall(170, 219, 20, "Nytt Block"),
    gKnappMall(170, 239, 20, "Radera Block"),
    {170, 294, 18, "PX F\x84rger", 0, 1, 0, 1, 0, 0, 1},
    gKnappMall(292, 321, 6, "Okej"),
    gKnappMall(231, 321, 6, "Avbryt"),
};
static_assert(sizeof peKnappMall / sizeof peKnappMall[0] == PE_KNAPPAR);

struct peFaltMallStruct { int16_t x, y, len; };
const peFaltMallStruct peFaltMall[] = {
    {101, 281, 2}, {101, 301, 2}, {101, 321, 2}, {97, 249, 3}, {236, 199, 2}, {236, 269, 3}};
static_assert(sizeof peFaltMall / sizeof peFaltMall[0] == PE_FALT);

knappStruct peKnapp[PE_KNAPPAR];  // this opening's buttons
editStruct peFalt[PE_FALT];       // this opening's fields
char peFaltText[PE_FALT][4];      // their texts, "%u"
int peT = 0;                      // the current colour

// The state that "Avbryt" brings back (the palette itself goes to gTmpPal, the blocks to
// gTmpUsedBlock).
struct peSparStruct {
    int16_t palBtn[3];
    uint8_t blockNr, antBlock;
    int16_t bCol, pxFunc;
    fargerStruct bild[4];
};
peSparStruct peSpar;

// Internal errors of this part.
enum { INT_ERR_PILTYP = 6, INT_ERR_FALT = 7 };

constexpr int kDubbelTicks = 5;  // a second press on the same cell within this is a double click

// The background-colour swatch.
constexpr int kBColX1 = 304, kBColY1 = 268, kBColX2 = 334, kBColY2 = 284;  // x2 and both y excl.

int klamma(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

// [SECTION] showing: ritaPalRuta, ritaAllaRutor, visaRGB, visaFarg, visaBlock, visaBCol,
// satBlockKnappar

namespace {

bool iBlocket(int c)
{
    const palUsedBlockStruct& b = palAktBlock();
    for (int i = 0, n = palAntPal(); i < n; i++)
        if (b.colNr[i] == c)
            return true;
    return false;
}

void ritaPalRuta(int c, bool markerad) { gRitaFargRuta(c, markerad, 2); }

void ritaAllaRutor()
{
    bool markerad[256] = {};
    const palUsedBlockStruct& b = palAktBlock();
    for (int i = 0, n = palAntPal(); i < n; i++)
        markerad[b.colNr[i]] = true;
    gHideMouse();
    for (int c = 0; c < 256; c++)
        ritaPalRuta(c, markerad[c]);
    gShowMouse();
}

void skrivFalt(int f, int v)
{
    std::snprintf(peFaltText[f], sizeof peFaltText[f], "%u", static_cast<unsigned>(v));
    gRitaEditTexter(&peFalt[f], 1);
}

uint8_t* komponent(int k)
{
    palStruct& p = gPal[peT];
    return k == 0 ? &p.r : (k == 1 ? &p.g : &p.b);
}

void visaRGB()
{
    gHideMouse();
    for (int k = 0; k < 3; k++) {
        const int v = *komponent(k);
        skrivFalt(PF_R + k, v);
        palSatEnabled(&peKnapp[PE_R_MINUS + 2 * k], v > 0);
        palSatEnabled(&peKnapp[PE_R_PLUS + 2 * k], v < 63);
    }
    gShowMouse();
}

void setKomponent(int k, int v)
{
    *komponent(k) = static_cast<uint8_t>(klamma(v, 0, 63));
    gSetRGB(peT, gPal[peT]);
    visaRGB();
}

void visaFarg(int c)
{
    peT = klamma(c, 0, 255);
    gHideMouse();
    setfillstyle(SOLID_FILL, peT);
    bar(45, 134, 150, 239);
    skrivFalt(PF_FARG, peT);
    palSatEnabled(&peKnapp[PE_FARG_MINUS], peT > 0);
    palSatEnabled(&peKnapp[PE_FARG_PLUS], peT < 255);
    visaRGB();
    gShowMouse();
}

int antBlock() { return klamma(gAntPalUsedBlock, 1, 16); }

void visaBlock(int nr)
{
    nr = klamma(nr, 0, antBlock() - 1);
    gPalUsedBlockNr = static_cast<uint8_t>(nr);
    gHideMouse();
    skrivFalt(PF_BLOCK, nr);
    palSatEnabled(&peKnapp[PE_BLOCK_MINUS], nr > 0);
    palSatEnabled(&peKnapp[PE_BLOCK_PLUS], nr < antBlock() - 1);
    ritaAllaRutor();
    gRitaNyPalUsed();
    gShowMouse();
}

void visaBCol(int c)
{
    gBCol = static_cast<int16_t>(klamma(c, 0, 255));
    gHideMouse();
    setfillstyle(SOLID_FILL, gBCol);
    bar(kBColX1, kBColY1 + 1, kBColX2 - 1, kBColY2 - 1);
    skrivFalt(PF_BCOL, gBCol);
    palSatEnabled(&peKnapp[PE_BCOL_MINUS], gBCol > 0);
    palSatEnabled(&peKnapp[PE_BCOL_PLUS], gBCol < 255);
    gShowMouse();
}

// "Nytt Block" while there is room for one more, "Radera Block" while more than one is left.
void satBlockKnappar()
{
    gHideMouse();
    palSatEnabled(&peKnapp[PE_NYTT_BLOCK], antBlock() < 16);
    palSatEnabled(&peKnapp[PE_RADERA_BLOCK], antBlock() > 1);
    gShowMouse();
}

}  // namespace

// [SECTION] changing: stegPil, nyttBlock, raderaBlock, vaxlaPXFarger, tillampaFalt

namespace {

void stegPil(int nr)
{
    const int d = nr % 2 == 0 ? -1 : 1;
    switch (nr) {
    case PE_R_MINUS: case PE_R_PLUS:
    case PE_G_MINUS: case PE_G_PLUS:
    case PE_B_MINUS: case PE_B_PLUS: {
        const int k = nr / 2;
        setKomponent(k, *komponent(k) + d);
        break;
    }
    case PE_FARG_MINUS: case PE_FARG_PLUS: visaFarg(peT + d); break;
    case PE_BLOCK_MINUS: case PE_BLOCK_PLUS: visaBlock(gPalUsedBlockNr + d); break;
    case PE_BCOL_MINUS: case PE_BCOL_PLUS: visaBCol(gBCol + d); break;
    default: gDoIntError(INT_ERR_PILTYP);
    }
}

void nyttBlock()
{
    const int n = antBlock();
    if (n >= 16)
        return;
    gPalUsedBlock[n] = palAktBlock();
    gAntPalUsedBlock = static_cast<uint8_t>(n + 1);
    satBlockKnappar();
    visaBlock(n);
}

void raderaBlock()
{
    const int n = antBlock();
    if (n <= 1)
        return;
    const int nr = klamma(gPalUsedBlockNr, 0, n - 1);
    std::memmove(&gPalUsedBlock[nr], &gPalUsedBlock[nr + 1],
                 (n - nr - 1) * sizeof gPalUsedBlock[0]);
    std::memset(&gPalUsedBlock[n - 1], 0, sizeof gPalUsedBlock[0]);
    gAntPalUsedBlock = static_cast<uint8_t>(n - 1);
    satBlockKnappar();
    visaBlock(nr);
}

bool delad(int c) { return c == 0 || c == 253 || c == 254 || c == 255; }

void vaxlaPXFarger()
{
    gSetPXBildColFunc(gPXBildColFunc ? 0 : 1, 1);
    if (delad(peT))
        visaRGB();
}

void tillampaFalt(int f)
{
    const int v = std::atoi(peFaltText[f]);
    switch (f) {
    case PF_R: case PF_G: case PF_B: setKomponent(f - PF_R, v); break;
    case PF_FARG: visaFarg(v); break;
    case PF_BLOCK: visaBlock(v); break;
    case PF_BCOL: visaBCol(v); break;
    default: gDoIntError(INT_ERR_FALT);
    }
}

// Tab runs R, G, B, colour and back to R; Shift+Tab the other way. From the block and
// background fields Tab goes to R, Shift+Tab to the field above.
void editeraFalt(int f)
{
    for (;;) {
        if (f < 0 || f >= PE_FALT)
            gDoIntError(INT_ERR_FALT);
        const int res = gEdit(&peFalt[f]);
        tillampaFalt(f);
        if (res == 0)
            return;
        f += res;
        if (res > 0 && f > PF_FARG)
            f = PF_R;
        if (f < 0)
            f = PF_FARG;
    }
}

}  // namespace

// [SECTION] opening, saving and restoring: oppnaEditor, sparaLage, aterstallLage

namespace {

void sparaLage()
{
    std::memcpy(gTmpPal, gPal, sizeof gTmpPal);
    std::memcpy(gTmpUsedBlock, gPalUsedBlock, sizeof gTmpUsedBlock);
    for (int i = 0; i < 3; i++)
        peSpar.palBtn[i] = gPalBtn[i];
    peSpar.blockNr = gPalUsedBlockNr;
    peSpar.antBlock = gAntPalUsedBlock;
    peSpar.bCol = gBCol;
    peSpar.pxFunc = gPXBildColFunc;
    std::memcpy(peSpar.bild, bildFarger, sizeof peSpar.bild);
}

// Everything back as it was at the opening, the display included. The picture's own colours
// of the four shared entries come back too: a colour edited there while "PX Färger" was on
// lives only in bildFarger.
void aterstallLage()
{
    gCopyAllPalett(gPal, gTmpPal);
    gPXBildColFunc = peSpar.pxFunc;
    for (int i = 0; i < 3; i++)
        gPalBtn[i] = peSpar.palBtn[i];
    std::memcpy(gPalUsedBlock, gTmpUsedBlock, sizeof gPalUsedBlock);
    gPalUsedBlockNr = peSpar.blockNr;
    gAntPalUsedBlock = peSpar.antBlock;
    gBCol = peSpar.bCol;
    std::memcpy(bildFarger, peSpar.bild, sizeof bildFarger);
    gHideMouse();
    gRitaNyPalUsed();
    gRitaPalBtn();
    gShowMouse();
}

void skrivEtikett(int x, int y, const char* text)
{
    setcolor(0);
    outtextxy(x, y, text);
}

void oppnaEditor()
{
    for (int i = 0; i < PE_KNAPPAR; i++)
        peKnapp[i] = peKnappMall[i];
    for (int f = 0; f < PE_FALT; f++) {
        peFaltText[f][0] = '\0';
        peFalt[f] = {peFaltMall[f].x, peFaltMall[f].y, peFaltMall[f].len, peFaltText[f], 1, -1};
    }
    gHideMouse();
    gRitaWorkDialog("\x8endra Palett");
    sparaLage();
    peT = gPalBtn[0] >= 0 && gPalBtn[0] <= 255 ? gPalBtn[0] : 0;

    gRitaFargRutnat();
    gRitaDialog(40, 129, 155, 244);
    gRitaDialog(299, 264, 338, 288);
    setfillstyle(SOLID_FILL, 0);
    setcolor(0);
    rectangle(44, 133, 151, 240);
    bar(303, 268, 334, 284);
    skrivEtikett(40, 253, "F\x84rg:");
    skrivEtikett(68, 285, "R:");
    skrivEtikett(68, 305, "G:");
    skrivEtikett(68, 325, "B:");
    skrivEtikett(171, 203, "Block:");
    skrivEtikett(171, 273, "BF\x84rg:");

    peKnapp[PE_PXFARGER].markerad = gPXBildColFunc == 1 ? 1 : 0;
    peKnapp[PE_NYTT_BLOCK].enabled = antBlock() < 16 ? 1 : 0;
    peKnapp[PE_RADERA_BLOCK].enabled = antBlock() > 1 ? 1 : 0;
    gRitaKnappar(peKnapp, PE_KNAPPAR);
    gRitaEditRutor(peFalt, PE_FALT);
    visaFarg(peT);
    visaBlock(gPalUsedBlockNr);
    visaBCol(gBCol);
    gShowMouse();
}

}  // namespace

// [SECTION] the colour grid: gRitaFargRutnat, gRitaFargRuta, gFargRutaVid

namespace {
constexpr int kGridX1 = 45, kGridY1 = 42, kGridX2 = 333, kGridY2 = 114;  // hit area, exclusive
constexpr int kGridPitch = 9;
}  // namespace

void gRitaFargRutnat()
{
    gHideMouse();
    gRitaDialog(40, 37, 338, 119);
    setfillstyle(SOLID_FILL, 0);
    bar(44, 41, 334, 115);
    gShowMouse();
}

void gRitaFargRuta(int c, bool markerad, int inne)
{
    const int x0 = kGridX1 + kGridPitch * (c % 32), y0 = kGridY1 + kGridPitch * (c / 32);
    gHideMouse();
    setfillstyle(SOLID_FILL, c);
    bar(x0 + inne, y0 + inne, x0 + 8 - inne, y0 + 8 - inne);
    setcolor(markerad ? 255 : 0);
    rectangle(x0, y0, x0 + 8, y0 + 8);
    gShowMouse();
}

int gFargRutaVid(int x, int y)
{
    if (x <= kGridX1 || x >= kGridX2 || y <= kGridY1 || y >= kGridY2)
        return -1;
    return (x - kGridX1) / kGridPitch + 32 * ((y - kGridY1) / kGridPitch);
}

// [SECTION] the editor: gPalett

void gPalett()
{
    oppnaEditor();

    int val = -1;  // 1 Okej, 0 Avbryt
    int dubbelTimer = 0;
    bool slapptSedan = true;  // a pass without a press on the grid since the last one
    long tid = hostClock();

    while (val < 0) {
        const long nu = hostClock();
        if (nu != tid) {
            dubbelTimer = nu - tid >= dubbelTimer ? 0 : dubbelTimer - static_cast<int>(nu - tid);
            tid = nu;
        }

        // The grid: every pressed button takes the cell's colour; the current colour's cell
        // pressed again soon after is marked or unmarked in the block.
        gDoMouseThing();
        const int btn = gGetMouseBtn() & palMusMask();
        const int ruta = btn != 0 ? gFargRutaVid(gMx, gMy) : -1;
        if (ruta >= 0) {
            gSetPalCol(btn, ruta);
            if (ruta != peT) {
                visaFarg(ruta);
            } else if (dubbelTimer > 0 && slapptSedan) {
                markUnmarkColor(peT);
                ritaPalRuta(peT, iBlocket(peT));
                gRitaNyPalUsed();
            }
            dubbelTimer = kDubbelTicks;
            slapptSedan = false;
        } else {
            slapptSedan = true;
        }

        if (btn != 0 && gMx >= kBColX1 && gMx < kBColX2 && gMy > kBColY1 && gMy < kBColY2) {
            const int c = gGetPalCol(btn);
            if (c >= 0 && c != gBCol)
                visaBCol(c);
        }

        switch (gCheckWDKeyb()) {
        case 1:
            val = 0;
            continue;
        case 2:
            vaxlaPXFarger();
            gMarkeraKnapp(peKnapp, PE_KNAPPAR, PE_PXFARGER);
            break;
        default:
            break;
        }

        const int nr = gCheckKnappar(peKnapp, PE_KNAPPAR);
        switch (nr) {
        case PE_R_MINUS: case PE_R_PLUS: case PE_G_MINUS: case PE_G_PLUS:
        case PE_B_MINUS: case PE_B_PLUS: case PE_FARG_MINUS: case PE_FARG_PLUS:
        case PE_BLOCK_MINUS: case PE_BLOCK_PLUS: case PE_BCOL_MINUS: case PE_BCOL_PLUS: {
            int steg = 0;
            do
                stegPil(nr);
            while (gVantaPilSteg(&peKnapp[nr], ++steg));
            break;
        }
        case PE_MARKERA:
            markUnmarkColor(peT);
            ritaPalRuta(peT, iBlocket(peT));
            gRitaNyPalUsed();
            break;
        case PE_MARKERA_ALLA: {
            palUsedBlockStruct& b = palAktBlock();
            for (int i = 0; i < 256; i++)
                b.colNr[i] = static_cast<uint8_t>(i);
            b.antPal = 256;
            ritaAllaRutor();
            gRitaNyPalUsed();
            break;
        }
        case PE_AVMARKERA_ALLA:
            palAktBlock().antPal = 0;
            ritaAllaRutor();
            gRitaNyPalUsed();
            break;
        case PE_NYTT_BLOCK: nyttBlock(); break;
        case PE_RADERA_BLOCK: raderaBlock(); break;
        case PE_PXFARGER: vaxlaPXFarger(); break;
        case PE_OKEJ:
            setcolor(gBCol);
            setwritemode(0xF8);
            setwritemode(0x98);
            val = 1;
            continue;
        case PE_AVBRYT:
            val = 0;
            continue;
        default:
            break;
        }

        const int f = gCheckEditRutor(peFalt, PE_FALT);
        if (f >= 0)
            editeraFalt(f);
    }

    if (val == 0)
        aterstallLage();
    gSuddaWorkDialog();
    gRitaPXColKnapp();
    gSetBlockNr(gPalUsedBlockNr);
}
