// The program in a real window: an X server (Xvfb) runs it, xdotool sends real pointer and key
// events, xwd captures the window, and every capture must equal the screenshot of the same
// steps played headless.
#include "support/harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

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

// Number of pixels where the window capture differs from the headless screenshot.
long differences(const std::string& xwdPath, const Shot& want) {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    if (!readXwd(xwdPath, w, h, rgb) || w != want.w || h != want.h) return -1;
    long diff = 0;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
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

    void SetUp() override {
        if (!haveTool("Xvfb") || !haveTool("xdotool") || !haveTool("xwd"))
            GTEST_SKIP() << "Xvfb, xdotool and xwd are needed (make test installs them)";
        for (int n = 90 + getpid() % 100; n < 400; n++) {
            std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            struct stat st;
            if (stat(sock.c_str(), &st) == 0 || stat(lock.c_str(), &st) == 0) continue;
            display = ":" + std::to_string(n);
            xvfb = spawn({"Xvfb", display, "-screen", "0", "800x600x24", "-nolisten", "tcp"}, "", "");
            for (int i = 0; i < 100 && stat(sock.c_str(), &st) != 0; i++)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            break;
        }
        ASSERT_FALSE(display.empty());
        copyIconFile(dir.path);
        copyStartConfig(dir.path);
        prog = spawn({PIXORA_BIN, "--scale", "1", "--progdir", dir.path}, dir.path, display);
        win = capture("DISPLAY=" + display + " timeout 20 xdotool search --sync --onlyvisible --name 'Pixora Pro' | head -1");
        ASSERT_FALSE(win.empty()) << "the window did not appear";
    }

    void TearDown() override {
        if (prog > 0) { kill(prog, SIGKILL); waitpid(prog, nullptr, 0); }
        if (xvfb > 0) { kill(xvfb, SIGTERM); waitpid(xvfb, nullptr, 0); }
    }

    void xdo(const std::string& args) {
        std::string cmd = "DISPLAY=" + display + " xdotool " + args + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }

    // Captures the window until it equals the headless screenshot, for up to ten seconds.
    void expectWindowShows(const Shot& want, const char* what) {
        std::string path = dir.file("window.xwd");
        long diff = -1;
        for (int i = 0; i < 100; i++) {
            std::string cmd = "DISPLAY=" + display + " xwd -silent -id " + win + " > '" + path + "' 2>/dev/null";
            if (std::system(cmd.c_str()) == 0 && (diff = differences(path, want)) == 0) return;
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

}  // namespace
