// The session: the windows of a program that dies come back at the next start. A program that
// dies is the real program run in a child of the test process (pixoraMain on the headless
// host): its script is played, then it waits, holding its session, until the test kills it
// with SIGKILL. The next start is the real program run headless on the same directory, where
// the user answers the question. In process: the pause before the current window's record is
// written, a disk that fails while the program runs, and the index as the windows change.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/session.h"
#include "edit/window.h"
#include "files/safefile.h"
#include "host/host.h"
#include "palette/palette.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"

namespace {

namespace fs = std::filesystem;

// [SECTION] The user's steps

const std::string kRitval = "click 375 445\n", kArkiv = "click 375 425\n";
const std::string kNyttFonster = kArkiv + "click 375 292\n";
const std::string kBort = "move 100 450\n";  // the pointer clear of every area that reacts

std::string clickWin(int k) { return "click 629 " + std::to_string(24 + 15 * k) + "\n"; }

// The left button takes colour c of the palette strip (the start block holds colours 0..15).
std::string vanster(int c) { return "click " + std::to_string(63 + 17 * c) + " 353\n"; }

// The middle of cell (x, y) of the magnified view.
std::string cell(int x, int y) { return std::to_string(36 + 8 * x) + " " + std::to_string(24 + 8 * y); }

// A filled rectangle over the cells (x1,y1)-(x2,y2) in the left button's colour.
std::string fylldRekt(int x1, int y1, int x2, int y2)
{
    return "key #\nmove " + cell(x1, y1) + "\npress\nmove " + cell(x2, y2) + "\nrelease\n" + kBort;
}

// In the palette editor: colour 40 gets green g and the picture background colour b.
std::string palett(int g, int b)
{
    return kRitval + "click 375 372\nclick 121 55\nclick 110 308\nkey esc\ntype " + std::to_string(g) +
           "\nkey enter\nclick 250 276\nkey esc\ntype " + std::to_string(b) + "\nkey enter\n" +
           "click 300 328\n" + kBort;
}

// The horizontal stripes as the fill pattern: its clear rows show the background colour.
const std::string kRandigt = kRitval + "click 375 352\nclick 134 55\nclick 300 328\n" + kBort;

// What each of three windows gets: a rectangle in a colour, colour 40's green, a background.
struct fonsterStruct {
    int farg, x1, y1, x2, y2, gron, bcol;
};
const fonsterStruct kFonster[3] = {
    {4, 2, 2, 12, 12, 10, 3},
    {9, 10, 20, 30, 25, 20, 5},
    {12, 5, 30, 35, 38, 30, 6},
};

// Paints n windows as kFonster says, a screenshot of each when it is done, window n-1 ending
// current; then a pause of over a second, so that its record is written.
std::string maladeFonster(const std::string& dir, int n, bool medPalett = true)
{
    std::string s;
    for (int i = 0; i < n; i++) {
        const fonsterStruct& f = kFonster[i];
        if (i > 0)
            s += kNyttFonster + kBort;
        s += vanster(f.farg) + fylldRekt(f.x1, f.y1, f.x2, f.y2);
        if (medPalett)
            s += palett(f.gron, f.bcol);
        s += "screenshot " + dir + "/fore" + std::to_string(i) + ".png\n";
    }
    return s + "tick 20\n";
}

// [SECTION] Screens

Shot lasBild(const std::string& path)
{
    Shot s;
    EXPECT_TRUE(readShot(path, s)) << "no screenshot " << path;
    if (s.px.empty()) {
        s.w = kScreenW;
        s.h = kScreenH;
        s.px.assign(kScreenW * kScreenH, 0);
    }
    return s;
}

// Whether two screens show the same window area, with the same display palette.
::testing::AssertionResult sammaFonster(const Shot& a, const Shot& b)
{
    for (int y = kWinY1; y <= kWinY2; y++)
        for (int x = kWinX1; x <= kWinX2; x++)
            if (a.at(x, y) != b.at(x, y))
                return ::testing::AssertionFailure() << "window pixel (" << x - kWinX1 << ","
                                                     << y - kWinY1 << ") is " << b.at(x, y)
                                                     << ", was " << a.at(x, y);
    for (int i = 0; i < 256; i++)
        if (std::memcmp(a.pal[i], b.pal[i], 3) != 0)
            return ::testing::AssertionFailure() << "palette entry " << i << " differs";
    return ::testing::AssertionSuccess();
}

bool tomtFonster(const Shot& s)
{
    for (int y = kWinY1; y <= kWinY2; y++)
        for (int x = kWinX1; x <= kWinX2; x++)
            if (s.at(x, y) != 0)
                return false;
    return true;
}

// Whether a screen shows line slot of a message dialog (text as the dialog table has it).
bool visarRad(const Shot& s, int slot, const char* text) { return visarText(s.px, 51, 57 + 10 * slot, text); }

const char* const kFragan = "Programmet avslutades f\x94rra g\x86ngen";  // 206, first line
const char* const kSkadad = "Kunde ej \x86terskapa inneh\x86llet i";        // 201, first line
const char* const kAvstangd = "Kunde ej spara f\x94nstren i";             // 207, first line

// Whether letter button k is drawn.
bool harKnapp(const Shot& s, int k)
{
    for (int y = 17 + 15 * k; y < 32 + 15 * k; y++)
        for (int x = 622; x <= 637; x++)
            if (s.at(x, y) != 0)
                return true;
    return false;
}

// [SECTION] Files

std::string sessioner(const std::string& dir) { return dir + "/SESSION"; }
std::string session(const std::string& dir, int n)
{
    return sessioner(dir) + "/session-" + std::to_string(n) + "/";
}

// Whether the lock of session directory s is held by a running program.
bool last(const std::string& s)
{
    const int fd = open((s + "PX.LCK").c_str(), O_RDWR);
    if (fd < 0)
        return false;
    const bool upptagen = flock(fd, LOCK_EX | LOCK_NB) != 0;
    close(fd);
    return upptagen;
}

std::string indexText(const std::vector<const char*>& fonster, char aktuell)
{
    std::string t = "PXSES\nantal " + std::to_string(fonster.size()) + "\naktuellt " + aktuell + "\n";
    for (size_t i = 0; i < fonster.size(); i++) t += std::string(1, char('A' + i)) + " " + fonster[i] + "\n";
    return t;
}

void satAlder(const std::string& path, long sekunder)
{
    timespec t[2];
    clock_gettime(CLOCK_REALTIME, &t[0]);
    t[0].tv_sec -= sekunder;
    t[1] = t[0];
    utimensat(AT_FDCWD, path.c_str(), t, 0);
}

// [SECTION] A program that dies

int klarRor = -1;  // the child's end of the pipe that says the script has been played

// The end hook of the child: it says so, then waits; a terminating signal is looked at as a
// poll of the program would. The signals are blocked until the wait has begun, so one sent the
// moment the parent hears from the child is not missed.
void vantaPaDoden()
{
    sigset_t stoppa, fore;
    sigemptyset(&stoppa);
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaddset(&stoppa, sig);
    sigprocmask(SIG_BLOCK, &stoppa, &fore);
    const char c = 'k';
    if (write(klarRor, &c, 1) != 1)
        _exit(98);
    for (;;) {
        sigsuspend(&fore);
        hostKbhit();
    }
}

// The real program in a child process on program directory dir (also its start directory).
// Starta returns once the script has been played; the program then waits for its death.
struct Doende {
    pid_t pid = -1;
    ~Doende() { doda(); }
    bool starta(const std::string& dir, const std::string& script)
    {
        copyIconFile(dir);
        copyStartConfig(dir);
        const std::string path = dir + "/doende.script";
        std::ofstream(path) << script;
        int ror[2];
        if (pipe(ror) != 0)
            return false;
        std::fflush(nullptr);
        pid = fork();
        if (pid == 0) {
            close(ror[0]);
            klarRor = ror[1];
            if (chdir(dir.c_str()) != 0)
                _exit(97);
            hostHeadlessSetEndHook(vantaPaDoden);
            const char* argv[] = {"pixora", "--headless", "--script", path.c_str(),
                                  "--progdir", dir.c_str(), nullptr};
            pixoraMain(6, const_cast<char**>(argv));
            _exit(99);  // the program ended by itself: the parent sees no byte
        }
        close(ror[1]);
        char c = 0;
        const bool klar = read(ror[0], &c, 1) == 1;
        close(ror[0]);
        return klar;
    }
    void doda() { avsluta(SIGKILL); }
    // Sends sig and returns the wait status of the end it brings.
    int avsluta(int sig)
    {
        int status = 0;
        if (pid <= 0)
            return status;
        kill(pid, sig);
        waitpid(pid, &status, 0);
        pid = -1;
        return status;
    }
};

class SessionProgram : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(oppnaInprocess()); }
    void TearDown() override { stangInprocess(); }
    TempDir dir;
    std::string fil(const std::string& namn) const { return dir.file(namn); }
    Shot bild(const std::string& namn) const { return lasBild(dir.file(namn)); }
    // Run 1: n painted windows, killed.
    void dogMedFonster(int n, bool medPalett = true)
    {
        Doende d;
        ASSERT_TRUE(d.starta(dir.path, maladeFonster(dir.path, n, medPalett))) << "script not played";
        d.doda();
    }
    RunResult starta(const std::string& script) { return runPixora(script, dir.path); }
};

