// BMP import and export, called in process on the headless host in a scratch directory:
// pictures of each depth and size, the headers other programs write (longer info headers,
// short colour tables, offBits, top-down rows), every refusal with nothing left behind, the
// exported bytes, failed exports, files written and read by ImageMagick, and the two dialogs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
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
#include "files/bmp.h"
#include "files/filhant.h"
#include "files/safefile.h"
#include "host/host.h"
#include "palette/palette.h"
#include "settings/config.h"
#include "settings/diverse.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

using Rgb = std::array<uint8_t, 3>;
using Rader = std::vector<std::vector<int>>;  // palette indices, top row first

// Reads the whole file unchanged into a string. A file that can't be opened gives an empty string,
// so a missing file shows up as a wrong size or content in the caller's check.
std::string lasFil(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces what the file held. The stream is a temporary that ends with the statement, so the
// bytes are flushed and closed before the next line opens the file.
void skrivFil(const std::string& path, const std::string& data)
{
    std::ofstream(path, std::ios::binary) << data;
}

// Asks the shell whether the command exists; exit status 0 means yes. The ImageMagick tests skip
// themselves on false.
bool verktyg(const char* namn)
{
    return std::system(("command -v " + std::string(namn) + " >/dev/null 2>&1").c_str()) == 0;
}

// Stores the low 16 bits of v, low byte first, over bytes already in s. The string is not grown,
// so at + 1 must be inside it.
void u16(std::string& s, size_t at, uint32_t v)
{
    s[at] = (char)(v & 255);
    s[at + 1] = (char)(v >> 8 & 255);
}
// Low half first, which together with u16 gives little-endian order: 1078 (0x436) is stored as 36
// 04 00 00.
void u32(std::string& s, size_t at, uint32_t v)
{
    u16(s, at, v & 0xFFFF);
    u16(s, at + 2, v >> 16);
}
// The reverse of u32, starting from the highest byte. The cast to uint8_t keeps a byte of 0x80 or
// more from being sign-extended over the bytes already gathered.
uint32_t las32(const std::string& s, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; i--)
        v = v << 8 | (uint8_t)s[at + i];
    return v;
}

// A BMP file as a writer might make it.
struct BmpSpec {
    int width = 0, height = 0;  // height < 0: rows stored top-down
    int bitCount = 8;
    std::vector<Rgb> farger;    // the colour table written
    Rader pix;
    int infoSize = 40;
    int clrUsed = 0;
    int gap = 0;                // bytes between the colour table and the pixels
    bool offBitsNoll = false;   // offBits written as 0
    int planes = 1, compression = 0;
    long cut = -1;              // the file ends after this many bytes
    int offBits = -1;           // written as given
};

// Builds the file in memory: headers, colour table, gap, then rows. Nothing is validated, because
// the refusal cases need inconsistent files. The file size field (bytes 2 to 5) stays 0, so a
// successful import also shows that the reader does not depend on it.
std::string bygg(const BmpSpec& b)
{
    const int h = b.height < 0 ? -b.height : b.height;
    // A row is rounded up to whole 32-bit units. 10 pixels of 1 bit: (10 + 31) / 32 * 4 = 4 bytes;
    // 33 pixels of 8 bits: (264 + 31) / 32 * 4 = 36 bytes.
    const long radLangd = ((long)b.width * b.bitCount + 31) / 32 * 4;
    const size_t tab = 14 + (size_t)b.infoSize, pix = tab + 4 * b.farger.size() + b.gap;
    std::string s(tab, '\0');
    s[0] = 'B';
    s[1] = 'M';
    // An explicit offBits wins over offBitsNoll, and only without either is the true pixel
    // position written. With a 40-byte info header, 16 colours and a gap of 10 that is 54 + 64 +
    // 10 = 128.
    u32(s, 10, b.offBits >= 0 ? (uint32_t)b.offBits : b.offBitsNoll ? 0 : (uint32_t)pix);
    // Filled with a value other than 0, so that a reader taking these bytes for colours or pixels
    // gives a visibly wrong result. With a 40-byte header tab is 54 and the loop does nothing.
    for (size_t i = 54; i < tab; i++)
        s[i] = (char)0xEE;  // fields of the longer headers
    u32(s, 14, b.infoSize);
    // A 12-byte header leaves s only 26 bytes long. The fields below reach byte 49 and would be
    // written outside it.
    if (b.infoSize >= 40) {
        u32(s, 18, (uint32_t)b.width);
        // A negative height is stored in two's complement, so -7 becomes 0xFFFFFFF9, the mark of a
        // top-down file.
        u32(s, 22, (uint32_t)b.height);
        u16(s, 26, b.planes);
        u16(s, 28, b.bitCount);
        u32(s, 30, b.compression);
        u32(s, 34, (uint32_t)(radLangd * h));
        u32(s, 46, b.clrUsed);
    }
    // A table entry is blue, green, red and a zero byte, the opposite order to Rgb.
    for (const Rgb& c : b.farger)
        s += std::string{(char)c[2], (char)c[1], (char)c[0], 0};
    s += std::string(b.gap, '\x55');
    for (int r = 0; r < h; r++) {
        // y is the picture row stored as row r of the file. Bottom-up with h = 3, the file holds
        // rows 2, 1, 0; top-down it holds them in picture order.
        const size_t y = b.height < 0 ? r : h - 1 - r;
        std::string bytes(radLangd, '\0');
        // Tests that change width, height or depth after bild made the picture leave pix too small
        // or meaningless. Such rows are zeros of the right length, so the file's layout still fits
        // its header and pix is not read out of range.
        if (b.bitCount > 8 || y >= b.pix.size() || b.pix[y].size() < (size_t)b.width) {
            s += bytes;  // a picture the reader refuses: its pixels do not matter
            continue;
        }
        const std::vector<int>& rad = b.pix[y];
        for (int x = 0; x < b.width; x++) {
            // The leftmost pixel takes the highest bits of a byte. At 1 bit, x = 9 gives bit 9:
            // byte 1, shifted left by 8 - 1 - 1 = 6. At 4 bits, x = 1 lands in the low half of
            // byte 0.
            const int bit = x * b.bitCount;
            bytes[bit / 8] = (char)(bytes[bit / 8] | rad[x] << (8 - b.bitCount - bit % 8));
        }
        // Fill bits set, so that drawing them would show.
        for (long bit = (long)b.width * b.bitCount; bit < radLangd * 8; bit++)
            bytes[bit / 8] = (char)(bytes[bit / 8] | 1 << (7 - bit % 8));
        s += bytes;
    }
    // The cut comes last, on the finished file, so the headers still describe the full picture.
    s.resize(b.cut >= 0 ? b.cut : s.size());
    return s;
}

