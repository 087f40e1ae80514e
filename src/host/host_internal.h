// host_internal — what the files of the host layer share among themselves: the key queue, the
// confinement range and the two backends' halves of the interface. Not for other modules.
#pragma once
#include "host/host.h"

// [SECTION] Key queue (host.cpp)
bool hostPushCodes(const int* codes, int n);  // all n getch codes, or none when full
int hostKeyCount();
int hostPopKey();                             // -1 when empty
void hostClearKeys();
// The key (PC scan code, shift-state word) that the codes of the next hostPushCodes come from.
void hostSetKeyOrigin(int scan, uint16_t shift);

// [SECTION] Dropped files and the lost backend (host.cpp)
void hostPushDroppedFile(const char* path);  // one that does not fit is not kept
void hostDropBackend();                      // no backend from now on, and it is not closed

// [SECTION] Ending from outside (host_end.cpp)
void hostCheckTerminate();    // a terminating signal that came ends the program here
bool hostTerminatePending();  // one came and has not been acted on
[[noreturn]] void hostDisplayLost();  // the display's connection is gone: ends the program

// [SECTION] Confinement range (host.cpp)
extern int hostRangeX0, hostRangeX1, hostRangeY0, hostRangeY1;  // reported positions stay inside
int hostClampX(int x);
int hostClampY(int y);

// [SECTION] Window backend (host_sdl.cpp; in the browser build the canvas, host_web.cpp)
// Only the pixora program links the window backend; it attaches it with hostAttachWindow, and
// host.cpp reaches it through this table, so the other programs and the tests need no SDL.
struct HostWindowBackend {
    bool (*open)(const HostOptions& opt, char* why, int whyLen);
    void (*close)();
    int (*mouseRead)(int* x, int* y);
    void (*mouseWarp)(int x, int y);
    bool (*kbhit)();
    int (*getch)();
    uint16_t (*shiftState)();
    long (*clock)();
    void (*waitTicks)(int n);
    void (*waitMicros)(unsigned us);
    bool (*takeQuit)();
};
extern const HostWindowBackend* hostWindow;  // null until attached

bool hostWindowOpen(const HostOptions& opt, char* why, int whyLen);
void hostWindowClose();
int hostWindowMouseRead(int* x, int* y);
void hostWindowMouseWarp(int x, int y);
bool hostWindowKbhit();
int hostWindowGetch();
uint16_t hostWindowShiftState();
long hostWindowClock();
void hostWindowWaitTicks(int n);
void hostWindowWaitMicros(unsigned us);
bool hostWindowTakeQuit();

// [SECTION] Script host (host_headless.cpp)
bool hostScriptOpen(const HostOptions& opt, char* why, int whyLen);
void hostScriptClose();
int hostScriptMouseRead(int* x, int* y);
void hostScriptMouseWarp(int x, int y);
void hostScriptRangeChanged();
bool hostScriptKbhit();
int hostScriptGetch();
uint16_t hostScriptShiftState();
long hostScriptClock();
void hostScriptWaitTicks(int n);
void hostScriptWaitMicros(unsigned us);