// [SECTION] Killed and brought back

TEST_F(SessionProgram, KilledProgramsWindowsComeBackPixelForPixel)
{
    Doende d;
    ASSERT_TRUE(d.starta(dir.path, maladeFonster(dir.path, 3)));
    // While it runs: its session, locked, with an index and a record for each window.
    const std::string s = session(dir.path, 1);
    EXPECT_TRUE(last(s));
    EXPECT_EQ(namnIKatalog(s), (std::vector<std::string>{"PX.IDX", "PX.LCK", "PX00001.SWP",
                                                          "PX00002.SWP", "PX00003.SWP"}));
    EXPECT_EQ(lasHelFil(s + "PX.IDX"),
              indexText({"PX00001.SWP", "PX00002.SWP", "PX00003.SWP"}, 'C'));
    d.doda();
    EXPECT_FALSE(last(s));
    skrivHelFil(s + ".pxsave-aB3dE9", "a save that the kill cut short");

    std::string script = "screenshot " + fil("fraga.png") + "\nkey enter\n" + kBort +
                         "screenshot " + fil("efter2.png") + "\n";
    for (int k = 0; k < 2; k++)
        script += clickWin(k) + kBort + "screenshot " + fil("efter" + std::to_string(k) + ".png") + "\n";
    script += kRandigt + vanster(15);
    for (int k = 0; k < 3; k++)
        script += clickWin(k) + fylldRekt(20, 2, 30, 8) + "screenshot " +
                  fil("bak" + std::to_string(k) + ".png") + "\n";
    const RunResult r = starta(script);
    ASSERT_EQ(r.status, 0) << r.output;

    const Shot fraga = bild("fraga.png");
    EXPECT_TRUE(visarRad(fraga, 0, kFragan));
    EXPECT_TRUE(visarText(fraga.px, 191 - 30 * 4, 47, "3 bilder fr\x86n", 0, 13)) << "subject line";
    EXPECT_TRUE(sammaFonster(bild("fore2.png"), bild("efter2.png"))) << "C, current again";
    for (int k = 0; k < 3; k++) {
        SCOPED_TRACE(::testing::Message() << "window " << char('A' + k));
        const Shot fore = bild("fore" + std::to_string(k) + ".png");
        EXPECT_FALSE(tomtFonster(fore)) << "painted";
        EXPECT_EQ(fore.pal[40][1], kFonster[k].gron * 4 + kFonster[k].gron / 16) << "its colour 40";
        EXPECT_TRUE(sammaFonster(fore, bild("efter" + std::to_string(k) + ".png")));
        // The stripes' clear rows show the window's own background colour.
        const Shot b = bild("bak" + std::to_string(k) + ".png");
        int bak = 0, annat = 0;
        for (int y = 3; y <= 7; y++)
            for (int x = 21; x <= 29; x++) {
                const int p = b.at(kWinX1 + x, kWinY1 + y);
                bak += p == kFonster[k].bcol;
                annat += p != kFonster[k].bcol && p != 15;
            }
        EXPECT_GT(bak, 0);
        EXPECT_EQ(annat, 0);
    }
    EXPECT_FALSE(fs::exists(sessioner(dir.path))) << "the normal end leaves no session";
}

