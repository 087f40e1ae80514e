// PNG import and export, called in process on the headless host in a scratch directory, with
// ImageMagick as the peer: files it writes in every colour type import pixel-exact, the files
// we write read back in it with the same pixels and colours, every refusal leaves picture and
// colours as they were, and the dialogs offer and remember the format.
#include <gtest/gtest.h>

#include <unistd.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <csetjmp>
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
#include "files/png.h"
#include "files/safefile.h"
#include "host/host.h"
#include "palette/palette.h"
#include "settings/diverse.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

// Filled by the vidVarjeVantan hook that SetUp installs and emptied by spela together with
// skarmarVidVantan, so filter[i] belongs to the same wait as skarmarVidVantan[i].
std::vector<std::string> filter;  // the file manager's pattern at each wait

using Rgb = std::array<uint8_t, 3>;

// Binary mode keeps CR and LF bytes as they are. A file that cannot be opened gives an empty
// string just as an empty file does, so callers check the size before they index into the result.
std::string lasFil(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces the content of an existing file. The stream is a temporary that is destroyed at the end
// of the statement, so the file is closed before the caller hands it to convert or to the
// importer.
void skrivFil(const std::string& path, const std::string& data)
{
    std::ofstream(path, std::ios::binary) << data;
}

// True only when the shell command ran and exited with status 0. Commands run in the scratch
// directory, so the tests use bare file names.
bool sh(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

// Takes absolute screen coordinates, so callers add kWinX1 and kWinY1 to reach a pixel of the
// window. The value is the colour index, not a colour.
int vram(int x, int y) { return hostVram[y * kScreenW + x]; }

// [SECTION] pictures: Bild, skrivPam, lasPpm, chunk, png

// A picture as RGBA, one value per pixel; grey pictures have r = g = b.
struct Bild {
    int w = 0, h = 0;
    std::vector<Rgb> px;
    std::vector<uint8_t> alfa;
    // Rows lie one after another without padding. Only w is used to find the row, so px may hold
    // fewer rows than h says as long as nobody asks for the missing ones.
    Rgb at(int x, int y) const { return px[(size_t)y * w + x]; }
};

// Colour number i as 8-bit RGB, distinct in the palette's 6 bits for i < 2^18.
Rgb farg(int i) { return {(uint8_t)((i & 63) << 2 | 1), (uint8_t)((i >> 6 & 63) << 2 | 2),
                          (uint8_t)((i >> 12 & 63) << 2 | 3)}; }
// Multiplying by 17 spreads 16 levels evenly over the byte: 0 gives 0, 1 gives 17 and 15 gives
// 255. They are the values a 4-bit grey picture can hold exactly; i = 16 would wrap round to 16.
Rgb gra(int i) { return {(uint8_t)(i * 17), (uint8_t)(i * 17), (uint8_t)(i * 17)}; }

// w x h pixels of ant colours, each of them used; grey ones have at most 16 levels.
Bild bild(int w, int h, int ant, bool grey)
{
    Bild b;
    b.w = w;
    b.h = h;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // Mixes the colours in both directions so that neighbouring rows differ, but it does
            // not promise that all ant colours turn up. The loop after this one makes sure of
            // that.
            const int i = (x * 3 + y * 5 + x * y) % ant;
            b.px.push_back(grey ? gra(i) : farg(i));
            // Alpha falls by 40 a column and 1 a row, modulo 256: 255 at (0,0), 215 at (1,0). The
            // picture thus has many degrees of transparency, which the import is expected to leave
            // aside.
            b.alfa.push_back((uint8_t)(255 - (x * 40 + y) % 256));
        }
    // Overwrites the first pixels with colours 0, 1, 2 and so on, so each colour occurs at least
    // once when there is room. With ant = 12 in a 7 x 4 picture, pixels 0 to 11 get colours 0 to
    // 11. The second condition keeps small pictures within px.
    for (int i = 0; i < ant && i < w * h; i++)
        b.px[i] = grey ? gra(i) : farg(i);
    return b;
}

// PAM is used because it can carry an alpha channel, which PPM cannot. b.alfa must hold one value
// per pixel when alfa is true; otherwise it is not read.
void skrivPam(const std::string& path, const Bild& b, bool alfa)
{
    std::string s = "P7\nWIDTH " + std::to_string(b.w) + "\nHEIGHT " + std::to_string(b.h) +
                    "\nDEPTH " + (alfa ? "4" : "3") + "\nMAXVAL 255\nTUPLTYPE " +
                    (alfa ? "RGB_ALPHA" : "RGB") + "\nENDHDR\n";
    for (size_t i = 0; i < b.px.size(); i++) {
        // The braces build a string from the three bytes themselves, so a zero component is stored
        // like any other and does not end the string.
        s += std::string{(char)b.px[i][0], (char)b.px[i][1], (char)b.px[i][2]};
        if (alfa)
            s += (char)b.alfa[i];
    }
    skrivFil(path, s);
}

// Reads the binary PPM that convert writes, filling w, h and px but not alfa. A missing file
// arrives as an empty string and fails on the magic number, so the caller's ASSERT_TRUE stops the
// test before it uses b.
bool lasPpm(const std::string& path, Bild& b)
{
    const std::string s = lasFil(path);
    std::istringstream in(s);
    std::string magi;
    int max = 0;
    in >> magi >> b.w >> b.h >> max;
    // A maximum above 255 would mean two bytes per component, which the pixel loop below does not
    // read. The callers pass -depth 8 to convert to get one byte.
    if (magi != "P6" || max != 255)
        return false;
    // Exactly one whitespace byte separates the maximum from the pixels. It must be taken with
    // get, since formatted input would also skip pixel bytes that happen to look like blanks.
    in.get();
    const size_t at = (size_t)in.tellg();
    // Three bytes per pixel must follow the header. Bytes beyond them are ignored, fewer are a
    // failure.
    if (s.size() < at + 3u * b.w * b.h)
        return false;
    b.px.resize((size_t)b.w * b.h);
    for (size_t i = 0; i < b.px.size(); i++)
        b.px[i] = {(uint8_t)s[at + 3 * i], (uint8_t)s[at + 3 * i + 1], (uint8_t)s[at + 3 * i + 2]};
    return true;
}

// The data of the first chunk typ of a PNG file, "" when it has none.
std::string chunk(const std::string& fil, const char* typ)
{
    // Starts after the 8-byte signature. Besides its data a chunk takes 12 bytes: 4 for the
    // length, 4 for the type and 4 for the CRC, so the loop needs at least that many left to read
    // a header.
    for (size_t p = 8; p + 12 <= fil.size();) {
        // The length is big-endian. The casts matter where char is signed: a byte of 0x80 or more
        // would otherwise be sign-extended and spoil the higher bytes.
        const uint32_t n = (uint8_t)fil[p] << 24 | (uint8_t)fil[p + 1] << 16 |
                           (uint8_t)fil[p + 2] << 8 | (uint8_t)fil[p + 3];
        if (fil.compare(p + 4, 4, typ) == 0)
            return fil.substr(p + 8, n);
        // The length counts only the data, hence the 12 added to it. The CRC is stepped over
        // without being checked.
        p += 12 + n;
    }
    return "";
}

// PNG stores its integers with the highest byte first: 300 becomes the bytes 0, 0, 1, 44.
std::string be32(uint32_t v)
{
    return {(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v};
}

// Adds a correct length and CRC to whatever it is given, so a picture can be wrong in one respect
// and sound in the rest.
std::string pngChunk(const std::string& typ, const std::string& data)
{
    // The CRC covers the type and the data but not the length, so the two are joined before it is
    // computed.
    const std::string td = typ + data;
    return be32((uint32_t)data.size()) + td +
           be32((uint32_t)crc32(0, (const Bytef*)td.data(), (uInt)td.size()));
}

// An 8-bit indexed PNG put together by hand, so that it may say what no encoder writes.
std::string handPng(int w, int h, const std::vector<Rgb>& plte, const std::vector<uint8_t>& pix)
{
    // Width and height are followed by depth 8, colour type 3 (indexed), compression 0, filter
    // method 0 and no interlacing. The explicit length 5 is needed because the literal contains
    // zero bytes, at which the string would otherwise end.
    std::string ihdr = be32(w) + be32(h) + std::string("\x08\x03\0\0\0", 5);
    std::string plt, rader;
    for (const Rgb& c : plte)
        plt += std::string{(char)c[0], (char)c[1], (char)c[2]};
    // In the stream each row begins with a filter type byte; 0 means the indices follow unchanged.
    // The indices are not checked against the palette, which lets a test store index 5 beside two
    // entries. pix must hold w * h values.
    for (int y = 0; y < h; y++)
        rader += '\0' + std::string((const char*)&pix[(size_t)y * w], w);
    std::vector<Bytef> z(compressBound((uLong)rader.size()));
    // zn goes in as the room in z and comes out as the bytes used. The chunk is cut to zn, since
    // the rest of z is only the slack that compressBound allows for.
    uLongf zn = (uLongf)z.size();
    compress(z.data(), &zn, (const Bytef*)rader.data(), (uLong)rader.size());
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("PLTE", plt) +
           pngChunk("IDAT", std::string((const char*)z.data(), zn)) + pngChunk("IEND", "");
}

// [SECTION] fixture

// Window area, palette and display palette: what a failed import must leave as it was.
struct Lage {
    // fonster holds the window row by row, pal and dac three bytes per entry in the order r, g, b.
    // stall and kollaImport index into the vectors by this layout.
    std::vector<uint8_t> fonster, pal, dac;
    // Compares all three vectors, so one changed pixel or one changed component is enough to make
    // two states unequal.
    bool operator==(const Lage&) const = default;
};

// Copies the state as it is at the call. The tests take one before an import and compare it with a
// second one afterwards.
Lage lage()
{
    Lage l;
    // The window's corners are inclusive, so the last row is kWinY2 itself and the end pointer of
    // a row lies one beyond kWinX2.
    for (int y = kWinY1; y <= kWinY2; y++)
        l.fonster.insert(l.fonster.end(), &hostVram[y * kScreenW + kWinX1], &hostVram[y * kScreenW + kWinX2 + 1]);
    l.pal.assign((const uint8_t*)gPal, (const uint8_t*)gPal + sizeof gPal);
    l.dac.assign(&hostDac[0][0], &hostDac[0][0] + sizeof hostDac);
    return l;
}

// Whether the screen s shows the radio button at (210, y) with label text, marked or not:
// the button drawn anew over the same background must leave s as it is.
bool radioVisas(const std::vector<uint8_t>& s, int y, const char* text, int markerad)
{
    knappStruct k = {210, (int16_t)y, 14, text, 0, 2, 0, 1, (uint8_t)markerad, 0, 1};
    // The right edge covers the button, 14 characters of 8 pixels and a margin: 210 + 16 + 112 + 8
    // = 346. "BMP Win.Bitmap" has exactly 14 characters, and shorter labels are compared over the
    // same width.
    const int x2 = 210 + 16 + 14 * 8 + 8;
    gHideMouse();
    // The recorded pixels are put on the live screen first, so that ritaKnapp draws over the very
    // background the dialog had. If label and mark are the same, the drawing changes nothing; a
    // different mark or text leaves pixels that differ. The drawn button stays on the live screen
    // afterwards.
    for (int j = y; j < y + 15; j++)
        memcpy(&hostVram[j * kScreenW + 210], &s[j * kScreenW + 210], x2 - 210 + 1);
    ritaKnapp(&k);
    bool lika = true;
    for (int j = y; j < y + 15; j++)
        lika = lika && memcmp(&hostVram[j * kScreenW + 210], &s[j * kScreenW + 210], x2 - 210 + 1) == 0;
    gShowMouse();
    return lika;
}

// Gives each test its own scratch directory as working directory and a freshly opened in-process
// host. The program's state lives in globals that outlast a test, so SetUp sets those the tests
// depend on and TearDown puts back the ones they change.
class PngTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string start;
    optionsStruct sparadeOptions{};

    void SetUp() override
    {
        // The old working directory is noted before the change, since TearDown has to return to
        // it.
        char b[4096];
        start = getcwd(b, sizeof b);
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        // A fatal failure inside the helper only ends the helper. The macro ends SetUp as well, so
        // that nothing below runs against a host that did not open.
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess(spelaNastaSteg));
        gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
        gSetStartPalette();
        gInitPal();
        gSetAllRGB();
        gInitWinVar();
        gInitRKVar();
        gDriveInfo = 4;
        gImpExpName[0] = '\0';
        // The dialogs remember the format in these globals. They are reset so that the dialog
        // tests find BMP chosen the first time, whatever ran before them.
        importFormat = exportFormat = IMPEXP_BMP;
        gMoveMousePos(100, 450);
        gShowMouse();
        // Saved before importWarn is changed on the next line, so that TearDown can restore the
        // options as they were.
        sparadeOptions = gOptions;
        gOptions.importWarn = 0;
        skarmarVidVantan.clear();
        filter.clear();
        // Called at each wait, it copies the pattern the file manager has at that moment; the
        // tests read it only after the dialog is gone.
        vidVarjeVantan = [] { filter.emplace_back(filhant.filter); };
        stegKvar.clear();
        // A picture in the window that an import must replace or leave.
        gHideMouse();
        // The pattern uses the indices 100 to 149 and never 0. An import that cleared the window
        // or wrote some rows before refusing the file is therefore seen as a change, and so is a
        // pixel beyond an imported picture that was not set to 0.
        for (int y = kWinY1; y <= kWinY2; y++)
            for (int x = kWinX1; x <= kWinX2; x++)
                putpixel(x, y, 100 + (x + y) % 50);
        gShowMouse();
    }
    void TearDown() override
    {
        // Cleared here as well as in the test that sets it, because a failed ASSERT leaves that
        // test early and the next one would then be unable to save.
        gSafeFileFull = 0;
        gOptions = sparadeOptions;
        importFormat = exportFormat = IMPEXP_BMP;
        gCloseAllWindows();
        // Show and hide calls are counted, so one gHideMouse may not be enough. The loop goes on
        // until the flag is negative, whatever balance the test left behind.
        while (mouseShowFlag >= 0)
            gHideMouse();
        stangInprocess();
        // Done last, so that the process has left the scratch directory before the member dir is
        // destroyed.
        EXPECT_EQ(chdir(start.c_str()), 0);
    }

    // Runs f with the scripts played one per settle (a dialog waiting for the user).
    template <class F>
    static auto spela(std::vector<std::string> scripts, F f)
    {
        // Each string is the input for one wait, in order. Scripts that are never needed are not
        // reported, which is why ladda can pass one for a message that appears only on refusal.
        stegKvar.assign(scripts.begin(), scripts.end());
        skarmarVidVantan.clear();
        filter.clear();
        // The result starts as zero and is returned like that if the script runs out. Since r must
        // have a type, f may not return void; the calls to importera and exportera are wrapped in
        // lambdas that return 0.
        decltype(f()) r{};
        try {
            // The exception unwinds out of a dialog that still waits when no script is left. It
            // becomes a test failure, where the test would otherwise hang.
            r = f();
        } catch (const SkriptSlut&) {
            ADD_FAILURE() << "waited for more than the script gave";
        }
        return r;
    }

    // Returns loadPNG's message number, 0 for an imported picture. The single Enter closes the
    // message of a refused file; a successful import without a dialog never uses it.
    static int ladda(const std::string& namn)
    {
        snprintf(gFilhName, sizeof gFilhName, "%s", namn.c_str());
        return spela({"key enter\n"}, loadPNG);
    }

    // After an import of the picture ref (8-bit colours as ImageMagick reads the file): the
    // window shows its top-left 255 x 255 pixels, colour 0 beyond; an indexed file (plte) keeps
    // its indices and brings its entries, any other gets its colours numbered in order of
    // first appearance. The entries beyond keep what they held, on the display alike.
    static void kollaImport(const Bild& ref, const std::string& plte, const Lage& fore)
    {
        const int xl = ref.w < 255 ? ref.w : 255, yl = ref.h < 255 ? ref.h : 255;
        // The palette the import should have produced, in 6-bit components. For an indexed file it
        // is complete from the start; for other files it grows in the pixel loop as new colours
        // are met.
        std::vector<palStruct> vantad;
        // The display has 6 bits per component, so the two lowest bits are dropped: 255 becomes 63
        // and 7 becomes 1.
        for (size_t i = 0; i + 3 <= plte.size(); i += 3)
            vantad.push_back({(uint8_t)((uint8_t)plte[i] >> 2), (uint8_t)((uint8_t)plte[i + 1] >> 2),
                              (uint8_t)((uint8_t)plte[i + 2] >> 2)});
        int fel = 0;
        for (int y = 0; y < 255; y++)
            for (int x = 0; x < 255; x++) {
                const int v = vram(kWinX1 + x, kWinY1 + y);
                if (x >= xl || y >= yl) {
                    fel += v != 0;
                    continue;
                }
                const Rgb c = ref.at(x, y);
                if (!plte.empty()) {
                    // An index outside the PLTE counts as a fault before anything is read from it.
                    // Otherwise the entry must have the full 8-bit colour of the reference pixel,
                    // which is stricter than comparing what is left after the shift.
                    fel += 3 * v + 2 >= (int)plte.size() || (uint8_t)plte[3 * v] != c[0] ||
                           (uint8_t)plte[3 * v + 1] != c[1] || (uint8_t)plte[3 * v + 2] != c[2];
                    continue;
                }
                // Colours are compared after the reduction to 6 bits, so two that differ only in
                // their lowest bits share one number.
                const palStruct p = {(uint8_t)(c[0] >> 2), (uint8_t)(c[1] >> 2), (uint8_t)(c[2] >> 2)};
                // The search ends at the colour's number or at the end of the list, where a new
                // colour is added. As the loops go row by row from the top left, the first pixel's
                // colour is 0, the next new one 1, and so on.
                int nr = 0;
                while (nr < (int)vantad.size() && memcmp(&vantad[nr], &p, 3) != 0)
                    nr++;
                if (nr == (int)vantad.size())
                    vantad.push_back(p);
                fel += v != nr;
            }
        // The faults are counted and reported once, since a picture shifted by one pixel could
        // otherwise give tens of thousands of messages.
        EXPECT_EQ(fel, 0) << "pixels that differ";
        for (int i = 0; i < 256; i++) {
            // Three bytes per entry, as lage stores them. Entries the picture does not use must
            // still have the values from before the import.
            const uint8_t* gammal = &fore.pal[3 * i];
            const palStruct v = i < (int)vantad.size() ? vantad[i]
                                                       : palStruct{gammal[0], gammal[1], gammal[2]};
            EXPECT_TRUE(gPal[i].r == v.r && gPal[i].g == v.g && gPal[i].b == v.b) << "entry " << i;
            EXPECT_TRUE(hostDac[i][0] == v.r && hostDac[i][1] == v.g && hostDac[i][2] == v.b)
                << "display entry " << i;
        }
    }
};

