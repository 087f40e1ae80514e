// bildfunc — the image-function menu "Bildfunktioner": flip, rotate and clip info
// (bildfunc.cpp), colour replacement and palette packing (nyansera.cpp). Every function is a
// work dialog that shows the clip alone in the window area and takes the result back as the clip.
// Entry points: gFirstInitBildfuncThings, gInitBildfuncThings, gCheckBildfuncThings,
// gCheckBildfuncKeyb, gEnDisBildfuncClip. Calls display/, ui/, palette/, edit/, files/arkiv,
// files/hostname.
#pragma once
#include <cstdint>

#include "ui/knapp.h"

void gFirstInitBildfuncThings();          // once at start
void gInitBildfuncThings();               // the menu becomes current: draws its buttons
void gCheckBildfuncThings();              // each pass: polls its buttons
void gCheckBildfuncKeyb(int ext, int ch); // each key: its hot keys, either case

// Whether a clip image exists (1) or not (0): the clip functions are enabled or disabled.
void gEnDisBildfuncClip(int enable);

// [SECTION] menu (bildfunc.cpp)

enum { BF_VAND, BF_NYANSERA, BF_PACKA, BF_INFO, BF_ROTERA, BF_KNAPPAR };

extern knappStruct bildfuncKnapp[BF_KNAPPAR];  // the menu's buttons, enabled while a clip exists

// Runs function nr (BF_...) as a user's click does; a disabled one does nothing.
void doBildfuncKnapp(int nr);

// [SECTION] the frame shared by the five functions (bildfunc.cpp)

struct klippRektStruct { int x1, y1, x2, y2; };  // screen rectangle, inclusive

extern klippRektStruct bfRekt;  // where the (transformed) clip is shown in the window area

void oppnaRam();         // window area -> window buffer, then the clip alone, centred
void visaKlipp();        // the untransformed clip again, in its starting rectangle
void taKlipp(int fel);   // the rectangle becomes the clip; fel = internal error if too big
void stangRam();         // the window's picture back, the work dialog removed
// Enables or disables a button, redrawn only when its state changes.
void satEnabled(knappStruct* knapp, bool enabled);

// [SECTION] colour replacement and packing (nyansera.cpp)

struct nyansListaStruct {
    uint16_t nu;  // the colour to replace, 0..255
    uint16_t ny;  // its replacement, 0..255
};

constexpr int kMaxNyanser = 7;

extern nyansListaStruct nyansLista[kMaxNyanser];  // the replacement pairs, kept for the run
extern int16_t antNyanser;                        // pairs in the list, 1..7
extern int16_t nyansNr;                           // the selected pair, 0..antNyanser-1

void nyansera();  // the dialog "Nyansera"
void packaPal();  // the dialog "Packa Palett"
