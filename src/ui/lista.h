// lista — the scrolling list of the file manager and the project manager: 15 rows in a sunken
// box, a scroll track with its thumb beside them and an arrow button above and below the
// track; rows pressed and taken, the thumb dragged, the track paged, the arrows held, the
// cursor keys. The panel that shows a list keeps its count and its top row in its own record
// and says what a row shows; every move of the list goes through gSetListaNr.
// Entry points: gRitaLista, gSetListaNr, gCheckListaRad, gCheckListaBar, gListaPil,
// gCheckListaKeyb, gListaDbClick. Calls display/, ui/knapp, ui/dialog, host/ (clock).
#pragma once
#include <cstdint>

#include "ui/knapp.h"

constexpr int kListaRader = 15;   // visible rows
constexpr int kListaBarMin = 66;  // highest top edge of the thumb; the lowest is 174
constexpr int kListaRadLen = 40;  // bytes a row text may take

// One list: where it stands, its panel's arrows and counts, and its rows' text. The rows and
// the track share the panel's vertical geometry (rows from y 52 on a 10-pixel pitch, the track
// from 63 to 187); only the columns differ.
struct listaStruct {
    int16_t x1, x2;      // left and right edge of the rows' sunken box (y 47 to 203)
    int16_t radX;        // left edge of the row texts
    int16_t barX1;       // left edge of the 11-pixel thumb; the track is 3 pixels wider a side
    knappStruct* upp;    // the arrow above the track
    knappStruct* ner;    // the arrow below it
    int* ant;            // entries in the list
    int* maxNr;          // largest top row: *ant - 15, not below 0
    int* topNr;          // entry in the first visible row
    int* barYPos;        // top edge of the thumb, 66..174
    // The text of entry nr (0 <= nr < *ant) into rad, at most radLen - 1 characters. The one
    // thing the list asks of its panel; *topNr already names the top row shown.
    void (*radText)(int nr, char* rad, int radLen);
};

// The sunken box of the rows and the track, empty.
void gRitaLista(const listaStruct* l);
// Shows the list from entry nr (brought within 0..*maxNr) in the first row: arrows enabled as
// there is more above or below, rows, thumb. Sets *topNr and returns it.
int gSetListaNr(listaStruct* l, int nr);
// A button pressed on a row shows it pressed while the pointer stays on it; released there,
// the row's entry is returned. -1 when no row was taken.
int gCheckListaRad(listaStruct* l);
// The thumb dragged (the list follows on release) or the track pressed beside it (a page of
// 15 rows, repeated while the button stays down).
void gCheckListaBar(listaStruct* l);
// An arrow was pressed: one row up (steg -1) or down (steg 1), repeated while it is held.
void gListaPil(listaStruct* l, int steg);
// A waiting key: Home, Up, PgUp, End, Down, PgDn move the list. Returns any other character
// for the panel (Esc 27), 0 for no key or an extended one.
int gCheckListaKeyb(listaStruct* l);
// The double-click period of a taken row: while *cnt is above 0 it counts down by the clock
// ticks since *oldClock. Called once at the end of every poll of the panel.
void gListaDbClick(int* cnt, long* oldClock);