// The same with each codec: libpng, the desktop's, and the program's own, the browser build's.
class PngKodekTest : public PngTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The codec is chosen after the common setup, and every test of this class runs once with
        // each of the two.
        PngTest::SetUp();
        gPngKodek = GetParam();
    }
    void TearDown() override
    {
        // Put back because tests outside this class leave gPngKodek alone and expect libpng, which
        // dac- and window-checking code elsewhere in the fixture does not set.
        gPngKodek = PNG_LIBPNG;
        PngTest::TearDown();
    }
};
INSTANTIATE_TEST_SUITE_P(Kodek, PngKodekTest, ::testing::Values(PNG_LIBPNG, PNG_EGEN),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == PNG_LIBPNG ? "libpng" : "egen");
                         });

// The peer is optional: tests that need it skip themselves when the shell does not find it, while
// those that build their files by hand run anyway.
bool harConvert() { return sh("command -v convert >/dev/null 2>&1"); }

// [SECTION] import

TEST_P(PngKodekTest, ImportsWhatImageMagickWritesPixelExact)
{
    if (!harConvert())
        GTEST_SKIP() << "ImageMagick (convert) not installed";
    // argument ends in the output format, to which the file name is joined directly, giving for
    // instance "PNG8:im.png".
    struct Fall {
        const char* vad;
        Bild b;
        bool alfa;
        const char* argument;
        int typ, djup;  // colour type and bit depth ImageMagick must have written
    } fall[] = {
        {"indexed, 1 bit", bild(13, 5, 2, false), false,
         "-define png:bit-depth=1 PNG8:", 3, 1},
        {"indexed, 2 bits", bild(9, 7, 4, false), false,
         "-define png:bit-depth=2 PNG8:", 3, 2},
        {"indexed, 4 bits", bild(7, 4, 12, false), false,
         "-define png:bit-depth=4 PNG8:", 3, 4},
        {"indexed, 8 bits, 300 x 260: top-left 255 x 255", bild(300, 260, 230, false), false,
         "-define png:bit-depth=8 PNG8:", 3, 8},
        {"truecolour, 256 colours", bild(40, 30, 256, false), false,
         "-define png:color-type=2 -define png:bit-depth=8 PNG:", 2, 8},
        {"truecolour, 16 bits", bild(17, 11, 90, false), false,
         "-define png:color-type=2 -define png:bit-depth=16 PNG:", 2, 16},
        {"truecolour with alpha", bild(23, 9, 70, false), true,
         "-define png:color-type=6 -define png:bit-depth=8 PNG:", 6, 8},
        {"grey, 8 bits", bild(19, 6, 16, true), false,
         "-define png:color-type=0 -define png:bit-depth=8 PNG:", 0, 8},
        {"grey, 4 bits", bild(19, 6, 16, true), false,
         "-define png:color-type=0 -define png:bit-depth=4 PNG:", 0, 4},
        {"grey with alpha, 16 bits", bild(8, 8, 10, true), true,
         "-define png:color-type=4 -define png:bit-depth=16 PNG:", 4, 16},
        // Interlaced pictures that fit the window area are decoded whole, pass by pass.
        {"indexed, 4 bits, interlaced", bild(37, 29, 12, false), false,
         "-interlace PNG -define png:bit-depth=4 PNG8:", 3, 4},
        {"truecolour with alpha, 16 bits, interlaced, 255 x 255", bild(255, 255, 200, false), true,
         "-interlace PNG -define png:color-type=6 -define png:bit-depth=16 PNG:", 6, 16},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.vad);
        skrivPam("in.pam", f.b, f.alfa);
        ASSERT_TRUE(sh("convert in.pam " + std::string(f.argument) + "im.png"));
        const std::string fil = lasFil("im.png");
        // 33 bytes are the signature and the whole IHDR chunk (8 + 25), so the fixed offsets read
        // below exist.
        ASSERT_GE(fil.size(), 33u);
        // The data of IHDR begins at offset 16 with four bytes each for width and height. Depth is
        // therefore at 24, colour type at 25 and the interlace method at 28. Checking them keeps a
        // case from quietly testing another kind of file than its name says.
        ASSERT_EQ((uint8_t)fil[25], f.typ) << "ImageMagick chose another colour type";
        ASSERT_EQ((uint8_t)fil[24], f.djup) << "ImageMagick chose another bit depth";
        ASSERT_EQ(fil[28], strstr(f.argument, "-interlace") != nullptr ? 1 : 0) << "interlace";
        // The colours as ImageMagick itself reads its file, transparency left aside.
        Bild ref;
        // The reference is read back from the PNG and not taken from f.b, so any change the
        // encoder made to the colours is not blamed on the import.
        ASSERT_TRUE(sh("convert im.png -alpha off -depth 8 ref.ppm"));
        ASSERT_TRUE(lasPpm("ref.ppm", ref));
        ASSERT_EQ(ref.w, f.b.w);
        const Lage fore = lage();
        ASSERT_EQ(ladda("im.png"), 0);
        EXPECT_TRUE(skarmarVidVantan.empty()) << "a dialog was shown";
        // Only an indexed file passes its PLTE on. With the empty string kollaImport expects
        // colours numbered by first appearance, which is what holds for grey and truecolour files.
        kollaImport(ref, f.typ == 3 ? chunk(fil, "PLTE") : "", fore);
    }
}

