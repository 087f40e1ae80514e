// mouse — the pointer and the program's own 16x16 software cursor, drawn straight into video
// memory with the pixels under it saved and restored. gShowMouse/gHideMouse nest; only the
// outermost pair touches the screen. The cursor moves only when a poll calls gDoMouseThing.
// Entry points: gInitMouse, gDoMouseThing, gGetMouseBtn, gShowMouse, gHideMouse,
// gSetMouseTyp, gSetMinMaxMousePos, gMoveMousePos. Calls host/, display/divasm, ui/dialog.
#include "display/mouse.h"

#include "display/divasm.h"
#include "host/host.h"
#include "ui/dialog.h"

int16_t gMx, gMy;
int16_t gAntMBut;
uint8_t gMouseTyp;
int16_t mouseShowFlag = -1;

// [SECTION] Shapes

static const mouseMaskStruct mouseTypNormalMask = {
    {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF, 0x00FF, 0x007F,
     0x003F, 0x001F, 0x000F, 0x00FF, 0x10FF, 0x787F, 0xF87F, 0xFC7F},
    {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00, 0x7E00, 0x7F00,
     0x7F80, 0x7FC0, 0x7E00, 0x4600, 0x0600, 0x0300, 0x0300, 0x0000}};
static const mouseMaskStruct mouseTypWindowMask = {
    {0xF8FF, 0xE03F, 0xC01F, 0x800F, 0x800F, 0x0007, 0x0007, 0x0007,
     0x800F, 0x800F, 0xC007, 0xE003, 0xF8C1, 0xFFE0, 0xFFF0, 0xFFF8},
    {0x0000, 0x0700, 0x18C0, 0x2020, 0x2220, 0x4210, 0x4D90, 0x4210,
     0x2220, 0x2060, 0x18F0, 0x0738, 0x001C, 0x000E, 0x0006, 0x0000}};
static const mouseMaskStruct mouseTypMagnify0Mask = {
    {0xF83F, 0xF83F, 0xF83F, 0xF83F, 0xF83F, 0x0001, 0x0001, 0x0001,
     0x0001, 0x0001, 0xF83F, 0xF83F, 0xF83F, 0xF83F, 0xF83F, 0xFFFF},
    {0x0000, 0x0380, 0x0280, 0x0280, 0x0280, 0x0280, 0x7EFC, 0x4004,
     0x7EFC, 0x0280, 0x0280, 0x0280, 0x0280, 0x0380, 0x0000, 0x0000}};
static const mouseMaskStruct mouseTypMagnify1Mask = {
    {0xFFFF, 0xFEFF, 0xF83F, 0xF01F, 0xF00F, 0x9007, 0x8007, 0x8007,
     0x8007, 0x8007, 0x8007, 0xC007, 0xC007, 0xE00F, 0xE00F, 0xFFFF},
    {0x0000, 0x0100, 0x06C0, 0x0AA0, 0x0AB0, 0x6AA8, 0x5AA8, 0x4828,
     0x4808, 0x4808, 0x4008, 0x2008, 0x2008, 0x1010, 0x1010, 0x0000}};
static const mouseMaskStruct mouseScrollUppDownMask = {
    {0xFFFF, 0xEFEF, 0xC7C7, 0x8383, 0x0101, 0x0101, 0xC7C7, 0xC7C7,
     0xC7C7, 0x0101, 0x0101, 0x8383, 0xC7C7, 0xEFEF, 0xFFFF, 0xFFFF},
    {0x0000, 0x0000, 0x1010, 0x3838, 0x7C7C, 0x1010, 0x1010, 0x1010,
     0x1010, 0x1010, 0x7C7C, 0x3838, 0x1010, 0x0000, 0x0000, 0x0000}};
static const mouseMaskStruct mouseScrollLeftRightMask = {
    {0xF39F, 0xE38F, 0xC007, 0x8003, 0xC007, 0xE38F, 0xF39F, 0xFFFF,
     0xF39F, 0xE38F, 0xC007, 0x8003, 0xC007, 0xE38F, 0xF39F, 0xFFFF},
    {0x0000, 0x0820, 0x1830, 0x3FF8, 0x1830, 0x0820, 0x0000, 0x0000,
     0x0000, 0x0820, 0x1830, 0x3FF8, 0x1830, 0x0820, 0x0000, 0x0000}};

// [SECTION] Cursor state

static const mouseMaskStruct* mouseMask = &mouseTypNormalMask;  // the current shape
static int mouseHotX, mouseHotY;      // hot spot of the current shape inside its cell
static int mouseX, mouseY;            // screen position of the visible part's top-left pixel
static int mouseXstart, mouseYstart;  // first visible mask column and row
static int mouseXlen, mouseYlen;      // size of the visible part, 0..16

