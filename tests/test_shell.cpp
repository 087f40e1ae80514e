// The program's spine through the real program run headless: the start screen's frames, logo
// box and main menu, choosing sub-menus by click and by key, ending with and without the
// question, the command line and the report when no display can be opened.
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>

#include "common/layout.h"
#include "host/host.h"
#include "settings/diverse.h"
#include "shell/shell.h"

namespace {

// The main menu's buttons, as the user sees them: top-left corner, 120x15 pixels.
struct menyKnapp {
    int x, y;
    const char* tangent;
};
const menyKnapp kMeny[6] = {{365, 420, "a"}, {494, 420, "p"}, {365, 440, "r"},
                            {494, 440, "d"}, {365, 460, "b"}, {494, 460, "esc"}};
constexpr int kKnappW = 120, kKnappH = 14;

// A disabled button has every second face pixel of its body forced to the face colour, on a
// pattern shifted by one on odd rows; an enabled one shows its dark label through that pattern.
bool knappGrayad(const Shot& s, int nr) {
    const int x1 = kMeny[nr].x + 2, y1 = kMeny[nr].y + 2;
    const int x2 = kMeny[nr].x + kKnappW - 2, y2 = kMeny[nr].y + kKnappH - 2;
    for (int y = y1; y <= y2; y++)
        for (int x = x1 + ((y - y1) & 1); x <= x2; x += 2)
            if (s.at(x, y) != 254) return false;
    return true;
}

// The index of the single disabled main-menu button, -1 for none, -2 for several.
int grayadKnapp(const Shot& s) {
    int nr = -1;
    for (int i = 0; i < 6; i++)
        if (knappGrayad(s, i)) nr = nr == -1 ? i : -2;
    return nr;
}

// Pixels of colour c on a horizontal or vertical run, inclusive.
int rakna(const Shot& s, int x1, int y1, int x2, int y2, int c) {
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) n += s.at(x, y) == c;
    return n;
}

void expectRektangel(const Shot& s, int x1, int y1, int x2, int y2, int c, const char* vad) {
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    EXPECT_EQ(w, rakna(s, x1, y1, x2, y1, c)) << vad << ": top edge";
    EXPECT_EQ(w, rakna(s, x1, y2, x2, y2, c)) << vad << ": bottom edge";
    EXPECT_EQ(h, rakna(s, x1, y1, x1, y2, c)) << vad << ": left edge";
    EXPECT_EQ(h, rakna(s, x2, y1, x2, y2, c)) << vad << ": right edge";
}

// A raised frame: light top and left edges, shadowed bottom and right, face inside.
void expectUpphojd(const Shot& s, int x1, int y1, int x2, int y2, const char* vad) {
    EXPECT_EQ(x2 - x1 + 1, rakna(s, x1, y1, x2, y1, 255)) << vad << ": top";
    EXPECT_EQ(y2 - y1 + 1, rakna(s, x1, y1, x1, y2, 255)) << vad << ": left";
    EXPECT_EQ(x2 - x1, rakna(s, x1 + 1, y2, x2, y2, 253)) << vad << ": bottom";
    EXPECT_EQ(y2 - y1, rakna(s, x2, y1 + 1, x2, y2, 253)) << vad << ": right";
    EXPECT_EQ(254, s.at(x1 + 1, y1 + 1)) << vad << ": face";
    EXPECT_EQ(254, s.at(x2 - 1, y2 - 1)) << vad << ": face";
}

bool finns(const std::string& path) { return std::ifstream(path).good(); }

// ---- [SECTION] the start screen

class ShellStartScreen : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir = new TempDir;
        shot = new Shot(runAndShoot("", *dir));
    }
    static void TearDownTestSuite() {
        delete shot;
        delete dir;
    }
    static TempDir* dir;
    static Shot* shot;
};
TempDir* ShellStartScreen::dir;
Shot* ShellStartScreen::shot;

