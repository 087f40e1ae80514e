// disk — the program's own image and palette file formats and the icon file.
// Entry points: gLoadPXIconer. Calls display/, palette/, shell/misc.
#pragma once
#include <cstdint>

constexpr int kPXIconAnt = 38;        // image blocks in the icon file
extern uint8_t* gPXIcon[kPXIconAnt];  // the icons as image blocks; null when not loaded

void gLoadPXIconer();  // reads the icon file beside the program