// A record that cannot be read is skipped with message 201; the others come back in their
// order, and the one that was current is current again.
TEST_F(SessionProgram, DamagedRecordIsSkippedAndTheOthersComeBack)
{
    struct Fall {
        const char* vad;
        long offset;  // -1: the file is cut short there; -2: the file is gone
        std::vector<uint8_t> bytes;
    };
    const Fall fall[] = {
        {"cut short", 40000, {}},
        {"background colour 256", 70184, {0, 1}},
        {"image of another size", 0, {10}},
        {"gone", -2, {}},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.vad);
        std::error_code ec;
        fs::remove_all(sessioner(dir.path), ec);
        ASSERT_NO_FATAL_FAILURE(dogMedFonster(3, false));
        const std::string b = session(dir.path, 1) + "PX00002.SWP";
        if (f.offset == -2) {
            fs::remove(b);
        } else if (f.bytes.empty()) {
            fs::resize_file(b, f.offset);
        } else {
            const int fd = open(b.c_str(), O_WRONLY);
            ASSERT_EQ(pwrite(fd, f.bytes.data(), f.bytes.size(), f.offset), (ssize_t)f.bytes.size());
            close(fd);
        }
        const RunResult r = starta("key enter\nscreenshot " + fil("m201.png") + "\nkey enter\n" +
                                   kBort + "screenshot " + fil("e1.png") + "\n" + clickWin(0) +
                                   kBort + "screenshot " + fil("e0.png") + "\n");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(visarRad(bild("m201.png"), 0, kSkadad));
        const Shot e1 = bild("e1.png");
        EXPECT_TRUE(sammaFonster(bild("fore2.png"), e1)) << "C is B now, and current";
        EXPECT_TRUE(sammaFonster(bild("fore0.png"), bild("e0.png")));
        EXPECT_TRUE(harKnapp(e1, 1));
        EXPECT_FALSE(harKnapp(e1, 2)) << "two windows";
        EXPECT_FALSE(fs::exists(sessioner(dir.path)));
    }
}

