// The icon file PXICONER.PX: the file the build makes, its pictures on the start screen (draw
// commands, logo box), and files that cannot be used, which give the start-up notice and a
// run without any icon.
#include "support/harness.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/layout.h"
#include "edit/ritkmd.h"
#include "ui/pxdata.h"

namespace {

// The icon file the build puts beside the program.
const std::string kIconFil =
    std::string(PIXORA_BIN).substr(0, std::string(PIXORA_BIN).rfind('/')) + "/PXICONER.PX";

// The letter tiles of the logo box: x offset and the letter icon shown, left to right.
const int kTileX[13] = {0, 18, 36, 54, 72, 94, 112, 130, 148, 166, 188, 206, 224};
const int kTileNr[13] = {0, 1, 2, 3, 4, 1, 2, 5, 4, 6, 7, 6, 8};

std::vector<uint8_t> lasFil(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int ord(const std::vector<uint8_t>& b, size_t at) { return b[at] | (b[at + 1] << 8); }

// The entries of a PX file; empty when the layout does not hold.
std::vector<std::vector<uint8_t>> entries(const std::vector<uint8_t>& fil) {
    std::vector<std::vector<uint8_t>> e;
    if (fil.size() < 4 || fil[0] != 'P' || fil[1] != 'X') return e;
    size_t at = 4;
    for (int k = 0; k < ord(fil, 2); k++) {
        if (at + 2 > fil.size()) return {};
        const size_t n = ord(fil, at);
        if (at + 2 + n > fil.size()) return {};
        e.emplace_back(fil.begin() + at + 2, fil.begin() + at + 2 + n);
        at += 2 + n;
    }
    return at == fil.size() ? e : std::vector<std::vector<uint8_t>>{};
}

std::vector<uint8_t> pxFil(const char* magi, int ant, const std::vector<std::vector<uint8_t>>& e) {
    std::vector<uint8_t> f = {(uint8_t)magi[0], (uint8_t)magi[1], (uint8_t)ant,
                              (uint8_t)(ant >> 8)};
    for (const std::vector<uint8_t>& b : e) {
        f.push_back((uint8_t)b.size());
        f.push_back((uint8_t)(b.size() >> 8));
        f.insert(f.end(), b.begin(), b.end());
    }
    return f;
}

int bredd(const std::vector<uint8_t>& block) { return ord(block, 0) + 1; }
int hojd(const std::vector<uint8_t>& block) { return ord(block, 2) + 1; }

// The screen shows the image block with its top-left corner at (x, y).
void expectBild(const Shot& s, int x, int y, const std::vector<uint8_t>& block, const char* vad) {
    int fel = 0;
    for (int r = 0; r < hojd(block); r++)
        for (int c = 0; c < bredd(block); c++)
            fel += s.at(x + c, y + r) != block[4 + r * bredd(block) + c];
    EXPECT_EQ(0, fel) << vad << " at (" << x << "," << y << ")";
}

// The 8x8 cells from (x, y) show text in colour 0 and nothing else dark.
bool visarText(const Shot& s, int x, int y, const std::string& text) {
    for (size_t i = 0; i < text.size(); i++)
        for (int r = 0; r < 8; r++)
            for (int c = 0; c < 8; c++) {
                const bool bit = (PXfont[(uint8_t)text[i]][r] >> (7 - c)) & 1;
                if (bit != (s.at(x + 8 * (int)i + c, y + r) == 0)) return false;
            }
    return true;
}

class IconsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        byggd = new std::vector<std::vector<uint8_t>>(entries(lasFil(kIconFil)));
    }
    static void TearDownTestSuite() { delete byggd; }
    static std::vector<std::vector<uint8_t>>* byggd;  // the entries of the built icon file
};
std::vector<std::vector<uint8_t>>* IconsTest::byggd;

// ---- [SECTION] the built icon file

