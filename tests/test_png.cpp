// PNG import and export, called in process on the headless host in a scratch directory, with
// ImageMagick as the peer: files it writes in every colour type import pixel-exact, the files
// we write read back in it with the same pixels and colours, every refusal leaves picture and
// colours as they were, and the dialogs offer and remember the format.
#include <gtest/gtest.h>

#include <unistd.h>
#include <zlib.h>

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

std::vector<std::string> filter;  // the file manager's pattern at each wait

using Rgb = std::array<uint8_t, 3>;

std::string lasFil(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void skrivFil(const std::string& path, const std::string& data)
{
    std::ofstream(path, std::ios::binary) << data;
}

bool sh(const std::string& cmd) { return std::system(cmd.c_str()) == 0; }

int vram(int x, int y) { return hostVram[y * kScreenW + x]; }

// [SECTION] pictures: Bild, skrivPam, lasPpm, chunk, png

// A picture as RGBA, one value per pixel; grey pictures have r = g = b.
struct Bild {
    int w = 0, h = 0;
    std::vector<Rgb> px;
    std::vector<uint8_t> alfa;
    Rgb at(int x, int y) const { return px[(size_t)y * w + x]; }
};

// Colour number i as 8-bit RGB, distinct in the palette's 6 bits for i < 2^18.
Rgb farg(int i) { return {(uint8_t)((i & 63) << 2 | 1), (uint8_t)((i >> 6 & 63) << 2 | 2),
                          (uint8_t)((i >> 12 & 63) << 2 | 3)}; }
Rgb gra(int i) { return {(uint8_t)(i * 17), (uint8_t)(i * 17), (uint8_t)(i * 17)}; }

// w x h pixels of ant colours, each of them used; grey ones have at most 16 levels.
Bild bild(int w, int h, int ant, bool grey)
{
    Bild b;
    b.w = w;
    b.h = h;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const int i = (x * 3 + y * 5 + x * y) % ant;
            b.px.push_back(grey ? gra(i) : farg(i));
            b.alfa.push_back((uint8_t)(255 - (x * 40 + y) % 256));
        }
    for (int i = 0; i < ant && i < w * h; i++)
        b.px[i] = grey ? gra(i) : farg(i);
    return b;
}

void skrivPam(const std::string& path, const Bild& b, bool alfa)
{
    std::string s = "P7\nWIDTH " + std::to_string(b.w) + "\nHEIGHT " + std::to_string(b.h) +
                    "\nDEPTH " + (alfa ? "4" : "3") + "\nMAXVAL 255\nTUPLTYPE " +
                    (alfa ? "RGB_ALPHA" : "RGB") + "\nENDHDR\n";
    for (size_t i = 0; i < b.px.size(); i++) {
        s += std::string{(char)b.px[i][0], (char)b.px[i][1], (char)b.px[i][2]};
        if (alfa)
            s += (char)b.alfa[i];
    }
    skrivFil(path, s);
}

bool lasPpm(const std::string& path, Bild& b)
{
    const std::string s = lasFil(path);
    std::istringstream in(s);
    std::string magi;
    int max = 0;
    in >> magi >> b.w >> b.h >> max;
    if (magi != "P6" || max != 255)
        return false;
    in.get();
    const size_t at = (size_t)in.tellg();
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
    for (size_t p = 8; p + 12 <= fil.size();) {
        const uint32_t n = (uint8_t)fil[p] << 24 | (uint8_t)fil[p + 1] << 16 |
                           (uint8_t)fil[p + 2] << 8 | (uint8_t)fil[p + 3];
        if (fil.compare(p + 4, 4, typ) == 0)
            return fil.substr(p + 8, n);
        p += 12 + n;
    }
    return "";
}

