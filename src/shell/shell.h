// shell — start-up, the main loop, the main menu and the keyboard dispatcher.
// Entry points: gCheckKeyb, gCheckMainKeyb, gRitaPXRuta, gSetRutFill, gRitaScreen.
// Calls every subsystem.
#pragma once
#include <cstdint>

extern char gProgPath[4096];        // the program's own directory, ending with "/"
extern char startPath[4096];        // the current directory at start
extern int16_t startDisk;           // the current drive at start (2 = C:)
extern int16_t prgSlut;             // 1 = the user has asked to end
extern int8_t gMenyNr;              // current sub-menu: -1 none, 0..4
extern uint16_t gVesaGranMul, gReadSegment, gWriteSegment;  // fixed on the host
extern uint16_t gWindowImageSize;   // image-block size of the window area (65286)
extern uint16_t gDriveInfo;         // installed drives: bit 2 = C:
extern char gPXVer[7];              // "v1.14"
extern char gPXDatum[11];           // "1996.03.22"

void gCheckKeyb();
void gCheckMainKeyb(int ext, int ch);
void gRitaPXRuta(int x, int y);
void gSetRutFill();
void gRitaScreen();
void setMenyNr(int n);
void doEndPrg();

// The program: start-up, the main loop and the orderly end. Returns the exit status.
int pixoraMain(int argc, char** argv);
