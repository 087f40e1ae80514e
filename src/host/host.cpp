// host — the shared half of the host layer: video memory and its written rows, the DAC, the key
// queue (each code with the key that made it), the mouse's confinement range, the files
// dropped on the window, the frame conversion, the PNG screenshot writer, and the choice of
// backend (host_sdl.cpp: the window, or host_web.cpp's canvas in the browser build;
// host_headless.cpp: the script host) that every call is passed to.
// Entry points: all of host.h but hostAttachWindow. Calls the two backends (the window through
// its table, as only the program links it), host_end (a terminating signal is acted on at
// every poll) and libpng (not in the browser build, which has no screenshots); never SDL.
#include "host/host.h"

#include "host/host_frame.h"
#include "host/host_internal.h"

#if !defined(__EMSCRIPTEN__)
#include <png.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

uint8_t hostVram[kScreenW * kScreenH];
uint8_t hostDac[256][3];
uint8_t hostDirtyRows[kScreenH];

enum { BACKEND_NONE, BACKEND_WINDOW, BACKEND_SCRIPT };
static int hostBackend = BACKEND_NONE;  // which backend is open
const HostWindowBackend* hostWindow = nullptr;

// [SECTION] Open and close

bool hostOpen(const HostOptions& opt, char* why, int whyLen) {
    if (hostBackend != BACKEND_NONE) hostClose();
    if (why && whyLen > 0) why[0] = 0;
    hostClearKeys();
    hostRangeX0 = 0; hostRangeX1 = kScreenW - 1;
    hostRangeY0 = 0; hostRangeY1 = kScreenH - 1;
    if (!opt.headless && !hostWindow) {
        if (why && whyLen > 0) std::snprintf(why, size_t(whyLen), "this program has no window");
        return false;
    }
    bool ok = opt.headless ? hostScriptOpen(opt, why, whyLen) : hostWindow->open(opt, why, whyLen);
    if (ok) hostBackend = opt.headless ? BACKEND_SCRIPT : BACKEND_WINDOW;
    return ok;
}

void hostClose() {
    if (hostBackend == BACKEND_WINDOW) hostWindow->close();
    if (hostBackend == BACKEND_SCRIPT) hostScriptClose();
    hostBackend = BACKEND_NONE;
    hostClearKeys();
}

bool hostIsHeadless() { return hostBackend == BACKEND_SCRIPT; }

// The display's connection is gone: every later call must stay away from it, closing included.
void hostDropBackend() { hostBackend = BACKEND_NONE; }

void hostSetDac(int index, int r, int g, int b) {
    if (index < 0 || index > 255) return;
    hostDac[index][0] = uint8_t(r & 63);
    hostDac[index][1] = uint8_t(g & 63);
    hostDac[index][2] = uint8_t(b & 63);
}

// [SECTION] Mouse

int hostRangeX0 = 0, hostRangeX1 = kScreenW - 1, hostRangeY0 = 0, hostRangeY1 = kScreenH - 1;

int hostClampX(int x) { return x < hostRangeX0 ? hostRangeX0 : x > hostRangeX1 ? hostRangeX1 : x; }
int hostClampY(int y) { return y < hostRangeY0 ? hostRangeY0 : y > hostRangeY1 ? hostRangeY1 : y; }

static unsigned long inputCount;  // button changes and keys so far
static int inputButtons;          // the buttons as the program last read them

int hostMouseRead(int* x, int* y) {
    hostCheckTerminate();
    int b = 0;
    switch (hostBackend) {
    case BACKEND_WINDOW: b = hostWindow->mouseRead(x, y); break;
    case BACKEND_SCRIPT: b = hostScriptMouseRead(x, y); break;
    default:
        *x = hostClampX(kScreenW / 2);
        *y = hostClampY(kScreenH / 2);
        break;
    }
    if (b != inputButtons) {
        inputButtons = b;
        inputCount++;
    }
    return b;
}

unsigned long hostInputCount() { return inputCount; }

int hostMouseButtonCount() { return 3; }

