// Panel frames, the work dialog, the message dialogs, the start-up notice and the fatal
// screens, driven in process through the headless host: scripted keys and clicks, then the
// pixels of video memory compared with the same texts and buttons drawn directly. The fatal
// screens run in death tests; their children leave the screen in a file at exit.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/graph.h"
#include "display/mouse.h"
#include "edit/window.h"
#include "host/host.h"
#include "palette/palette.h"
#include "ui/dialog.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"
#include "support/inprocess.h"

namespace {

// Thrown by endHook to unwind out of a dialog that is still polling when the script has nothing
// left to play. Code that catches it tells "still waiting" apart from "returned with an answer".
struct ScriptEnd {};

std::vector<uint8_t> endScreen;  // video memory when the script ended
std::vector<uint8_t> endDac;     // the DAC when the script ended

// Video memory and the DAC are copied before the throw, because the catching test goes on to hide
// the pointer and draw reference texts over the live screen.
void endHook()
{
    endScreen.assign(hostVram, hostVram + kScreenW * kScreenH);
    endDac.assign(&hostDac[0][0], &hostDac[0][0] + 256 * 3);
    throw ScriptEnd{};
}

constexpr int kBg = 7;  // picture under the dialogs, a colour the dialogs never use

int px(int x, int y) { return hostVram[y * kScreenW + x]; }

// UTF-8 test text to the program's code page 437 (the letters the texts use).
std::string cp437(const char* s)
{
    // Each listed letter is two UTF-8 bytes and becomes one byte, so a converted string has one
    // byte per glyph, which the length-based button sizes and text positions depend on.
    static const struct { const char* utf8; char cp; } letters[] = {
        {"\xC3\xA5", '\x86'}, {"\xC3\xA4", '\x84'}, {"\xC3\xB6", '\x94'}, {"\xC3\x85", '\x8f'},
        {"\xC3\x84", '\x8e'}, {"\xC3\x96", '\x99'}, {"\xC3\xA9", '\x82'}};
    std::string out;
    while (*s) {
        bool done = false;
        // strncmp stops at the terminator, so a lone last byte neither matches nor is read past.
        // Bytes with no table entry are copied unchanged, which keeps plain ASCII as it is.
        for (const auto& l : letters)
            if (strncmp(s, l.utf8, 2) == 0) {
                out += l.cp;
                s += 2;
                done = true;
                break;
            }
        if (!done)
            out += *s++;
    }
    return out;
}

// The pixels of rows y..y+h-1, columns x1..x2 of a screen.
std::vector<uint8_t> band(const uint8_t* screen, int x1, int x2, int y, int h = 8)
{
    // Both columns are inclusive, hence the + 1 at the end pointer. Columns 30 to 352 over 8 rows
    // give 323 * 8 = 2584 bytes.
    std::vector<uint8_t> v;
    for (int r = y; r < y + h; r++)
        v.insert(v.end(), screen + r * kScreenW + x1, screen + r * kScreenW + x2 + 1);
    return v;
}

// The same band as it must look: face colour with exactly text s at x (nothing when empty).
std::vector<uint8_t> expectedText(int x1, int x2, int y, int x, const std::string& s,
                                  int justify = LEFT_TEXT)
{
    // The reference is drawn into live video memory and read back from there, so it destroys what
    // the dialog left in that band. A caller must copy the band or the whole screen before calling
    // this.
    setfillstyle(SOLID_FILL, 254);
    bar(x1, y, x2, y + 7);
    setcolor(0);
    settextjustify(justify, TOP_TEXT);
    outtextxy(x, y, s.c_str());
    // Justification is state shared by later outtextxy calls, so a centred reference must not
    // leave it changed for the next text.
    settextjustify(LEFT_TEXT, TOP_TEXT);
    return band(hostVram, x1, x2, y);
}

// The struct keeps only a pointer to the characters of text, so the caller's string must outlive
// the struct. A temporary passed here would leave k.text dangling after the calling statement.
knappStruct pushButton(int x, const std::string& text)
{
    knappStruct k{};
    k.x = static_cast<int16_t>(x);
    k.y = 147;
    k.len = static_cast<int8_t>(text.size());
    k.text = text.c_str();
    k.justering = 1;
    k.enabled = 1;
    return k;
}

// The button row of the work dialog as it must look with buttons at xs labelled labels.
std::vector<uint8_t> expectedButtons(const std::vector<int>& xs,
                                     const std::vector<std::string>& labels)
{
    // Clears rows 147 to 161 to the face colour first, so a button drawn at a wrong place or left
    // over from the dialog shows up as a difference. Like expectedText, this overwrites the live
    // screen.
    setfillstyle(SOLID_FILL, 254);
    bar(30, 147, 352, 161);
    for (size_t i = 0; i < xs.size(); i++) {
        // labels[i] is an element of the caller's vector, so the pointer stored in k stays valid
        // through ritaKnapp.
        knappStruct k = pushButton(xs[i], labels[i]);
        ritaKnapp(&k);
    }
    return band(hostVram, 30, 352, 147, 15);
}

// A fatal screen's child leaves video memory and the DAC here when it exits.
std::string dumpPath;

// Runs as an atexit handler in the child. It writes video memory first and the DAC directly after,
// and the tests find the palette at offset sizeof hostVram. If the file can't be opened nothing is
// written, and the parent notices through the empty result of readDump.
void dumpScreen()
{
    FILE* f = fopen(dumpPath.c_str(), "wb");
    if (f == nullptr)
        return;
    fwrite(hostVram, 1, sizeof hostVram, f);
    fwrite(hostDac, 1, sizeof hostDac, f);
    fclose(f);
}

// Returns just the bytes that were in the file: nothing when it is missing, fewer than a full dump
// when it is short. The graphics start-up test relies on the trimming to read a plain text report
// through the same function.
std::vector<uint8_t> readDump()
{
    std::vector<uint8_t> v(sizeof hostVram + sizeof hostDac);
    FILE* f = fopen(dumpPath.c_str(), "rb");
    if (f == nullptr)
        return {};
    size_t n = fread(v.data(), 1, v.size(), f);
    fclose(f);
    v.resize(n);
    return v;
}

// Each test starts with a screen filled with kBg, the default palette loaded and the pointer
// parked. A pixel still holding kBg afterwards was therefore not painted over by the dialog.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Stops SetUp at once if opening fails, so the drawing calls below don't run without a
        // host.
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess(endHook));
        gSetDefaultPal();
        gSetAllRGB();
        setfillstyle(SOLID_FILL, kBg);
        bar(0, 0, kScreenW - 1, kScreenH - 1);
        gMoveMousePos(600, 450);  // clear of every dialog until a script moves it
        gShowMouse();
        // The process id keeps test programs running side by side from sharing one file. Removing
        // a leftover file matters as well: if a child failed to write its dump, an older one would
        // be compared in its place.
        dumpPath = ::testing::TempDir() + "dialog_dump_" + std::to_string(getpid());
        remove(dumpPath.c_str());
    }
    void TearDown() override
    {
        remove(dumpPath.c_str());
        stangInprocess();
    }

    // Opens a message dialog with knappar buttons and plays script while it polls; the
    // cursor is hidden afterwards so that the screen holds only the dialog.
    int run(int knappar, int nr, const char* t1, const char* t2, const char* rubrik, int typ,
            const char* script)
    {
        // The script has to be queued before the dialog opens, because the dialog call doesn't
        // return until something has been chosen.
        hostHeadlessFeed(script);
        int r = -1;
        try {
            switch (knappar) {
            case 1: r = g1ValDialog(nr, t1, rubrik, typ); break;
            case 2: r = g2ValDialog(nr, t1, rubrik, typ); break;
            default: r = g3ValDialog(nr, t1, t2, rubrik, typ); break;
            }
        } catch (const ScriptEnd&) {
            // r is still -1 here, which matches no button, so a caller that checks the answer
            // fails as well, and the test can go on with its next case.
            ADD_FAILURE() << "the dialog did not return";
        }
        gHideMouse();
        return r;
    }
};

