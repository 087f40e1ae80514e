// The drawing-tool menu and its dialogs. The program is run headless for the menu's buttons
// and keys and for settings that must reach the drawing tools; the dialogs' limits, arrows,
// fields and cancelling are driven in process through the headless host and then read from
// the records and from the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "host/host.h"
#include "palette/palette.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"
#include "tools/ritval.h"
#include "tools/ritval_dlg.h"
#include "ui/dialog.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

// Each script helper returns whole lines ending in a newline, so scripts are built by plain
// concatenation.
std::string klick(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }

// Controls are clicked a few pixels inside their top-left corner.
std::string knapp(int x, int y) { return klick(x + 8, y + 7); }
// The dialogs played below share these two button positions, so one pair of constants closes any
// of them.
const std::string kOkej = knapp(292, 321), kAvbryt = knapp(231, 321);
// Edits a field from scratch: Esc in the line editor empties it.
std::string skrivIn(int x, int y, const std::string& text) {
    // The click opens the field and Enter commits it. For an empty text no type line is sent, so
    // the field is committed with nothing in it.
    return knapp(x, y) + "key esc\n" + (text.empty() ? "" : "type " + text + "\n") + "key enter\n";
}

// Reads the live screen memory of the in-process host, one byte per pixel, row by row. Screenshots
// of the separate program go through Shot::at instead.
int px(int x, int y) { return hostVram[y * kScreenW + x]; }

// Width of the white run through the preview's middle row and height through its middle
// column: the shape's size on screen.
int previewBredd(const Shot& s) {
    // Only row 67 is counted. Columns 68 to 118 reach 25 pixels to either side of the centre
    // column 93, enough for a shape 40 wide.
    int n = 0;
    for (int x = 68; x <= 118; x++) n += s.at(x, 67) == 255;
    return n;
}

// Black pixels on an arrow's face: the grey raster of a disabled arrow takes some away.
int pilSvart(const Shot& s, int x, int y) {
    // Covers 13 by 11 pixels, starting two pixels inside the arrow's corner. The number means
    // nothing by itself; the tests compare the two arrows of one shot.
    int n = 0;
    for (int j = y + 2; j <= y + 12; j++)
        for (int i = x + 2; i <= x + 14; i++) n += s.at(i, j) == 0;
    return n;
}

// ---- [SECTION] the dialogs in process

class RitvalDialog : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so shot numbers can start at 0 again without
    // meeting another test's files.
    TempDir dir;
    void SetUp() override {
        // Without the host there is no screen to draw on, so a fatal failure here ends the set-up.
        // The records are globals shared by the tests in this process and must be put back to
        // their start values each time.
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess());
        gSetStartPalette();
        gInitPal();
        gSetStartRitval();
        gFirstInitRitvalThings();
        gShowMouse();
    }
    // A script that ends too early leaves the dialog by an exception, so the pointer's show count
    // may be at any level here. The loop hides until the count is below zero, and only then is the
    // host closed.
    void TearDown() override {
        while (mouseShowFlag >= 0) gHideMouse();
        stangInprocess();
    }
    // Plays the script while dialog d runs; the script must close the dialog.
    void spela(void (*d)(), const std::string& script) {
        // The whole script is queued before the dialog starts, since d() returns only when the
        // dialog closes. Running out of script throws SkriptSlut out of d(). That is recorded as a
        // non-fatal failure, so the checks after the call still run.
        hostHeadlessFeed(script.c_str());
        try {
            d();
        } catch (const SkriptSlut&) {
            ADD_FAILURE() << "the dialog was still open when the script ended";
        }
    }
    // This only makes the script line. The file exists once spela has played it, so las must be
    // called afterwards.
    std::string shot(int n) { return "screenshot " + dir.file(std::to_string(n) + ".png") + "\n"; }
    Shot las(int n) {
        Shot s;
        EXPECT_TRUE(readShot(dir.file(std::to_string(n) + ".png"), s)) << "shot " << n;
        return s;
    }
};

