// host_sdl — the window backend: an SDL2 window of 640x480 logical pixels scaled by a whole
// factor, presented through SDL's software window surface (no GPU, no OpenGL), the pointer in
// logical pixels, DOS getch codes from SDL's key and text events, files dropped on the window,
// a monotonic tick clock, sleeping instead of spinning when the program's polls find nothing
// new, and an end without another call to a display connection that has gone.
// Entry points: hostAttachWindow, and the hostWindow* half of host_internal.h through the table
// it attaches. The only file that includes SDL.
// Calls host.cpp's key queue, dropped files and frame conversion, host_end, and keymap.
#include "host/host_frame.h"
#include "host/host_internal.h"
#include "host/keymap.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

// [SECTION] State

constexpr int kIdlePolls = 200;    // polls in a row without news before a poll sleeps long
constexpr int kQuietPolls = 32;    // polls without news before a short sleep (a refresh at most)
constexpr int kTickPolls = 25;     // polls after a wake without news before the next sleep
constexpr int kButtonPolls = 300;  // polls that see a button change before the next one
constexpr uint64_t kPumpUs = 50000;  // the longest time a poll goes without pumping SDL
constexpr uint64_t kAskUs = 1000;    // the shortest time between two questions to the socket

static SDL_Window* sdlWindow;
static uint32_t sdlFrame[kScreenW * kScreenH];     // the converted picture, XRGB8888
static SDL_Surface* sdlFrameSurface;               // sdlFrame as a surface, for SDL's blit
static uint8_t sdlShownVram[kScreenW * kScreenH];  // what the window shows now
static uint8_t sdlShownDac[256][3];
static bool sdlRedrawAll;         // the window lost its contents or changed size
static int sdlScale = 1;          // current integer scale ...
static int sdlOffX, sdlOffY;      // ... and letterbox offsets in window pixels
static int sdlWindowScale = 1;    // the scale of the window when not full screen
static bool sdlFullscreen;
static uint64_t sdlOpenUs;        // monotonic time at open
static uint64_t sdlFrameUs = 16667;  // one display refresh
static uint64_t sdlLastPresentUs, sdlLastCheckUs;
static uint64_t sdlLastNewsUs;    // when a poll last took input with news
static bool sdlFirstShown;        // a frame has been presented since the program started
static int sdlPx, sdlPy;          // pointer in window pixels (outside the window while captured)
static int sdlButtons;            // bit 0 left, bit 1 right, bit 2 middle
static int sdlButtonPolls;        // polls since a button last changed
static bool sdlHolding;           // a button event waits in SDL's queue for the program
static bool sdlKeysOnly;          // waiting for a key: no button event is kept back
static bool sdlQuit;              // the user closed the window
static int sdlIdle;               // polls in a row that saw no new input
static int sdlQuiet;              // of those, polls since the last sleep
static int sdlClockPolls = 1 << 30;  // polls since the program last read the clock
static int sdlLastScan;           // PC scan code of the last key pressed
static uint16_t sdlLastShift;     // the shift state at its press
static bool sdlDropText;          // the last key made its own code; its text is not wanted

static uint64_t nowUs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
}

// Time of tick k: ticks are 1/18.2 s, so tick k begins k * 10,000,000 / 182 microseconds in.
static uint64_t tickUs(uint64_t k) { return sdlOpenUs + (k * 10000000u + 181) / 182; }

static long clockAt(uint64_t t) { return long((t - sdlOpenUs) * 182 / 10000000u); }

// [SECTION] Asking the display's connection
// SDL_PumpEvents costs several system calls even when nothing came, and the program polls far
// more often than anything arrives. So a poll pumps only when the X connection has something
// to read, when Xlib already holds events (read while SDL waited for a reply), or when a call
// into SDL may have left a request unsent; SDL's own queue is looked at by every poll. Other
// video drivers pump at every poll.

static Display* sdlXDisplay;      // the X connection, when the video driver is X11
static int sdlXFd = -1;           // its socket, -1 when there is none to ask
static bool sdlPumpDue;           // a call into SDL may have left something to pump
static uint64_t sdlLastPumpUs;    // when SDL last pumped
static uint64_t sdlLastAskUs;     // when the socket was last asked

