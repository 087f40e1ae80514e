// lista — the scrolling list of the file manager and the project manager. The panel owns the
// counts and the texts; this file owns how the list looks and moves: rows, thumb, paging,
// arrow and key steps, the pressed row and the double-click period.
// Entry points: see lista.h. Calls display/graph, display/mouse, ui/knapp, ui/dialog (frames),
// host/ (clock).
#include "ui/lista.h"

#include "display/graph.h"
#include "display/mouse.h"
#include "host/host.h"
#include "ui/dialog.h"

namespace {

// The vertical geometry both lists share, screen pixels.
constexpr int kListY1 = 47, kListY2 = 203;        // the rows' sunken box
constexpr int kListHitY1 = 50, kListHitY2 = 200;  // the rows' hit range, exclusive
constexpr int kRadY = 52, kRadSteg = 10;
constexpr int kTrackY1 = 63, kTrackY2 = 187;
constexpr int kBarBredd = 10, kBarHojd = 10;      // the thumb spans barX1 .. barX1 + 10
constexpr int kBarMax = 174, kBarBotten = 184;
constexpr float kBarSpann = kBarMax - kListaBarMin;  // the thumb's travel, 108 pixels

constexpr int kRepeatForst = 10, kRepeatSedan = 2;  // arrow and paging repeat, clock ticks
constexpr int kColRad = 255, kColRadNere = 253;

enum { SCAN_HOME = 71, SCAN_UP = 72, SCAN_PGUP = 73, SCAN_END = 79, SCAN_DOWN = 80,
       SCAN_PGDN = 81 };

int trackX1(const listaStruct* l) { return l->barX1 - 3; }
int trackX2(const listaStruct* l) { return l->barX1 + kBarBredd + 3; }

bool iListan(const listaStruct* l, int x, int y)
{
    return x > l->x1 && x < l->x2 && y > kListHitY1 && y < kListHitY2;
}

bool paKnapp(const knappStruct* k)
{
    return gMx >= k->x && gMx <= k->x + k->len * 8 + 8 && gMy >= k->y && gMy <= k->y + 14;
}

}  // namespace

// [SECTION] drawing: skrivRad, skrivAllaRader, countBarPos, ritaScrollBar, satPil

