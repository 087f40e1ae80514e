// pxconv, the command-line converter, run as a subprocess beside build/pixora: every
// conversion there and back to the same bytes, PX files equal to those of the program's own
// PX writer (run in process for the same objects), unpacking, what info tells, refusals of
// damaged inputs with status 1 and bad arguments with status 2; then what a script relies
// on: the option conventions, the batch form, info --json, interlaced and transparent PNGs,
// and text exports that compile as they are.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "files/filhant.h"
#include "host/host.h"
#include "palette/palette.h"
#include "project/prjhant.h"
#include "project/projekt.h"
#include "project/pxfil.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::string;

Bytes w16(unsigned v) { return Bytes{(char)(v & 255), (char)(v >> 8 & 255)}; }
Bytes w32(unsigned v) { return w16(v & 0xFFFF) + w16(v >> 16); }

Bytes lasFil(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    if (!f) return "<missing>";
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

void skrivFil(const std::string& path, const Bytes& b)
{
    std::ofstream(path, std::ios::binary) << b;
}

struct KorStruct {
    int status = -1;
    std::string ut, fel;  // stdout, stderr
};

// Runs build/pxconv with args (a shell word list) in cwd, standard input from in (a path
// relative to cwd), its files no larger than filGrans bytes when that is not negative (the
// disk is full there). A run that waits for more than 20 seconds ends with status 124.
KorStruct pxconv(const std::string& args, const std::string& cwd, const std::string& in = "",
                 long filGrans = -1)
{
    const std::string bin = (fs::path(PIXORA_BIN).parent_path() / "pxconv").string();
    const std::string cmd = "cd '" + cwd + "' && timeout 20 '" + bin + "' " + args + " >'" + cwd +
                            "/.ut' 2>'" + cwd + "/.fel' <'" + (in.empty() ? "/dev/null" : in) + "'";
    KorStruct k;
    const pid_t pid = fork();
    if (pid == 0) {
        if (filGrans >= 0) {
            const rlimit r = {(rlim_t)filGrans, (rlim_t)filGrans};
            setrlimit(RLIMIT_FSIZE, &r);
            signal(SIGXFSZ, SIG_IGN);
        }
        execl("/bin/sh", "sh", "-c", cmd.c_str(), (char*)nullptr);
        _exit(127);
    }
    int st = 0;
    if (pid < 0 || waitpid(pid, &st, 0) != pid)
        return k;
    k.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    k.ut = lasFil(cwd + "/.ut");
    k.fel = lasFil(cwd + "/.fel");
    return k;
}

// ==== The test picture: 7 x 5 pixels (rows padded to 8 in a BMP), 256 distinct colours

constexpr int kW = 7, kH = 5;
int pixel(int x, int y) { return 1 + (x * 7 + y * 31) % 250; }
int komp(int i, int c) { return (i * (5 + 6 * c) + c) % 64; }  // component c of colour i, 0..63

// As the program's BMP export writes it, so that a picture converted there and back gives
// exactly these bytes.
Bytes bildBMP()
{
    const unsigned rad = (kW + 3) & ~3u, sizeImage = rad * kH;
    Bytes b = "BM" + w32(1078 + sizeImage) + w32(0) + w32(1078);
    b += w32(40) + w32(kW) + w32(kH) + w16(1) + w16(8) + w32(0) + w32(sizeImage) + w32(0) +
         w32(0) + w32(0) + w32(0);
    for (int i = 0; i < 256; i++) {
        for (int c = 2; c >= 0; c--) b += (char)(4 * komp(i, c) + komp(i, c) % 4);
        b += '\0';
    }
    for (int y = kH - 1; y >= 0; y--)
        for (unsigned x = 0; x < rad; x++) b += (char)(x < (unsigned)kW ? pixel((int)x, y) : 0);
    return b;
}

Bytes farger()
{
    Bytes b;
    for (int i = 0; i < 256; i++)
        for (int c = 0; c < 3; c++) b += (char)komp(i, c);
    return b;
}

// The pixels in scan order typ.
Bytes skannade(int typ)
{
    Bytes b;
    const int yttre = typ <= 1 ? kH : kW, inre = typ <= 1 ? kW : kH;
    for (int a = 0; a < yttre; a++)
        for (int i = 0; i < inre; i++) {
            switch (typ) {
                case 0: b += (char)pixel(i, a); break;
                case 1: b += (char)pixel(i, kH - 1 - a); break;
                case 2: b += (char)pixel(a, i); break;
                default: b += (char)pixel(kW - 1 - a, i); break;
            }
        }
    return b;
}

Bytes pxbData(int typ) { return w16(kW) + w16(kH) + (char)typ + skannade(typ); }
Bytes pxbFil(int typ) { return "PXPXB" + w16(256) + w16(5 + kW * kH) + '\1' + pxbData(typ); }

// The values of a text export's body, whatever the dialect writes them as.
Bytes textVarden(const std::string& text)
{
    Bytes ut;
    std::istringstream in(text);
    std::string rad;
    while (std::getline(in, rad)) {
        if (rad.compare(0, 2, "  ") != 0 || rad.compare(0, 4, "   *") == 0) continue;
        if (rad.compare(0, 5, "  DB ") == 0) rad = rad.substr(5);
        for (char& c : rad)
            if (c == ',' || c == '(' || c == ')') c = ' ';
        std::istringstream ord(rad);
        std::string t;
        while (ord >> t) {
            unsigned long v;
            if (t.compare(0, 2, "0x") == 0) v = std::stoul(t.substr(2), nullptr, 16);
            else if (t[0] == '$') v = std::stoul(t.substr(1), nullptr, 16);
            else if (t.back() == 'h') v = std::stoul(t.substr(0, t.size() - 1), nullptr, 16);
            else v = std::stoul(t);
            ut += (char)v;
        }
    }
    return ut;
}

int antalRader(const std::string& s)
{
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

class PxconvTest : public ::testing::Test {
protected:
    TempDir dir;
    void SetUp() override { skrivFil(fil("bild.bmp"), bildBMP()); }
    std::string fil(const std::string& namn) const { return dir.file(namn); }
    KorStruct kor(const std::string& args, const std::string& in = "", long filGrans = -1) const
    {
        return pxconv(args, dir.path, in, filGrans);
    }
    // The names in the scratch directory, without the run's own output files.
    std::vector<std::string> filer() const
    {
        std::vector<std::string> v;
        for (const auto& e : fs::directory_iterator(dir.path))
            if (e.path().filename().string()[0] != '.')
                v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    }
    void korOk(const std::string& args) const
    {
        const KorStruct k = kor(args);
        ASSERT_EQ(k.status, 0) << args << "\n" << k.fel;
        ASSERT_EQ(k.fel, "") << args;
    }
};

// ==== Conversions

// Every picture format from the BMP and back gives the BMP again, byte for byte; the formats
// of the program hold exactly the bytes they should.
TEST_F(PxconvTest, EveryPictureFormatConvertsThereAndBack)
{
    struct {
        const char* ut;
        const char* opt;
        const char* tillbaka;  // options of the way back
        Bytes vantat;          // the file in between, when the test knows it
    } fall[] = {
        {"m.img", "", "--palette bild.bmp", ""},
        {"m.pxb", "", "--palette bild.bmp", pxbFil(0)},
        {"m.pxb", "--scan 1", "--palette bild.bmp", pxbFil(1)},
        {"m.pxb", "--scan=2", "--palette bild.bmp", pxbFil(2)},
        {"m.pxb", "--scan 3", "--palette bild.bmp", pxbFil(3)},
        {"m.png", "", "", ""},
        {"m.bmp", "", "", bildBMP()},
        {"m.dat", "--to png", "", ""},
    };
    for (const auto& f : fall) {
        SCOPED_TRACE(std::string(f.ut) + " " + f.opt);
        korOk(std::string("convert bild.bmp ") + f.ut + " " + f.opt);
        if (!f.vantat.empty()) {
            EXPECT_EQ(lasFil(fil(f.ut)), f.vantat);
        }
        fs::remove(fil("back.bmp"));
        korOk(std::string("convert ") + f.ut + " back.bmp " + f.tillbaka);
        EXPECT_EQ(lasFil(fil("back.bmp")), bildBMP());
    }
    // The image block is the picture's: 7 x 5 from its first two words, as the PX file needs.
    const Bytes img = lasFil(fil("m.img"));
    ASSERT_GE(img.size(), 13u);
    EXPECT_EQ(img.substr(0, 9), "PXIMG" + w16(256) + w16(img.size() - 9));
    EXPECT_EQ(img.substr(9, 4), w16(kW - 1) + w16(kH - 1));

    korOk("convert bild.bmp raw.pxb --no-header --scan 1");
    EXPECT_EQ(lasFil(fil("raw.pxb")), "PXPXB" + w16(256) + w16(kW * kH) + '\0' + skannade(1));
}

TEST_F(PxconvTest, PalettesConvertThereAndBack)
{
    korOk("convert bild.bmp p.rgb");
    EXPECT_EQ(lasFil(fil("p.rgb")), "PXRGB" + w16(256) + farger());
    korOk("convert p.rgb p.pal");
    // Without a PAL to take them from, the blocks are the start values: colours 0..15.
    Bytes block = w16(16);
    for (int i = 0; i < 16; i++) block += (char)i;
    EXPECT_EQ(lasFil(fil("p.pal")), "PXPAL" + w16(256) + '\1' + '\0' + w16(0) + farger() + block);
    korOk("convert p.pal p2.rgb");
    EXPECT_EQ(lasFil(fil("p2.rgb")), lasFil(fil("p.rgb")));
    korOk("convert bild.bmp p.png");
    korOk("convert p.png p3.rgb");
    EXPECT_EQ(lasFil(fil("p3.rgb")), lasFil(fil("p.rgb")));

    // A picture without colours of its own takes them from a PAL or an RGB.
    korOk("convert bild.bmp m.img");
    for (const char* p : {"p.pal", "p.rgb"}) {
        fs::remove(fil("back.bmp"));
        korOk(std::string("convert m.img back.bmp --palette ") + p);
        EXPECT_EQ(lasFil(fil("back.bmp")), bildBMP()) << p;
    }
}

// The text exports hold the bytes of the IMG, the PXB data and the colours, named after OUT.
TEST_F(PxconvTest, TextExportsHoldTheDataOfTheirFormat)
{
    korOk("convert bild.bmp m.img");
    korOk("convert bild.bmp p.rgb");
    const Bytes block = lasFil(fil("m.img")).substr(9);
    struct {
        const char* args;
        const char* rad2;   // the second heading line
        const char* forsta; // the line that opens the values
        Bytes varden;
    } fall[] = {
        {"convert bild.bmp sprite.c --to imgtext", "sprite   BGI-Image",
         "unsigned char sprite[", block},
        {"convert bild.bmp s.txt --to imgtext --dialect pascal", "s   BGI-Image", "s: array[1..",
         block},
        {"convert bild.bmp s.pas --to pxbtext --scan 2", "s   PX-Bitmap", "s: array[1..",
         pxbData(2)},
        {"convert bild.bmp s.asm --to pxbtext --no-header", "s   PX-Bitmap", " - Storlek: 35",
         skannade(0)},
        {"convert bild.bmp s.txt --to pxbtext --scan 3", "s   PX-Bitmap", " - Storlek: 40",
         pxbData(3)},
        {"convert p.rgb farg.c", "farg   RGB-Palett", "unsigned char farg[256][3]", farger()},
        {"convert p.rgb s.asm", "s   RGB-Palett", "s:", farger()},
        {"convert bild.bmp s.txt --to rgbtext", "s   RGB-Palett", " - F\x84rger: 256", farger()},
    };
    for (const auto& f : fall) {
        SCOPED_TRACE(f.args);
        korOk(f.args);
        const std::string ut = std::string(f.args).substr(std::string(f.args).find(' ', 8) + 1);
        const std::string text = lasFil(fil(ut.substr(0, ut.find(' '))));
        EXPECT_EQ(text.compare(0, 26, "   * Pixora Pro - v1.14 *\n"), 0) << text;
        EXPECT_NE(text.find(std::string("\n") + f.rad2 + "\n"), std::string::npos) << text;
        EXPECT_NE(text.find(std::string("\n") + f.forsta), std::string::npos) << text;
        EXPECT_EQ(textVarden(text), f.varden);
        EXPECT_EQ(text.find('\r'), std::string::npos);
    }
}

// ==== PX files

struct DialogSlut {};
void dialogSlut() { throw DialogSlut{}; }

// The PX file of the program's own writer for the same objects, run in process on the
// headless host, with its info file written in the current directory.
void programmetsPXFil(const std::string& projektKat, const std::string& utKat,
                      const std::vector<objectStruct>& objekt)
{
    HostOptions opt;
    opt.headless = true;
    char why[200];
    ASSERT_TRUE(hostOpen(opt, why, sizeof why)) << why;
    hostHeadlessSetEndHook(dialogSlut);
    int gd = installuserdriver("PXBGI256", nullptr), gm = 2;
    initgraph(&gd, &gm, "");
    gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
    snprintf(gPXVer, sizeof gPXVer, "v1.14");
    gSetNyFont();
    gInitMouse();
    gInitKnappEdit();
    gSetStartPalette();
    gInitPal();
    gFirstInitPrjhanterare();
    gInitWinVar();
    gInitRKVar();
    const projektStruct sparat = gProjekt;
    snprintf(gProjekt.path, sizeof gProjekt.path, "%s/", projektKat.c_str());
    for (size_t k = 0; k < objekt.size(); k++) objMarkList[k] = objekt[k];
    antObjMark = (int)objekt.size();
    char start[4096];
    ASSERT_NE(getcwd(start, sizeof start), nullptr);
    ASSERT_EQ(chdir(utKat.c_str()), 0);
    snprintf(gFilhName, sizeof gFilhName, "prog.px");
    try {
        EXPECT_EQ(gSavePXFil(), 0);
    } catch (const DialogSlut&) {
        ADD_FAILURE() << "the PX writer asked the user";
    }
    EXPECT_EQ(chdir(start), 0);
    gProjekt = sparat;
    antObjMark = 0;
    closegraph();
    hostClose();
}

class PxconvPackTest : public PxconvTest {
protected:
    // Objects of every kind that a PX file takes, named as they are called in the project.
    void SetUp() override
    {
        PxconvTest::SetUp();
        korOk("convert bild.bmp Boll.img");
        korOk("convert bild.bmp Pil.pxb --scan 1");
        korOk("convert bild.bmp Rad.pxb --no-header");
        korOk("convert bild.bmp Himmel.rgb");
    }
};

TEST_F(PxconvPackTest, PackWritesWhatTheProgramsPXWriterWrites)
{
    fs::create_directory(fil("prj"));
    fs::create_directory(fil("prog"));
    fs::create_directory(fil("cli"));
    const struct {
        const char* fil;
        const char* objekt;
        int skippa;
    } obj[] = {{"Boll.img", "PX00000.IMG", 9}, {"Pil.pxb", "PX00000.PXB", 10},
               {"Rad.pxb", "PX00001.PXB", 10}, {"Himmel.rgb", "PX00000.RGB", 7}};
    Bytes vantat = "PX" + w16(4);
    for (const auto& o : obj) {
        fs::copy_file(fil(o.fil), fil(std::string("prj/") + o.objekt));
        const Bytes b = lasFil(fil(o.fil));
        vantat += w16(b.size() - o.skippa) + b.substr(o.skippa);
    }
    programmetsPXFil(fil("prj"), fil("prog"),
                     {{"Boll", PRJ_IMG, 0}, {"Pil", PRJ_PXB, 0}, {"Rad", PRJ_PXB, 1},
                      {"Himmel", PRJ_RGB, 0}});
    korOk("pack cli/prog.px Boll.img Pil.pxb Rad.pxb Himmel.rgb");
    EXPECT_EQ(lasFil(fil("cli/prog.px")), vantat);
    EXPECT_EQ(lasFil(fil("cli/prog.px")), lasFil(fil("prog/prog.px")));
    EXPECT_EQ(lasFil(fil("cli/prog.TXT")), lasFil(fil("prog/prog.TXT")));
    EXPECT_NE(lasFil(fil("cli/prog.TXT")).find("  3 - Himmel (RGB-Palett)\n"
                                               "      Storlek: 768 bytes. Status: OK\n"),
              std::string::npos);
}

TEST_F(PxconvPackTest, UnpackWritesTheEntriesBackAsTheirFiles)
{
    korOk("pack o.px Boll.img Pil.pxb Rad.pxb Himmel.rgb");
    const KorStruct k = kor("unpack o.px ut --types img,pxb,pxbraw,rgb");
    ASSERT_EQ(k.status, 0) << k.fel;
    EXPECT_EQ(lasFil(fil("ut/000.img")), lasFil(fil("Boll.img")));
    EXPECT_EQ(lasFil(fil("ut/001.pxb")), lasFil(fil("Pil.pxb")));
    EXPECT_EQ(lasFil(fil("ut/002.pxb")), lasFil(fil("Rad.pxb")));
    EXPECT_EQ(lasFil(fil("ut/003.rgb")), lasFil(fil("Himmel.rgb")));

    korOk("unpack o.px ut2 --types=img,-,skip,rgb");
    EXPECT_TRUE(fs::exists(fil("ut2/000.img")));
    EXPECT_FALSE(fs::exists(fil("ut2/001.pxb")));
    EXPECT_FALSE(fs::exists(fil("ut2/002.pxb")));
    EXPECT_TRUE(fs::exists(fil("ut2/003.rgb")));

    // An entry of length 0 (its object was missing) carries nothing to write.
    skrivFil(fil("tom.px"), "PX" + w16(1) + w16(0));
    const KorStruct t = kor("unpack tom.px ut3 --types img");
    EXPECT_EQ(t.status, 0);
    EXPECT_NE(t.fel.find("entry 0 is empty"), std::string::npos) << t.fel;
    EXPECT_FALSE(fs::exists(fil("ut3/000.img")));
}

// A square PNG without a palette, RGB or grey, its pixels row by row in px.
void skrivPNG(const std::string& path, png_uint_32 format, unsigned sida,
              const std::vector<uint8_t>& px)
{
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    img.width = sida;
    img.height = sida;
    img.format = format;
    ASSERT_EQ(px.size(), (size_t)sida * sida * PNG_IMAGE_PIXEL_CHANNELS(format));
    ASSERT_TRUE(png_image_write_to_file(&img, path.c_str(), 0, px.data(), 0, nullptr));
}

// 2 x 2 pixels: four colours in RGB, two of them in grey.
const std::vector<uint8_t> kFyraRGB = {255, 0, 0, 0, 255, 0, 0, 0, 255, 9, 9, 9};
const std::vector<uint8_t> kTvaGra = {255, 0, 0, 0};

// ==== info

TEST_F(PxconvPackTest, InfoNamesEachKindAndItsKeyFields)
{
    korOk("pack o.px Boll.img Pil.pxb");
    korOk("convert Himmel.rgb farg.pal");
    korOk("convert bild.bmp m.png");
    korOk("convert bild.bmp m.c --to imgtext");
    skrivFil(fil("PX00000.KRT"), Bytes("Sub") + Bytes(14, '\0') + '\0' + w16(1) + "Boll" +
                                     Bytes(13, '\0') + '\1' + w16(3));
    const std::string& cfg = startConfigFile();
    ASSERT_FALSE(cfg.empty());
    fs::copy_file(cfg, fil("px.cfg"));
    Bytes rec = Bytes("Mitt Projekt") + Bytes(5, '\0') + "MITT.PRJ" + Bytes(5, '\0');
    rec += dir.path + "/" + Bytes(81 - dir.path.size() - 1, '\0');
    rec += Bytes(4, '\1') + w16(1) + w16(2) + w16(0) + w16(0) + w16(0) + '\1';
    ASSERT_EQ(rec.size(), 126u);
    skrivFil(fil("MITT.PRJ"), "PXPRJ" + rec + lasFil(cfg));
    skrivPNG(fil("g.png"), PNG_FORMAT_GRAY, 2, kTvaGra);
    skrivPNG(fil("rgb.png"), PNG_FORMAT_RGB, 2, kFyraRGB);

    const struct {
        const char* fil;
        const char* vantat;
    } fall[] = {
        {"Boll.img", "Boll.img: IMG, 7x5 pixels, 35 colours used"},
        {"Pil.pxb", "Pil.pxb: PXB with extra header, scan order 1 (rows bottom to top), 40 data"},
        {"Rad.pxb", "Rad.pxb: PXB without extra header, 35 pixel bytes"},
        {"Himmel.rgb", "Himmel.rgb: RGB, 256 colours"},
        {"farg.pal", "farg.pal: PAL, 256 colours, 1 colour block (16 colours), current block 0"},
        {"o.px", "o.px: PX container, 2 entries\n    0: "},
        {"bild.bmp", "bild.bmp: BMP 7x5, 8 bits per pixel, 7x5 pixels, 35 colours used"},
        {"m.png", "m.png: PNG 7x5, indexed, 8 bits per pixel, 256 palette entries"},
        {"g.png", "g.png: PNG 2x2, grey, 8 bits per pixel, 2 distinct colours, 2x2 pixels, 2 colours"},
        {"rgb.png", "rgb.png: PNG 2x2, truecolour, 8 bits per channel, 4 distinct colours, 2x2 "
                    "pixels, 4 colours used"},
        {"m.c", "m.c: BGI-Image Text, C, named \"m\""},
        {"o.TXT", "o.TXT: info file of a PX container \"o\""},
        {"PX00000.KRT", "PX00000.KRT: box file, 2 entries\n  Sub              Kartong    PX00001.KRT\n"
                        "  Boll             BGI-Image  PX00003.IMG\n"},
        {"px.cfg", "px.cfg: configuration, 1 colour block, current block 0, background colour 0"},
        {"MITT.PRJ", "MITT.PRJ: project \"Mitt Projekt\", file MITT.PRJ"},
    };
    std::string alla;
    for (const auto& f : fall) alla += std::string(" ") + f.fil;
    const KorStruct k = kor("info" + alla);
    EXPECT_EQ(k.status, 0) << k.fel;
    EXPECT_EQ(k.fel, "");
    for (const auto& f : fall) EXPECT_NE(k.ut.find(f.vantat), std::string::npos) << f.vantat << "\n" << k.ut;
    EXPECT_NE(k.ut.find("next numbers: box 1, IMG 2"), std::string::npos) << k.ut;

    // A refused file among them does not hide the others.
    const KorStruct b = kor("info Boll.img saknas.img Himmel.rgb");
    EXPECT_EQ(b.status, 1);
    EXPECT_NE(b.ut.find("Himmel.rgb: RGB"), std::string::npos);
    EXPECT_EQ(b.fel, "saknas.img: no such file (506)\n");
}

// ==== Refusals and bad arguments


TEST_F(PxconvPackTest, DamagedInputsAreRefusedWithStatusOne)
{
    const Bytes bmp = bildBMP(), img = lasFil(fil("Boll.img"));
    Bytes bmp24 = bmp;
    bmp24[28] = 24;
    skrivFil(fil("kort.bmp"), bmp.substr(0, 1100));
    skrivFil(fil("b24.bmp"), bmp24);
    skrivFil(fil("kort.img"), img.substr(0, img.size() - 3));
    Bytes bred = img;
    bred.replace(9, 2, w16(255));  // 256 pixels wide
    skrivFil(fil("bred.img"), bred);
    Bytes typ5 = pxbFil(0);
    typ5[14] = 5;
    skrivFil(fil("typ5.pxb"), typ5);
    Bytes pal17 = "PXPAL" + w16(256) + (char)17 + '\0' + w16(0) + Bytes(768, '\0');
    for (int b = 0; b < 17; b++) pal17 += w16(1) + '\0';
    skrivFil(fil("p17.pal"), pal17);
    skrivFil(fil("kort.rgb"), "PXRGB" + w16(256) + Bytes(700, '\0'));
    korOk("convert bild.bmp m.png");
    const Bytes png = lasFil(fil("m.png"));
    skrivFil(fil("kort.png"), png.substr(0, png.size() / 2));
    std::vector<uint8_t> manga;  // 17 x 17 pixels of as many colours
    for (int i = 0; i < 17 * 17; i++)
        manga.insert(manga.end(), {(uint8_t)(4 * (i % 17)), (uint8_t)(4 * (i / 17)), 0});
    skrivPNG(fil("manga.png"), PNG_FORMAT_RGB, 17, manga);
    skrivFil(fil("kort.px"), "PX" + w16(2) + w16(3) + "abc" + w16(9) + "abc");
    skrivFil(fil("extra.px"), "PX" + w16(1) + w16(3) + "abcd");
    skrivFil(fil("okand.dat"), "hello");
    skrivFil(fil("bad.krt"), Bytes(21, 'x'));
    skrivFil(fil("kort.cfg"), Bytes(100, '\0'));
    skrivFil(fil("KORT.PRJ"), "PXPRJ" + Bytes(40, '\0'));
    korOk("pack o.px Boll.img Pil.pxb Rad.pxb Himmel.rgb");
    korOk("convert Himmel.rgb farg.pal");

    const struct {
        const char* args;
        const char* fil;         // named in the message
        const char* ut;          // a file that must not be left behind
        const char* grund = "";  // the reason given, where the test pins it
    } fall[] = {
        {"convert kort.bmp x.img", "kort.bmp", "x.img", "the BMP's pixel data is short (512)"},
        {"convert b24.bmp x.img", "b24.bmp", "x.img",
         "a BMP of 24 bits per pixel; only 1, 4 and 8 are read (509)"},
        {"convert kort.img x.bmp --palette bild.bmp", "kort.img", "x.bmp"},
        {"convert bred.img x.png", "bred.img", "x.png"},
        {"convert typ5.pxb x.img", "typ5.pxb", "x.img"},
        {"convert Rad.pxb x.img", "Rad.pxb", "x.img"},
        {"convert p17.pal x.rgb", "p17.pal", "x.rgb"},
        {"convert kort.rgb x.pal", "kort.rgb", "x.pal"},
        {"convert Boll.img x.bmp --palette kort.rgb", "kort.rgb", "x.bmp"},
        {"convert kort.png x.img", "kort.png", "x.img", "damaged PNG data (528)"},
        {"convert manga.png x.img", "manga.png", "x.img", "more than 256 colours (530)"},
        {"convert okand.dat x.img", "okand.dat", "x.img"},
        {"convert saknas.bmp x.img", "saknas.bmp", "x.img"},
        {"convert o.px x.img", "o.px", "x.img"},
        {"convert bild.bmp saknas/x.img", "saknas/x.img", "saknas/x.img"},
        {"info kort.px", "kort.px", ""},
        {"info extra.px", "extra.px", ""},
        {"info okand.dat", "okand.dat", ""},
        {"info bad.krt", "bad.krt", ""},
        {"info kort.cfg", "kort.cfg", ""},
        {"info KORT.PRJ", "KORT.PRJ", ""},
        {"info kort.bmp", "kort.bmp", "", "the BMP's pixel data is short (512)"},
        {"pack y.px Boll.img farg.pal", "farg.pal", "y.px"},
        {"pack y.px kort.img", "kort.img", "y.px"},
        {"pack y.px bild.bmp", "bild.bmp", "y.px"},
        {"pack saknas/y.px Boll.img", "saknas/y.px", "saknas/y.px"},
        {"unpack o.px u1 --types img,img,img", "o.px", "u1/000.img"},
        {"unpack o.px u2 --types rgb,pxb,pxb,rgb", "o.px", "u2/000.rgb"},
        {"unpack o.px u3 --types img,img,pxb,rgb", "o.px", "u3/001.img"},
        {"unpack kort.px u4 --types img,img", "kort.px", "u4"},
        {"unpack Boll.img u5 --types img", "Boll.img", "u5"},
    };
    for (const auto& f : fall) {
        SCOPED_TRACE(f.args);
        const KorStruct k = kor(f.args);
        EXPECT_EQ(k.status, 1) << k.fel;
        EXPECT_EQ(k.fel.compare(0, 1 + strlen(f.fil), std::string(f.fil) + ":"), 0)
            << k.fel;
        EXPECT_EQ(antalRader(k.fel), 1) << k.fel;
        if (f.grund[0] != '\0') {
            EXPECT_EQ(k.fel, std::string(f.fil) + ": " + f.grund + "\n");
        }
        if (f.ut[0] != '\0') {
            EXPECT_FALSE(fs::exists(fil(f.ut)));
        }
    }
    EXPECT_FALSE(fs::exists(fil("y.TXT")));
}

TEST_F(PxconvPackTest, BadArgumentsGiveStatusTwo)
{
    korOk("pack o.px Boll.img");
    const char* fall[] = {
        "",
        "frobnicate x",
        "info",
        "convert bild.bmp",
        "convert bild.bmp x.img y.img",
        "convert bild.bmp x.pxb --scan 4",
        "convert bild.bmp x.pxb --scan",
        "convert bild.bmp x.img --bogus",
        "convert bild.bmp x.img --to gif",
        "convert bild.bmp x.c --to imgtext --dialect cobol",
        "convert bild.bmp x.xyz",
        "convert bild.bmp x.txt",
        "convert bild.bmp x.img --scan 1",
        "convert bild.bmp x.bmp --no-header",
        "convert bild.bmp x.img --dialect c",
        "convert Boll.img x.pal",
        "convert Himmel.rgb x.img",
        "convert bild.bmp x.img --types img",
        "info Boll.img --scan 1",
        "pack",
        "pack tom.px",  // nothing to pack
        "pack o.px Boll.img --no-header",
        "unpack o.px u",
        "unpack o.px u --types img,foo",
        "unpack o.px",
    };
    for (const char* f : fall) {
        SCOPED_TRACE(f);
        const KorStruct k = kor(f);
        EXPECT_EQ(k.status, 2) << k.fel;
        EXPECT_EQ(antalRader(k.fel), 1) << k.fel;
        EXPECT_EQ(k.ut, "");
        EXPECT_FALSE(fs::exists(fil("x.img")) || fs::exists(fil("x.pal")) || fs::exists(fil("u")) ||
                     fs::exists(fil("tom.px")));
    }

    const KorStruct v = kor("--version");
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.fel, "");
    EXPECT_NE(v.ut.find("pxconv " PIXORA_VERSION " (Pixora Pro, interface v1.14)"), std::string::npos)
        << v.ut;

    const KorStruct h = kor("--help");
    EXPECT_EQ(h.status, 0);
    EXPECT_EQ(h.fel, "");
    for (const char* ord : {"info [--json] FILE", "convert IN OUT", "pack OUT.PX", "unpack IN.PX", "--to", "--version",
                            "--scan", "--no-header", "--dialect", "--palette", "--types",
                            "pxbraw", "Exit status"})
        EXPECT_NE(h.ut.find(ord), std::string::npos) << ord;
}

// ==== Files the run was not asked to write, and files that are not regular

// Inputs are opened as the program opens them: a named pipe is refused at once (it would
// wait for a writer for ever), "-" is standard input, read as a whole file.
TEST_F(PxconvPackTest, InputsAreRegularFilesOrStandardInput)
{
    ASSERT_EQ(mkfifo(fil("ror").c_str(), 0644), 0);
    korOk("pack o.px Boll.img Himmel.rgb");
    for (const char* args : {"info ror", "convert ror x.img", "convert bild.bmp x.bmp --palette ror",
                             "pack y.px ror", "unpack ror u --types img"}) {
        SCOPED_TRACE(args);
        const KorStruct k = kor(args);
        EXPECT_EQ(k.status, 1);
        EXPECT_EQ(k.fel, "ror: is not a regular file (standard input is given as -)\n");
    }
    EXPECT_FALSE(fs::exists(fil("x.img")) || fs::exists(fil("x.bmp")) || fs::exists(fil("y.px")) ||
                 fs::exists(fil("u")));

    const KorStruct i = kor("info -", "bild.bmp");
    EXPECT_EQ(i.status, 0) << i.fel;
    EXPECT_EQ(i.ut.compare(0, 25, "-: BMP 7x5, 8 bits per pi"), 0) << i.ut;
    korOk("convert bild.bmp m.img");
    ASSERT_EQ(kor("convert - s.img", "bild.bmp").status, 0);
    EXPECT_EQ(lasFil(fil("s.img")), lasFil(fil("m.img")));
    ASSERT_EQ(kor("convert Boll.img s.bmp --palette -", "bild.bmp").status, 0);
    EXPECT_EQ(lasFil(fil("s.bmp")), bildBMP());
    ASSERT_EQ(kor("pack s.px Boll.img -", "Himmel.rgb").status, 0);
    EXPECT_EQ(lasFil(fil("s.px")), lasFil(fil("o.px")));
    ASSERT_EQ(kor("unpack - u --types img,rgb", "o.px").status, 0);
    EXPECT_EQ(lasFil(fil("u/000.img")), lasFil(fil("Boll.img")));
}

// An output that is a named pipe, a device or "-" is written straight into; a pipe or the
// terminal is what a command-line tool writes to, and it stays what it was.
TEST_F(PxconvPackTest, OutputsThatAreNotRegularFilesAreWrittenStraightInto)
{
    KorStruct k = kor("convert bild.bmp - --to bmp");
    EXPECT_EQ(k.status, 0) << k.fel;
    EXPECT_EQ(k.ut, bildBMP());
    k = kor("convert bild.bmp /dev/stdout --to bmp");
    EXPECT_EQ(k.status, 0) << k.fel;
    EXPECT_EQ(k.ut, bildBMP());

    ASSERT_EQ(mkfifo(fil("ror").c_str(), 0644), 0);
    const std::string bin = (fs::path(PIXORA_BIN).parent_path() / "pxconv").string();
    const std::string cmd = "cd '" + dir.path + "' && { cat ror > fran.bmp & timeout 20 '" + bin +
                            "' convert bild.bmp ror --to bmp; s=$?; wait; exit $s; }";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(lasFil(fil("fran.bmp")), bildBMP());
    struct stat st;
    ASSERT_EQ(lstat(fil("ror").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the named pipe was replaced";

    // The container alone to standard output: no info file beside it.
    korOk("pack o.px Boll.img Himmel.rgb");
    const std::vector<std::string> fore = filer();
    k = kor("pack - Boll.img Himmel.rgb");
    EXPECT_EQ(k.status, 0) << k.fel;
    EXPECT_EQ(k.ut, lasFil(fil("o.px")));
    EXPECT_EQ(k.fel, "-: note: not a regular file: the info file is not written\n");
    EXPECT_EQ(filer(), fore);

    if (geteuid() == 0) {
        ASSERT_EQ(mknod(fil("enhet").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        korOk("convert bild.bmp enhet --to img");
        ASSERT_EQ(lstat(fil("enhet").c_str(), &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode)) << "the device was replaced";
    }
}

// A wrong --types is found before anything is written, and a file that is there already is
// replaced only by a whole entry.
TEST_F(PxconvPackTest, UnpackLeavesTheFilesThereAsTheyWere)
{
    korOk("pack o.px Boll.img Pil.pxb Rad.pxb Himmel.rgb");
    fs::create_directory(fil("ut"));
    skrivFil(fil("ut/000.img"), "the user's own picture");
    skrivFil(fil("ut/001.img"), "another of the user's pictures");
    const KorStruct k = kor("unpack o.px ut --types img,img,pxbraw,rgb");
    EXPECT_EQ(k.status, 1);
    EXPECT_EQ(k.fel.compare(0, 19, "o.px: entry 1 is no"), 0) << k.fel;
    EXPECT_EQ(lasFil(fil("ut/000.img")), "the user's own picture");
    EXPECT_EQ(lasFil(fil("ut/001.img")), "another of the user's pictures");
    EXPECT_EQ(fs::directory_iterator(fil("ut")) == fs::directory_iterator(), false);
    size_t ant = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(fil("ut"))) ant++;
    EXPECT_EQ(ant, 2u) << "a file beside them was written or left";

    korOk("unpack o.px ut --types img,skip,skip,rgb");
    EXPECT_EQ(lasFil(fil("ut/000.img")), lasFil(fil("Boll.img")));
    EXPECT_EQ(lasFil(fil("ut/001.img")), "another of the user's pictures");
}

// A PX file and its info file on a disk that fills up: while either is written, or while the
// second one is, both stay as they were, and nothing is left beside them.
TEST_F(PxconvPackTest, PackOnAFullDiskReplacesNeitherFile)
{
    std::string objekt;
    for (int i = 0; i < 20; i++) objekt += " Boll.img";
    korOk("pack ny.px" + objekt);
    const long px = (long)lasFil(fil("ny.px")).size(), info = (long)lasFil(fil("ny.TXT")).size();
    ASSERT_LT(px, info) << "the test needs an info file larger than its PX file";
    for (const long grans : {px / 2, px + (info - px) / 2}) {
        SCOPED_TRACE(grans);
        skrivFil(fil("UT.px"), "the old container");
        skrivFil(fil("UT.TXT"), "the old info file");
        const std::vector<std::string> fore = filer();
        const KorStruct k = kor("pack UT.px" + objekt, "", grans);
        EXPECT_EQ(k.status, 1);
        EXPECT_EQ(k.fel, "UT.px: the PX file or its info file cannot be written (the disk may be "
                         "full); neither was replaced (1704)\n");
        EXPECT_EQ(lasFil(fil("UT.px")), "the old container");
        EXPECT_EQ(lasFil(fil("UT.TXT")), "the old info file");
        EXPECT_EQ(filer(), fore);
    }
    korOk("pack UT.px" + objekt);
    EXPECT_EQ(lasFil(fil("UT.px")), lasFil(fil("ny.px")));
}

// Names that files hold reach the terminal escaped, so that a file cannot steer it.
TEST_F(PxconvPackTest, InfoPrintsStoredNamesEscaped)
{
    skrivFil(fil("PX00000.KRT"), Bytes("\x1b]0;x\x07", 6) + Bytes(11, '\0') + '\1' + w16(3));
    skrivFil(fil("fel.txt"), "   * Pixora Pro - v1.14 *\n\x1b[2Jbild\\   BGI-Image\n");
    const std::string& cfg = startConfigFile();
    ASSERT_FALSE(cfg.empty());
    Bytes rec = Bytes("Mitt\x1b[31m") + Bytes(8, '\0') + "MITT.PRJ" + Bytes(5, '\0');
    rec += dir.path + "/\x9b" + Bytes(81 - dir.path.size() - 2, '\0');
    rec += Bytes(4, '\1') + w16(1) + w16(2) + w16(0) + w16(0) + w16(0) + '\1';
    ASSERT_EQ(rec.size(), 126u);
    skrivFil(fil("MITT.PRJ"), "PXPRJ" + rec + lasFil(cfg));
    const KorStruct k = kor("info PX00000.KRT fel.txt MITT.PRJ");
    for (char c : k.ut + k.fel)
        EXPECT_TRUE((unsigned char)c >= 0x20 || c == '\n') << "a control character reached the terminal";
    for (const char* vantat : {"  \\x1B]0;x\\x07 ", "named \"\\x1B[2Jbild\\\\\"",
                               "project \"Mitt\\x1B[31m\""}) {
        EXPECT_NE((k.ut + k.fel).find(vantat), std::string::npos) << vantat << "\n" << k.ut << k.fel;
    }
}


// ==== Scripts: option conventions, the batch form, info --json

// The same conversion spelled in the ways getopt_long takes: a value after "=", an option
// shortened while it stays unambiguous, options after the files, "--" before a file whose
// name begins with "-"; and with POSIXLY_CORRECT set, as some shells' users have it.
TEST_F(PxconvTest, OptionsAreParsedAsOtherToolsParseThem)
{
    korOk("convert bild.bmp ref.pxb --scan 2 --no-header");
    const Bytes ref = lasFil(fil("ref.pxb"));
    fs::copy_file(fil("bild.bmp"), fil("-bild.bmp"));
    for (const char* args : {"convert --scan=2 --no-header bild.bmp m.pxb",
                             "convert bild.bmp --sc 2 m.pxb --no-h",
                             "convert --scan 2 --no-header -- -bild.bmp m.pxb",
                             "convert --to=pxb --scan=2 --no-header bild.bmp m.dat"}) {
        for (const bool posix : {false, true}) {
            SCOPED_TRACE(std::string(args) + (posix ? " with POSIXLY_CORRECT" : ""));
            fs::remove(fil("m.pxb"));
            fs::remove(fil("m.dat"));
            if (posix) setenv("POSIXLY_CORRECT", "1", 1);
            const KorStruct r = kor(args);
            unsetenv("POSIXLY_CORRECT");
            EXPECT_EQ(r.status, 0) << r.fel;
            EXPECT_EQ(lasFil(fil(strstr(args, "m.dat") ? "m.dat" : "m.pxb")), ref);
        }
    }
    const struct {
        const char* args;
        const char* fel;
    } fel[] = {
        {"convert bild.bmp m.png --t png", "pxconv: convert: unknown or ambiguous option --t"},
        {"convert bild.bmp m.pxb --scan", "pxconv: convert: --scan needs a value"},
        {"convert bild.bmp m.pxb --no-header=1", "pxconv: convert: --no-header takes no value"},
        {"info bild.bmp --to png", "pxconv: info: --to does not apply here"},
        {"info -bild.bmp", "pxconv: info: unknown option -b"},
        {"--vers", ""},
    };
    for (const auto& f : fel) {
        SCOPED_TRACE(f.args);
        const KorStruct k = kor(f.args);
        if (f.fel[0] == '\0') {
            EXPECT_EQ(k.status, 0);
            EXPECT_NE(k.ut.find("pxconv " PIXORA_VERSION), std::string::npos) << k.ut;
            continue;
        }
        EXPECT_EQ(k.status, 2);
        EXPECT_EQ(k.fel, std::string(f.fel) + " (see pxconv --help)\n");
    }
}

// The program's message numbers stand only at the end of a line, in parentheses.
TEST_F(PxconvTest, AProblemIsOneLineNamingTheFileFirst)
{
    skrivFil(fil("kort.bmp"), bildBMP().substr(0, 1100));
    skrivFil(fil("fel.img"), "PXIMG" + w16(256) + w16(9000) + "abc");
    const struct {
        const char* args;
        const char* rad;
    } fall[] = {
        {"info kort.bmp", "kort.bmp: the BMP's pixel data is short (512)\n"},
        {"convert fel.img x.bmp --palette bild.bmp", "fel.img: the IMG file ends before its data (517)\n"},
        {"convert saknas.png x.img", "saknas.png: no such file (506)\n"},
        {"convert bild.bmp saknas/x.img", "saknas/x.img: cannot be created (513)\n"},
        {"info bild.bmp kort.bmp", "kort.bmp: the BMP's pixel data is short (512)\n"},
    };
    for (const auto& f : fall) {
        SCOPED_TRACE(f.args);
        const KorStruct k = kor(f.args);
        EXPECT_EQ(k.status, 1);
        EXPECT_EQ(k.fel, f.rad);
    }
}

// Pictures of every kind, among them a refused one, a missing one and one whose output would
// replace itself: each is converted or refused on its own, the status tells that one was
// refused, and each output holds what "convert IN OUT" writes for its input alone.
TEST_F(PxconvPackTest, BatchConvertsEachFileAsIfItWereAlone)
{
    fs::create_directory(fil("sub"));
    skrivPNG(fil("sub/rgb.x.png"), PNG_FORMAT_RGB, 2, kFyraRGB);
    korOk("convert bild.bmp ensam.png");
    skrivFil(fil("kort.bmp"), bildBMP().substr(0, 1100));
    // Alone, each input's PNG: the IMG and the PXB with the start palette, which the PNG
    // before them in the batch must not have left changed.
    struct {
        const char* in;
        const char* ut;
    } ensam[] = {{"bild.bmp", "bild.png"}, {"sub/rgb.x.png", "sub/rgb.x.png"},
                 {"Boll.img", "Boll.png"}, {"Pil.pxb", "Pil.png"}};
    std::vector<Bytes> vantat;
    for (const auto& e : ensam) {
        korOk(std::string("convert ") + e.in + " alone.png");
        vantat.push_back(lasFil(fil("alone.png")));
    }
    const Bytes sjalv = lasFil(fil("sub/rgb.x.png"));
    for (const char* jobb : {"", " --jobs 3"}) {
        SCOPED_TRACE(jobb);
        fs::remove_all(fil("ut"));
        for (const char* f : {"bild.png", "Boll.png", "Pil.png"}) fs::remove(fil(f));
        const KorStruct k = kor(std::string("convert --to png") + jobb +
                                " bild.bmp sub/rgb.x.png kort.bmp Boll.img saknas.bmp Pil.pxb");
        EXPECT_EQ(k.status, 1);
        std::vector<std::string> rader;
        std::istringstream in(k.fel);
        for (std::string r; std::getline(in, r);) rader.push_back(r);
        std::sort(rader.begin(), rader.end());
        EXPECT_EQ(rader, (std::vector<std::string>{
                             "kort.bmp: the BMP's pixel data is short (512)",
                             "saknas.bmp: no such file (506)",
                             "sub/rgb.x.png: not converted: its output would be the file itself"}))
            << k.fel;
        EXPECT_EQ(lasFil(fil("bild.png")), vantat[0]);
        EXPECT_EQ(lasFil(fil("sub/rgb.x.png")), sjalv);
        EXPECT_EQ(lasFil(fil("Boll.png")), vantat[2]);
        EXPECT_EQ(lasFil(fil("Pil.png")), vantat[3]);
        EXPECT_FALSE(fs::exists(fil("kort.png")) || fs::exists(fil("saknas.png")));

        // In a directory of their own, which is made, the same outputs.
        const KorStruct d = kor(std::string("convert --to=png --out-dir ut") + jobb +
                                " bild.bmp sub/rgb.x.png Boll.img Pil.pxb");
        EXPECT_EQ(d.status, 0) << d.fel;
        EXPECT_EQ(d.fel, "");
        EXPECT_EQ(lasFil(fil("ut/bild.png")), vantat[0]);
        EXPECT_EQ(lasFil(fil("ut/rgb.x.png")), vantat[1]);
        EXPECT_EQ(lasFil(fil("ut/Boll.png")), vantat[2]);
        EXPECT_EQ(lasFil(fil("ut/Pil.png")), vantat[3]);
    }

    // Two inputs of one output: the first is converted, the second refused.
    fs::create_directory(fil("b"));
    fs::copy_file(fil("ensam.png"), fil("b/bild.png"));
    const KorStruct t = kor("convert --to img --out-dir ut2 bild.bmp b/bild.png");
    EXPECT_EQ(t.status, 1);
    EXPECT_EQ(t.fel, "b/bild.png: not converted: its output ut2/bild.img is the output of bild.bmp too\n");
    korOk("convert bild.bmp alone.img");
    EXPECT_EQ(lasFil(fil("ut2/bild.img")), lasFil(fil("alone.img")));

    // Text exports take the dialect's extension and the output's name; "-" goes to stdout.
    korOk("convert --to imgtext --dialect c Boll.img");
    EXPECT_NE(lasFil(fil("Boll.c")).find("\nunsigned char Boll["), std::string::npos);
    const KorStruct s = kor("convert --to img -", "bild.bmp");
    EXPECT_EQ(s.status, 0) << s.fel;
    EXPECT_EQ(s.ut, lasFil(fil("alone.img")));
}

// "convert IN OUT" stays as it was; with --to and an OUT named for another format, two
// pictures to convert are more likely than an output under a wrong name, and nothing is
// written. A batch needs --to, since its outputs are named after it.
TEST_F(PxconvPackTest, TwoFilesAreInAndOutUnlessThatWouldOverwriteAPicture)
{
    korOk("convert bild.bmp two.bmp");
    korOk("convert --to png bild.bmp m.dat");
    korOk("convert bild.bmp two.png --to png");
    for (const char* args : {"convert --to png bild.bmp two.bmp", "convert --to img bild.bmp Pil.pxb",
                             "convert bild.bmp Boll.img Pil.pxb", "convert --to img",
                             "convert --to img --dialect c bild.bmp",
                             "convert --to imgtext --compilable Boll.img",
                             "convert --to img --jobs 2 - -", "convert --jobs 0 --to img bild.bmp"}) {
        SCOPED_TRACE(args);
        const KorStruct k = kor(args);
        EXPECT_EQ(k.status, 2) << k.fel;
        EXPECT_EQ(antalRader(k.fel), 1) << k.fel;
    }
    EXPECT_EQ(lasFil(fil("two.bmp")), bildBMP());
    EXPECT_FALSE(fs::exists(fil("bild.img")));
}

// One JSON object per file and line, for a script: the fields of its kind, or the refusal
// with the program's message number; names as JSON strings, bytes that are not UTF-8 as
// \udcNN.
TEST_F(PxconvPackTest, InfoJsonGivesOneObjectPerFile)
{
    korOk("pack o.px Boll.img Himmel.rgb");
    korOk("convert Himmel.rgb farg.pal");
    korOk("convert bild.bmp m.c --to imgtext");
    std::vector<uint8_t> manga;
    for (int i = 0; i < 17 * 17; i++)
        manga.insert(manga.end(), {(uint8_t)(4 * (i % 17)), (uint8_t)(4 * (i / 17)), 0});
    skrivPNG(fil("manga.png"), PNG_FORMAT_RGB, 17, manga);
    const std::string konstig = "a\"\xff.img";
    fs::copy_file(fil("Boll.img"), fil(konstig));
    const KorStruct k = kor("info --json Boll.img Pil.pxb Rad.pxb farg.pal o.px bild.bmp m.c "
                            "manga.png saknas.img 'a\"\xff.img'");
    EXPECT_EQ(k.status, 1);
    EXPECT_EQ(k.fel, "manga.png: more than 256 colours (530)\nsaknas.img: no such file (506)\n");
    const std::string vantat =
        R"({"file":"Boll.img","kind":"img","width":7,"height":5,"colours_used":35,"image_block_bytes":46})" "\n"
        R"({"file":"Pil.pxb","kind":"pxb","extra_header":true,"scan_order":1,"data_bytes":40,"width":7,"height":5,"colours_used":35,"image_block_bytes":46})" "\n"
        R"({"file":"Rad.pxb","kind":"pxb","extra_header":false,"pixel_bytes":35})" "\n"
        R"({"file":"farg.pal","kind":"pal","colours":256,"blocks":[16],"current_block":0,"background":0})" "\n"
        R"({"file":"o.px","kind":"px","entries":[{"bytes":46},{"bytes":768}]})" "\n"
        R"({"file":"bild.bmp","kind":"bmp","stored_width":7,"stored_height":5,"bits_per_pixel":8,"width":7,"height":5,"colours_used":35,"image_block_bytes":46})" "\n"
        R"({"file":"m.c","kind":"text","text_kind":"imgtext","name":"m","dialect":"c","compilable":false})" "\n"
        R"({"file":"manga.png","kind":"png","error":"more than 256 colours","message":530})" "\n"
        R"({"file":"saknas.img","kind":"missing","error":"no such file","message":506})" "\n"
        R"({"file":"a\"\udcff.img","kind":"img","width":7,"height":5,"colours_used":35,"image_block_bytes":46})" "\n";
    EXPECT_EQ(k.ut, vantat);
}

// ==== PNG: interlaced pictures, transparency

// A PNG written with libpng's own writer: w x h, colour type typ at 8 bits, rows of
// w * channels bytes, and a palette and a tRNS chunk when given.
void skrivPNGRader(const std::string& path, unsigned w, unsigned h, int typ, bool interlace,
                   const std::vector<uint8_t>& px, const std::vector<png_color>& pal = {},
                   const std::vector<uint8_t>& trns = {}, const png_color_16* nyckel = nullptr)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    ASSERT_EQ(setjmp(png_jmpbuf(png)), 0);
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, 8, typ, interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!pal.empty()) png_set_PLTE(png, info, pal.data(), (int)pal.size());
    if (!trns.empty() || nyckel != nullptr)
        png_set_tRNS(png, info, trns.empty() ? nullptr : trns.data(), (int)trns.size(), nyckel);
    png_write_info(png, info);
    const size_t rad = px.size() / h;
    std::vector<png_bytep> rader;
    for (unsigned y = 0; y < h; y++) rader.push_back(const_cast<uint8_t*>(px.data()) + y * rad);
    png_write_image(png, rader.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    fclose(f);
}

// The same pixels stored interlaced and not give the same files, at any size up to the
// limits of every PNG: cut to the top-left 255 x 255 like the others.
TEST_F(PxconvTest, InterlacedPNGsAreReadAsTheirPlainTwins)
{
    const struct {
        unsigned w, h;
        int typ;
    } fall[] = {{7, 5, PNG_COLOR_TYPE_PALETTE}, {1, 1, PNG_COLOR_TYPE_RGB},
                {300, 280, PNG_COLOR_TYPE_PALETTE}, {256, 600, PNG_COLOR_TYPE_RGB},
                {1000, 3, PNG_COLOR_TYPE_GRAY}};
    std::vector<png_color> pal;
    for (int i = 0; i < 256; i++) pal.push_back({(png_byte)i, (png_byte)(255 - i), (png_byte)(i * 7)});
    for (const auto& f : fall) {
        SCOPED_TRACE(std::to_string(f.w) + "x" + std::to_string(f.h));
        const int kanaler = f.typ == PNG_COLOR_TYPE_RGB ? 3 : 1;
        std::vector<uint8_t> px;
        for (unsigned y = 0; y < f.h; y++)
            for (unsigned x = 0; x < f.w; x++)
                for (int c = 0; c < kanaler; c++)
                    px.push_back((uint8_t)(f.typ == PNG_COLOR_TYPE_RGB ? ((x / 16) * 40 + (y / 32) * 4 + c * 64) & 0xFC
                                                                       : (x * 3 + y * 5) % 256));
        const bool palett = f.typ == PNG_COLOR_TYPE_PALETTE;
        skrivPNGRader(fil("plain.png"), f.w, f.h, f.typ, false, px, palett ? pal : std::vector<png_color>{});
        skrivPNGRader(fil("inter.png"), f.w, f.h, f.typ, true, px, palett ? pal : std::vector<png_color>{});
        ASSERT_EQ(lasFil(fil("inter.png"))[28], 1);
        ASSERT_EQ(kor("convert plain.png plain.bmp").status, 0);
        const KorStruct k = kor("convert inter.png inter.bmp");
        ASSERT_EQ(k.status, 0) << k.fel;
        EXPECT_EQ(lasFil(fil("inter.bmp")), lasFil(fil("plain.bmp")));
        const KorStruct i = kor("info inter.png");
        EXPECT_NE(i.ut.find(", interlaced, 8 bits"), std::string::npos) << i.ut;
    }
}

struct PngLas {
    unsigned w = 0, h = 0;
    std::vector<uint8_t> px;   // the indices
    std::vector<uint8_t> trns;  // tRNS alphas; empty none
    bool harTRNS = false;
};

void lasIndexeradPNG(FILE* f, PngLas& r)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        r = PngLas{};
        return;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    r.w = png_get_image_width(png, info);
    r.h = png_get_image_height(png, info);
    png_bytep t = nullptr;
    int n = 0;
    if (png_get_tRNS(png, info, &t, &n, nullptr) != 0) {
        r.harTRNS = true;
        r.trns.assign(t, t + n);
    }
    r.px.resize((size_t)r.w * r.h);
    for (unsigned y = 0; y < r.h; y++) png_read_row(png, r.px.data() + y * r.w, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
}

// An 8-bit indexed PNG's pixels and tRNS chunk.
PngLas lasIndexeradPNG(const std::string& path)
{
    PngLas r;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr) return r;
    lasIndexeradPNG(f, r);
    fclose(f);
    return r;
}