// Enter and Space bring the pictures back; Esc and "Avbryt" keep them for the next start,
// which asks again; "Radera" removes them.
TEST_F(SessionProgram, TheAnswerDecidesWhatBecomesOfTheSession)
{
    struct Fall {
        const char* svar;
        bool tillbaka, kvar;
    };
    const Fall fall[] = {
        {"key enter\n", true, false},      {"key space\n", true, false},
        {"click 258 152\n", true, false},  // "Hämta"
        {"key esc\n", false, true},        {"click 126 152\n", false, true},  // "Avbryt"
        {"click 194 152\n", false, false},                                   // "Radera"
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.svar);
        std::error_code ec;
        fs::remove_all(sessioner(dir.path), ec);
        ASSERT_NO_FATAL_FAILURE(dogMedFonster(1, false));
        const std::string index = lasHelFil(session(dir.path, 1) + "PX.IDX");
        RunResult r = starta(std::string(f.svar) + kBort + "screenshot " + fil("e.png") + "\n");
        ASSERT_EQ(r.status, 0) << r.output;
        const Shot e = bild("e.png");
        if (f.tillbaka)
            EXPECT_TRUE(sammaFonster(bild("fore0.png"), e));
        else
            EXPECT_TRUE(tomtFonster(e)) << "a start without them opens an empty A";
        if (!f.kvar) {
            EXPECT_FALSE(fs::exists(sessioner(dir.path)));
            continue;
        }
        EXPECT_EQ(namnIKatalog(sessioner(dir.path)), std::vector<std::string>{"session-1"})
            << "only the kept one: this run's own went at its end";
        EXPECT_EQ(lasHelFil(session(dir.path, 1) + "PX.IDX"), index);
        r = starta("screenshot " + fil("igen.png") + "\nkey enter\n" + kBort + "screenshot " +
                   fil("e.png") + "\n");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(visarRad(bild("igen.png"), 0, kFragan)) << "asked again";
        EXPECT_TRUE(sammaFonster(bild("fore0.png"), bild("e.png")));
    }
}

