// divasm — the two routines that write video memory directly instead of through the graphics
// device: the magnified view's blit and the software cursor's pixels. Both leave the device's
// state unchanged. Entry points: gRitaMagnify, gGetOrgVgaBlock, gSetOrgVgaBlock and the
// cursor routines used by display/mouse. Calls host/.
#pragma once
#include <cstdint>

extern uint8_t MAGNIFY[40 * 40];  // the 40x40 source pixels of the magnified view

// Redraws the magnified view from the 40x40 square of the window area whose top-left pixel
// is (x, y) in window coordinates: source pixel (x+i, y+j) fills the 6x6 square at screen
// (32+8i, 20+8j); the grid columns and rows between the squares are never written.
void gRitaMagnify(int x, int y);

// Video memory is linear on the host, so there are no banks to save; these remain so that
// callers keep their bracketing.
void gGetOrgVgaBlock();
void gSetOrgVgaBlock();

// Cursor pixels: the visible part of a cursor at screen (x, y), w x h pixels.
extern uint8_t MOUSEBKGND[256];
void gSetVesaMouseBlock(int x, int y, int w);
void gGetVesaMouseBkgnd(int w, int h);
void gSuddaVesaMouse(int w, int h);
void gRitaVesaMouse(const uint16_t* screenMask, const uint16_t* cursorMask, int xs, int ys, int w, int h);
