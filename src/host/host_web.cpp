// host_web — the browser backend, the window backend's counterpart in the WebAssembly build:
// the screen is a 640x480 <canvas> (the page scales it by a whole factor, nearest neighbour),
// written with putImageData only when video memory or the DAC changed; mouse, keys and focus
// come from <emscripten/html5.h> callbacks into a queue of our own; keys go through keymap's
// table like the window's; the clock is the page's monotonic clock. The program's polling
// loops run unchanged: a busy loop lets the browser run once a frame, and a poll after many
// without news sleeps (Asyncify) until the next event or clock tick, so an idle page costs
// nothing.
// Entry points: hostAttachWindow and the hostWindow* half of host_internal.h, and for the
// page webIdle and webOpenRequest. Built only by Emscripten; the native build has host_sdl.cpp instead.
// Calls host.cpp's key queue, dropped files and frame conversion, and keymap.
#if defined(__EMSCRIPTEN__)
#include "host/host_frame.h"
#include "host/host_internal.h"
#include "host/keymap.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

// [SECTION] State

constexpr int kIdlePolls = 200;    // polls in a row without news before a poll sleeps
constexpr int kTickPolls = 25;     // polls after a wake without news before the next sleep
constexpr int kButtonPolls = 300;  // polls that see a button change before the next one
constexpr double kFrameMs = 1000.0 / 60;  // a busy loop lets the browser run this often

enum { WEB_MOVE, WEB_DOWN, WEB_UP, WEB_KEYS };

struct webEventStruct {
    int kind;
    int x, y;      // move, down, up: logical screen pixels (unclamped)
    int bit;       // down, up: the button
    int codes[2];  // keys: the getch codes ...
    int n;         // ... and how many
    int scan;      // keys: the PC scan code of the key that made them ...
    uint16_t shift;  // ... and the shift-state word at its press
};

constexpr int kQueueLen = 256;
static webEventStruct webQueue[kQueueLen];  // events not yet seen by the program, a ring
static int webQueueHead, webQueueLen;

static uint8_t webFrame[kScreenW * kScreenH * 4];  // the converted picture, RGBA
static uint8_t webShownVram[kScreenW * kScreenH];  // what the canvas shows now
static uint8_t webShownDac[256][3];
static bool webRedrawAll;          // nothing has been shown yet
static bool webOpen;
static double webOpenMs;           // the page's clock at open
static double webLastYieldMs;      // when the browser last had a turn
static int webMx, webMy;           // pointer in logical pixels (unclamped)
static int webRealX, webRealY;     // where the page last saw the real pointer
static int webButtons;             // bit 0 left, bit 1 right, bit 2 middle
static int webButtonPolls;         // polls since a button last changed
static bool webKeysOnly;           // waiting for a key: no button event is kept back
static int webIdleCount;           // polls in a row that saw no new input
static int webClockPolls = 1 << 30;  // polls since the program last read the clock
static uint16_t webHeld;           // shift-state bits of the modifier keys held
static bool webCaps;               // Caps Lock, toggled by its key
static bool webIdleNow;            // the program sleeps with nothing to do

static double nowMs() { return emscripten_get_now(); }

// Time of tick k: ticks are 1/18.2 s.
static double tickMs(long k) { return webOpenMs + double(k) * 10000.0 / 182.0; }
static long clockAt(double t) { return long((t - webOpenMs) * 182.0 / 10000.0); }

// [SECTION] The page's half

// The canvas's position in the page and its displayed width, for turning page coordinates
// into screen pixels whatever the scale.
EM_JS(void, webCanvasRect, (double* out), {
    var r = Module['canvas'].getBoundingClientRect();
    HEAPF64[out >> 3] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
});

EM_JS(void, webPutRows, (const uint8_t* rgba, int y0, int rows), {
    var ctx = Module['pxContext'];
    if (!ctx) {
        ctx = Module['pxContext'] = Module['canvas'].getContext('2d', {alpha: false});
    }
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba + y0 * 2560, rows * 2560);
    ctx.putImageData(new ImageData(bytes, 640, rows), 0, y0);
    if (!Module['pxFirstFrameMs']) Module['pxFirstFrameMs'] = performance.now();
});