// Two programs on the same directory each hold a session of their own; the one that dies is
// offered to the next start, the one still running is not.
TEST_F(SessionProgram, TwoProgramsOnOneDirectoryKeepSeparateSessions)
{
    Doende a, b;
    ASSERT_TRUE(a.starta(dir.path, vanster(4) + fylldRekt(2, 2, 12, 12) + "screenshot " +
                                       fil("a.png") + "\ntick 20\n"));
    ASSERT_TRUE(b.starta(dir.path, vanster(9) + fylldRekt(10, 20, 30, 25) + "screenshot " +
                                       fil("b.png") + "\ntick 20\n"));
    EXPECT_TRUE(last(session(dir.path, 1)));
    EXPECT_TRUE(last(session(dir.path, 2)));
    for (int n : {1, 2})
        EXPECT_EQ(lasHelFil(session(dir.path, n) + "PX.IDX"), indexText({"PX00001.SWP"}, 'A')) << n;
    EXPECT_NE(lasHelFil(session(dir.path, 1) + "PX00001.SWP"),
              lasHelFil(session(dir.path, 2) + "PX00001.SWP"));
    const Shot bs = bild("b.png");
    EXPECT_FALSE(tomtFonster(bs)) << "the second start asked nothing, it painted";

    b.doda();
    const std::string aPost = lasHelFil(session(dir.path, 1) + "PX00001.SWP");
    RunResult r = starta("key enter\n" + kBort + "screenshot " + fil("c.png") + "\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(sammaFonster(bs, bild("c.png"))) << "the dead one's picture";
    EXPECT_EQ(namnIKatalog(sessioner(dir.path)), std::vector<std::string>{"session-1"});
    EXPECT_TRUE(last(session(dir.path, 1)));
    EXPECT_EQ(lasHelFil(session(dir.path, 1) + "PX00001.SWP"), aPost);

    a.doda();
    r = starta("key enter\n" + kBort + "screenshot " + fil("d.png") + "\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(sammaFonster(bild("a.png"), bild("d.png")));
    EXPECT_FALSE(fs::exists(sessioner(dir.path)));
}

// A terminating signal ends the program without a question, and nobody confirmed that end:
// the pictures stay, as after a kill.
TEST_F(SessionProgram, SignalEndKeepsThePicturesForTheNextStart)
{
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(sig));
        Doende d;
        ASSERT_TRUE(d.starta(dir.path, vanster(4) + fylldRekt(2, 2, 12, 12) + "screenshot " +
                                           fil("a.png") + "\ntick 20\n"));
        const int status = d.avsluta(sig);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + sig) << std::hex << status;
        EXPECT_FALSE(last(session(dir.path, 1)));
        const RunResult r = starta("key enter\n" + kBort + "screenshot " + fil("e.png") + "\n");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(sammaFonster(bild("a.png"), bild("e.png")));
        EXPECT_FALSE(fs::exists(sessioner(dir.path)));
    }
}

// [SECTION] Left-overs at start

// What a start does with sessions nobody holds: one older than 30 days, one without pictures
// and a hidden one never finished go without a question; a younger one is asked about.
TEST_F(SessionProgram, OldAndEmptySessionsGoWithoutAQuestion)
{
    struct Fall {
        const char* vad;
        long alder;       // seconds since the session was last written
        bool tom;         // its index names no window
        bool fragas;
    };
    const Fall fall[] = {
        {"31 days", 31L * 24 * 3600, false, false},
        {"29 days", 29L * 24 * 3600, false, true},
        {"no pictures", 0, true, false},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.vad);
        std::error_code ec;
        fs::remove_all(sessioner(dir.path), ec);
        ASSERT_NO_FATAL_FAILURE(dogMedFonster(1, false));
        const std::string s = session(dir.path, 1);
        if (f.tom)
            skrivHelFil(s + "PX.IDX", indexText({}, 'A'));
        satAlder(s, f.alder);
        const std::string ny = sessioner(dir.path) + "/.ny-Qw3rTy";
        fs::create_directory(ny);
        satAlder(ny, 120);
        const RunResult r = starta("screenshot " + fil("start.png") + "\nkey esc\n");
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(visarRad(bild("start.png"), 0, kFragan), f.fragas);
        EXPECT_FALSE(fs::exists(ny));
        EXPECT_EQ(fs::exists(s), f.fragas) << "Esc keeps the one asked about";
    }
}