// Brush controls.
const std::string kPenselX = "77 107", kPenselY = "77 127";
// The spray dialog has its ellipse button and X field at the same places, so its tests reuse these
// positions.
const std::string kEllips = knapp(139, 52), kRekt = knapp(139, 72), kPenselIdent = knapp(139, 117);
const std::string kXPlus = knapp(111, 107), kXMinus = knapp(59, 107);

TEST_F(RitvalDialog, RectangleBrushBecomesOddEllipseAndStopsAt39) {
    // An ellipse needs odd sides here, so choosing it turns the even 10 into 11.
    gPensel = {1, 10, 10, 0};
    spela(pensel, kEllips + kOkej);
    EXPECT_EQ(0, gPensel.typ);
    EXPECT_EQ(11, gPensel.xLen);
    EXPECT_EQ(11, gPensel.yLen);
    gPensel = {1, 10, 10, 0};
    std::string s = kEllips + shot(0);
    // Each click adds 2 to keep the side odd: 11 + 14 * 2 = 39. The fifteenth click must change
    // nothing. The pointer is then moved off the arrow, so that it does not disturb the black
    // pixels counted there.
    for (int i = 0; i < 15; i++) s += kXPlus;  // 11 -> 39 takes 14 steps
    s += "move 5 300\n" + shot(1) + kOkej;
    spela(pensel, s);
    EXPECT_EQ(0, gPensel.typ);
    EXPECT_EQ(39, gPensel.xLen);
    EXPECT_EQ(39, gPensel.yLen);  // "Identiska Värden" is on at start
    Shot a = las(0), b = las(1);
    EXPECT_EQ(11, previewBredd(a));
    EXPECT_EQ(39, previewBredd(b));
    EXPECT_EQ(pilSvart(a, 59, 107), pilSvart(a, 111, 107)) << "both arrows enabled at 11";
    EXPECT_GT(pilSvart(b, 59, 107), pilSvart(b, 111, 107)) << "plus disabled at 39";
}

TEST_F(RitvalDialog, FieldsClampAndIdenticalValues) {
    // Each row gives the type, the identical-values flag, the text typed into X and the sizes
    // expected from a 10 by 10 start. Text without a number ends at the minimum 1. Typing 10 for
    // an ellipse gives 10, while 2 is raised to 3 and 40 lowered to 39. With the flag off, Y stays
    // 10.
    struct { int typ, ident; const char* text; int x, y; } fall[] = {
        {1, 1, "55", 40, 40}, {1, 1, "0", 1, 1},   {1, 1, "ab", 1, 1}, {1, 1, "", 1, 1},
        {1, 1, "7", 7, 7},    {1, 0, "7", 7, 10},  {0, 1, "10", 10, 10},  // typed sizes stay even
        {0, 1, "2", 3, 3},    {0, 0, "40", 39, 10},
    };
    for (auto& f : fall) {
        // Both the record and the flag outlive a dialog, so each row sets them anew.
        gPensel = {(uint16_t)f.typ, 10, 10, 1};
        penselIVal = f.ident;
        spela(pensel, skrivIn(77, 107, f.text) + kOkej);
        EXPECT_EQ(f.x, gPensel.xLen) << f.text << " ident " << f.ident;
        EXPECT_EQ(f.y, gPensel.yLen) << f.text << " ident " << f.ident;
    }
}

TEST_F(RitvalDialog, TabMovesToTheOtherFieldAndIdenticalValuesToggles) {
    gPensel = {1, 10, 10, 1};
    // The first click turns identical values off. X gets 4, Tab goes to Y for 6, and the second
    // Tab returns to X, where 5 replaces the 4. With the flag still on, X and Y could not end up
    // different.
    spela(pensel, kPenselIdent + knapp(77, 107) + "key esc\ntype 4\nkey tab\nkey esc\ntype 6\n"
                  "key tab\nkey esc\ntype 5\nkey enter\n" + kOkej);
    EXPECT_EQ(0, penselIVal);
    EXPECT_EQ(5, gPensel.xLen);
    EXPECT_EQ(6, gPensel.yLen);
    // A second click turns the flag on again, so the 8 typed into Y must also reach X.
    spela(pensel, kPenselIdent + skrivIn(77, 127, "8") + kOkej);
    EXPECT_EQ(1, penselIVal);
    EXPECT_EQ(8, gPensel.xLen);
}

