// Buttons, check boxes, radio buttons, edit fields and the line editor, driven in process
// through the headless host: scripted pointer, buttons, keys and clock, then pixels of video
// memory. A script end throws out of whatever loop is polling.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "display/graph.h"
#include "display/mouse.h"
#include "host/host.h"
#include "ui/dialog.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"
#include "support/inprocess.h"

namespace {

struct ScriptEnd {};

std::vector<uint8_t> endScreen;  // video memory as it was when the script ended

void endHook()
{
    endScreen.assign(hostVram, hostVram + kScreenW * kScreenH);
    throw ScriptEnd{};
}

int px(int x, int y) { return hostVram[y * kScreenW + x]; }

constexpr int kBg = 7;  // screen colour under the controls, unused by them

void clearScreen()
{
    setfillstyle(SOLID_FILL, kBg);
    bar(0, 0, 639, 479);
}

class KnappTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess(endHook));
        clearScreen();
    }
    void TearDown() override
    {
        stangInprocess();
    }

    // Plays a script while a panel polls; returns what each poll returned.
    std::vector<int> play(const char* script, const std::function<int()>& poll)
    {
        hostHeadlessFeed(script);
        std::vector<int> results;
        try {
            for (int i = 0; i < 200000; i++)
                results.push_back(poll());
            ADD_FAILURE() << "script did not end";
        } catch (const ScriptEnd&) {
        }
        return results;
    }

    // Runs the line editor over a script; the rest of the script is played afterwards.
    int edit(editStruct* e, const char* script)
    {
        hostHeadlessFeed(script);
        int r = -2;
        try {
            r = gEdit(e);
            for (;;)
                gDoMouseThing();
        } catch (const ScriptEnd&) {
        }
        return r;
    }
};

int count(const std::vector<int>& v, int value)
{
    int n = 0;
    for (int r : v)
        n += r == value;
    return n;
}

knappStruct pushButton(int x, int y, int len, const char* text)
{
    knappStruct k{};
    k.x = static_cast<int16_t>(x);
    k.y = static_cast<int16_t>(y);
    k.len = static_cast<int8_t>(len);
    k.text = text;
    k.enabled = 1;
    return k;
}

// Raised: highlight top-left, shadow bottom-right; pressed: shadow top-left, face bottom-right.
bool drawnPressed(const knappStruct& k, int bx)
{
    int xe = bx + k.len * 8 + 8, ye = k.y + 14;
    return px(bx + 1, k.y + 1) == 253 && px(xe - 1, ye - 1) == 254;
}
bool drawnRaised(const knappStruct& k, int bx)
{
    int xe = bx + k.len * 8 + 8, ye = k.y + 14;
    return px(bx + 1, k.y + 1) == 255 && px(xe - 1, ye - 1) == 253;
}

// [SECTION] button drawing

TEST_F(KnappTest, PushButtonGeometryAndLabel)
{
    // Label "\xDB" is a full 8x8 block, so its cell shows where the text was put.
    struct Case { int justering, nedtryckt, tx, ty; };
    const Case cases[] = {{0, 0, 105, 104}, {0, 1, 106, 105}, {1, 0, 157, 104}, {1, 1, 158, 105}};
    for (const Case& c : cases) {
        clearScreen();
        knappStruct k = pushButton(100, 100, 14, "\xDB");
        k.justering = c.justering;
        k.nedtryckt = c.nedtryckt;
        ritaKnapp(&k);
        SCOPED_TRACE(testing::Message() << "justering " << c.justering << " pressed " << c.nedtryckt);
        EXPECT_EQ(px(100, 100), 0);
        EXPECT_EQ(px(220, 114), 0);  // 120 wide, 15 high, frame inclusive
        EXPECT_EQ(px(221, 114), kBg);
        EXPECT_EQ(px(220, 115), kBg);
        EXPECT_TRUE(c.nedtryckt ? drawnPressed(k, 100) : drawnRaised(k, 100));
        EXPECT_EQ(px(c.tx, c.ty), 0);
        EXPECT_EQ(px(c.tx + 7, c.ty + 7), 0);
        EXPECT_EQ(px(c.tx - 1, c.ty), 254);
        EXPECT_EQ(px(c.tx + 8, c.ty + 7), 254);
    }
}