void hostMouseWarp(int x, int y) {
    if (hostBackend == BACKEND_WINDOW) hostWindow->mouseWarp(x, y);
    if (hostBackend == BACKEND_SCRIPT) hostScriptMouseWarp(x, y);
}

// The range is kept on the screen and in order, as the mouse driver swaps a reversed pair.
void hostMouseRange(int xmin, int xmax, int ymin, int ymax) {
    auto fit = [](int v, int hi) { return v < 0 ? 0 : v > hi ? hi : v; };
    if (xmin > xmax) std::swap(xmin, xmax);
    if (ymin > ymax) std::swap(ymin, ymax);
    hostRangeX0 = fit(xmin, kScreenW - 1);
    hostRangeX1 = fit(xmax, kScreenW - 1);
    hostRangeY0 = fit(ymin, kScreenH - 1);
    hostRangeY1 = fit(ymax, kScreenH - 1);
    if (hostBackend == BACKEND_SCRIPT) hostScriptRangeChanged();
}

// [SECTION] Keyboard

static int keyQueue[64];     // getch codes waiting, a ring
static int keyHead, keyLen;  // first code, number of codes
// Like the BIOS keyboard buffer, each code keeps the key that made it: its PC scan code and
// the shift state at its press.
static uint8_t keyScanQueue[64];
static uint16_t keyShiftQueue[64];
static int keyOriginScan;        // the key of the codes pushed next
static uint16_t keyOriginShift;
static int keyLastScan;          // the key of the code taken last
static uint16_t keyLastShift;

void hostSetKeyOrigin(int scan, uint16_t shift) {
    keyOriginScan = scan;
    keyOriginShift = shift;
}

bool hostPushCodes(const int* codes, int n) {
    const int scan = keyOriginScan;
    const uint16_t shift = keyOriginShift;
    keyOriginScan = 0;
    keyOriginShift = 0;
    if (keyLen + n > int(sizeof keyQueue / sizeof keyQueue[0])) return false;
    for (int i = 0; i < n; i++) {
        const int at = (keyHead + keyLen++) % 64;
        keyQueue[at] = codes[i] & 0xFF;
        keyScanQueue[at] = uint8_t(scan);
        keyShiftQueue[at] = shift;
    }
    inputCount++;
    return true;
}

int hostKeyCount() { return keyLen; }

int hostPopKey() {
    if (keyLen == 0) return -1;
    int c = keyQueue[keyHead];
    keyLastScan = keyScanQueue[keyHead];
    keyLastShift = keyShiftQueue[keyHead];
    keyHead = (keyHead + 1) % 64;
    keyLen--;
    return c;
}

void hostClearKeys() {
    keyHead = keyLen = 0;
    keyOriginScan = keyLastScan = 0;
    keyOriginShift = keyLastShift = 0;
}

int hostKeyScan(uint16_t* shift) {
    if (shift) *shift = keyLastShift;
    return keyLastScan;
}

bool hostKbhit() {
    hostCheckTerminate();
    switch (hostBackend) {
    case BACKEND_WINDOW: return hostWindow->kbhit();
    case BACKEND_SCRIPT: return hostScriptKbhit();
    default: return keyLen > 0;
    }
}

// Without a backend nothing can ever arrive, so a waiting caller gets Esc rather than hanging.
int hostGetch() {
    hostCheckTerminate();
    switch (hostBackend) {
    case BACKEND_WINDOW: return hostWindow->getch();
    case BACKEND_SCRIPT: return hostScriptGetch();
    default: return keyLen > 0 ? hostPopKey() : 27;
    }
}

uint16_t hostShiftState() {
    switch (hostBackend) {
    case BACKEND_WINDOW: return hostWindow->shiftState();
    case BACKEND_SCRIPT: return hostScriptShiftState();
    default: return 0;
    }
}

// [SECTION] Clock

long hostClock() {
    switch (hostBackend) {
    case BACKEND_WINDOW: return hostWindow->clock();
    case BACKEND_SCRIPT: return hostScriptClock();
    default: return 0;
    }
}