using DialogDeathTest = DialogTest;

// [SECTION] Frames

TEST_F(DialogTest, FramesDrawTheirEdgesAndFace)
{
    struct Px { int x, y, col; };
    struct Case { int kind; std::vector<Px> px; };
    // Kind 0 has top and left edges in 255, right and bottom in 253 and face 254. Kind 1 has only
    // the top and left edges, in 253, so its corner (120,110) is already face. Kind 2 has a black
    // border, an inner edge of 253 at top and left and 254 at right and bottom, and a black
    // inside. The kBg points lie one pixel outside the frame and catch overdraw.
    const Case cases[] = {
        {0, {{100, 100, 255}, {120, 100, 255}, {100, 110, 255}, {101, 110, 253},
             {120, 110, 253}, {120, 101, 253}, {101, 101, 254}, {119, 109, 254},
             {99, 100, kBg}, {121, 110, kBg}, {100, 111, kBg}}},
        {1, {{100, 100, 253}, {120, 100, 253}, {100, 110, 253}, {101, 101, 254},
             {120, 110, 254}, {121, 110, kBg}}},
        {2, {{100, 100, 0}, {120, 100, 0}, {100, 110, 0}, {120, 110, 0}, {119, 101, 253},
             {101, 101, 253}, {101, 109, 253}, {119, 102, 254}, {110, 109, 254},
             {102, 102, 0}, {118, 108, 0}, {121, 111, kBg}}},
    };
    for (const Case& c : cases) {
        setfillstyle(SOLID_FILL, kBg);
        bar(90, 90, 130, 120);
        switch (c.kind) {
        case 0: gRitaDialog(100, 100, 120, 110); break;
        case 1: gRitaDownDialog(100, 100, 120, 110); break;
        default:
            // The area is filled with 9 beforehand so that the expected black inside can only come
            // from gRitaLowDialog painting it.
            setfillstyle(SOLID_FILL, 9);
            bar(100, 100, 120, 110);
            gRitaLowDialog(100, 100, 120, 110);
            break;
        }
        for (const Px& p : c.px)
            EXPECT_EQ(px(p.x, p.y), p.col) << "frame " << c.kind << " at " << p.x << "," << p.y;
    }
}