// A colour table of n entries that can be computed again anywhere. The casts wrap modulo 256, and
// since 7 is odd no two of up to 256 entries share the same red. Entry 2 is {241, 26, 10}.
std::vector<Rgb> farger(int n)
{
    std::vector<Rgb> f(n);
    for (int i = 0; i < n; i++)
        f[i] = {(uint8_t)(255 - i * 7), (uint8_t)(i * 13), (uint8_t)(i * 3 + 4)};
    return f;
}

// Indices stay within 0..ant-1, so a table of ant colours covers the picture. With ant = 4, the
// pixel at x = 2, y = 1 is (6 + 7 + 2) % 4 = 3.
Rader monster(int w, int h, int ant)
{
    Rader r(h, std::vector<int>(w));
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            r[y][x] = (x * 3 + y * 7 + x * y) % ant;
    return r;
}

// A consistent picture and table, which the cases then alter field by field. h may be negative:
// the sign goes into the header, while pix gets the absolute number of rows, still top row first.
BmpSpec bild(int w, int h, int bitCount, int antFarger)
{
    BmpSpec b;
    b.width = w;
    b.height = h;
    b.bitCount = bitCount;
    b.farger = farger(antFarger);
    b.pix = monster(w, h < 0 ? -h : h, antFarger);
    return b;
}

// The palette index on the host's screen, not a colour. Coordinates are those of the whole screen,
// so callers add kWinX1 and kWinY1.
int vram(int x, int y) { return hostVram[y * kScreenW + x]; }

// Window area, palette and display palette: what a failed import must leave as it was.
struct Lage {
    std::vector<uint8_t> fonster;
    std::vector<uint8_t> pal, dac;
    bool operator==(const Lage&) const = default;
};

// Takes copies, so the result stays valid while an import changes the globals. The palettes are
// copied as raw bytes, three to an entry, and kollaPal and the round-trip test index them as 3 *
// i.
Lage lage()
{
    Lage l;
    for (int y = kWinY1; y <= kWinY2; y++)
        for (int x = kWinX1; x <= kWinX2; x++)
            l.fonster.push_back((uint8_t)vram(x, y));
    l.pal.assign((const uint8_t*)gPal, (const uint8_t*)gPal + sizeof gPal);
    l.dac.assign(&hostDac[0][0], &hostDac[0][0] + sizeof hostDac);
    return l;
}

