// magnify — the magnified view's edit loop: the pointer's cell and coordinate read-outs, the
// current command's outline under the pointer, the modifier keys (Alt = hand, Ctrl, Shift
// constraints) and the stroke loop with edge correction and edge scrolling; the drawing
// functions of a stroke live in edit/ritfunc.cpp, the outlines in edit/kontur.cpp.
// Entry points: gInitMagVar, gCheckMagThings, gSuddaRKBkFuncs, gRitaPensel.
// Calls display/, edit/window, edit/ritkmd, edit/kontur, palette/, tools/ritval, ui/dialog.
#pragma once
#include <cstdint>

// [SECTION] Edit state

extern int16_t winMx, winMy;            // the pointer's cell in window coordinates
extern int16_t RX, RY;                  // drawing position of the current step
extern int16_t GRX, GRY;                // drawing position of the previous step, -1 none
extern int16_t startX, startY;          // start point of a two-point shape, startX -1 none
extern int16_t winMxShown, winMyShown;  // values in the absolute read-out, -1 nothing shown
extern int16_t relMxShown, relMyShown;  // values in the relative read-out
extern int16_t vldBtn;                  // mouse buttons held: bit 0 left, 1 right, 2 middle
extern int16_t vldCol;                  // drawing colour of the pressed button
extern int16_t xorCol;                  // colour of XOR previews: vldCol, or 255 for 0
extern int16_t subFunc;                 // 0 at stroke start, 1 after the first step
extern int16_t ritatKlart;              // 1 when the drawing function has ended the stroke
extern int16_t shiftStatus;             // axis lock: 0 none yet, 1 horizontal, 2 vertical
extern uint16_t extShiftSts;            // the keyboard's extended shift-state word
extern int16_t altDown, ctrlDown;       // 1 while an Alt / a Ctrl key is held
extern int16_t oldRK;                   // the draw command saved while Alt is held
extern int16_t bkFuncsOn;               // outline: -1 off, 1 shown, 0 taken away in a stroke;
                                        // colour picker: the palette number shown, -1 none
extern int16_t klistraCtrl;             // Ctrl state the shown paste outline was drawn with

// Extended shift-state bits.
constexpr uint16_t kShiftHoger = 0x0001, kShiftVanster = 0x0002, kCapsLock = 0x0040;
constexpr uint16_t kCtrlVanster = 0x0100, kAltVanster = 0x0200;
constexpr uint16_t kCtrlHoger = 0x0400, kAltHoger = 0x0800;

// [SECTION] Edit loop (magnify.cpp)

void gInitMagVar();       // start state of the view, draws its frame
void gCheckMagThings();   // main-loop poll: follows the pointer over the view, runs strokes
void gSuddaRKBkFuncs();   // takes the outline away when the pointer is inside the view

void checkMagMouse();
void checkRKBkFuncs();    // shows or moves the current command's outline
void quitRKBkFuncs();     // takes the current command's outline away
void setSidorAttScrolla();  // the pointer's limits during a stroke
void skrivAbsolutaKoor();
void suddaAbsolutaKoor();
void skrivRelativaKoor();
void suddaRelativaKoor();
void checkAlt();
void checkCtrl();
void checkShift();
int random(int n);        // 0 .. n-1 from the standard generator, as r * n / 32768

// [SECTION] Drawing functions of a stroke (ritfunc.cpp)

void funktionNr0();  // tools at the pointer: pen, spray, colour picker, brush, paste, text
void funktionNr1();  // two-point shapes: line, rectangle, filled rectangle, ellipses
void funktionNr2();  // pattern fill, once per press
void funktionNr3();  // the hand: drags the view
void funktionNr4();  // copy and cut into the clip image
void gRitaPensel(int x, int y, int c);  // one brush stamp centred on (x, y) in colour c
