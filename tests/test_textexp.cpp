// Text exports of the clip and the palette, called in process on the headless host in a scratch
// directory: the exact bytes of every dialect, the PX-Bitmap heading and extra header, the
// failure dialogs with "Nytt Försök", and the bodies fed to the real compilers (gcc, Free
// Pascal, nasm) to show that a program can include them and gets the same bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "files/disk.h"
#include "files/filhant.h"
#include "files/textexp.h"
#include "host/host.h"
#include "palette/palette.h"
#include "settings/diverse.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

// The -1 set before each test matches no screen count, so a disk made full stays full unless a
// test names a count.
int tomFullVid = -1;  // at this many screens, the disk is no longer full

// Reads in binary so that a stray carriage return stays visible to the comparisons. A file that
// cannot be opened gives an empty string, not an error.
std::string lasFil(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The stream is a temporary, closed at the end of the statement, so the text is on disk before a
// compiler is started on it.
void skrivFil(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

bool finns(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// Whether the screen s shows text in colour 0 at (x, y): compared with the same text drawn
// in a spare corner of the screen.
bool visar(const std::vector<uint8_t>& s, int x, int y, const std::string& text)
{
    // The pointer is hidden while the reference text is drawn and read back; otherwise it could
    // cover part of it. The screen s is a copy, so drawing over the bottom rows of the live screen
    // does not disturb it.
    gHideMouse();
    setviewport(0, 0, kScreenW - 1, kScreenH - 1, 0);
    setfillstyle(SOLID_FILL, 254);
    bar(0, 468, kScreenW - 1, kScreenH - 1);
    setcolor(0);
    outtextxy(0, 470, text.c_str());
    bool lika = true;
    // Characters are 8x8 pixels, so n characters cover 8n columns. Only "colour 0 or not" is
    // compared, which lets the text match on any background, but a dark pixel too many fails as
    // surely as one missing.
    for (int j = 0; j < 8; j++)
        for (int i = 0; i < (int)text.size() * 8; i++)
            lika = lika && (s[(y + j) * kScreenW + x + i] == 0) ==
                               (hostVram[(470 + j) * kScreenW + i] == 0);
    gShowMouse();
    return lika;
}

bool verktyg(const char* namn)
{
    return std::system(("command -v " + std::string(namn) + " >/dev/null 2>&1").c_str()) == 0;
}

// The text without its first n lines.
std::string utanRader(const std::string& t, int n)
{
    // With "a\nb\nc" and n = 1, the newline is found at 1, pos moves to 2 and "b\nc" is returned.
    // A text with fewer than n newlines gives an empty string.
    size_t pos = 0;
    for (int i = 0; i < n && pos != std::string::npos; i++) {
        pos = t.find('\n', pos);
        if (pos != std::string::npos)
            pos++;
    }
    return pos == std::string::npos ? "" : t.substr(pos);
}

const std::string kRad1 = "   * Pixora Pro - v1.14 *\n";
// The expected texts are in code page 437, where 84 is ä and 94 is ö. A hex escape takes in every
// hex digit that follows, so a letter from a to f right after one would need a split literal.
const std::string kIMGRad3 =
    " - F\x84rger: 256 st. (Funkar enbart med BGI-rutiner f\x94r detta antal f\x84rger)\n";

class TextexpTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string start;
    optionsStruct sparadeOptions{};

    // The old directory is noted before the change to the scratch one, since the savers are given
    // relative names. The screen must be open before the palette, window and mouse are set up, and
    // the options are copied last, before a test changes them.
    void SetUp() override
    {
        char b[4096];
        start = getcwd(b, sizeof b);
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess(spelaNastaSteg));
        gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
        strcpy(gPXVer, "v1.14");  // as start-up sets it
        gSetStartPalette();
        gInitPal();
        gInitWinVar();
        gInitRKVar();
        gMoveMousePos(100, 450);
        gShowMouse();
        sparadeOptions = gOptions;
        skarmarVidVantan.clear();
        stegKvar.clear();
        tomFullVid = -1;
        // Run at each wait for the user: once the number of saved screens reaches tomFullVid, the
        // simulated full disk gets room again, while the dialog is still up.
        vidVarjeVantan = [] {
            if ((int)skarmarVidVantan.size() == tomFullVid)
                gSafeFileFull = 0;
        };
    }
    // Undoes the globals the tests share. The pointer is hidden until its show count falls below
    // zero, however many shows a failed test left behind, and the process leaves the scratch
    // directory before the member dir is destroyed.
    void TearDown() override
    {
        gSafeFileFull = 0;
        gOptions = sparadeOptions;
        gCloseAllWindows();
        while (mouseShowFlag >= 0)
            gHideMouse();
        stangInprocess();
        EXPECT_EQ(chdir(start.c_str()), 0);
    }

    // Copies into the clip's existing buffer, so the data must fit there and its length in 16
    // bits. The 1 by 1 lengths do not match the data: the byte count in the exports is expected to
    // follow size alone.
    static void clip(const std::vector<uint8_t>& data)
    {
        std::copy(data.begin(), data.end(), gClipImage.ptr);
        gClipImage.size = (uint16_t)data.size();
        gClipImage.xLen = gClipImage.yLen = 1;
    }

    // Runs a saver with the scripts played one per settle (a dialog waiting for the user).
    template <class F>
    static int spela(std::vector<std::string> scripts, F saver)
    {
        stegKvar.assign(scripts.begin(), scripts.end());
        // This value remains if the saver asks for more input than the scripts hold, so the
        // caller's check of the result fails too instead of the test hanging.
        int r = -1;
        try {
            r = saver();
        } catch (const SkriptSlut&) {
            ADD_FAILURE() << "the saver waited for more than the script gave";
        }
        return r;
    }
};

// Byte i is 37i + 1 modulo 256: 1, 38, 75 and so on, with i = 7 giving 260, stored as 4. As 37 is
// odd, the first 256 values all differ, so a lost or swapped byte shows.
std::vector<uint8_t> bytes(int n)
{
    std::vector<uint8_t> d(n);
    for (int i = 0; i < n; i++)
        d[i] = (uint8_t)(i * 37 + 1);
    return d;
}

// [SECTION] exact bytes

TEST_F(TextexpTest, ByteBodiesOfEveryDialect)
{
    // The sizes test the line breaks. Nineteen bytes fill a line of 18 and leave one over, and 26
    // make two full assembler lines of 13. List dialects keep the comma at a break but not after
    // the last value; DB lines end without one. Zero bytes must give no data line at all.
    struct Fall {
        int textFil;
        const char* namn;
        int n;
        std::string kropp;  // everything after the three heading lines
    } fall[] = {
        {0, "sprite.txt", 19,
         " - Storlek: 19 bytes.\n"
         "  001,038,075,112,149,186,223,004,041,078,115,152,189,226,007,044,081,118,\n"
         "  155\n"},
        {1, "sprite.c", 14,
         "unsigned char sprite[14] = {\n"
         "  0x01,0x26,0x4B,0x70,0x95,0xBA,0xDF,0x04,0x29,0x4E,0x73,0x98,0xBD,0xE2\n"
         "};\n"},
        {2, "SPRITE.PAS", 19,
         "SPRITE: array[1..19] of byte = (\n"
         "  $01,$26,$4B,$70,$95,$BA,$DF,$04,$29,$4E,$73,$98,$BD,$E2,$07,$2C,$51,$76,\n"
         "  $9B\n"
         ");\n"},
        {3, "sprite.asm", 26,
         " - Storlek: 26 bytes.\n"
         "sprite:\n"
         "  DB 001h,026h,04Bh,070h,095h,0BAh,0DFh,004h,029h,04Eh,073h,098h,0BDh\n"
         "  DB 0E2h,007h,02Ch,051h,076h,09Bh,0C0h,0E5h,00Ah,02Fh,054h,079h,09Eh\n"},
        {1, "tom.c", 0, "unsigned char tom[0] = {\n};\n"},
        {0, "tom", 0, " - Storlek: 0 bytes.\n"},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.namn);
        gOptions.textFil = f.textFil;
        clip(bytes(f.n));
        snprintf(gFilhName, sizeof gFilhName, "%s", f.namn);
        EXPECT_EQ(saveIMGText(), 0);
        std::string namn = f.namn;
        // Cutting at the first dot is enough for these names, which have at most one.
        namn = namn.substr(0, namn.find('.'));
        EXPECT_EQ(lasFil(f.namn), kRad1 + namn + "   BGI-Image\n" + kIMGRad3 + f.kropp);
    }

    // The example of the format: 01 00 00 00 05 07 as the C array PIL.
    gOptions.textFil = 1;
    clip({1, 0, 0, 0, 5, 7});
    snprintf(gFilhName, sizeof gFilhName, "PIL.C");
    ASSERT_EQ(saveIMGText(), 0);
    EXPECT_EQ(utanRader(lasFil("PIL.C"), 3),
              "unsigned char PIL[6] = {\n  0x01,0x00,0x00,0x00,0x05,0x07\n};\n");

    // The host's name is UTF-8; the text file holds the name in code page 437.
    gOptions.textFil = 0;
    snprintf(gFilhName, sizeof gFilhName, "bild\xc3\xa4.v1.txt");
    ASSERT_EQ(saveIMGText(), 0);
    const std::string t = lasFil("bild\xc3\xa4.v1.txt");
    EXPECT_EQ(t.substr(kRad1.size(), 21), "bild\x84.v1   BGI-Image\n");
}

