// bildfunc — the image-function menu "Bildfunktioner": flip, rotate, clip info, shade, pack.
// Entry points: gFirstInitBildfuncThings, gInitBildfuncThings, gCheckBildfuncThings, gCheckBildfuncKeyb.
// Calls display/, ui/, edit/.
#pragma once

void gFirstInitBildfuncThings();          // once at start
void gInitBildfuncThings();               // the menu becomes current: draws its buttons
void gCheckBildfuncThings();              // each pass: polls its buttons
void gCheckBildfuncKeyb(int ext, int ch); // each key: its hot keys, either case

// Whether a clip image exists (1) or not (0): the clip functions are enabled or disabled.
void gEnDisBildfuncClip(int enable);