std::string be32(uint32_t v)
{
    return {(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v};
}

std::string pngChunk(const std::string& typ, const std::string& data)
{
    const std::string td = typ + data;
    return be32((uint32_t)data.size()) + td +
           be32((uint32_t)crc32(0, (const Bytef*)td.data(), (uInt)td.size()));
}

// An 8-bit indexed PNG put together by hand, so that it may say what no encoder writes.
std::string handPng(int w, int h, const std::vector<Rgb>& plte, const std::vector<uint8_t>& pix)
{
    std::string ihdr = be32(w) + be32(h) + std::string("\x08\x03\0\0\0", 5);
    std::string plt, rader;
    for (const Rgb& c : plte)
        plt += std::string{(char)c[0], (char)c[1], (char)c[2]};
    for (int y = 0; y < h; y++)
        rader += '\0' + std::string((const char*)&pix[(size_t)y * w], w);
    std::vector<Bytef> z(compressBound((uLong)rader.size()));
    uLongf zn = (uLongf)z.size();
    compress(z.data(), &zn, (const Bytef*)rader.data(), (uLong)rader.size());
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", ihdr) + pngChunk("PLTE", plt) +
           pngChunk("IDAT", std::string((const char*)z.data(), zn)) + pngChunk("IEND", "");
}

// [SECTION] fixture

// Window area, palette and display palette: what a failed import must leave as it was.
struct Lage {
    std::vector<uint8_t> fonster, pal, dac;
    bool operator==(const Lage&) const = default;
};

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

// Whether the screen s shows the radio button at (210, y) with label text, marked or not:
// the button drawn anew over the same background must leave s as it is.
bool radioVisas(const std::vector<uint8_t>& s, int y, const char* text, int markerad)
{
    knappStruct k = {210, (int16_t)y, 14, text, 0, 2, 0, 1, (uint8_t)markerad, 0, 1};
    const int x2 = 210 + 16 + 14 * 8 + 8;
    gHideMouse();
    for (int j = y; j < y + 15; j++)
        memcpy(&hostVram[j * kScreenW + 210], &s[j * kScreenW + 210], x2 - 210 + 1);
    ritaKnapp(&k);
    bool lika = true;
    for (int j = y; j < y + 15; j++)
        lika = lika && memcmp(&hostVram[j * kScreenW + 210], &s[j * kScreenW + 210], x2 - 210 + 1) == 0;
    gShowMouse();
    return lika;
}

class PngTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string start;
    optionsStruct sparadeOptions{};

    void SetUp() override
    {
        char b[4096];
        start = getcwd(b, sizeof b);
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess(spelaNastaSteg));
        gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
        gSetStartPalette();
        gInitPal();
        gSetAllRGB();
        gInitWinVar();
        gInitRKVar();
        gDriveInfo = 4;
        gImpExpName[0] = '\0';
        importFormat = exportFormat = IMPEXP_BMP;
        gMoveMousePos(100, 450);
        gShowMouse();
        sparadeOptions = gOptions;
        gOptions.importWarn = 0;
        skarmarVidVantan.clear();
        filter.clear();
        vidVarjeVantan = [] { filter.emplace_back(filhant.filter); };
        stegKvar.clear();
        // A picture in the window that an import must replace or leave.
        gHideMouse();
        for (int y = kWinY1; y <= kWinY2; y++)
            for (int x = kWinX1; x <= kWinX2; x++)
                putpixel(x, y, 100 + (x + y) % 50);
        gShowMouse();
    }
    void TearDown() override
    {
        gSafeFileFull = 0;
        gOptions = sparadeOptions;
        importFormat = exportFormat = IMPEXP_BMP;
        gCloseAllWindows();
        while (mouseShowFlag >= 0)
            gHideMouse();
        stangInprocess();
        EXPECT_EQ(chdir(start.c_str()), 0);
    }

    // Runs f with the scripts played one per settle (a dialog waiting for the user).
    template <class F>
    static auto spela(std::vector<std::string> scripts, F f)
    {
        stegKvar.assign(scripts.begin(), scripts.end());
        skarmarVidVantan.clear();
        filter.clear();
        decltype(f()) r{};
        try {
            r = f();
        } catch (const SkriptSlut&) {
            ADD_FAILURE() << "waited for more than the script gave";
        }
        return r;
    }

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
        std::vector<palStruct> vantad;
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
                    fel += 3 * v + 2 >= (int)plte.size() || (uint8_t)plte[3 * v] != c[0] ||
                           (uint8_t)plte[3 * v + 1] != c[1] || (uint8_t)plte[3 * v + 2] != c[2];
                    continue;
                }
                const palStruct p = {(uint8_t)(c[0] >> 2), (uint8_t)(c[1] >> 2), (uint8_t)(c[2] >> 2)};
                int nr = 0;
                while (nr < (int)vantad.size() && memcmp(&vantad[nr], &p, 3) != 0)
                    nr++;
                if (nr == (int)vantad.size())
                    vantad.push_back(p);
                fel += v != nr;
            }
        EXPECT_EQ(fel, 0) << "pixels that differ";
        for (int i = 0; i < 256; i++) {
            const uint8_t* gammal = &fore.pal[3 * i];
            const palStruct v = i < (int)vantad.size() ? vantad[i]
                                                       : palStruct{gammal[0], gammal[1], gammal[2]};
            EXPECT_TRUE(gPal[i].r == v.r && gPal[i].g == v.g && gPal[i].b == v.b) << "entry " << i;
            EXPECT_TRUE(hostDac[i][0] == v.r && hostDac[i][1] == v.g && hostDac[i][2] == v.b)
                << "display entry " << i;
        }
    }
};