// Each test gets a freshly opened host, its own working directory and a known picture in the
// window. Since the directory is the current one, tests use bare file names. The globals a test
// alters are put back in TearDown, as all tests share one process.
class BmpTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string start;
    optionsStruct sparadeOptions{};

    void SetUp() override
    {
        char b[4096];
        // Kept so that TearDown can leave the scratch directory before the member dir is
        // destroyed.
        start = getcwd(b, sizeof b);
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        // The host must be open before the calls below that set palettes and use the mouse. If it
        // fails, SetUp stops here.
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess(spelaNastaSteg));
        gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
        gSetStartPalette();
        gInitPal();
        gSetAllRGB();
        gInitWinVar();
        gInitRKVar();
        gDriveInfo = 4;
        gImpExpName[0] = '\0';
        gMoveMousePos(100, 450);
        gShowMouse();
        // Taken after the start-up calls. Tests change gOptions, and TearDown copies this back.
        sparadeOptions = gOptions;
        skarmarVidVantan.clear();
        stegKvar.clear();
        // A picture in the window that an import must replace or leave.
        gHideMouse();
        // Indices 100 to 149, never 0. An import must leave colour 0 outside a small picture, so
        // any old pixel left there is noticed.
        for (int y = kWinY1; y <= kWinY2; y++)
            for (int x = kWinX1; x <= kWinX2; x++)
                putpixel(x, y, 100 + (x + y) % 50);
        gShowMouse();
    }
    void TearDown() override
    {
        // The export test also clears this itself, but a failed ASSERT there returns before that
        // line, and the next test's files would then fail too.
        gSafeFileFull = 0;
        gOptions = sparadeOptions;
        gCloseAllWindows();
        // Repeated until the flag is negative, so a pointer shown more than once is hidden as
        // well.
        while (mouseShowFlag >= 0)
            gHideMouse();
        stangInprocess();
        EXPECT_EQ(chdir(start.c_str()), 0);
    }

    // Runs f with the scripts played one per settle (a dialog waiting for the user).
    template <class F>
    static auto spela(std::vector<std::string> scripts, F f)
    {
        // f must return a value that can be default-constructed, which is why callers of void
        // functions return 0. If f waits once more than there are scripts, the failure is recorded
        // and that default value is returned, so the test goes on. Scripts left unplayed are not
        // reported.
        stegKvar.assign(scripts.begin(), scripts.end());
        skarmarVidVantan.clear();
        decltype(f()) r{};
        try {
            r = f();
        } catch (const SkriptSlut&) {
            ADD_FAILURE() << "waited for more than the script gave";
        }
        return r;
    }

    // Imports through the global gFilhName, as loadBMP takes no argument, and returns its result
    // number. The one Enter closes the message of a refused file; an import that succeeds shows no
    // dialog and leaves it unplayed.
    static int ladda(const std::string& namn)
    {
        snprintf(gFilhName, sizeof gFilhName, "%s", namn.c_str());
        return spela({"key enter\n"}, loadBMP);
    }

    // The window area shows the w x h pixels through want at the top left, colour 0 beyond.
    static void kollaFonster(int w, int h, const Rader& pix)
    {
        // At most 255 columns and rows are shown. For a 300 x 200 picture xl is 255 and yl 200, so
        // the 55 rows below it must hold 0.
        const int xl = w < 255 ? w : 255, yl = h < 255 ? h : 255;
        int fel = 0;
        for (int y = 0; y < 255; y++)
            for (int x = 0; x < 255; x++) {
                const int vantad = x < xl && y < yl ? pix[y][x] : 0;
                // Only the first five wrong pixels are described, as a shifted picture could give
                // 65025 messages. The total is checked after the loop.
                if (vram(kWinX1 + x, kWinY1 + y) != vantad && fel++ < 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is "
                                  << vram(kWinX1 + x, kWinY1 + y) << ", not " << vantad;
            }
        EXPECT_EQ(fel, 0);
    }

    // Entries 0..n-1 hold the file's colours, the others what they held before, in gPal and
    // on the display alike.
    static void kollaPal(const std::vector<Rgb>& f, int n, const Lage& fore)
    {
        // File colours have 8 bits a component and the palette 6, hence the shift: 255 becomes 63
        // and 133 becomes 33. fore must be taken just before the import, and n may not exceed the
        // size of f.
        for (int i = 0; i < 256; i++) {
            const uint8_t* gammal = &fore.pal[3 * i];
            const palStruct v = i < n ? palStruct{(uint8_t)(f[i][0] >> 2), (uint8_t)(f[i][1] >> 2),
                                                  (uint8_t)(f[i][2] >> 2)}
                                      : palStruct{gammal[0], gammal[1], gammal[2]};
            EXPECT_TRUE(gPal[i].r == v.r && gPal[i].g == v.g && gPal[i].b == v.b) << "entry " << i;
            EXPECT_TRUE(hostDac[i][0] == v.r && hostDac[i][1] == v.g && hostDac[i][2] == v.b)
                << "display entry " << i;
        }
    }
};

// [SECTION] import

TEST_F(BmpTest, ImportsEachDepthAtTheTopLeftOfTheWindow)
{
    // In the 300 x 200 case the table has 200 entries though 8 bits allow 256 and clrUsed is 0. In
    // the 100 x 400 case the file begins with the 145 rows that are not shown. 255 pixels of 1 bit
    // leave a single fill bit a row.
    struct Fall {
        const char* vad;
        BmpSpec b;
    } fall[] = {
        {"1 bit, 10 wide: one unit a row, fill pixels not drawn", bild(10, 3, 1, 2)},
        {"4 bits: entries 16-255 keep their colours", bild(7, 5, 4, 16)},
        {"8 bits, odd width", bild(33, 9, 8, 256)},
        {"300 x 200: left 255 columns", bild(300, 200, 8, 200)},
        {"100 x 400: top 255 rows", bild(100, 400, 4, 16)},
        {"1 bit, 255 x 255 exactly", bild(255, 255, 1, 2)},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.vad);
        skrivFil("p.bmp", bygg(f.b));
        // Taken anew for each case: what entries beyond the table must keep is whatever the case
        // before left there.
        const Lage fore = lage();
        ASSERT_EQ(ladda("p.bmp"), 0);
        EXPECT_TRUE(skarmarVidVantan.empty()) << "a dialog was shown";
        kollaFonster(f.b.width, f.b.height, f.b.pix);
        kollaPal(f.b.farger, (int)f.b.farger.size(), fore);
    }
}