TEST_F(DialogTest, RemovingTheWorkDialogRedrawsTheMagnifiedView)
{
    gRitaWorkDialog("Test");
    // The view position and the marked pixel must be in place before gSuddaWorkDialog, which
    // redraws the view from them. The picture starts at (362,20), so position (5,7) is screen
    // pixel (367,27). Its colour 9 must fill the square from (32,20) to (37,25), with column 38
    // left as grid.
    gWinX = 5;
    gWinY = 7;
    putpixel(362 + 5, 20 + 7, 9);
    gSuddaWorkDialog();
    gHideMouse();
    EXPECT_EQ(px(29, 17), 255);
    EXPECT_EQ(px(353, 341), 255);
    EXPECT_EQ(px(32, 20), 9);    // the view's first square shows the view position's pixel
    EXPECT_EQ(px(37, 25), 9);
    EXPECT_EQ(px(38, 20), 0);    // grid between the squares stays black
    EXPECT_EQ(px(30, 18), 0);
    EXPECT_EQ(px(28, 17), kBg);
}

// [SECTION] Message dialogs

TEST_F(DialogTest, TitleByKindIsCentredAndJustificationIsLeftAgain)
{
    const char* titles[] = {"Error Meddelande", "Information", "VARNING!"};
    for (int typ = 0; typ < 3; typ++) {
        run(1, 526, "Okej", nullptr, "", typ, "key a");
        // Taken before expectedText draws over the same rows. The centre 191 is the middle of
        // columns 30 to 352.
        std::vector<uint8_t> got = band(hostVram, 30, 352, 22);
        EXPECT_EQ(got, expectedText(30, 352, 22, 191, titles[typ], CENTER_TEXT)) << typ;
    }
    // A reference "ABC" is drawn left-justified, then a dialog with a centred title runs, then
    // "ABC" is drawn again without setting the justification. Had the dialog left centring on, the
    // three 8-pixel letters would land 12 pixels further left and the bands would differ.
    settextjustify(LEFT_TEXT, TOP_TEXT);
    std::vector<uint8_t> left = expectedText(30, 352, 200, 40, "ABC");
    run(1, 526, "Okej", nullptr, "", 0, "key a");
    setcolor(0);
    setfillstyle(SOLID_FILL, 254);
    bar(30, 200, 352, 207);
    outtextxy(40, 200, "ABC");
    EXPECT_EQ(band(hostVram, 30, 352, 200), left);
}

