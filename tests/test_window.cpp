// The image windows: opening, closing and switching windows with their swap files, the
// messages when a swap file cannot be made, written or read, and the drags of the view.
// In process on the headless host: the letter buttons, the window area and the indicator are
// used with scripted clicks and drags while the window poll runs, as in the main loop; mid-
// dialog screenshots show which message was asked. Write failures come from a file-size limit.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "common/layout.h"
#include "display/divasm.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "host/host.h"
#include "palette/palette.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

// Real pattern values lie in 1..250, so colour 0 in each pixel can stand for an empty window
// without clashing with a seed.
constexpr int kEmpty = -1;  // pattern seed of an empty window

// Gives 1..250: never 0, the colour of an empty window, and never 253 to 255, which the tests meet
// as interface and dialog colours. Seeds 0 to 11 all differ at the same pixel, so one window's
// picture cannot pass for another's. Example: pattern(1, 200, 17) is 1 + (1400 + 221 + 31) % 250 =
// 153.
uint8_t pattern(int seed, int x, int y) { return (uint8_t)(1 + (x * 7 + y * 13 + seed * 31) % 250); }
// Takes coordinates relative to the window area and returns a reference into the screen memory, so
// it serves for both drawing and checking; px takes screen coordinates and only reads.
uint8_t& wpx(int x, int y) { return hostVram[(kWinY1 + y) * kScreenW + kWinX1 + x]; }
int px(int x, int y) { return hostVram[y * kScreenW + x]; }

// The letter button of window k, and a click on it.
int knappY(int k) { return 17 + 15 * k; }
// Aims at the middle of a button: k = 0 gives y = 17 + 7 = 24, k = 1 gives 39. The newline ends
// the script command, so calls can be joined with further commands.
std::string clickWin(int k) { return "click 629 " + std::to_string(knappY(k) + 7) + "\n"; }

struct Rgb { int r, g, b; };
bool operator==(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
void PrintTo(Rgb c, std::ostream* os) { *os << "(" << c.r << "," << c.g << "," << c.b << ")"; }
// The colour the host is really showing, while pal reads the program's own table. The two are
// checked separately because a palette change must reach both.
Rgb dac(int i) { return {hostDac[i][0], hostDac[i][1], hostDac[i][2]}; }
Rgb pal(int i) { return {gPal[i].r, gPal[i].g, gPal[i].b}; }

// Open descriptors of this process that are anonymous files.
int anonymousFiles()
{
    // The result is only meaningful as a difference from an earlier count, since the process may
    // hold other deleted files. The descriptor opendir takes is listed too, but its link does not
    // contain "(deleted)".
    int n = 0;
    DIR* d = opendir("/proc/self/fd");
    while (dirent* e = readdir(d)) {
        // readlink adds no terminating zero. Clearing target and passing one byte less than its
        // size keeps the string terminated for strstr.
        char link[4200], target[4200] = {};
        snprintf(link, sizeof link, "/proc/self/fd/%s", e->d_name);
        if (readlink(link, target, sizeof target - 1) > 0 && strstr(target, "(deleted)"))
            n++;
    }
    closedir(d);
    return n;
}

// Counts directory entries except "." and "..", so 0 means that no file with a name exists there.
int filesIn(const std::string& dir)
{
    int n = 0;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d))
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
            n++;
    closedir(d);
    return n;
}

