// ritval_dlg — the drawing-tool menu "Ritval" and its settings dialogs: brush, spray can, fill
// pattern, cut method with the punch size, paste method and text. Every dialog edits its
// record at once and puts the copy taken at the opening back when it is cancelled.
// Owns gFirstInitRitvalThings, gInitRitvalThings, gCheckRitvalThings, gCheckRitvalKeyb,
// pensel, sprayburk, patternFill, klippMetod, klistraMetod, text, getSprayburk.
// Calls display/, ui/knapp, ui/dialog, edit/magnify (the outline, the brush stamp),
// edit/ritkmd (undo), palette/palpanel (the palette editor), tools/ritval, common/misc.
#include "tools/ritval_dlg.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/misc.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/magnify.h"
#include "edit/ritkmd.h"
#include "palette/palpanel.h"
#include "tools/ritval.h"
#include "ui/dialog.h"
#include "ui/knapp.h"

// ==== [SECTION] dialog state

namespace {

const char kOkej[] = "Okej", kAvbryt[] = "Avbryt", kIdentiska[] = "Identiska V\x84rden",
           kVisaKontur[] = "Visa Kontur";
constexpr int kOkejX = 292, kAvbrytX = 231, kKnappY = 321;

constexpr int kMaxKnappar = 16;
knappStruct dlgKnapp[kMaxKnappar];  // the open dialog's buttons, copied from its template
editStruct dlgFalt[2];              // its number fields
char faltText[2][4];                // their texts, "%u"
char textFaltText[kTextMaxLen + 1]; // the text dialog's field

void kopieraKnappar(const knappStruct* mall, int ant) {
    for (int i = 0; i < ant; i++) dlgKnapp[i] = mall[i];
}

void oppnaFalt(int f, int x, int y, int len) {
    faltText[f][0] = '\0';
    dlgFalt[f] = {(int16_t)x, (int16_t)y, (int16_t)len, faltText[f], 1, -1};
}

void skrivEtikett(int x, int y, const char* t) {
    setcolor(0);
    outtextxy(x, y, t);
}

int klamma(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Redrawn only when the state changes; a disabled arrow pops up.
void satEnabled(knappStruct* k, bool enabled) {
    if (k->enabled == (enabled ? 1 : 0)) return;
    k->enabled = enabled ? 1 : 0;
    if (!enabled) k->nedtryckt = 0;
    ritaKnapp(k);
}

// Writes v into field f with "%u" and shows it.
void skrivFalt(int f, int v) {
    std::snprintf(dlgFalt[f].text, dlgFalt[f].len + 1, "%u", (unsigned)v);
    gRitaEditTexter(&dlgFalt[f], 1);
}

// The radio button `val` of the group of `ant` buttons starting at index `forst`.
void markeraRadio(int forst, int ant, int val) {
    if (val >= 0 && val < ant) gMarkeraKnapp(&dlgKnapp[forst], ant, val);
}

// Esc acts as "Avbryt"; the other work-dialog key has no meaning here.
bool avbrytMedEsc() { return gCheckWDKeyb() == 1; }

}  // namespace

// ==== [SECTION] width and height: setXYLen incDecStlPil editeraStl ritaStlPreview
//
// The brush, spray and punch dialogs share these controls: the arrows are buttons 0..3
// (width minus, width plus, height minus, height plus) and the fields 0 (width) and 1
// (height) of the open dialog.

namespace {

enum { STL_PENSEL, STL_SPRAY, STL_STANS };
enum { STL_XMINUS, STL_XPLUS, STL_YMINUS, STL_YPLUS };

int stlDlg = STL_PENSEL;  // the open size dialog
int* stlIVal = nullptr;   // its "Identiska Värden" flag

int stlTyp() {
    switch (stlDlg) {
        case STL_PENSEL: return gPensel.typ;
        case STL_SPRAY: return gSprayburk.typ;
        default: return 1;
    }
}

void stlGrans(int* lo, int* hi) {
    if (stlDlg == STL_STANS) {
        *lo = 1;
        *hi = 255;
    } else {
        *lo = stlTyp() == 0 ? 3 : 1;
        *hi = stlTyp() == 0 ? 39 : 40;
    }
}

// Sizes of an ellipse stay odd under the arrows.
int stlSteg() { return stlDlg != STL_STANS && stlTyp() == 0 ? 2 : 1; }

int getLen(int dim) {
    switch (stlDlg) {
        case STL_PENSEL: return dim == 0 ? gPensel.xLen : gPensel.yLen;
        case STL_SPRAY: return dim == 0 ? gSprayburk.xLen : gSprayburk.yLen;
        default: return dim == 0 ? gKlippMetod.xLen : gKlippMetod.yLen;
    }
}

void putLen(int dim, int v) {
    switch (stlDlg) {
        case STL_PENSEL:
            if (dim == 0) gPensel.xLen = (uint16_t)v;
            else gPensel.yLen = (uint16_t)v;
            break;
        case STL_SPRAY:
            if (dim == 0) gSprayburk.xLen = (uint16_t)v;
            else gSprayburk.yLen = (uint16_t)v;
            break;
        default:
            if (dim == 0) gKlippMetod.xLen = (int16_t)v;
            else gKlippMetod.yLen = (int16_t)v;
            break;
    }
}

// The clamp operation of one dimension: stores and shows the clamped value, the minus arrow
// enabled above the minimum and the plus arrow below the maximum.
int setXYLen(int dim, int len) {
    int lo, hi;
    stlGrans(&lo, &hi);
    len = klamma(len, lo, hi);
    putLen(dim, len);
    gHideMouse();
    satEnabled(&dlgKnapp[2 * dim], len > lo);
    satEnabled(&dlgKnapp[2 * dim + 1], len < hi);
    skrivFalt(dim, len);
    gShowMouse();
    return len;
}

// The spray preview: the shape filled in 255 on black, centred at (93,67).
void ritaSprayburk() {
    const int xLen = gSprayburk.xLen, yLen = gSprayburk.yLen;
    gHideMouse();
    setfillstyle(SOLID_FILL, 0);
    bar(68, 42, 118, 92);
    setcolor(255);
    setfillstyle(SOLID_FILL, 255);
    if (gSprayburk.typ == 0) {
        fillellipse(93, 67, xLen / 2, yLen / 2);
    } else {
        const int x1 = 93 - xLen / 2, y1 = 67 - yLen / 2;
        bar(x1, y1, x1 + xLen - 1, y1 + yLen - 1);
    }
    gShowMouse();
}

void ritaPensel() {
    gHideMouse();
    setfillstyle(SOLID_FILL, 0);
    bar(68, 42, 118, 92);
    gRitaPensel(93, 67, 255);
    gShowMouse();
}

void ritaStlPreview() {
    switch (stlDlg) {
        case STL_PENSEL: ritaPensel(); break;
        case STL_SPRAY: ritaSprayburk(); break;
        default: break;  // the punch has no preview
    }
}

// One step of arrow nr; with "Identiska Värden" the other dimension follows.
void incDecStlPil(int nr) {
    const int dim = nr / 2;
    const int d = nr % 2 == 0 ? -stlSteg() : stlSteg();
    const int v = setXYLen(dim, getLen(dim) + d);
    if (*stlIVal) setXYLen(1 - dim, v);
    ritaStlPreview();
}

void stegaStlPil(int nr) {
    int steg = 0;
    do incDecStlPil(nr);
    while (gVantaPilSteg(&dlgKnapp[nr], ++steg));
}

// Edits field f and then, with Tab or Shift+Tab, the other one, until Enter or a click.
void editeraStl(int f) {
    for (;;) {
        const int res = gEdit(&dlgFalt[f]);
        const int v = setXYLen(f, std::atoi(dlgFalt[f].text));
        if (*stlIVal) setXYLen(1 - f, v);
        ritaStlPreview();
        if (res == 0) return;
        f = (f + res + 2) % 2;
    }
}

// Opens the fields of a size dialog and shows both values with their arrows.
void oppnaStl(int dlg, int* iVal, int faltX, int faltY1, int faltY2, int faltLen) {
    stlDlg = dlg;
    stlIVal = iVal;
    oppnaFalt(0, faltX, faltY1, faltLen);
    oppnaFalt(1, faltX, faltY2, faltLen);
}

void visaStl() {
    gRitaEditRutor(dlgFalt, 2);
    setXYLen(0, getLen(0));
    setXYLen(1, getLen(1));
}

}  // namespace

// ==== [SECTION] brush and spray can: formDialog pensel sprayburk getSprayburk

namespace {

// Buttons 0..9 are the same in both dialogs; the spray dialog adds its intensities.
enum { FB_XMINUS, FB_XPLUS, FB_YMINUS, FB_YPLUS, FB_IDENT, FB_ELLIPS, FB_REKT, FB_KONTUR,
       FB_OKEJ, FB_AVBRYT, FB_PENSEL_ANT, FB_LAG = FB_PENSEL_ANT, FB_NORMAL, FB_HOG,
       FB_SPRAY_ANT };
static_assert((int)FB_XMINUS == (int)STL_XMINUS && (int)FB_YPLUS == (int)STL_YPLUS);

const knappStruct penselMall[] = {
    gPilMall(59, 107, gPilL),  gPilMall(111, 107, gPilR),
    gPilMall(59, 127, gPilL),  gPilMall(111, 127, gPilR),
    gCheckMall(139, 117, 16, kIdentiska),
    gRadioMall(139, 52, 11, "Ellips   "), gRadioMall(139, 72, 11, "Rektangel"),
    gCheckMall(139, 157, 11, kVisaKontur),
    gKnappMall(kOkejX, kKnappY, 6, kOkej), gKnappMall(kAvbrytX, kKnappY, 6, kAvbryt),
};
static_assert(sizeof penselMall / sizeof penselMall[0] == FB_PENSEL_ANT);

const knappStruct sprayMall[] = {
    gPilMall(59, 107, gPilL),  gPilMall(111, 107, gPilR),
    gPilMall(59, 127, gPilL),  gPilMall(111, 127, gPilR),
    gCheckMall(139, 117, 17, kIdentiska),
    gRadioMall(139, 52, 11, "Ellips   "), gRadioMall(139, 72, 11, "Rektangel"),
    gCheckMall(139, 217, 11, kVisaKontur),
    gKnappMall(kOkejX, kKnappY, 6, kOkej), gKnappMall(kAvbrytX, kKnappY, 6, kAvbryt),
    gRadioMall(139, 147, 17, "L\x86g Intensitet"), gRadioMall(139, 167, 17, "Normal Intensitet"),
    gRadioMall(139, 187, 17, "H\x94g Intensitet"),
};
static_assert(sizeof sprayMall / sizeof sprayMall[0] == FB_SPRAY_ANT);
static_assert(FB_SPRAY_ANT <= kMaxKnappar);

penselStruct sparPensel;
sprayburkStruct sparSpray;

void setFormTyp(int typ) {
    if (stlDlg == STL_PENSEL) gPensel.typ = (uint16_t)typ;
    else gSprayburk.typ = (uint16_t)typ;
}

void setFormKontur(int k) {
    if (stlDlg == STL_PENSEL) gPensel.kontur = (uint16_t)k;
    else gSprayburk.kontur = (uint16_t)k;
}

// "Ellips" makes even sizes odd; both shapes bring the sizes into their limits.
void valjForm(int typ) {
    setFormTyp(typ);
    for (int dim = 0; dim < 2; dim++) {
        int v = getLen(dim);
        if (typ == 0 && v % 2 == 0) v++;
        setXYLen(dim, v);
    }
    markeraRadio(FB_ELLIPS, 2, typ);
    ritaStlPreview();
}

void formDialog(int dlg) {
    const bool spray = dlg == STL_SPRAY;
    const int ant = spray ? FB_SPRAY_ANT : FB_PENSEL_ANT;
    kopieraKnappar(spray ? sprayMall : penselMall, ant);
    sparPensel = gPensel;
    std::memcpy(&sparSpray, &gSprayburk, sizeof sparSpray);
    oppnaStl(dlg, spray ? &sprayIVal : &penselIVal, 77, 107, 127, 2);

    const int typ = spray ? gSprayburk.typ : gPensel.typ;
    dlgKnapp[FB_IDENT].markerad = *stlIVal ? 1 : 0;
    dlgKnapp[FB_ELLIPS + typ].markerad = 1;
    dlgKnapp[FB_KONTUR].markerad = spray ? gSprayburk.kontur : gPensel.kontur;
    if (spray && gSprayburk.intensitet <= 2) dlgKnapp[FB_LAG + gSprayburk.intensitet].markerad = 1;

    gHideMouse();
    gRitaWorkDialog(spray ? "Sprayburks Typ" : "Pensel Typ");
    gRitaDialog(63, 37, 123, 97);
    skrivEtikett(44, 112, "X:");
    skrivEtikett(44, 132, "Y:");
    gRitaKnappar(dlgKnapp, ant);
    visaStl();
    ritaStlPreview();
    gShowMouse();

    int val = -1;  // 1 Okej, 0 Avbryt
    while (val < 0) {
        const int nr = gCheckKnappar(dlgKnapp, ant);
        switch (nr) {
            case FB_XMINUS: case FB_XPLUS: case FB_YMINUS: case FB_YPLUS: stegaStlPil(nr); break;
            case FB_IDENT: *stlIVal = dlgKnapp[FB_IDENT].markerad; break;
            case FB_ELLIPS: valjForm(0); break;
            case FB_REKT: valjForm(1); break;
            case FB_KONTUR: setFormKontur(dlgKnapp[FB_KONTUR].markerad); break;
            case FB_LAG: case FB_NORMAL: case FB_HOG:
                gSprayburk.intensitet = (uint16_t)(nr - FB_LAG);
                markeraRadio(FB_LAG, 3, nr - FB_LAG);
                break;
            case FB_OKEJ:
                if (spray) getSprayburk();
                val = 1;
                continue;
            case FB_AVBRYT: val = 0; continue;
            default: break;
        }
        const int f = gCheckEditRutor(dlgFalt, 2);
        if (f >= 0) editeraStl(f);
        if (avbrytMedEsc()) val = 0;
    }
    if (val == 0) {
        if (spray) std::memcpy(&gSprayburk, &sparSpray, sizeof gSprayburk);
        else gPensel = sparPensel;
    }
    gSuddaWorkDialog();
}

}  // namespace

void pensel() { formDialog(STL_PENSEL); }

void sprayburk() { formDialog(STL_SPRAY); }

void getSprayburk() {
    gHideMouse();
    gSprayburk.size = 0;
    for (int dy = -20; dy <= 20; dy++)
        for (int dx = -20; dx <= 20; dx++)
            if (getpixel(93 + dx, 67 + dy) == 255 && gSprayburk.size < kSprayKoorMax) {
                gSprayburk.koor[gSprayburk.size] = {(int8_t)dx, (int8_t)dy};
                gSprayburk.size++;
            }
    gShowMouse();
}

// ==== [SECTION] cut method: klippMetod

namespace {

enum { KM_XMINUS, KM_XPLUS, KM_YMINUS, KM_YPLUS, KM_IDENT, KM_NORMAL, KM_KRYMP, KM_STANS,
       KM_OKEJ, KM_AVBRYT, KM_KNAPPAR };
static_assert((int)KM_XMINUS == (int)STL_XMINUS && (int)KM_YPLUS == (int)STL_YPLUS);

const knappStruct klippMall[] = {
    gPilMall(74, 122, gPilL),  gPilMall(134, 122, gPilR),
    gPilMall(74, 142, gPilL),  gPilMall(134, 142, gPilR),
    gCheckMall(162, 132, 17, kIdentiska),
    gRadioMall(107, 42, 16, "Normal"), gRadioMall(107, 62, 16, "Krymp till AF\x84rg"),
    gRadioMall(107, 82, 16, "Stans"),
    gKnappMall(kOkejX, kKnappY, 6, kOkej), gKnappMall(kAvbrytX, kKnappY, 6, kAvbryt),
};
static_assert(sizeof klippMall / sizeof klippMall[0] == KM_KNAPPAR);

}  // namespace

void klippMetod() {
    kopieraKnappar(klippMall, KM_KNAPPAR);
    const klippMetodStruct spar = gKlippMetod;
    oppnaStl(STL_STANS, &stansIVal, 92, 122, 142, 3);
    dlgKnapp[KM_IDENT].markerad = stansIVal ? 1 : 0;
    if (gKlippMetod.mode <= 2) dlgKnapp[KM_NORMAL + gKlippMetod.mode].markerad = 1;

    gHideMouse();
    gRitaWorkDialog("Klipp Metod");
    skrivEtikett(59, 112, "Stans Storlek");
    skrivEtikett(59, 126, "X:");
    skrivEtikett(59, 146, "Y:");
    gRitaKnappar(dlgKnapp, KM_KNAPPAR);
    visaStl();
    gShowMouse();

    int val = -1;
    while (val < 0) {
        const int nr = gCheckKnappar(dlgKnapp, KM_KNAPPAR);
        switch (nr) {
            case KM_XMINUS: case KM_XPLUS: case KM_YMINUS: case KM_YPLUS: stegaStlPil(nr); break;
            case KM_IDENT: stansIVal = dlgKnapp[KM_IDENT].markerad; break;
            case KM_NORMAL: case KM_KRYMP: case KM_STANS:
                gKlippMetod.mode = (uint8_t)(nr - KM_NORMAL);
                markeraRadio(KM_NORMAL, 3, nr - KM_NORMAL);
                break;
            case KM_OKEJ: val = 1; continue;
            case KM_AVBRYT: val = 0; continue;
            default: break;
        }
        const int f = gCheckEditRutor(dlgFalt, 2);
        if (f >= 0) editeraStl(f);
        if (avbrytMedEsc()) val = 0;
    }
    if (val == 0) gKlippMetod = spar;
    gSuddaWorkDialog();
}

// ==== [SECTION] fill pattern: patternFill setPatFillNr ritaPattern ritaBPattern ritaMPattern
// checkPat checkMPat

namespace {

enum { PF_MINUS, PF_PLUS, PF_OKEJ, PF_AVBRYT, PF_KNAPPAR };

const knappStruct patternMall[] = {
    gPilMall(112, 234, gPilL), gPilMall(164, 234, gPilR),
    gKnappMall(kOkejX, kKnappY, 6, kOkej), gKnappMall(kAvbrytX, kKnappY, 6, kAvbryt),
};
static_assert(sizeof patternMall / sizeof patternMall[0] == PF_KNAPPAR);

// Grid of the 32 patterns: cell n at (101 + 23*(n%8), 45 + 23*(n/8)), 20x20; the hit area
// includes the gaps, each belonging to the cell above and to the left of it.
constexpr int kGridX = 101, kGridY = 45, kGridPitch = 23;
constexpr int kGridHitX1 = 100, kGridHitY1 = 44, kGridHitX2 = 282, kGridHitY2 = 134;
// Pixel editor: cell (r, c) is the bar (112+8c, 159+8r)-(117+8c, 164+8r).
constexpr int kMPatX = 112, kMPatY = 159, kMPatPitch = 8;
constexpr int kMPatHitX1 = 111, kMPatHitY1 = 158, kMPatHitX2 = 174, kMPatHitY2 = 221;

fillPatternStruct sparPattern;

const char* monster(int n) { return reinterpret_cast<const char*>(gFillPattern.pattern[n]); }

void ritaPattern(int n) {
    const int x = kGridX + kGridPitch * (n % 8), y = kGridY + kGridPitch * (n / 8);
    gHideMouse();
    setcolor(255);
    rectangle(x, y, x + 19, y + 19);
    setfillpattern(monster(n), 255);
    bar(x + 2, y + 2, x + 17, y + 17);
    gShowMouse();
}

void ritaBPattern() {
    gHideMouse();
    setfillpattern(monster(gFillPattern.nr), 255);
    bar(207, 159, 268, 220);
    gShowMouse();
}

void ritaMPattern() {
    const uint8_t* p = gFillPattern.pattern[gFillPattern.nr];
    gHideMouse();
    for (int r = 0; r < 8; r++)
        for (int c = 0; c < 8; c++) {
            const int x = kMPatX + kMPatPitch * c, y = kMPatY + kMPatPitch * r;
            setfillstyle(SOLID_FILL, (p[r] >> (7 - c)) & 1 ? 255 : 0);
            bar(x, y, x + 5, y + 5);
        }
    gShowMouse();
}

// The clamp operation of the pattern number; the new pattern is shown in editor and preview.
int setPatFillNr(int nr) {
    nr = klamma(nr, 0, 31);
    gFillPattern.nr = (uint8_t)nr;
    gHideMouse();
    satEnabled(&dlgKnapp[PF_MINUS], nr > 0);
    satEnabled(&dlgKnapp[PF_PLUS], nr < 31);
    skrivFalt(0, nr);
    ritaMPattern();
    ritaBPattern();
    gShowMouse();
    return nr;
}

void stegaPatFillPil(int nr) {
    int steg = 0;
    do setPatFillNr(gFillPattern.nr + (nr == PF_MINUS ? -1 : 1));
    while (gVantaPilSteg(&dlgKnapp[nr], ++steg));
}

void editeraPatFill() {
    int res;
    do {
        res = gEdit(&dlgFalt[0]);
        setPatFillNr(std::atoi(dlgFalt[0].text));
    } while (res != 0);
}

bool iGridden(int x, int y) {
    return x >= kGridHitX1 && x <= kGridHitX2 && y >= kGridHitY1 && y <= kGridHitY2;
}

bool iEditorn(int x, int y) {
    return x >= kMPatHitX1 && x <= kMPatHitX2 && y >= kMPatHitY1 && y <= kMPatHitY2;
}

void checkPat() {
    if (gGetMouseBtn() == 0 || !iGridden(gMx, gMy)) return;
    const int n = (gMx - kGridHitX1) / kGridPitch + 8 * ((gMy - kGridHitY1) / kGridPitch);
    if (n != gFillPattern.nr) setPatFillNr(n);
}

// Inverts the cell under the pointer, then waits while the pointer stays on it with a
// button down, so that a drag inverts each cell it enters once.
void checkMPat() {
    if (gGetMouseBtn() == 0 || !iEditorn(gMx, gMy)) return;
    const int c = (gMx - kMPatHitX1) / kMPatPitch, r = (gMy - kMPatHitY1) / kMPatPitch;
    gFillPattern.pattern[gFillPattern.nr][r] ^= (uint8_t)(0x80 >> c);
    gHideMouse();
    ritaMPattern();
    ritaBPattern();
    ritaPattern(gFillPattern.nr);
    gShowMouse();
    for (;;) {
        gDoMouseThing();
        if (gGetMouseBtn() == 0 || !iEditorn(gMx, gMy)) return;
        if ((gMx - kMPatHitX1) / kMPatPitch != c || (gMy - kMPatHitY1) / kMPatPitch != r) return;
    }
}

}  // namespace

void patternFill() {
    kopieraKnappar(patternMall, PF_KNAPPAR);
    std::memcpy(&sparPattern, &gFillPattern, sizeof sparPattern);
    oppnaFalt(0, 130, 234, 2);

    gHideMouse();
    gRitaWorkDialog("M\x94nsterfyll");
    gRitaDialog(93, 37, 289, 141);
    gRitaDialog(105, 152, 180, 227);
    gRitaDialog(200, 152, 275, 227);
    setfillstyle(SOLID_FILL, 0);
    bar(98, 42, 284, 136);
    bar(110, 157, 175, 222);
    bar(205, 157, 270, 222);
    for (int n = 0; n < 32; n++) ritaPattern(n);
    skrivEtikett(49, 238, "M\x94nster:");
    gRitaKnappar(dlgKnapp, PF_KNAPPAR);
    gRitaEditRutor(dlgFalt, 1);
    setPatFillNr(gFillPattern.nr);
    gShowMouse();

    int val = -1;
    while (val < 0) {
        gDoMouseThing();
        checkPat();
        checkMPat();
        switch (gCheckKnappar(dlgKnapp, PF_KNAPPAR)) {
            case PF_MINUS: stegaPatFillPil(PF_MINUS); break;
            case PF_PLUS: stegaPatFillPil(PF_PLUS); break;
            case PF_OKEJ: val = 1; continue;
            case PF_AVBRYT: val = 0; continue;
            default: break;
        }
        if (gCheckEditRutor(dlgFalt, 1) == 0) editeraPatFill();
        if (avbrytMedEsc()) val = 0;
    }
    if (val == 0) std::memcpy(&gFillPattern, &sparPattern, sizeof gFillPattern);
    gSuddaWorkDialog();
}

// ==== [SECTION] paste method and text: modeDialog klistraMetod text

namespace {

// The text dialog has buttons 0..12, the paste dialog also the outline check box.
enum { KL_OP, KL_FARG = KL_OP + 8, KL_OKEJ = KL_FARG + 3, KL_AVBRYT, KL_TEXT_ANT,
       KL_KONTUR = KL_TEXT_ANT, KL_KNAPPAR };

const knappStruct klistraMall[] = {
    gRadioMall(102, 42, 8, "Move"),      gRadioMall(102, 62, 8, "Xor"),
    gRadioMall(102, 82, 8, "Or"),        gRadioMall(102, 102, 8, "And"),
    gRadioMall(202, 42, 8, "Not Move"),  gRadioMall(202, 62, 8, "Not Xor"),
    gRadioMall(202, 82, 8, "Not Or"),    gRadioMall(202, 102, 8, "Not And"),
    gRadioMall(111, 132, 17, "Rita A- och BF\x84rg"),
    gRadioMall(111, 152, 17, "Rita enbart AF\x84rg"),
    gRadioMall(111, 172, 17, "Rita enbart BF\x84rg"),
    gKnappMall(kOkejX, kKnappY, 6, kOkej), gKnappMall(kAvbrytX, kKnappY, 6, kAvbryt),
    gCheckMall(111, 202, 17, kVisaKontur),
};
static_assert(sizeof klistraMall / sizeof klistraMall[0] == KL_KNAPPAR);

enum { MODE_KLISTRA, MODE_TEXT };

int getMode(int dlg) { return dlg == MODE_KLISTRA ? gKlistraMetod.mode : gTextStyle.mode; }

void putMode(int dlg, int mode) {
    if (dlg == MODE_KLISTRA) gKlistraMetod.mode = (int16_t)mode;
    else gTextStyle.mode = (uint16_t)mode;
}

// Copies the field into the text record, always terminated.
void taTextFalt() {
    std::memcpy(gTextStyle.txt, textFaltText, kTextMaxLen);
    gTextStyle.txt[kTextMaxLen] = '\0';
}

void editeraText() {
    int res;
    do {
        res = gEdit(&dlgFalt[0]);
        taTextFalt();
    } while (res != 0);
}

void modeDialog(int dlg) {
    const bool klistra = dlg == MODE_KLISTRA;
    const int ant = klistra ? KL_KNAPPAR : KL_TEXT_ANT;
    kopieraKnappar(klistraMall, ant);
    const klistraMetodStruct sparKlistra = gKlistraMetod;
    textStyleStruct sparText;
    std::memcpy(&sparText, &gTextStyle, sizeof sparText);

    const int mode = getMode(dlg);
    if (mode >= 0 && mode < 24) {
        dlgKnapp[KL_OP + mode % 8].markerad = 1;
        dlgKnapp[KL_FARG + mode / 8].markerad = 1;
    }
    if (klistra) dlgKnapp[KL_KONTUR].markerad = gKlistraMetod.kontur & 1;
    if (!klistra) {
        std::memcpy(textFaltText, gTextStyle.txt, kTextMaxLen);
        textFaltText[kTextMaxLen] = '\0';
        dlgFalt[0] = {44, 212, kTextMaxLen, textFaltText, 1, -1};
    }

    gHideMouse();
    gRitaWorkDialog(klistra ? "Klistra Metod" : "Text");
    gRitaKnappar(dlgKnapp, ant);
    if (!klistra) {
        skrivEtikett(37, 202, "Text:");
        gRitaEditRutor(dlgFalt, 1);
        gRitaEditTexter(dlgFalt, 1);
    }
    gShowMouse();

    int val = -1;
    while (val < 0) {
        const int nr = gCheckKnappar(dlgKnapp, ant);
        if (nr >= KL_OP && nr < KL_OP + 8) {
            putMode(dlg, 8 * (getMode(dlg) / 8) + nr - KL_OP);
            markeraRadio(KL_OP, 8, nr - KL_OP);
        } else if (nr >= KL_FARG && nr < KL_FARG + 3) {
            putMode(dlg, 8 * (nr - KL_FARG) + getMode(dlg) % 8);
            markeraRadio(KL_FARG, 3, nr - KL_FARG);
        }
        switch (nr) {
            case KL_KONTUR: gKlistraMetod.kontur = dlgKnapp[KL_KONTUR].markerad; break;
            case KL_OKEJ:
                if (!klistra) {
                    gTextStyle.xLen = (int16_t)(textwidth(gTextStyle.txt) - 1);
                    gTextStyle.yLen = (int16_t)textheight(gTextStyle.txt);
                }
                val = 1;
                continue;
            case KL_AVBRYT: val = 0; continue;
            default: break;
        }
        if (!klistra && gCheckEditRutor(dlgFalt, 1) == 0) editeraText();
        if (avbrytMedEsc()) val = 0;
    }
    if (val == 0) {
        if (klistra) gKlistraMetod = sparKlistra;
        else std::memcpy(&gTextStyle, &sparText, sizeof gTextStyle);
    }
    gSuddaWorkDialog();
}

}  // namespace

void klistraMetod() { modeDialog(MODE_KLISTRA); }

void text() { modeDialog(MODE_TEXT); }

// ==== [SECTION] menu: gFirstInitRitvalThings gInitRitvalThings gCheckRitvalThings
// gCheckRitvalKeyb doRitvalKnapp

namespace {

enum { RV_PENSEL, RV_SPRAYBURK, RV_MONSTERFYLL, RV_KLIPP, RV_KLISTRA, RV_PALETT, RV_TEXT,
       RV_KNAPPAR };

knappStruct ritvalKnapp[] = {
    // x    y   len  text                just typ ned ena mark akt auto
    {365, 287, 14, "Pensel",             0,   0,  0,  1,  0,   0,  0},
    {365, 307, 14, "Sprayburk",          0,   0,  0,  1,  0,   0,  0},
    {365, 347, 14, "M\x94nsterfyll",     0,   0,  0,  1,  0,   0,  0},
    {494, 287, 14, "Klipp Metod",        0,   0,  0,  1,  0,   0,  0},
    {494, 307, 14, "Klistra Metod",      0,   0,  0,  1,  0,   0,  0},
    {365, 367, 14, "Palett",             0,   0,  0,  1,  0,   0,  0},
    {494, 347, 14, "Text",               0,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof ritvalKnapp / sizeof ritvalKnapp[0] == RV_KNAPPAR);

// Hot keys in button order, either case.
const char ritvalTangent[RV_KNAPPAR] = {'E', 'S', 'M', 'C', 'K', 'L', 'T'};

// Every work dialog covers the magnified view: the tool outline under the pointer is taken
// away first, undo is forgotten and the arrow cursor shown.
void doRitvalKnapp(int nr) {
    if (nr < 0 || nr >= RV_KNAPPAR || !ritvalKnapp[nr].enabled) return;
    gSuddaRKBkFuncs();
    gDisableUndo();
    if (gMouseTyp != MOUSE_NORMAL) gSetMouseTyp(MOUSE_NORMAL);
    switch (nr) {
        case RV_PENSEL: pensel(); break;
        case RV_SPRAYBURK: sprayburk(); break;
        case RV_MONSTERFYLL: patternFill(); break;
        case RV_KLIPP: klippMetod(); break;
        case RV_KLISTRA: klistraMetod(); break;
        case RV_PALETT: gPalett(); break;
        case RV_TEXT: text(); break;
        default: break;
    }
}

}  // namespace

void gFirstInitRitvalThings() {
    penselIVal = 1;
    sprayIVal = 1;
    stansIVal = 1;
}

void gInitRitvalThings() { gRitaKnappar(ritvalKnapp, RV_KNAPPAR); }

void gCheckRitvalThings() { doRitvalKnapp(gCheckKnappar(ritvalKnapp, RV_KNAPPAR)); }

void gCheckRitvalKeyb(int ext, int ch) {
    if (ext) return;
    for (int i = 0; i < RV_KNAPPAR; i++)
        if (ch == ritvalTangent[i] || ch == ritvalTangent[i] - 'A' + 'a') {
            doRitvalKnapp(i);
            return;
        }
}
