// knapp — push buttons, check boxes, radio buttons and one-line edit fields with the modal
// line editor. Controls are plain records in static tables owned by their panels; a poll
// returns the index of the activated control or -1.
// Entry points: gInitKnappEdit, gRitaKnappar, gCheckKnappar, gMarkeraKnapp, gVantaPilSteg,
// gRitaEditRutor, gRitaEditTexter, gCheckEditRutor, gEdit; the dialogs' table templates
// gPilMall, gKnappMall, gCheckMall, gRadioMall. Calls display/, host/ (clock, keys), ui/dialog.
#pragma once
#include <cstdint>

struct knappStruct {
    int16_t x, y;          // top-left; every control is 15 rows high
    int8_t len;            // label width in characters; body is len*8+8 pixels wide
    const char* text;      // the label (not owned)
    uint8_t justering : 1;     // 0 label 5 px from the left edge, 1 centred
    uint8_t typ : 2;           // 0 push, 1 check box, 2 radio button
    uint8_t nedtryckt : 1;     // drawn pressed in
    uint8_t enabled : 1;       // reacts to the mouse; greyed when 0
    uint8_t markerad : 1;      // checked / selected
    uint8_t aktivering : 1;    // 0 activate on release, 1 on press (auto-repeat)
    uint8_t automarkering : 1; // gCheckKnappar marks it itself after activation
};

// Templates for the dialogs' tables: an arrow acts on press and repeats, a push button acts
// on release with its label centred, a check box marks itself, a radio button is marked by its
// dialog inside its own group.
constexpr knappStruct gPilMall(int16_t x, int16_t y, const char* text)
{
    return {x, y, 1, text, 1, 0, 0, 1, 0, 1, 0};
}
constexpr knappStruct gKnappMall(int16_t x, int16_t y, int8_t len, const char* text)
{
    return {x, y, len, text, 1, 0, 0, 1, 0, 0, 0};
}
constexpr knappStruct gCheckMall(int16_t x, int16_t y, int8_t len, const char* text)
{
    return {x, y, len, text, 0, 1, 0, 1, 0, 0, 1};
}
constexpr knappStruct gRadioMall(int16_t x, int16_t y, int8_t len, const char* text)
{
    return {x, y, len, text, 0, 2, 0, 1, 0, 0, 0};
}

struct editStruct {
    int16_t x, y;          // top-left; box spans x..x+len*8+16, y..y+14
    int16_t len;           // maximum number of characters (buffer holds len+1)
    char* text;            // edited in place, NUL-terminated
    uint8_t enabled : 1;
    int16_t curPos;        // cursor position while edited, -1 at rest
};

struct knappColStruct { int16_t text, bkgnd, glans, skugga, ram; };
struct editColStruct { int16_t text, bkgnd, glans, skugga, ram; };

extern knappColStruct knappCol;  // button colours in force
extern editColStruct editCol;    // edit-field colours in force
extern int16_t insFlag;          // 1 insert mode, 0 overwrite; kept between edits
extern const knappColStruct gStandardKnappColors;
extern const editColStruct gStandardEditColors;

void gInitKnappEdit();
void gSetKnappColors(knappColStruct colors);
void gSetEditColors(editColStruct colors);

void gRitaKnappar(knappStruct* knapp, int knappAnt);
void ritaKnapp(knappStruct* knapp);
int gCheckKnappar(knappStruct* knapp, int knappAnt);
void gMarkeraKnapp(knappStruct* knapp, int knappAnt, int nr);
// Arrow repeat: the caller has made step stegNr of a held arrow; true when the next one is
// due, 10 + 2(n-1) clock ticks after the first step (stegNr 1). The wait polls the arrow
// alone, so a release, leaving it or its becoming disabled ends the repetition at once.
bool gVantaPilSteg(knappStruct* pil, int stegNr);

void gRitaEditRutor(editStruct* edit, int editAnt);
void gRitaEditTexter(editStruct* edit, int editAnt);
int gCheckEditRutor(editStruct* edit, int editAnt);
int gEdit(editStruct* edit);