void hostWaitTicks(int n) {
    if (n <= 0) return;
    if (hostBackend == BACKEND_WINDOW) hostWindow->waitTicks(n);
    if (hostBackend == BACKEND_SCRIPT) hostScriptWaitTicks(n);
}

void hostWaitMicros(unsigned us) {
    if (us == 0) return;
    if (hostBackend == BACKEND_WINDOW) hostWindow->waitMicros(us);
    if (hostBackend == BACKEND_SCRIPT) hostScriptWaitMicros(us);
}

bool hostTakeQuitRequest() { return hostBackend == BACKEND_WINDOW && hostWindow->takeQuit(); }

// [SECTION] Dropped files

constexpr int kDropMax = 16;      // more than the windows they can open
constexpr int kDropPath = 4096;
static char dropQueue[kDropMax][kDropPath];  // host paths waiting, a ring
static int dropHead, dropLen;

void hostPushDroppedFile(const char* path) {
    if (!path || dropLen == kDropMax || std::strlen(path) >= size_t(kDropPath)) return;
    std::strcpy(dropQueue[(dropHead + dropLen++) % kDropMax], path);
}

bool hostTakeDroppedFile(char* path, int len) {
    while (dropLen > 0) {
        const char* p = dropQueue[dropHead];
        dropHead = (dropHead + 1) % kDropMax;
        dropLen--;
        if (std::strlen(p) < size_t(len)) {
            std::strcpy(path, p);
            return true;
        }
    }
    return false;
}

// [SECTION] Frame and screenshot

static inline uint8_t dacTo8(uint8_t v) { return uint8_t((v & 63) * 4 + (v & 63) / 16); }

void hostRenderRows(uint32_t* rgb, int y0, int y1) {
    uint32_t lut[256];
    for (int i = 0; i < 256; i++)
        lut[i] = uint32_t(dacTo8(hostDac[i][0])) << 16 | uint32_t(dacTo8(hostDac[i][1])) << 8 |
                 dacTo8(hostDac[i][2]);
    for (int i = y0 * kScreenW; i < (y1 + 1) * kScreenW; i++) rgb[i] = lut[hostVram[i]];
}

void hostRenderFrame(uint32_t* rgb) { hostRenderRows(rgb, 0, kScreenH - 1); }

void hostRenderRowsRGBA(uint8_t* rgba, int y0, int y1) {
    uint8_t lut[256][4];
    for (int i = 0; i < 256; i++) {
        for (int c = 0; c < 3; c++) lut[i][c] = dacTo8(hostDac[i][c]);
        lut[i][3] = 255;
    }
    uint8_t* d = rgba + size_t(y0) * kScreenW * 4;
    for (int i = y0 * kScreenW; i < (y1 + 1) * kScreenW; i++, d += 4) std::memcpy(d, lut[hostVram[i]], 4);
}

// Written beside the target and renamed over it, so no half-written file is ever left.
#if defined(__EMSCRIPTEN__)
bool hostScreenshot(const char*) { return false; }  // the page's own tests read the canvas
#else
bool hostScreenshot(const char* path) {
    if (!path || !*path) return false;
    std::string tmp = std::string(path) + ".XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) return false;
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    FILE* f = fdopen(fd, "wb");
    if (!f) { close(fd); unlink(tmp.c_str()); return false; }

    png_image img;
    memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = kScreenW;
    img.height = kScreenH;
    img.format = PNG_FORMAT_RGB_COLORMAP;
    img.colormap_entries = 256;
    uint8_t cmap[256 * 3];
    for (int i = 0; i < 256; i++)
        for (int c = 0; c < 3; c++) cmap[i * 3 + c] = dacTo8(hostDac[i][c]);
    bool ok = png_image_write_to_stdio(&img, f, 0, hostVram, kScreenW, cmap) != 0;
    png_image_free(&img);
    ok = fflush(f) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (ok) ok = rename(tmp.c_str(), path) == 0;
    if (!ok) unlink(tmp.c_str());
    return ok;
}
#endif
