// The headless host in process, driven the way the program drives it: script lines are fed,
// then a loop polls the mouse and the keyboard until the script's end hook throws.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/host.h"
#include "support/harness.h"

namespace {

// Runs scripts through the headless host and checks the keys, shift bits, mouse states, clock
// ticks and screenshots that come out. The polling calls themselves advance the script, so a test
// feeds lines and then polls. ScriptEnd, thrown by the end hook, is the only way out of the
// endless loops in keysOf and statesOf, which catch it and return what they gathered. The host
// functions take no handle and share one state, so the fixture opens the host anew for each test
// and the key tables do so for each case. Runs expected to end the process use gtest's exit
// assertions, which keep that exit in a child process.
struct ScriptEnd {};
void throwAtEnd() { throw ScriptEnd{}; }

class HostTest : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }
    void TearDown() override { hostClose(); }
    // A failed ASSERT returns from this helper only. From SetUp that keeps the test body from
    // running, but a test that calls reopen itself goes on, and without the end hook having been
    // set here.
    static void reopen() {
        HostOptions opt;
        opt.headless = true;
        char why[200];
        ASSERT_TRUE(hostOpen(opt, why, sizeof why)) << why;
        hostHeadlessSetEndHook(throwAtEnd);
    }
};

// Plays the script like a program that reads every key: the getch codes in order.
std::vector<int> keysOf(const std::string& script) {
    hostHeadlessFeed(script.c_str());
    std::vector<int> keys;
    int x, y;
    try {
        // The mouse poll moves the script along, and the inner loop empties the queue each round,
        // because an unread key holds back the next command.
        for (;;) {
            hostMouseRead(&x, &y);
            while (hostKbhit()) keys.push_back(hostGetch());
        }
    } catch (ScriptEnd&) {}
    return keys;
}

struct MouseState {
    int x, y, buttons;
    uint16_t shift;
    bool operator==(const MouseState&) const = default;
};
void PrintTo(const MouseState& m, std::ostream* os) {
    *os << "(" << m.x << "," << m.y << " b" << m.buttons << " s" << std::hex << m.shift << ")";
}

// Plays the script like a program polling the mouse: every state it saw, in order.
std::vector<MouseState> statesOf(const std::string& script) {
    hostHeadlessFeed(script.c_str());
    std::vector<MouseState> seen;
    try {
        for (;;) {
            MouseState m;
            m.buttons = hostMouseRead(&m.x, &m.y);
            m.shift = hostShiftState();
            // Repeated polls of an unchanged state collapse into one entry, but a state that comes
            // back later is recorded again, so a press and release gives 0, 1, 0 in the buttons.
            if (seen.empty() || !(seen.back() == m)) seen.push_back(m);
        }
    } catch (ScriptEnd&) {}
    return seen;
}

// ---- keys

TEST_F(HostTest, ScriptKeysGiveTheDosGetchCodes) {
    // Scripts are UTF-8, while the expected codes are code page 437 bytes: ä is C3 A4 in the
    // script and 0x84 here. A pair starting with 0 is an extended key, read with two hostGetch
    // calls. Modifiers shift the second number: F1 is 59, 84 with shift and 94 with ctrl.
    struct { const char* script; std::vector<int> keys; } cases[] = {
        {"key a", {'a'}},                 {"key A", {'A'}},
        {"key shift+a", {'A'}},           {"key \"", {'"'}},
        {"key /", {'/'}},                 {"key ,", {','}},
        {"key #", {'#'}},                 {"key +", {'+'}},
        {"key esc", {27}},                {"key enter", {13}},
        {"key backspace", {8}},           {"key tab", {9}},
        {"key space", {32}},              {"key shift+tab", {0, 15}},
        {"key up", {0, 72}},              {"key down", {0, 80}},
        {"key left", {0, 75}},            {"key right", {0, 77}},
        {"key home", {0, 71}},            {"key end", {0, 79}},
        {"key pgup", {0, 73}},            {"key pgdn", {0, 81}},
        {"key ins", {0, 82}},             {"key del", {0, 83}},
        {"key f1", {0, 59}},              {"key f10", {0, 68}},
        {"key shift+f1", {0, 84}},        {"key ctrl+f1", {0, 94}},
        {"key alt+f10", {0, 113}},        {"key ctrl+a", {1}},
        {"key ctrl+z", {26}},             {"key alt+a", {0, 30}},
        {"key alt+m", {0, 50}},           {"key \xC3\xA4", {0x84}},           // ä
        {"key shift+\xC3\xA5", {0x8F}},   {"key \xC2\xA4", {0, 5}},           // Å, ¤
        {"hold shift\nkey f2", {0, 85}},  {"hold caps\nkey a", {'A'}},
        {"hold ctrl\nfree ctrl\nkey b", {'b'}},
        {"type F\xC3\xB6rg \xE2\x94\x80\xC2\xA4", {'F', 0x94, 'r', 'g', ' ', 0xC4, 0, 5}},  // ö ─ ¤
        {"type \xE2\x82\xAC\xE2\x9C\x93!", {0, 18, '!'}},  // € has a key, ✓ none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // A modifier stays held until it is freed, so without a fresh host the "hold caps" case
        // would carry over into the cases after it.
        reopen();
        EXPECT_EQ(keysOf(c.script), c.keys);
    }
}

