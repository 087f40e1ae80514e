// host — the only layer that talks to the operating system's display, input and clock.
// Everything above it sees a 640x480 byte array (video memory), a 256-entry DAC of 6-bit
// components, a three-button mouse, a DOS-style key queue and a clock of 18.2 ticks a second.
// Two backends implement it: the SDL2 window (host_sdl.cpp; in the browser build the canvas of
// host_web.cpp takes its place) and the headless script host (host_headless.cpp); host.cpp
// holds the shared state and picks the backend.
// Calls nothing above itself.
#pragma once
#include <cstdint>

constexpr int kScreenW = 640;
constexpr int kScreenH = 480;

extern uint8_t hostVram[kScreenW * kScreenH];  // video memory, pixel (x, y) at y*640 + x
extern uint8_t hostDac[256][3];                // the display's colour table, components 0..63

// Rows of video memory written since the window last looked at them. Whoever writes hostVram
// marks the rows it writes (the graphics device, the magnified view's blit, the cursor), so
// that the window compares, converts and sends only those rows instead of the whole screen.
extern uint8_t hostDirtyRows[kScreenH];        // 1 = written; y must lie on the screen
inline void hostMarkRow(long long y) { hostDirtyRows[y] = 1; }
inline void hostMarkRows(long long y0, long long y1) {
    for (long long y = y0; y <= y1; y++) hostDirtyRows[y] = 1;
}

struct HostOptions {
    bool headless = false;
    const char* scriptPath = nullptr;  // headless: the script to play
    int scale = 0;                     // window: integer scale factor, 0 = largest that fits
    bool fullscreen = false;
};

// Makes the SDL2 window the backend that hostOpen opens when not headless (host_sdl.cpp, linked
// into the pixora program alone). Without it hostOpen refuses a window.
void hostAttachWindow();

// Opens the chosen backend. On failure returns false and puts the host's reason in why.
bool hostOpen(const HostOptions& opt, char* why, int whyLen);
void hostClose();
bool hostIsHeadless();

// DAC: one entry at a time, components 0..63 (higher bits ignored).
void hostSetDac(int index, int r, int g, int b);

// Mouse. Every read pumps the host's events and counts as a poll.
int hostMouseRead(int* x, int* y);   // returns the buttons: bit 0 left, bit 1 right, bit 2 middle
int hostMouseButtonCount();          // 3
void hostMouseWarp(int x, int y);    // moves the pointer (clamped to the confinement range)
void hostMouseRange(int xmin, int xmax, int ymin, int ymax);
// Button changes the program has read and keys that have arrived, counted since start: a
// caller that remembers the count sees when the user last did something (moving the pointer
// does not count).
unsigned long hostInputCount();

// Keyboard: DOS getch codes; an extended key is 0 followed by its PC scan code.
bool hostKbhit();                    // counts as a poll
int hostGetch();                     // waits (sleeping) until a code is there; Esc (27) when
                                     // the window is closed meanwhile or no backend is open
uint16_t hostShiftState();           // the PC keyboard's extended shift-state word

// Clock: ticks of 1/18.2 s since the host was opened.
long hostClock();
void hostWaitTicks(int n);           // until the tick counter has changed n times
void hostWaitMicros(unsigned us);

// True once after the user closed the window (the shell then asks to end as "Avsluta" does).
bool hostTakeQuitRequest();

// The PC scan code of the key that made the code hostGetch gave last, and the shift-state word
// at its press; 0 (and a shift state of 0) when no key of a keyboard made it.
int hostKeyScan(uint16_t* shift);

// The next file dropped on the window (in the browser: put into the working directory by the
// page's "Open file…"), in the order they came, as a host path; false when none is waiting.
// Drops wait until the program takes them.
bool hostTakeDroppedFile(char* path, int len);

// Ending from outside. SIGTERM, SIGINT and SIGHUP, and the loss of the display's connection,
// end the program without a question: hook does the exit work that needs no answer and ends
// the process with status (128 + the signal's number, or 1 for a lost display). A signal is
// acted on at the next poll of the mouse or the keyboard, from inside any dialog; a lost
// display at once, and nothing calls into the display again. Installs the signal handlers.
void hostSetTerminateHook(void (*hook)(int status));

// The screen as an 8-bit indexed PNG, palette from the DAC (v*4 + v/16), in either backend;
// written beside path and renamed over it. False when it cannot be written.
bool hostScreenshot(const char* path);

// Headless only.
void hostSetScriptEndStatus(int status); // exit status when the script has been played (0)
// -1, except while the process ends because the script has been played: then the status it
// ends with (0, or 1 when a fatal screen was showing, 2 when a screenshot failed).
int hostScriptEnd();

// Headless, in process (tests): more script lines to play; several lines may be given at once.
// A malformed line ends the process at once with "script line N: ..." and status 2, as a bad
// line of a script file does when hostOpen reads it.
void hostHeadlessFeed(const char* scriptText);
// Called instead of ending the process when the script has been played and the program has
// settled; a test's hook typically throws to get back out of a modal loop.
void hostHeadlessSetEndHook(void (*hook)());