TEST_F(DialogTest, ButtonLayoutByCount)
{
    struct Case { int knappar; const char* t1; const char* t2; std::vector<int> xs; };
    // The positions fit buttons of 8 pixels per letter plus 10, centred as a group on 191, with
    // gaps of 15 between two buttons and 10 between three. For Avbryt and Radera: 58 + 15 + 58 =
    // 131, half of it is 65, so the first starts at 191 - 65 = 126 and the second at 126 + 58 + 15
    // = 199.
    const Case cases[] = {
        {1, "Okej", nullptr, {170}},
        {1, "Jag F\xC3\xB6rl\xC3\xA5ter", nullptr, {138}},
        {2, "Radera", nullptr, {126, 199}},
        {2, "Nytt F\xC3\xB6rs\xC3\xB6k", nullptr, {106, 179}},
        {3, "Nytt F\xC3\xB6rs\xC3\xB6k", "Forts\xC3\xA4tt", {66, 134, 242}},
        {3, "Okej", "Avsluta", {98, 166, 218}},
    };
    // Indexed by the number of buttons, so entry 0 is only a filler. The three dialog functions
    // accept different message numbers, which is why one number can't serve them all.
    const int nr[] = {0, 506, 522, 202};
    for (const Case& c : cases) {
        std::string t1 = cp437(c.t1), t2 = c.t2 ? cp437(c.t2) : "";
        run(c.knappar, nr[c.knappar], t1.c_str(), t2.c_str(), "", DLG_WARNING, "key esc");
        std::vector<uint8_t> got = band(hostVram, 30, 352, 147, 15);
        std::vector<std::string> labels;
        // With two or three buttons the dialog adds Avbryt itself as the leftmost one, and the
        // caller's texts follow. With one button only t1 is shown.
        if (c.knappar > 1)
            labels.push_back("Avbryt");
        labels.push_back(t1);
        if (c.knappar > 2)
            labels.push_back(t2);
        EXPECT_EQ(got, expectedButtons(c.xs, labels)) << c.t1;
    }
}

TEST_F(DialogTest, KeysChooseByButtonCount)
{
    struct Case { int knappar; const char* script; int want; };
    // Answers count the buttons from the left, starting at 0. Enter and space pick the rightmost,
    // Esc picks Avbryt at 0, and other keys are passed over while the dialog keeps waiting. With a
    // single button a key of any tried kind closes it with 0.
    const Case cases[] = {
        {1, "key a", 0},
        {1, "key enter", 0},
        {1, "key esc", 0},
        {1, "key f1", 0},          // an extended key, both of its bytes taken
        {2, "key enter", 1},
        {2, "key space", 1},
        {2, "key esc", 0},
        {2, "key a\nkey x\nkey enter", 1},
        {2, "key f1\nkey enter", 1},
        {3, "key enter", 2},
        {3, "key space", 2},
        {3, "key esc", 0},
        {3, "key y\nkey down\nkey space", 2},
    };
    const int nr[] = {0, 526, 522, 202};
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.knappar, nr[c.knappar], "Radera", "Avsluta", "", DLG_ERROR, c.script),
                  c.want)
            << c.knappar << " buttons, " << c.script;
        // An extended key arrives as two bytes. If the dialog took only the first, the second
        // would stay queued and could answer the next dialog.
        EXPECT_FALSE(hostKbhit()) << "a key was left behind: " << c.script;
    }
}