bool harConvert() { return sh("command -v convert >/dev/null 2>&1"); }

// [SECTION] import

TEST_F(PngTest, ImportsWhatImageMagickWritesPixelExact)
{
    if (!harConvert())
        GTEST_SKIP() << "ImageMagick (convert) not installed";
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
        ASSERT_GE(fil.size(), 33u);
        ASSERT_EQ((uint8_t)fil[25], f.typ) << "ImageMagick chose another colour type";
        ASSERT_EQ((uint8_t)fil[24], f.djup) << "ImageMagick chose another bit depth";
        ASSERT_EQ(fil[28], strstr(f.argument, "-interlace") != nullptr ? 1 : 0) << "interlace";
        // The colours as ImageMagick itself reads its file, transparency left aside.
        Bild ref;
        ASSERT_TRUE(sh("convert im.png -alpha off -depth 8 ref.ppm"));
        ASSERT_TRUE(lasPpm("ref.ppm", ref));
        ASSERT_EQ(ref.w, f.b.w);
        const Lage fore = lage();
        ASSERT_EQ(ladda("im.png"), 0);
        EXPECT_TRUE(skarmarVidVantan.empty()) << "a dialog was shown";
        kollaImport(ref, f.typ == 3 ? chunk(fil, "PLTE") : "", fore);
    }
}