TEST_F(KnappTest, DisabledFaceIsCheckerboard)
{
    knappStruct k = pushButton(100, 100, 4, "\xDB\xDB\xDB\xDB");
    k.enabled = 0;
    ritaKnapp(&k);
    int black = 0;
    for (int y = 102; y <= 112; y++)
        for (int x = 102; x <= 138; x++) {
            if (((x - 102) + (y - 102)) % 2 == 0) {
                EXPECT_EQ(px(x, y), 254) << x << "," << y;
            }
            black += px(x, y) == 0;
        }
    EXPECT_GT(black, 50);  // the other half of the label is still there
}

TEST_F(KnappTest, CheckAndRadioBoxes)
{
    knappStruct k = pushButton(100, 100, 3, "abc");
    k.typ = 1;
    ritaKnapp(&k);
    EXPECT_EQ(px(114, 114), 0);        // box frame
    EXPECT_EQ(px(107, 107), 254);      // no cross
    EXPECT_EQ(px(116, 100), 0);        // body starts at x+16
    EXPECT_EQ(px(148, 114), 0);        // control's right edge x+len*8+24
    EXPECT_EQ(px(149, 114), kBg);
    k.markerad = 1;
    ritaKnapp(&k);
    EXPECT_EQ(px(107, 107), 0);
    EXPECT_EQ(px(103, 102), 0);        // thick arm

    knappStruct r = pushButton(200, 100, 3, "abc");
    r.typ = 2;
    ritaKnapp(&r);
    EXPECT_EQ(px(207, 100), 0);        // top of the round outline
    EXPECT_EQ(px(207, 101), 255);      // upper arc in highlight
    EXPECT_EQ(px(207, 107), 254);
    EXPECT_EQ(px(200, 100), kBg);      // corner outside the circle
    r.markerad = 1;
    ritaKnapp(&r);
    EXPECT_EQ(px(207, 107), 0);
    EXPECT_EQ(px(209, 107), 0);
    EXPECT_EQ(px(207, 102), 254);
}

// [SECTION] button behaviour

TEST_F(KnappTest, HitAreaIncludesRightAndBottomFrame)
{
    struct Case { int x, y, typ, hit; };
    const Case cases[] = {
        {100, 100, 0, 1}, {220, 114, 0, 1}, {221, 107, 0, 0}, {160, 115, 0, 0},
        {99, 107, 0, 0},  {160, 99, 0, 0},  {236, 114, 1, 1}, {237, 114, 2, 0},
    };
    for (const Case& c : cases) {
        knappStruct k[1] = {pushButton(100, 100, 14, "Arkiv")};
        k[0].typ = static_cast<uint8_t>(c.typ);
        gRitaKnappar(k, 1);
        std::string s = "click " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n";
        std::vector<int> r = play(s.c_str(), [&] { return gCheckKnappar(k, 1); });
        EXPECT_EQ(count(r, 0), c.hit) << c.x << "," << c.y;
        EXPECT_EQ(count(r, 0) + count(r, -1), static_cast<int>(r.size()));
    }
}

TEST_F(KnappTest, ActivateOnReleaseTracksTheMouse)
{
    struct Case { const char* script; int reported; };
    const Case cases[] = {
        {"move 110 107\npress\nrelease\n", 1},
        {"move 110 107\npress\nmove 300 300\nrelease\n", 0},
        {"move 110 107\npress\nmove 300 300\nmove 215 110\nrelease\n", 1},
    };
    for (const Case& c : cases) {
        knappStruct k[2] = {pushButton(100, 100, 14, "Arkiv"), pushButton(100, 130, 14, "Ut")};
        gRitaKnappar(k, 2);
        std::vector<int> r = play(c.script, [&] { return gCheckKnappar(k, 2); });
        EXPECT_EQ(count(r, 0), c.reported) << c.script;
        EXPECT_EQ(count(r, 1), 0);
        EXPECT_EQ(k[0].nedtryckt, 0);
        EXPECT_TRUE(drawnRaised(k[0], 100)) << c.script;
    }
}