TEST_F(DialogTest, ClickChoosesTheButtonUnderThePointer)
{
    struct Case { int knappar; const char* script; int want; };
    // With Avbryt and the 11-letter button, the starts are 106 and 179, so x 130 hits the first
    // and 240 the second. With three buttons they are 66, 134 and 242, so 70, 140 and 250 each
    // land just inside one. A click outside the buttons must leave the dialog waiting for the next
    // one.
    const Case cases[] = {
        {1, "click 180 152", 0},
        {2, "click 130 152", 0},
        {2, "click 240 152", 1},
        {2, "click 191 100\nclick 205 155", 1},  // outside every button, then Radera
        {3, "click 70 150", 0},
        {3, "click 140 150", 1},
        {3, "click 250 150", 2},
    };
    const int nr[] = {0, 526, 522, 202};
    // The strings made by cp437 inside the call are temporaries. They live until the end of the
    // full expression, so the pointers stay valid while the dialog runs.
    for (const Case& c : cases)
        EXPECT_EQ(run(c.knappar, nr[c.knappar],
                      c.knappar == 1 ? "Okej" : cp437("Nytt F\xC3\xB6rs\xC3\xB6k").c_str(),
                      cp437("Forts\xC3\xA4tt").c_str(), "", DLG_INFO, c.script),
                  c.want)
            << c.script;
}

TEST_F(DialogTest, MessageLinesLetterForLetter)
{
    struct Case { int knappar; int nr; std::vector<const char*> lines; };
    // Some literals are split after a hex escape, as in "s\xC3\xA5" "dana". A hex escape takes as
    // many hex digits as follow, so without the split the d and a would be read as part of the
    // number.
    const Case cases[] = {
        {1, 1624, {"Kunde ej h\xC3\xA4mta objektet!", " - Denna PX-Bitmapp \xC3\xA4r sparad utan",
                   "   till\xC3\xA4gsHeader. Jag kan ej h\xC3\xA4mta", "   s\xC3\xA5" "dana filer."}},
        {1, 201, {"Kunde ej \xC3\xA5terskapa inneh\xC3\xA5llet i", "f\xC3\xB6nstret!",
                  "Fel vid l\xC3\xA4sning fr\xC3\xA5n enheten.",
                  "Tyv\xC3\xA4rr kommer f\xC3\xB6nstret att \xC3\xB6ppnas", "tomt."}},
        {2, 1705, {"Kunde ej skapa PX-Filens InfoFil!", "- Enheten \xC3\xA4r f\xC3\xB6rmodligen l\xC3\xA5st!",
                   "", "PX-Filen \xC3\xA4r dock sparad. Men akta",
                   "f\xC3\xB6r ev objekt som ej kunde h\xC3\xA4mtas."}},
        {2, 522, {"\xC3\x84r du helt s\xC3\xA4ker p\xC3\xA5 att radera", "ovanst\xC3\xA5" "ende fil!"}},
        {2, 1615, {"Kunde ej spara objektet!", "- Namnet \xC3\xA4r ogiltigt!",
                   "  (Undvik 'Backslash (\\)')"}},
        {3, 204, {"Kunde ej lagra det nya f\xC3\xB6nstrets", "inneh\xC3\xA5ll p\xC3\xA5 enheten!",
                  "- Enheten \xC3\xA4r f\xC3\xB6rmodligen l\xC3\xA5st!", "",
                  "OBS! Om du v\xC3\xA4ljer att forts\xC3\xA4tta kan",
                  "du ej beh\xC3\xA5lla f\xC3\xB6nstrets inneh\xC3\xA5ll",
                  "vid byte av f\xC3\xB6nster eller liknande."}},
        {3, 1612, {"Kunde ej spara projektet!", "- Enheten \xC3\xA4r f\xC3\xB6rmodligen l\xC3\xA5st!", "",
                   "OBS! Om du avslutar kommer", "projektet ej att sparas."}},
    };
    for (const Case& c : cases) {
        run(c.knappar, c.nr, "Okej", "Avsluta", "", DLG_ERROR, "key esc");
        // The whole screen is copied once because expectedText overwrites the live one while the
        // slots are being compared.
        std::vector<uint8_t> screen(hostVram, hostVram + sizeof hostVram);
        for (int k = 0; k < 7; k++) {
            // Seven slots are checked, at rows 57 to 117 in steps of 10. Slots past the end of the
            // list must be blank, so an extra line from the dialog fails the test too.
            std::string want = k < static_cast<int>(c.lines.size()) ? cp437(c.lines[k]) : "";
            EXPECT_EQ(band(screen.data(), 45, 337, 57 + 10 * k),
                      expectedText(45, 337, 57 + 10 * k, 51, want))
                << c.nr << " slot " << k;
        }
    }
}