TEST_F(RitvalDialog, HeldArrowRepeatsAfterTenTicksThenEveryTwo) {
    gPensel = {1, 5, 5, 1};
    penselIVal = 0;
    // The pointer is placed where kXPlus clicks, but the button stays down. The press itself takes
    // the first step, 5 to 6, before any tick.
    std::string s = "move 119 114\npress left\n" + shot(0);
    const int ticks[] = {9, 1, 1, 1, 2};
    for (int i = 0; i < 5; i++) s += "tick " + std::to_string(ticks[i]) + "\n" + shot(i + 1);
    s += "release left\n" + shot(6) + "tick 20\n" + kOkej;
    spela(pensel, s);
    // After 0, 9, 10, 11, 12 and 14 ticks the widths are 6, 6, 7, 7, 8 and 9. The last shot
    // follows the release, and the 20 ticks after it must not add to the 9.
    const int bredd[] = {6, 6, 7, 7, 8, 9, 9};
    for (int i = 0; i < 7; i++) EXPECT_EQ(bredd[i], previewBredd(las(i))) << "shot " << i;
    EXPECT_EQ(9, gPensel.xLen);
    EXPECT_EQ(5, gPensel.yLen);
}

TEST_F(RitvalDialog, CancelAndEscRestoreTheBrushButKeepTheFlag) {
    const penselStruct fore = {1, 12, 20, 1};
    // Both ways out are tried after changes to several controls. The flag lies outside the record,
    // so it stays at its toggled value 0 while the record returns to its old bytes.
    for (const std::string& slut : {kAvbryt, std::string("key esc\n")}) {
        gPensel = fore;
        penselIVal = 1;
        spela(pensel, kEllips + kPenselIdent + knapp(139, 157) + kXPlus + slut);
        EXPECT_EQ(0, std::memcmp(&fore, &gPensel, sizeof fore));
        EXPECT_EQ(0, penselIVal);
    }
}

// Spray dialog.
TEST_F(RitvalDialog, SprayTableOfTheLargestRectangle) {
    // Identical values carry the 40 over to Y, giving 40 * 40 = 1600 dots, exactly what the table
    // holds.
    spela(sprayburk, skrivIn(77, 107, "40") + knapp(139, 187) + kOkej);
    EXPECT_EQ(40, gSprayburk.xLen);
    EXPECT_EQ(40, gSprayburk.yLen);
    EXPECT_EQ(2, gSprayburk.intensitet);
    ASSERT_EQ(1600, gSprayburk.size);
    for (int i = 0; i < 1600; i++) {
        // X runs fastest, from -20 to 19. Dot 0 is (-20,-20), dot 41 is (-19,-19) and dot 1599 is
        // (19,19).
        ASSERT_EQ(i % 40 - 20, gSprayburk.koor[i].x) << i;
        ASSERT_EQ(i / 40 - 20, gSprayburk.koor[i].y) << i;
    }
}

