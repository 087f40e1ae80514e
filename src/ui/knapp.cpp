// knapp — push buttons, check boxes, radio buttons, one-line edit fields and the modal line
// editor. Panels keep the controls in static tables; a poll returns an index or -1.
// Entry points: gInitKnappEdit, gSetKnappColors, gSetEditColors, gRitaKnappar, gCheckKnappar,
// gMarkeraKnapp, gVantaPilSteg, gRitaEditRutor, gRitaEditTexter, gCheckEditRutor, gEdit.
// Calls display/graph, display/mouse, host/ (clock and keyboard), ui/dialog (internal errors).
#include "ui/knapp.h"

#include <cstring>

#include "display/graph.h"
#include "display/mouse.h"
#include "host/host.h"
#include "ui/dialog.h"

knappColStruct knappCol;
editColStruct editCol;
int16_t insFlag = 1;
const knappColStruct gStandardKnappColors = {0, 254, 255, 253, 0};
const editColStruct gStandardEditColors = {255, 0, 254, 253, 0};

namespace {

constexpr int kBlinkTicks = 8;       // half period of the edit cursor, in clock ticks
constexpr int kInsertCursor = 169;   // font glyph: bar in rows 5 and 6
constexpr int kOverwriteCursor = 170;  // font glyph: block in rows 0..6
constexpr int kForstaTicks = 10, kUpprepTicks = 2;  // arrow repeat: first, then each

// Extended scan codes the line editor knows.
enum { SCAN_SHIFT_TAB = 15, SCAN_HOME = 71, SCAN_LEFT = 75, SCAN_RIGHT = 77, SCAN_END = 79,
       SCAN_INSERT = 82, SCAN_DELETE = 83 };

void ritaLinje(int color, int x1, int y1, int x2, int y2)
{
    setcolor(color);
    line(x1, y1, x2, y2);
}

// Every second pixel of rows y1..y2, columns x1..x2, shifted by one on odd rows.
void ritaGraRaster(int x1, int y1, int x2, int y2, int color)
{
    for (int y = y1; y <= y2; y++)
        for (int x = x1 + ((y - y1) & 1); x <= x2; x += 2)
            putpixel(x, y, color);
}

}  // namespace

// [SECTION] colours and start-up

void gSetKnappColors(knappColStruct colors) { knappCol = colors; }

void gSetEditColors(editColStruct colors) { editCol = colors; }

void gInitKnappEdit()
{
    gSetKnappColors(gStandardKnappColors);
    gSetEditColors(gStandardEditColors);
    insFlag = 1;
}

// [SECTION] button drawing: ritaKnapp, ritaKropp, ritaCheckBox, ritaRadioBox, gRitaKnappar

namespace {

void ritaCheckBox(const knappStruct* k)
{
    int x = k->x, y = k->y;
    setcolor(knappCol.ram);
    rectangle(x, y, x + 14, y + 14);
    ritaLinje(knappCol.glans, x + 1, y + 1, x + 13, y + 1);
    line(x + 1, y + 2, x + 1, y + 13);
    ritaLinje(knappCol.skugga, x + 2, y + 13, x + 13, y + 13);
    line(x + 13, y + 2, x + 13, y + 12);
    setfillstyle(SOLID_FILL, knappCol.bkgnd);
    bar(x + 2, y + 2, x + 12, y + 12);
    if (k->markerad) {
        setcolor(knappCol.text);
        line(x + 2, y + 2, x + 12, y + 12);
        line(x + 3, y + 2, x + 12, y + 11);
        line(x + 2, y + 3, x + 11, y + 12);
        line(x + 12, y + 2, x + 2, y + 12);
        line(x + 11, y + 2, x + 2, y + 11);
        line(x + 12, y + 3, x + 3, y + 12);
    }
}

void ritaRadioBox(const knappStruct* k)
{
    int cx = k->x + 7, cy = k->y + 7;
    setcolor(knappCol.ram);
    setfillstyle(SOLID_FILL, knappCol.bkgnd);
    fillellipse(cx, cy, 7, 7);
    setcolor(knappCol.glans);
    arc(cx, cy, 0, 180, 6);
    if (k->markerad) {
        setcolor(knappCol.text);
        setfillstyle(SOLID_FILL, knappCol.text);
        fillellipse(cx, cy, 3, 3);
    }
}

// The body: raised or pressed frame, face, label, and the grey raster when disabled.
void ritaKropp(const knappStruct* k, int bx)
{
    int y = k->y;
    int w = k->len * 8 + 8;
    int xe = bx + w, ye = y + 14;

    setcolor(knappCol.ram);
    rectangle(bx, y, xe, ye);
    setfillstyle(SOLID_FILL, knappCol.bkgnd);
    if (!k->nedtryckt) {
        ritaLinje(knappCol.glans, bx + 1, y + 1, xe - 1, y + 1);
        line(bx + 1, y + 2, bx + 1, ye - 1);
        ritaLinje(knappCol.skugga, bx + 2, ye - 1, xe - 1, ye - 1);
        line(xe - 1, y + 2, xe - 1, ye - 2);
        bar(bx + 2, y + 2, xe - 2, ye - 2);
    } else {
        ritaLinje(knappCol.skugga, bx + 1, y + 1, xe - 1, y + 1);
        line(bx + 1, y + 1, bx + 1, ye - 1);
        bar(bx + 2, y + 2, xe - 1, ye - 1);
    }

    const char* text = k->text ? k->text : "";
    int tx = k->justering ? bx + w / 2 + 1 - textwidth(text) / 2 : bx + 5;
    int ty = y + 4;
    if (k->nedtryckt) {
        tx++;
        ty++;
    }
    setcolor(knappCol.text);
    outtextxy(tx, ty, text);

    if (!k->enabled)
        ritaGraRaster(bx + 2, y + 2, xe - 2, ye - 2, knappCol.bkgnd);
}

}  // namespace