// --transparent writes a tRNS chunk that makes that entry, and no other, transparent; on PNG
// input pixels less than half opaque take --background's entry (0 by default), and in a
// picture without a palette its colours leave that entry to them.
TEST_F(PxconvTest, TransparencyInAndOutOfPNGs)
{
    korOk("convert bild.bmp utan.png");
    EXPECT_FALSE(lasIndexeradPNG(fil("utan.png")).harTRNS);
    korOk("convert bild.bmp med.png --transparent 5");
    PngLas med = lasIndexeradPNG(fil("med.png"));
    EXPECT_EQ(med.trns, (std::vector<uint8_t>{255, 255, 255, 255, 255, 0}));
    EXPECT_EQ(med.px, lasIndexeradPNG(fil("utan.png")).px);
    korOk("convert bild.bmp noll.png --transparent=0");
    EXPECT_EQ(lasIndexeradPNG(fil("noll.png")).trns, (std::vector<uint8_t>{0}));

    // RGBA: red opaque, a clear pixel, green at 200, blue at 100; then red again.
    const std::vector<uint8_t> rgba = {252, 0, 0, 255, 9, 9, 9, 0,   0, 252, 0, 200,
                                       0, 0, 252, 100, 252, 0, 0, 255};
    skrivPNGRader(fil("rgba.png"), 5, 1, PNG_COLOR_TYPE_RGB_ALPHA, false, rgba);
    // Indexed with tRNS: entry 1 half clear (127), entry 2 just opaque enough (128).
    skrivPNGRader(fil("idx.png"), 4, 1, PNG_COLOR_TYPE_PALETTE, false, {0, 1, 2, 3},
                  {{4, 4, 4}, {8, 8, 8}, {12, 12, 12}, {16, 16, 16}}, {255, 127, 128});
    // Grey with a transparent grey level.
    png_color_16 nyckel{};
    nyckel.gray = 40;
    skrivPNGRader(fil("gra.png"), 3, 1, PNG_COLOR_TYPE_GRAY, false, {40, 80, 40}, {}, {}, &nyckel);
    const struct {
        const char* args;
        Bytes pixlar;
        Bytes farger;  // the first entries of the palette written
    } fall[] = {
        {"convert rgba.png x.pxb", Bytes{1, 0, 2, 0, 1}, Bytes{0, 0, 0, 63, 0, 0, 0, 63, 0}},
        {"convert rgba.png x.pxb --background 9", Bytes{0, 9, 1, 9, 0}, Bytes{63, 0, 0, 0, 63, 0}},
        {"convert rgba.png x.pxb --background 2", Bytes{0, 2, 1, 2, 0}, Bytes{63, 0, 0, 0, 63, 0}},
        {"convert idx.png x.pxb --background 7", Bytes{0, 7, 2, 3}, Bytes{1, 1, 1, 2, 2, 2, 3, 3, 3}},
        {"convert gra.png x.pxb --back 3", Bytes{3, 0, 3}, Bytes{20, 20, 20}},
    };
    for (const auto& f : fall) {
        SCOPED_TRACE(f.args);
        korOk(std::string(f.args) + " --no-header");
        EXPECT_EQ(lasFil(fil("x.pxb")).substr(10), f.pixlar);
        korOk(std::string(f.args).replace(std::string(f.args).find("x.pxb"), 5, "x.rgb"));
        EXPECT_EQ(lasFil(fil("x.rgb")).substr(7, f.farger.size()), f.farger);
    }
    // A PNG of 256 colours and transparent pixels has no entry left for them.
    std::vector<uint8_t> full;
    for (int i = 0; i < 17 * 17; i++)
        full.insert(full.end(), {(uint8_t)(4 * (i % 16)), (uint8_t)(4 * (i / 16 % 16)), 0,
                                 (uint8_t)(i < 256 ? 255 : 0)});
    skrivPNGRader(fil("full.png"), 17, 17, PNG_COLOR_TYPE_RGB_ALPHA, false, full);
    const KorStruct k = kor("convert full.png x.img");
    EXPECT_EQ(k.status, 1);
    EXPECT_EQ(k.fel, "full.png: more than 256 colours (530)\n");
    const KorStruct i = kor("info rgba.png");
    EXPECT_NE(i.ut.find("2 transparent pixels as colour 0"), std::string::npos) << i.ut;
}