TEST_F(PngTest, ColoursAreCountedInThePartShown)
{
    // 256 colours in the top-left 255 x 255, a new colour in every pixel beyond.
    Bild b;
    b.w = 270;
    b.h = 258;
    for (int y = 0; y < b.h; y++)
        for (int x = 0; x < b.w; x++)
            b.px.push_back(farg(x < 255 && y < 255 ? (x + y) % 256 : 1000 + y * b.w + x));
    std::string rader;
    for (int y = 0; y < b.h; y++) {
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
    kollaImport(b, "", fore);
}

TEST_F(PngTest, RefusesWhatItCannotReadAndLeavesEverythingAsItWas)
{
    if (!harConvert())
        GTEST_SKIP() << "ImageMagick (convert) not installed";
    skrivPam("manga.pam", bild(20, 20, 257, false), false);
    ASSERT_TRUE(sh("convert manga.pam -define png:color-type=2 PNG:manga.png"));
    skrivPam("fa.pam", bild(64, 64, 200, false), false);
    ASSERT_TRUE(sh("convert fa.pam -define png:color-type=2 PNG:bra.png"));
    // Interlaced and one row higher than the window area: its top rows come only with the
    // last pass.
    skrivPam("hog.pam", bild(20, 256, 200, false), false);
    ASSERT_TRUE(sh("convert hog.pam -define png:color-type=3 -interlace PNG PNG:inter.png"));
    skrivFil("bred.png", handPng(40000, 1, {{0, 0, 0}}, std::vector<uint8_t>(40000)));
    const std::string bra = lasFil("bra.png");
    ASSERT_EQ(lasFil("inter.png")[28], 1) << "not interlaced";
    std::string crc = bra;
    const size_t idat = bra.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    crc[idat + 40] = (char)(crc[idat + 40] ^ 0x10);
    {
        FILE* f = fopen("jatte.png", "wb");
        ASSERT_NE(f, nullptr);
        fwrite(bra.data(), 1, bra.size(), f);
        ASSERT_EQ(ftruncate(fileno(f), (16L << 20) + 1), 0);
        fclose(f);
    }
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
    skrivFil("tom.png", "");
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.vad);
        if (!f.fil.empty())
            skrivFil(f.namn, f.fil);
        const Lage fore = lage();
        EXPECT_EQ(ladda(f.namn), f.nr);
        EXPECT_TRUE(lage() == fore) << "picture or colours changed";
        ASSERT_EQ(skarmarVidVantan.size(), 1u);
        EXPECT_TRUE(visarText(skarmarVidVantan[0], 51, 57, f.rad1));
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
TEST_F(PngTest, OnlyTheRowsShownAreDecoded)
{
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
    ref.h = 255;
    kollaImport(ref, plteBytes, fore);
}

// [SECTION] export

TEST_F(PngTest, ImageMagickReadsTheExportedFile)
{
    if (!harConvert())
        GTEST_SKIP() << "ImageMagick (convert) not installed";
    for (int i = 0; i < 256; i++)
        gPal[i] = {(uint8_t)(i % 64), (uint8_t)(i == 7 ? 33 : 63 - i % 64), (uint8_t)(i / 4)};
    for (int w : {1, 4, 255}) {
        SCOPED_TRACE(w);
        const int h = w == 255 ? 255 : 3;
        gHideMouse();
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                putpixel(kWinX1 + x, kWinY1 + y, (x * 7 + y * 31) % 256);
        gShowMouse();
        snprintf(gFilhName, sizeof gFilhName, "ut.png");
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

TEST_F(PngTest, ExportedFileImportsBackExactly)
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
    ASSERT_EQ(savePNG(450, 60, 456, 68), 0);
    for (palStruct& c : gPal)
        c = {1, 1, 1};
    gSetAllRGB();
    ASSERT_EQ(ladda("rund.png"), 0);
    EXPECT_EQ(memcmp(gPal, fore.pal.data(), sizeof gPal), 0) << "all 256 entries back";
    int fel = 0;
    for (int y = 0; y < 255; y++)
        for (int x = 0; x < 255; x++)
            fel += vram(kWinX1 + x, kWinY1 + y) != (x < 7 && y < 9 ? (x * 37 + y * 11) % 256 : 0);
    EXPECT_EQ(fel, 0);
}

TEST_F(PngTest, FailedExportLeavesNoFileBehind)
{
    skrivFil("ut.png", "old");
    snprintf(gFilhName, sizeof gFilhName, "ut.png");
    gSafeFileFull = 1;
    EXPECT_EQ(spela({"key esc\n"}, [] { return savePNG(400, 100, 404, 104); }), 2);
    ASSERT_EQ(skarmarVidVantan.size(), 1u);
    EXPECT_TRUE(visarText(skarmarVidVantan[0], 51, 67, "- Troligen \x84r det f\x94r lite ledigt"));
    EXPECT_EQ(lasFil("ut.png"), "old");
    gSafeFileFull = 0;

    snprintf(gFilhName, sizeof gFilhName, "saknas/ut.png");
    EXPECT_EQ(spela({"key esc\n"}, [] { return savePNG(400, 100, 404, 104); }), 1);
    ASSERT_EQ(skarmarVidVantan.size(), 1u);
    EXPECT_TRUE(visarText(skarmarVidVantan[0], 51, 57, "Kunde ej spara filen!"));
    EXPECT_TRUE(sh("test \"$(ls -A)\" = ut.png")) << "a temporary file was left";
}

// [SECTION] dialogs

// Script: the file manager's name field emptied and name typed into it.
std::string skrivNamn(const std::string& namn)
{
    std::string s = "click 60 226\nkey end\n";
    for (int i = 0; i < kFilhEditLen; i++)
        s += "key backspace\n";
    return s + "type " + namn + "\nkey enter\n";
}

const std::string kPngRadio = "click 220 84\n", kBmpRadio = "click 220 64\n";
const std::string kOkej = "click 320 328\n";

TEST_F(PngTest, ImportDialogOffersPngAndRemembersIt)
{
    skrivFil("pic.png", handPng(3, 2, {{252, 0, 0}, {0, 252, 0}, {0, 0, 252}}, {0, 1, 2, 2, 1, 0}));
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
    spela({skrivNamn("trasig.png") + kOkej, "key enter\n", kBmpRadio, "click 260 328\n"},
          [] { importera(); return 0; });
    EXPECT_TRUE(lage() == fore);
    ASSERT_EQ(skarmarVidVantan.size(), 4u);
    EXPECT_TRUE(visarText(skarmarVidVantan[1], 51, 57, "Filen har felaktig PNG data!"));
    EXPECT_TRUE(radioVisas(skarmarVidVantan[2], 77, "PNG Bild", 1)) << "the dialog again, PNG kept";
    EXPECT_EQ(filter[3], "*.BMP");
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
    int x1 = 10, y1 = 20, x2 = 15, y2 = 23;
    gGetClipImage(&x1, &y1, &x2, &y2);
    const Lage fore = lage();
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
    EXPECT_EQ(fil.substr(16, 8), be32(6) + be32(4));

    // Opened again: PNG chosen and its extension given to a typed name.
    spela({"key esc\n"}, [] { exportera(); return 0; });
    ASSERT_GE(skarmarVidVantan.size(), 1u);
    EXPECT_TRUE(radioVisas(skarmarVidVantan[0], 57, "BMP Win.Bitmap", 0));
    EXPECT_TRUE(radioVisas(skarmarVidVantan[0], 77, "PNG Bild", 1));
    EXPECT_STREQ(autoExt, ".PNG");
}

}  // namespace