// Waits until the time is up or an event wakes the program; ms 0 only lets the browser run
// (a message, which is not held back as a nested timer is).
EM_ASYNC_JS(void, webSleep, (int ms, int idle), {
    if (idle && !Module['pxFirstIdleMs']) Module['pxFirstIdleMs'] = performance.now();
    await new Promise(function(resolve) {
        var timer = 0;
        var done = function() {
            Module['pxWake'] = null;
            if (timer) clearTimeout(timer);
            resolve();
        };
        Module['pxWake'] = done;
        if (ms > 0) {
            timer = setTimeout(done, ms);
        } else {
            var ch = Module['pxChannel'];
            if (!ch) {
                ch = Module['pxChannel'] = new MessageChannel();
                ch.port1.onmessage = function() { if (Module['pxWake']) Module['pxWake'](); };
            }
            ch.port2.postMessage(0);
        }
    });
});

// Called from an event callback: a sleeping program carries on once the callback is over.
EM_JS(void, webWake, (), {
    var w = Module['pxWake'];
    if (w) Promise.resolve().then(w);
});

// [SECTION] Presenting

static bool findChange(int* y0, int* y1) {
    if (webRedrawAll || memcmp(webShownDac, hostDac, sizeof webShownDac) != 0) {
        *y0 = 0;
        *y1 = kScreenH - 1;
        return true;
    }
    if (memcmp(webShownVram, hostVram, sizeof webShownVram) == 0) return false;
    int a = 0, b = kScreenH - 1;
    while (memcmp(webShownVram + a * kScreenW, hostVram + a * kScreenW, kScreenW) == 0) a++;
    while (memcmp(webShownVram + b * kScreenW, hostVram + b * kScreenW, kScreenW) == 0) b--;
    *y0 = a;
    *y1 = b;
    return true;
}

static void presentIfChanged() {
    int y0, y1;
    if (!webOpen || !findChange(&y0, &y1)) return;
    hostRenderRowsRGBA(webFrame, y0, y1);
    webPutRows(webFrame, y0, y1 - y0 + 1);
    memcpy(webShownVram + y0 * kScreenW, hostVram + y0 * kScreenW, size_t(y1 - y0 + 1) * kScreenW);
    memcpy(webShownDac, hostDac, sizeof webShownDac);
    webRedrawAll = false;
}

// The browser gets its turn: the frame goes out first, so that what the program drew shows.
static void yieldToPage(int ms, bool idle) {
    presentIfChanged();
    webIdleNow = idle;
    webSleep(ms, idle ? 1 : 0);
    webIdleNow = false;
    webLastYieldMs = nowMs();
}

// [SECTION] Events

static void pushEvent(const webEventStruct& e) {
    if (webQueueLen == kQueueLen) return;  // a program that does not poll loses the newest
    // Moves in a row become one: only the last position matters.
    if (e.kind == WEB_MOVE && webQueueLen > 0) {
        webEventStruct& last = webQueue[(webQueueHead + webQueueLen - 1) % kQueueLen];
        if (last.kind == WEB_MOVE) {
            last = e;
            webWake();
            return;
        }
    }
    webQueue[(webQueueHead + webQueueLen++) % kQueueLen] = e;
    webWake();
}

static void pagePosition(long clientX, long clientY, int* x, int* y) {
    double r[4];
    webCanvasRect(r);
    double sx = r[2] > 0 ? kScreenW / r[2] : 1, sy = r[3] > 0 ? kScreenH / r[3] : 1;
    double fx = (double(clientX) - r[0]) * sx, fy = (double(clientY) - r[1]) * sy;
    *x = fx < 0 ? -1 - int(-fx) : int(fx);
    *y = fy < 0 ? -1 - int(-fy) : int(fy);
}

static int buttonBit(unsigned short b) { return b == 0 ? 1 : b == 2 ? 2 : b == 1 ? 4 : 0; }

// Presses count on the canvas only; moves and releases anywhere in the page, so a drag that
// leaves the canvas goes on reporting (clamped to the confinement range).
static EM_BOOL onMouse(int type, const EmscriptenMouseEvent* m, void*) {
    webEventStruct e = {};
    pagePosition(m->clientX, m->clientY, &e.x, &e.y);
    bool inside = e.x >= 0 && e.x < kScreenW && e.y >= 0 && e.y < kScreenH;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        e.kind = WEB_MOVE;
        pushEvent(e);
        return EM_FALSE;
    }
    e.bit = buttonBit(m->button);
    if (!e.bit) return EM_FALSE;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        if (!inside) return EM_FALSE;
        e.kind = WEB_DOWN;
    } else {
        e.kind = WEB_UP;
    }
    pushEvent(e);
    return inside ? EM_TRUE : EM_FALSE;
}

