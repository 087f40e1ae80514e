// The program in a real window: an X server (Xvfb) runs it, xdotool sends real pointer and key
// events, xwd captures the window, and every capture must equal the screenshot of the same
// steps played headless. Also the ends a desktop brings: terminating signals, and the X server
// going away under the program. Each test has an X server of its own.
#include "support/harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#if __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#define PIXORA_HAVE_XLIB 1
#endif

namespace {

bool haveTool(const char* name) {
    std::string cmd = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

std::string capture(const std::string& cmd) {
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[512];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

pid_t spawn(const std::vector<std::string>& args, const std::string& cwd, const std::string& display) {
    pid_t pid = fork();
    if (pid == 0) {
        if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(127);
        if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int devnull = open("/dev/null", O_RDWR);
        dup2(devnull, 0);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

// Reads a 24/32-bit ZPixmap XWD capture into RGB triples.
bool readXwd(const std::string& path, int& w, int& h, std::vector<uint8_t>& rgb) {
    std::ifstream f(path, std::ios::binary);
    std::vector<uint8_t> d((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (d.size() < 100) return false;
    uint32_t headerSize = be32(&d[0]), format = be32(&d[8]);
    w = be32(&d[16]);
    h = be32(&d[20]);
    uint32_t byteOrder = be32(&d[28]), bpp = be32(&d[44]), bpl = be32(&d[48]);
    uint32_t rmask = be32(&d[56]), gmask = be32(&d[60]), bmask = be32(&d[64]);
    uint32_t ncolors = be32(&d[76]);
    size_t off = size_t(headerSize) + size_t(ncolors) * 12;
    if (format != 2 || bpp != 32 || off + size_t(bpl) * h > d.size()) return false;
    auto shiftOf = [](uint32_t m) { int s = 0; while (m && !(m & 1)) { m >>= 1; s++; } return s; };
    rgb.assign(size_t(w) * h * 3, 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint8_t* p = &d[off + size_t(y) * bpl + size_t(x) * 4];
            uint32_t v = byteOrder == 0 ? uint32_t(p[0]) | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24 : be32(p);
            uint8_t* o = &rgb[(size_t(y) * w + x) * 3];
            o[0] = uint8_t((v & rmask) >> shiftOf(rmask));
            o[1] = uint8_t((v & gmask) >> shiftOf(gmask));
            o[2] = uint8_t((v & bmask) >> shiftOf(bmask));
        }
    return true;
}

// A rectangle of the screen, inclusive; the whole screen by default.
struct Area {
    int x1 = 0, y1 = 0, x2 = 639, y2 = 479;
};

// Number of pixels where the window capture differs from the headless screenshot.
long differences(const std::string& xwdPath, const Shot& want, const Area& a = {}) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    if (!readXwd(xwdPath, w, h, rgb) || w != want.w || h != want.h) return -1;
    long diff = 0;
    for (int y = a.y1; y <= a.y2; y++)
        for (int x = a.x1; x <= a.x2; x++) {
            const uint8_t* got = &rgb[(size_t(y) * w + x) * 3];
            const uint8_t* exp = want.pal[want.at(x, y)];
            if (got[0] != exp[0] || got[1] != exp[1] || got[2] != exp[2]) diff++;
        }
    return diff;
}

struct RealWindow : ::testing::Test {
    TempDir dir;
    std::string display;
    pid_t xvfb = -1, prog = -1;
    std::string win;
    std::vector<std::string> filer;  // files named on the program's command line

    void SetUp() override {
        if (!haveTool("Xvfb") || !haveTool("xdotool") || !haveTool("xwd"))
            GTEST_SKIP() << "Xvfb, xdotool and xwd are needed (make test installs them)";
        // Xvfb takes a free display itself and tells its number, so tests running at the same
        // time never share one.
        int fds[2];
        ASSERT_EQ(0, pipe(fds));
        xvfb = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", "800x600x24",
                      "-nolisten", "tcp"}, "", "");
        close(fds[1]);
        std::string number;
        pollfd p = {fds[0], POLLIN, 0};
        char c;
        while (poll(&p, 1, 10000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) display = ":" + number;
        ASSERT_FALSE(display.empty());
        copyIconFile(dir.path);
        copyStartConfig(dir.path);
        ASSERT_NO_FATAL_FAILURE(startProgram());
    }

    void startProgram() {
        std::vector<std::string> args = {PIXORA_BIN, "--scale", "1", "--progdir", dir.path};
        args.insert(args.end(), filer.begin(), filer.end());
        prog = spawn(args, dir.path, display);
        win = capture("DISPLAY=" + display + " timeout 20 xdotool search --sync --onlyvisible --name 'Pixora Pro' | head -1");
        ASSERT_FALSE(win.empty()) << "the window did not appear";
    }

    void TearDown() override {
        if (prog > 0) { kill(prog, SIGKILL); waitpid(prog, nullptr, 0); }
        if (xvfb > 0) { kill(xvfb, SIGTERM); waitpid(xvfb, nullptr, 0); }
    }

    // Whether the program ends within ms milliseconds; its wait status in *status.
    bool endsWithin(int ms, int* status) {
        for (int i = 0; i <= ms / 10; i++) {
            if (waitpid(prog, status, WNOHANG) == prog) { prog = -1; return true; }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void xdo(const std::string& args) {
        std::string cmd = "DISPLAY=" + display + " xdotool " + args + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }

    // Captures the window until it equals the headless screenshot, for up to ten seconds.
    void expectWindowShows(const Shot& want, const char* what, const Area& area = {}) {
        std::string path = dir.file("window.xwd");
        long diff = -1;
        for (int i = 0; i < 100; i++) {
            std::string cmd = "DISPLAY=" + display + " xwd -silent -id " + win + " > '" + path + "' 2>/dev/null";
            if (std::system(cmd.c_str()) == 0 && (diff = differences(path, want, area)) == 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ADD_FAILURE() << what << ": the window differs from the headless screen in " << diff << " pixels";
    }
};

TEST_F(RealWindow, DiverseEscAndAvslutaMatchHeadless) {
    TempDir headless;
    const std::string steps1 = "move 554 447\nclick 554 447\n";
    const std::string steps2 = "key esc\n";
    Shot start = runAndShoot("move 554 447\n", headless);
    Shot menu = runAndShoot(steps1, headless);
    Shot question = runAndShoot(steps1 + steps2, headless);

    xdo("mousemove --window " + win + " 554 447");
    expectWindowShows(start, "the start screen");
    xdo("click 1");
    expectWindowShows(menu, "after clicking Diverse");

    xdo("key Escape");
    expectWindowShows(question, "after Esc");

    // "Avsluta" in the question ends the program with status 0.
    xdo("mousemove --window " + win + " 227 154");
    xdo("click 1");
    int status = -1;
    for (int i = 0; i < 100; i++) {
        if (waitpid(prog, &status, WNOHANG) == prog) { prog = -1; break; }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_EQ(prog, -1) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

long fileSize(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? long(st.st_size) : -1;
}

// The session of a program that ended without being asked is there for the next start: its
// index and window A's record.
void expectSessionKept(const TempDir& dir) {
    const std::string s = dir.file("SESSION/session-1/");
    EXPECT_EQ(fileSize(s + "PX00001.SWP"), 70186) << "window A's record";
    EXPECT_GT(fileSize(s + "PX.IDX"), 0) << "the index";
}

// The end by a signal or by the display's end: the exit work that needs no answer is done
// (PX.CFG written, as the option says, the session kept for the next start), and the exit
// question of a user who is not there is never waited for.
TEST_F(RealWindow, TerminatingSignalsEndWithoutAskingAndSavePxCfg) {
    TempDir headless;
    const Shot question = runAndShoot("move 554 447\nkey esc\n", headless);
    const std::string cfg = dir.file("PX.CFG");
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        if (prog < 0) {
            ASSERT_NO_FATAL_FAILURE(startProgram());
        }
        xdo("mousemove --window " + win + " 554 447");
        xdo("key Escape");
        expectWindowShows(question, "the exit question");
        ASSERT_EQ(0, std::remove(cfg.c_str()));
        kill(prog, sig);
        int status = 0;
        ASSERT_TRUE(endsWithin(5000, &status)) << "the program did not end within 5 s";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig) << std::hex << status;
        EXPECT_EQ(8418, fileSize(cfg)) << "PX.CFG is written on the way out";
        // Nobody confirmed the end: the window stays for the next start to bring back.
        expectSessionKept(dir);
        std::error_code ec;
        std::filesystem::remove_all(dir.file("SESSION"), ec);
    }
}

TEST_F(RealWindow, LostDisplayEndsTheProgramAtOnce) {
    TempDir headless;
    const Shot question = runAndShoot("move 554 447\nkey esc\n", headless);
    xdo("mousemove --window " + win + " 554 447");
    xdo("key Escape");
    expectWindowShows(question, "the exit question");
    const std::string cfg = dir.file("PX.CFG");
    ASSERT_EQ(0, std::remove(cfg.c_str()));
    kill(xvfb, SIGKILL);
    waitpid(xvfb, nullptr, 0);
    xvfb = -1;
    // A process left spinning on the dead connection would never end.
    int status = 0;
    ASSERT_TRUE(endsWithin(2000, &status)) << "the program outlived its display";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << std::hex << status;
    EXPECT_EQ(8418, fileSize(cfg)) << "the exit work that needs no display was done";
    expectSessionKept(dir);
}

// Shift with the top row's 4 types "$" on the US layout of the X server: in the main screen it
// still chooses the filled ellipse, as the Swedish layout's "¤" does; in an edit field it is
// the "$" it types.
TEST_F(RealWindow, ShiftFourIsTheFilledEllipseAndTypesDollarInAField) {
    ASSERT_EQ(0, std::system(("setxkbmap -display " + display + " us 2>/dev/null").c_str()))
        << "setxkbmap is needed";
    TempDir headless;
    const Shot ellipse = runAndShoot("move 554 447\ntype \xC2\xA4\n", headless);
    xdo("mousemove --window " + win + " 554 447");
    xdo("key shift+4");
    expectWindowShows(ellipse, "the filled ellipse chosen");

    const Shot field = runAndShoot("move 554 447\ntype \xC2\xA4\nclick 420 427\nclick 544 294\n"
                                   "click 100 226\ntype $\n", headless);
    for (const char* at : {"420 427", "544 294", "100 226"}) {
        xdo(std::string("mousemove --window ") + win + " " + at);
        xdo("click 1");
    }
    xdo("key shift+4");
    expectWindowShows(field, "the name field with \"$\"", Area{36, 217, 200, 233});
}

// A BMP of 8 bits: the top-left w x h pixels of colour 1 (a red) on colour 2 (a green).
void skrivBmp(const std::string& path, int w, int h) {
    const int W = 40, H = 30, rad = (W + 3) / 4 * 4;
    std::string b(14 + 40 + 1024 + size_t(rad) * H, '\0');
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; i++) b[at + i] = char(v >> (8 * i) & 255);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(2, uint32_t(b.size()), 4);
    put(10, 14 + 40 + 1024, 4);
    put(14, 40, 4);
    put(18, W, 4);
    put(22, H, 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(46, 256, 4);
    put(54 + 4 * 1, 0xC80000, 4);  // blue, green, red, 0
    put(54 + 4 * 2, 0x00C800, 4);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++)
            b[54 + 1024 + size_t(H - 1 - y) * rad + x] = x < w && y < h ? 1 : 2;
    std::ofstream(path, std::ios::binary) << b;
}

struct RealWindowWithFile : RealWindow {
    RealWindowWithFile() {
        skrivBmp(dir.file("bild.bmp"), 12, 7);
        filer = {dir.file("bild.bmp")};
    }
};

TEST_F(RealWindowWithFile, FileOnTheCommandLineOpensInWindowA) {
    TempDir headless;
    const std::string shot = headless.file("bild.png");
    const RunResult r = runPixora("move 554 447\nscreenshot " + shot + "\n", headless.path, "",
                                  "'" + dir.file("bild.bmp") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    Shot want;
    ASSERT_TRUE(readShot(shot, want));
    ASSERT_EQ(1, want.at(362, 20)) << "the picture is in the window area";
    ASSERT_EQ(2, want.at(362 + 12, 20));
    xdo("mousemove --window " + win + " 554 447");
    expectWindowShows(want, "the picture in window A");
}

#ifdef PIXORA_HAVE_XLIB

// The side of a file manager that drags files onto a window (the XDND protocol, version 5),
// with libX11 loaded at run time so that the tests need not link it.
class DragSource {
public:
    explicit DragSource(const std::string& display) {
        lib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
        if (!lib || !(hamta(XOpenDisplay_, "XOpenDisplay") && hamta(XCloseDisplay_, "XCloseDisplay") &&
                      hamta(XInternAtom_, "XInternAtom") && hamta(XCreateSimpleWindow_, "XCreateSimpleWindow") &&
                      hamta(XSetSelectionOwner_, "XSetSelectionOwner") && hamta(XSendEvent_, "XSendEvent") &&
                      hamta(XFlush_, "XFlush") && hamta(XPending_, "XPending") &&
                      hamta(XNextEvent_, "XNextEvent") && hamta(XChangeProperty_, "XChangeProperty") &&
                      hamta(XTranslateCoordinates_, "XTranslateCoordinates")))
            return;
        dpy = XOpenDisplay_(display.c_str());
        if (!dpy) return;
        root = DefaultRootWindow(dpy);
        src = XCreateSimpleWindow_(dpy, root, 0, 0, 1, 1, 0, 0, 0);
        for (const char* n : {"XdndAware", "XdndSelection", "XdndEnter", "XdndPosition", "XdndStatus",
                              "XdndDrop", "XdndFinished", "XdndActionCopy", "text/uri-list"})
            atoms.push_back(XInternAtom_(dpy, n, False));
    }
    ~DragSource() {
        if (dpy) XCloseDisplay_(dpy);
        if (lib) dlclose(lib);
    }
    bool ok() const { return dpy != nullptr; }

    // Drops the file on window w at the window's pixel (x, y); true when the target took it.
    bool drop(unsigned long w, int x, int y, const std::string& path) {
        Window target = Window(w), child;
        int rx = 0, ry = 0;
        XTranslateCoordinates_(dpy, target, root, x, y, &rx, &ry, &child);
        XSetSelectionOwner_(dpy, atom(SELECTION), src, CurrentTime);
        send(target, ENTER, {long(src), 5L << 24, long(atom(URILIST)), 0, 0});
        send(target, POSITION, {long(src), 0, long(rx) << 16 | ry, CurrentTime, long(atom(COPY))});
        XEvent e;
        if (!waitFor(ClientMessage, atom(STATUS), &e) || !(e.xclient.data.l[1] & 1)) return false;
        send(target, DROP, {long(src), 0, CurrentTime, 0, 0});
        if (!waitFor(SelectionRequest, 0, &e)) return false;
        const std::string uri = "file://" + path + "\r\n";
        const XSelectionRequestEvent& r = e.xselectionrequest;
        XChangeProperty_(dpy, r.requestor, r.property, r.target, 8, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(uri.data()), int(uri.size()));
        XEvent svar = {};
        svar.xselection.type = SelectionNotify;
        svar.xselection.requestor = r.requestor;
        svar.xselection.selection = r.selection;
        svar.xselection.target = r.target;
        svar.xselection.property = r.property;
        svar.xselection.time = r.time;
        XSendEvent_(dpy, r.requestor, False, 0, &svar);
        XFlush_(dpy);
        return waitFor(ClientMessage, atom(FINISHED), &e);
    }

private:
    enum { AWARE, SELECTION, ENTER, POSITION, STATUS, DROP, FINISHED, COPY, URILIST };
    template <class F> bool hamta(F& f, const char* namn) {
        f = reinterpret_cast<F>(dlsym(lib, namn));
        return f != nullptr;
    }
    Atom atom(int i) const { return atoms[size_t(i)]; }
    void send(Window to, int typ, std::vector<long> l) {
        XEvent e = {};
        e.xclient.type = ClientMessage;
        e.xclient.window = to;
        e.xclient.message_type = atom(typ);
        e.xclient.format = 32;
        for (int i = 0; i < 5; i++) e.xclient.data.l[i] = l[size_t(i)];
        XSendEvent_(dpy, to, False, NoEventMask, &e);
        XFlush_(dpy);
    }
    // Waits up to five seconds for an event of the type (a client message of the kind).
    bool waitFor(int type, Atom kind, XEvent* e) {
        for (int i = 0; i < 500; i++) {
            while (XPending_(dpy)) {
                XNextEvent_(dpy, e);
                if (e->type == type && (type != ClientMessage || e->xclient.message_type == kind)) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    void* lib = nullptr;
    Display* dpy = nullptr;
    Window root = 0, src = 0;
    std::vector<Atom> atoms;
    Display* (*XOpenDisplay_)(const char*);
    int (*XCloseDisplay_)(Display*);
    Atom (*XInternAtom_)(Display*, const char*, Bool);
    Window (*XCreateSimpleWindow_)(Display*, Window, int, int, unsigned, unsigned, unsigned, unsigned long, unsigned long);
    int (*XSetSelectionOwner_)(Display*, Atom, Window, Time);
    Status (*XSendEvent_)(Display*, Window, Bool, long, XEvent*);
    int (*XFlush_)(Display*);
    int (*XPending_)(Display*);
    int (*XNextEvent_)(Display*, XEvent*);
    int (*XChangeProperty_)(Display*, Window, Atom, Atom, int, int, const unsigned char*, int);
    Bool (*XTranslateCoordinates_)(Display*, Window, Window, int, int, int*, int*, Window*);
};

// Two files dropped one after the other: the first into the empty window A, the second into a
// new window B, as the two named on the command line open.
TEST_F(RealWindow, DroppedFilesOpenAsOnTheCommandLine) {
    DragSource kalla(display);
    if (!kalla.ok()) GTEST_SKIP() << "libX11 is needed to drag files";
    skrivBmp(dir.file("ett.bmp"), 12, 7);
    skrivBmp(dir.file("tva.bmp"), 5, 20);
    TempDir headless;
    const std::string shot = headless.file("tva.png");
    const RunResult r = runPixora("move 554 447\nscreenshot " + shot + "\n", headless.path, "",
                                  "'" + dir.file("ett.bmp") + "' '" + dir.file("tva.bmp") + "'");
    ASSERT_EQ(0, r.status) << r.output;
    Shot want;
    ASSERT_TRUE(readShot(shot, want));

    for (const char* fil : {"ett.bmp", "tva.bmp"})
        ASSERT_TRUE(kalla.drop(std::stoul(win), 480, 140, dir.file(fil))) << fil << " was not taken";
    xdo("mousemove --window " + win + " 554 447");
    expectWindowShows(want, "the two dropped pictures in windows A and B");
}

#endif

// A pen stroke and a sweep of the pointer over the magnified view: the window presents only the
// rows that were written, and must still end showing exactly what the headless screen shows.
// The stroke is straight along one row, so the points the program happens to see along it draw
// the same line however many there are.
TEST_F(RealWindow, StrokeAndSweepMatchHeadless) {
    TempDir headless;
    std::string steps = "move 100 100\npress\nmove 300 100\nrelease\n";
    for (int i = 0; i <= 40; i++) {
        double a = 2 * 3.14159265 * i / 20;
        steps += "move " + std::to_string(int(191 + 120 * std::cos(a))) + " " +
                 std::to_string(int(180 + 120 * std::sin(a))) + "\n";
    }
    steps += "move 250 300\n";
    Shot want = runAndShoot(steps, headless);

    std::string args = "mousemove --window " + win + " 100 100 sleep 0.3 mousedown 1 sleep 0.3";
    for (int x = 110; x <= 300; x += 10)
        args += " mousemove --window " + win + " " + std::to_string(x) + " 100 sleep 0.01";
    args += " sleep 0.3 mouseup 1 sleep 0.3";
    for (int i = 0; i <= 40; i++) {
        double a = 2 * 3.14159265 * i / 20;
        args += " mousemove --window " + win + " " + std::to_string(int(191 + 120 * std::cos(a))) +
                " " + std::to_string(int(180 + 120 * std::sin(a))) + " sleep 0.01";
    }
    args += " mousemove --window " + win + " 250 300";
    xdo(args);
    expectWindowShows(want, "after the stroke and the sweep");
}

}  // namespace
