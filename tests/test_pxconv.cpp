// pxconv, the command-line converter, run as a subprocess beside build/pixora: every
// conversion there and back to the same bytes, PX files equal to those of the program's own
// PX writer (run in process for the same objects), unpacking, what info tells, refusals of
// damaged inputs with status 1 and bad arguments with status 2.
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

#include "display/graph.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "files/filhant.h"
#include "host/host.h"
#include "palette/palette.h"
#include "project/prjhant.h"
#include "project/projekt.h"
#include "project/pxfil.h"
#include "shell/layout.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"
#include "display/mouse.h"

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

}  // namespace