TEST_F(KnappTest, ActivateOnPressRepeatsWhileHeld)
{
    struct Case { const char* script; };
    const Case cases[] = {{"move 110 107\npress\ntick 1\nrelease\n"},
                          {"move 110 107\npress\ntick 1\nmove 300 300\nrelease\n"}};
    for (const Case& c : cases) {
        knappStruct k[1] = {pushButton(100, 100, 1, "\x10")};
        k[0].aktivering = 1;
        gRitaKnappar(k, 1);
        bool pressedWhileReported = true, raisedAfter = true;
        int lastZero = -1, n = 0;
        std::vector<int> r = play(c.script, [&] {
            int v = gCheckKnappar(k, 1);
            if (v == 0) {
                pressedWhileReported = pressedWhileReported && drawnPressed(k[0], 100);
                lastZero = n;
            } else if (lastZero >= 0) {
                raisedAfter = raisedAfter && drawnRaised(k[0], 100);
            }
            n++;
            return v;
        });
        EXPECT_GT(count(r, 0), 10) << c.script;  // every poll while held
        EXPECT_TRUE(pressedWhileReported);
        EXPECT_TRUE(raisedAfter);  // popped up on the first poll after
        for (size_t i = lastZero + 1; i < r.size(); i++)
            EXPECT_EQ(r[i], -1);
    }
}

TEST_F(KnappTest, DisabledButtonIgnoresClickAndDrawsNothing)
{
    knappStruct k[1] = {pushButton(100, 100, 14, "Arkiv")};
    k[0].enabled = 0;
    gRitaKnappar(k, 1);
    std::vector<uint8_t> before(hostVram, hostVram + kScreenW * kScreenH);
    std::vector<int> r = play("click 110 107\n", [&] { return gCheckKnappar(k, 1); });
    EXPECT_EQ(count(r, -1), static_cast<int>(r.size()));
    EXPECT_TRUE(endScreen == before);
}

TEST_F(KnappTest, AutomarkeringCheckBoxAndRadioGroup)
{
    knappStruct k[4] = {pushButton(100, 100, 4, "Ett"), pushButton(100, 120, 4, "Tv\x86"),
                        pushButton(100, 140, 4, "Tre"), pushButton(100, 160, 4, "Box")};
    for (int i = 0; i < 3; i++) {
        k[i].typ = 2;
        k[i].automarkering = 1;
    }
    k[0].markerad = 1;
    k[3].typ = 1;
    k[3].automarkering = 1;
    gRitaKnappar(k, 4);
    auto poll = [&] { return gCheckKnappar(k, 4); };

    struct Step { const char* script; int marked[4]; };
    const Step steps[] = {
        {"click 105 125\n", {0, 1, 0, 0}},
        {"click 140 145\n", {0, 0, 1, 0}},
        {"click 140 145\n", {0, 0, 1, 0}},  // a marked radio button stays marked
        {"click 105 165\n", {0, 0, 1, 1}},
        {"click 105 105\n", {1, 0, 0, 1}},  // the check box is not part of the group
        {"click 105 165\n", {1, 0, 0, 0}},
        {"move 105 165\npress\nmove 300 300\nrelease\n", {1, 0, 0, 0}},  // taken back
    };
    for (const Step& s : steps) {
        play(s.script, poll);
        for (int i = 0; i < 4; i++) {
            EXPECT_EQ(k[i].markerad, s.marked[i]) << s.script << " button " << i;
            EXPECT_EQ(px(107, k[i].y + 7), s.marked[i] ? 0 : 254) << s.script << " button " << i;
        }
    }
}

TEST_F(KnappTest, MarkingAPushButtonOnlyTogglesItsFlag)
{
    knappStruct k[1] = {pushButton(100, 100, 14, "Arkiv")};
    gRitaKnappar(k, 1);
    std::vector<uint8_t> before(hostVram, hostVram + kScreenW * kScreenH);
    gMarkeraKnapp(k, 1, 0);
    EXPECT_EQ(k[0].markerad, 1);
    gMarkeraKnapp(k, 1, 0);
    EXPECT_EQ(k[0].markerad, 0);
    EXPECT_TRUE(std::memcmp(before.data(), hostVram, before.size()) == 0);
}

// An invalid typ ends in the internal error screen; each child's screen is compared with the
// screen of the error number it must show.
std::string dumpPath;

void dumpScreen()
{
    if (FILE* f = std::fopen(dumpPath.c_str(), "wb")) {
        std::fwrite(hostVram, 1, sizeof hostVram, f);
        std::fclose(f);
    }
}