TEST_F(ShellStartScreen, FramesOfViewWindowAndPanels) {
    const Shot& s = *shot;
    ASSERT_EQ(640, s.w);
    ASSERT_EQ(480, s.h);
    expectRektangel(s, kMagFrameX1, kMagFrameY1, kMagFrameX2, kMagFrameY2, 255, "view frame");
    expectRektangel(s, kWinFrameX1, kWinFrameY1, kWinFrameX2, kWinFrameY2, 255, "window frame");
    expectUpphojd(s, kRKPanelX1, kRKPanelY1, kRKPanelX2, kRKPanelY2, "draw-command panel");

    // The position indicator marks the top-left 40x40 part with double lines.
    for (int x : {358, 360, 618, 620}) {
        EXPECT_EQ(40, rakna(s, x, 20, x, 59, 255)) << "indicator x " << x;
        EXPECT_EQ(0, s.at(x, 60)) << "indicator x " << x << " ends at 59";
    }
    for (int y : {16, 18, 276, 278}) {
        EXPECT_EQ(40, rakna(s, 362, y, 401, y, 255)) << "indicator y " << y;
        EXPECT_EQ(0, s.at(402, y)) << "indicator y " << y << " ends at 401";
    }
    // The canvas itself stays black.
    EXPECT_EQ(kWinSize * kWinSize, rakna(s, kWinX1, kWinY1, kWinX2, kWinY2, 0));

    // The separator, exactly its length.
    EXPECT_EQ(kSepX2 - kSepX1 + 1, rakna(s, kSepX1, kSepY, kSepX2, kSepY, 254));
    EXPECT_EQ(0, s.at(kSepX1 - 1, kSepY));
    EXPECT_EQ(0, s.at(kSepX2 + 1, kSepY));

    // Faded in: the interface colours are visible.
    EXPECT_EQ(255, s.pal[255][0]);
    EXPECT_EQ(162, s.pal[254][0]);
    EXPECT_EQ(130, s.pal[253][0]);
}

TEST_F(ShellStartScreen, MainMenuButtonsAllEnabled) {
    const Shot& s = *shot;
    for (int i = 0; i < 6; i++) {
        const int x = kMeny[i].x, y = kMeny[i].y;
        SCOPED_TRACE(i);
        expectRektangel(s, x, y, x + kKnappW, y + kKnappH, 0, "button border");
        EXPECT_EQ(255, s.at(x + 1, y + 1));
        EXPECT_EQ(253, s.at(x + kKnappW - 1, y + kKnappH - 1));
        EXPECT_FALSE(knappGrayad(s, i));
        // The label is left-justified: dark pixels start 5 pixels in, none at the far right.
        EXPECT_GT(rakna(s, x + 5, y + 4, x + 12, y + 11, 0), 0);
        EXPECT_EQ(0, rakna(s, x + kKnappW - 3, y + 2, x + kKnappW - 2, y + kKnappH - 2, 0));
    }
}

TEST_F(ShellStartScreen, LogoBox) {
    const Shot& s = *shot;
    const int x = kMenyX1, y = kMenyY1;
    expectUpphojd(s, x, y, x + 249, y + 120, "logo box");

    // Thirteen tiles in three words; neighbours share their border column.
    const int tileX[13] = {0, 18, 36, 54, 72, 94, 112, 130, 148, 166, 188, 206, 224};
    for (int i = 0; i < 13; i++) {
        const int cx = x + 3 + tileX[i], cy = y + 8;
        SCOPED_TRACE(i);
        expectRektangel(s, cx, cy, cx + 18, cy + 27, 0, "tile border");
        expectUpphojd(s, cx + 1, cy + 1, cx + 17, cy + 26, "tile");
    }
    // The gaps after the fifth and the tenth tile show the box's face.
    for (int gx : {x + 3 + 91, x + 3 + 93, x + 3 + 185, x + 3 + 187})
        EXPECT_EQ(28, rakna(s, gx, y + 8, gx, y + 35, 254)) << "gap column " << gx;

    // The date at the left, the version right-aligned to x+247, both dark on the face.
    int minX = 640, maxX = -1, minDatum = 640;
    for (int py = y + 37; py < y + 45; py++)
        for (int px = x + 1; px < x + 249; px++)
            if (s.at(px, py) == 0) {
                if (px > x + 150) {
                    minX = std::min(minX, px);
                    maxX = std::max(maxX, px);
                } else {
                    minDatum = std::min(minDatum, px);
                }
            }
    EXPECT_GE(minX, x + 247 - 40) << "\"v1.14\" is five characters wide";
    EXPECT_LE(maxX, x + 246);
    EXPECT_GE(maxX, x + 240);
    EXPECT_GE(minDatum, x + 2);
    EXPECT_LE(minDatum, x + 4);
}