namespace {

// Entry nr in visible row r, in colour col.
void skrivRad(const listaStruct* l, int r, int nr, int col)
{
    if (r < 0 || r >= kListaRader || nr < 0 || nr >= *l->ant)
        return;
    char rad[kListaRadLen];
    rad[0] = 0;
    l->radText(nr, rad, sizeof rad);
    int y = kRadY + kRadSteg * r;
    gHideMouse();
    setfillstyle(SOLID_FILL, 0);
    bar(l->x1 + 2, y, l->x2 - 2, y + 7);
    setcolor(col);
    outtextxy(l->radX, y, rad);
    gShowMouse();
}

void skrivAllaRader(const listaStruct* l, int start)
{
    gHideMouse();
    gSuddaLowDialogInne(l->x1, kListY1, l->x2, kListY2);
    for (int r = 0; r < kListaRader && start + r < *l->ant; r++)
        skrivRad(l, r, start + r, kColRad);
    gShowMouse();
}

void countBarPos(const listaStruct* l, int nr)
{
    if (*l->ant > kListaRader) {
        float q = static_cast<float>(nr) / static_cast<float>(*l->ant - kListaRader);
        *l->barYPos = static_cast<int>(q * kBarSpann + static_cast<float>(kListaBarMin));
    } else {
        *l->barYPos = kListaBarMin;
    }
}

void ritaScrollBar(const listaStruct* l, int col)
{
    gHideMouse();
    if (col <= 0) {
        gSuddaLowDialogInne(trackX1(l), kTrackY1, trackX2(l), kTrackY2);
        gShowMouse();
        return;
    }
    int x1 = l->barX1, x2 = l->barX1 + kBarBredd;
    int y1 = *l->barYPos, y2 = *l->barYPos + kBarHojd;
    if (*l->maxNr == 0) {
        y1 = kListaBarMin;
        y2 = kBarBotten;
    }
    setcolor(255);
    line(x1, y1, x2, y1);
    line(x1, y1, x1, y2);
    setcolor(253);
    line(x2, y1 + 1, x2, y2);
    line(x1 + 1, y2, x2, y2);
    setfillstyle(SOLID_FILL, 254);
    bar(x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    gShowMouse();
}

// An arrow is redrawn only when its state changes.
void satPil(knappStruct* k, bool enabled)
{
    if (k->enabled == (enabled ? 1 : 0))
        return;
    k->enabled = enabled ? 1 : 0;
    k->nedtryckt = 0;
    ritaKnapp(k);
}

void flyttaTummen(const listaStruct* l, int y)
{
    gHideMouse();
    ritaScrollBar(l, 0);
    *l->barYPos = y;
    ritaScrollBar(l, 1);
    gShowMouse();
}

}  // namespace

// [SECTION] entry points

void gRitaLista(const listaStruct* l)
{
    gHideMouse();
    gRitaLowDialog(l->x1, kListY1, l->x2, kListY2);
    gRitaLowDialog(trackX1(l), kTrackY1, trackX2(l), kTrackY2);
    gShowMouse();
}

int gSetListaNr(listaStruct* l, int nr)
{
    if (nr > *l->maxNr)
        nr = *l->maxNr;
    if (nr < 0)
        nr = 0;
    *l->topNr = nr;
    gHideMouse();
    satPil(l->upp, nr > 0);
    satPil(l->ner, nr < *l->maxNr);
    skrivAllaRader(l, nr);
    ritaScrollBar(l, 0);
    countBarPos(l, nr);
    ritaScrollBar(l, 1);
    gShowMouse();
    return nr;
}

int gCheckListaRad(listaStruct* l)
{
    gDoMouseThing();
    if (gGetMouseBtn() == 0 || !iListan(l, gMx, gMy))
        return -1;
    int r = (gMy - kListHitY1) / kRadSteg;
    int nr = *l->topNr + r;
    if (nr >= *l->ant)
        return -1;
    skrivRad(l, r, nr, kColRadNere);
    bool nere = true;
    while (gGetMouseBtn() != 0) {
        gDoMouseThing();
        bool pa = iListan(l, gMx, gMy) && (gMy - kListHitY1) / kRadSteg == r;
        if (pa != nere) {
            nere = pa;
            skrivRad(l, r, nr, nere ? kColRadNere : kColRad);
        }
    }
    if (!nere)
        return -1;
    skrivRad(l, r, nr, kColRad);
    return nr;
}

// The thumb follows the pointer and the list follows on release; the track above or below
// it pages by 15 rows, repeated after 10 ticks and then every 2 while the button stays down,
// counted from the first page, so the pages follow the time held on any machine.
void gCheckListaBar(listaStruct* l)
{
    gDoMouseThing();
    if (*l->maxNr <= 0 || gGetMouseBtn() == 0)
        return;
    if (gMx < l->barX1 || gMx > l->barX1 + kBarBredd || gMy < kListaBarMin || gMy > kBarBotten)
        return;
    const int bar = *l->barYPos;
    if (gMy >= bar && gMy < bar + kBarHojd + 1) {
        int grepp = gMy - bar, start = bar;
        while (gGetMouseBtn() != 0) {
            gDoMouseThing();
            int y = gMy - grepp;
            y = y < kListaBarMin ? kListaBarMin : y > kBarMax ? kBarMax : y;
            if (y != *l->barYPos)
                flyttaTummen(l, y);
        }
        int nr = static_cast<int>((*l->ant - kListaRader) *
                                      ((*l->barYPos - kListaBarMin) / static_cast<double>(kBarSpann)) +
                                  0.5);
        if (nr == *l->topNr && *l->barYPos != start)
            nr += *l->barYPos > start ? 1 : -1;
        gSetListaNr(l, nr);
        return;
    }
    int steg = gMy < bar ? -kListaRader : kListaRader;
    const knappStruct* pil = steg < 0 ? l->upp : l->ner;
    if (pil->enabled)
        gSetListaNr(l, *l->topNr + steg);
    const long forsta = hostClock();
    for (long n = 0; gGetMouseBtn() != 0;) {
        gDoMouseThing();
        if (hostClock() >= forsta + kRepeatForst + kRepeatSedan * n) {
            if (pil->enabled)
                gSetListaNr(l, *l->topNr + steg);
            n++;
        }
    }
}

// One row at once, again after 10 ticks and then every 2 while the arrow is held; the arrow
// shows released while the pointer is off it.
void gListaPil(listaStruct* l, int steg)
{
    knappStruct* k = steg < 0 ? l->upp : l->ner;
    gSetListaNr(l, *l->topNr + steg);
    // Time off the arrow does not count towards the next step.
    long forsta = hostClock(), senast = forsta;
    for (long n = 0; gGetMouseBtn() != 0;) {
        gDoMouseThing();
        bool pa = paKnapp(k) && k->enabled;
        if (pa != (k->nedtryckt != 0)) {
            k->nedtryckt = pa ? 1 : 0;
            ritaKnapp(k);
        }
        const long nu = hostClock();
        if (!pa)
            forsta += nu - senast;
        senast = nu;
        if (pa && nu >= forsta + kRepeatForst + kRepeatSedan * n) {
            gSetListaNr(l, *l->topNr + steg);
            n++;
        }
    }
    if (k->nedtryckt) {
        k->nedtryckt = 0;
        ritaKnapp(k);
    }
}

int gCheckListaKeyb(listaStruct* l)
{
    if (!hostKbhit())
        return 0;
    const int ch = hostGetch();
    if (ch != 0)
        return ch;
    const bool upp = l->upp->enabled, ner = l->ner->enabled;
    const int top = *l->topNr;
    switch (hostGetch()) {
    case SCAN_HOME:
        if (upp)
            gSetListaNr(l, 0);
        break;
    case SCAN_UP:
        if (upp)
            gSetListaNr(l, top - 1);
        break;
    case SCAN_PGUP:
        if (upp)
            gSetListaNr(l, top - kListaRader);
        break;
    case SCAN_END:
        if (ner)
            gSetListaNr(l, *l->maxNr);
        break;
    case SCAN_DOWN:
        if (ner)
            gSetListaNr(l, top + 1);
        break;
    case SCAN_PGDN:
        if (ner)
            gSetListaNr(l, top + kListaRader);
        break;
    default:
        break;
    }
    return 0;
}

void gListaDbClick(int* cnt, long* oldClock)
{
    long nu = hostClock();
    if (*cnt > 0 && nu != *oldClock) {
        long gatt = nu - *oldClock;
        *cnt = gatt >= *cnt || gatt < 0 ? 0 : *cnt - static_cast<int>(gatt);
        *oldClock = nu;
    }
}