// Gives each test a fresh screen, palette and window table and its own swap directory through
// TMPDIR. The process-wide settings a test may change, TMPDIR and the file size limit, are saved
// in SetUp and put back in TearDown, because all tests share one process.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An ASSERT inside oppnaInprocess leaves only that function; this wrapper makes its
        // failure end SetUp as well.
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess());
        gSetStartPalette();
        gInitPal();
        gSetAllRGB();
        gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
        getrlimit(RLIMIT_FSIZE, &fsize);
        // The old value is copied into a string before setenv, because the pointer from getenv
        // need not stay valid after the variable is changed. hadTmpdir tells an unset variable
        // from an empty one.
        const char* t = getenv("TMPDIR");
        hadTmpdir = t != nullptr;
        if (hadTmpdir)
            oldTmpdir = t;
        setenv("TMPDIR", tmp.path.c_str(), 1);
        gInitWinVar();
        gMoveMousePos(100, 450);  // clear of the window area and the dialogs
        gShowMouse();
    }
    void TearDown() override
    {
        // The limit goes back first, so that the rest of the clean-up and later tests can write
        // files of normal size again.
        setrlimit(RLIMIT_FSIZE, &fsize);
        signal(SIGXFSZ, SIG_DFL);
        if (hadTmpdir)
            setenv("TMPDIR", oldTmpdir.c_str(), 1);
        else
            unsetenv("TMPDIR");
        gCloseAllWindows();
        // Hide and show calls are counted, so hiding is repeated until the flag is negative,
        // whatever state the test stopped in.
        while (mouseShowFlag >= 0)
            gHideMouse();
        stangInprocess();
    }

    // Plays a script while the window poll runs, as the main loop runs it.
    static void play(const std::string& script)
    {
        hostHeadlessFeed(script.c_str());
        // The script's end leaves the poll loop through the SkriptSlut exception. The bound on the
        // loop turns a script that never finishes into a test failure instead of a hang.
        try {
            for (int i = 0; i < 2000000; i++)
                gCheckWinThings();
            ADD_FAILURE() << "script did not end";
        } catch (const SkriptSlut&) {
        }
    }

    // Calls gInitNewWindow while a script answers its messages; the rest is played after.
    static int newWindow(const std::string& script = "")
    {
        // Zero means that no window was opened and other values mean success, so -1 is kept to
        // show that the call never came back to make the assignment.
        int r = -1;
        spelaUnder(script, [&] { r = gInitNewWindow(); });
        EXPECT_NE(r, -1) << "gInitNewWindow did not return";
        return r;
    }

    // The window area holds pattern seed (kEmpty: all colour 0); reports the first wrong pixel.
    static void fill(int seed)
    {
        // The pointer is hidden while the screen memory is touched, so that its picture is neither
        // overwritten nor taken for part of the window.
        gHideMouse();
        for (int y = 0; y < kWinSize; y++)
            for (int x = 0; x < kWinSize; x++) wpx(x, y) = seed == kEmpty ? 0 : pattern(seed, x, y);
        gShowMouse();
    }
    static ::testing::AssertionResult shows(int seed)
    {
        gHideMouse();
        ::testing::AssertionResult r = ::testing::AssertionSuccess();
        // The result r is part of both loop conditions, so the search stops at the first wrong
        // pixel and the message names that one.
        for (int y = 0; y < kWinSize && r; y++)
            for (int x = 0; x < kWinSize && r; x++) {
                const int want = seed == kEmpty ? 0 : pattern(seed, x, y);
                if (wpx(x, y) != want)
                    r = ::testing::AssertionFailure() << "window pixel (" << x << "," << y << ") is "
                                                      << (int)wpx(x, y) << ", want " << want;
            }
        gShowMouse();
        return r;
    }

    // Opens n windows; window i shows pattern i.
    static void openWindows(int n)
    {
        for (int i = 0; i < n; i++) {
            // The ASSERT leaves only openWindows, not the calling test. The pattern is drawn while
            // window i is current, and opening the next window then saves it; afterwards the last
            // window is current.
            ASSERT_NE(newWindow(), 0);
            fill(i);
        }
    }

    // Limits the size of files this process writes, so that swap records come out short.
    void limitFiles(rlim_t bytes)
    {
        // A write past the limit raises SIGXFSZ, which by default ends the process. With the
        // signal ignored the write just fails, and the program under test gets to handle the
        // error.
        signal(SIGXFSZ, SIG_IGN);
        rlimit r = fsize;
        // Only the soft limit is lowered. The hard limit stays, so unlimitFiles can raise it again
        // without special rights. The limit holds for each file the process writes, including
        // screenshots taken meanwhile.
        r.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    void unlimitFiles() { setrlimit(RLIMIT_FSIZE, &fsize); }

    TempDir tmp;
    rlimit fsize{};
    bool hadTmpdir = false;
    std::string oldTmpdir;
};

// Whether a screenshot shows message line slot of a message dialog with text s.
::testing::AssertionResult showsLine(const Shot& shot, int slot, const char* s)
{
    // Message lines are 10 rows apart and 8 rows high: slot 0 covers rows 57 to 64, slot 2 rows 77
    // to 84.
    const int y = 57 + 10 * slot;
    gHideMouse();
    // The expected text is drawn on the live screen with the program's own font, in the dialog's
    // colours, compared with the screenshot and then wiped out by putting the saved rows back. The
    // test can go on as if nothing had been drawn.
    std::vector<uint8_t> saved(hostVram + y * kScreenW, hostVram + (y + 8) * kScreenW);
    setfillstyle(SOLID_FILL, 254);
    bar(45, y, 337, y + 7);
    setcolor(0);
    outtextxy(51, y, s);
    ::testing::AssertionResult r = ::testing::AssertionSuccess();
    for (int yy = y; yy < y + 8 && r; yy++)
        for (int x = 45; x <= 337 && r; x++)
            if (shot.at(x, yy) != px(x, yy))
                r = ::testing::AssertionFailure() << "no \"" << s << "\" at row " << y;
    memcpy(hostVram + y * kScreenW, saved.data(), saved.size());
    gShowMouse();
    return r;
}

Shot readMidShot(const std::string& path)
{
    Shot s;
    // EXPECT is used because ASSERT cannot stand in a function that returns a value. After a
    // failed read a black picture of full size is returned, so that later pixel lookups stay
    // within bounds and merely fail their own checks.
    EXPECT_TRUE(readShot(path, s)) << path;
    if (s.px.empty()) {
        s.w = kScreenW;
        s.h = kScreenH;
        s.px.assign(kScreenW * kScreenH, 0);
    }
    return s;
}

