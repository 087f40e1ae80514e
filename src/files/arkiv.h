// arkiv — the file menu "Arkiv": windows, clips, palettes, files and directories.
// Entry points: gFirstInitArkivThings, gInitArkivThings, gCheckArkivThings, gCheckArkivKeyb.
// Calls display/, ui/, files/, edit/.
#pragma once

void gFirstInitArkivThings();          // once at start
void gInitArkivThings();               // the menu becomes current: draws its buttons
void gCheckArkivThings();              // each pass: polls its buttons
void gCheckArkivKeyb(int ext, int ch); // each key: its hot keys, either case

// Whether a clip image exists (1) or not (0): the clip functions are enabled or disabled.
void gEnDisArkivClip(int enable);