TEST_F(BmpTest, ReadsTheHeadersOtherProgramsWrite)
{
    // How many entries are replaced depends on several fields. With clrUsed 0, four colours and
    // offBits 70, the room is (70 - 54) / 4 = 4 entries. The gap case leaves room for 18, but 4
    // bits allow only 16. A clrUsed of 9 at 1 bit counts as 2.
    struct Fall {
        const char* vad;
        BmpSpec b;
        int ersatta;  // palette entries replaced
    } fall[] = {
        {"info header 52", [] { BmpSpec b = bild(9, 4, 8, 256); b.infoSize = 52; return b; }(), 256},
        {"info header 56", [] { BmpSpec b = bild(9, 4, 4, 16); b.infoSize = 56; return b; }(), 16},
        {"info header 108", [] { BmpSpec b = bild(9, 4, 1, 2); b.infoSize = 108; return b; }(), 2},
        {"info header 124", [] { BmpSpec b = bild(9, 4, 8, 256); b.infoSize = 124; return b; }(), 256},
        {"clrUsed 5 of 256",
         [] { BmpSpec b = bild(11, 6, 8, 5); b.clrUsed = 5; return b; }(), 5},
        {"clrUsed 3 of 16, header 124",
         [] { BmpSpec b = bild(11, 6, 4, 3); b.clrUsed = 3; b.infoSize = 124; return b; }(), 3},
        {"clrUsed above 2^bitCount",
         [] { BmpSpec b = bild(11, 6, 1, 2); b.clrUsed = 9; return b; }(), 2},
        {"pixels where offBits says, after a gap",
         [] { BmpSpec b = bild(11, 6, 4, 16); b.gap = 10; return b; }(), 16},
        {"offBits 0: pixels follow the table",
         [] { BmpSpec b = bild(11, 6, 8, 256); b.offBitsNoll = true; return b; }(), 256},
        {"clrUsed 0 but offBits leaves room for 4 entries",
         [] { BmpSpec b = bild(11, 6, 8, 4); return b; }(), 4},
        {"top-down rows", bild(13, -7, 8, 256), 256},
        {"top-down, 300 high: top 255 rows", bild(5, -300, 4, 16), 16},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.vad);
        skrivFil("p.bmp", bygg(f.b));
        const Lage fore = lage();
        ASSERT_EQ(ladda("p.bmp"), 0);
        kollaFonster(f.b.width, f.b.height < 0 ? -f.b.height : f.b.height, f.b.pix);
        kollaPal(f.b.farger, f.ersatta, fore);
    }
}

TEST_F(BmpTest, RefusesWhatItCannotReadAndLeavesEverythingAsItWas)
{
    const BmpSpec ok = bild(10, 6, 8, 256);
    const std::string bra = bygg(ok);
    // Builds the file from a changed copy of ok, so each case differs from a file that loads only
    // in what its function sets.
    auto med = [&](auto andra) {
        BmpSpec b = ok;
        andra(b);
        return bygg(b);
    };
    std::string inteBM = bra;
    inteBM[0] = 'B';
    inteBM[1] = 'A';
    // nr is both the result of loadBMP and the way to tell the refusals apart. The complete file
    // bra is 54 + 1024 + 6 * 12 = 1150 bytes, so cuts at 10, 40 and 454 end it in the file header,
    // the info header and the colour table. 32768 is one more than a signed 16-bit number holds.
    struct Fall {
        const char* vad;
        std::string fil;
        int nr;
        const char* rad1;
    } fall[] = {
        {"not BM", inteBM, 507, "Filen har en felaktig File-Header!"},
        {"file header short", bra.substr(0, 10), 507, "Filen har en felaktig File-Header!"},
        {"offBits inside the headers", med([](BmpSpec& b) { b.offBits = 20; }), 507,
         "Filen har en felaktig File-Header!"},
        {"info header short", bra.substr(0, 40), 508, "Filen har en felaktig Info-Header!"},
        {"OS/2 header of 12 bytes", med([](BmpSpec& b) { b.infoSize = 12; }), 508,
         "Filen har en felaktig Info-Header!"},
        {"info header longer than the file", med([](BmpSpec& b) { b.infoSize = 5000; b.cut = 200; }),
         508, "Filen har en felaktig Info-Header!"},
        {"2 planes", med([](BmpSpec& b) { b.planes = 2; }), 508, "Filen har en felaktig Info-Header!"},
        {"2 bits", med([](BmpSpec& b) { b.bitCount = 2; b.farger.resize(4); }), 508,
         "Filen har en felaktig Info-Header!"},
        {"16 bits", med([](BmpSpec& b) { b.bitCount = 16; b.farger.clear(); }), 508,
         "Filen har en felaktig Info-Header!"},
        {"32 bits", med([](BmpSpec& b) { b.bitCount = 32; b.farger.clear(); }), 508,
         "Filen har en felaktig Info-Header!"},
        {"24 bits", med([](BmpSpec& b) { b.bitCount = 24; b.farger.clear(); }), 509,
         "Sorry! Men denna fil verkar vara en"},
        {"RLE8", med([](BmpSpec& b) { b.compression = 1; }), 510, "Stopp!! Kom inte hit med packade"},
        {"width 32768", med([](BmpSpec& b) { b.width = 32768; b.cut = 2000; }), 508,
         "Filen har en felaktig Info-Header!"},
        {"height -32768", med([](BmpSpec& b) { b.height = -32768; b.cut = 2000; }), 508,
         "Filen har en felaktig Info-Header!"},
        {"width 0", med([](BmpSpec& b) { b.width = 0; }), 508, "Filen har en felaktig Info-Header!"},
        {"colour table short", bra.substr(0, 54 + 4 * 100), 511,
         "Filen har en felaktig RGB-Struktur!"},
        {"pixel data end early", bra.substr(0, bra.size() - 1), 512,
         "Filen har felaktig Bitmap data!"},
        {"pixel data end early, hidden rows", med([](BmpSpec& b) {
             b = bild(10, 300, 8, 256);
             // Rows of 10 pixels take 12 bytes. The cut keeps 299 of the 300 rows, and bottom-up
             // the top row is stored last.
             b.cut = 14 + 40 + 1024 + 12 * 299;  // the top row is missing
         }), 512, "Filen har felaktig Bitmap data!"},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.vad);
        skrivFil("p.bmp", f.fil);
        const Lage fore = lage();
        EXPECT_EQ(ladda("p.bmp"), f.nr);
        // Taken after the message has been closed, so this also requires the dialog to have put
        // back what it covered.
        EXPECT_TRUE(lage() == fore) << "picture or colours changed";
        // Fatal, because the lines below index the first recorded screen.
        ASSERT_EQ(skarmarVidVantan.size(), 1u);
        EXPECT_TRUE(visarText(skarmarVidVantan[0], 51, 57, f.rad1));
        // The heading is centred: it starts 4 pixels left of the centre for each of its 5
        // characters.
        EXPECT_TRUE(visarText(skarmarVidVantan[0], kWorkCenterX - 5 * 4, 47, "p.bmp")) << "heading";
    }

    // Names that give no file to read. The texts use the DOS code page, where \x86 is å and \x94
    // is ö.
    struct Namn {
        const char* namn;
        int nr;
        const char* rad1;
    } namn[] = {
        {"", 526, "Du m\x86ste ange n\x86got filnamn!"},
        {"saknas.bmp", 506, "Kunde ej \x94ppna filen!"},
    };
    for (const Namn& n : namn) {
        const Lage fore = lage();
        EXPECT_EQ(ladda(n.namn), n.nr);
        EXPECT_TRUE(lage() == fore);
        ASSERT_EQ(skarmarVidVantan.size(), 1u);
        EXPECT_TRUE(visarText(skarmarVidVantan[0], 51, 57, n.rad1));
    }
}

// [SECTION] export

TEST_F(BmpTest, ExportWritesAnEightBitFileWithPaddedRowsBottomUp)
{
    gHideMouse();
    // The area is 3 x 2 pixels and its corners are inclusive, so saveBMP gets x1 + 2 and y1 + 1.
    // The different values show both row order and padding.
    const int x1 = 400, y1 = 100;
    const int pix[2][3] = {{1, 2, 3}, {4, 5, 6}};
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 3; x++)
            putpixel(x1 + x, y1 + y, pix[y][x]);
    gShowMouse();
    // Components whose 8-bit form is not just a multiple of 4. The file holds 4 * v + v % 4: 33
    // becomes 133 (0x85), 62 becomes 250 (0xFA) and 63 becomes 255.
    gPal[0] = {63, 33, 0};
    gPal[255] = {1, 2, 62};
    snprintf(gFilhName, sizeof gFilhName, "ut.bmp");
    ASSERT_EQ(saveBMP(x1, y1, x1 + 2, y1 + 1), 0);
    const std::string s = lasFil("ut.bmp");
    // 14 + 40 + 4 * 256 + 2 rows of 4 bytes = 1086, or 0x43E, which is also the size in the header
    // below. The pixels start at 1078, or 0x436.
    ASSERT_EQ(s.size(), 1086u);
    // The lengths are given explicitly because the literals contain zero bytes, at which a plain
    // conversion to std::string would end.
    const std::string huvud =
        std::string("BM\x3E\x04\0\0\0\0\0\0\x36\x04\0\0", 14) +
        std::string("\x28\0\0\0\3\0\0\0\2\0\0\0\1\0\x08\0\0\0\0\0\x08\0\0\0", 24) +
        std::string(16, '\0');
    EXPECT_EQ(s.substr(0, 54), huvud);
    EXPECT_EQ(s.substr(54, 4), std::string("\0\x85\xFF\0", 4));    // b g r: 0 33 63
    EXPECT_EQ(s.substr(54 + 4 * 255, 4), std::string("\xFA\x0A\x05\0", 4));  // 62 2 1
    // The bottom row 4 5 6 comes first, and each row of three is filled with one 0 byte.
    EXPECT_EQ(s.substr(1078), std::string("\4\5\6\0\1\2\3\0", 8));
}