std::vector<uint8_t> readDump()
{
    std::vector<uint8_t> v(sizeof hostVram);
    FILE* f = std::fopen(dumpPath.c_str(), "rb");
    if (f == nullptr || std::fread(v.data(), 1, v.size(), f) != v.size())
        v.clear();
    if (f != nullptr)
        std::fclose(f);
    std::remove(dumpPath.c_str());
    return v;
}

using KnappDeathTest = KnappTest;

TEST_F(KnappDeathTest, InvalidTypIsAnInternalError)
{
    dumpPath = ::testing::TempDir() + "knapp_dump.bin";
    knappStruct k[1] = {pushButton(100, 100, 4, "Fel")};
    k[0].typ = 3;
    struct Case { int what; int nr; };
    const Case cases[] = {{1, 1}, {2, 3}};
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                std::atexit(dumpScreen);
                hostHeadlessFeed("key a\n");
                gDoIntError(c.nr);
            },
            ::testing::ExitedWithCode(1), "");
        std::vector<uint8_t> want = readDump();
        EXPECT_EXIT(
            {
                std::atexit(dumpScreen);
                hostHeadlessFeed("key a\n");
                if (c.what == 1)
                    ritaKnapp(k);
                else
                    gMarkeraKnapp(k, 1, 0);
            },
            ::testing::ExitedWithCode(1), "");
        std::vector<uint8_t> got = readDump();
        ASSERT_FALSE(want.empty());
        EXPECT_TRUE(got == want) << (c.what == 1 ? "drawing" : "marking");
    }
}

// [SECTION] edit fields and the line editor

struct Field {
    char buf[32];
    editStruct e{};
    Field(const char* text, int len, int curPos)
    {
        std::strcpy(buf, text);
        e.x = 100;
        e.y = 200;
        e.len = static_cast<int16_t>(len);
        e.text = buf;
        e.enabled = 1;
        e.curPos = static_cast<int16_t>(curPos);
    }
};

TEST_F(KnappTest, LineEditorKeys)
{
    // Every script ends with Enter; a typed "x" shows where the cursor was.
    struct Case { int ins; const char* text; int cur; const char* keys; const char* expect; };
    const Case cases[] = {
        {1, "ABCDEFGH", 3, "type x\n", "ABCDEFGH"},   // full field in insert mode
        {0, "ABCDEFGH", 3, "type x\n", "ABCxEFGH"},   // overwrite replaces inside
        {0, "ABCDEFGH", 8, "type x\n", "ABCDEFGH"},   // but not at the end
        {0, "ABC", -1, "type x\n", "ABCx"},
        {1, "ABC", 1, "type x\n", "AxBC"},
        {1, "ABC", 1, "key esc\ntype x\n", "x"},      // Esc empties and goes on
        {1, "ABC", -1, "key home\ntype x\n", "xABC"},
        {1, "ABC", 0, "key end\ntype x\n", "ABCx"},
        {1, "ABC", 5, "key left\ntype x\n", "ABxC"},   // out of range: at the end
        {1, "ABC", 0, "key left\ntype x\n", "xABC"},
        {1, "ABC", 0, "key right\ntype x\n", "AxBC"},
        {1, "ABC", 3, "key right\ntype x\n", "ABCx"},
        {1, "ABC", 1, "key del\ntype x\n", "AxC"},
        {1, "ABC", 3, "key del\ntype x\n", "ABCx"},
        {1, "ABC", 2, "key backspace\ntype x\n", "AxC"},
        {1, "ABC", 0, "key backspace\ntype x\n", "xABC"},
        {1, "", 0, "type \xC3\x91\n", "\xA5"},      // code 165 accepted
        {1, "", 0, "type \xC2\xAA\n", ""},          // code 166 ignored
        {1, "", 0, "", ""},
    };
    for (const Case& c : cases) {
        insFlag = static_cast<int16_t>(c.ins);
        Field f(c.text, 8, c.cur);
        gRitaEditRutor(&f.e, 1);
        gRitaEditTexter(&f.e, 1);
        std::string script = std::string(c.keys) + "key enter\n";
        EXPECT_EQ(edit(&f.e, script.c_str()), 0) << script;
        EXPECT_STREQ(f.buf, c.expect) << "ins " << c.ins << " '" << c.text << "' " << c.keys;
        EXPECT_EQ(f.e.curPos, -1);
    }
}

