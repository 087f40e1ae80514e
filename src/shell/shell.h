// shell — start-up, the main loop, the main menu and the keyboard dispatcher.
// Entry points: gCheckKeyb, gCheckMainKeyb, gRitaScreen, gSetProgFiles, gSetSessionPath,
// gEndPrgNow.
// Calls every subsystem. The program's shared values that the shell sets (gProgPath,
// gWindowImageSize, gMenyNr, ...) live on the ground floor, common/misc.
#pragma once
#include <cstdint>

#include "common/misc.h"

extern char gSessionPath[4128];     // where the sessions are, ending with "/"; "" none
extern char startPath[4096];        // the current directory at start
extern int16_t startDisk;           // the current drive at start (2 = C:)
extern int16_t prgSlut;             // 1 = the user has asked to end
extern uint16_t gVesaGranMul, gReadSegment, gWriteSegment;  // fixed on the host

void gCheckKeyb();
void gCheckMainKeyb(int ext, int ch);
void gRitaScreen();
void setMenyNr(int n);
void doEndPrg();

// Sets gIconPath, gCfgPath and gDefCfgPath from gProgPath. With progDirGiven (--progdir) both
// files are beside the program. Else the program is installed when its directory is binDir,
// is not writable, or is an installation's bin directory under another prefix (the data
// directory sits beside it as dataDir sits beside binDir). The icon file is beside the program
// or, when missing there, in the data directory. PX.CFG is beside a program that is not
// installed; an installed one keeps it in $XDG_CONFIG_HOME/pixora/PX.CFG, or
// ~/.config/pixora/PX.CFG, and has its default in the data directory (gDefCfgPath).
void gSetProgFiles(bool progDirGiven, const char* dataDir, const char* binDir);
// Sets gSessionPath from gCfgPath: a directory SESSION beside PX.CFG when PX.CFG is beside the
// program (a portable copy, --progdir), else the installed program's $XDG_STATE_HOME/pixora/,
// or ~/.local/state/pixora/; "" when there is no home for it.
void gSetSessionPath();

// Ends the program at once, without a question: the exit work that needs no answer (PX.CFG and
// the open project saved when their options say so, a failure told on stderr; the windows and
// their swap files closed, their session kept for the next start), then the exit handling
// with status. A terminating signal and a lost display end the program through here.
[[noreturn]] void gEndPrgNow(int status);

// The program: start-up, the main loop and the orderly end. Returns the exit status.
int pixoraMain(int argc, char** argv);