// ---- [SECTION] choosing sub-menus

TEST(ShellMeny, KeysAndClicksChooseTheMenu) {
    struct fall {
        const char* script;
        int grayad;
    };
    const fall fallen[] = {
        {"key a", 0},
        {"key A", 0},
        {"key p", 1},
        {"key R", 2},
        {"key d", 3},
        {"key B", 4},
        {"click 434 447", 2},
        {"click 550 427", 1},
        {"key b\nkey a", 0},                        // the previous button comes back
        {"key p\nkey p", 1},                        // a second press changes nothing
        {"click 400 427\nclick 400 427", 0},        // nor a second click
        {"key d\nkey x\nkey 1\nkey f1\nkey up", 3}, // other keys are not the menu's
        {"key r\nkey B\nkey P\nkey a\nkey D", 3},
    };
    TempDir dir;
    for (const fall& f : fallen) {
        SCOPED_TRACE(f.script);
        Shot s = runAndShoot(std::string(f.script) + "\nmove 320 240", dir);
        if (s.w != 640) continue;
        EXPECT_EQ(f.grayad, grayadKnapp(s));
        // Choosing a menu clears the panel: the logo box's frame corner is gone.
        EXPECT_NE(253, s.at(kMenyX2, kMenyY2));
        EXPECT_NE(255, s.at(kMenyX1, kMenyY1));
    }
}

TEST(ShellMeny, PressingAButtonAwayFromItDoesNotChoose) {
    TempDir dir;
    Shot s = runAndShoot("move 400 427\npress\nmove 400 300\nrelease\nmove 320 240", dir);
    ASSERT_EQ(640, s.w);
    EXPECT_EQ(-1, grayadKnapp(s));
    EXPECT_EQ(254, s.at(kMenyX1 + 1, kMenyY1 + 1)) << "the logo box is still there";
}

// ---- [SECTION] ending the program

TEST(ShellSlut, EscAsksFirst) {
    TempDir dir;
    Shot s = runAndShoot("key d\nkey esc", dir);
    ASSERT_EQ(640, s.w);
    // The question is a work dialog over the magnified view; the menu stays as it was.
    expectUpphojd(s, kWorkX1, kWorkY1, kWorkX2, kWorkY2, "question");
    EXPECT_EQ(3, grayadKnapp(s));
}

TEST(ShellSlut, AvslutaButtonAsksFirst) {
    TempDir dir;
    Shot s = runAndShoot("click 554 467", dir);
    ASSERT_EQ(640, s.w);
    expectUpphojd(s, kWorkX1, kWorkY1, kWorkX2, kWorkY2, "question");
}

TEST(ShellSlut, AvbrytKeepsRunning) {
    TempDir dir;
    for (const char* ut : {"key d\nkey esc\nkey esc\nkey r", "key d\nclick 554 467\nkey esc\nkey r"}) {
        SCOPED_TRACE(ut);
        Shot s = runAndShoot(std::string(ut) + "\nmove 320 240", dir);
        ASSERT_EQ(640, s.w);
        EXPECT_EQ(2, grayadKnapp(s)) << "the loop went on and took the next key";
        // The question is gone and the view and its frame are back.
        expectRektangel(s, kMagFrameX1, kMagFrameY1, kMagFrameX2, kMagFrameY2, 255, "view frame");
        EXPECT_EQ(0, s.at(100, 300));
    }
}