void ritaKnapp(knappStruct* knapp)
{
    gHideMouse();
    int bx = knapp->x;
    switch (knapp->typ) {
    case 0:
        break;
    case 1:
        ritaCheckBox(knapp);
        bx += 16;
        break;
    case 2:
        ritaRadioBox(knapp);
        bx += 16;
        break;
    default:
        gDoIntError(1);
    }
    ritaKropp(knapp, bx);
    gShowMouse();
}

void gRitaKnappar(knappStruct* knapp, int knappAnt)
{
    gHideMouse();
    for (int i = 0; i < knappAnt; i++)
        ritaKnapp(&knapp[i]);
    gShowMouse();
}

// [SECTION] button behaviour: checkKnapp, gCheckKnappar, gMarkeraKnapp
//
// Press, release and capture rules of gCheckKnappar (ritaKnapp only draws the state):
//
//   aktivering    | mouse goes down over it    | while held                   | release / leaving
//   --------------+----------------------------+------------------------------+--------------------
//   0 on release  | drawn pressed; the poll    | moving off pops it up (-1),  | released over it:
//                 | keeps the mouse until the  | moving back on presses it    | pops up, reported
//                 | button goes up (modal)     | again                        | once; elsewhere: -1
//   1 on press    | drawn pressed, reported    | reported on every poll while | pops up on the next
//                 | at once                    | the mouse is over it         | poll, not reported
//
// A disabled button ignores the mouse. After a report, automarkering marks the button.

namespace {

// Hit area: the body including its right and bottom frame, and the box in front of it.
bool checkKnapp(const knappStruct* k)
{
    int xe = k->x + k->len * 8 + (k->typ == 0 ? 8 : 24);
    return gMx >= k->x && gMx <= xe && gMy >= k->y && gMy <= k->y + 14;
}

}  // namespace

int gCheckKnappar(knappStruct* knapp, int knappAnt)
{
    int result = -1;
    gDoMouseThing();
    for (int i = 0; i < knappAnt; i++) {
        knappStruct* k = &knapp[i];
        if (checkKnapp(k) && gGetMouseBtn() != 0 && k->enabled) {
            result = i;
            if (!k->nedtryckt) {
                k->nedtryckt = 1;
                ritaKnapp(k);
            }
            if (k->aktivering == 0) {
                while (gGetMouseBtn() != 0) {
                    gDoMouseThing();
                    bool inne = checkKnapp(k);
                    if (inne && !k->nedtryckt) {
                        k->nedtryckt = 1;
                        ritaKnapp(k);
                        result = i;
                    } else if (!inne && k->nedtryckt) {
                        k->nedtryckt = 0;
                        ritaKnapp(k);
                        result = -1;
                    }
                }
                if (result >= 0) {
                    k->nedtryckt = 0;
                    ritaKnapp(k);
                }
            }
            if (result >= 0 && k->automarkering)
                gMarkeraKnapp(knapp, knappAnt, result);
        } else if (k->nedtryckt) {
            k->nedtryckt = 0;
            ritaKnapp(k);
        }
    }
    return result;
}

void gMarkeraKnapp(knappStruct* knapp, int knappAnt, int nr)
{
    if (nr < 0 || nr >= knappAnt)
        return;
    knappStruct* k = &knapp[nr];
    switch (k->typ) {
    case 0:
        k->markerad = !k->markerad;
        break;
    case 1:
        k->markerad = !k->markerad;
        ritaKnapp(k);
        break;
    case 2:
        gHideMouse();
        for (int i = 0; i < knappAnt; i++) {
            if (i == nr) {
                knapp[i].markerad = 1;
                ritaKnapp(&knapp[i]);
            } else if (knapp[i].typ == 2 && knapp[i].markerad) {
                knapp[i].markerad = 0;
                ritaKnapp(&knapp[i]);
            }
        }
        gShowMouse();
        break;
    default:
        gDoIntError(3);
    }
}

