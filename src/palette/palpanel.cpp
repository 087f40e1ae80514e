// palpanel — the palette panel under the magnified view: the strip of the current block with
// its scroll arrows, the mouse-button colour boxes, the colour-number read-out, "PX Färger",
// the block number with its arrows and field, and the function keys that choose colours.
// Owns gCheckPalThings, gCheckPalKeyb, gRitaPalBtn, gRitaNyPalUsed, gSetBlockNr,
// gRitaPXColKnapp, gJusteraPXColKnapp, gSkrivPalNrText, gSuddaPalNrText, gInitPalPanel.
// Calls palette/palette, display/, ui/knapp, ui/dialog, ui/pxdata (hatch fill), common/ (misc,
// layout).
#include "palette/palpanel.h"

#include <cstdio>
#include <cstdlib>

#include "common/layout.h"
#include "common/misc.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "host/host.h"
#include "palette/palette.h"
#include "palette/palpanel_intern.h"
#include "ui/dialog.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

// [SECTION] panel state

namespace {

enum { PK_STRIP_VANSTER, PK_STRIP_HOGER, PK_PXFARGER, PK_BLOCK_VANSTER, PK_BLOCK_HOGER,
       PAL_KNAPPAR };

// Fields: x, y, len, text, justering, typ, nedtryckt, enabled, markerad, aktivering,
// automarkering.
const knappStruct palKnappMall[] = {
    {36, 346, 1, gPilL, 1, 0, 0, 1, 0, 1, 0},
    {330, 346, 1, gPilR, 1, 0, 0, 1, 0, 1, 0},
    {94, 368, 9, "PX F\x84rger", 0, 1, 0, 1, 0, 0, 1},
    {278, 368, 1, gPilL, 1, 0, 0, 1, 0, 1, 0},
    {330, 368, 1, gPilR, 1, 0, 0, 1, 0, 1, 0},
};
static_assert(sizeof palKnappMall / sizeof palKnappMall[0] == PAL_KNAPPAR);

knappStruct palKnapp[PAL_KNAPPAR];  // the panel's buttons
char palEditText[3];                // the block number, "%u"
editStruct palEdit[1] = {{296, 368, 2, palEditText, 1, -1}};  // the block-number field
const int palBtnPlc[3] = {0, 2, 1};  // box position of the left, right and middle button
int palUsedBlockStart = 0;           // index in the block of the colour in the first swatch
int palNrShown = -1;                 // colour number in the read-out, -1 none

// Internal errors of this part.
enum { INT_ERR_PILTYP = 6, INT_ERR_PALFALT = 14 };


int rutaX(int i) { return kPalStripX1 + 2 + kPalRutaPitch * i; }
int boxX(int p) { return kPalBoxX1 + 2 + kPalRutaPitch * p; }

}  // namespace

// [SECTION] shared helpers: palSatEnabled, palAktBlock, palAntPal, palMusMask

void palSatEnabled(knappStruct* knapp, bool enabled)
{
    if (knapp->enabled == (enabled ? 1 : 0))
        return;
    knapp->enabled = enabled ? 1 : 0;
    if (!enabled)
        knapp->nedtryckt = 0;
    ritaKnapp(knapp);
}

palUsedBlockStruct& palAktBlock()
{
    return gPalUsedBlock[gPalUsedBlockNr < 16 ? gPalUsedBlockNr : 15];
}

int palAntPal()
{
    int n = palAktBlock().antPal;
    return n < 0 ? 0 : (n > 256 ? 256 : n);
}

int palMusMask()
{
    int n = gAntMBut < 0 ? 0 : (gAntMBut > 3 ? 3 : gAntMBut);
    return (1 << n) - 1;
}

// [SECTION] drawing: ritaPalUsedRam, ritaPalUsed, setPalUsedPilar, gRitaNyPalUsed,
// ritaPalBtnRam, gRitaPalBtn, gSkrivPalNrText, gSuddaPalNrText, gRitaPXColKnapp,
// gJusteraPXColKnapp