TEST_P(PngKodekTest, ColoursAreCountedInThePartShown)
{
    // 256 colours in the top-left 255 x 255, a new colour in every pixel beyond.
    Bild b;
    b.w = 270;
    b.h = 258;
    // The part shown has colours 0 to 255, the last of them first met at x = 254, y = 1. The 4635
    // pixels outside get 1000 + y * 270 + x, at most 70659 and so below the 2^18 where farg would
    // repeat. Counting the whole picture would find far more than 256 colours.
    for (int y = 0; y < b.h; y++)
        for (int x = 0; x < b.w; x++)
            b.px.push_back(farg(x < 255 && y < 255 ? (x + y) % 256 : 1000 + y * b.w + x));
    std::string rader;
    for (int y = 0; y < b.h; y++) {
        // Filter type 0 again, followed by three bytes per pixel: a row takes 1 + 270 * 3 = 811
        // bytes.
        rader += '\0';
        for (int x = 0; x < b.w; x++)
            rader += std::string{(char)b.at(x, y)[0], (char)b.at(x, y)[1], (char)b.at(x, y)[2]};
    }
    std::vector<Bytef> z(compressBound((uLong)rader.size()));
    uLongf zn = (uLongf)z.size();
    ASSERT_EQ(compress(z.data(), &zn, (const Bytef*)rader.data(), (uLong)rader.size()), Z_OK);
    skrivFil("stor.png", std::string("\x89PNG\r\n\x1a\n", 8) +
                             pngChunk("IHDR", be32(b.w) + be32(b.h) + std::string("\x08\x02\0\0\0", 5)) +
                             pngChunk("IDAT", std::string((const char*)z.data(), zn)) +
                             pngChunk("IEND", ""));
    const Lage fore = lage();
    ASSERT_EQ(ladda("stor.png"), 0);
    // The picture itself serves as reference, since the file was put together from its bytes
    // without an encoder in between.
    kollaImport(b, "", fore);
}

TEST_P(PngKodekTest, RefusesWhatItCannotReadAndLeavesEverythingAsItWas)
{
    if (!harConvert())
        GTEST_SKIP() << "ImageMagick (convert) not installed";
    // One colour more than a palette can hold, spread over 400 pixels.
    skrivPam("manga.pam", bild(20, 20, 257, false), false);
    ASSERT_TRUE(sh("convert manga.pam -define png:color-type=2 PNG:manga.png"));
    skrivPam("fa.pam", bild(64, 64, 200, false), false);
    ASSERT_TRUE(sh("convert fa.pam -define png:color-type=2 PNG:bra.png"));
    // Interlaced and one row higher than the window area: its top rows come only with the
    // last pass.
    skrivPam("hog.pam", bild(20, 256, 200, false), false);
    ASSERT_TRUE(sh("convert hog.pam -define png:color-type=3 -interlace PNG PNG:inter.png"));
    // The file is sound in all but its width. The limit lies below 40000, while
    // OnlyTheRowsShownAreDecoded imports a picture that declares 32767 rows.
    skrivFil("bred.png", handPng(40000, 1, {{0, 0, 0}}, std::vector<uint8_t>(40000)));
    const std::string bra = lasFil("bra.png");
    ASSERT_EQ(lasFil("inter.png")[28], 1) << "not interlaced";
    std::string crc = bra;
    const size_t idat = bra.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    // The offset counts from the type, whose 4 letters come first, so this flips one bit 36 bytes
    // into the data. The CRC is left as it was and no longer fits.
    crc[idat + 40] = (char)(crc[idat + 40] ^ 0x10);
    {
        FILE* f = fopen("jatte.png", "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bra.data(), 1, bra.size(), f);
        // The sound picture is extended with zero bytes to one byte more than 16 MB. Its beginning
        // would import, so only the size can be the reason for the refusal.
        ASSERT_EQ(ftruncate(fileno(f), (16L << 20) + 1), 0);
        fclose(f);
    }
    // nr is the number loadPNG must return and rad1 the first line of its message. namn is both
    // the file to load and the text expected as heading.
    struct Fall {
        const char* vad;
        std::string fil;  // "" the file is there already
        const char* namn;
        int nr;
        const char* rad1;
    } fall[] = {
        {"257 colours", "", "manga.png", 530, "Stopp!! Kom inte hit med bilder"},
        {"interlaced, 20 x 256", "", "inter.png", 529, "Sorry! Men denna bild \x84r sparad"},
        {"40000 wide", "", "bred.png", 531, "Bilden \x84r f\x94r stor!"},
        {"3000000 high", handPng(1, 3000000, {{0, 0, 0}}, std::vector<uint8_t>(3000000)), "hog.png",
         531, "Bilden \x84r f\x94r stor!"},
        {"more than 16 MB", "", "jatte.png", 531, "Bilden \x84r f\x94r stor!"},
        {"truncated in the pixels", bra.substr(0, bra.size() / 2), "p.png", 528,
         "Filen har felaktig PNG data!"},
        {"truncated before IEND", bra.substr(0, bra.size() - 12), "p.png", 528,
         "Filen har felaktig PNG data!"},
        {"signature only", bra.substr(0, 8), "p.png", 528, "Filen har felaktig PNG data!"},
        {"pixel data damaged", crc, "p.png", 528, "Filen har felaktig PNG data!"},
        {"index beyond the palette", handPng(3, 2, {{255, 0, 0}, {0, 255, 0}}, {0, 1, 0, 1, 5, 1}),
         "p.png", 528, "Filen har felaktig PNG data!"},
        {"not a PNG", "BM\x36\x04 not a picture", "p.png", 527, "Filen \x84r ingen PNG-bild!"},
        {"shorter than a signature", "\x89PNG", "p.png", 527, "Filen \x84r ingen PNG-bild!"},
        {"empty file", std::string(), "tom.png", 527, "Filen \x84r ingen PNG-bild!"},
        {"no name", "", "", 526, "Du m\x86ste ange n\x86got filnamn!"},
        {"no such file", "", "saknas.png", 506, "Kunde ej \x94ppna filen!"},
    };
    // Written separately because an empty fil means that the file is there already, so the table
    // itself cannot create an empty one.
    skrivFil("tom.png", "");
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.vad);
        if (!f.fil.empty())
            skrivFil(f.namn, f.fil);
        // Taken anew for each case, so that a case which did change something does not make those
        // after it fail too.
        const Lage fore = lage();
        EXPECT_EQ(ladda(f.namn), f.nr);
        EXPECT_TRUE(lage() == fore) << "picture or colours changed";
        // Exactly one wait is expected, the message itself. An ASSERT is needed because the lines
        // below read the first recorded screen.
        ASSERT_EQ(skarmarVidVantan.size(), 1u);
        EXPECT_TRUE(visarText(skarmarVidVantan[0], 51, 57, f.rad1));
        // The heading is centred: with characters 8 pixels wide it begins 4 pixels to the left of
        // the centre per character, so "p.png" starts 20 pixels left of it.
        const int n = (int)strlen(f.namn);
        EXPECT_TRUE(visarText(skarmarVidVantan[0], kWorkCenterX - n * 4, 47, f.namn)) << "heading";
    }
    // The same picture, whole, imports: the refusals above were for what was done to it.
    const Lage fore = lage();
    EXPECT_EQ(ladda("bra.png"), 0);
    EXPECT_FALSE(lage() == fore);
}

