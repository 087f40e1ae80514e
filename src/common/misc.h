// misc — the shared helpers of every level: waits, file magics, the dialog key poll, the bit
// masks and the arrow labels; and the program's shared values, which the shell sets at start-up
// and every module may read: its files, the window area's image size, the drives, the version
// and the current sub-menu. Entry points: gWait, gShortWait, gSetHeader, gCheckHeader,
// gCheckWDKeyb, gMakeCfgDir. Calls host/ and the C library.
#pragma once
#include <cstdint>

extern char gPilL[2], gPilR[2], gPilU[2], gPilD[2];  // arrow glyphs 0x11, 0x10, 0x1E, 0x1F
extern uint8_t gBits[8];                              // 1, 2, 4, ..., 128

void gWait(int n);                 // n clock ticks of 1/18.2 s, sleeping
void gShortWait(unsigned us);      // us microseconds (16-bit)
void gSetHeader(char* dst, const char* name);
int gCheckHeader(const void* data, const char* name);
int gCheckWDKeyb();                // Esc 1, "F"/"f" 2, else 0

// [SECTION] the program's shared values (set by the shell at start-up)

extern char gProgPath[4096];        // the program's own directory, ending with "/"
extern char gIconPath[4128];        // PXICONER.PX: beside the program, else installed data
extern char gCfgPath[4128];         // PX.CFG: beside the program, else the user's config dir
extern char gDefCfgPath[4128];      // the installed default PX.CFG, "" when not installed
extern int8_t gMenyNr;              // current sub-menu: -1 none, 0..4
extern uint16_t gWindowImageSize;   // image-block size of the window area (65286)
extern uint16_t gDriveInfo;         // installed drives: bit 2 = C:
extern char gPXVer[7];              // "v1.14"
constexpr char kPXVer[] = "v1.14";  // the interface's version: on the screens, in the files
extern char gPXDatum[11];           // "1996.03.22"

// Creates the missing directories above gCfgPath (mode 0700) before PX.CFG is written.
void gMakeCfgDir();