// Each code keeps the key that made it, as the BIOS keyboard buffer does: its PC scan code
// and the shift state at its press.
TEST_F(HostTest, ScriptKeysKeepTheKeyTheyWereTypedWith) {
    // The shift word is 0x0002 for shift plus 0x0100 for ctrl, whether the modifier is held or
    // written as a prefix. A capital letter alone sets no shift bit: "key A" gives 30 and 0.
    struct { const char* script; int scan; uint16_t shift; } cases[] = {
        {"key 4", 5, 0},           {"key shift+4", 5, 0x0002},
        {"hold shift\nkey 4", 5, 0x0002},  {"key ctrl+shift+4", 5, 0x0102},
        {"key a", 30, 0},          {"key A", 30, 0},
        {"key $", 0, 0},           // a character, not a key: its place depends on the layout
        {"key esc", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        reopen();
        hostHeadlessFeed(c.script);
        // No case expects -1 or 0xFFFF, so a script that delivers no key at all fails both checks.
        int x, y, scan = -1;
        uint16_t shift = 0xFFFF;
        try {
            for (;;) {
                hostMouseRead(&x, &y);
                while (hostKbhit()) {
                    hostGetch();
                    // hostKeyScan describes the code hostGetch has just taken, so it has to follow
                    // each read; keysOf would drop that information.
                    scan = hostKeyScan(&shift);
                }
            }
        } catch (ScriptEnd&) {}
        EXPECT_EQ(c.scan, scan);
        EXPECT_EQ(c.shift, shift);
    }
}

TEST_F(HostTest, HoldAndFreeSetTheShiftStateBits) {
    std::vector<MouseState> seen =
        statesOf("hold shift\nhold ctrl\nhold alt\nhold caps\nfree shift\nfree alt\nfree ctrl\nfree caps");
    std::vector<uint16_t> shifts;
    for (const MouseState& m : seen) shifts.push_back(m.shift);
    // Eight commands give nine states, as the first is seen before any command runs. Shift is
    // 0x0002, ctrl 0x0100, alt 0x0200 and caps 0x0040, so freeing shift takes 0x0342 to 0x0340.
    EXPECT_EQ(shifts, (std::vector<uint16_t>{0, 0x0002, 0x0102, 0x0302, 0x0342, 0x0340, 0x0140, 0x0040, 0}));
}

TEST_F(HostTest, BadScriptLinesStopTheRunWithStatus2) {
    // Nothing polls here, so the exit comes from the feed itself: a bad line is found before the
    // valid line ahead of it is played. Lines count from 1.
    EXPECT_EXIT(hostHeadlessFeed("move 1 2\njump 3"), ::testing::ExitedWithCode(2), "script line 2: unknown command");
    for (const char* bad : {"move 1", "move a 2", "click 1 2 thumb", "press 1", "key", "key shift+",
                            "key hyper", "key ab", "hold meta", "tick -1", "tick", "screenshot"}) {
        SCOPED_TRACE(bad);
        EXPECT_EXIT(hostHeadlessFeed(bad), ::testing::ExitedWithCode(2), "script line 1: ");
    }
}

TEST_F(HostTest, ScriptFileIsReadAtOpen) {
    TempDir dir;
    HostOptions opt;
    opt.headless = true;
    opt.scriptPath = "/nonexistent/script.txt";
    char why[200] = "";
    // An unreadable script file is reported through the return value and the reason, unlike a bad
    // line in a readable one, which ends the process.
    EXPECT_FALSE(hostOpen(opt, why, sizeof why));
    EXPECT_NE(std::string(why).find("/nonexistent/script.txt"), std::string::npos) << why;

    std::string path = dir.file("script.txt");
    std::ofstream(path) << "# a comment\n\n   \nmove 7 8\r\n  # indented comment\nclick 9 10 middle\n";
    opt.scriptPath = path.c_str();
    ASSERT_TRUE(hostOpen(opt, why, sizeof why)) << why;
    hostHeadlessSetEndHook(throwAtEnd);
    EXPECT_EQ(statesOf(""), (std::vector<MouseState>{{320, 240, 0, 0}, {7, 8, 0, 0}, {9, 10, 0, 0},
                                                     {9, 10, 4, 0}, {9, 10, 0, 0}}));

    std::ofstream(path) << "move 1 1\n\nmove 1\n";
    EXPECT_EXIT(hostOpen(opt, why, sizeof why), ::testing::ExitedWithCode(2), "script line 3: ");
}

// The tests, like pxconv, are built without the window backend: asking for a window fails
// with a reason, and the host is left closed rather than half open.
TEST_F(HostTest, WindowIsRefusedWithoutTheWindowBackend) {
    HostOptions opt;
    char why[200] = "";
    EXPECT_FALSE(hostOpen(opt, why, sizeof why));
    EXPECT_NE(std::string(why), "");
    EXPECT_FALSE(hostIsHeadless());
    // Calls on a closed host must return rather than wait: hostGetch answers 27, the Esc code, and
    // the one-tick wait below passes simply by coming back.
    EXPECT_EQ(hostGetch(), 27);
    EXPECT_FALSE(hostTakeQuitRequest());
    int x, y;
    EXPECT_EQ(hostMouseRead(&x, &y), 0);
    hostWaitTicks(1);
    reopen();
    EXPECT_TRUE(hostIsHeadless());
}

// ---- settling

TEST_F(HostTest, CommandWaitsUntilTheProgramHasSettled) {
    hostHeadlessFeed("move 10 20\nkey a\nmove 30 40");
    int x, y, polls = 0;
    // The pointer starts at x 320, so the loop ends at the first poll that shows the move. The cap
    // of 1000 turns a stuck script into a failure instead of a hang.
    do {
        hostMouseRead(&x, &y);
        polls++;
    } while (x == 320 && polls < 1000);
    EXPECT_GE(polls, 250);
    EXPECT_LE(polls, 300);
    EXPECT_EQ(x, 10);

    // A key left in the queue holds the script back ...
    while (!hostKbhit()) {}
    // Far more polls than the 300 that settling may take, so only the unread key can be what keeps
    // x at 10.
    for (int i = 0; i < 5000; i++) hostMouseRead(&x, &y);
    EXPECT_EQ(x, 10);
    // ... until it is read and the program has settled again.
    EXPECT_EQ(hostGetch(), 'a');
    for (int i = 0; i < 300 && x == 10; i++) hostMouseRead(&x, &y);
    EXPECT_EQ(x, 30);
}

TEST_F(HostTest, UnreadKeysCountAsSettledAfterALongWhile) {
    hostHeadlessFeed("key a\nmove 5 6");
    int x = 320, y, polls = 0;
    while (x == 320 && polls < 300000) {
        hostMouseRead(&x, &y);
        polls++;
    }
    EXPECT_EQ(x, 5);
    // The wait is bounded on both sides: over 100000 polls with the key unread, yet under the
    // loop's cap of 300000. The key must still be in the queue afterwards.
    EXPECT_GT(polls, 100000);
    EXPECT_TRUE(hostKbhit());
}

TEST_F(HostTest, ClickIsMovePressReleaseEachAfterASettle) {
    // The default button is bit 1, right is 2 and middle is 4. If a click's steps shared one poll,
    // statesOf would miss the pressed state.
    EXPECT_EQ(statesOf("click 30 40\nclick 50 60 right\npress middle\nrelease middle"),
              (std::vector<MouseState>{{320, 240, 0, 0}, {30, 40, 0, 0}, {30, 40, 1, 0}, {30, 40, 0, 0},
                                       {50, 60, 0, 0}, {50, 60, 2, 0}, {50, 60, 0, 0}, {50, 60, 4, 0},
                                       {50, 60, 0, 0}}));
}

TEST_F(HostTest, TypeDeliversOneCharacterPerSettle) {
    hostHeadlessFeed("type abc");
    int x, y;
    for (int i = 0; i < 5000; i++) hostMouseRead(&x, &y);
    std::vector<int> first;
    while (hostKbhit()) first.push_back(hostGetch());
    EXPECT_EQ(first, std::vector<int>{'a'});
    // hostGetch keeps polling while it waits, so the rest arrives.
    EXPECT_EQ(hostGetch(), 'b');
    EXPECT_EQ(hostGetch(), 'c');
    // With the queue empty and the script used up, the polling inside hostGetch reaches the end
    // hook, whose exception passes out through the call.
    EXPECT_THROW(hostGetch(), ScriptEnd);
}

TEST_F(HostTest, EndOfScriptExitsWithTheStatusSet) {
    // Without a hook the end of the script exits the process, so the endless hostKbhit loop, which
    // also advances the script, finishes in the child.
    hostHeadlessSetEndHook(nullptr);
    hostHeadlessFeed("tick 1");
    hostSetScriptEndStatus(3);
    EXPECT_EXIT(for (;;) hostKbhit(), ::testing::ExitedWithCode(3), "");
}

// ---- clock

TEST_F(HostTest, VirtualClockMovesOnlyByTicksAndWaits) {
    int x, y;
    hostHeadlessFeed("tick 5");
    // Polls alone leave the clock at 0; the 300th runs the tick command and adds its 5 at once.
    for (int i = 0; i < 299; i++) hostMouseRead(&x, &y);
    EXPECT_EQ(hostClock(), 0);
    hostMouseRead(&x, &y);
    EXPECT_EQ(hostClock(), 5);
    hostWaitTicks(3);
    EXPECT_EQ(hostClock(), 8);
    hostWaitMicros(30000);
    hostWaitMicros(30000);  // 60 ms: 1.092 ticks
    EXPECT_EQ(hostClock(), 9);
    hostWaitTicks(1);  // to the next tick boundary, not one tick further
    EXPECT_EQ(hostClock(), 10);
    // Five seconds are exactly 91 ticks, however they are made up.
    for (int i = 0; i < 49; i++) hostWaitMicros(100000);
    // 49 waits of 100000 µs and this one make 4.999999 s, just short of 91 ticks. The last
    // microsecond completes them: 10 + 91 = 101. Rounding each wait down to whole ticks would lose
    // most of the fractions, since 100000 µs is 1.82 ticks.
    hostWaitMicros(99999);
    EXPECT_EQ(hostClock(), 100);
    hostWaitMicros(1);
    EXPECT_EQ(hostClock(), 101);
}

// ---- screen and mouse

TEST_F(HostTest, ScreenshotIsTheIndexedScreenWithTheDacAsPalette) {
    TempDir dir;
    for (int i = 0; i < kScreenW * kScreenH; i++) hostVram[i] = uint8_t(i % 251 + i / kScreenW);
    // The three channels follow different patterns, so swapped channels show up: entry 1 is 1, 7,
    // 62. Values stay within the DAC's 0 to 63.
    for (int i = 0; i < 256; i++) hostSetDac(i, i & 63, (i * 7) & 63, 63 - (i & 63));
    std::string path = dir.file("shot.png");
    // An existing file at the path must be replaced by the screenshot.
    std::ofstream(path) << "old";
    keysOf("screenshot " + path);

    Shot s;
    ASSERT_TRUE(readShot(path, s));
    ASSERT_EQ(s.w, kScreenW);
    ASSERT_EQ(s.h, kScreenH);
    EXPECT_TRUE(std::equal(s.px.begin(), s.px.end(), hostVram));
    for (int i = 0; i < 256; i++)
        for (int c = 0; c < 3; c++) {
            int v = hostDac[i][c];
            // Widens 6 bits to 8 so that the full range is reached: 63 gives 252 + 3 = 255, and 32
            // gives 128 + 2 = 130.
            ASSERT_EQ(s.pal[i][c], v * 4 + v / 16) << "entry " << i;
        }
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);  // no temporary file left beside it

    EXPECT_FALSE(hostScreenshot(dir.file("missing/shot.png").c_str()));
}

TEST_F(HostTest, ConfinementRangeClampsThePointer) {
    hostMouseRange(200, 100, 50, 60);  // a reversed pair is put in order
    int x, y;
    // The pointer is pulled inside as soon as the range is set, without a move: from (320,240) to
    // the nearest corner, (200,60).
    hostMouseRead(&x, &y);
    EXPECT_EQ(x, 200);
    EXPECT_EQ(y, 60);
    hostMouseWarp(0, 0);
    hostMouseRead(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 50);
    // Scripted moves are clamped too, each axis on its own: (10,300) becomes (100,60).
    EXPECT_EQ(statesOf("move 10 300\nmove 150 55"),
              (std::vector<MouseState>{{100, 50, 0, 0}, {100, 60, 0, 0}, {150, 55, 0, 0}}));
    hostMouseRange(0, 639, 0, 479);
    hostMouseWarp(700, -5);
    hostMouseRead(&x, &y);
    EXPECT_EQ(x, 639);
    EXPECT_EQ(y, 0);
}

}  // namespace