// A state directory the program cannot write in: the notice at start, once, and the windows
// work as before with anonymous swap files.
TEST_F(SessionProgram, UnwritableStateDirectoryTurnsRecoveryOffWithANotice)
{
    skrivHelFil(sessioner(dir.path), "a file where the directory would be");
    const RunResult r = starta(
        "screenshot " + fil("start.png") + "\nkey enter\n" + vanster(4) + fylldRekt(2, 2, 12, 12) +
        "screenshot " + fil("a.png") + "\n" + kNyttFonster + kBort + vanster(9) +
        fylldRekt(10, 20, 30, 25) + "tick 20\nscreenshot " + fil("b.png") + "\n" + clickWin(0) +
        kBort + "tick 20\nscreenshot " + fil("a2.png") + "\n");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(visarRad(bild("start.png"), 0, kAvstangd));
    EXPECT_FALSE(visarRad(bild("b.png"), 0, kAvstangd)) << "said once";
    EXPECT_FALSE(visarRad(bild("a2.png"), 0, kAvstangd));
    EXPECT_TRUE(sammaFonster(bild("a.png"), bild("a2.png"))) << "A came back from its swap file";
    EXPECT_EQ(lasHelFil(sessioner(dir.path)), "a file where the directory would be");
}

// The normal end leaves nothing, whichever way it comes: "Avsluta" confirmed, or the end of a
// headless script.
TEST_F(SessionProgram, NormalEndLeavesNoSessionDirectory)
{
    for (const char* slut : {"", "key esc\nkey enter\n"}) {
        SCOPED_TRACE(slut);
        const RunResult r = starta(vanster(4) + fylldRekt(2, 2, 12, 12) + "tick 20\n" + kNyttFonster +
                                   "tick 20\n" + slut);
        ASSERT_EQ(r.status, 0) << r.output;
        EXPECT_FALSE(fs::exists(sessioner(dir.path)));
    }
}

// [SECTION] In process: the pause, a failing disk, the index

class SessionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess());
        gSetStartPalette();
        gInitPal();
        gSetAllRGB();
        gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
        const char* t = getenv("TMPDIR");
        hadTmpdir = t != nullptr;
        if (hadTmpdir)
            oldTmpdir = t;
        setenv("TMPDIR", tmp.path.c_str(), 1);
        gInitWinVar();
        gMoveMousePos(100, 450);
        gShowMouse();
        ASSERT_EQ(gStartSession((tmp.path + "/S/").c_str()), 1);
        dir = tmp.path + "/S/session-1/";
    }
    void TearDown() override
    {
        gSafeFileFull = 0;
        gSlutaSession();
        gCloseAllWindows();
        if (hadTmpdir)
            setenv("TMPDIR", oldTmpdir.c_str(), 1);
        else
            unsetenv("TMPDIR");
        while (mouseShowFlag >= 0)
            gHideMouse();
        stangInprocess();
    }

    // Plays a script while the window poll runs, as the main loop runs it.
    static void play(const std::string& script)
    {
        hostHeadlessFeed(script.c_str());
        try {
            for (int i = 0; i < 2000000; i++)
                gCheckWinThings();
            ADD_FAILURE() << "script did not end";
        } catch (const SkriptSlut&) {
        }
    }
    static void newWindow()
    {
        int r = -1;
        spelaUnder("", [&] { r = gInitNewWindow(); });
        ASSERT_EQ(r, 1);
    }
    static uint8_t pattern(int seed, int x, int y) { return (uint8_t)(1 + (x * 7 + y * 13 + seed * 31) % 250); }
    static void fill(int seed)
    {
        gHideMouse();
        for (int y = 0; y < kWinSize; y++)
            for (int x = 0; x < kWinSize; x++)
                hostVram[(kWinY1 + y) * kScreenW + kWinX1 + x] = pattern(seed, x, y);
        gShowMouse();
    }
    // Whether the picture in the record file nr is pattern seed (-1: empty).
    bool postVisar(int nr, int seed) const
    {
        char namn[16];
        snprintf(namn, sizeof namn, "PX%05d.SWP", nr);
        const std::string b = lasHelFil(dir + namn);
        if (b.size() != (size_t)kSwapRecordSize)
            return false;
        for (int y = 0; y < kWinSize; y++)
            for (int x = 0; x < kWinSize; x++)
                if ((uint8_t)b[4 + y * kWinSize + x] != (seed < 0 ? 0 : pattern(seed, x, y)))
                    return false;
        return true;
    }
    ino_t inod(int nr) const
    {
        char namn[16];
        snprintf(namn, sizeof namn, "PX%05d.SWP", nr);
        struct stat st{};
        stat((dir + namn).c_str(), &st);
        return st.st_ino;
    }

    TempDir tmp;
    std::string dir;
    bool hadTmpdir = false;
    std::string oldTmpdir;
};