TEST_F(BmpTest, FailedExportLeavesNoFileBehind)
{
    gHideMouse();
    bar(400, 100, 404, 104);
    gShowMouse();
    // An earlier file of the same name: a failed export must leave its contents alone, not only
    // avoid leaving a partial file.
    skrivFil("ut.bmp", "old");
    snprintf(gFilhName, sizeof gFilhName, "ut.bmp");
    gSafeFileFull = 1;
    EXPECT_EQ(spela({"key esc\n"}, [] { return saveBMP(400, 100, 404, 104); }), 2);
    ASSERT_EQ(skarmarVidVantan.size(), 1u);
    EXPECT_TRUE(visarText(skarmarVidVantan[0], 51, 67, "- Troligen \x84r det f\x94r lite ledigt"));
    EXPECT_EQ(lasFil("ut.bmp"), "old");
    // Cleared here so that the next export can fail only because its directory does not exist.
    gSafeFileFull = 0;

    snprintf(gFilhName, sizeof gFilhName, "saknas/ut.bmp");
    EXPECT_EQ(spela({"key esc\n"}, [] { return saveBMP(400, 100, 404, 104); }), 1);
    ASSERT_EQ(skarmarVidVantan.size(), 1u);
    EXPECT_TRUE(visarText(skarmarVidVantan[0], 51, 57, "Kunde ej spara filen!"));
    // ls -A also lists names starting with a dot. Any extra entry from either failed export makes
    // the comparison fail.
    EXPECT_EQ(std::system("test \"$(ls -A)\" = ut.bmp"), 0) << "a temporary file was left";
}

TEST_F(BmpTest, ExportedFileImportsBackWithTheSameColours)
{
    gHideMouse();
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 7; x++)
            putpixel(450 + x, 60 + y, (x * 9 + y) % 64);
    gShowMouse();
    // Every component value 0..63 once, 63 and 33 among them.
    for (int i = 0; i < 64; i++)
        gPal[i] = {(uint8_t)i, (uint8_t)(63 - i), (uint8_t)(i == 0 ? 33 : i / 2)};
    const Lage fore = lage();
    snprintf(gFilhName, sizeof gFilhName, "rund.bmp");
    ASSERT_EQ(saveBMP(450, 60, 456, 68), 0);
    // Every entry is overwritten, so colours that match after the import must have come from the
    // file.
    for (palStruct& c : gPal)
        c = {1, 1, 1};
    gSetAllRGB();
    ASSERT_EQ(ladda("rund.bmp"), 0);
    for (int i = 0; i < 256; i++) {
        const uint8_t* v = &fore.pal[3 * i];
        EXPECT_TRUE(gPal[i].r == v[0] && gPal[i].g == v[1] && gPal[i].b == v[2]) << i;
    }
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 7; x++)
            EXPECT_EQ(vram(kWinX1 + x, kWinY1 + y), (x * 9 + y) % 64);
}

// [SECTION] ImageMagick

// A P6 file's pixels.
struct Ppm {
    int w = 0, h = 0;
    std::vector<Rgb> px;
};

// Returns false for a file that is missing, is not P6, has another maximum than 255 or ends too
// early. p may be partly filled by then, so callers assert the result.
bool lasPpm(const std::string& path, Ppm& p)
{
    std::string s = lasFil(path);
    std::istringstream in(s);
    std::string magi;
    int max;
    in >> magi >> p.w >> p.h >> max;
    if (magi != "P6" || max != 255)
        return false;
    // Exactly one byte separates the header from the pixels. Skipping whitespace in general could
    // swallow pixel bytes with values such as 10 or 32.
    in.get();
    const size_t at = (size_t)in.tellg();
    if (s.size() < at + 3u * p.w * p.h)
        return false;
    p.px.resize((size_t)p.w * p.h);
    for (size_t i = 0; i < p.px.size(); i++)
        p.px[i] = {(uint8_t)s[at + 3 * i], (uint8_t)s[at + 3 * i + 1], (uint8_t)s[at + 3 * i + 2]};
    return true;
}

void skrivPpm(const std::string& path, const Ppm& p)
{
    std::string s = "P6\n" + std::to_string(p.w) + " " + std::to_string(p.h) + "\n255\n";
    for (const Rgb& c : p.px)
        s += std::string{(char)c[0], (char)c[1], (char)c[2]};
    skrivFil(path, s);
}