TEST_F(IconsTest, BuiltFileHoldsImageBlocksSizedForTheirPlaces) {
    const std::vector<std::vector<uint8_t>>& e = *byggd;
    ASSERT_EQ(38u, e.size()) << "no usable " << kIconFil;
    for (int k = 0; k < 38; k++) {
        SCOPED_TRACE(k);
        ASSERT_GE(e[k].size(), 4u);
        const int w = bredd(e[k]), h = hojd(e[k]);
        EXPECT_EQ(size_t((w + 7) / 8 * 8 * h + 6), e[k].size()) << "the device's image size";
        int maxW = 228, maxH = 6;                // the text strips of the logo box
        if (k < 18) maxW = maxH = 22;            // draw-command pictures
        else if (k < 27) maxW = 11, maxH = 19;   // letters inside their tiles
        else if (k == 27) maxW = 91, maxH = 11;  // icon 9 inside its frame
        else if (k == 28) maxW = 75, maxH = 24;  // icon 10 inside its frame
        else if (k == 33) maxW = 96, maxH = 7;   // icon 15 above the frame of 9
        else if (k >= 36) maxW = maxH = 255;     // spare icons, drawn nowhere
        if (k < 27) EXPECT_TRUE(w == maxW && h == maxH) << w << "x" << h;
        else EXPECT_TRUE(w <= maxW && h <= maxH) << w << "x" << h;
    }
}

TEST_F(IconsTest, StartScreenShowsEveryPictureInItsPlace) {
    const std::vector<std::vector<uint8_t>>& e = *byggd;
    ASSERT_EQ(38u, e.size());
    TempDir dir;
    const Shot s = runAndShoot("", dir);

    // Paste and undo start disabled and show their disabled pictures.
    for (int i = 0; i < kRKAnt; i++) {
        const int nr = i == 12 ? 16 : i == kRKUndo ? 17 : i;
        expectBild(s, gRKKnapp[i].pos.x + 4, gRKKnapp[i].pos.y + 4, e[nr],
                   ("draw-command button " + std::to_string(i)).c_str());
    }
    const int x = kMenyX1, y = kMenyY1;
    for (int i = 0; i < 13; i++)
        expectBild(s, x + 3 + kTileX[i] + 4, y + 12, e[18 + kTileNr[i]],
                   ("tile " + std::to_string(i)).c_str());
    const int stapel[6] = {11, 12, 13, 14, 17, 16};
    for (int k = 0; k < 6; k++)
        expectBild(s, x + 20, y + 46 + 6 * k, e[18 + stapel[k]], "text strip");
    expectBild(s, x + 143, y + 91, e[18 + 15], "icon 15");
    expectBild(s, x + 146, y + 101, e[18 + 9], "icon 9");
    expectBild(s, x + 13, y + 88, e[18 + 10], "icon 10");
    EXPECT_EQ(255, s.at(x + 143, y + 98)) << "the frame of icon 9";
    EXPECT_EQ(253, s.at(x + 90, y + 114)) << "the frame of icon 10";
}

// ---- [SECTION] icon files that cannot be used

TEST_F(IconsTest, UnusableFileGivesNoticeAndRunWithoutIcons) {
    const std::vector<std::vector<uint8_t>>& e = *byggd;
    ASSERT_EQ(38u, e.size());
    const std::vector<uint8_t> hel = pxFil("PX", 38, e);

    std::vector<std::vector<uint8_t>> kort(e.begin(), e.end() - 1);
    std::vector<std::vector<uint8_t>> tom = e, forHog = e, forBred = e;
    tom[20] = {0, 0};
    forHog[29][2] = 99;  // a text strip that says it is 100 rows high
    forBred[5].assign(size_t(32 * 22 + 6), 254);  // a whole 30x22 block, wider than its button
    forBred[5][0] = 29, forBred[5][2] = 21;

    struct Fall {
        const char* vad;
        bool finns;
        std::vector<uint8_t> fil;
    };
    const Fall fallen[] = {
        {"no icon file", false, {}},
        {"37 entries", true, pxFil("PX", 37, kort)},
        {"starts with XP", true, pxFil("XP", 38, e)},
        {"ends 300 bytes early", true, std::vector<uint8_t>(hel.begin(), hel.end() - 300)},
        {"ends after the count", true, std::vector<uint8_t>(hel.begin(), hel.begin() + 4)},
        {"empty", true, {}},
        {"an entry of 2 bytes", true, pxFil("PX", 38, tom)},
        {"a picture larger than its block", true, pxFil("PX", 38, forHog)},
        {"a button picture of 30x22", true, pxFil("PX", 38, forBred)},
    };
    TempDir dir;
    const std::string notis = dir.file("notis.png"), efter = dir.file("efter.png");
    for (const Fall& f : fallen) {
        SCOPED_TRACE(f.vad);
        std::remove(dir.file("PXICONER.PX").c_str());
        if (f.finns)
            std::ofstream(dir.file("PXICONER.PX"), std::ios::binary)
                .write((const char*)f.fil.data(), (std::streamsize)f.fil.size());
        RunResult r = runPixora("screenshot " + notis + "\nkey enter\nscreenshot " + efter + "\n",
                                dir.path, "", "", false);
        ASSERT_EQ(0, r.status) << r.output;
        Shot n, s;
        ASSERT_TRUE(readShot(notis, n));
        ASSERT_TRUE(readShot(efter, s));
        EXPECT_TRUE(visarText(n, 201, 190, "Kunde ej l\x84sa Pixoras")) << "notice 401";
        EXPECT_TRUE(visarText(n, 201, 255, "n\x86gra ikoner.")) << "notice 401";
        EXPECT_FALSE(visarText(s, 201, 255, "n\x86gra ikoner.")) << "the notice is gone";

        // The buttons show their number on white; a disabled one is crossed out.
        for (int i : {0, 5, 12}) {
            const int bx = gRKKnapp[i].pos.x, by = gRKKnapp[i].pos.y;
            EXPECT_EQ(255, s.at(bx + 25, by + 14)) << "button " << i;
            if (i != 12) EXPECT_TRUE(visarText(s, bx + 6, by + 6, std::to_string(i))) << i;
            else EXPECT_EQ(0, s.at(bx + 14, by + 14)) << "paste crossed out";
        }
        // The tiles have no letters and the logo's pictures no frames.
        int morka = 0;
        for (int py = kMenyY1 + 12; py <= kMenyY1 + 30; py++)
            for (int px = kMenyX1 + 7; px <= kMenyX1 + 17; px++) morka += s.at(px, py) != 254;
        EXPECT_EQ(0, morka) << "tile 0";
        EXPECT_EQ(254, s.at(kMenyX1 + 143, kMenyY1 + 98));
        EXPECT_EQ(254, s.at(kMenyX1 + 10, kMenyY1 + 85));
    }
}

// A PX.CFG may hold light picture colours in the entries the interface shares (after a BMP
// import, say); the notice still shows black text on the grey face, and the picture's own
// colours come back once "PX Färger" is switched off.
TEST_F(IconsTest, NoticeIsDrawnInTheInterfaceColoursWhateverPXCFGHolds) {
    std::ifstream in(startConfigFile(), std::ios::binary);
    std::string cfg{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_EQ(cfg.size(), 8418u);
    for (int c : {0, 253, 254, 255}) cfg.replace(3 * c, 3, "\x3F\x3F\x3F");
    TempDir dir;
    std::ofstream(dir.file("PX.CFG"), std::ios::binary) << cfg;
    const std::string notis = dir.file("notis.png"), efter = dir.file("efter.png");
    const RunResult r = runPixora("move 100 100\nscreenshot " + notis +
                                      "\nkey enter\nclick 101 375\nmove 600 470\nscreenshot " +
                                      efter + "\n",
                                  dir.path, "", "", false);
    ASSERT_EQ(0, r.status) << r.output;
    Shot n, s;
    ASSERT_TRUE(readShot(notis, n));
    ASSERT_TRUE(readShot(efter, s));
    EXPECT_TRUE(visarText(n, 201, 190, "Kunde ej l\x84sa Pixoras")) << "notice 401";
    const int grans[4][2] = {{0, 0}, {253, 130}, {254, 162}, {255, 255}};  // 8-bit grey
    for (const auto& g : grans)
        for (int k = 0; k < 3; k++) EXPECT_EQ(g[1], n.pal[g[0]][k]) << "entry " << g[0];
    int andra = 0;
    for (int y = kBoxY1; y <= kBoxY2; y++)
        for (int x = kBoxX1; x <= kBoxX2; x++) {
            const int p = n.at(x, y);
            andra += p != 0 && p != 253 && p != 254 && p != 255;
        }
    EXPECT_EQ(0, andra) << "the notice uses the interface's entries only";
    for (int k = 0; k < 3; k++) EXPECT_EQ(255, s.pal[0][k]) << "the picture's own colour 0";
}

}  // namespace