// A picture that declares far more rows than its file holds: the import reads the rows it
// shows and stops, so the rows missing below them are never looked for.
TEST_P(PngKodekTest, OnlyTheRowsShownAreDecoded)
{
    // The file holds 300 rows of the 32767 it declares, more than the 255 shown but far fewer than
    // the whole picture would need.
    const int w = 2000, h = 32767, rader = 300;
    std::vector<Rgb> plte;
    for (int i = 0; i < 256; i++)
        plte.push_back(farg(i));
    Bild ref;
    ref.w = w;
    ref.h = h;
    std::string data;
    for (int y = 0; y < rader; y++) {
        data += '\0';
        for (int x = 0; x < w; x++)
            data += (char)((x + 3 * y) % 256);
    }
    // ref gets full-width rows, since at multiplies by w, but only the 255 rows that are compared.
    for (int y = 0; y < 255; y++)
        for (int x = 0; x < w; x++)
            ref.px.push_back(farg((x + 3 * y) % 256));
    std::vector<Bytef> z(compressBound((uLong)data.size()));
    uLongf zn = (uLongf)z.size();
    ASSERT_EQ(compress(z.data(), &zn, (const Bytef*)data.data(), (uLong)data.size()), Z_OK);
    std::string plt;
    for (const Rgb& c : plte)
        plt += std::string{(char)c[0], (char)c[1], (char)c[2]};
    // No IEND, and the IDAT ends long before row 32767.
    skrivFil("lang.png", std::string("\x89PNG\r\n\x1a\n", 8) +
                             pngChunk("IHDR", be32(w) + be32(h) +
                                                  std::string("\x08\x03\0\0\0", 5)) +
                             pngChunk("PLTE", plt) +
                             pngChunk("IDAT", std::string((const char*)z.data(), zn)));
    const Lage fore = lage();
    ASSERT_EQ(ladda("lang.png"), 0);
    EXPECT_TRUE(skarmarVidVantan.empty()) << "a dialog was shown";
    std::string plteBytes;
    for (const Rgb& c : plte)
        plteBytes += std::string{(char)c[0], (char)c[1], (char)c[2]};
    // Brings the height down to the number of rows ref.px really has.
    ref.h = 255;
    kollaImport(ref, plteBytes, fore);
}

// [SECTION] export

TEST_P(PngKodekTest, ImageMagickReadsTheExportedFile)
{
    if (!harConvert())
        GTEST_SKIP() << "ImageMagick (convert) not installed";
    // The 256 entries are all different, since i % 64 and i / 4 together determine i, so a wrong
    // index cannot pass for the right one. Entry 7 gets green 33 to have a value that is neither
    // at an end of the range nor a multiple of 4.
    for (int i = 0; i < 256; i++)
        gPal[i] = {(uint8_t)(i % 64), (uint8_t)(i == 7 ? 33 : 63 - i % 64), (uint8_t)(i / 4)};
    // One column, a narrow picture and the full width of the window; the first two are saved 3
    // rows high, the last as 255 x 255.
    for (int w : {1, 4, 255}) {
        SCOPED_TRACE(w);
        const int h = w == 255 ? 255 : 3;
        gHideMouse();
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                putpixel(kWinX1 + x, kWinY1 + y, (x * 7 + y * 31) % 256);
        gShowMouse();
        snprintf(gFilhName, sizeof gFilhName, "ut.png");
        // Both corners belong to the picture, hence the - 1.
        ASSERT_EQ(savePNG(kWinX1, kWinY1, kWinX1 + w - 1, kWinY1 + h - 1), 0);
        const std::string fil = lasFil("ut.png");
        ASSERT_GE(fil.size(), 33u);
        EXPECT_EQ(fil.substr(24, 5), std::string("\x08\x03\0\0\0", 5)) << "8-bit indexed";
        EXPECT_EQ(chunk(fil, "PLTE").size(), 768u) << "all 256 entries";
        ASSERT_TRUE(sh("convert ut.png -depth 8 ut.ppm"));
        Bild p;
        ASSERT_TRUE(lasPpm("ut.ppm", p));
        ASSERT_EQ(p.w, w);
        ASSERT_EQ(p.h, h);
        int fel = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                // Shows how a 6-bit component c is widened: 4 * c + c % 4. Thus 0 stays 0, 33
                // becomes 133 and 63 becomes 255, and shifting the result right by 2 gives c back,
                // so export followed by import loses nothing.
                const palStruct& c = gPal[(x * 7 + y * 31) % 256];
                const Rgb vantad = {(uint8_t)(4 * c.r + c.r % 4), (uint8_t)(4 * c.g + c.g % 4),
                                    (uint8_t)(4 * c.b + c.b % 4)};
                fel += p.at(x, y) != vantad;
            }
        EXPECT_EQ(fel, 0);
        // Pixel (1,0) has colour 7 = (7, 33, 1), pixel (0,0) colour 0 = (0, 63, 0).
        if (w >= 2) {
            EXPECT_EQ(p.at(1, 0), (Rgb{31, 133, 5}));
        }
        EXPECT_EQ(p.at(0, 0), (Rgb{0, 255, 0}));
    }
}

TEST_P(PngKodekTest, ExportedFileImportsBackExactly)
{
    gHideMouse();
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 7; x++)
            putpixel(450 + x, 60 + y, (x * 37 + y * 11) % 256);
    gShowMouse();
    for (int i = 0; i < 256; i++)
        gPal[i] = {(uint8_t)(i % 64), (uint8_t)(63 - i / 4), (uint8_t)(i * 7 % 64)};
    const Lage fore = lage();
    snprintf(gFilhName, sizeof gFilhName, "rund.png");
    // The corners give 7 columns and 9 rows, taken from inside the window and not from its
    // top-left corner.
    ASSERT_EQ(savePNG(450, 60, 456, 68), 0);
    // The palette is made useless before the import, so the entries compared below can only have
    // come from the file.
    for (palStruct& c : gPal)
        c = {1, 1, 1};
    gSetAllRGB();
    ASSERT_EQ(ladda("rund.png"), 0);
    EXPECT_EQ(memcmp(gPal, fore.pal.data(), sizeof gPal), 0) << "all 256 entries back";
    int fel = 0;
    // The picture comes back in the top-left corner wherever it was saved from, and the rest of
    // the window is set to 0.
    for (int y = 0; y < 255; y++)
        for (int x = 0; x < 255; x++)
            fel += vram(kWinX1 + x, kWinY1 + y) != (x < 7 && y < 9 ? (x * 37 + y * 11) % 256 : 0);
    EXPECT_EQ(fel, 0);
}

TEST_P(PngKodekTest, FailedExportLeavesNoFileBehind)
{
    // An older file under the same name shows whether a failed save spoils what was there.
    skrivFil("ut.png", "old");
    snprintf(gFilhName, sizeof gFilhName, "ut.png");
    gSafeFileFull = 1;
    // With gSafeFileFull set the save ends as if the disk were full: message number 2, and the old
    // content must still be in place afterwards.
    EXPECT_EQ(spela({"key esc\n"}, [] { return savePNG(400, 100, 404, 104); }), 2);
    ASSERT_EQ(skarmarVidVantan.size(), 1u);
    EXPECT_TRUE(visarText(skarmarVidVantan[0], 51, 67, "- Troligen \x84r det f\x94r lite ledigt"));
    EXPECT_EQ(lasFil("ut.png"), "old");
    gSafeFileFull = 0;

    // The directory does not exist, so here the file cannot even be created and the number is 1.
    snprintf(gFilhName, sizeof gFilhName, "saknas/ut.png");
    EXPECT_EQ(spela({"key esc\n"}, [] { return savePNG(400, 100, 404, 104); }), 1);
    ASSERT_EQ(skarmarVidVantan.size(), 1u);
    EXPECT_TRUE(visarText(skarmarVidVantan[0], 51, 57, "Kunde ej spara filen!"));
    // ls -A also lists names that begin with a dot, so a hidden leftover would be noticed. The old
    // ut.png must be all there is.
    EXPECT_TRUE(sh("test \"$(ls -A)\" = ut.png")) << "a temporary file was left";
}

// [SECTION] the own codec beside libpng

// A PNG file's chunks, each with where it starts in the file.
struct Chunk {
    // pos is where the chunk's length field begins. The data is thus at pos + 8 and the CRC at pos
    // + 8 + data.size(), which the damage below relies on. For a chunk made by hand pos stays 0
    // and has no meaning.
    std::string typ, data;
    size_t pos = 0;
};

std::vector<Chunk> chunks(const std::string& fil)
{
    std::vector<Chunk> c;
    for (size_t p = 8; p + 12 <= fil.size();) {
        const uint32_t n = (uint8_t)fil[p] << 24 | (uint8_t)fil[p + 1] << 16 |
                           (uint8_t)fil[p + 2] << 8 | (uint8_t)fil[p + 3];
        // A chunk that claims more than the file holds ends the list and is left out, so those
        // returned are complete. The CRCs are not checked.
        if (p + 12 + n > fil.size())
            break;
        c.push_back({fil.substr(p + 4, 4), fil.substr(p + 8, n), p});
        p += 12 + n;
    }
    return c;
}

// Writes new lengths and CRCs and pays no attention to pos. Damage done to a chunk's data before
// this call is therefore hidden from the CRC check and reaches the code behind it; to damage a CRC
// the finished file has to be changed with vand.
std::string fogaIhop(const std::vector<Chunk>& c)
{
    std::string f("\x89PNG\r\n\x1a\n", 8);
    for (const Chunk& k : c)
        f += pngChunk(k.typ, k.data);
    return f;
}

// Returns -1 when there is no such chunk. Some callers use that to tell that a change does not
// apply.
int forsta(const std::vector<Chunk>& c, const std::string& typ)
{
    for (size_t i = 0; i < c.size(); i++)
        if (c[i].typ == typ)
            return (int)i;
    return -1;
}

int sista(const std::vector<Chunk>& c, const std::string& typ)
{
    int j = -1;
    for (size_t i = 0; i < c.size(); i++)
        if (c[i].typ == typ)
            j = (int)i;
    return j;
}

// The compressed pixel data of all the IDATs as one stream.
std::string strom(const std::vector<Chunk>& c)
{
    // The borders between IDATs carry no meaning in PNG: their data joined in order is a single
    // zlib stream.
    std::string z;
    for (const Chunk& k : c)
        if (k.typ == "IDAT")
            z += k.data;
    return z;
}

// The file of the chunks c with its IDATs replaced by the stream z, cut into chunks of the
// sizes in delar taken in turn (one chunk when it is empty).
std::string medStrom(const std::vector<Chunk>& c, const std::string& z, const std::vector<size_t>& delar = {})
{
    std::vector<Chunk> ut;
    // Set at the first IDAT, where the whole new stream is put in. Later IDATs are dropped, and
    // the other chunks keep their order.
    bool lagd = false;
    for (const Chunk& k : c) {
        if (k.typ != "IDAT") {
            ut.push_back(k);
            continue;
        }
        if (lagd)
            continue;
        lagd = true;
        size_t i = 0, d = 0;
        // Runs at least once, so an empty stream still gives one IDAT. With delar {5, 0, 1, 97} a
        // stream of 20 bytes is cut into 5, 0, 1 and 14. At least one size must be above 0, or i
        // would never reach the end.
        do {
            const size_t n = delar.empty() ? z.size() : std::min(delar[d++ % delar.size()], z.size() - i);
            ut.push_back({"IDAT", z.substr(i, n)});
            i += n;
        } while (i < z.size());
    }
    return fogaIhop(ut);
}

// c with the chunk k put in before chunk number i (-1: before IEND).
std::string medChunk(std::vector<Chunk> c, int i, const Chunk& k)
{
    // c was passed by value, so the caller's list is not changed. The inserted chunk gets a
    // correct CRC from fogaIhop.
    c.insert(c.begin() + (i < 0 ? sista(c, "IEND") : i), k);
    return fogaIhop(c);
}

std::string vand(std::string f, size_t i, int bit)
{
    // A position outside the file gives "", which the caller takes to mean that the change does
    // not apply.
    if (i >= f.size())
        return "";
    f[i] = (char)(f[i] ^ bit);
    return f;
}

// The file of c with a tRNS before IDAT that makes the first pixel's colour transparent, its
// values' high bytes hog where the depth is 8; "" when the picture cannot have one.
std::string trnsForsta(const std::vector<Chunk>& c, int hog)
{
    // The first chunk must be IHDR, where the depth is byte 8 and the colour type byte 9. Types 4
    // and 6 have an alpha channel, and PNG does not allow them a tRNS.
    const int djup = (uint8_t)c[0].data[8], typ = (uint8_t)c[0].data[9];
    if (typ == 4 || typ == 6)
        return "";
    std::string z = strom(c);
    std::vector<Bytef> rader(1 << 16);
    uLongf n = (uLongf)rader.size();
    const int r = uncompress(rader.data(), &n, (const Bytef*)z.data(), (uLong)z.size());
    // Only the start of the first row is wanted, so running out of room after 64 KB is as good as
    // a complete result. The lower limit covers the largest index read below, 6, which a 16-bit
    // RGB pixel needs.
    if ((r != Z_OK && r != Z_BUF_ERROR) || n < 8)
        return "";
    std::string t;
    if (typ == 3) {
        // For an indexed picture tRNS lists alpha by entry. The first pixel is in the top bits of
        // the first data byte: at 4 bits, 0x53 means index 5, so six entries are written, five
        // opaque and the last one transparent.
        t = std::string(1 + (rader[1] >> (8 - djup)), '\xff');
        t.back() = 0;
    } else {
        // Grey has one value and RGB three, stored in two bytes whatever the depth. A first pixel
        // has no neighbour to the left or above, so filtering leaves it unchanged and it can be
        // read without undoing the filter.
        for (int k = 0; k < (typ == 0 ? 1 : 3); k++) {
            const int v = djup == 16 ? rader[1 + 2 * k] << 8 | rader[2 + 2 * k]
                                     : djup == 8 ? hog << 8 | rader[1 + k] : rader[1] >> (8 - djup);
            t += std::string{(char)(v >> 8), (char)v};
        }
    }
    return medChunk(c, forsta(c, "IDAT"), {"tRNS", t});
}

// What one kind of damage, or of unusual but sound structure, makes of a file; "" when it
// does not apply to it.
struct Andring {
    // gor is a plain function pointer, so the lambdas in the table capture nothing. It gets both
    // the file, for cuts and wrong CRCs at known offsets, and its chunks, for changes where
    // lengths and CRCs are to be made right again.
    const char* vad;
    std::string (*gor)(const std::string& f, const std::vector<Chunk>& c);
};

const Andring kAndringar[] = {
    {"as written", [](const std::string& f, const std::vector<Chunk>&) { return f; }},
    {"cut after IHDR", [](const std::string& f, const std::vector<Chunk>&) { return f.substr(0, 33); }},
    {"cut in the first IDAT", [](const std::string& f, const std::vector<Chunk>& c) {
         const Chunk& k = c[forsta(c, "IDAT")];
         return f.substr(0, k.pos + 8 + k.data.size() / 2);
     }},
    {"cut before the last IDAT's CRC", [](const std::string& f, const std::vector<Chunk>& c) {
         const Chunk& k = c[sista(c, "IDAT")];
         return f.substr(0, k.pos + 8 + k.data.size());
     }},
    {"without IEND", [](const std::string& f, const std::vector<Chunk>&) { return f.substr(0, f.size() - 12); }},
    {"IEND's CRC cut short", [](const std::string& f, const std::vector<Chunk>&) { return f.substr(0, f.size() - 2); }},
    {"an IDAT declared longer than the file", [](const std::string& f, const std::vector<Chunk>& c) {
         std::string g = f;
         // Replaces the highest byte of the length, which then claims more than two thousand
         // million bytes.
         g[c[forsta(c, "IDAT")].pos] = 0x7F;
         return g;
     }},
    {"an IDAT's CRC wrong", [](const std::string& f, const std::vector<Chunk>& c) {
         const Chunk& k = c[forsta(c, "IDAT")];
         // The CRC follows the data, so this changes its second byte and leaves the data sound.
         return vand(f, k.pos + 8 + k.data.size() + 1, 0x40);
     }},
    {"IEND's CRC wrong", [](const std::string& f, const std::vector<Chunk>&) { return vand(f, f.size() - 1, 1); }},
    {"an ancillary chunk's CRC wrong", [](const std::string& f, const std::vector<Chunk>& c) {
         // A lower-case first letter marks a chunk as ancillary. Files without one are skipped by
         // way of the empty string.
         for (const Chunk& k : c)
             if (k.typ[0] >= 'a' && k.typ[0] <= 'z')
                 return vand(f, k.pos + 8 + k.data.size(), 4);
         return std::string();
     }},
    {"the stream damaged near its start", [](const std::string&, const std::vector<Chunk>& c) {
         std::string z = strom(c);
         // medStrom computes a new CRC, so the fault can only be found while the data is being
         // unpacked.
         z[3] = (char)(z[3] ^ 0x04);
         return medStrom(c, z);
     }},
    {"the stream damaged in its middle", [](const std::string&, const std::vector<Chunk>& c) {
         std::string z = strom(c);
         z[z.size() / 2] = (char)(z[z.size() / 2] ^ 0x10);
         return medStrom(c, z);
     }},
    {"the stream damaged near its end", [](const std::string&, const std::vector<Chunk>& c) {
         std::string z = strom(c);
         // The last 4 bytes are the Adler-32, so the sixth from the end still belongs to the
         // compressed data.
         z[z.size() - 6] = (char)(z[z.size() - 6] ^ 0x20);
         return medStrom(c, z);
     }},
    {"the zlib header wrong", [](const std::string&, const std::vector<Chunk>& c) {
         std::string z = strom(c);
         // The two header bytes, read as one big-endian number, must be divisible by 31. Changing
         // it by one breaks that.
         z[1] = (char)(z[1] ^ 1);
         return medStrom(c, z);
     }},
    {"a preset dictionary asked for", [](const std::string&, const std::vector<Chunk>& c) {
         std::string z = strom(c);
         // Sets the dictionary flag and clears the check bits, which the next line fills in again
         // so that the header is valid apart from the missing dictionary. From 0x78 0x9C this
         // gives 0xA0; 0x78A0 leaves 4 modulo 31, so 27 is added and the byte becomes 0xBB.
         z[1] = (char)(((uint8_t)z[1] & 0xC0) | 0x20);
         z[1] = (char)(z[1] + (31 - ((uint8_t)z[0] * 256 + (uint8_t)z[1]) % 31) % 31);
         return medStrom(c, z);
     }},
    // zlib lets a distance reach back into what the same call gave and the window of what
    // earlier calls gave: whether a distance beyond the declared window passes depends on
    // where the rows begin.
    {"a window of 256 bytes declared", [](const std::string&, const std::vector<Chunk>& c) {
         std::string z = strom(c);
         // The upper four bits give the window size, and 0 there means 256 bytes. The check bits
         // are then worked out afresh: with 0x9C as second byte, 0x80 is kept, 0x0880 leaves 6
         // modulo 31, and adding 25 gives 0x99.
         z[0] = 0x08;
         z[1] = (char)(((uint8_t)z[1] & 0xE0) + (31 - (0x08 * 256 + ((uint8_t)z[1] & 0xE0)) % 31) % 31);
         return medStrom(c, z);
     }},
    {"Adler-32 wrong", [](const std::string&, const std::vector<Chunk>& c) {
         std::string z = strom(c);
         z.back() = (char)(z.back() ^ 1);
         return medStrom(c, z);
     }},
    {"without Adler-32", [](const std::string&, const std::vector<Chunk>& c) {
         const std::string z = strom(c);
         return medStrom(c, z.substr(0, z.size() - 4));
     }},
    {"the stream's last bytes missing", [](const std::string&, const std::vector<Chunk>& c) {
         const std::string z = strom(c);
         // Takes away the 4 bytes of the Adler-32 and 5 bytes of compressed data before it.
         return medStrom(c, z.substr(0, z.size() - 9));
     }},
    {"more after the stream", [](const std::string&, const std::vector<Chunk>& c) {
         return medStrom(c, strom(c) + "extra");
     }},
    {"in IDATs of 0 to 97 bytes", [](const std::string&, const std::vector<Chunk>& c) {
         // The sizes are used in turn until the stream ends, so IDATs of length 0 and 1 fall in
         // the middle of the data.
         return medStrom(c, strom(c), {5, 0, 1, 97, 13, 2});
     }},
    {"in IDATs of 0 to 97 bytes, one CRC wrong", [](const std::string&, const std::vector<Chunk>& c) {
         const std::string f = medStrom(c, strom(c), {5, 0, 1, 97, 13, 2});
         const std::vector<Chunk> d = chunks(f);
         // The list is read again from the new file because only chunks gives valid positions. The
         // IDAT halfway between the first and the last is the one damaged.
         const Chunk& k = d[(forsta(d, "IDAT") + sista(d, "IDAT")) / 2];
         return vand(f, k.pos + 8 + k.data.size() + 2, 0x80);
     }},
    {"an empty IDAT after the pixel data", [](const std::string&, const std::vector<Chunk>& c) {
         return medChunk(c, sista(c, "IDAT") + 1, {"IDAT", ""});
     }},
    {"IHDR again after the pixel data", [](const std::string&, const std::vector<Chunk>& c) {
         return medChunk(c, sista(c, "IDAT") + 1, c[0]);
     }},
    {"an unknown ancillary chunk before IHDR", [](const std::string&, const std::vector<Chunk>& c) {
         // The lower-case first letter makes the chunk ancillary, so a decoder that does not know
         // it may skip it. The same name in capitals further down is critical, which forbids that.
         return medChunk(c, 0, {"quIz", "abc"});
     }},
    {"a text chunk before IHDR", [](const std::string&, const std::vector<Chunk>& c) {
         return medChunk(c, 0, {"tEXt", std::string("a\0b", 3)});
     }},
    {"an unknown ancillary chunk before IDAT", [](const std::string&, const std::vector<Chunk>& c) {
         return medChunk(c, forsta(c, "IDAT"), {"quIz", "abc"});
     }},
    {"an unknown critical chunk before IDAT", [](const std::string&, const std::vector<Chunk>& c) {
         return medChunk(c, forsta(c, "IDAT"), {"QUIZ", "abc"});
     }},
    {"an unknown critical chunk after IDAT", [](const std::string&, const std::vector<Chunk>& c) {
         return medChunk(c, -1, {"QUIZ", "abc"});
     }},
    {"a chunk name with a digit", [](const std::string&, const std::vector<Chunk>& c) {
         return medChunk(c, forsta(c, "IDAT"), {"qu1z", "abc"});
     }},
    {"IHDR's filter method 1", [](const std::string&, const std::vector<Chunk>& c0) {
         std::vector<Chunk> c = c0;
         // Byte 11 of IHDR is the filter method, after depth, colour type and compression. PNG
         // defines only method 0.
         c[0].data[11] = 1;
         return fogaIhop(c);
     }},
    {"an empty PLTE before IDAT", [](const std::string&, const std::vector<Chunk>& c) {
         return medChunk(c, forsta(c, "IDAT"), {"PLTE", ""});
     }},
    {"a PLTE of 2 entries before IDAT", [](const std::string&, const std::vector<Chunk>& c) {
         // Applied only to files without a palette, so that the entry does not test a second PLTE
         // instead.
         return forsta(c, "PLTE") >= 0 ? std::string() : medChunk(c, forsta(c, "IDAT"), {"PLTE", "abcdef"});
     }},
    {"PLTE one entry short", [](const std::string&, const std::vector<Chunk>& c0) {
         std::vector<Chunk> c = c0;
         const int i = forsta(c, "PLTE");
         if (i < 0)
             return std::string();
         c[i].data.resize(c[i].data.size() - 3);
         return fogaIhop(c);
     }},
    {"PLTE of a length not a multiple of 3", [](const std::string&, const std::vector<Chunk>& c0) {
         std::vector<Chunk> c = c0;
         const int i = forsta(c, "PLTE");
         if (i < 0)
             return std::string();
         c[i].data.pop_back();
         return fogaIhop(c);
     }},
    {"tRNS before IDAT", [](const std::string&, const std::vector<Chunk>& c) {
         const int typ = (uint8_t)c[0].data[9];
         // The form depends on the colour type: two alpha bytes for an indexed picture, one 2-byte
         // value for grey, three such values for RGB.
         const std::string t = typ == 3 ? "\x10\x80" : typ == 0 ? std::string("\0\1", 2) : std::string(6, '\1');
         return typ == 4 || typ == 6 ? std::string() : medChunk(c, forsta(c, "IDAT"), {"tRNS", t});
     }},
    // The first pixel's colour (the same raw in every filter) made transparent; libpng compares
    // only the low byte of an 8-bit picture's tRNS values.
    {"tRNS of the first pixel's colour", [](const std::string&, const std::vector<Chunk>& c) {
         return trnsForsta(c, 0);
     }},
    {"tRNS of the first pixel's colour, the high bytes set", [](const std::string&, const std::vector<Chunk>& c) {
         return trnsForsta(c, 0x80);
     }},
    {"tRNS twice", [](const std::string&, const std::vector<Chunk>& c) {
         const std::string f = trnsForsta(c, 0);
         // f already has a tRNS in front of its first IDAT, so the second one lands between the
         // two. The chunks are parsed again because c does not contain the first.
         return f.empty() ? f : medChunk(chunks(f), forsta(chunks(f), "IDAT"), {"tRNS", std::string(6, '\0')});
     }},
    {"tRNS with a wrong CRC", [](const std::string&, const std::vector<Chunk>& c) {
         const std::string f = trnsForsta(c, 0);
         if (f.empty())
             return f;
         const std::vector<Chunk> d = chunks(f);
         const Chunk& k = d[forsta(d, "tRNS")];
         return vand(f, k.pos + 8 + k.data.size(), 1);
     }},
    {"tRNS, then a PLTE", [](const std::string&, const std::vector<Chunk>& c) {
         const std::string f = trnsForsta(c, 0);
         // PNG wants PLTE before tRNS; here they come the other way round. Indexed pictures are
         // left out, as they have a palette already.
         return f.empty() || (uint8_t)c[0].data[9] == 3 ? std::string()
                                                         : medChunk(chunks(f), forsta(chunks(f), "IDAT"), {"PLTE", "abcdef"});
     }},
};

// What an import left: its message, what it reported, and the window's picture, the palette
// and the display's colours.
struct Utfall {
    int nr = -1;
    pngInfoStruct info{};
    Lage lage;
};

// Describes the first difference found, or returns "" when both codecs did the same. The window
// and colours are compared for refused files too, since a refusal must leave both alike.
std::string skillnad(const Utfall& a, const Utfall& b)
{
    if (a.nr != b.nr)
        return "message " + std::to_string(a.nr) + " with libpng, " + std::to_string(b.nr) + " with the own";
    // What was reported is compared only for imported pictures; after a refusal it may differ
    // without counting as a fault.
    if (a.nr == 0 && memcmp(&a.info, &b.info, sizeof a.info) != 0)
        return "another header or count of colours";
    if (a.lage.fonster != b.lage.fonster) {
        int px = 0;
        for (size_t i = 0; i < a.lage.fonster.size(); i++)
            px += a.lage.fonster[i] != b.lage.fonster[i];
        return std::to_string(px) + " pixels differ";
    }
    if (a.lage.pal != b.lage.pal || a.lage.dac != b.lage.dac)
        return "the colours differ";
    return "";
}

// The reverse of lage: writes the recorded window, palette and display colours straight back,
// relying on rows of kWinSize bytes as lage stored them.
void stall(const Lage& l)
{
    for (int y = 0; y < kWinSize; y++)
        memcpy(&hostVram[(kWinY1 + y) * kScreenW + kWinX1], &l.fonster[(size_t)y * kWinSize], kWinSize);
    memcpy(gPal, l.pal.data(), sizeof gPal);
    memcpy(hostDac, l.dac.data(), sizeof hostDac);
}

Utfall importeraMed(int kodek, const std::string& namn, const Lage& start, const pngLasStruct& las = {})
{
    // Both codecs start from the same state, so whatever differs afterwards was caused by the
    // codec. Without this the second import would begin with the first one's picture and colours.
    stall(start);
    gPngKodek = kodek;
    Utfall u;
    // The reader is called directly, without the file name global and the scripts that ladda
    // needs.
    u.nr = gLasPNGFil(namn.c_str(), &u.info, las);
    u.lage = lage();
    // Goes back to libpng, the codec the tests outside PngKodekTest expect.
    gPngKodek = PNG_LIBPNG;
    return u;
}

// A picture of the colour type and depth a PNG stores, with ant colours (16-bit components
// where the file has 16 bits, grey levels the depth can hold) and an alpha channel.
struct Prov {
    int w, h;
    // kanaler runs from 1 for grey to 4 for RGB with alpha. maxval is 65535 for 16-bit pictures
    // and 255 for all others, also those of 1, 2 and 4 bits.
    int kanaler, maxval;
    std::vector<uint16_t> v;  // kanaler values a pixel
};

Prov prov(int w, int h, int typ, int djup, int ant)
{
    const bool gra = typ == 0 || typ == 4, alfa = typ == 4 || typ == 6;
    Prov p{w, h, (gra ? 1 : 3) + (alfa ? 1 : 0), djup == 16 ? 65535 : 255, {}};
    std::vector<std::array<uint16_t, 3>> farger;
    // The seed depends only on colour type and depth, so a picture is the same in each run and a
    // difference can be reproduced.
    uint32_t s = 12345u + (uint32_t)(typ * 100 + djup);
    // A linear congruential generator. The lowest 8 bits are shifted out because in such a
    // generator they repeat after short periods.
    auto slump = [&s] { return (s = s * 1103515245u + 12345u) >> 8; };
    for (int i = 0; i < ant; i++) {
        uint16_t c[3];
        for (uint16_t& k : c)
            k = (uint16_t)(djup == 16 ? slump() & 0xFFFF : slump() & 0xFF);
        // Spreads the levels so that they fit the depth exactly: at 2 bits the step is 85, giving
        // 0, 85, 170 and 255; at 4 bits it is 17. Other values would not survive being stored in
        // so few bits.
        if (gra && djup < 8)
            c[0] = (uint16_t)((i % (1 << djup)) * (255 / ((1 << djup) - 1)));
        if (gra)
            c[1] = c[2] = c[0];
        farger.push_back({c[0], c[1], c[2]});
    }
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const int i = (x * 3 + y * 5 + x * y) % ant;
            for (int k = 0; k < (gra ? 1 : 3); k++)
                p.v.push_back(farger[i][k]);
            // Alpha follows the pixel's colour values, which is the channel order PAM expects, and
            // is drawn from the whole range from 0 to maxval.
            if (alfa)
                p.v.push_back((uint16_t)(slump() % (p.maxval + 1)));
        }
    return p;
}