TEST_F(BmpTest, ImportsWhatImageMagickWrites)
{
    if (!verktyg("convert"))
        GTEST_SKIP() << "ImageMagick (convert) not installed";
    // argument ends with a format prefix that is joined to the file name, as in BMP3:im.bmp.
    // bitCount and infoSize are what the written file is asserted to have, so a case can't pass
    // while testing another kind of file.
    struct Fall {
        int w, h, ant;
        const char* argument;
        int bitCount, infoSize;
    } fall[] = {
        {13, 5, 2, "-type palette BMP3:", 1, 40},
        {35, 3, 2, "-type palette -colors 2 -depth 1 BMP3:", 1, 40},
        {7, 4, 12, "-type palette -compress none BMP3:", 4, 40},
        {33, 9, 40, "-type palette -compress none BMP3:", 8, 40},
        {33, 9, 40, "-type palette -compress none BMP:", 8, 124},
        {6, 11, 16, "-type palette -compress none BMP:", 4, 124},
        {300, 3, 100, "-type palette -compress none BMP3:", 8, 40},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(std::to_string(f.w) + "x" + std::to_string(f.h) + " " + f.argument);
        Ppm in;
        in.w = f.w;
        in.h = f.h;
        for (int y = 0; y < f.h; y++)
            for (int x = 0; x < f.w; x++) {
                const int i = (x * 5 + y * 3) % f.ant;
                in.px.push_back({(uint8_t)(i * 6), (uint8_t)(250 - i * 2), (uint8_t)(i * 97 % 256)});
            }
        skrivPpm("in.ppm", in);
        ASSERT_EQ(std::system(("convert in.ppm " + std::string(f.argument) + "im.bmp").c_str()), 0);
        const std::string fil = lasFil("im.bmp");
        ASSERT_GE(fil.size(), 54u);
        ASSERT_EQ(las32(fil, 14), (uint32_t)f.infoSize);
        ASSERT_EQ((uint8_t)fil[28], f.bitCount) << "ImageMagick chose another depth";
        ASSERT_EQ(las32(fil, 30), 0u) << "compressed";
        // The colours as ImageMagick itself reads its file (it may have quantised them).
        Ppm ref;
        ASSERT_EQ(std::system("convert im.bmp -depth 8 ref.ppm"), 0);
        ASSERT_TRUE(lasPpm("ref.ppm", ref));
        ASSERT_EQ(ref.w, f.w);
        ASSERT_EQ(ref.h, f.h);

        ASSERT_EQ(ladda("im.bmp"), 0);
        int fel = 0;
        for (int y = 0; y < 255; y++)
            for (int x = 0; x < 255; x++) {
                const int v = vram(kWinX1 + x, kWinY1 + y);
                if (x >= f.w || y >= f.h) {
                    fel += v != 0;
                    continue;
                }
                // Colours are compared, not indices, because ImageMagick decides the order of its
                // table. Both sides are cut to 6 bits, and ref is indexed with the full width even
                // when only 255 columns are shown.
                const Rgb& c = ref.px[y * f.w + x];
                fel += gPal[v].r != c[0] >> 2 || gPal[v].g != c[1] >> 2 || gPal[v].b != c[2] >> 2 ||
                       hostDac[v][0] != c[0] >> 2 || hostDac[v][2] != c[2] >> 2;
            }
        EXPECT_EQ(fel, 0);
    }
}

TEST_F(BmpTest, ImageMagickReadsTheExportedFile)
{
    if (!verktyg("convert"))
        GTEST_SKIP() << "ImageMagick (convert) not installed";
    // Widths that need 3, 0, 3 and 1 fill bytes a row.
    const int bredd[] = {5, 4, 1, 255};
    for (int i = 0; i < 256; i++)
        gPal[i] = {(uint8_t)(i % 64), (uint8_t)(i == 7 ? 33 : 63 - i % 64), (uint8_t)(i / 4)};
    for (int w : bredd) {
        SCOPED_TRACE(w);
        const int h = 3;
        gHideMouse();
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                putpixel(kWinX1 + x, kWinY1 + y, (x * 7 + y * 31) % 256);
        gShowMouse();
        snprintf(gFilhName, sizeof gFilhName, "ut.bmp");
        ASSERT_EQ(saveBMP(kWinX1, kWinY1, kWinX1 + w - 1, kWinY1 + h - 1), 0);
        ASSERT_EQ(std::system("convert ut.bmp -depth 8 ut.ppm"), 0);
        Ppm p;
        ASSERT_TRUE(lasPpm("ut.ppm", p));
        ASSERT_EQ(p.w, w);
        ASSERT_EQ(p.h, h);
        int fel = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const palStruct& c = gPal[(x * 7 + y * 31) % 256];
                // The same widening from 6 to 8 bits as in the export test. Shifting the result
                // right by 2 gives the component back, as c % 4 is below 4.
                const Rgb vantad = {(uint8_t)(4 * c.r + c.r % 4), (uint8_t)(4 * c.g + c.g % 4),
                                    (uint8_t)(4 * c.b + c.b % 4)};
                fel += p.px[y * w + x] != vantad;
            }
        EXPECT_EQ(fel, 0);
        // Pixel (1,0) has colour 7 = (7, 33, 1) and pixel (0,0) colour 0 = (0, 63, 0).
        if (w >= 2) {
            // Written out as numbers, so that the check does not rest on the formula above alone:
            // 4 * 7 + 3 = 31, 4 * 33 + 1 = 133, 4 * 1 + 1 = 5.
            EXPECT_EQ(p.px[1], (Rgb{31, 133, 5}));
            EXPECT_EQ(p.px[0], (Rgb{0, 255, 0}));
        }
    }
}

// [SECTION] dialogs

// Script: the file manager's name field emptied and name typed into it.
std::string skrivNamn(const std::string& namn)
{
    // The caret goes to the end first, since backspace removes what stands before it.
    std::string s = "click 60 226\nkey end\n";
    for (int i = 0; i < kFilhEditLen; i++)
        s += "key backspace\n";
    return s + "type " + namn + "\nkey enter\n";
}