TEST_F(DialogTest, SubjectLineCentredAndEmptyDrawsNothing)
{
    struct Case { const char* rubrik; int x; };
    // The expected text is drawn left-justified from a computed column, half the text width left
    // of 191. BILD.IMG has 8 letters of 8 pixels, 64 in all, so it starts at 191 - 32 = 159.
    const Case cases[] = {{"", 0}, {"BILD.IMG", 191 - 32}, {"/home/ann/ikoner", 191 - 64}};
    for (const Case& c : cases) {
        run(2, 521, "Okej", nullptr, c.rubrik, DLG_ERROR, "key esc");
        std::vector<uint8_t> got = band(hostVram, 45, 337, 47);
        EXPECT_EQ(got, expectedText(45, 337, 47, c.x, c.rubrik)) << c.rubrik;
    }
}

TEST_F(DialogTest, DialogStaysOnTheScreen)
{
    // A message dialog returns with its box still drawn, and taking it away is left to the caller.
    // The points checked are the outer frame's corners, the message frame's corners, the face and
    // one pixel outside.
    run(2, 521, "Radera", nullptr, "", DLG_ERROR, "key enter");
    EXPECT_EQ(px(29, 17), 255);
    EXPECT_EQ(px(44, 42), 255);
    EXPECT_EQ(px(338, 132), 253);
    EXPECT_EQ(px(353, 341), 253);
    EXPECT_EQ(px(200, 300), 254);
    EXPECT_EQ(px(28, 17), kBg);
}

// [SECTION] Start-up notice

TEST_F(DialogTest, InitDialogShowsNoticeUntilAcknowledged)
{
    // Blanking the palette first makes the later check mean something: the colours found while the
    // notice waits must have been loaded by the notice itself.
    gResetAllRGB();
    try {
        // No script has been fed, so the notice finds no input and endHook saves the screen as it
        // looks while waiting.
        gInitDialog(903);
        ADD_FAILURE() << "the notice returned without a key";
    } catch (const ScriptEnd&) {
        gHideMouse();  // the notice's own show, left behind by the throw
    }
    // Loads the full palette into the live DAC as the reference for the copy saved by endHook.
    gSetAllRGB();
    std::vector<uint8_t> dac(&hostDac[0][0], &hostDac[0][0] + 256 * 3);
    EXPECT_EQ(endDac, dac) << "the notice must be visible while it waits";
    const int rows[] = {190, 200, 215, 225, 235, 245, 255};
    const char* lines[] = {"Kunde ej l\xC3\xA4sa konfigurations", "filen!",
                           "Detta \xC3\xA4r en fil som kallas", "'PX.CFG' och ska finnas i",
                           "samma katalog som programmet.", "Nu startas programmet med",
                           "standard inst\xC3\xA4llningarna."};
    // Compares the saved endScreen, since expectedText draws on the live screen and would
    // otherwise be compared with itself.
    for (int k = 0; k < 7; k++)
        EXPECT_EQ(band(endScreen.data(), 192, 448, rows[k]),
                  expectedText(192, 448, rows[k], 201, cp437(lines[k])))
            << lines[k];

    struct Case { const char* script; };
    // Covers a plain key, an extended key and a click on the button. Each must end the notice and
    // leave the key queue empty.
    for (const Case& c : {Case{"key a"}, Case{"key f2"}, Case{"click 290 287"}}) {
        setfillstyle(SOLID_FILL, kBg);
        bar(0, 0, kScreenW - 1, kScreenH - 1);
        // The previous round ended with a blank DAC. Loading the colours again makes the zeros
        // checked below the work of this round's call.
        gSetAllRGB();
        hostHeadlessFeed(c.script);
        try {
            gInitDialog(401);
        } catch (const ScriptEnd&) {
            ADD_FAILURE() << "the notice did not return: " << c.script;
        }
        EXPECT_FALSE(hostKbhit()) << c.script;
        gHideMouse();
        // On return the DAC is blank and the box area is painted black, while pixels just outside
        // it keep kBg. Or-ing the three components gives 0 only when each of them is 0.
        for (int i = 0; i < 256; i++)
            EXPECT_EQ(hostDac[i][0] | hostDac[i][1] | hostDac[i][2], 0) << "entry " << i;
        EXPECT_EQ(px(191, 180), 0);
        EXPECT_EQ(px(449, 300), 0);
        EXPECT_EQ(px(300, 290), 0);
        EXPECT_EQ(px(190, 180), kBg);
        EXPECT_EQ(px(450, 301), kBg);
        // Undoes the gHideMouse above, so the next round starts with the pointer shown as SetUp
        // left it.
        gShowMouse();
    }
}