TEST_F(RitvalDialog, SprayTableOfASmallEllipseIsWhatTheDeviceFills) {
    spela(sprayburk, kEllips + skrivIn(77, 107, "3") + knapp(139, 147) + knapp(139, 217) + kOkej);
    EXPECT_EQ(0, gSprayburk.typ);
    EXPECT_EQ(0, gSprayburk.intensitet);
    EXPECT_EQ(0, gSprayburk.kontur);
    // The expected dots are drawn by the graphics library itself: a width of 3 is radius 1 about
    // the preview's centre. The area is blackened first, and both outline and fill colour are
    // white, so every pixel of the shape counts.
    setfillstyle(SOLID_FILL, 0);
    bar(0, 0, 200, 200);
    setcolor(255);
    setfillstyle(SOLID_FILL, 255);
    fillellipse(93, 67, 1, 1);
    std::vector<std::pair<int, int>> satta, tabell;
    // Rows outside, columns inside: the table has the same order, and the vectors compare element
    // by element.
    for (int dy = -20; dy <= 20; dy++)
        for (int dx = -20; dx <= 20; dx++)
            if (px(93 + dx, 67 + dy) == 255) satta.push_back({dx, dy});
    for (int i = 0; i < gSprayburk.size; i++) tabell.push_back({gSprayburk.koor[i].x, gSprayburk.koor[i].y});
    // Two empty lists would also be equal, so the drawing must have produced something.
    EXPECT_FALSE(satta.empty());
    EXPECT_EQ(satta, tabell);
}

TEST_F(RitvalDialog, CancelledSprayKeepsTheOldTable) {
    // The copy takes in the whole structure, so entries beyond the dots in use must come back
    // unchanged too.
    std::vector<uint8_t> fore(sizeof gSprayburk);
    std::memcpy(fore.data(), &gSprayburk, sizeof gSprayburk);
    spela(sprayburk, kEllips + skrivIn(77, 107, "39") + knapp(139, 187) + kAvbryt);
    EXPECT_EQ(0, std::memcmp(fore.data(), &gSprayburk, sizeof gSprayburk));
}

// Pattern dialog.
TEST_F(RitvalDialog, DragInvertsEachCellOnceAndCancelUndoesIt) {
    // Pattern 12 is empty; the drag crosses row 0 from column 0 to 3 in 2-pixel steps and
    // comes back down column 3 to row 2.
    std::string drag = klick(200, 75) + "move 113 160\npress left\n";
    // Editor cells are 8 pixels wide, so several moves fall within one cell. Inverting on every
    // move would flip a cell back again; it may change only when the pointer enters it.
    for (int x = 115; x <= 141; x += 2) drag += "move " + std::to_string(x) + " 160\n";
    for (int y = 162; y <= 177; y += 2) drag += "move 141 " + std::to_string(y) + "\n";
    drag += "release left\nmove 5 300\n";

    spela(patternFill, drag + shot(0) + kOkej);
    EXPECT_EQ(12, gFillPattern.nr);
    // The leftmost cell is the highest bit: row 0 has columns 0 to 3 set, 0xF0, and rows 1 and 2
    // have column 3 alone, 0x10.
    const uint8_t want[8] = {0xF0, 0x10, 0x10, 0, 0, 0, 0, 0};
    EXPECT_EQ(0, std::memcmp(want, gFillPattern.pattern[12], 8));
    Shot s = las(0);
    EXPECT_EQ(255, s.at(112 + 24, 159 + 16)) << "editor cell (2,3) set";
    EXPECT_EQ(0, s.at(112 + 32, 159)) << "editor cell (0,4) clear";

    // The second run starts from known patterns and number 3, then selects 12, edits it and steps
    // on with the plus arrow. Cancelling must undo the edit as well as both changes of number.
    gSetStandardPatterns();
    gFillPattern.nr = 3;
    spela(patternFill, drag + knapp(164, 234) + kAvbryt);
    EXPECT_EQ(3, gFillPattern.nr);
    EXPECT_EQ(0, std::memcmp(standardPatterns, gFillPattern.pattern, sizeof standardPatterns));
}

TEST_F(RitvalDialog, GridClicksIncludingGapsPickTheCellAboveLeft) {
    // The grid has 8 columns, so the number is row * 8 + column: cell 9 is row 1, column 1, and
    // cell 31 is row 3, column 7.
    struct { int x, y, nr; } fall[] = {
        {110, 54, 0},   {282, 134, 31}, {145, 89, 9},  // gap right of and below cell 9
        {122, 66, 0},   {100, 44, 0},   {190, 80, 11},
    };
    for (auto& f : fall) {
        // No row expects 20, so a click that selects nothing is caught.
        gFillPattern.nr = 20;
        spela(patternFill, klick(f.x, f.y) + kOkej);
        EXPECT_EQ(f.nr, gFillPattern.nr) << f.x << "," << f.y;
    }
}

