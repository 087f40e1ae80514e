// window — the twelve image windows A-L: the current one is the window area of the screen,
// the others wait in swap files with their palette, colour blocks and background colour: the
// record files of the session (edit/session) while it runs, else anonymous files. Also the
// window frame, the letter buttons and the position indicator of the view.
// Entry points: gInitWinVar, gCheckWinThings, gInitNewWindow, gCloseWindow, gCloseAllWindows,
// gCheckWinSave, gGetWindow, gRitaWindow, gMoveWinPosInd, gRitaWinPosInd, gLoadSessionWindows,
// gSparaSessionPost.
// Calls display/, ui/knapp, ui/dialog, palette/, edit/ritkmd (undo), edit/magnify (the outline),
// edit/session.
#pragma once
#include <cstdint>
#include <cstdio>

#include "ui/knapp.h"

constexpr int kMaxWin = 12;           // windows A-L
constexpr int kSwapRecordSize = 70186;  // bytes of a swap record

struct winDataStruct {
    FILE* stream;     // the window's swap file, nullptr when it has none
    uint8_t forlorad; // 1 when a save was given up: the record is out of date for good
    int32_t postNr;   // its record file PX#####.SWP in the session, 0 for an anonymous file
};

extern uint8_t gWinNr;                  // current window 0..11, 255 before the first
extern uint8_t gAntWin;                 // open windows 0..12, always indices 0..gAntWin-1
extern uint8_t* gWinPtr;                // window buffer: image block of the window area
extern winDataStruct winData[kMaxWin];  // per window its swap file
extern int16_t gWinX, gWinY;            // top-left window pixel shown in the magnified view
extern knappStruct winNrKnapp[kMaxWin]; // the letter buttons; the current one is disabled

void gInitWinVar();            // allocates the window buffer, draws the frame and indicator
void gCheckWinThings();        // main-loop poll: view drags, the letter buttons, and the
                               // current window's record written after a pause
int gInitNewWindow();          // opens a new window after the last; 0 nothing done, else done
void gCloseWindow();           // closes the current window when more than one is open
void gCloseAllWindows();       // closes every swap file; no window is open afterwards
int gCheckWinSave();           // 1 if the current window may be left, 0 if the user cancelled
void gGetWindow();             // window area -> window buffer
void gRitaWindow();            // window buffer -> window area
void gMoveWinPosInd(int x, int y);  // moves the view to (x, y) and redraws it
void gRitaWinPosInd();         // draws the position indicator in colour 255
// At start, after gStartSession: the windows of the session it brought back (gSessionHamtad)
// open as A, B, ... in their order, a damaged record skipped with message 201, and the one
// that was current is current again. Returns how many windows are open.
int gLoadSessionWindows();
// The current window's record from the screen to its session file through the safe replace,
// unless the file holds it already. Returns 1 when it was written; a failure ends recovery
// for the run (gGeUppSession).
int gSparaSessionPost();

int saveWindow();              // current window -> its swap file; 0 cancelled, 2 go on
void loadWindow();             // the current window's swap file -> screen and palette
void ritaWinNrKnappar();       // draws the open windows' letter buttons
void checkWinNrKnapp();        // polls the letter buttons and switches windows
void checkWinMouse();          // drags of the view in the window area and on the indicator
void suddaWinPosInd();         // erases the position indicator