// [SECTION] Opening and closing

TEST_F(WindowTest, TwelveWindowsThenANewOneDoesNothing)
{
    // Later counts are compared with this one, so descriptors that were open before the test do
    // not matter.
    const int before = anonymousFiles();
    for (int i = 0; i < 12; i++) {
        ASSERT_NE(newWindow(), 0) << i;
        EXPECT_EQ(gWinNr, i);
        EXPECT_EQ(gAntWin, i + 1);
        EXPECT_TRUE(shows(kEmpty)) << "new window " << i;
        fill(i);
    }
    EXPECT_EQ(anonymousFiles(), before + 12);
    // The thirteenth call must return 0 with an empty script and leave the count, the current
    // window, the open files and the picture as they were.
    EXPECT_EQ(newWindow(), 0);
    EXPECT_EQ(gAntWin, 12);
    EXPECT_EQ(gWinNr, 11);
    EXPECT_EQ(anonymousFiles(), before + 12);
    EXPECT_TRUE(shows(11));
    // The current window's button is the disabled one; the others can be clicked.
    for (int k = 0; k < 12; k++) EXPECT_EQ(winNrKnapp[k].enabled, k == 11 ? 0 : 1) << k;
    EXPECT_EQ(filesIn(tmp.path), 0) << "swap files have no names";
}

TEST_F(WindowTest, ClosingMovesTheLaterWindowsDown)
{
    // wantSeeds lists the pictures expected in window order after the close. Closing A of three
    // gives {1, 2}: B has moved to index 0 and is current, so pattern 1 must be on the screen.
    struct Case { int open, current, wantCurrent; std::vector<int> wantSeeds; };
    const Case cases[] = {
        {3, 1, 1, {0, 2}},  // B closed: C becomes B and current
        {3, 2, 1, {0, 1}},  // the last closed: the second becomes current
        {3, 0, 0, {1, 2}},
        {1, 0, 0, {0}},     // a single window stays open
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.open << " open, closing " << c.current);
        gCloseAllWindows();
        gHideMouse();
        setfillstyle(SOLID_FILL, 0);
        // The twelve buttons of 15 rows start at row 17 and end before row 197. They are wiped so
        // that a button left from a longer case is not counted as drawn.
        bar(622, 17, 637, 197);  // the buttons of the previous case
        gShowMouse();
        openWindows(c.open);
        // The last opened window is already current and its button disabled, so a click is needed
        // only for another window.
        if (c.current != gWinNr)
            play(clickWin(c.current));
        ASSERT_EQ(gWinNr, c.current);
        const int files = anonymousFiles();
        gCloseWindow();
        const int ant = (int)c.wantSeeds.size();
        EXPECT_EQ(gAntWin, ant);
        EXPECT_EQ(gWinNr, c.wantCurrent);
        // One descriptor must go for each window that went: 3 open and 2 left means one less,
        // while the single window that stays open keeps its file.
        EXPECT_EQ(anonymousFiles(), files - (c.open - ant));
        EXPECT_TRUE(shows(c.wantSeeds[c.wantCurrent]));
        gHideMouse();
        for (int k = 0; k < 12; k++) {
            // A button counts as drawn if any pixel in its box of 16 by 15 is not 0.
            bool drawn = false;
            for (int y = knappY(k); y < knappY(k) + 15; y++)
                for (int x = 622; x <= 637; x++) drawn = drawn || px(x, y) != 0;
            EXPECT_EQ(drawn, k < ant) << "letter button " << k;
        }
        gShowMouse();
        // Visiting each remaining window reads its swap record back, which shows that the files
        // moved down together with the windows and not just the count.
        for (int k = 0; k < ant; k++) {
            if (k != gWinNr)
                play(clickWin(k));
            EXPECT_EQ(gWinNr, k);
            EXPECT_TRUE(shows(c.wantSeeds[k])) << "window " << k;
            for (int j = 0; j < ant; j++) EXPECT_EQ(winNrKnapp[j].enabled, j == k ? 0 : 1);
        }
    }
}

// [SECTION] Switching: pictures, palettes, swap record