static void findXConnection() {
    sdlXDisplay = nullptr;
    sdlXFd = -1;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdlWindow, &info) || info.subsystem != SDL_SYSWM_X11) return;
    sdlXDisplay = info.info.x11.display;
    sdlXFd = ConnectionNumber(sdlXDisplay);
}

// Whether a pump may bring anything; a poll that finds the socket in error pumps too, so that
// SDL sees the error. Pumps now and then regardless, for what SDL does on its own clock. The
// socket is asked at most once a millisecond: the polls of one pass of the program's loop
// follow each other within microseconds.
static bool pumpNeeded(uint64_t now) {
    if (sdlXFd < 0 || sdlPumpDue || now - sdlLastPumpUs >= kPumpUs) return true;
    if (QLength(sdlXDisplay) > 0) return true;
    if (now - sdlLastAskUs < kAskUs) return false;
    sdlLastAskUs = now;
    pollfd p = {sdlXFd, POLLIN, 0};
    return poll(&p, 1, 0) != 0;
}

// Waits up to ms milliseconds for input; true when some may have come. On X11 with nothing
// held anywhere this is one poll of the socket, else SDL's own wait.
static bool waitForInput(int ms) {
    if (sdlXFd < 0 || sdlPumpDue || QLength(sdlXDisplay) > 0 || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        return SDL_WaitEventTimeout(nullptr, ms) != 0;
    pollfd p = {sdlXFd, POLLIN, 0};
    int r = poll(&p, 1, ms);
    // Readable, in error, or interrupted by a signal that SDL may have made an event of.
    if (r != 0) sdlPumpDue = true;
    return r != 0;
}

// [SECTION] Presenting

// Scale and letterbox for the current window size.
static void updateGeometry() {
    int w = 0, h = 0;
    SDL_GetWindowSize(sdlWindow, &w, &h);
    int s = w / kScreenW < h / kScreenH ? w / kScreenW : h / kScreenH;
    sdlScale = s < 1 ? 1 : s;
    sdlOffX = (w - kScreenW * sdlScale) / 2;
    sdlOffY = (h - kScreenH * sdlScale) / 2;
    if (sdlOffX < 0) sdlOffX = 0;
    if (sdlOffY < 0) sdlOffY = 0;
}

// The graphics device, the magnified view's blit and the cursor mark the rows they write
// (hostDirtyRows); only those rows are compared with what the window shows, and the changed
// ones are converted and sent as a few bands.
constexpr int kMaxBands = 8;  // bands sent in one present; more are joined into the last
constexpr int kBandGap = 8;   // unchanged rows that a band spans rather than starting another

struct bandStruct {
    int y0, y1;
};

static bool wholeScreenChanged() {
    return sdlRedrawAll || memcmp(sdlShownDac, hostDac, sizeof sdlShownDac) != 0;
}

// Unmarks the rows that were written with what the window already shows; true when a change is
// left to present.
static bool findChange() {
    if (wholeScreenChanged()) return true;
    bool any = false;
    const uint8_t* end = hostDirtyRows + kScreenH;
    for (const uint8_t* p = hostDirtyRows; (p = static_cast<const uint8_t*>(memchr(p, 1, size_t(end - p)))); p++) {
        const int y = int(p - hostDirtyRows);
        if (memcmp(sdlShownVram + y * kScreenW, hostVram + y * kScreenW, kScreenW) == 0) hostDirtyRows[y] = 0;
        else any = true;
    }
    return any;
}

// The marked rows as bands, or the whole screen.
static int changedBands(bandStruct* band) {
    if (wholeScreenChanged()) {
        band[0] = {0, kScreenH - 1};
        return 1;
    }
    int n = 0;
    for (int y = 0; y < kScreenH; y++) {
        if (!hostDirtyRows[y]) continue;
        if (n > 0 && (y - band[n - 1].y1 <= kBandGap + 1 || n == kMaxBands)) band[n - 1].y1 = y;
        else band[n++] = {y, y};
    }
    return n;
}

// Rows y0..y1 converted and drawn on the window surface at the current scale.
static void drawBand(SDL_Surface* ws, int y0, int y1) {
    const int s = sdlScale;
    hostRenderRows(sdlFrame, y0, y1);
    bool direct = (ws->format->format == SDL_PIXELFORMAT_RGB888 ||
                   ws->format->format == SDL_PIXELFORMAT_ARGB8888) &&
                  ws->w >= sdlOffX + kScreenW * s && ws->h >= sdlOffY + kScreenH * s;
    if (direct && SDL_LockSurface(ws) == 0) {
        for (int y = y0; y <= y1; y++) {
            const uint32_t* src = sdlFrame + y * kScreenW;
            uint8_t* row = static_cast<uint8_t*>(ws->pixels) + size_t(sdlOffY + y * s) * ws->pitch;
            uint32_t* dst = reinterpret_cast<uint32_t*>(row) + sdlOffX;
            if (s == 1) {
                memcpy(dst, src, kScreenW * 4);
                continue;
            }
            uint32_t* d = dst;
            for (int x = 0; x < kScreenW; x++)
                for (int k = 0; k < s; k++) *d++ = src[x];
            for (int k = 1; k < s; k++) memcpy(row + size_t(k) * ws->pitch + sdlOffX * 4, dst, size_t(kScreenW) * s * 4);
        }
        SDL_UnlockSurface(ws);
    } else {
        SDL_Rect from = {0, y0, kScreenW, y1 - y0 + 1};
        SDL_Rect to = {sdlOffX, sdlOffY + y0 * s, kScreenW * s, (y1 - y0 + 1) * s};
        SDL_BlitScaled(sdlFrameSurface, &from, ws, &to);
    }
}

// Presents the bands of changed rows; called after findChange found some.
static void present(uint64_t now) {
    sdlLastPresentUs = sdlLastCheckUs = now;
    SDL_Surface* ws = SDL_GetWindowSurface(sdlWindow);
    if (!ws) return;
    updateGeometry();
    bandStruct band[kMaxBands];
    const int n = changedBands(band);
    if (sdlRedrawAll) SDL_FillRect(ws, nullptr, 0);
    SDL_Rect rect[kMaxBands];
    for (int i = 0; i < n; i++) {
        drawBand(ws, band[i].y0, band[i].y1);
        rect[i] = {sdlOffX, sdlOffY + band[i].y0 * sdlScale, kScreenW * sdlScale,
                   (band[i].y1 - band[i].y0 + 1) * sdlScale};
    }
    if (sdlRedrawAll) SDL_UpdateWindowSurface(sdlWindow);
    else SDL_UpdateWindowSurfaceRects(sdlWindow, rect, n);
    for (int i = 0; i < n; i++) {
        const int y0 = band[i].y0, rows = band[i].y1 - band[i].y0 + 1;
        memcpy(sdlShownVram + y0 * kScreenW, hostVram + y0 * kScreenW, size_t(rows) * kScreenW);
        memset(hostDirtyRows + y0, 0, size_t(rows));
    }
    memcpy(sdlShownDac, hostDac, sizeof sdlShownDac);
    sdlRedrawAll = false;
    // For start-up measurements (tools/measure.sh): the moment the first frame went out.
    if (!sdlFirstShown) {
        sdlFirstShown = true;
        if (std::getenv("PIXORA_REPORT_FIRST_FRAME"))
            std::fprintf(stderr, "pixora: first frame presented at %.6f s (CLOCK_MONOTONIC)\n",
                         double(nowUs()) / 1e6);
    }
}

// Looks for changes at most once a refresh while the program is busy.
static void presentIfDue(uint64_t now) {
    if (now - sdlLastCheckUs < sdlFrameUs) return;
    sdlLastCheckUs = now;
    if (findChange()) present(now);
}

static void toggleFullscreen() {
    sdlFullscreen = !sdlFullscreen;
    SDL_SetWindowFullscreen(sdlWindow, sdlFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!sdlFullscreen) SDL_SetWindowSize(sdlWindow, kScreenW * sdlWindowScale, kScreenH * sdlWindowScale);
    updateGeometry();
    sdlRedrawAll = true;
    sdlPumpDue = true;
}

// [SECTION] Events

static uint16_t shiftStateOf(SDL_Keymod m) {
    uint16_t s = 0;
    if (m & KMOD_RSHIFT) s |= 0x0001;
    if (m & KMOD_LSHIFT) s |= 0x0002;
    if (m & KMOD_CAPS) s |= 0x0040;
    if (m & KMOD_LCTRL) s |= 0x0100;
    if (m & KMOD_LALT) s |= 0x0200;
    if (m & KMOD_RCTRL) s |= 0x0400;
    if (m & KMOD_RALT) s |= 0x0800;
    return s;
}

// Keys that make a code of their own (keymap decides, from SDL's scancodes, which are USB
// usages); everything else arrives as text input.
static void handleKeyDown(const SDL_KeyboardEvent& k) {
    SDL_Scancode sc = k.keysym.scancode;
    SDL_Keymod m = SDL_Keymod(k.keysym.mod);
    sdlLastScan = hostPcScanOfHid(int(sc));
    sdlLastShift = shiftStateOf(m);
    hostSetKeyOrigin(sdlLastScan, sdlLastShift);
    sdlDropText = false;
    if (((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (m & KMOD_ALT)) ||
        sc == SDL_SCANCODE_F11) {
        if (!k.repeat) toggleFullscreen();
        sdlDropText = true;
        return;
    }
    SDL_Keycode sym = k.keysym.sym;
    uint32_t letter = sym >= SDLK_a && sym <= SDLK_z ? uint32_t(sym) : 0;
    int codes[2];
    int n = hostKeyDownCodes(int(sc), shiftStateOf(m), (m & KMOD_NUM) != 0, letter, codes);
    if (n) {
        hostPushCodes(codes, n);
        sdlDropText = true;
    }
}

static void handleText(const char* text) {
    if (sdlDropText) {
        sdlDropText = false;
        return;
    }
    const char* s = text;
    int32_t c;
    while ((c = hostReadUtf8(&s)) != 0) {
        if (c < 0) continue;
        int codes[2];
        hostSetKeyOrigin(sdlLastScan, sdlLastShift);
        hostPushCodes(codes, hostTextCodes(uint32_t(c), sdlLastScan, codes));
    }
}

// A file dropped on the window waits for the program's main loop; dropped text is not wanted.
static bool handleDrop(const SDL_DropEvent& d) {
    const bool fil = d.type == SDL_DROPFILE && d.file;
    if (fil) hostPushDroppedFile(d.file);
    SDL_free(d.file);
    return fil;
}

static int buttonBit(uint8_t b) {
    return b == SDL_BUTTON_LEFT ? 1 : b == SDL_BUTTON_RIGHT ? 2 : b == SDL_BUTTON_MIDDLE ? 4 : 0;
}

// Handles one event; true when it is news for the program.
static bool handleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        sdlQuit = true;
        return true;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED: case SDL_WINDOWEVENT_SHOWN: case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED: case SDL_WINDOWEVENT_RESIZED:
            updateGeometry();
            sdlRedrawAll = true;
            break;
        default: break;
        }
        return false;
    case SDL_MOUSEMOTION:
        sdlPx = e.motion.x;
        sdlPy = e.motion.y;
        return true;
    case SDL_MOUSEBUTTONDOWN: case SDL_MOUSEBUTTONUP: {
        int bit = buttonBit(e.button.button);
        int was = sdlButtons;
        if (e.type == SDL_MOUSEBUTTONDOWN) sdlButtons |= bit; else sdlButtons &= ~bit;
        sdlButtonPolls = 0;
        sdlPx = e.button.x;
        sdlPy = e.button.y;
        // Held buttons keep the pointer captured, so a drag that leaves the window still reports.
        if (!was && sdlButtons) SDL_CaptureMouse(SDL_TRUE);
        if (was && !sdlButtons) SDL_CaptureMouse(SDL_FALSE);
        sdlPumpDue = true;
        return true;
    }
    case SDL_KEYDOWN:
        handleKeyDown(e.key);
        return true;
    case SDL_KEYUP:
        return true;  // the shift state may have changed
    case SDL_TEXTINPUT:
        handleText(e.text.text);
        return true;
    case SDL_DROPFILE: case SDL_DROPTEXT:
        return handleDrop(e.drop);
    default:
        return false;
    }
}

