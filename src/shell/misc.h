// misc — small shared helpers of the shell: waits, file magics, the dialog key poll, the bit
// masks and the arrow labels. Entry points: gWait, gShortWait, gSetHeader, gCheckHeader,
// gCheckWDKeyb. Calls host/.
#pragma once
#include <cstdint>

extern char gPilL[2], gPilR[2], gPilU[2], gPilD[2];  // arrow glyphs 0x11, 0x10, 0x1E, 0x1F
extern uint8_t gBits[8];                              // 1, 2, 4, ..., 128

void gWait(int n);                 // n clock ticks of 1/18.2 s, sleeping
void gShortWait(unsigned us);      // us microseconds (16-bit)
void gSetHeader(char* dst, const char* name);
int gCheckHeader(const void* data, const char* name);
int gCheckWDKeyb();                // Esc 1, "F"/"f" 2, else 0