TEST_F(WindowTest, PicturePaletteAndBlocksTravelWithTheirWindow)
{
    // c5 goes into palette entry 5. own253 is the picture's own colour for entry 253, which the
    // interface colours cover while they are shown. The values differ between the two windows, so
    // a mix-up is seen in whichever field it happens.
    struct Win { Rgb c5, own253; int bcol, antBlock, blockNr; };
    const Win w[2] = {{{1, 2, 3}, {10, 20, 30}, 7, 3, 2}, {{4, 5, 6}, {40, 50, 60}, 9, 1, 0}};
    auto setUp = [&](int i) {
        fill(i);
        gPal[5] = {(uint8_t)w[i].c5.r, (uint8_t)w[i].c5.g, (uint8_t)w[i].c5.b};
        gSetRGB(5, gPal[5]);
        // Entry 253 must be set between the two calls. With 0 the picture's own colours are in
        // place and the write lands in them; with 1 the interface colours come back and show 32,
        // 32, 32 there.
        gSetPXBildColFunc(0, 1);  // the picture's own colour of a shared entry
        gPal[253] = {(uint8_t)w[i].own253.r, (uint8_t)w[i].own253.g, (uint8_t)w[i].own253.b};
        gSetRGB(253, gPal[253]);
        gSetPXBildColFunc(1, 1);
        gBCol = (int16_t)w[i].bcol;
        gAntPalUsedBlock = (uint8_t)w[i].antBlock;
        gPalUsedBlockNr = (uint8_t)w[i].blockNr;
        gPalUsedBlock[2].antPal = (int16_t)(2 + i);
        gPalUsedBlock[2].colNr[0] = (uint8_t)(9 + i);
        gPalUsedBlock[2].colNr[1] = 200;
    };
    auto expectWin = [&](int i) {
        SCOPED_TRACE(::testing::Message() << "window " << i);
        EXPECT_EQ(gWinNr, i);
        EXPECT_TRUE(shows(i));
        EXPECT_EQ(pal(5), w[i].c5);
        EXPECT_EQ(dac(5), w[i].c5);
        EXPECT_EQ(dac(253), (Rgb{32, 32, 32}));  // "PX Färger" still shown
        EXPECT_EQ(pal(253), (Rgb{32, 32, 32}));
        EXPECT_EQ(gBCol, w[i].bcol);
        EXPECT_EQ(gAntPalUsedBlock, w[i].antBlock);
        EXPECT_EQ(gPalUsedBlockNr, w[i].blockNr);
        EXPECT_EQ(gPalUsedBlock[2].antPal, 2 + i);
        EXPECT_EQ(gPalUsedBlock[2].colNr[0], 9 + i);
        // The picture's colour of entry 253 is hidden until the function is switched to 0. It is
        // switched back afterwards so that the next window change starts from the same state.
        gSetPXBildColFunc(0, 1);
        EXPECT_EQ(pal(253), w[i].own253);
        EXPECT_EQ(dac(253), w[i].own253);
        gSetPXBildColFunc(1, 1);
    };

    ASSERT_NE(newWindow(), 0);
    setUp(0);
    ASSERT_NE(newWindow(), 0);
    EXPECT_TRUE(shows(kEmpty));
    EXPECT_EQ(pal(5), w[0].c5) << "a new window inherits the palette";
    EXPECT_EQ(gBCol, w[0].bcol);
    setUp(1);
    undoFlag = 1;
    play(clickWin(0));
    expectWin(0);
    EXPECT_EQ(undoFlag, 0) << "undo would bring back the other window's picture";
    play(clickWin(1));
    expectWin(1);
    // This last switch leaves window B once more, so its swap record on disk is fresh when it is
    // read below.
    play(clickWin(0));
    expectWin(0);

    // Window B's record, written when it was left, field by field at fixed offsets.
    const int fd = fileno(winData[1].stream);
    struct stat st;
    ASSERT_EQ(fstat(fd, &st), 0);
    EXPECT_EQ(st.st_size, kSwapRecordSize);
    std::vector<uint8_t> rec(kSwapRecordSize);
    ASSERT_EQ(pread(fd, rec.data(), rec.size(), 0), (ssize_t)rec.size());
    // The image starts with two little-endian words holding width minus 1 and height minus 1, here
    // 254 for 255 pixels each way. The pixels follow from offset 4, 255 to a row, so (200, 17)
    // lies at 4 + 17 * 255 + 200 = 4539.
    EXPECT_EQ(rec[0], 254);
    EXPECT_EQ(rec[1], 0);
    EXPECT_EQ(rec[2], 254);
    EXPECT_EQ(rec[3], 0);
    EXPECT_EQ(rec[4 + 17 * 255 + 200], pattern(1, 200, 17));
    EXPECT_EQ(rec[4 + 254 * 255 + 254], pattern(1, 254, 254));
    // The palette takes 3 bytes for each of 256 entries: entry 5 is at +15, entry 253 at +759, and
    // 65286 + 768 = 66054 is where the blocks begin. A block is a 2-byte count and 256 colour
    // numbers, 258 bytes, so 16 blocks end at 66054 + 4128 = 70182.
    const int palAt = 65286, blockAt = 66054;
    EXPECT_EQ((Rgb{rec[palAt + 15], rec[palAt + 16], rec[palAt + 17]}), w[1].c5);
    EXPECT_EQ((Rgb{rec[palAt + 759], rec[palAt + 760], rec[palAt + 761]}), w[1].own253)
        << "the picture's own colour is stored, not the interface colour";
    EXPECT_EQ(rec[blockAt], 16);  // block 0: 16 colours 0..15, little-endian count
    EXPECT_EQ(rec[blockAt + 1], 0);
    EXPECT_EQ(rec[blockAt + 2 + 15], 15);
    EXPECT_EQ(rec[blockAt + 2 * 258], 3);
    EXPECT_EQ(rec[blockAt + 2 * 258 + 2], 10);
    EXPECT_EQ(rec[blockAt + 2 * 258 + 3], 200);
    // After the blocks come one byte for the number of blocks, one for the current block and a
    // little-endian word for the background colour.
    EXPECT_EQ(rec[70182], w[1].antBlock);
    EXPECT_EQ(rec[70183], w[1].blockNr);
    EXPECT_EQ(rec[70184], w[1].bcol);
    EXPECT_EQ(rec[70185], 0);
}