// A button event waits in the queue until the program has polled the last change a few hundred
// times, as it would during a real click, so that a click whose press and release arrive
// together (as from a tool, or after a sleep) is still seen as a press and then a release.
static bool pumpEvents() {
    bool fresh = false;
    SDL_Event e;
    uint64_t now = nowUs();
    if (pumpNeeded(now)) {
        sdlPumpDue = false;
        sdlLastPumpUs = now;
        SDL_PumpEvents();
    }
    while (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if ((e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && !sdlKeysOnly &&
            sdlButtonPolls < kButtonPolls) {
            sdlHolding = true;
            return true;
        }
        SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        fresh |= handleEvent(e);
    }
    sdlHolding = false;
    if (fresh) sdlLastNewsUs = now;
    return fresh;
}

// Input that streams in (the pointer reports every few milliseconds while it moves) is taken a
// refresh at a time: a sleep looks at the events no sooner than one refresh after the last news
// or the last present, so that each wake takes everything queued meanwhile and the screen is
// presented once per refresh. A lone event after a quiet spell is taken at once.
static uint64_t streamGate() {
    uint64_t last = sdlLastNewsUs > sdlLastPresentUs ? sdlLastNewsUs : sdlLastPresentUs;
    return last + sdlFrameUs;
}

static void napUntil(uint64_t t) {
    uint64_t now = nowUs();
    if (t <= now) return;
    timespec ts = {time_t((t - now) / 1000000), long((t - now) % 1000000) * 1000};
    nanosleep(&ts, nullptr);
}

// Sleeps until an event arrives or the deadline passes; a change on the screen is presented
// meanwhile as soon as the refresh allows, and a stream of input is taken a refresh at a time.
// True when an event with news came.
static bool sleepWindow(uint64_t deadline) {
    // A terminating signal that comes meanwhile cuts the sleep short; the next poll acts on it.
    const bool ending = hostTerminatePending();
    for (;;) {
        if (!ending && hostTerminatePending()) return false;
        uint64_t now = nowUs();
        uint64_t until = deadline;
        if (findChange()) {
            if (now - sdlLastPresentUs >= sdlFrameUs) present(now);
            else if (sdlLastPresentUs + sdlFrameUs < until) until = sdlLastPresentUs + sdlFrameUs;
        }
        if (now >= until) {
            if (until == deadline) return false;
            continue;
        }
        uint64_t gate = streamGate();
        if (now < gate) {
            napUntil(gate < until ? gate : until);
            continue;
        }
        int ms = int((until - now + 999) / 1000);
        if (sdlHolding) {
            // The queue is not empty, so waiting for an event would not sleep.
            SDL_Delay(Uint32(ms));
            return pumpEvents();
        }
        if (waitForInput(ms)) return pumpEvents();
        if (until == deadline) return false;
    }
}

// Every poll takes the events. A poll after a few without news sleeps until an event or the
// next refresh, so that a stream of input is taken a refresh at a time while the program still
// gets as many polls to settle as before; a poll after many sleeps until an event, or the next
// clock tick when the program's loop watches the clock.
static void pollWindow() {
    if (sdlButtonPolls < kButtonPolls) sdlButtonPolls++;
    if (sdlClockPolls < (1 << 30)) sdlClockPolls++;
    if (pumpEvents()) {
        sdlIdle = sdlQuiet = 0;
    } else {
        sdlIdle++;
        sdlQuiet++;
    }
    uint64_t now = nowUs();
    presentIfDue(now);
    if (sdlIdle < kIdlePolls && sdlQuiet < kQuietPolls) return;
    // A loop that reads the clock is woken at the next tick; woken by the clock alone, it
    // needs only a pass or two to look at it before sleeping again.
    bool watching = sdlClockPolls <= 2 * kIdlePolls;
    uint64_t deadline = watching ? tickUs(uint64_t(clockAt(now)) + 1) : now + 1000000;
    bool settled = sdlIdle >= kIdlePolls;
    if (!settled && now + sdlFrameUs < deadline) deadline = now + sdlFrameUs;
    if (sleepWindow(deadline)) sdlIdle = 0;
    else if (settled) sdlIdle = kIdlePolls - kTickPolls;
    sdlQuiet = 0;
    // The sleep has just looked for changes, and the next one looks again before it sleeps.
    sdlLastCheckUs = nowUs();
}

// [SECTION] Signals and the lost display

// SDL would turn SIGTERM and SIGINT into a window close, which the program answers with its
// exit question; the host's own handlers end the program without one (host_end.cpp).
static void leaveSignalsToHost() { SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1"); }

// Xlib's handler for a broken connection calls exit, and whatever runs at exit would then
// call into the dead connection again and spin there. This one ends the program without
// another call to SDL or Xlib. Xlib is reached through the copy SDL has loaded.
static int onXConnectionLost(void*) { hostDisplayLost(); }

static void watchXConnection() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return;
    using IOErrorHandler = int (*)(void*);
    using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
    auto setHandler = reinterpret_cast<SetIOErrorHandler>(dlsym(x11, "XSetIOErrorHandler"));
    if (setHandler) setHandler(onXConnectionLost);
    dlclose(x11);  // SDL's own reference keeps the library loaded
}

// [SECTION] Backend

bool hostWindowOpen(const HostOptions& opt, char* why, int whyLen) {
    auto fail = [&](const char* what) {
        if (why && whyLen > 0) std::snprintf(why, size_t(whyLen), "%s: %s", what, SDL_GetError());
        if (sdlWindow) SDL_DestroyWindow(sdlWindow);
        sdlWindow = nullptr;
        SDL_Quit();
        return false;
    };
    // The window surface is drawn by the CPU; no renderer, OpenGL or GPU is ever set up.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");  // a paint program need not keep it off
    // Only real displays: SDL would otherwise fall back to an invisible off-screen window.
    // SDL_VIDEODRIVER in the environment still chooses any driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland,KMSDRM");
    leaveSignalsToHost();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return fail("cannot start SDL video");

    int scale = opt.scale;
    if (scale <= 0) {
        SDL_Rect r;
        scale = 1;
        if (SDL_GetDisplayUsableBounds(0, &r) == 0) {
            scale = r.w / kScreenW < r.h / kScreenH ? r.w / kScreenW : r.h / kScreenH;
            if (scale < 1) scale = 1;
        }
    }
    sdlWindowScale = scale;
    sdlFullscreen = opt.fullscreen;
    sdlWindow = SDL_CreateWindow("Pixora Pro", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 kScreenW * scale, kScreenH * scale,
                                 SDL_WINDOW_SHOWN | (sdlFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!sdlWindow) return fail("cannot open a window");
    watchXConnection();
    sdlFrameSurface = SDL_CreateRGBSurfaceWithFormatFrom(sdlFrame, kScreenW, kScreenH, 32, kScreenW * 4,
                                                         SDL_PIXELFORMAT_RGB888);
    if (!sdlFrameSurface) return fail("cannot make the frame");

    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(sdlWindow);
    sdlFrameUs = 16667;
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        sdlFrameUs = uint64_t(1000000 / mode.refresh_rate);
    SDL_ShowCursor(SDL_DISABLE);
    SDL_StartTextInput();

    sdlOpenUs = nowUs();
    sdlLastPresentUs = sdlLastCheckUs = 0;
    updateGeometry();
    sdlPx = sdlOffX + (kScreenW / 2) * sdlScale;
    sdlPy = sdlOffY + (kScreenH / 2) * sdlScale;
    sdlButtons = 0;
    sdlButtonPolls = kButtonPolls;
    sdlHolding = sdlKeysOnly = false;
    sdlQuit = false;
    sdlIdle = sdlQuiet = 0;
    sdlLastNewsUs = 0;
    sdlClockPolls = 1 << 30;
    sdlLastScan = 0;
    sdlLastShift = 0;
    sdlDropText = false;
    sdlRedrawAll = true;
    findXConnection();
    sdlPumpDue = true;
    return true;
}

void hostWindowClose() {
    if (sdlFrameSurface) SDL_FreeSurface(sdlFrameSurface);
    sdlFrameSurface = nullptr;
    if (sdlWindow) SDL_DestroyWindow(sdlWindow);
    sdlWindow = nullptr;
    SDL_Quit();
}

static int floorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

int hostWindowMouseRead(int* x, int* y) {
    pollWindow();
    *x = hostClampX(floorDiv(sdlPx - sdlOffX, sdlScale));
    *y = hostClampY(floorDiv(sdlPy - sdlOffY, sdlScale));
    return sdlButtons;
}

// The real pointer moves only while it is the window's, so another program's is never taken.
void hostWindowMouseWarp(int x, int y) {
    pumpEvents();
    x = hostClampX(x);
    y = hostClampY(y);
    sdlPx = sdlOffX + x * sdlScale + sdlScale / 2;
    sdlPy = sdlOffY + y * sdlScale + sdlScale / 2;
    if (SDL_GetWindowFlags(sdlWindow) & (SDL_WINDOW_MOUSE_FOCUS | SDL_WINDOW_INPUT_FOCUS))
        SDL_WarpMouseInWindow(sdlWindow, sdlPx, sdlPy);
    sdlPumpDue = true;
}

bool hostWindowKbhit() {
    pollWindow();
    return hostKeyCount() > 0;
}

// Closing the window while the program waits for a key answers Esc; the quit request stays
// for the main loop.
int hostWindowGetch() {
    sdlKeysOnly = true;
    while (hostKeyCount() == 0) {
        pumpEvents();
        hostCheckTerminate();
        if (hostKeyCount() || sdlQuit) break;
        sleepWindow(nowUs() + 1000000);
    }
    sdlKeysOnly = false;
    return hostKeyCount() ? hostPopKey() : 27;
}

uint16_t hostWindowShiftState() { return shiftStateOf(SDL_GetModState()); }

long hostWindowClock() {
    sdlClockPolls = 0;
    return clockAt(nowUs());
}

static void waitUntil(uint64_t deadline) {
    for (;;) {
        pumpEvents();
        uint64_t now = nowUs();
        if (now >= deadline) return;
        if (deadline - now >= 1000) {
            sleepWindow(now + (deadline - now) / 1000 * 1000);
        } else {
            timespec ts = {0, long(deadline - now) * 1000};
            nanosleep(&ts, nullptr);
        }
    }
}

void hostWindowWaitTicks(int n) { waitUntil(tickUs(uint64_t(hostWindowClock()) + uint64_t(n))); }

void hostWindowWaitMicros(unsigned us) { waitUntil(nowUs() + us); }

bool hostWindowTakeQuit() {
    pumpEvents();
    bool q = sdlQuit;
    sdlQuit = false;
    return q;
}

void hostAttachWindow() {
    static const HostWindowBackend sdl = {
        hostWindowOpen, hostWindowClose, hostWindowMouseRead, hostWindowMouseWarp,
        hostWindowKbhit, hostWindowGetch, hostWindowShiftState, hostWindowClock,
        hostWindowWaitTicks, hostWindowWaitMicros, hostWindowTakeQuit};
    hostWindow = &sdl;
}

// [SECTION] Sanitizer builds

#if defined(__SANITIZE_ADDRESS__)
// SDL 2.26 opens a D-Bus connection at video start and never shuts D-Bus down, which leaves
// one block that the leak checker would report at every exit of a windowed run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif
