// Pictures named on the command line, run headless: each BMP, PNG, IMG or PXB file opens in
// an image window of its own, as importing it or fetching it as the clip and pasting it at the
// top-left corner would; a refused file is told with the file menu's message and the next one
// still opens; after twelve windows the rest are not opened.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/layout.h"
#include "support/harness.h"
#include "ui/pxdata.h"

namespace {

namespace fs = std::filesystem;

constexpr int kBildW = 40, kBildH = 30;  // every test picture

// A test picture: its top-left w x h pixels of colour fg, the rest of colour bg, and the
// 8-bit colours the BMP gives those two.
struct BildStruct {
    int w, h, fg, bg;
    int fgRgb[3], bgRgb[3];
};

// An 8-bit BMP of the picture; every other colour black.
void skrivBmp(const std::string& path, const BildStruct& b) {
    const int rad = (kBildW + 3) / 4 * 4;
    std::string d(14 + 40 + 1024 + size_t(rad) * kBildH, '\0');
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int i = 0; i < n; i++) d[at + i] = char(v >> (8 * i) & 255);
    };
    d[0] = 'B';
    d[1] = 'M';
    put(2, uint32_t(d.size()), 4);
    put(10, 14 + 40 + 1024, 4);
    put(14, 40, 4);
    put(18, kBildW, 4);
    put(22, kBildH, 4);
    put(26, 1, 2);
    put(28, 8, 2);
    put(46, 256, 4);
    for (int k = 0; k < 3; k++) {
        d[54 + 4 * b.fg + 2 - k] = char(b.fgRgb[k]);  // stored blue, green, red
        d[54 + 4 * b.bg + 2 - k] = char(b.bgRgb[k]);
    }
    for (int y = 0; y < kBildH; y++)
        for (int x = 0; x < kBildW; x++)
            d[54 + 1024 + size_t(kBildH - 1 - y) * rad + x] = char(x < b.w && y < b.h ? b.fg : b.bg);
    std::ofstream(path, std::ios::binary) << d;
}

// Converts with build/pxconv, the program's own writers.
void pxconv(const std::string& in, const std::string& ut) {
    const std::string bin = (fs::path(PIXORA_BIN).parent_path() / "pxconv").string();
    const std::string cmd = "'" + bin + "' convert '" + in + "' '" + ut + "' >/dev/null 2>&1";
    ASSERT_EQ(0, std::system(cmd.c_str())) << cmd;
}

int dac8(int c8) { return (c8 >> 2) * 4 + (c8 >> 2) / 16; }  // through the 6-bit DAC

