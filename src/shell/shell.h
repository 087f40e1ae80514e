// shell — start-up, the main loop, the main menu and the keyboard dispatcher.
// Entry points: gCheckKeyb, gCheckMainKeyb, gRitaPXRuta, gSetRutFill, gRitaScreen,
// gSetProgFiles, gMakeCfgDir.
// Calls every subsystem.
#pragma once
#include <cstdint>

extern char gProgPath[4096];        // the program's own directory, ending with "/"
extern char gIconPath[4128];        // PXICONER.PX: beside the program, else installed data
extern char gCfgPath[4128];         // PX.CFG: beside the program, else the user's config dir
extern char startPath[4096];        // the current directory at start
extern int16_t startDisk;           // the current drive at start (2 = C:)
extern int16_t prgSlut;             // 1 = the user has asked to end
extern int8_t gMenyNr;              // current sub-menu: -1 none, 0..4
extern uint16_t gVesaGranMul, gReadSegment, gWriteSegment;  // fixed on the host
extern uint16_t gWindowImageSize;   // image-block size of the window area (65286)
extern uint16_t gDriveInfo;         // installed drives: bit 2 = C:
extern char gPXVer[7];              // "v1.14"
constexpr char kPXVer[] = "v1.14";  // the interface's version: on the screens, in the files
extern char gPXDatum[11];           // "1996.03.22"

void gCheckKeyb();
void gCheckMainKeyb(int ext, int ch);
void gRitaPXRuta(int x, int y);
void gSetRutFill();
void gRitaScreen();
void setMenyNr(int n);
void doEndPrg();

// Sets gIconPath and gCfgPath from gProgPath. With progDirGiven (--progdir) both files are
// beside the program. Else the icon file is beside it or, when missing there, in dataDir, and
// PX.CFG is beside it unless its directory is binDir (the installed program) or not writable:
// then $XDG_CONFIG_HOME/pixora/PX.CFG, or ~/.config/pixora/PX.CFG.
void gSetProgFiles(bool progDirGiven, const char* dataDir, const char* binDir);
// Creates the missing directories above gCfgPath (mode 0700) before PX.CFG is written.
void gMakeCfgDir();

// The program: start-up, the main loop and the orderly end. Returns the exit status.
int pixoraMain(int argc, char** argv);