TEST_F(WindowTest, ScreenWithSeveralLetterButtons)
{
    openWindows(4);
    play(clickWin(1));
    const std::string path = tmp.file("buttons.png");
    // The pointer is hidden so that it is not part of the saved picture.
    gHideMouse();
    ASSERT_TRUE(hostScreenshot(path.c_str()));
    gShowMouse();
    Shot s = readMidShot(path);
    EXPECT_EQ(s.at(kWinFrameX1, kWinFrameY1), 255);
    EXPECT_EQ(s.at(kWinFrameX2, kWinFrameY2), 255);
    EXPECT_EQ(s.at(629, knappY(3)), px(629, knappY(0)));  // D drawn like A
    EXPECT_EQ(s.at(629, knappY(4)), 0);                   // no E
    // The greyed face of the current window's button differs from an enabled one.
    std::vector<int> b, a;
    for (int y = 1; y < 14; y++)
        for (int x = 1; x < 15; x++) {
            b.push_back(s.at(622 + x, knappY(1) + y));
            a.push_back(s.at(622 + x, knappY(0) + y));
        }
    EXPECT_NE(a, b);
}

// [SECTION] Failures: messages 201-205

TEST_F(WindowTest, WindowWithoutSwapFileAsksWhenLeftAndComesBackEmpty)
{
    openWindows(1);
    // Window A already has its swap file. From here TMPDIR names a directory that does not exist,
    // so no new swap file can be made.
    setenv("TMPDIR", tmp.file("missing").c_str(), 1);
    const std::string shot = tmp.file("msg.png");
    EXPECT_EQ(newWindow("screenshot " + shot + "\nkey esc\n"), 0) << "Avbryt";
    EXPECT_TRUE(showsLine(readMidShot(shot), 2, "- Enheten \x84r f\x94rmodligen l\x86st!"));
    EXPECT_EQ(gAntWin, 1);
    EXPECT_EQ(gWinNr, 0);
    // The click asks for another try. The directory is still missing, so the message comes back
    // and Esc then answers the second one.
    EXPECT_EQ(newWindow("click 180 154\nkey esc\n"), 0) << "Nytt F\x94rs\x94k, then Avbryt";
    EXPECT_EQ(gAntWin, 1);
    EXPECT_NE(newWindow("key enter\n"), 0) << "Forts\x84tt";
    EXPECT_EQ(gAntWin, 2);
    EXPECT_EQ(gWinNr, 1);
    // A window opened by going on without a file has a null stream, and that is what makes leaving
    // it ask first.
    EXPECT_EQ(winData[1].stream, nullptr);
    fill(1);

    play(clickWin(0) + "screenshot " + shot + "\nkey esc\n");
    EXPECT_TRUE(showsLine(readMidShot(shot), 0, "OBS!! Inneh\x86llet i det nuvarande"));
    EXPECT_EQ(gWinNr, 1) << "Avbryt stays";
    EXPECT_TRUE(shows(1));
    play(clickWin(0) + "key enter\n");
    EXPECT_EQ(gWinNr, 0);
    EXPECT_TRUE(shows(0));
    // Leaving A asks nothing, as it has a file. B was left without one, so there is nothing to
    // read back and it opens empty.
    play(clickWin(1));
    EXPECT_EQ(gWinNr, 1);
    EXPECT_TRUE(shows(kEmpty));
}

TEST_F(WindowTest, SwapFileThatCannotBeWrittenAsks205)
{
    // A swap record is longer than 70000 bytes, so at 60000 the file can be created but not
    // filled.
    limitFiles(60000);  // the first window: no other window's save to fail first
    const std::string shot = tmp.file("msg.png");
    const int files = anonymousFiles();
    EXPECT_EQ(newWindow("screenshot " + shot + "\nkey esc\n"), 0);
    EXPECT_TRUE(showsLine(readMidShot(shot), 2, "- Troligen \x84r det f\x94r lite ledigt"));
    EXPECT_EQ(anonymousFiles(), files) << "the unwritable file is closed";
    EXPECT_EQ(gAntWin, 0);
    // 255 stands for no current window, the value that also goes with a count of 0.
    EXPECT_EQ(gWinNr, 255);
    EXPECT_NE(newWindow("key enter\n"), 0);
    EXPECT_EQ(gAntWin, 1);
    EXPECT_EQ(gWinNr, 0);
    EXPECT_EQ(winData[0].stream, nullptr);
}