void skrivProv(const std::string& path, const Prov& p)
{
    // Indexed by the number of channels; there is no picture with 0 channels, so the first name is
    // only a placeholder.
    static const char* const kTyp[5] = {"", "GRAYSCALE", "GRAYSCALE_ALPHA", "RGB", "RGB_ALPHA"};
    std::string s = "P7\nWIDTH " + std::to_string(p.w) + "\nHEIGHT " + std::to_string(p.h) +
                    "\nDEPTH " + std::to_string(p.kanaler) + "\nMAXVAL " + std::to_string(p.maxval) +
                    "\nTUPLTYPE " + kTyp[p.kanaler] + "\nENDHDR\n";
    for (uint16_t v : p.v) {
        // PAM uses two bytes per value, the high one first, as soon as the maximum is above 255.
        if (p.maxval > 255)
            s += (char)(v >> 8);
        s += (char)v;
    }
    skrivFil(path, s);
}

// Each file as the program reads it (parameter 0) and as pxconv does (1): interlaced pictures
// of any size, transparent pixels as index 5.
class PngLasTest : public PngTest, public ::testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Las, PngLasTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == 0 ? "program" : "pxconv");
                         });

TEST_P(PngLasTest, OwnCodecTakesAndRefusesWhatLibpngDoes)
{
    // Left at its defaults the struct gives the program's own way of reading; the two fields set
    // below make the other one.
    pngLasStruct las;
    if (GetParam() == 1) {
        las.allaInterlace = 1;
        las.bakgrund = 5;
    }
    if (!harConvert())
        GTEST_SKIP() << "ImageMagick (convert) not installed";
    // These are all 15 combinations of colour type and bit depth that PNG allows. ant is the
    // number of colours asked for and stays within what the depth can hold.
    struct Typ {
        int typ, djup, ant;
    } typer[] = {{0, 1, 2},  {0, 2, 4},  {0, 4, 16}, {0, 8, 40}, {0, 16, 40},
                 {2, 8, 200}, {2, 16, 200}, {3, 1, 2}, {3, 2, 4}, {3, 4, 16},
                 {3, 8, 200}, {4, 8, 40}, {4, 16, 40}, {6, 8, 200}, {6, 16, 200}};
    // Among the sizes are rows that do not fill whole bytes at low depths, an interlaced picture
    // so small that some passes are empty, pictures taller and wider than the window area, and a
    // single pixel.
    struct Form {
        int w, h;
        bool interlace;
    } former[] = {{13, 7, false}, {10, 9, true}, {3, 2, true}, {21, 300, false}, {300, 4, false},
                  {1, 1, false}, {20, 256, true}};
    const Lage utgang = lage();
    int provade = 0, fel = 0;
    for (const Typ& t : typer)
        for (const Form& f : former) {
            if (f.w == 20 && t.typ != 3 && t.typ != 6)
                continue;  // too high to be interlaced: two kinds are enough
            const std::string vad = "colour type " + std::to_string(t.typ) + ", " + std::to_string(t.djup) +
                                    " bits, " + std::to_string(f.w) + " x " + std::to_string(f.h) +
                                    (f.interlace ? " interlaced" : "");
            SCOPED_TRACE(vad);
            // No more colours than pixels are asked for, so the 1 x 1 picture gets one.
            skrivProv("in.pam", prov(f.w, f.h, t.typ, t.djup, f.w * f.h < t.ant ? f.w * f.h : t.ant));
            const std::string arg = (f.interlace ? "-interlace PNG " : "") + std::string("-define png:bit-depth=") +
                                    std::to_string(t.djup) +
                                    (t.typ == 3 ? " PNG8:"
                                                : " -define png:color-type=" + std::to_string(t.typ) + " PNG:");
            ASSERT_TRUE(sh("convert in.pam " + arg + "im.png"));
            const std::string fil = lasFil("im.png");
            ASSERT_GE(fil.size(), 33u);
            ASSERT_EQ((uint8_t)fil[25], t.typ) << "ImageMagick chose another colour type";
            ASSERT_EQ((uint8_t)fil[24], t.djup) << "ImageMagick chose another bit depth";
            ASSERT_EQ(fil[28], f.interlace ? 1 : 0);
            const std::vector<Chunk> c = chunks(fil);
            // With an IDAT at index 1 or later there is a chunk in front of it. The changes in the
            // table take c[0] to be IHDR and index the first IDAT without checking.
            ASSERT_GE(forsta(c, "IDAT"), 1);
            std::vector<std::pair<std::string, std::string>> filer;
            for (const Andring& a : kAndringar)
                filer.emplace_back(a.vad, a.gor(fil, c));
            // Cut short, the files fail alike whichever way they are read.
            for (size_t n = 8, steg = fil.size() / 24 + 1; n < fil.size() && GetParam() == 0; n += steg)
                filer.emplace_back("cut at " + std::to_string(n), fil.substr(0, n));
            for (const auto& [andring, data] : filer) {
                if (data.empty())
                    continue;
                skrivFil("p.png", data);
                // The same file and the same starting state go through both codecs, libpng first,
                // and its result is what the own codec is measured against.
                const Utfall a = importeraMed(PNG_LIBPNG, "p.png", utgang, las),
                             b = importeraMed(PNG_EGEN, "p.png", utgang, las);
                provade++;
                const std::string s = skillnad(a, b);
                // Only the first 20 differences are printed, but fel counts them all, so the total
                // at the end is right.
                if (!s.empty() && fel++ < 20)
                    ADD_FAILURE() << andring << ": " << s;
                if (andring == std::string("as written")) {
                    // Two codecs that refused everything would also agree. The unchanged file must
                    // therefore import, except the 20 x 256 interlaced one, which the program's
                    // way of reading refuses with 529.
                    EXPECT_EQ(a.nr, f.w == 20 && las.allaInterlace == 0 ? 529 : 0) << "the picture itself";
                }
            }
        }
    EXPECT_EQ(fel, 0) << "of " << provade << " files";
}

// After the last row shown, zlib goes on through the compressed data that libpng has loaded
// (8192 bytes at a time, never beyond a chunk) as long as it needs no room for output: a fault
// there refuses the picture, a fault beyond it is never seen. Here the rows are stored blocks,
// and a block of the invalid type 3 follows row 254 at offset 8192 - 5 or 8192 of the data.
TEST_F(PngTest, BothCodecsStopReadingWhereLibpngStops)
{
    auto fil = [](int tomma, bool delad) {
        std::string z("\x78\x01", 2);
        // Writes a stored block: a zero byte for type 0 and not last, the length and its
        // complement with the low byte first, then the data. That is 5 bytes more than the data,
        // and an empty block adds 5 bytes without giving any output.
        auto lagrad = [&z](const std::string& d) {
            z += '\0';
            z += {(char)d.size(), (char)(d.size() >> 8), (char)~d.size(), (char)(~d.size() >> 8)};
            z += d;
        };
        // Empty blocks only move what follows. The 255 rows take 16 bytes each, 4080 in all, after
        // the 2-byte header, so 821 blocks put the fault at 2 + 4105 + 4080 = 8187 and 822 put it
        // at 8192.
        for (int i = 0; i < tomma; i++)
            lagrad("");
        for (int y = 0; y < 255; y++)
            lagrad('\0' + std::string(10, (char)(y % 7 * 30)));
        const size_t fel = z.size();
        z += '\x07';  // the last block, of type 3
        // 300 rows are declared, so row 254, the last one shown, is not the end of the picture and
        // the stream could be expected to go on.
        std::vector<Chunk> c = {{"IHDR", be32(10) + be32(300) + std::string("\x08\0\0\0\0", 5)}};
        if (delad) {
            // The border falls exactly before the faulty block, so it is in a chunk that need not
            // be loaded to finish row 254.
            c.push_back({"IDAT", z.substr(0, fel)});
            c.push_back({"IDAT", z.substr(fel)});
        } else {
            c.push_back({"IDAT", z});
        }
        c.push_back({"IEND", ""});
        return std::pair(fogaIhop(c), fel);
    };
    struct Fall {
        const char* vad;
        int tomma;
        bool delad;
        int nr;
    } fall[] = {
        {"the fault in the piece loaded", 821, false, 528},
        {"the fault just beyond it", 822, false, 0},
        {"the fault in the next IDAT", 0, true, 0},
        {"the fault after the last row, no piece boundary near", 0, false, 528},
    };
    const Lage utgang = lage();
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.vad);
        const auto [data, fel] = fil(f.tomma, f.delad);
        // Confirms the arithmetic that the first two cases rest on: 8187 is the fifth byte from
        // the end of the first 8192, and 8192 is the first byte after them.
        if (f.tomma > 0) {
            ASSERT_EQ(fel, f.tomma == 821 ? 8187u : 8192u);
        }
        skrivFil("p.png", data);
        EXPECT_EQ(importeraMed(PNG_LIBPNG, "p.png", utgang).nr, f.nr) << "libpng";
        EXPECT_EQ(importeraMed(PNG_EGEN, "p.png", utgang).nr, f.nr) << "the own codec";
    }
}