// ==== Text exports ready to compile

bool harVerktyg(const std::string& namn)
{
    return std::system(("command -v " + namn + " >/dev/null 2>&1").c_str()) == 0;
}

std::string decimaler(const Bytes& b)
{
    std::string s;
    for (unsigned char c : b) s += std::to_string(c) + " ";
    return s;
}

// What a program that includes the file sees of its array, through the compiler of dialect
// d: the values as decimals, then the length constant.
class PxconvKompilerbarTest : public PxconvPackTest, public ::testing::WithParamInterface<int> {
protected:
    std::string sh(const std::string& cmd) const
    {
        const std::string helt = "cd '" + dir.path + "' && { " + cmd + "; } >.sh.ut 2>.sh.fel";
        if (std::system(helt.c_str()) != 0)
            return "failed: " + cmd + "\n" + lasFil(fil(".sh.ut")) + lasFil(fil(".sh.fel"));
        return lasFil(fil(".sh.ut"));
    }
    std::string kor(int d, const std::string& fil, const std::string& id) const
    {
        switch (d) {
            case 1:
                skrivFil(this->fil("t.c"), "#include <stdio.h>\n#include \"" + fil + "\"\n"
                         "int main(void) {\n  const unsigned char* p = (const unsigned char*)" + id +
                         ";\n  for (unsigned i = 0; i < sizeof " + id + "; i++) printf(\"%u \", p[i]);\n"
                         "  printf(\"%u\", (unsigned)" + id + "_len);\n  return 0;\n}\n");
                return sh("gcc -std=c99 -Wall -Wextra -pedantic -Werror -o t t.c >&2 && ./t");
            case 2:
                skrivFil(this->fil("t.pas"), "program t;\n{$I " + fil + "}\nvar p: ^byte; i: integer;\n"
                         "begin\n  p := @" + id + ";\n  for i := 1 to sizeof(" + id + ") do begin "
                         "write(p^, ' '); inc(p); end;\n  write(" + id + "_len);\nend.\n");
                return sh("fpc -v0 -ot t.pas >&2 && ./t");
            default: {
                skrivFil(this->fil("t.asm"), "%include \"" + fil + "\"\n  dw " + id + "_len\n");
                const std::string fel = sh("nasm -f bin -o t.bin t.asm");
                if (!fel.empty()) return fel;
                const Bytes b = lasFil(this->fil("t.bin"));
                if (b.size() < 2) return "short";
                return decimaler(b.substr(0, b.size() - 2)) +
                       std::to_string((unsigned char)b[b.size() - 2] | (unsigned char)b[b.size() - 1] << 8);
            }
        }
    }
};