TEST_F(WindowTest, FailedSaveAsks202AndAGivenUpSaveComesBackEmpty)
{
    openWindows(2);
    play(clickWin(0));
    // Pattern 5 differs from pattern 0 in A's earlier record, so the checks below can tell the
    // current picture, the old record and an empty window apart.
    fill(5);
    limitFiles(60000);
    const std::string shot = tmp.file("msg.png");
    play(clickWin(1) + "screenshot " + shot + "\nkey esc\n");
    EXPECT_TRUE(showsLine(readMidShot(shot), 0, "Kunde ej lagra det nuvarande"));
    EXPECT_EQ(gWinNr, 0) << "Avbryt stays";
    EXPECT_TRUE(shows(5));
    // B's record was written before the limit was set, and the limit affects only writing, so B
    // can still be read back whole.
    play(clickWin(1) + "key enter\n");  // "Fortsätt": A's record is lost
    EXPECT_EQ(gWinNr, 1);
    EXPECT_TRUE(shows(1));
    unlimitFiles();
    play(clickWin(0));
    EXPECT_EQ(gWinNr, 0);
    EXPECT_TRUE(shows(kEmpty)) << "neither the old nor a half-written picture";
    fill(6);
    play(clickWin(1));
    play(clickWin(0));
    EXPECT_TRUE(shows(6)) << "the next save works again";
}

TEST_F(WindowTest, DamagedSwapRecordAsks201AndOpensEmpty)
{
    // A case either cuts the file to truncateTo bytes, when that is above 0, or writes bytes over
    // the record at offset. The values sit just outside what is valid: blocks number 1 to 16, the
    // current block must be below that count, a block has at most 256 colours and the background
    // colour fits in 0 to 255.
    struct Case { const char* what; long offset; std::vector<uint8_t> bytes; long truncateTo; };
    const Case cases[] = {
        {"short file", 0, {}, 70000},
        {"no blocks", 70182, {0}, 0},
        {"17 blocks", 70182, {17}, 0},
        {"current block past the count", 70183, {16}, 0},
        {"block with 257 colours", 66054 + 5 * 258, {1, 1}, 0},
        {"background colour 256", 70184, {0, 1}, 0},
        {"image of another size", 0, {10}, 0},
    };
    openWindows(2);
    const std::string shot = tmp.file("msg.png");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round gives A a good record again: A is filled and then left for B, which saves it.
        // Only then is the file damaged, while A is not on the screen.
        play(clickWin(0));
        fill(0);
        play(clickWin(1));
        fill(1);
        gPal[5] = {11, 12, 13};
        gSetRGB(5, gPal[5]);
        // The file has no name, so it is reached through the descriptor the window holds.
        const int fd = fileno(winData[0].stream);
        if (c.truncateTo > 0)
            ASSERT_EQ(ftruncate(fd, c.truncateTo), 0);
        else
            ASSERT_EQ(pwrite(fd, c.bytes.data(), c.bytes.size(), c.offset), (ssize_t)c.bytes.size());
        play(clickWin(0) + "screenshot " + shot + "\nkey a\n");
        EXPECT_TRUE(showsLine(readMidShot(shot), 0, "Kunde ej \x86terskapa inneh\x86llet i"));
        EXPECT_EQ(gWinNr, 0);
        EXPECT_TRUE(shows(kEmpty));
        EXPECT_EQ(pal(5), (Rgb{11, 12, 13})) << "the palette stays";
        // Some records carry an impossible block count or current block. Whatever was read, the
        // values in use must still form a valid pair.
        EXPECT_GE(gAntPalUsedBlock, 1);
        EXPECT_LT(gPalUsedBlockNr, gAntPalUsedBlock);
    }
}

// [SECTION] The view: pressing in the window area, dragging the indicator

