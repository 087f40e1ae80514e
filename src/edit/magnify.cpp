// magnify — the magnified view's edit loop.
// Owns gInitMagVar, gCheckMagThings, gSuddaRKBkFuncs. Calls display/, edit/window, edit/ritkmd.
#include "edit/magnify.h"

#include <cstdlib>

#include "display/graph.h"
#include "display/mouse.h"
#include "shell/layout.h"

int16_t winMx, winMy;
int16_t RX, RY;
int16_t GRX = -1, GRY = -1;
int16_t startX = -1, startY;
int16_t winMxShown = -1, winMyShown = -1;
int16_t relMxShown, relMyShown;
int16_t vldBtn;
int16_t vldCol;
int16_t xorCol;
int16_t subFunc;
int16_t ritatKlart;
int16_t shiftStatus;
uint16_t extShiftSts;
int16_t altDown, ctrlDown;
int16_t oldRK;
int16_t bkFuncsOn = -1;
int16_t klistraCtrl;

void gInitMagVar() {
    gHideMouse();
    setcolor(255);
    rectangle(kMagFrameX1, kMagFrameY1, kMagFrameX2, kMagFrameY2);
    gShowMouse();
}

void gCheckMagThings() {}
void gSuddaRKBkFuncs() {}
void checkMagMouse() {}
void checkRKBkFuncs() {}
void quitRKBkFuncs() {}
void setSidorAttScrolla() {}
void skrivAbsolutaKoor() {}
void suddaAbsolutaKoor() {}
void skrivRelativaKoor() {}
void suddaRelativaKoor() {}
void checkAlt() {}
void checkCtrl() {}
void checkShift() {}
int random(int n) { return 0; }
