// ritkmd — the sixteen draw-command buttons, the descriptors that steer the edit loop, the
// one-step undo of window and clip, and the clip image (the program's clipboard).
// Entry points: gInitRKVar, gCheckRKThings, gCheckRitkmdKeyb, gGetUndoImage, gDisableUndo,
// gGetClipImage, gShowClip, gEndShowClip, gSaveClip, gRestoreClip, gEnableKlistra,
// gDisableKlistra, gSetClipHook.
// Calls display/, ui/dialog, palette/, edit/window, edit/magnify, tools/ritval; the menus
// through the functions they hand over.
#pragma once
#include <cstdint>

constexpr int kRKAnt = 16;   // buttons in the panel
constexpr int kRKUndo = 15;  // the undo button; not a drawing command

// One draw command: how the edit loop and the drawing functions treat a stroke.
struct RKDataStruct {
    uint8_t mouseTyp;           // cursor shape over the view
    uint8_t funcNr;             // drawing function 0..4
    uint8_t subFuncNr;          // variant inside the drawing function
    int8_t bkFuncNr;            // outline shown while hovering, -1 none
    uint16_t skrivRelKoor : 1;  // has a start point: relative read-out shown
    uint16_t shiftMode : 2;     // Shift constraint 0..3
    uint16_t ritScroll : 1;     // 1 = no edge scrolling, pointer kept in the view
    uint16_t repeat : 1;        // 1 = called continuously while a button is held
    uint16_t undo : 2;          // saved at stroke start: bit 0 window, bit 1 clip
    uint16_t kantCheck : 2;     // keep inside the window: 0 none, 1 clip, 2 punch, 3 text
};
static_assert(sizeof(RKDataStruct) == 6, "the bit fields share one 16-bit word");

struct pointStruct {
    int16_t x, y;
};

// One draw-command button.
struct RKKnappStruct {
    pointStruct pos;           // top-left corner
    int16_t enabled;           // 1 = clickable
    const uint8_t* iconPtr;    // 22x22 image block, null without icons
    const uint8_t* disIconPtr; // picture when disabled, null when it has none
};

// An image held in memory as an image block.
struct imageClipStruct {
    uint8_t* ptr;   // buffer of gWindowImageSize bytes
    uint16_t size;  // the block's size as imagesize gives it; 0 = empty
    uint16_t xLen;  // width in pixels
    uint16_t yLen;  // height in pixels
};

extern RKDataStruct gRKData[kRKAnt];      // per command; row 15 (undo) draws nothing
extern RKKnappStruct gRKKnapp[kRKAnt];    // the buttons, in command order
extern uint8_t gRK;                       // current command 0..14 (15 while undo runs)
extern imageClipStruct gClipImage;        // the clip image
extern imageClipStruct undoClipImage;     // the clip image before the last stroke that saved it
extern uint8_t* gUndoImagePtr;            // the window area before the last stroke that saved it
extern uint8_t undoFlag;                  // what the undo data holds: bit 0 window, bit 1 clip
extern uint16_t dbClickCnt;               // clock ticks left for a double click
extern uint32_t oldClock;                 // clock value at the last countdown step

void gInitRKVar();                      // allocates the buffers, draws the panel
void gCheckRKThings();                  // double-click countdown, then the buttons
void gCheckRitkmdKeyb(int ext, int ch); // the draw commands' keys

void gGetUndoImage(int mode);  // saves bit 0 the window area, bit 1 the clip for undo
void gDisableUndo();           // forgets the undo data, disables the undo button
void undo();                   // exchanges the current state with the undo data

// Takes the window rectangle (corners in window coordinates, any order) into the clip image;
// with cut method 1 the corners come back trimmed to the content. Flashes the frame in the
// current colour.
void gGetClipImage(int* x1, int* y1, int* x2, int* y2);
// Shows the clip alone, centred in the window area; returns its screen rectangle. Does
// nothing when the clip is empty.
void gShowClip(int* x1, int* y1, int* x2, int* y2);
// After a dialog that saved the clip gShowClip showed: the clip is taken again from that screen
// rectangle, where it still stands (gReadPXBitmap, which the PX-Bitmap formats are saved from,
// writes over the clip buffer), and the window's picture comes back into the window area.
void gEndShowClip(int x1, int y1, int x2, int y2);
void gSaveClip();       // clip image -> undo clip
void gRestoreClip();    // undo clip -> clip image
void gEnableKlistra();  // a clip exists: paste enabled, menus told
void gDisableKlistra(); // the clip is emptied: paste disabled, menus told
// The menus that have buttons for the clip (Arkiv, Projekt, Bildfunktioner) are above this
// module: each hands over, at its first start, the function that enables (1) or disables (0)
// those buttons, and gEnableKlistra and gDisableKlistra call them in that order. Handing the
// same function again changes nothing.
constexpr int kMaxClipHook = 4;
void gSetClipHook(void (*enDis)(int enable));

void doRKommando(int i, int btn);  // selects command i; btn = mouse buttons, 0 from a key
void ritaRKKnapp(int i);
void ritaRKKnappar();