// The visible part of the cursor cell for the pointer at (gMx, gMy), cut at the screen edges.
static void setMouseVar() {
    mouseX = gMx - mouseHotX;
    mouseY = gMy - mouseHotY;
    mouseXlen = mouseYlen = 16;
    mouseXstart = mouseYstart = 0;
    if (mouseX < 0) {
        mouseXstart = -mouseX < 16 ? -mouseX : 16;
        mouseXlen = 16 - mouseXstart;
        mouseX = 0;
    }
    if (mouseY < 0) {
        mouseYstart = -mouseY < 16 ? -mouseY : 16;
        mouseYlen = 16 - mouseYstart;
        mouseY = 0;
    }
    if (mouseX + mouseXlen > kScreenW) mouseXlen = mouseX < kScreenW ? kScreenW - mouseX : 0;
    if (mouseY + mouseYlen > kScreenH) mouseYlen = mouseY < kScreenH ? kScreenH - mouseY : 0;
}

static void suddaMouse() {
    gSetVesaMouseBlock(mouseX, mouseY, mouseXlen);
    gSuddaVesaMouse(mouseXlen, mouseYlen);
}

static void ritaMouse() {
    setMouseVar();
    gSetVesaMouseBlock(mouseX, mouseY, mouseXlen);
    gGetVesaMouseBkgnd(mouseXlen, mouseYlen);
    gRitaVesaMouse(mouseMask->screen, mouseMask->cursor, mouseXstart, mouseYstart, mouseXlen, mouseYlen);
}

// Moves the shown cursor to (gMx, gMy) with the current shape.
static void redrawMouse() {
    if (mouseShowFlag < 0) return;
    gGetOrgVgaBlock();
    suddaMouse();
    ritaMouse();
    gSetOrgVgaBlock();
}

static void readMousePos() {
    int x, y;
    hostMouseRead(&x, &y);
    gMx = (int16_t)x;
    gMy = (int16_t)y;
}

// [SECTION] Entry points

void gInitMouse() {
    const int buttons = hostMouseButtonCount();
    if (buttons == 0) gDoInitError(1);
    mouseShowFlag = -1;
    gAntMBut = (int16_t)buttons;
    gSetMinMaxMousePos(0, kScreenW - 1, 0, kScreenH - 1);
    gSetMouseTyp(MOUSE_NORMAL);
}

void gDoMouseThing() {
    int x, y;
    hostMouseRead(&x, &y);
    if (x == gMx && y == gMy) return;
    gMx = (int16_t)x;
    gMy = (int16_t)y;
    redrawMouse();
}

int gGetMouseBtn() {
    int x, y;
    return hostMouseRead(&x, &y);
}

void gShowMouse() {
    mouseShowFlag++;
    if (mouseShowFlag != 0) return;
    gGetOrgVgaBlock();
    ritaMouse();
    gSetOrgVgaBlock();
}

void gHideMouse() {
    mouseShowFlag--;
    if (mouseShowFlag != -1) return;
    gGetOrgVgaBlock();
    suddaMouse();
    gSetOrgVgaBlock();
}

void gSetMouseTyp(int t) {
    switch (t) {
    case MOUSE_NORMAL:           mouseMask = &mouseTypNormalMask;       mouseHotX = 0; mouseHotY = 0; break;
    case MOUSE_WINDOW:           mouseMask = &mouseTypWindowMask;       mouseHotX = 6; mouseHotY = 6; break;
    case MOUSE_MAGNIFY0:         mouseMask = &mouseTypMagnify0Mask;     mouseHotX = 7; mouseHotY = 7; break;
    case MOUSE_MAGNIFY1:         mouseMask = &mouseTypMagnify1Mask;     mouseHotX = 7; mouseHotY = 8; break;
    case MOUSE_SCROLL_UPDOWN:    mouseMask = &mouseScrollUppDownMask;   mouseHotX = 7; mouseHotY = 7; break;
    case MOUSE_SCROLL_LEFTRIGHT: mouseMask = &mouseScrollLeftRightMask; mouseHotX = 7; mouseHotY = 7; break;
    default: gDoIntError(8);
    }
    gMouseTyp = (uint8_t)t;
    redrawMouse();
}

void gSetMinMaxMousePos(int xmin, int xmax, int ymin, int ymax) {
    hostMouseRange(xmin, xmax, ymin, ymax);
    readMousePos();
    redrawMouse();
}

void gMoveMousePos(int x, int y) {
    hostMouseWarp(x, y);
    readMousePos();
    redrawMouse();
}