TEST_F(WindowTest, PressingInTheWindowAreaCentresTheView)
{
    openWindows(1);
    // The view shows 40 by 40 window pixels and is centred on the pointer, then held within 0 to
    // 255 - 40 = 215. Pressing at (500, 100) gives 500 - 362 - 20 = 118 and 100 - 20 - 20 = 60; at
    // (616, 274) both come to 234 and are cut to 215.
    struct Case { const char* script; int wantX, wantY; };
    const Case cases[] = {
        {"move 362 20\npress\nrelease\n", 0, 0},
        {"move 616 274\npress\nrelease\n", 215, 215},
        {"move 500 100\npress\nrelease\n", 118, 60},
        {"move 500 100\npress\nmove 600 120\nmove 390 200\nrelease\n", 8, 160},
        {"move 500 100\npress\nmove 10 470\nrelease\n", 0, 215},  // the pointer stays inside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The view starts at a place no case ends at, so a press that does nothing cannot pass.
        gMoveWinPosInd(100, 100);
        play(c.script);
        EXPECT_EQ(gMouseTyp, MOUSE_WINDOW);
        play("move 100 450\n");
        EXPECT_EQ(gMx, 100) << "the pointer is free again";
        EXPECT_EQ(gMouseTyp, MOUSE_NORMAL);
        EXPECT_EQ(gWinX, c.wantX);
        EXPECT_EQ(gWinY, c.wantY);
        gHideMouse();
        // A window pixel is magnified to 8 by 8 screen pixels from (32, 20). Cell 0 and cell 39,
        // the first and last visible, are compared with the window area.
        EXPECT_EQ(px(32, 20), wpx(c.wantX, c.wantY)) << "magnified view follows";
        EXPECT_EQ(px(32 + 8 * 39, 20 + 8 * 39), wpx(c.wantX + 39, c.wantY + 39));
        // The indicator marks the rows of the view beside the window area and its columns above
        // and below it. Both ends of the 40 pixels are checked on each line. Row 120 is where it
        // began when the view stood at 100.
        for (int x : {358, 360, 618, 620}) {
            EXPECT_EQ(px(x, c.wantY + 20), 255);
            EXPECT_EQ(px(x, c.wantY + 59), 255);
            if (c.wantY != 100) {
                EXPECT_EQ(px(x, 120), 0) << "old indicator erased";
            }
        }
        for (int y : {16, 18, 276, 278}) {
            EXPECT_EQ(px(c.wantX + 362, y), 255);
            EXPECT_EQ(px(c.wantX + 401, y), 255);
        }
        gShowMouse();
    }
}

TEST_F(WindowTest, DraggingTheIndicatorMovesTheViewByThePointerDistance)
{
    openWindows(1);
    // The grab point is written as a view position plus a screen offset, so it falls on the
    // indicator for the given start. The view moves by dist and not to the pointer: from 50 a drag
    // of 10 gives 60, and from 210 it stops at 215.
    struct Case { bool vertical; int grabX, grabY, dist, startX, startY, wantX, wantY; };
    const Case cases[] = {
        {true, 360, 50 + 20, 10, 30, 50, 30, 60},        // top end of the left line
        {true, 619, 50 + 59, 10, 30, 50, 30, 60},        // bottom end of the right line
        {true, 357, 50 + 35, -10, 30, 50, 30, 40},
        {true, 361, 210 + 30, 10, 0, 210, 0, 215},       // stops at the last position
        {true, 360, 5 + 25, -10, 0, 5, 0, 0},
        {false, 80 + 362, 17, 10, 80, 0, 90, 0},
        {false, 80 + 401, 279, -10, 80, 0, 70, 0},
        {false, 210 + 380, 15, 20, 210, 0, 215, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "grab " << c.grabX << "," << c.grabY);
        gMoveWinPosInd(c.startX, c.startY);
        play("move " + std::to_string(c.grabX) + " " + std::to_string(c.grabY) + "\n");
        // The pointer's form is checked before the press, because it shows which direction the
        // indicator under it can be dragged in.
        EXPECT_EQ(gMouseTyp, c.vertical ? MOUSE_SCROLL_UPDOWN : MOUSE_SCROLL_LEFTRIGHT);
        const int tx = c.grabX + (c.vertical ? 0 : c.dist), ty = c.grabY + (c.vertical ? c.dist : 0);
        play("press\nmove " + std::to_string(tx) + " " + std::to_string(ty) + "\nrelease\n");
        EXPECT_EQ(gWinX, c.wantX);
        EXPECT_EQ(gWinY, c.wantY);
        play("move 100 450\n");
        EXPECT_EQ(gMouseTyp, MOUSE_NORMAL);
    }
}

// [SECTION] Swap files and the end of the program

TEST_F(WindowTest, SwapFilesAreNamelessAndGoWithTheirWindows)
{
    const int before = anonymousFiles();
    openWindows(3);
    EXPECT_EQ(anonymousFiles(), before + 3);
    EXPECT_EQ(filesIn(tmp.path), 0);
    gCloseAllWindows();
    EXPECT_EQ(gAntWin, 0);
    EXPECT_EQ(gWinNr, 255);
    EXPECT_EQ(anonymousFiles(), before);
}