// Exports of every kind for names that are no identifiers as they stand compile unchanged,
// and the program sees the data and its length under the identifier made from the name.
TEST_P(PxconvKompilerbarTest, ExportsCompileUnchanged)
{
    const int d = GetParam();
    const char* const dialekt[4] = {"", "c", "pascal", "asm"};
    const char* const ext[4] = {"", ".c", ".pas", ".asm"};
    const char* const kompilator[4] = {"", "gcc", "fpc", "nasm"};
    if (!harVerktyg(kompilator[d])) GTEST_SKIP() << kompilator[d] << " is not installed";
    // A reserved word of each language, which gets a "_" after it.
    const char* const reserverat[4][2] = {{"", ""}, {"int", "int_"}, {"Begin", "Begin_"},
                                          {"test", "test_"}};
    const struct {
        const char* namn;
        const char* id;
    } namn[] = {{"1sprite", "_1sprite"}, {"my-sprite", "my_sprite"}, {"sm\xc3\xa5gubbe", "smagubbe"},
                {reserverat[d][0], reserverat[d][1]}};
    const Bytes img = lasFil(fil("Boll.img")).substr(9);
    const struct {
        const char* args;
        Bytes data;
        unsigned langd;
    } sorter[] = {{"Boll.img --to imgtext", img, (unsigned)img.size()},
                  {"bild.bmp --to pxbtext --scan 2", pxbData(2), (unsigned)pxbData(2).size()},
                  {"Himmel.rgb --to rgbtext", farger(), 256}};
    for (const auto& n : namn)
        for (const auto& s : sorter) {
            const std::string ut = std::string(n.namn) + ext[d];
            SCOPED_TRACE(ut + " from " + s.args);
            const KorStruct k = PxconvPackTest::kor(std::string("convert ") + s.args + " '" + ut +
                                                    "' --compilable --dialect " + dialekt[d]);
            ASSERT_EQ(k.status, 0) << k.fel;
            const Bytes text = lasFil(fil(ut));
            if (s.langd != 256 || d == 3) {
                EXPECT_NE(text.find("F\xc3\xa4rger"), std::string::npos) << "UTF-8 expected";
            }
            EXPECT_EQ(text.find('\x84'), std::string::npos) << "code page 437 left";
            EXPECT_EQ(kor(d, ut, n.id), decimaler(s.data) + std::to_string(s.langd));
        }
}