TEST_F(RitvalDialog, PatternNumberClampsAndDisablesItsArrows) {
    gFillPattern.nr = 30;
    // The plus arrow takes 30 to 31, the upper end, for the first shot. The second is taken after
    // 0 has been entered.
    spela(patternFill, knapp(164, 234) + "move 5 300\n" + shot(0) + skrivIn(130, 234, "77") +
                           skrivIn(130, 234, "0") + "move 5 300\n" + shot(1) + kOkej);
    EXPECT_EQ(0, gFillPattern.nr);
    Shot a = las(0), b = las(1);
    EXPECT_GT(pilSvart(a, 112, 234), pilSvart(a, 164, 234)) << "plus disabled at 31";
    EXPECT_LT(pilSvart(b, 112, 234), pilSvart(b, 164, 234)) << "minus disabled at 0";
}

// Cut, paste and text.
TEST_F(RitvalDialog, PunchSizeAndCutMode) {
    // The order matters: 999 is cut to 255 and copied to Y while identical values are on. The flag
    // is then switched off, so the minus arrow lowers Y alone to 254.
    spela(klippMetod, knapp(107, 82) + skrivIn(92, 122, "999") + knapp(162, 132) + knapp(74, 142) +
                          kOkej);
    EXPECT_EQ(2, gKlippMetod.mode);
    EXPECT_EQ(255, gKlippMetod.xLen);
    EXPECT_EQ(254, gKlippMetod.yLen);
    EXPECT_EQ(0, stansIVal);
    spela(klippMetod, knapp(107, 62) + skrivIn(92, 142, "-4") + kAvbryt);
    EXPECT_EQ(2, gKlippMetod.mode);
    EXPECT_EQ(254, gKlippMetod.yLen);
}

TEST_F(RitvalDialog, PasteModeFromTheTwoGroups) {
    // The two groups make one number: 17 is 2 * 8 + 1, and the 7 further down is 0 * 8 + 7. The
    // last button turns the outline from its start value 1 to 0.
    spela(klistraMetod, knapp(102, 62) + knapp(111, 172) + knapp(111, 202) + kOkej);
    EXPECT_EQ(17, gKlistraMetod.mode);
    EXPECT_EQ(0, gKlistraMetod.kontur);
    // This run would give other values for both mode and outline, so finding 17 and 0 afterwards
    // shows that Esc dropped them.
    spela(klistraMetod, knapp(202, 102) + knapp(111, 152) + knapp(111, 202) + "key esc\n");
    EXPECT_EQ(17, gKlistraMetod.mode);
    EXPECT_EQ(0, gKlistraMetod.kontur);
    spela(klistraMetod, knapp(202, 102) + knapp(111, 132) + kOkej);
    EXPECT_EQ(7, gKlistraMetod.mode);
}

TEST_F(RitvalDialog, TextOf31CharactersAndItsOutline) {
    // Two characters more than the field takes: the text is cut at 31, and its width is stored
    // less one, 31 * 8 - 1 = 247.
    const std::string lang(33, 'W');
    spela(text, knapp(202, 82) + knapp(44, 212) + "type " + lang + "\nkey enter\n" + kOkej);
    EXPECT_EQ(std::string(31, 'W'), gTextStyle.txt);
    EXPECT_EQ(8 + 6, gTextStyle.mode);  // "Not Or", colour choice kept
    EXPECT_EQ(247, gTextStyle.xLen);
    EXPECT_EQ(8, gTextStyle.yLen);

    spela(text, knapp(44, 212) + "key esc\ntype Hej\nkey enter\n" + knapp(111, 172) + kAvbryt);
    EXPECT_EQ(std::string(31, 'W'), gTextStyle.txt);
    EXPECT_EQ(14, gTextStyle.mode);
}