// The window area shows the picture at its top-left corner and colour 0 beyond it.
::testing::AssertionResult visarBild(const Shot& s, const BildStruct& b) {
    for (int y = 0; y < kBildH + 4; y++)
        for (int x = 0; x < kBildW + 4; x++) {
            const int vill = x >= kBildW || y >= kBildH ? 0 : x < b.w && y < b.h ? b.fg : b.bg;
            if (s.at(kWinX1 + x, kWinY1 + y) != vill)
                return ::testing::AssertionFailure() << "window pixel (" << x << "," << y << ") is "
                                                     << s.at(kWinX1 + x, kWinY1 + y);
        }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult harFarger(const Shot& s, const BildStruct& b) {
    for (int k = 0; k < 3; k++)
        if (s.pal[b.fg][k] != dac8(b.fgRgb[k]) || s.pal[b.bg][k] != dac8(b.bgRgb[k]))
            return ::testing::AssertionFailure() << "the picture's colours are not in the palette";
    return ::testing::AssertionSuccess();
}

// The letter buttons of the open windows, A first; the place of the first unopened one is black.
int antalFonster(const Shot& s) {
    int n = 0;
    while (n < 12 && s.at(628, 19 + 15 * n) != 0) n++;
    return n;
}

int klickY(int fonster) { return 24 + 15 * fonster; }  // a letter button's middle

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

// The first line of a message dialog.
bool visarMeddelande(const Shot& s, const std::string& text) { return visarText(s, 51, 57, text); }

struct Oppna : ::testing::Test {
    TempDir dir;
    int n = 0;  // screenshots taken

    std::string skott() { return "screenshot " + dir.file("s" + std::to_string(n++) + ".png") + "\n"; }
    Shot las(int i) {
        Shot s;
        EXPECT_TRUE(readShot(dir.file("s" + std::to_string(i) + ".png"), s)) << "screenshot " << i;
        return s;
    }
    void kor(const std::string& script, const std::string& filer) {
        const RunResult r = runPixora(script, dir.path, "", filer);
        ASSERT_EQ(0, r.status) << r.output;
    }
};

TEST_F(Oppna, EachFileOpensInAWindowOfItsOwn) {
    const BildStruct bilder[4] = {
        {10, 6, 1, 2, {200, 0, 0}, {0, 200, 0}},    // BMP, imported
        {14, 9, 3, 4, {0, 0, 200}, {200, 200, 0}},  // PNG, imported
        {18, 5, 5, 6, {}, {}},                      // IMG, fetched and pasted
        {7, 11, 7, 8, {}, {}},                      // PXB, likewise
    };
    const char* namn[4] = {"a.bmp", "b.png", "c.img", "d.pxb"};
    for (int i = 0; i < 4; i++) {
        skrivBmp(dir.file("k.bmp"), bilder[i]);
        if (i == 0) {
            fs::copy_file(dir.file("k.bmp"), dir.file(namn[i]));
        } else {
            ASSERT_NO_FATAL_FAILURE(pxconv(dir.file("k.bmp"), dir.file(namn[i])));
        }
    }
    // The last window opened is the current one; the others are looked at in turn.
    std::string script = "move 500 300\n" + skott();
    for (int i = 0; i < 3; i++)
        script += "click 629 " + std::to_string(klickY(i)) + "\nmove 500 300\n" + skott();
    ASSERT_NO_FATAL_FAILURE(kor(script, "a.bmp b.png c.img d.pxb"));

    const Shot sist = las(0);
    EXPECT_EQ(4, antalFonster(sist));
    EXPECT_TRUE(visarBild(sist, bilder[3])) << "D: the PXB file";
    for (int i = 0; i < 3; i++) {
        SCOPED_TRACE(namn[i]);
        const Shot s = las(1 + i);
        EXPECT_TRUE(visarBild(s, bilder[i]));
        if (i < 2) {
            EXPECT_TRUE(harFarger(s, bilder[i])) << "an import brings its colours";
        }
    }
}

// The refusals of the file menu, each told with its message and the file's name; the window
// stays empty and takes the next file.
TEST_F(Oppna, RefusedFilesAreToldAndTheNextOneStillOpens) {
    const BildStruct bild = {9, 9, 1, 2, {200, 0, 0}, {0, 200, 0}};
    skrivBmp(dir.file("bra.bmp"), bild);
    std::ofstream(dir.file("text.txt")) << "ingen bild";
    std::ofstream(dir.file("trasig.bmp")) << "XXinte en bitmap";
    std::ofstream(dir.file("kort.img")) << "PXIMG\x27";
    struct { const char* fil; const char* rad; } fall[] = {
        {"saknas.png", "Kunde ej \x94ppna filen!"},
        {"text.txt", "Filen \x84r ingen bild som jag kan"},
        {"trasig.bmp", "Filen har en felaktig File-Header!"},
        {"kort.img", "Filen har en felaktig Info-Header!"},
    };
    std::string script = "move 500 300\n", filer;
    for (const auto& f : fall) {
        script += skott() + "key enter\n";
        filer += std::string(f.fil) + " ";
    }
    script += skott();
    ASSERT_NO_FATAL_FAILURE(kor(script, filer + "bra.bmp"));
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(fall[i].fil);
        const Shot s = las(i);
        EXPECT_TRUE(visarMeddelande(s, fall[i].rad));
        const std::string namn = fall[i].fil;
        EXPECT_TRUE(visarText(s, 191 - 4 * int(namn.size()), 47, namn)) << "the file's name";
    }
    const Shot sist = las(4);
    EXPECT_EQ(1, antalFonster(sist)) << "the refused files left window A empty for the next";
    EXPECT_TRUE(visarBild(sist, bild));
}

TEST_F(Oppna, TwelveWindowsAndThenAMessage) {
    const BildStruct bild = {5, 5, 1, 2, {200, 0, 0}, {0, 200, 0}};
    skrivBmp(dir.file("p.bmp"), bild);
    std::string filer;
    for (int i = 0; i < 13; i++) filer += "p.bmp ";
    std::string script = "move 500 300\n" + skott();
    script += "key enter\n" + skott();
    ASSERT_NO_FATAL_FAILURE(kor(script, filer));
    const Shot fraga = las(0);
    EXPECT_TRUE(visarMeddelande(fraga, "Alla tolv f\x94nster \x84r upptagna!"));
    const Shot sist = las(1);
    EXPECT_EQ(12, antalFonster(sist));
    EXPECT_TRUE(visarBild(sist, bild)) << "L holds the twelfth";
}

}  // namespace