// The real program: window A opens at start-up; the indicator in the screenshot shows where
// the view went.
TEST(WindowProgramTest, StartWindowAndViewDrags)
{
    struct Case { const char* script; int wantX, wantY; };
    const Case cases[] = {
        {"", 0, 0},
        {"click 616 274\n", 215, 215},
        {"click 500 100\n", 118, 60},
        {"move 360 30\npress\nmove 360 40\nrelease\n", 0, 10},
        {"move 380 277\npress\nmove 400 277\nrelease\n", 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        TempDir dir;
        // Without an icon file the program starts with a notice; a key acknowledges it.
        Shot s = runAndShoot("key enter\n" + std::string(c.script) + "move 100 450\n", dir);
        // Without a picture there are no pixels to look up, so the remaining checks of this case
        // are passed over.
        if (s.px.empty())
            continue;
        // The view is read from the picture: the first white pixel down column 360 gives its top
        // and the first along row 18 its left edge. If none is found, -1 remains and the
        // comparison fails.
        int top = -1, left = -1;
        for (int y = kWinY1; y <= kWinY2 && top < 0; y++)
            if (s.at(360, y) == 255) top = y - kWinY1;
        for (int x = kWinX1; x <= kWinX2 && left < 0; x++)
            if (s.at(x, 18) == 255) left = x - kWinX1;
        EXPECT_EQ(left, c.wantX);
        EXPECT_EQ(top, c.wantY);
        EXPECT_EQ(s.at(360, kWinY1 + c.wantY + 39), 255);
        // White at +39 but not at +40 shows that the indicator is exactly 40 pixels long from its
        // top.
        EXPECT_NE(s.at(360, kWinY1 + c.wantY + 40), 255);
        bool a = false, b = false;
        for (int y = 0; y < 15; y++)
            for (int x = 622; x <= 637; x++) {
                a = a || s.at(x, knappY(0) + y) != 0;
                b = b || s.at(x, knappY(1) + y) != 0;
            }
        EXPECT_TRUE(a) << "letter button A";
        EXPECT_FALSE(b) << "no letter button B";
    }
}

// Each window draws the clear bits of a pattern in its own background colour ("BFärg"), after
// it has been switched to, opened or become current by closing another. The real program:
// window A gets background colour 4 and B colour 9 in the palette editor; then a filled
// rectangle with the horizontal-stripe pattern is drawn in the window that ends up current.
TEST(WindowProgramTest, CurrentWindowsBackgroundColourFillsThePatternGaps)
{
    const std::string ritval = "click 375 445\n", arkiv = "click 375 425\n";
    // Builds the script that sets the current window's background colour to c; the number is typed
    // as text and confirmed with Enter.
    auto bfarg = [&](int c) {
        return ritval + "click 375 372\nclick 250 276\nkey esc\ntype " + std::to_string(c) +
               "\nkey enter\nclick 300 328\n";
    };
    const std::string randigt = ritval + "click 375 352\nclick 134 55\nclick 300 328\n";
    const std::string nytt = arkiv + "click 375 292\n";
    // The pattern is chosen once in A, then A gets colour 4, a new window B is opened, and B gets
    // 9. The cases differ only in which window is current afterwards. A window opened from A is
    // expected to take over 4.
    const std::string tvaFonster = randigt + bfarg(4) + nytt + bfarg(9);
    struct Case { const char* namn; std::string script; int gap; };
    const Case cases[] = {
        {"back to A", tvaFonster + clickWin(0), 4},
        {"B closed", tvaFonster + arkiv + "click 375 312\nclick 225 154\n", 4},
        {"C opened from A", tvaFonster + clickWin(0) + nytt, 4},
        {"A closed, B current", tvaFonster + clickWin(0) + arkiv + "click 375 312\nclick 225 154\n",
         9},
    };
    // The rectangle (2,2)-(12,12) of window cells, drawn with the left button's white.
    const std::string rekt = "key #\nmove 52 36\npress\nmove 132 116\nrelease\nmove 100 450\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.namn);
        TempDir dir;
        Shot s = runAndShoot(c.script + rekt, dir);
        if (s.px.empty())
            continue;
        int gaps = 0, andra = 0;
        // Cells 3 to 11 are the inside of the rectangle, leaving out its edges at 2 and 12. A
        // pixel there is either a set bit in white, 15, or a gap.
        for (int y = 3; y <= 11; y++)
            for (int x = 3; x <= 11; x++) {
                const int p = s.at(kWinX1 + x, kWinY1 + y);
                gaps += p == c.gap;
                andra += p != c.gap && p != 15;
            }
        // Without this check a rectangle filled entirely in white would pass, since it has no gap
        // in a wrong colour either.
        EXPECT_GT(gaps, 0);
        EXPECT_EQ(andra, 0) << "gaps in another colour";
    }
}

TEST(WindowProgramTest, NoSwapFileIsLeftWhenTheProgramEnds)
{
    // The swap directory is kept apart from the program's own directory, so that an entry found in
    // it can only come from the swap files.
    TempDir dir, swap;
    const char* t = getenv("TMPDIR");
    // Copied before setenv, which may invalidate the pointer; t itself is afterwards only tested
    // for null.
    const std::string old = t ? t : "";
    setenv("TMPDIR", swap.path.c_str(), 1);
    RunResult r = runPixora("click 616 274\n", dir.path);
    if (t)
        setenv("TMPDIR", old.c_str(), 1);
    else
        unsetenv("TMPDIR");
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(filesIn(swap.path), 0);
    EXPECT_EQ(access(dir.file("SESSION").c_str(), F_OK), -1) << "nor the session they were in";
}

}  // namespace