// ---- [SECTION] the menu in the program

// Start-up may show notices (no icon file, no configuration); a key takes each away, and a
// spare Enter does nothing in the main loop.
const std::string kStart = "key enter\nkey enter\nkey r\n";
// Parks the pointer near the lower left corner, away from the areas the tests read.
const char* kBort = "move 5 475\n";

// The work dialog's title rows as gRitaWorkDialog draws them, taken from the device in
// process.
std::vector<uint8_t> titelRader(const char* titel) {
    HostOptions opt;
    opt.headless = true;
    char why[200];
    std::vector<uint8_t> rader;
    // On failure the result is empty and cannot equal the rows read from a shot, so the calling
    // test fails there.
    if (!hostOpen(opt, why, sizeof why)) return rader;
    int gd = installuserdriver("PXBGI256", nullptr), gm = 2;
    initgraph(&gd, &gm, "");
    gSetNyFont();
    gInitMouse();
    gRitaWorkDialog(titel);
    for (int y = kWorkY1; y < 35; y++)
        for (int x = kWorkX1; x <= kWorkX2; x++) rader.push_back((uint8_t)px(x, y));
    // The host must be closed again, because the next call opens its own.
    stangInprocess();
    return rader;
}

// Must scan the same rows and columns in the same order as the overload above, since the two
// results are compared directly.
std::vector<uint8_t> titelRader(const Shot& s) {
    std::vector<uint8_t> rader;
    for (int y = kWorkY1; y < 35; y++)
        for (int x = kWorkX1; x <= kWorkX2; x++) rader.push_back((uint8_t)s.at(x, y));
    return rader;
}

TEST(RitvalProgram, ButtonsAndKeysOpenTheirDialogsAndEscClosesThem) {
    // Letters appear in both cases, and except for the palette each dialog is opened once by key
    // and once by button. The escapes \x94 and \x8e are ö and Ä in the DOS character set.
    struct { std::string oppna; const char* titel; } fall[] = {
        {"key e\n", "Pensel Typ"},           {knapp(365, 307), "Sprayburks Typ"},
        {"key M\n", "M\x94nsterfyll"},        {knapp(494, 287), "Klipp Metod"},
        {"key k\n", "Klistra Metod"},        {knapp(365, 367), "\x8endra Palett"},
        {knapp(494, 347), "Text"},           {"key S\n", "Sprayburks Typ"},
        {knapp(365, 287), "Pensel Typ"},     {knapp(365, 347), "M\x94nsterfyll"},
        {"key c\n", "Klipp Metod"},          {knapp(494, 307), "Klistra Metod"},
        {"key T\n", "Text"},
    };
    TempDir dir;
    std::string script = kStart;
    int n = 0;
    for (auto& f : fall) {
        // Each case writes two shots, the even number with the dialog open and the odd one after
        // Esc. The reading loop counts through them in the same order.
        script += f.oppna + kBort + "screenshot " + dir.file(std::to_string(n++) + ".png") + "\n";
        script += "key esc\nscreenshot " + dir.file(std::to_string(n++) + ".png") + "\n";
    }
    // All cases share one run, so each Esc must bring the program back to where the next key or
    // button works.
    RunResult r = runPixora(script, dir.path);
    ASSERT_EQ(0, r.status) << r.output;
    n = 0;
    for (auto& f : fall) {
        Shot oppen, stangd;
        ASSERT_TRUE(readShot(dir.file(std::to_string(n++) + ".png"), oppen));
        ASSERT_TRUE(readShot(dir.file(std::to_string(n++) + ".png"), stangd));
        EXPECT_EQ(titelRader(f.titel), titelRader(oppen)) << f.titel;
        EXPECT_EQ(0, stangd.at(100, 25)) << f.titel << ": the view is back";
        EXPECT_EQ(255, stangd.at(kMagFrameX1, 100)) << f.titel << ": with its frame";
    }
}