TEST_F(TextexpTest, PaletteInEveryDialect)
{
    // The first and last entries get known values, including the limits 0 and 63, to show the zero
    // padding: 5 is written as 05, 0x05 or 005h.
    gPal[0] = {63, 0, 5};
    gPal[255] = {1, 2, 3};
    struct Fall {
        int textFil;
        std::string fore, forsta, sista, efter;
    } fall[] = {
        {0, " - F\x84rger: 256 st.\n", "  63,00,05,\n", "  01,02,03\n", ""},
        {1, "unsigned char pal[256][3] = {\n", "  0x3F,0x00,0x05,\n", "  0x01,0x02,0x03\n", "};\n"},
        {2, "pal: array[1..256,1..3] of byte = (\n", "  ($3F,$00,$05),\n", "  ($01,$02,$03)\n",
         ");\n"},
        {3, " - F\x84rger: 256 st.\npal:\n", "  DB 03Fh,000h,005h\n", "  DB 001h,002h,003h\n", ""},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.textFil);
        gOptions.textFil = f.textFil;
        // The odd extension is deliberate in effect: the dialect comes from the option, not from
        // the file name.
        snprintf(gFilhName, sizeof gFilhName, "pal.x");
        ASSERT_EQ(saveRGBTxt(), 0);
        const std::string t = lasFil("pal.x");
        const std::string huvud = kRad1 + "pal   RGB-Palett\n - Intensiteten: 0 - 63.\n" + f.fore;
        // This must stop the test on a mismatch, because the length computed next is unsigned and
        // would wrap round for a text shorter than the heading and the ending.
        ASSERT_EQ(t.substr(0, huvud.size()), huvud);
        std::string poster = t.substr(huvud.size(), t.size() - huvud.size() - f.efter.size());
        EXPECT_EQ(t.substr(t.size() - f.efter.size()), f.efter);
        EXPECT_EQ(poster.substr(0, f.forsta.size()), f.forsta);
        EXPECT_EQ(poster.substr(poster.size() - f.sista.size()), f.sista);
        // One line per entry; in the list dialects all but the last end with a comma.
        std::istringstream in(poster);
        std::string rad;
        int rader = 0, komman = 0;
        while (std::getline(in, rad)) {
            rader++;
            komman += !rad.empty() && rad.back() == ',';
        }
        EXPECT_EQ(rader, 256);
        EXPECT_EQ(komman, f.textFil == 3 ? 0 : 255);
        EXPECT_EQ(t.find('\r'), std::string::npos);
    }
}

TEST_F(TextexpTest, PXBitmapTextCarriesTheExtraHeaderWhenTheOptionIsOn)
{
    gHideMouse();
    const int x1 = 400, y1 = 100;
    const uint8_t pix[2][3] = {{10, 11, 12}, {20, 21, 22}};
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++)
            putpixel(x1 + x, y1 + y, pix[y][x]);
    gShowMouse();
    // With the header on, 3 by 2 pixels give 5 + 6 = 11 bytes: 03 00 and 02 00 are the width and
    // height, low byte first, then 01, then the bottom row before the top one. Without it, and
    // with typ 0, the 6 pixels come top row first.
    struct Fall {
        int header, typ;
        std::string rad4, kropp;
    } fall[] = {
        {1, 1, " - Till\x84gsHeader: Ja\n",
         "unsigned char bild[11] = {\n  0x03,0x00,0x02,0x00,0x01,0x14,0x15,0x16,0x0A,0x0B,0x0C\n};\n"},
        {0, 0, " - Till\x84gsHeader: Nej\n",
         "unsigned char bild[6] = {\n  0x0A,0x0B,0x0C,0x14,0x15,0x16\n};\n"},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.header);
        gOptions.textFil = 1;
        gOptions.PXBitmap.header = f.header;
        gOptions.PXBitmap.typ = f.typ;
        snprintf(gFilhName, sizeof gFilhName, "bild.c");
        // The corners are inclusive, so adding 2 and 1 reads 3 columns and 2 rows. The returned
        // length must be passed on to the saver.
        const int n = gReadPXBitmap(x1, y1, x1 + 2, y1 + 1);
        ASSERT_EQ(savePXBText(n), 0);
        EXPECT_EQ(lasFil("bild.c"),
                  kRad1 + "bild   PX-Bitmap\n - F\x84rger: 256 st.\n" + f.rad4 + f.kropp);
    }
}

TEST_F(TextexpTest, ExtensionFollowsTheDialect)
{
    const char* ext[] = {".TXT", ".C", ".PAS", ".ASM"};
    for (int t = 0; t < 4; t++) {
        gOptions.textFil = t;
        char e[5] = "????";
        setTXTExt(e);
        EXPECT_STREQ(e, ext[t]);
    }
}

// [SECTION] failures

TEST_F(TextexpTest, FailedSaveIsReportedAndLeavesThePreviousFile)
{
    gOptions.textFil = 0;
    clip(bytes(19));
    skrivFil("gammal.txt", "old");
    snprintf(gFilhName, sizeof gFilhName, "gammal.txt");

    // A full disk: 514, "Avbryt" gives up.
    gSafeFileFull = 1;
    EXPECT_EQ(spela({"key esc\n"}, saveIMGText), 2);
    ASSERT_EQ(skarmarVidVantan.size(), 1u);
    EXPECT_TRUE(visar(skarmarVidVantan[0], 51, 57, "Kunde ej spara filen!"));
    EXPECT_TRUE(visar(skarmarVidVantan[0], 51, 67, "- Troligen \x84r det f\x94r lite ledigt"));
    EXPECT_EQ(lasFil("gammal.txt"), "old");

    // "Nytt Försök" while the disk is still full shows the dialog again; once there is room,
    // the save goes through.
    skarmarVidVantan.clear();
    // The first dialog is screen 1 and the disk is still full, so Enter fails again. The second is
    // screen 2, where the hook makes room, and its Enter saves the file with result 0.
    tomFullVid = 2;
    EXPECT_EQ(spela({"key enter\n", "key enter\n"}, saveIMGText), 0);
    EXPECT_EQ(skarmarVidVantan.size(), 2u);
    EXPECT_EQ(utanRader(lasFil("gammal.txt"), 3).substr(0, 22), " - Storlek: 19 bytes.\n");

    // A file that cannot be created: 513.
    gSafeFileFull = 0;
    skarmarVidVantan.clear();
    // The directory does not exist, so the file cannot be created. The result is 1 here, against 2
    // for a full disk.
    snprintf(gFilhName, sizeof gFilhName, "saknas/x.txt");
    EXPECT_EQ(spela({"key esc\n"}, saveRGBTxt), 1);
    ASSERT_EQ(skarmarVidVantan.size(), 1u);
    EXPECT_TRUE(visar(skarmarVidVantan[0], 51, 67, "- Enheten \x84r f\x94rmodligen l\x86st!"));
    EXPECT_FALSE(finns("saknas"));
    // The listing includes dot files, and anything besides the old file makes the shell test fail.
    EXPECT_EQ(std::system("test -z \"$(ls -A | grep -v gammal.txt)\""), 0) << "temporary file left";
}

// [SECTION] real compilers