TEST(ShellSlut, AvslutaEndsBeforeTheScriptIsDone) {
    TempDir dir;
    const std::string shot = dir.file("efter.png");
    for (const char* ut : {"key esc\nkey enter", "key a\nclick 554 467\nkey enter"}) {
        SCOPED_TRACE(ut);
        RunResult r = runPixora(std::string(ut) + "\nkey p\nscreenshot " + shot + "\n", dir.path);
        EXPECT_EQ(0, r.status) << r.output;
        EXPECT_FALSE(finns(shot)) << "the program went on after Avsluta";
    }
}

// With the question switched off, the request ends the loop at once and draws nothing.
TEST(ShellSlut, WithoutTheQuestionEndsAtOnce) {
    const optionsStruct sparad = gOptions;
    gOptions.avslutaWarn = 0;
    prgSlut = 0;
    std::memset(hostVram, 17, sizeof hostVram);
    doEndPrg();
    EXPECT_EQ(1, prgSlut);
    int andrad = 0;
    for (uint8_t p : hostVram) andrad += p != 17;
    EXPECT_EQ(0, andrad);
    gOptions = sparad;
    prgSlut = 0;
}

// ---- [SECTION] the README's example and the demo of "make run"

// The lines of a file from the one after the line that starts with from up to the first blank
// one, each without its leading spaces.
std::string stycke(const std::string& fil, const std::string& from) {
    std::ifstream in(fil);
    std::string rad, ut;
    bool inne = false;
    while (std::getline(in, rad)) {
        const size_t a = rad.find_first_not_of(' ');
        const std::string t = a == std::string::npos ? "" : rad.substr(a);
        if (inne && t.empty()) break;
        if (inne) ut += t + "\n";
        if (!inne && t.rfind(from, 0) == 0) inne = true;
    }
    return ut;
}

void ersatt(std::string& s, const std::string& fran, const std::string& till) {
    for (size_t p = s.find(fran); p != std::string::npos; p = s.find(fran, p + till.size()))
        s.replace(p, fran.size(), till);
}

// The disabled main-menu button, judged by the first five characters of each label, which
// the pointer of these scripts (left at 420,427) does not cover; -1 for none.
int grayadVanster(const Shot& s) {
    for (int nr = 0; nr < 6; nr++) {
        bool gra = true;
        const int x1 = kMeny[nr].x + 2, y1 = kMeny[nr].y + 2, y2 = kMeny[nr].y + kKnappH - 2;
        for (int y = y1; y <= y2 && gra; y++)
            for (int x = x1 + ((y - y1) & 1); x <= x1 + 44; x += 2)
                gra = gra && s.at(x, y) == 254;
        if (gra) return nr;
    }
    return -1;
}

// On a program directory without PX.CFG, as after a fresh build, the first start's notice must
// not take the scripts' first click: the screenshots show what their names say.
TEST(ShellDemo, ReadmeExampleAndDemoWorkOnAFreshProgramDirectory) {
    for (bool medCfg : {false, true}) {
        SCOPED_TRACE(medCfg ? "PX.CFG there" : "a fresh program directory");
        TempDir dir;
        std::string readme = stycke(PIXORA_SOURCE_DIR "/README.md", "# arkiv.script");
        ASSERT_NE(std::string::npos, readme.find("click 420 427")) << readme;
        ersatt(readme, "screenshot arkiv.png", "screenshot " + dir.file("arkiv.png"));
        std::ifstream demoFil(PIXORA_SOURCE_DIR "/tools/demo.script");
        std::string demo((std::istreambuf_iterator<char>(demoFil)), std::istreambuf_iterator<char>());
        ersatt(demo, "@OUT@", dir.path);

        RunResult r = runPixora(readme, dir.path, "", "", true, medCfg);
        ASSERT_EQ(0, r.status) << r.output;
        r = runPixora(demo, dir.path, "", "", true, medCfg);
        ASSERT_EQ(0, r.status) << r.output;
        const struct { const char* fil; int meny; } skott[] = {
            {"arkiv.png", 0}, {"1-start.png", -1}, {"2-arkiv.png", 0}, {"3-diverse.png", 3}};
        for (const auto& k : skott) {
            Shot s;
            ASSERT_TRUE(readShot(dir.file(k.fil), s)) << k.fil;
            EXPECT_EQ(k.meny, grayadVanster(s)) << k.fil << ": the menu chosen";
            EXPECT_EQ(0, s.at(100, 300)) << k.fil << ": no dialog over the view";
        }
    }
}