bool gVantaPilSteg(knappStruct* pil, int stegNr)
{
    // Step n falls due 10 + 2(n-1) ticks after the first, counted from the first rather than
    // from the previous one, so the steps follow the time held also when the clock moves by
    // several ticks between two looks.
    static long forstaSteg = 0;
    if (stegNr <= 1)
        forstaSteg = hostClock();
    const long due = forstaSteg + kForstaTicks + kUpprepTicks * (stegNr - 1L);
    for (;;) {
        gCheckKnappar(pil, 1);
        if (!pil->nedtryckt)
            return false;
        if (hostClock() >= due)
            return true;
    }
}

// [SECTION] edit fields: ritaEditRuta, ritaEditText, checkEditRuta, getCurPos, gRitaEditRutor,
// gRitaEditTexter, gCheckEditRutor

namespace {

int editXe(const editStruct* e) { return e->x + e->len * 8 + 16; }

int textLangd(const editStruct* e) { return static_cast<int>(std::strlen(e->text)); }

// A sunken well with an empty face.
void ritaEditRuta(const editStruct* e)
{
    int x = e->x, y = e->y, xe = editXe(e), ye = y + 14;
    gHideMouse();
    setcolor(editCol.ram);
    rectangle(x, y, xe, ye);
    ritaLinje(editCol.skugga, x + 1, y + 1, xe - 1, y + 1);
    line(x + 1, y + 1, x + 1, ye - 1);
    ritaLinje(editCol.glans, xe - 1, y + 1, xe - 1, ye - 1);
    line(x + 1, ye - 1, xe - 1, ye - 1);
    setfillstyle(SOLID_FILL, editCol.bkgnd);
    bar(x + 2, y + 2, xe - 2, ye - 2);
    gShowMouse();
}

void ritaEditText(const editStruct* e)
{
    int x = e->x, y = e->y, xe = editXe(e);
    gHideMouse();
    setfillstyle(SOLID_FILL, editCol.bkgnd);
    bar(x + 2, y + 2, xe - 2, y + 12);
    setcolor(editCol.text);
    outtextxy(x + 5, y + 4, e->text);
    if (!e->enabled)
        ritaGraRaster(x + 2, y + 2, xe - 2, y + 12, editCol.bkgnd);
    gShowMouse();
}

bool checkEditRuta(const editStruct* e)
{
    return e->enabled && gMx >= e->x && gMx <= editXe(e) && gMy >= e->y && gMy <= e->y + 14;
}

// Index of the character gap under the mouse, 0 .. text length.
int getCurPos(const editStruct* e)
{
    int p = (gMx - e->x - 4) / 8;
    if (p < 0)
        p = 0;
    int n = textLangd(e);
    if (p > n)
        p = n;
    return p;
}

}  // namespace

void gRitaEditRutor(editStruct* edit, int editAnt)
{
    gHideMouse();
    for (int i = 0; i < editAnt; i++)
        ritaEditRuta(&edit[i]);
    gShowMouse();
}

void gRitaEditTexter(editStruct* edit, int editAnt)
{
    gHideMouse();
    for (int i = 0; i < editAnt; i++)
        ritaEditText(&edit[i]);
    gShowMouse();
}

int gCheckEditRutor(editStruct* edit, int editAnt)
{
    gDoMouseThing();
    if (gGetMouseBtn() == 0)
        return -1;
    for (int i = 0; i < editAnt; i++) {
        if (checkEditRuta(&edit[i])) {
            edit[i].curPos = static_cast<int16_t>(getCurPos(&edit[i]));
            return i;
        }
    }
    return -1;
}

// [SECTION] line editor: ritaSuddaCursor, checkEditMouse, taEmotTecken, gEdit