INSTANTIATE_TEST_SUITE_P(Dialects, PxconvKompilerbarTest, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == 1 ? "C" : i.param == 2 ? "Pascal" : "Assembler");
                         });

// The heading lines become comments of the language and the name line keeps the name as it
// is; without --compilable not a byte changes; the plain text dialect has no such form.
TEST_F(PxconvPackTest, CompilableChangesOnlyWhatTheCompilerNeeds)
{
    korOk("convert Boll.img sm\xc3\xa5-1.c --to imgtext");
    korOk("convert Boll.img ref.c --to imgtext");
    Bytes ref = lasFil(fil("ref.c"));
    ref.replace(ref.find("ref   BGI"), 3, "sm\x86-1");
    ref.replace(ref.find("char ref["), 9, "char sm\x86-1[");
    EXPECT_EQ(lasFil(fil("sm\xc3\xa5-1.c")), ref) << "the export without the option changed";

    korOk("convert Boll.img 'sm\xc3\xa5-1.c' --to imgtext --compilable");
    const Bytes c = lasFil(fil("sm\xc3\xa5-1.c"));
    const std::string rubrik = "/*    * Pixora Pro - v1.14 * */\n/* sm\xc3\xa5-1   BGI-Image */\n"
                               "/*  - F\xc3\xa4rger: 256 st. (Funkar enbart med BGI-rutiner f\xc3\xb6r "
                               "detta antal f\xc3\xa4rger) */\n";
    EXPECT_EQ(c.compare(0, rubrik.size(), rubrik), 0) << c;
    EXPECT_NE(c.find("\nenum { sma_1_len = 46 };\nconst unsigned char sma_1[46] = {\n"), std::string::npos) << c;
    korOk("convert Himmel.rgb 'x}y.pas' --compilable");
    const Bytes pas = lasFil(fil("x}y.pas"));
    EXPECT_NE(pas.find("\n{ x)y   RGB-Palett }\n{  - Intensiteten: 0 - 63. }\nconst\n  x_y_len = 256;\n"
                       "x_y: array[1..256,1..3] of byte = (\n  ($"), std::string::npos) << pas;
    korOk("convert bild.bmp p.asm --to pxbtext --compilable --no-header");
    EXPECT_NE(lasFil(fil("p.asm")).find("\n;  - Till\xc3\xa4gsHeader: Nej\n;  - Storlek: 35 bytes.\n"
                                        "p_len equ 35\np:\n  DB "), std::string::npos);

    for (const char* args : {"convert Boll.img x.txt --to imgtext --compilable",
                             "convert Boll.img x.img --compilable", "convert Himmel.rgb x.c --compilable --dialect text"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(kor(args).status, 2);
    }
    // info knows such a file for what it is.
    const KorStruct i = kor("info 'sm\xc3\xa5-1.c' x}y.pas");
    EXPECT_EQ(i.ut, "sm\xc3\xa5-1.c: BGI-Image Text, C, ready to compile, named \"sm\xc3\xa5-1\"\n"
                    "x}y.pas: RGB-Text, Pascal, ready to compile, named \"x)y\"\n");
}


// ==== Palettes of other programs

// A hex list of the first n test colours, as the program writes 6-bit components in 8 bits.
Bytes hexLista(int n)
{
    Bytes b;
    for (int i = 0; i < n; i++) {
        char rad[8];
        snprintf(rad, sizeof rad, "%02x%02x%02x\n", 4 * komp(i, 0) + komp(i, 0) % 4,
                 4 * komp(i, 1) + komp(i, 1) % 4, 4 * komp(i, 2) + komp(i, 2) % 4);
        b += rad;
    }
    return b;
}

// Each of the four formats there and back with PAL, RGB and the text export, colour-exact; a
// short palette keeps its length through every format and replaces only its own entries of
// the program's palette.
TEST_F(PxconvPackTest, OtherProgramsPalettesConvertBothWays)
{
    const Bytes rgb = lasFil(fil("Himmel.rgb"));
    const struct {
        const char* fil;
        const char* to;
        const char* info;
    } fall[] = {{"p.gpl", "", "GIMP palette"}, {"p.pal", " --to jasc", "JASC palette"},
                {"p.act", "", "Adobe colour table"}, {"p.hex", "", "hex list"}};
    for (const auto& f : fall) {
        SCOPED_TRACE(f.fil);
        korOk(std::string("convert Himmel.rgb ") + f.fil + f.to);
        fs::remove(fil("back.rgb"));
        korOk(std::string("convert ") + f.fil + " back.rgb");
        EXPECT_EQ(lasFil(fil("back.rgb")), rgb);
        korOk(std::string("convert ") + f.fil + " back.c");
        EXPECT_EQ(textVarden(lasFil(fil("back.c"))), farger());
        korOk(std::string("convert ") + f.fil + " back.pal");
        korOk("convert back.pal back.rgb");
        EXPECT_EQ(lasFil(fil("back.rgb")), rgb);
        const KorStruct i = kor(std::string("info ") + f.fil);
        EXPECT_EQ(i.ut, std::string(f.fil) + ": " + f.info + ", 256 colours\n");
    }
    EXPECT_EQ(lasFil(fil("p.hex")), hexLista(256));
    Bytes act;
    for (char c : farger()) act += (char)(4 * c + c % 4);
    EXPECT_EQ(lasFil(fil("p.act")), act);

    // Sixteen colours through every format and back to the same hex list.
    skrivFil(fil("h16.hex"), hexLista(16));
    korOk("convert h16.hex o.gpl");
    korOk("convert o.gpl o.pal --to jasc");
    korOk("convert o.pal o.act");
    EXPECT_EQ(lasFil(fil("o.act")).size(), 772u) << "a short colour table has its count";
    korOk("convert o.act o.hex");
    EXPECT_EQ(lasFil(fil("o.hex")), hexLista(16));
    EXPECT_EQ(kor("info --json o.gpl").ut, R"({"file":"o.gpl","kind":"gpl","colours":16})" "\n");
    // Only its own entries replace the program's: the rest are the start palette's.
    skrivFil(fil("h2.hex"), hexLista(2));
    korOk("convert h16.hex x16.rgb");
    korOk("convert h2.hex x2.rgb");
    const Bytes x16 = lasFil(fil("x16.rgb")), x2 = lasFil(fil("x2.rgb"));
    EXPECT_EQ(x16.substr(7, 48), farger().substr(0, 48));
    EXPECT_EQ(x2.substr(7, 6), farger().substr(0, 6));
    EXPECT_EQ(x16.substr(7 + 48), x2.substr(7 + 48));
    EXPECT_NE(x16.substr(7 + 6, 42), x2.substr(7 + 6, 42));

    // A batch names JASC palettes .pal; the program's own PAL files keep their kind.
    korOk("convert --to jasc --out-dir j Himmel.rgb p.gpl");
    EXPECT_EQ(kor("info j/Himmel.pal j/p.pal back.pal").ut,
              "j/Himmel.pal: JASC palette, 256 colours\nj/p.pal: JASC palette, 256 colours\n"
              "back.pal: PAL, 256 colours, 1 colour block (16 colours), current block 0, "
              "background colour 0\n");
}

// Files that their formats do not allow are refused with the program's message, nothing
// written; more than 256 colours are cut to the first 256, with a note.
TEST_F(PxconvPackTest, OtherProgramsPalettesAreRefusedOrCut)
{
    skrivFil(fil("rad1.gpl"), "GIMP Palet\n1 2 3\n");
    skrivFil(fil("stor.gpl"), "GIMP Palette\nName: x\n#\n1 2 3\n4 5 256\n");
    skrivFil(fil("kort.act"), Bytes(700, '\x10'));
    skrivFil(fil("fel.hex"), "00ff00\n12345\n");
    skrivFil(fil("jasc.pal"), "JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n");
    const struct {
        const char* fil;
        const char* fel;
    } fall[] = {
        {"rad1.gpl", "rad1.gpl: not a GIMP palette: its first line is not \"GIMP Palette\" (540)\n"},
        {"stor.gpl", "stor.gpl: a colour line is not three numbers from 0 to 255 (542)\n"},
        {"kort.act", "kort.act: the file ends before all its colours (517)\n"},
        {"fel.hex", "fel.hex: a line is not a colour written rrggbb (543)\n"},
        {"jasc.pal", "jasc.pal: the file ends before all its colours (517)\n"},
    };
    for (const auto& f : fall) {
        SCOPED_TRACE(f.fil);
        const KorStruct k = kor(std::string("convert ") + f.fil + " x.rgb");
        EXPECT_EQ(k.status, 1);
        EXPECT_EQ(k.fel, f.fel);
        EXPECT_FALSE(fs::exists(fil("x.rgb")));
        EXPECT_EQ(kor(std::string("info ") + f.fil).fel, f.fel);
    }
    std::string manga = "GIMP Palette\n";
    for (int i = 0; i < 300; i++)
        manga += std::to_string(i % 256) + " " + std::to_string(255 - i % 256) + " 9 Index\n";
    skrivFil(fil("manga.gpl"), manga);
    const KorStruct k = kor("convert manga.gpl x.gpl");
    EXPECT_EQ(k.status, 0);
    EXPECT_EQ(k.fel, "manga.gpl: note: 300 colours; the first 256 are taken\n");
    EXPECT_EQ(antalRader(lasFil(fil("x.gpl"))), 4 + 256);
    EXPECT_EQ(kor("info manga.gpl").ut, "manga.gpl: GIMP palette, 300 colours (the first 256 are read)\n");
}

}  // namespace
