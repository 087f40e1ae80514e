// mouse — the pointer and the program's own 16x16 software cursor, drawn straight into video
// memory with its background saved and restored; gShowMouse/gHideMouse nest.
// Entry points: gInitMouse, gDoMouseThing, gGetMouseBtn, gShowMouse, gHideMouse,
// gSetMouseTyp, gSetMinMaxMousePos, gMoveMousePos. Calls host/, display/divasm, ui/dialog.
#pragma once
#include <cstdint>

struct mouseMaskStruct {
    uint16_t screen[16];  // 1 = transparent; bit 15 is the leftmost column
    uint16_t cursor[16];  // where not transparent: 1 = colour 255, 0 = colour 0
};

enum { MOUSE_NORMAL = 0, MOUSE_WINDOW = 1, MOUSE_MAGNIFY0 = 2, MOUSE_MAGNIFY1 = 3,
       MOUSE_SCROLL_UPDOWN = 4, MOUSE_SCROLL_LEFTRIGHT = 5 };

extern int16_t gMx, gMy;       // pointer position (the hot spot) as last read
extern int16_t gAntMBut;       // number of mouse buttons
extern uint8_t gMouseTyp;      // current cursor shape 0..5
extern int16_t mouseShowFlag;  // -1 hidden, 0 and up shown (extra show calls)

void gInitMouse();
void gDoMouseThing();
int gGetMouseBtn();
void gShowMouse();
void gHideMouse();
void gSetMouseTyp(int t);
void gSetMinMaxMousePos(int xmin, int xmax, int ymin, int ymax);
void gMoveMousePos(int x, int y);