namespace {

void ritaPalUsedRam()
{
    gHideMouse();
    setcolor(255);
    rectangle(kPalStripX1, kPalStripY1, kPalStripX2, kPalStripY2);
    gShowMouse();
}

// The 16 swatches from palUsedBlockStart; slots past the block's end are hatched.
void ritaPalUsed()
{
    const palUsedBlockStruct& b = palAktBlock();
    const int n = palAntPal();
    gHideMouse();
    for (int i = 0; i < kPalStripRutor; i++) {
        const int idx = palUsedBlockStart + i;
        if (idx < n)
            setfillstyle(SOLID_FILL, b.colNr[idx]);
        else
            gSetRutFill();
        bar(rutaX(i), kPalStripY1 + 2, rutaX(i) + kPalRutaSize - 1, kPalStripY1 + 17);
    }
    gShowMouse();
}

// The start is kept to 0 .. max(0, antPal - 16); each arrow is live only if it can move.
void setPalUsedPilar(int start)
{
    int max = palAntPal() - kPalStripRutor;
    if (max < 0)
        max = 0;
    if (start > max)
        start = max;
    if (start < 0)
        start = 0;
    palUsedBlockStart = start;
    gHideMouse();
    palSatEnabled(&palKnapp[PK_STRIP_VANSTER], start > 0);
    palSatEnabled(&palKnapp[PK_STRIP_HOGER], start < max);
    gShowMouse();
}

void ritaHatch(int x1, int y1, int x2, int y2)
{
    gSetRutFill();
    bar(x1, y1, x2, y2);
}

// The frame of the colour boxes and the hatch of the positions of missing buttons.
void ritaPalBtnRam()
{
    gHideMouse();
    setcolor(255);
    rectangle(kPalBoxX1, kPalBoxY1, kPalBoxX2, kPalBoxY2);
    for (int i = 0; i < 3; i++) {
        if (i < gAntMBut)
            continue;
        const int x = boxX(palBtnPlc[i]);
        ritaHatch(x, kPalBoxY1 + 2, x + kPalRutaSize - 1, kPalBoxY1 + 17);
    }
    gShowMouse();
}

}  // namespace

void gRitaNyPalUsed()
{
    const int n = palAntPal();
    gHideMouse();
    setPalUsedPilar(n > kPalStripRutor - 1 ? n - kPalStripRutor : 0);
    ritaPalUsed();
    gShowMouse();
}

void gRitaPalBtn()
{
    gHideMouse();
    for (int i = 0; i < 3 && i < gAntMBut; i++) {
        const int x = boxX(palBtnPlc[i]);
        if (gPalBtn[i] >= 0 && gPalBtn[i] <= 255) {
            setfillstyle(SOLID_FILL, gPalBtn[i]);
            bar(x, kPalBoxY1 + 2, x + kPalRutaSize - 1, kPalBoxY1 + 17);
        } else {
            ritaHatch(x, kPalBoxY1 + 2, x + kPalRutaSize - 1, kPalBoxY1 + 17);
        }
    }
    gShowMouse();
}

void gSuddaPalNrText()
{
    gHideMouse();
    setfillstyle(SOLID_FILL, 0);
    bar(kPalNrX1, kPalNrY1, kPalNrX2, kPalNrY2);
    gShowMouse();
    palNrShown = -1;  // the panel writes its own number again when the pointer is on it
}

void gSkrivPalNrText(int nr)
{
    char s[12];
    std::snprintf(s, sizeof s, "%3u", static_cast<unsigned>(nr) & 0xFFFF);
    gHideMouse();
    setfillstyle(SOLID_FILL, 0);
    bar(kPalNrX1, kPalNrY1, kPalNrX2, kPalNrY2);
    setcolor(255);
    outtextxy(kPalNrX1, kPalNrY1, s);
    gShowMouse();
}

void gRitaPXColKnapp()
{
    palKnapp[PK_PXFARGER].markerad = gPXBildColFunc == 1 ? 1 : 0;
    ritaKnapp(&palKnapp[PK_PXFARGER]);
}

void gJusteraPXColKnapp()
{
    if (palKnapp[PK_PXFARGER].markerad != (gPXBildColFunc == 1 ? 1 : 0))
        gRitaPXColKnapp();
}

// [SECTION] block number: gSetBlockNr

void gSetBlockNr(int n)
{
    int sista = gAntPalUsedBlock < 1 ? 0 : (gAntPalUsedBlock > 16 ? 15 : gAntPalUsedBlock - 1);
    if (n > sista)
        n = sista;
    if (n < 0)
        n = 0;
    gHideMouse();
    palSatEnabled(&palKnapp[PK_BLOCK_VANSTER], n > 0);
    palSatEnabled(&palKnapp[PK_BLOCK_HOGER], n < sista);
    std::snprintf(palEditText, sizeof palEditText, "%u", static_cast<unsigned>(n));
    gRitaEditTexter(palEdit, 1);
    gPalUsedBlockNr = static_cast<uint8_t>(n);
    gRitaNyPalUsed();
    gShowMouse();
}

// [SECTION] start: gInitPalPanel