struct Kompilering {
    int textFil;
    const char* fil;
    int n;  // bytes of the clip; -1 the palette
};

// Appends by count, so zero bytes in a program's output are kept. If the command cannot be
// started, the empty result fails the comparison.
std::string korUt(const std::string& cmd)
{
    std::string ut;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr)
        return ut;
    char b[4096];
    size_t n;
    while ((n = fread(b, 1, sizeof b, p)) > 0)
        ut.append(b, n);
    pclose(p);
    return ut;
}

TEST_F(TextexpTest, BodiesCompileAndHoldTheSameBytes)
{
    const Kompilering fall[] = {
        {1, "bild.c", 14}, {1, "stor.c", 300}, {1, "pal.c", -1},
        {2, "bild.pas", 19}, {2, "stor.pas", 300}, {2, "pal.pas", -1},
        {3, "bild.asm", 26}, {3, "stor.asm", 300}, {3, "pal.asm", -1},
    };
    const char* verktygFor[] = {"", "gcc", "fpc", "nasm"};
    // All components stay within 0 to 63; entry 70, for example, becomes 6, 30, 57. The three
    // differ in pattern, so exchanged colours would be noticed.
    for (int i = 0; i < 256; i++)
        gPal[i] = {(uint8_t)(i & 63), (uint8_t)((i * 5) & 63), (uint8_t)(63 - (i & 63))};
    int provade = 0;
    for (const Kompilering& f : fall) {
        SCOPED_TRACE(f.fil);
        // A missing compiler skips its cases only; the test as a whole is skipped when none was
        // found.
        if (!verktyg(verktygFor[f.textFil]))
            continue;
        provade++;
        gOptions.textFil = f.textFil;
        snprintf(gFilhName, sizeof gFilhName, "%s", f.fil);
        std::vector<uint8_t> vantat;
        if (f.n < 0) {
            ASSERT_EQ(saveRGBTxt(), 0);
            for (int i = 0; i < 256; i++)
                vantat.insert(vantat.end(), {gPal[i].r, gPal[i].g, gPal[i].b});
        } else {
            vantat = bytes(f.n);
            clip(vantat);
            ASSERT_EQ(saveIMGText(), 0);
        }
        std::string namn = f.fil;
        namn = namn.substr(0, namn.find('.'));
        const std::string kropp = utanRader(lasFil(f.fil), 3);
        std::string ut;
        switch (f.textFil) {
            case 1:
                // The three heading lines are gone by now, as they are not valid source. The array
                // is written whole with sizeof, which for the palette's [256][3] gives 768 bytes.
                skrivFil("t.c", kropp + "#include <stdio.h>\nint main(void) { fwrite(" + namn +
                                    ", 1, sizeof " + namn + ", stdout); return 0; }\n");
                // Warnings count as errors, except for missing braces: the palette is a
                // two-dimensional array whose rows are listed without inner braces.
                ASSERT_EQ(std::system("gcc -std=c99 -Wall -Werror -Wno-missing-braces -o t t.c"), 0);
                ut = korUt("./t");
                break;
            case 2:
                // The body is a typed constant, so it must stand under const. The pointer then
                // walks through it byte by byte, which also flattens the palette's two dimensions.
                skrivFil("t.pas", "program t;\nconst\n" + kropp + "var p: ^byte; i: integer;\n"
                                  "begin\n  p := @" + namn + ";\n  for i := 1 to sizeof(" +
                                  namn + ") do begin write(chr(p^)); inc(p); end;\nend.\n");
                ASSERT_EQ(std::system("fpc -v0 -ot t.pas >fpc.log 2>&1"), 0) << lasFil("fpc.log");
                ut = korUt("./t");
                break;
            default:
                // The size line is information for the reader, not assembler.
                skrivFil("t.asm", utanRader(kropp, 1));
                // The flat binary format adds no headers, so the output file is exactly the DB
                // bytes and can be compared without being run.
                ASSERT_EQ(std::system("nasm -f bin -o t.bin t.asm"), 0);
                ut = lasFil("t.bin");
                break;
        }
        EXPECT_EQ(ut, std::string(vantat.begin(), vantat.end()));
    }
    if (provade == 0)
        GTEST_SKIP() << "none of gcc, fpc, nasm installed";
}

}  // namespace