static uint16_t shiftState() { return uint16_t(webHeld | (webCaps ? kCapsBit : 0)); }

// The one code point of a key's text, or 0 when it types none (a name such as "Shift").
static uint32_t keyText(const char* key) {
    const char* s = key;
    int32_t c = hostReadUtf8(&s);
    return c >= 0x20 && *s == 0 ? uint32_t(c) : 0;
}

// What keymap makes of the key; the browser's own default is kept only for keys the program
// does not take (F11 for full screen, the system's keys).
static EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* k, void*) {
    int usage = hostHidOfDomCode(k->code);
    uint16_t bit = hostShiftBitOfHid(usage);
    if (type == EMSCRIPTEN_EVENT_KEYUP) {
        webHeld &= uint16_t(~bit);
        return bit ? EM_TRUE : EM_FALSE;
    }
    if (bit) {
        webHeld |= bit;
        return EM_TRUE;
    }
    if (usage == 57) {  // Caps Lock
        if (!k->repeat) webCaps = !webCaps;
        return EM_FALSE;
    }
    if (k->metaKey || usage == 68) return EM_FALSE;  // F11
    uint32_t text = keyText(k->key);
    // A keypad key types its digit while Num Lock is on.
    bool numLock = usage >= 89 && usage <= 99 && text != 0;
    uint32_t letter = text >= 'A' && text <= 'Z' ? text + 32 : text >= 'a' && text <= 'z' ? text : 0;
    webEventStruct e = {};
    e.kind = WEB_KEYS;
    e.scan = hostPcScanOfHid(usage);
    e.shift = shiftState();
    e.n = hostKeyDownCodes(usage, e.shift, numLock, letter, e.codes);
    if (e.n == 0 && text) e.n = hostTextCodes(text, e.scan, e.codes);
    if (e.n == 0) return EM_FALSE;
    pushEvent(e);
    return EM_TRUE;
}

// Keys held when the page lost the focus are never seen going up.
static EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void*) {
    webHeld = 0;
    return EM_FALSE;
}

// Handles one event; true when it is news for the program.
static bool handleEvent(const webEventStruct& e) {
    switch (e.kind) {
    case WEB_MOVE:
        if (e.x == webRealX && e.y == webRealY) return false;
        webMx = webRealX = e.x;
        webMy = webRealY = e.y;
        return true;
    case WEB_DOWN: case WEB_UP:
        // A warp stands until the real pointer moves: a page cannot move it, so a button
        // pressed or let go where it was keeps the program's position.
        if (e.x != webRealX || e.y != webRealY) {
            webMx = webRealX = e.x;
            webMy = webRealY = e.y;
        }
        if (e.kind == WEB_DOWN) webButtons |= e.bit; else webButtons &= ~e.bit;
        webButtonPolls = 0;
        return true;
    case WEB_KEYS:
        hostSetKeyOrigin(e.scan, e.shift);
        hostPushCodes(e.codes, e.n);
        return true;
    default:
        return false;
    }
}

// A button event waits in the queue until the program has polled the last change a few hundred
// times, so that a click whose press and release arrive together is seen as both.
static bool pumpEvents() {
    bool fresh = false;
    while (webQueueLen > 0) {
        const webEventStruct& e = webQueue[webQueueHead];
        if ((e.kind == WEB_DOWN || e.kind == WEB_UP) && !webKeysOnly && webButtonPolls < kButtonPolls)
            break;
        fresh |= handleEvent(e);
        webQueueHead = (webQueueHead + 1) % kQueueLen;
        webQueueLen--;
    }
    return fresh;
}