// [SECTION] Fatal screens

// The number line of a graphics-mode fatal screen in a dump, against the expected text.
void expectNumberLine(const std::vector<uint8_t>& dump, const std::string& want)
{
    // The size is checked before band reads the dump through a raw pointer, which has no bounds of
    // its own.
    ASSERT_GE(dump.size(), sizeof hostVram) << "the child left no screen";
    EXPECT_EQ(band(dump.data(), 192, 448, 190), expectedText(192, 448, 190, 201, want));
}

TEST_F(DialogDeathTest, UnknownNumbersAndKindsAreInternalErrors)
{
    struct Case { int what; int nr; int typ; const char* want; };
    // A number one dialog accepts can be unknown to another: 202 works with three buttons but not
    // with two, and 522 the other way round. Kinds other than 0, 1 and 2 give error 16, tried just
    // above with 3 and just below with -1.
    const Case cases[] = {
        {1, 9999, 0, "Internt error nr: 37"}, {2, 202, 0, "Internt error nr: 34"},
        {3, 522, 0, "Internt error nr: 38"},  {1, 526, 3, "Internt error nr: 16"},
        {2, 522, -1, "Internt error nr: 16"}, {4, 402, 0, "Internt error nr: 95"},
    };
    for (const Case& c : cases) {
        // The handler is registered inside the child and before the dialog, because the fatal
        // screen ends the process and only exit handlers still run. The fed key answers its "press
        // a key" prompt.
        EXPECT_EXIT(
            {
                std::atexit(dumpScreen);
                hostHeadlessFeed("key a");
                switch (c.what) {
                case 1: g1ValDialog(c.nr, "Okej", "", c.typ); break;
                case 2: g2ValDialog(c.nr, "Okej", "", c.typ); break;
                case 3: g3ValDialog(c.nr, "Okej", "Avsluta", "", c.typ); break;
                default: gInitDialog(c.nr); break;
                }
            },
            ::testing::ExitedWithCode(1), "")
            << c.want;
        expectNumberLine(readDump(), c.want);
    }
}

TEST_F(DialogDeathTest, InternalErrorKeepsThePictureAroundItsBox)
{
    // The child blanks the palette and sets a viewport away from the corner first. The box must
    // still appear at its absolute screen position and in visible colours, whatever drawing state
    // the error interrupted.
    EXPECT_EXIT(
        {
            std::atexit(dumpScreen);
            gResetAllRGB();
            setviewport(362, 20, 616, 274, 1);
            hostHeadlessFeed("key a");
            gDoIntError(47);
        },
        ::testing::ExitedWithCode(1), "");
    std::vector<uint8_t> dump = readDump();
    expectNumberLine(dump, "Internt error nr: 47");
    const char* lines[] = {"Dessa interna error \xC3\xA4r ej ditt", "fel. Anteckna nummret och",
                           "skriv ett klagobrev. Kanske", "kan problemet l\xC3\xB6sas."};
    for (int k = 0; k < 4; k++)
        EXPECT_EQ(band(dump.data(), 192, 448, 205 + 10 * k),
                  expectedText(192, 448, 205 + 10 * k, 201, cp437(lines[k])));
    EXPECT_EQ(band(dump.data(), 192, 448, 280),
              expectedText(192, 448, 280, 201, cp437("Tryck p\xC3\xA5 en tangent f\xC3\xB6r att")));
    EXPECT_EQ(band(dump.data(), 192, 448, 290),
              expectedText(192, 448, 290, 201, cp437("\xC3\xA5terg\xC3\xA5 till DOS.")));
    // The box begins at (191,180). The row above it and points further out must still hold the
    // picture, unlike the init error screen, where the surroundings are black.
    EXPECT_EQ(dump[180 * kScreenW + 191], 255);
    EXPECT_EQ(dump[179 * kScreenW + 191], kBg);
    EXPECT_EQ(dump[301 * kScreenW + 450], kBg);
    EXPECT_EQ(dump[10 * kScreenW + 10], kBg);
    // Rebuilds the full palette in the parent and compares it with the DAC part of the dump, which
    // follows video memory in the file.
    gSetAllRGB();
    EXPECT_EQ(0, memcmp(dump.data() + sizeof hostVram, hostDac, sizeof hostDac))
        << "the palette must be shown";
}