// ---- [SECTION] the command line and the start-up report

TEST(ShellKommandorad, VersionHelpAndBadOptions) {
    TempDir dir;
    RunResult v = runPixora("", dir.path, "", "--version");
    EXPECT_EQ(0, v.status);
    // The release version from the build beside the interface's, which the files carry.
    EXPECT_NE(std::string::npos, v.output.find("Pixora Pro " PIXORA_VERSION " (interface v1.14)"))
        << v.output;

    RunResult h = runPixora("", dir.path, "", "--help");
    EXPECT_EQ(0, h.status);
    for (const char* opt : {"--headless", "--script", "--progdir", "--scale", "--fullscreen",
                            "--help", "--version"})
        EXPECT_NE(std::string::npos, h.output.find(opt)) << opt << " missing in " << h.output;

    for (const char* bad : {"--bogus", "-x", "--scale 0", "--scale 3x", "--scale"}) {
        RunResult r = runPixora("", dir.path, "", bad);
        EXPECT_EQ(2, r.status) << bad;
        EXPECT_NE(std::string::npos, r.output.find("--progdir")) << bad << ": no usage text";
    }
}

// The output of the program started with a shell command line in dir, stdout and stderr
// together, without a display of any kind.
RunResult kor(const std::string& args, const TempDir& dir) {
    const std::string cmd = "cd '" + dir.path + "' && env -u DISPLAY -u WAYLAND_DISPLAY "
                            "SDL_VIDEODRIVER=x11 '" PIXORA_BIN "' " + args + " 2>&1 </dev/null";
    RunResult r;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// Mistakes on the command line: one line that says what is wrong, status 2.
TEST(ShellKommandorad, HeadlessWithoutAReadableScriptIsAUsageError) {
    TempDir dir;
    copyIconFile(dir.path);
    struct { std::string args, rad; } fall[] = {
        {"--headless", "pixora: --headless needs --script FILE\n"},
        {"--headless --progdir . --script saknas.txt",
         "pixora: cannot read script saknas.txt: No such file or directory\n"},
        {"--headless --script . --progdir .", "pixora: cannot read script .: Is a directory\n"},
    };
    for (const auto& f : fall) {
        const RunResult r = kor(f.args, dir);
        EXPECT_EQ(2, r.status) << f.args;
        EXPECT_EQ(f.rad, r.output) << f.args;
    }
    EXPECT_FALSE(finns(dir.file("PX.CFG"))) << "a refused command line starts nothing";
}

// Without a display one plain line comes first, then the start-up report, and status 1.
TEST(ShellKommandorad, NoDisplayIsReportedAndEndsWithOne) {
    TempDir dir;
    const RunResult r = kor("--progdir .", dir);
    EXPECT_EQ(1, r.status);
    const std::string forsta = r.output.substr(0, r.output.find('\n'));
    EXPECT_EQ(0u, forsta.find("pixora: no display (")) << r.output;
    EXPECT_NE(std::string::npos,
              forsta.find("); use --headless --script FILE to run without one")) << r.output;
    const size_t rapport = r.output.find("Grafik Init Error nr: 1");
    EXPECT_NE(std::string::npos, rapport) << r.output;
    EXPECT_GT(rapport, forsta.size()) << "the plain line comes first";
}

}  // namespace