TEST_F(PngTest, LibpngReadsWhatTheOwnCodecWritesExactly)
{
    struct Fall {
        const char* vad;
        int w, h;
        int (*pix)(int x, int y);
        // Also passed to savePNG, which is expected to store alpha 0 for this entry in a tRNS
        // chunk.
        int genomskinlig;  // the transparent entry, -1 none
    } fall[] = {
        {"one pixel", 1, 1, [](int, int) { return 77; }, -1},
        {"a column, entry 0 transparent", 1, 255, [](int, int y) { return y * 7 % 256; }, 0},
        {"a row, entry 255 transparent", 255, 1, [](int x, int) { return x; }, 255},
        {"noise, entry 7 transparent", 37, 23, [](int x, int y) { return (int)((x * 2654435761u ^ y * 40503u) >> 7) % 256; }, 7},
        {"long runs", 255, 255, [](int x, int y) { return (x / 100 + y / 50) % 3; }, -1},
        // Rows that repeat 128 rows down are the farthest a match may reach back (32768 bytes),
        // 129 rows down just beyond.
        {"rows repeating at 32768 bytes", 255, 255, [](int x, int y) { return (x * 31 + (y % 128) * 17) % 256; }, -1},
        {"rows repeating just beyond", 255, 255, [](int x, int y) { return (x * 31 + (y % 129) * 17) % 256; }, -1},
    };
    for (int i = 0; i < 256; i++)
        gPal[i] = {(uint8_t)(i % 64), (uint8_t)(63 - i / 4), (uint8_t)(i * 7 % 64)};
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.vad);
        gHideMouse();
        for (int y = 0; y < f.h; y++)
            for (int x = 0; x < f.w; x++)
                putpixel(kWinX1 + x, kWinY1 + y, f.pix(x, y));
        gShowMouse();
        snprintf(gFilhName, sizeof gFilhName, "egen.png");
        // Only the writing is done by the own codec. It is switched back at once, before the
        // ASSERT that could leave the test.
        gPngKodek = PNG_EGEN;
        const int r = savePNG(kWinX1, kWinY1, kWinX1 + f.w - 1, kWinY1 + f.h - 1, f.genomskinlig);
        gPngKodek = PNG_LIBPNG;
        ASSERT_EQ(r, 0);

        // libpng itself, strictly: any warning counts.
        FILE* fp = fopen("egen.png", "rb");
        ASSERT_NE(fp, nullptr);
        // The two handlers jump back with 1 for an error and 2 for a warning, so the value of hopp
        // tells which it was. Neither may return normally if a mere warning is to fail the test.
        png_structp png = png_create_read_struct(
            PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
            [](png_structp p, png_const_charp) { png_longjmp(p, 2); });
        png_infop info = png_create_info_struct(png);
        // Declared before setjmp, so that a jump back does not pass over the construction or
        // destruction of the vector.
        std::vector<uint8_t> rader((size_t)f.w * f.h);
        int antPal = 0;
        png_colorp plte = nullptr;
        uint32_t w = 0, h = 0;
        int djup = 0, typ = 0, inter = -1, antTrans = 0;
        png_bytep trans = nullptr;
        const int hopp = setjmp(png_jmpbuf(png));
        if (hopp == 0) {
            png_init_io(png, fp);
            png_read_info(png, info);
            png_get_IHDR(png, info, &w, &h, &djup, &typ, &inter, nullptr, nullptr);
            png_get_PLTE(png, info, &plte, &antPal);
            png_get_tRNS(png, info, &trans, &antTrans, nullptr);
            // The second condition keeps a wrong height in the file from writing beyond rader; the
            // height itself is checked afterwards.
            for (uint32_t y = 0; y < h && y < (uint32_t)f.h; y++)
                png_read_row(png, rader.data() + (size_t)y * f.w, nullptr);
            // Reads on to IEND, so faults after the last row, such as a bad checksum, are noticed
            // as well.
            png_read_end(png, info);
        }
        EXPECT_EQ(hopp, 0) << "libpng found a fault";
        EXPECT_EQ(w, (uint32_t)f.w);
        EXPECT_EQ(h, (uint32_t)f.h);
        EXPECT_EQ(djup, 8);
        EXPECT_EQ(typ, PNG_COLOR_TYPE_PALETTE);
        EXPECT_EQ(inter, PNG_INTERLACE_NONE);
        ASSERT_EQ(antPal, 256);
        int felPal = 0, felPix = 0;
        for (int i = 0; i < 256; i++) {
            const palStruct& c = gPal[i];
            felPal += plte[i].red != 4 * c.r + c.r % 4 || plte[i].green != 4 * c.g + c.g % 4 ||
                      plte[i].blue != 4 * c.b + c.b % 4;
        }
        for (int y = 0; y < f.h; y++)
            for (int x = 0; x < f.w; x++)
                felPix += rader[(size_t)y * f.w + x] != f.pix(x, y);
        EXPECT_EQ(felPal, 0) << "palette entries that differ";
        // Opaque up to the transparent entry, which ends the tRNS; none without.
        ASSERT_EQ(antTrans, f.genomskinlig + 1) << "tRNS entries";
        for (int i = 0; i < antTrans; i++)
            EXPECT_EQ(trans[i], i == f.genomskinlig ? 0 : 255) << "alpha of entry " << i;
        EXPECT_EQ(felPix, 0) << "pixels that differ";
        png_destroy_read_struct(&png, &info, nullptr);
        fclose(fp);
        if (strcmp(f.vad, "long runs") == 0) {
            // The picture has 65025 pixels and the palette alone takes 768 bytes, so a file below
            // 4000 bytes shows that repeats are really found.
            EXPECT_LT(lasFil("egen.png").size(), 4000u) << "repeats are packed";
        }
    }
}

// [SECTION] dialogs

// Script: the file manager's name field emptied and name typed into it.
std::string skrivNamn(const std::string& namn)
{
    // The field may already hold a proposed name. End puts the cursor after it, and as many
    // backspaces as the field is long empty it whatever its length.
    std::string s = "click 60 226\nkey end\n";
    for (int i = 0; i < kFilhEditLen; i++)
        s += "key backspace\n";
    return s + "type " + namn + "\nkey enter\n";
}

// The clicks fall inside the buttons that radioVisas looks for: y = 84 in the PNG button at 77 to
// 91, y = 64 in the BMP button at 57 to 71.
const std::string kPngRadio = "click 220 84\n", kBmpRadio = "click 220 64\n";
const std::string kOkej = "click 320 328\n";

TEST_F(PngTest, ImportDialogOffersPngAndRemembersIt)
{
    skrivFil("pic.png", handPng(3, 2, {{252, 0, 0}, {0, 252, 0}, {0, 0, 252}}, {0, 1, 2, 2, 1, 0}));
    // Two scripts, because the dialog must come to a wait after the click on PNG: the second
    // recorded screen is then the one with PNG marked.
    spela({kPngRadio, skrivNamn("pic.png") + kOkej}, [] { importera(); return 0; });
    ASSERT_EQ(skarmarVidVantan.size(), 2u);
    EXPECT_TRUE(radioVisas(skarmarVidVantan[0], 57, "BMP Win.Bitmap", 1)) << "BMP first of all";
    EXPECT_TRUE(radioVisas(skarmarVidVantan[0], 77, "PNG Bild", 0));
    EXPECT_EQ(filter[0], "*.BMP");
    EXPECT_TRUE(radioVisas(skarmarVidVantan[1], 57, "BMP Win.Bitmap", 0));
    EXPECT_TRUE(radioVisas(skarmarVidVantan[1], 77, "PNG Bild", 1));
    EXPECT_EQ(filter[1], "*.PNG");
    EXPECT_EQ(importFormat, IMPEXP_PNG);
    EXPECT_STREQ(gImpExpName, "pic.png");
    // The third pixel of the second row has index 0 and that of the first row index 2, whose blue
    // 252 becomes 63 in 6 bits.
    EXPECT_EQ(vram(kWinX1 + 2, kWinY1 + 1), 0);
    EXPECT_EQ(vram(kWinX1 + 2, kWinY1), 2);
    EXPECT_EQ(gPal[2].b, 63);

    // Opened again: PNG chosen, its pattern and the name proposed; "Öppna" imports again.
    skrivFil("pic.png", handPng(2, 1, {{4, 8, 12}, {16, 20, 24}}, {1, 1}));
    spela({kOkej}, [] { importera(); return 0; });
    ASSERT_GE(skarmarVidVantan.size(), 1u);
    EXPECT_TRUE(radioVisas(skarmarVidVantan[0], 57, "BMP Win.Bitmap", 0));
    EXPECT_TRUE(radioVisas(skarmarVidVantan[0], 77, "PNG Bild", 1));
    EXPECT_EQ(filter[0], "*.PNG");
    EXPECT_EQ(vram(kWinX1, kWinY1), 1);
    EXPECT_EQ(vram(kWinX1 + 2, kWinY1), 0);

    // A refused file: its message, the dialog again; back to BMP, then "Avbryt".
    skrivFil("trasig.png", "\x89PNG\r\n\x1a\n");
    const Lage fore = lage();
    // Four waits: the dialog, the message, the dialog again, and the dialog after the click on
    // BMP. The recorded screens and filter are numbered accordingly.
    spela({skrivNamn("trasig.png") + kOkej, "key enter\n", kBmpRadio, "click 260 328\n"},
          [] { importera(); return 0; });
    EXPECT_TRUE(lage() == fore);
    ASSERT_EQ(skarmarVidVantan.size(), 4u);
    EXPECT_TRUE(visarText(skarmarVidVantan[1], 51, 57, "Filen har felaktig PNG data!"));
    EXPECT_TRUE(radioVisas(skarmarVidVantan[2], 77, "PNG Bild", 1)) << "the dialog again, PNG kept";
    EXPECT_EQ(filter[3], "*.BMP");
    // The chosen format is kept even though the dialog was cancelled.
    EXPECT_EQ(importFormat, IMPEXP_BMP);
    EXPECT_STREQ(gImpExpName, "pic.png") << "a refused file is not remembered";
}

TEST_F(PngTest, ExportDialogWritesThePngAndRemembersIt)
{
    gHideMouse();
    for (int y = 0; y < 4; y++)
        for (int x = 0; x < 6; x++)
            putpixel(kWinX1 + 10 + x, kWinY1 + 20 + y, 200 + x + y);
    gShowMouse();
    // Coordinates relative to the window with both corners included, so the clip is 6 wide and 4
    // high, exactly the pixels drawn above.
    int x1 = 10, y1 = 20, x2 = 15, y2 = 23;
    gGetClipImage(&x1, &y1, &x2, &y2);
    const Lage fore = lage();
    // The name is typed without an extension on purpose; the dialog has to add the one that
    // belongs to the chosen format.
    spela({kPngRadio, skrivNamn("klipp") + kOkej}, [] { exportera(); return 0; });
    EXPECT_TRUE(lage() == fore) << "the window's picture is back";
    ASSERT_EQ(skarmarVidVantan.size(), 2u);
    EXPECT_TRUE(radioVisas(skarmarVidVantan[0], 77, "PNG Bild", 0));
    EXPECT_TRUE(radioVisas(skarmarVidVantan[1], 77, "PNG Bild", 1));
    EXPECT_EQ(exportFormat, IMPEXP_PNG);
    EXPECT_STREQ(gImpExpName, "klipp.PNG") << "the extension of the format";
    const std::string fil = lasFil("klipp.PNG");
    ASSERT_GE(fil.size(), 33u);
    EXPECT_EQ(fil.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Width and height are the first 8 bytes of the IHDR data, at offset 16: the size of the clip
    // and not of the window.
    EXPECT_EQ(fil.substr(16, 8), be32(6) + be32(4));

    // Opened again: PNG chosen and its extension given to a typed name.
    spela({"key esc\n"}, [] { exportera(); return 0; });
    ASSERT_GE(skarmarVidVantan.size(), 1u);
    EXPECT_TRUE(radioVisas(skarmarVidVantan[0], 57, "BMP Win.Bitmap", 0));
    EXPECT_TRUE(radioVisas(skarmarVidVantan[0], 77, "PNG Bild", 1));
    EXPECT_STREQ(autoExt, ".PNG");
}

}  // namespace