namespace {

void ritaTecken(int x, int y, int c, int color)
{
    char s[2] = {static_cast<char>(c), 0};
    setcolor(color);
    outtextxy(x, y, s);
}

// flag 1 draws the cursor over the character at curPos and returns 0; flag 0 removes it and
// returns 1. The return value is the action of the next blink.
int ritaSuddaCursor(int flag, const editStruct* e)
{
    int cx = e->x + 5 + e->curPos * 8, cy = e->y + 4;
    int glyf = insFlag ? kInsertCursor : kOverwriteCursor;
    bool harTecken = e->curPos < textLangd(e);
    int tecken = harTecken ? static_cast<uint8_t>(e->text[e->curPos]) : 0;
    gHideMouse();
    if (flag) {
        if (harTecken)
            ritaTecken(cx, cy, tecken, editCol.bkgnd);
        ritaTecken(cx, cy, glyf, editCol.text);
    } else {
        ritaTecken(cx, cy, glyf, editCol.bkgnd);
        if (harTecken)
            ritaTecken(cx, cy, tecken, editCol.text);
    }
    gShowMouse();
    return flag ? 0 : 1;
}

// A press outside the field (or on a disabled one) ends the edit like Enter: returns true.
// A press inside moves the cursor there; *action is the next blink's action (0 = showing).
bool checkEditMouse(editStruct* e, int* action)
{
    gDoMouseThing();
    if (gGetMouseBtn() == 0)
        return false;
    if (!checkEditRuta(e))
        return true;
    int p = getCurPos(e);
    if (p != e->curPos) {
        if (*action == 0)
            ritaSuddaCursor(0, e);
        e->curPos = static_cast<int16_t>(p);
        *action = ritaSuddaCursor(1, e);
    }
    return false;
}

// A printable code at curPos in the current mode; false when it does not fit.
bool taEmotTecken(editStruct* e, int c)
{
    int n = textLangd(e);
    int p = e->curPos;
    if (insFlag) {
        if (n >= e->len)
            return false;
        std::memmove(e->text + p + 1, e->text + p, n - p + 1);
        e->text[p] = static_cast<char>(c);
    } else if (p >= n) {
        if (n >= e->len)
            return false;
        e->text[p] = static_cast<char>(c);
        e->text[p + 1] = 0;
    } else {
        e->text[p] = static_cast<char>(c);
    }
    e->curPos++;
    return true;
}

}  // namespace

int gEdit(editStruct* edit)
{
    if (edit->text == nullptr) {
        edit->curPos = -1;
        return 0;
    }
    if (edit->curPos < 0 || edit->curPos > textLangd(edit))
        edit->curPos = static_cast<int16_t>(textLangd(edit));

    int result = 0;
    for (;;) {
        int action = ritaSuddaCursor(1, edit);
        int blinkCnt = kBlinkTicks;
        long tid = hostClock();
        int key = 0;
        bool utokad = false;
        bool musSlut = false;

        for (;;) {
            long nu = hostClock();
            if (nu != tid) {
                long steg = nu - tid;
                tid = nu;
                if (steg > 2 * kBlinkTicks)  // a long stall: keep only the phase
                    steg = 2 * kBlinkTicks + steg % (2 * kBlinkTicks);
                while (steg > 0) {
                    long d = steg < blinkCnt ? steg : blinkCnt;
                    blinkCnt -= static_cast<int>(d);
                    steg -= d;
                    if (blinkCnt == 0) {
                        action = ritaSuddaCursor(action, edit);
                        blinkCnt = kBlinkTicks;
                    }
                }
            }
            if (checkEditMouse(edit, &action)) {
                musSlut = true;
                break;
            }
            if (hostKbhit()) {
                key = hostGetch();
                if (key == 0) {
                    utokad = true;
                    key = hostGetch();
                }
                break;
            }
        }

        if (action == 0)
            ritaSuddaCursor(0, edit);
        if (musSlut) {
            result = 0;
            break;
        }

        int n = textLangd(edit);
        if (utokad) {
            bool slut = false;
            switch (key) {
            case SCAN_SHIFT_TAB:
                result = -1;
                slut = true;
                break;
            case SCAN_HOME:
                edit->curPos = 0;
                break;
            case SCAN_LEFT:
                if (edit->curPos > 0)
                    edit->curPos--;
                break;
            case SCAN_RIGHT:
                if (edit->curPos < n)
                    edit->curPos++;
                break;
            case SCAN_END:
                edit->curPos = static_cast<int16_t>(n);
                break;
            case SCAN_INSERT:
                insFlag = !insFlag;
                break;
            case SCAN_DELETE:
                if (edit->curPos < n) {
                    std::memmove(edit->text + edit->curPos, edit->text + edit->curPos + 1,
                                 n - edit->curPos);
                    ritaEditText(edit);
                }
                break;
            default:
                break;
            }
            if (slut)
                break;
            continue;
        }

        if (key == 9) {
            result = 1;
            break;
        }
        if (key == 13) {
            result = 0;
            break;
        }
        switch (key) {
        case 8:
            if (edit->curPos > 0) {
                edit->curPos--;
                std::memmove(edit->text + edit->curPos, edit->text + edit->curPos + 1,
                             n - edit->curPos);
                ritaEditText(edit);
            }
            break;
        case 27:
            edit->text[0] = 0;
            edit->curPos = 0;
            ritaEditText(edit);
            break;
        default:
            if (key >= 32 && key <= 165 && taEmotTecken(edit, key))
                ritaEditText(edit);
            break;
        }
    }
    edit->curPos = -1;
    return result;
}