// Every poll takes the events; a busy program lets the browser run once a frame, and a poll
// after many without news sleeps until an event, or the next clock tick when the program's
// loop watches the clock.
static void pollWeb() {
    if (webButtonPolls < kButtonPolls) webButtonPolls++;
    if (webClockPolls < (1 << 30)) webClockPolls++;
    if (pumpEvents()) webIdleCount = 0;
    else webIdleCount++;
    double now = nowMs();
    if (webIdleCount >= kIdlePolls) {
        // A button event held back needs only polls, not a sleep.
        if (webQueueLen > 0) {
            if (now - webLastYieldMs >= kFrameMs) yieldToPage(0, false);
            return;
        }
        bool watching = webClockPolls <= 2 * kIdlePolls;
        double deadline = watching ? tickMs(clockAt(now) + 1) : now + 1000;
        int ms = int(deadline - now + 0.999);
        yieldToPage(ms < 1 ? 1 : ms, true);
        webIdleCount = pumpEvents() ? 0 : kIdlePolls - kTickPolls;
        return;
    }
    if (now - webLastYieldMs >= kFrameMs) yieldToPage(0, false);
}

// [SECTION] Backend

bool hostWindowOpen(const HostOptions& opt, char* why, int whyLen) {
    double r[4];
    webCanvasRect(r);
    const char* canvas = "#canvas";
    if (emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, onMouse) != EMSCRIPTEN_RESULT_SUCCESS) {
        if (why && whyLen > 0) std::snprintf(why, size_t(whyLen), "the page has no canvas");
        return false;
    }
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, onKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onBlur);
    // Emscripten's processes start with the umask 0777: every file the program made would lose
    // its read and write bits once the browser has kept it and given it back.
    umask(022);
    webQueueHead = webQueueLen = 0;
    webOpenMs = webLastYieldMs = nowMs();
    webMx = webRealX = kScreenW / 2;
    webMy = webRealY = kScreenH / 2;
    webButtons = 0;
    webButtonPolls = kButtonPolls;
    webKeysOnly = false;
    webIdleCount = 0;
    webClockPolls = 1 << 30;
    webHeld = 0;
    webRedrawAll = true;
    webOpen = true;
    return true;
}

void hostWindowClose() {
    presentIfChanged();
    webOpen = false;
    const char* canvas = "#canvas";
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

int hostWindowMouseRead(int* x, int* y) {
    pollWeb();
    *x = hostClampX(webMx);
    *y = hostClampY(webMy);
    return webButtons;
}

// A page cannot move the real pointer; the program's position holds until the real one moves.
void hostWindowMouseWarp(int x, int y) {
    pumpEvents();
    webMx = hostClampX(x);
    webMy = hostClampY(y);
}

bool hostWindowKbhit() {
    pollWeb();
    return hostKeyCount() > 0;
}

int hostWindowGetch() {
    webKeysOnly = true;
    while (hostKeyCount() == 0) {
        pumpEvents();
        if (hostKeyCount()) break;
        yieldToPage(1000, webQueueLen == 0);
    }
    webKeysOnly = false;
    return hostPopKey();
}

uint16_t hostWindowShiftState() { return shiftState(); }

long hostWindowClock() {
    webClockPolls = 0;
    return clockAt(nowMs());
}

// Waits sleep, with the events taken meanwhile, as the window's do.
static void waitUntil(double deadline) {
    for (;;) {
        pumpEvents();
        double now = nowMs();
        if (now >= deadline) return;
        int ms = int(deadline - now);
        yieldToPage(ms, false);
    }
}

void hostWindowWaitTicks(int n) { waitUntil(tickMs(hostWindowClock() + n)); }

void hostWindowWaitMicros(unsigned us) { waitUntil(nowMs() + us / 1000.0); }

// A page is closed with its tab; the program is never asked to end.
bool hostWindowTakeQuit() { return false; }

void hostAttachWindow() {
    static const HostWindowBackend web = {
        hostWindowOpen, hostWindowClose, hostWindowMouseRead, hostWindowMouseWarp,
        hostWindowKbhit, hostWindowGetch, hostWindowShiftState, hostWindowClock,
        hostWindowWaitTicks, hostWindowWaitMicros, hostWindowTakeQuit};
    hostWindow = &web;
}

// [SECTION] For the page

extern "C" {

// 1 while the program sleeps with nothing to do and no event waiting (the page's tests wait
// for it between steps, as a script waits for the program to settle).
EMSCRIPTEN_KEEPALIVE int webIdle() { return webIdleNow && webQueueLen == 0 && hostKeyCount() == 0; }

// A file the page has put into the working directory: it opens as one dropped on the window.
EMSCRIPTEN_KEEPALIVE void webOpenRequest(const char* path) {
    hostPushDroppedFile(path);
    webWake();
}

}  // extern "C"
#endif  // __EMSCRIPTEN__