// The current window's record is written once the user has pressed nothing for a second with
// no button held, and not again while nothing changes.
TEST_F(SessionTest, CurrentWindowIsWrittenAfterAPause)
{
    newWindow();
    EXPECT_TRUE(postVisar(1, -1)) << "a new window's first record is the empty window";
    fill(0);
    play("tick 10\n");
    EXPECT_TRUE(postVisar(1, -1)) << "not yet";
    play("tick 10\n");
    EXPECT_TRUE(postVisar(1, 0));

    fill(1);
    play("press\ntick 40\n");
    EXPECT_TRUE(postVisar(1, 0)) << "a button is held";
    play("release\ntick 10\n");
    EXPECT_TRUE(postVisar(1, 0)) << "the pause starts at the release";
    play("tick 10\n");
    EXPECT_TRUE(postVisar(1, 1));

    const ino_t fore = inod(1);
    play("click 100 450\ntick 40\nclick 100 450\ntick 40\n");
    EXPECT_EQ(inod(1), fore) << "nothing changed, nothing written";
}

// A disk that fails under the session ends recovery for the run with the notice; the windows
// keep their pictures in what are now anonymous files.
TEST_F(SessionTest, FailingDiskEndsRecoveryAndTheWindowsGoOn)
{
    newWindow();
    fill(0);
    newWindow();
    fill(1);
    gSafeFileFull = 1;
    const std::string shot = tmp.file("msg.png");
    play("tick 20\nscreenshot " + shot + "\nkey enter\n");
    EXPECT_TRUE(visarRad(lasBild(shot), 0, kAvstangd));
    EXPECT_EQ(gSessionDir[0], '\0');
    EXPECT_FALSE(fs::exists(tmp.path + "/S")) << "its names went";
    gSafeFileFull = 0;
    play(clickWin(0) + "tick 20\n");
    EXPECT_EQ(gWinNr, 0);
    gHideMouse();
    EXPECT_EQ(hostVram[(kWinY1 + 9) * kScreenW + kWinX1 + 7], pattern(0, 7, 9));
    gShowMouse();
    play(clickWin(1));
    gHideMouse();
    EXPECT_EQ(hostVram[(kWinY1 + 9) * kScreenW + kWinX1 + 7], pattern(1, 7, 9));
    gShowMouse();
    EXPECT_FALSE(fs::exists(tmp.path + "/S"));
}

// The index names the windows in their order and the current one, and follows every change.
TEST_F(SessionTest, IndexFollowsTheWindows)
{
    for (int i = 0; i < 3; i++) newWindow();
    EXPECT_EQ(lasHelFil(dir + "PX.IDX"), indexText({"PX00001.SWP", "PX00002.SWP", "PX00003.SWP"}, 'C'));
    play(clickWin(0));
    EXPECT_EQ(lasHelFil(dir + "PX.IDX"), indexText({"PX00001.SWP", "PX00002.SWP", "PX00003.SWP"}, 'A'));
    gCloseWindow();
    EXPECT_EQ(lasHelFil(dir + "PX.IDX"), indexText({"PX00002.SWP", "PX00003.SWP"}, 'A'));
    EXPECT_FALSE(fs::exists(dir + "PX00001.SWP"));
    newWindow();
    EXPECT_EQ(lasHelFil(dir + "PX.IDX"), indexText({"PX00002.SWP", "PX00003.SWP", "PX00001.SWP"}, 'C'));
}

}  // namespace