TEST_F(KnappTest, LineEditorEndsAndModeCarriesOver)
{
    struct Case { const char* keys; int result; };
    const Case cases[] = {{"key tab\n", 1}, {"key shift+tab\n", -1}, {"key enter\n", 0},
                          {"move 400 400\npress\nrelease\n", 0}};
    for (const Case& c : cases) {
        Field f("ABC", 8, 1);
        EXPECT_EQ(edit(&f.e, c.keys), c.result) << c.keys;
        EXPECT_STREQ(f.buf, "ABC");
    }

    Field a("ABC", 8, 0), b("ABC", 8, 0);
    edit(&a.e, "key ins\nkey enter\n");
    EXPECT_EQ(insFlag, 0);
    edit(&b.e, "type x\nkey enter\n");
    EXPECT_STREQ(b.buf, "xBC");
}

TEST_F(KnappTest, ClickPlacesTheCursor)
{
    // Characters start at x+5; the frame of the field at x = 100.
    struct Case { int mx; int curPos; };
    const Case cases[] = {{100, 0}, {111, 0}, {112, 1}, {128, 3}, {200, 3}, {228, 3}};
    for (const Case& c : cases) {
        Field f("ABC", 14, -1);
        std::string s = "click " + std::to_string(c.mx) + " 207\n";
        std::vector<int> r = play(s.c_str(), [&] { return gCheckEditRutor(&f.e, 1); });
        EXPECT_EQ(count(r, 0), static_cast<int>(r.size()) - count(r, -1));
        EXPECT_GT(count(r, 0), 0) << c.mx;
        EXPECT_EQ(f.e.curPos, c.curPos) << c.mx;
    }
    Field f("ABC", 14, -1);
    EXPECT_EQ(count(play("click 229 207\n", [&] { return gCheckEditRutor(&f.e, 1); }), 0), 0);
    f.e.enabled = 0;
    EXPECT_EQ(count(play("click 110 207\n", [&] { return gCheckEditRutor(&f.e, 1); }), 0), 0);

    // A press inside during editing moves the cursor; one outside ends the edit.
    Field g("ABC", 14, 0);
    EXPECT_EQ(edit(&g.e, "click 121 207\ntype x\nclick 400 400\n"), 0);
    EXPECT_STREQ(g.buf, "ABxC");

    // The cursor moved by a click leaves nothing behind (blank text: only cursors show).
    Field h("    ", 14, 0);
    gRitaEditRutor(&h.e, 1);
    gRitaEditTexter(&h.e, 1);
    edit(&h.e, "click 121 207\n");
    EXPECT_EQ(endScreen[209 * kScreenW + 105], 0);
    EXPECT_EQ(endScreen[209 * kScreenW + 121], 255);
}

TEST_F(KnappTest, CursorBlinksEveryEightTicks)
{
    // Insert cursor: rows 5-6 of the cell; overwrite cursor: rows 0-6. At the end of "AB".
    struct Case { int ins; int ticks; bool shown; };
    const Case cases[] = {{1, 7, true}, {1, 8, false}, {1, 16, true}, {0, 7, true}, {0, 8, false}};
    for (const Case& c : cases) {
        insFlag = static_cast<int16_t>(c.ins);
        Field f("AB", 8, -1);
        gRitaEditRutor(&f.e, 1);
        gRitaEditTexter(&f.e, 1);
        std::string s = "tick " + std::to_string(c.ticks) + "\n";
        edit(&f.e, s.c_str());
        int cx = 100 + 5 + 2 * 8, cy = 200 + 4;
        auto at = [&](int x, int y) { return endScreen[y * kScreenW + x]; };
        SCOPED_TRACE(testing::Message() << "ins " << c.ins << " ticks " << c.ticks);
        EXPECT_EQ(at(cx, cy + 5), c.shown ? 255 : 0);
        EXPECT_EQ(at(cx + 5, cy + 6), c.shown ? 255 : 0);
        EXPECT_EQ(at(cx + 6, cy + 6), 0);
        EXPECT_EQ(at(cx, cy), c.shown && !c.ins ? 255 : 0);
    }
}

}  // namespace