TEST_F(DialogDeathTest, InitErrorShowsOnlyItsBoxOnBlack)
{
    struct Case { int nr; std::vector<const char*> lines; };
    // Shorter messages are padded with empty strings to three entries, because the loop below
    // reads three lines for each case. The padding also checks that the unused rows are blank.
    const Case cases[] = {
        {1, {"Hittade ingen mus!", "Pixora kr\xC3\xA4ver att en mus", "finns."}},
        {3, {"Device Error!!", "", ""}},
        {8, {"Ok\xC3\xA4nt error!", "Detta error borde ej finnas.", "S\xC3\xA5 konstigt det kan bli..."}},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                std::atexit(dumpScreen);
                hostHeadlessFeed("key a");
                gDoInitError(c.nr);
            },
            ::testing::ExitedWithCode(1), "");
        std::vector<uint8_t> dump = readDump();
        expectNumberLine(dump, "Init error nr: " + std::to_string(c.nr));
        for (int k = 0; k < 3; k++)
            EXPECT_EQ(band(dump.data(), 192, 448, 205 + 10 * k),
                      expectedText(192, 448, 205 + 10 * k, 201, cp437(c.lines[k])))
                << c.nr << " line " << k;
        EXPECT_EQ(dump[179 * kScreenW + 191], 0);
        EXPECT_EQ(dump[10 * kScreenW + 10], 0);
        EXPECT_EQ(dump[479 * kScreenW + 639], 0);
    }
}

TEST_F(DialogDeathTest, FatalScreenEndsWithStatusOneWhenTheScriptRunsOut)
{
    // Without the end hook no ScriptEnd is thrown in the child. With no key fed, the fatal
    // screen's wait must end the process with status 1 by itself.
    EXPECT_EXIT(
        {
            hostHeadlessSetEndHook(nullptr);
            gDoIntError(40);
        },
        ::testing::ExitedWithCode(1), "");
}

TEST_F(DialogDeathTest, InitGraphErrorPrintsTheReportAsUtf8)
{
    struct Case { int nr; const char* reason; const char* want; };
    // The split in the first text ends the hex escape before "der", whose d and e would otherwise
    // be taken as hex digits.
    const Case cases[] = {
        {2, "No available video device",
         "Grafik Init Error nr: 2\n"
         "Jag \xC3\xA4r hemskt ledsen! Men ditt grafik kort st\xC3\xB6" "der ej VESA mode 101h.\n"
         "(VESA mode 101h = 640x480, 256 f\xC3\xA4rger)\n"
         "No available video device\n"
         "Tryck p\xC3\xA5 en tangent f\xC3\xB6r att \xC3\xA5terg\xC3\xA5 till DOS.\n"},
        {5, "",
         "Grafik Init Error nr: 5\n"
         "Ok\xC3\xA4nt error!\n"
         "Detta error borde ej finnas. Mycket m\xC3\xA4rkligt!!\n"
         "Tryck p\xC3\xA5 en tangent f\xC3\xB6r att \xC3\xA5terg\xC3\xA5 till DOS.\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                if (freopen(dumpPath.c_str(), "w", stdout) == nullptr ||
                    freopen("/dev/null", "r", stdin) == nullptr)
                    std::_Exit(3);
                gDoInitGraphError(c.nr, c.reason);
            },
            ::testing::ExitedWithCode(1), "");
        // The normal exit flushes the redirected output, and readDump trims its buffer to the
        // bytes read, so the comparison covers the report's exact length.
        std::vector<uint8_t> out = readDump();
        EXPECT_EQ(std::string(out.begin(), out.end()), c.want);
    }
}

}  // namespace