TEST_F(BmpTest, ImportDialogLoadsTheTypedNameAndAsksFirstWhenTold)
{
    BmpSpec b = bild(20, 10, 4, 16);
    skrivFil("pic.bmp", bygg(b));
    const std::string skriv = skrivNamn("pic.bmp");
    const std::string oppna = "click 320 328\n";

    // The warning's "Avbryt": nothing imported.
    gOptions.importWarn = 1;
    const Lage fore = lage();
    spela({skriv + oppna, "key esc\n"}, [] { importera(); return 0; });
    EXPECT_TRUE(lage() == fore);

    // Without the warning: imported, the name remembered.
    gOptions.importWarn = 0;
    // Only one script is given: if the warning came up anyway, spela would run out of scripts and
    // report it.
    spela({skriv + oppna}, [] { importera(); return 0; });
    kollaFonster(20, 10, b.pix);
    EXPECT_STREQ(gImpExpName, "pic.bmp");

    // A refused file: the message, then the dialog again, where "Avbryt" ends it.
    skrivFil("trasig.bmp", "BM");
    spela({skrivNamn("trasig.bmp") + oppna,
           "key enter\n", "click 260 328\n"},
          [] { importera(); return 0; });
    EXPECT_STREQ(gImpExpName, "pic.bmp") << "a refused file is not remembered";
    ASSERT_GE(skarmarVidVantan.size(), 2u);
    EXPECT_TRUE(visarText(skarmarVidVantan[1], 51, 57, "Filen har en felaktig File-Header!"));
    EXPECT_TRUE(visarText(skarmarVidVantan[2], kWorkCenterX - 9 * 4, 22, "Importera"));
}

TEST_F(BmpTest, ExportDialogWritesTheClipAndPutsThePictureBack)
{
    gHideMouse();
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 6; x++)
            putpixel(kWinX1 + 10 + x, kWinY1 + 20 + y, 200 + x + y);
    gShowMouse();
    // Relative to the window and inclusive: 10..15 by 20..23 is the 6 x 4 block drawn above.
    int x1 = 10, y1 = 20, x2 = 15, y2 = 23;
    gGetClipImage(&x1, &y1, &x2, &y2);
    const Lage fore = lage();
    spela({skrivNamn("klipp") + "click 320 328\n"}, [] { exportera(); return 0; });
    EXPECT_TRUE(lage() == fore) << "the window's picture is back";
    // Typed without an extension, the name gets .BMP in capitals, which matters where file names
    // are case-sensitive.
    const std::string s = lasFil("klipp.BMP");
    ASSERT_EQ(s.size(), 1078u + 8 * 4);
    EXPECT_EQ(las32(s, 18), 6u);
    EXPECT_EQ(las32(s, 22), 4u);
    // Picture row y is stored as row 3 - y, each 8 bytes long. Pixel (0, 0) is therefore at 1078 +
    // 24 = 1102 and holds 200.
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 6; x++)
            EXPECT_EQ((uint8_t)s[1078 + (3 - y) * 8 + x], 200 + x + y);
    EXPECT_STREQ(gImpExpName, "klipp.BMP");
}

// [SECTION] the real program

TEST_F(BmpTest, ImportThroughTheFileMenu)
{
    // PX.CFG with the start values and the import warning on.
    gSetStartConfig();
    // Set after the start values and before packing, so that the block written to PX.CFG carries
    // it.
    gOptions.importWarn = 1;
    uint8_t block[kConfigBytes];
    gPackConfig(block);
    skrivFil(dir.file("PX.CFG"), std::string((const char*)block, sizeof block));
    const BmpSpec b = bild(21, 6, 4, 16);
    skrivFil(dir.file("in.bmp"), bygg(b));

    // The menu's hot key I, the name typed, "Öppna", then "Jag Vet!" (Enter) in the warning.
    const std::string shot = dir.file("s.png");
    // The pointer is moved away before the screenshot, since the whole picture area is compared
    // pixel by pixel.
    RunResult r = runPixora("key a\nkey i\nclick 50 226\nkey esc\ntype in.bmp\nkey enter\n"
                            "click 300 328\nkey enter\nmove 5 470\nscreenshot " + shot + "\n",
                            dir.path);
    ASSERT_EQ(r.status, 0) << r.output;
    Shot s;
    ASSERT_TRUE(readShot(shot, s));
    int fel = 0;
    for (int y = 0; y < 255; y++)
        for (int x = 0; x < 255; x++)
            fel += s.at(kWinX1 + x, kWinY1 + y) != (x < 21 && y < 6 ? b.pix[y][x] : 0);
    EXPECT_EQ(fel, 0);
    // The file's colours on the display (entry 0 is shared with the interface).
    for (int i = 1; i < 16; i++)
        for (int c = 0; c < 3; c++) {
            const int v = b.farger[i][c] >> 2;
            // The screenshot widens 6 bits by repeating the top two, unlike the export. Red of
            // entry 1 is 248, which gives v = 62 and 248 + 3 = 251, where an exported file would
            // hold 250.
            EXPECT_EQ(s.pal[i][c], v * 4 + v / 16) << "entry " << i;
        }
}

}  // namespace