void gInitPalPanel()
{
    for (int i = 0; i < PAL_KNAPPAR; i++)
        palKnapp[i] = palKnappMall[i];
    palKnapp[PK_PXFARGER].markerad = gPXBildColFunc == 1 ? 1 : 0;
    palEdit[0].curPos = -1;
    palUsedBlockStart = 0;
    palNrShown = -1;

    gHideMouse();
    ritaPalBtnRam();
    gRitaPalBtn();
    ritaPalUsedRam();
    gRitaNyPalUsed();
    gRitaKnappar(palKnapp, PAL_KNAPPAR);
    gRitaEditRutor(palEdit, 1);
    gSetBlockNr(gPalUsedBlockNr);
    gShowMouse();
}

// [SECTION] polling: checkPalMouse, stegPil, checkPalKnapp, checkPalText, gCheckPalThings

namespace {

void checkPalMouse()
{
    gDoMouseThing();
    int kandidat = -1;
    const int n = palAntPal();
    const int slut = n >= kPalStripRutor ? kPalStripX2 : rutaX(n);

    if (gMx > kPalStripX1 + 1 && gMx < slut - 1 && gMy > kPalStripY1 && gMy < kPalStripY2) {
        const int idx = palUsedBlockStart + (gMx - rutaX(0)) / kPalRutaPitch;
        if (idx < n) {
            kandidat = palAktBlock().colNr[idx];
            // Held until every button is up; a button that goes down meanwhile takes the
            // colour too, so that both buttons pressed together get it.
            int btn = gGetMouseBtn() & palMusMask();
            while (btn != 0) {
                gSetPalCol(btn, kandidat);
                gDoMouseThing();
                btn = gGetMouseBtn() & palMusMask();
            }
        }
    }
    if (gMx > kPalBoxX1 + 1 && gMx < kPalBoxX2 - 1 && gMy > kPalBoxY1 && gMy < kPalBoxY2) {
        const int pos = (gMx - boxX(0)) / kPalRutaPitch;
        for (int i = 0; i < 3; i++)
            if (palBtnPlc[i] == pos)
                kandidat = gPalBtn[i] < 0 ? -1 : gPalBtn[i];
    }
    if (kandidat != palNrShown) {
        gSuddaPalNrText();
        if (kandidat >= 0)
            gSkrivPalNrText(kandidat);
        palNrShown = kandidat;
    }
}

void stegPil(int nr)
{
    switch (nr) {
    case PK_STRIP_VANSTER:
    case PK_STRIP_HOGER:
        gHideMouse();
        setPalUsedPilar(palUsedBlockStart + (nr == PK_STRIP_VANSTER ? -1 : 1));
        ritaPalUsed();
        gShowMouse();
        break;
    case PK_BLOCK_VANSTER:
        gSetBlockNr(gPalUsedBlockNr - 1);
        break;
    case PK_BLOCK_HOGER:
        gSetBlockNr(gPalUsedBlockNr + 1);
        break;
    default:
        gDoIntError(INT_ERR_PILTYP);
    }
}

void checkPalKnapp()
{
    const int nr = gCheckKnappar(palKnapp, PAL_KNAPPAR);
    switch (nr) {
    case PK_STRIP_VANSTER:
    case PK_STRIP_HOGER:
    case PK_BLOCK_VANSTER:
    case PK_BLOCK_HOGER: {
        int steg = 0;
        do
            stegPil(nr);
        while (gVantaPilSteg(&palKnapp[nr], ++steg));
        break;
    }
    case PK_PXFARGER:
        PXBildColToggle();
        break;
    default:
        break;
    }
}

void checkPalText()
{
    const int nr = gCheckEditRutor(palEdit, 1);
    if (nr < 0)
        return;
    if (nr != 0)
        gDoIntError(INT_ERR_PALFALT);
    int res;
    do {
        res = gEdit(&palEdit[0]);
        gSetBlockNr(std::atoi(palEditText));
    } while (res != 0);
}

}  // namespace

void gCheckPalThings()
{
    checkPalMouse();
    checkPalKnapp();
    checkPalText();
}

// [SECTION] keys: gCheckPalKeyb

void gCheckPalKeyb(int ext, int ch)
{
    if (!ext) {
        if (ch == 'F' || ch == 'f')
            PXBildColToggle();
        return;
    }
    int idx = -1;
    if (ch >= 59 && ch <= 68)
        idx = ch - 59;
    else if (ch >= 84 && ch <= 113)
        idx = ch - 84 + 10;  // Shift, Ctrl and Alt follow one another in tens
    if (idx < 0 || idx >= palAntPal())
        return;
    gPalBtn[0] = palAktBlock().colNr[idx];
    gRitaPalBtn();
}