// Window pixels that are not black.
std::vector<std::pair<int, int>> fargat(const Shot& s) {
    // Coordinates are relative to the window and listed row by row; the expected lists must be
    // built in that order.
    std::vector<std::pair<int, int>> p;
    for (int y = 0; y < kWinSize; y++)
        for (int x = 0; x < kWinSize; x++)
            if (s.at(kWinX1 + x, kWinY1 + y) != 0) p.push_back({x, y});
    return p;
}

std::string vyCell(int i, int j) {
    // The 3 puts the point inside the cell's 6 by 6 square in the magnified view, not on its edge.
    return std::to_string(kMagX1 + kMagPitch * i + 3) + " " + std::to_string(kMagY1 + kMagPitch * j + 3);
}

TEST(RitvalProgram, BrushSettingsReachTheStamp) {
    TempDir dir;
    // Identical values go off before the sizes are typed, or the 3 would replace the 5 as well.
    // The 5 by 3 brush centred on (10,10) covers columns 8 to 12 and rows 9 to 11.
    Shot s = runAndShoot(kStart + "key e\n" + kRekt + kPenselIdent + skrivIn(77, 107, "5") +
                             skrivIn(77, 127, "3") + kOkej + "key 2\nclick " + vyCell(10, 10) +
                             "\n" + kBort,
                         dir);
    std::vector<std::pair<int, int>> want;
    for (int y = 9; y <= 11; y++)
        for (int x = 8; x <= 12; x++) want.push_back({x, y});
    EXPECT_EQ(want, fargat(s));
}

// The dialog covers the view: the outline under the pointer goes first, and undo is disabled
// (Backspace afterwards leaves the pen's dot).
TEST(RitvalProgram, DialogTakesTheOutlineAwayAndDisablesUndo) {
    TempDir dir;
    // The pen sets one dot, then the brush is moved elsewhere to bring up its outline before the
    // dialog opens. A leftover outline would add pixels, and a working undo would remove the dot.
    Shot s = runAndShoot(kStart + "key 1\nclick " + vyCell(30, 30) + "\nkey 2\nmove " + vyCell(10, 10) +
                             "\nkey e\nkey esc\n" + kBort + "key backspace\n",
                         dir);
    std::vector<std::pair<int, int>> want = {{30, 30}};
    EXPECT_EQ(want, fargat(s));
    int vy = 0;
    for (int y = kMagY1; y <= kMagY2; y++)
        for (int x = kMagX1; x <= kMagX2; x++) vy += s.at(x, y) != 0;
    EXPECT_EQ(36, vy) << "only the dot's 6x6 square in the view";
}

TEST(RitvalProgram, CancelledSprayDialogKeepsSprayingTheOldShape) {
    // The accepted run is the control: it shows that the larger shape would be seen if cancelling
    // let it through.
    for (bool okej : {false, true}) {
        TempDir dir;
        Shot s = runAndShoot(kStart + "key s\n" + kEllips + skrivIn(77, 107, "39") +
                                 (okej ? kOkej : kAvbryt) + "key \"\nmove " + vyCell(20, 20) +
                                 "\npress left\ntick 3\nrelease left\n" + kBort,
                             dir);
        std::vector<std::pair<int, int>> p = fargat(s);
        ASSERT_FALSE(p.empty());
        int utanfor = 0;
        // The 9 by 9 start shape reaches 4 cells from its centre, so around 20 it stays within 16
        // to 24.
        for (auto& q : p) utanfor += std::abs(q.first - 20) > 4 || std::abs(q.second - 20) > 4;
        if (okej)
            EXPECT_GT(utanfor, 0) << "the new 39x39 ellipse sprays wider";
        else
            EXPECT_EQ(0, utanfor) << "the 9x9 square of the start values";
    }
}

}  // namespace
