// Palettes of other programs: GIMP palettes, JASC palettes, Adobe colour tables and hex lists.
// The readers and writers are called in process on the headless host in a scratch directory:
// round trips through every format, files written by those formats' own rules read
// colour-exact, short and long palettes, and every refusal leaving the palette as it was. The
// "Hämta Palett" and "Spara Palett" dialogs are driven in process and in the real program.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/magnify.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "files/arkiv.h"
#include "files/disk.h"
#include "files/filhant.h"
#include "files/palfmt.h"
#include "files/safefile.h"
#include "host/host.h"
#include "palette/palette.h"
#include "settings/diverse.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"
#include "ui/dialog.h"
#include "ui/knapp.h"

namespace {

using Skarm = std::vector<uint8_t>;

// ==== [SECTION] helpers: farg, satPalett, Lage, fil helpers, scripts

// An 8-bit colour as a file holds it, and what the palette makes of it (BMP import's rule).
struct Rgb8 {
    int r, g, b;
};
palStruct sexBitar(Rgb8 c) { return {(uint8_t)(c.r >> 2), (uint8_t)(c.g >> 2), (uint8_t)(c.b >> 2)}; }
bool lika(const palStruct& a, const palStruct& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Colour i of a test palette: all 64 levels of each component, 0, 33 and 63 among them.
palStruct monster(int i) { return {(uint8_t)(i % 64), (uint8_t)(63 - i % 64), (uint8_t)(i * 7 % 64)}; }

// The index into pxFarger and bildFarger of a palette entry shared with the interface, or -1.
int delad(int i)
{
    for (int k = 0; k < 4; k++)
        if (pxFarger[k].colNum == i)
            return k;
    return -1;
}

// The picture's own colour i: with "PX Färger" on, the four shared entries of gPal hold the
// interface's colours and the picture's are kept aside.
palStruct bild(int i)
{
    const int k = delad(i);
    return gPXBildColFunc && k >= 0 ? bildFarger[k].RGB : gPal[i];
}

// The picture's palette becomes f, in whichever "PX Färger" mode is on, display included.
void satPalett(const std::function<palStruct(int)>& f)
{
    const int lage = gPXBildColFunc;
    gSetPXBildColFunc(0, 0);
    for (int i = 0; i < 256; i++) {
        gPal[i] = f(i);
        gSetRGB(i, gPal[i]);
    }
    gSetPXBildColFunc(lage, 1);
}

// Everything a palette load may change or must leave: colours, the display, blocks, background.
struct Lage {
    std::vector<uint8_t> pal, bildPal, dac, block;
    int antBlock, blockNr, bCol;
    bool operator==(const Lage&) const = default;
};

Lage lage()
{
    Lage l;
    l.pal.assign((const uint8_t*)gPal, (const uint8_t*)gPal + sizeof gPal);
    for (int k = 0; k < 4; k++)
        l.bildPal.insert(l.bildPal.end(), {bildFarger[k].RGB.r, bildFarger[k].RGB.g, bildFarger[k].RGB.b});
    l.dac.assign(&hostDac[0][0], &hostDac[0][0] + sizeof hostDac);
    l.block.assign((const uint8_t*)gPalUsedBlock, (const uint8_t*)gPalUsedBlock + sizeof gPalUsedBlock);
    l.antBlock = gAntPalUsedBlock;
    l.blockNr = gPalUsedBlockNr;
    l.bCol = gBCol;
    return l;
}

// Entries where the display does not show gPal.
int dacFel()
{
    int fel = 0;
    for (int i = 0; i < 256; i++)
        fel += hostDac[i][0] != gPal[i].r || hostDac[i][1] != gPal[i].g || hostDac[i][2] != gPal[i].b;
    return fel;
}

// The readers and writers called directly see gPal as it stands; with "PX Färger" off it is
// the picture's palette through and through, as pxconv has it.
void utanPXFarger() { gSetPXBildColFunc(0, 1); }

std::string lasFil(const std::string& path) { return lasHelFil(path); }
void skrivFil(const std::string& path, const std::string& data) { skrivHelFil(path, data); }

std::string klick(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
std::string knapp(int x, int y) { return klick(x + 8, y + 7); }
std::string radio(int i) { return knapp(210, 57 + 20 * i); }
const std::string kAccept = knapp(292, 321), kAvbryt = knapp(231, 321);
std::string namn(const std::string& t) { return knapp(42, 219) + "key esc\ntype " + t + "\nkey enter\n"; }

// Whether the screen s shows the radio button at (210, y) with label text, marked or not.
bool radioVisas(const Skarm& s, int y, const char* text, int markerad)
{
    knappStruct k = {210, (int16_t)y, 14, text, 0, 2, 0, 1, (uint8_t)markerad, 0, 1};
    const int x2 = 210 + 16 + 14 * 8 + 8;
    gHideMouse();
    for (int j = y; j < y + 15; j++)
        memcpy(&hostVram[j * kScreenW + 210], &s[j * kScreenW + 210], x2 - 210 + 1);
    ritaKnapp(&k);
    bool ok = true;
    for (int j = y; j < y + 15; j++)
        ok = ok && memcmp(&hostVram[j * kScreenW + 210], &s[j * kScreenW + 210], x2 - 210 + 1) == 0;
    gShowMouse();
    return ok;
}

// A message dialog on the screen s: its first line and its heading.
::testing::AssertionResult visarMeddelande(const Skarm& s, const char* rad1, const std::string& rubrik)
{
    if (!visarText(s, 51, 57, rad1))
        return ::testing::AssertionFailure() << "no message starting \"" << rad1 << "\"";
    if (!rubrik.empty() && !visarText(s, kWorkCenterX - (int)rubrik.size() * 4, 47, rubrik))
        return ::testing::AssertionFailure() << "no heading " << rubrik;
    return ::testing::AssertionSuccess();
}

// ==== [SECTION] fixture

class PalFmt : public ::testing::Test {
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
        gFirstInitArkivThings();
        gInitMagVar();
        gInitWinVar();
        gInitRKVar();
        gInitNewWindow();
        gDriveInfo = 4;
        sparadeOptions = gOptions;
        gOptions.getPalWarn = 0;
        gMenyNr = 0;
        gMoveMousePos(100, 450);
        gShowMouse();
        // Blocks and a background colour that no palette of another program may touch.
        gAntPalUsedBlock = 3;
        gPalUsedBlockNr = 1;
        gPalUsedBlock[1].antPal = 2;
        gPalUsedBlock[1].colNr[0] = 40;
        gPalUsedBlock[1].colNr[1] = 41;
        gBCol = 7;
        vidVarjeVantan = nullptr;
    }

    void TearDown() override
    {
        gSafeFileFull = 0;
        gOptions = sparadeOptions;
        gMenyNr = -1;
        gCloseAllWindows();
        while (mouseShowFlag >= 0)
            gHideMouse();
        stangInprocess();
        EXPECT_EQ(chdir(start.c_str()), 0);
    }

    // Button nr of the file menu with the steps played one per wait; the screens of the waits.
    static std::vector<Skarm> knappen(int nr, std::vector<StegStruct> steps)
    {
        stegKvar = std::move(steps);
        skarmarVidVantan.clear();
        try {
            doArkivKnapp(nr);
        } catch (const SkriptSlut&) {
            ADD_FAILURE() << "the program waited for more than the script gave";
        }
        EXPECT_TRUE(stegKvar.empty()) << stegKvar.size() << " steps left unplayed";
        return skarmarVidVantan;
    }
};

const char* const kExt[PALFMT_ANTAL] = {"", "gpl", "pal", "act", "hex"};

// ==== [SECTION] writers and round trips

// Three colours as each writer lays them out: 63 becomes 255 and 33 becomes 133, as BMP
// export writes them.
TEST_F(PalFmt, WritersFollowEachFormatsLayout)
{
    utanPXFarger();
    gPal[0] = {0, 0, 0};
    gPal[1] = {63, 33, 1};
    gPal[2] = {32, 16, 8};
    std::string act(772, '\0');
    act.replace(0, 9, "\x00\x00\x00\xff\x85\x05\x80\x40\x20", 9);
    act.replace(768, 4, "\x00\x03\xff\xff", 4);
    struct {
        int fmt;
        std::string vantad;
    } fall[] = {
        {PALFMT_GPL, "GIMP Palette\nName: liten\nColumns: 3\n#\n"
                     "  0   0   0\tIndex 0\n255 133   5\tIndex 1\n128  64  32\tIndex 2\n"},
        {PALFMT_JASC, "JASC-PAL\r\n0100\r\n3\r\n0 0 0\r\n255 133 5\r\n128 64 32\r\n"},
        {PALFMT_ACT, act},
        {PALFMT_HEX, "000000\nff8505\n804020\n"},
    };
    for (const auto& f : fall) {
        SCOPED_TRACE(kExt[f.fmt]);
        const std::string fil = std::string("liten.") + kExt[f.fmt];
        ASSERT_EQ(gSavePalFmt(f.fmt, fil.c_str(), 3), 0);
        EXPECT_EQ(lasFil(fil), f.vantad);
    }
    // A whole palette in a colour table is the plain 768 bytes; a GIMP palette gets 16 columns.
    ASSERT_EQ(gSaveACT("hel.act", 256), 0);
    EXPECT_EQ(lasFil("hel.act").size(), 768u);
    ASSERT_EQ(mkdir("sub", 0777), 0);
    ASSERT_EQ(gSaveGPL("sub/../hel.gpl", 256), 0);
    EXPECT_EQ(lasFil("hel.gpl").substr(0, 37), "GIMP Palette\nName: hel\nColumns: 16\n#\n");
}

TEST_F(PalFmt, RoundTripThroughEveryFormatKeepsTheColours)
{
    utanPXFarger();
    const palStruct annan = {5, 6, 7};
    for (int fmt = PALFMT_GPL; fmt < PALFMT_ANTAL; fmt++)
        for (int ant : {16, 256}) {
            SCOPED_TRACE(std::string(kExt[fmt]) + " " + std::to_string(ant));
            const std::string fil = "rund" + std::to_string(ant) + "." + kExt[fmt];
            satPalett(monster);
            ASSERT_EQ(gSavePalFmt(fmt, fil.c_str(), ant), 0);
            const std::string skriven = lasFil(fil);
            satPalett([&](int) { return annan; });
            const Lage fore = lage();
            int antFarger = -1;
            ASSERT_EQ(gLoadPalFmt(fmt, fil.c_str(), &antFarger), 0);
            EXPECT_EQ(antFarger, ant);
            int fel = 0;
            for (int i = 0; i < 256; i++)
                fel += !lika(gPal[i], i < ant ? monster(i) : annan);
            EXPECT_EQ(fel, 0) << "entries read back, the rest kept";
            EXPECT_EQ(dacFel(), 0) << "the display shows them";
            const Lage efter = lage();
            EXPECT_EQ(efter.block, fore.block);
            EXPECT_EQ(efter.antBlock, fore.antBlock);
            EXPECT_EQ(efter.blockNr, fore.blockNr);
            EXPECT_EQ(efter.bCol, fore.bCol);
            ASSERT_EQ(gSavePalFmt(fmt, fil.c_str(), ant), 0);
            EXPECT_EQ(lasFil(fil), skriven) << "written again byte for byte";
        }
}

// ==== [SECTION] files of the formats' own rules

// Each file with the colours it holds (8-bit), read colour-exact: the palette gets c >> 2.
TEST_F(PalFmt, FilesOfTheFormatsOwnRulesReadColourExact)
{
    const std::vector<Rgb8> fyra = {{255, 255, 255}, {0, 0, 0}, {252, 133, 1}, {17, 34, 51}};
    std::string act(768, '\0');
    for (int i = 0; i < 256; i++)
        act[3 * i] = (char)i, act[3 * i + 1] = (char)(255 - i), act[3 * i + 2] = (char)(i ^ 0x5A);
    std::vector<Rgb8> act256;
    for (int i = 0; i < 256; i++)
        act256.push_back({i, 255 - i, i ^ 0x5A});
    std::string act4 = std::string(768, '\0') + std::string("\x00\x04\x00\x00", 4);
    for (int i = 0; i < 4; i++)
        act4[3 * i] = (char)fyra[i].r, act4[3 * i + 1] = (char)fyra[i].g, act4[3 * i + 2] = (char)fyra[i].b;
    // A hex list of a public collection: lower case, LF, the last line ended too.
    const std::vector<Rgb8> samling = {{0x1a, 0x1c, 0x2c}, {0x5d, 0x27, 0x5d}, {0xb1, 0x3e, 0x53},
                                       {0xef, 0x7d, 0x57}, {0xff, 0xcd, 0x75}, {0xa7, 0xf0, 0x70},
                                       {0x38, 0xb7, 0x64}, {0x25, 0x71, 0x79}};
    struct {
        const char* vad;
        int fmt;
        std::string data;
        std::vector<Rgb8> farger;
    } fall[] = {
        {"GIMP palette as GIMP writes it", PALFMT_GPL,
         "GIMP Palette\nName: Solnedg\xc3\xa5ng\nColumns: 8\n#\n255 255 255\tVit\n  0   0   0\tSvart\n"
         "252 133   1\tOrange med namn\n 17  34  51\tUntitled\n",
         fyra},
        {"GIMP palette without name and columns, comments, blank lines, no names", PALFMT_GPL,
         "GIMP Palette\n# made by hand\n\n255 255 255\n0 0 0\n   \n#252 0 0 commented out\n"
         "252\t133\t1\n17 34 51 1 2 3 is a name\n",
         fyra},
        {"GIMP palette with CR LF and a byte order mark", PALFMT_GPL,
         "\xEF\xBB\xBFGIMP Palette\r\nName: x\r\nColumns: 0\r\n#\r\n255 255 255\tVit\r\n0 0 0\r\n"
         "252 133 1\r\n17 34 51\r\n",
         fyra},
        {"GIMP palette of an old GIMP: Columns first, a name line after a comment", PALFMT_GPL,
         "GIMP Palette\nColumns: 16\n# x\nName: late\n255 255 255 a\n0 0 0 b\n252 133 1 c\n17 34 51 d",
         fyra},
        {"JASC palette with CR LF", PALFMT_JASC,
         "JASC-PAL\r\n0100\r\n4\r\n255 255 255\r\n0 0 0\r\n252 133 1\r\n17 34 51\r\n", fyra},
        {"JASC palette with LF, an alpha column and text after the colours", PALFMT_JASC,
         "JASC-PAL\n0100\n4\n255 255 255 255\n0 0 0 0\n252 133 1 128\n17 34 51 255\nmore\n", fyra},
        {"colour table of 768 bytes", PALFMT_ACT, act, act256},
        {"colour table of 772 bytes: 4 colours, transparent index 0", PALFMT_ACT, act4, fyra},
        {"hex list of a collection", PALFMT_HEX,
         "1a1c2c\n5d275d\nb13e53\nef7d57\nffcd75\na7f070\n38b764\n257179\n", samling},
        {"hex list with CR LF, capitals, a \"#\", blank lines, no last line end", PALFMT_HEX,
         "1A1C2C\r\n#5D275D\r\n\r\nB13E53\r\n  EF7D57  \r\nffcd75\r\nA7F070\r\n38b764\r\n257179",
         samling},
    };
    utanPXFarger();
    const palStruct annan = {60, 61, 62};
    for (const auto& f : fall) {
        SCOPED_TRACE(f.vad);
        const std::string fil = std::string("in.") + kExt[f.fmt];
        skrivFil(fil, f.data);
        satPalett([&](int) { return annan; });
        EXPECT_EQ(gPalFmtFil(fil.c_str()), f.fmt);
        int ant = -1;
        ASSERT_EQ(gLoadPalFmt(f.fmt, fil.c_str(), &ant), 0);
        ASSERT_EQ(ant, (int)f.farger.size());
        int fel = 0;
        for (int i = 0; i < 256; i++)
            fel += !lika(gPal[i], i < ant ? sexBitar(f.farger[i]) : annan);
        EXPECT_EQ(fel, 0);
        EXPECT_EQ(dacFel(), 0);
    }
}

// ==== [SECTION] telling the formats apart

TEST_F(PalFmt, FormatIsToldByTheFirstLineThenByTheExtension)
{
    ASSERT_EQ(gSavePAL("egen.pal"), 0);
    const std::string egen = lasFil("egen.pal");
    struct {
        const char* namn;
        std::string data;  // "" no such file
        int lasa, skriva;
    } fall[] = {
        {"a.pal", "JASC-PAL\r\n0100\r\n1\r\n1 2 3\r\n", PALFMT_JASC, PALFMT_JASC},
        {"b.PAL", egen, PALFMT_INGET, PALFMT_JASC},
        {"c.pal", "PXPAX" + egen.substr(5), PALFMT_INGET, PALFMT_JASC},
        {"d.pal", "JASC-PALETTE\r\n", PALFMT_INGET, PALFMT_JASC},
        {"e.txt", "GIMP Palette\n1 2 3\n", PALFMT_GPL, PALFMT_INGET},
        {"f", "JASC-PAL\n0100\n1\n1 2 3\n", PALFMT_JASC, PALFMT_INGET},
        {"g.gpl", "not a palette", PALFMT_GPL, PALFMT_GPL},
        {"h.Act", std::string(768, 'x'), PALFMT_ACT, PALFMT_ACT},
        {"i.HEX", "ffffff\n", PALFMT_HEX, PALFMT_HEX},
        {"saknas.gpl", "", PALFMT_GPL, PALFMT_GPL},
        {"saknas.pal", "", PALFMT_INGET, PALFMT_JASC},
        {"j.hex.bak", "ffffff\n", PALFMT_INGET, PALFMT_INGET},
        {".gpl", "ffffff\n", PALFMT_INGET, PALFMT_INGET},
    };
    for (const auto& f : fall) {
        SCOPED_TRACE(f.namn);
        if (!f.data.empty())
            skrivFil(f.namn, f.data);
        EXPECT_EQ(gPalFmtFil(f.namn), f.lasa);
        EXPECT_EQ(gPalFmtExt(f.namn), f.skriva);
    }
}

// ==== [SECTION] short and long palettes

TEST_F(PalFmt, ShortPaletteReplacesOnlyItsEntries)
{
    utanPXFarger();
    satPalett(monster);
    const Lage fore = lage();
    skrivFil("fem.gpl", "GIMP Palette\nName: fem\n#\n4 8 12\n16 20 24\n28 32 36\n40 44 48\n52 56 60\n");
    int ant = 0;
    ASSERT_EQ(gLoadGPL("fem.gpl", &ant), 0);
    EXPECT_EQ(ant, 5);
    for (int i = 0; i < 5; i++)
        EXPECT_TRUE(lika(gPal[i], palStruct{(uint8_t)(3 * i + 1), (uint8_t)(3 * i + 2), (uint8_t)(3 * i + 3)}))
            << "entry " << i;
    const Lage efter = lage();
    EXPECT_EQ(0, memcmp(efter.pal.data() + 15, fore.pal.data() + 15, 3 * 251)) << "entries 5..255 kept";
    EXPECT_EQ(0, memcmp(efter.dac.data() + 15, fore.dac.data() + 15, 3 * 251)) << "on the display too";
    EXPECT_EQ(dacFel(), 0);
}

// 300 colours through the dialog: the first 256 are taken and the note says so.
TEST_F(PalFmt, LongPaletteIsCutTo256WithANote)
{
    std::string gpl = "GIMP Palette\nName: stor\nColumns: 10\n#\n";
    for (int i = 0; i < 300; i++)
        gpl += std::to_string(i % 256) + " " + std::to_string(255 - i % 256) + " " +
               std::to_string(i / 2 % 256) + "\tf" + std::to_string(i) + "\n";
    skrivFil("stor.gpl", gpl);
    satPalett([](int) { return palStruct{1, 1, 1}; });
    palStruct yta{};  // the dialogs' face colour on the display while the note is shown
    const std::vector<Skarm> sk = knappen(
        ARKIV_HAMTA_PALETT, {{radio(2) + namn("stor.gpl") + kAccept},
                             {"key enter\n", [&] { yta = {hostDac[254][0], hostDac[254][1], hostDac[254][2]}; }}});
    ASSERT_EQ(sk.size(), 2u);
    EXPECT_TRUE(visarMeddelande(sk[1], "OBS! Paletten har fler \x84n 256", "stor.gpl"));
    EXPECT_TRUE(visarText(sk[1], kWorkCenterX - 11 * 4, 22, "Information")) << "a note, not an error";
    EXPECT_TRUE(lika(yta, pxFarger[delad(254)].RGB)) << "the note in the interface's colours";
    int fel = 0;
    for (int i = 0; i < 256; i++)
        fel += !lika(bild(i), sexBitar({i, 255 - i, i / 2}));
    EXPECT_EQ(fel, 0) << "the first 256 colours";
    EXPECT_STREQ(gPalName, "stor.gpl");
    int ant = 0;
    ASSERT_EQ(gLoadGPL("stor.gpl", &ant), 0);
    EXPECT_EQ(ant, 300) << "the loader tells how many the file holds";

    // A JASC palette that says 300 is cut the same way.
    std::string jasc = "JASC-PAL\r\n0100\r\n300\r\n";
    for (int i = 0; i < 300; i++)
        jasc += std::to_string(255 - i % 256) + " 0 " + std::to_string(i % 256) + "\r\n";
    skrivFil("stor.pal", jasc);
    ASSERT_EQ(gLoadJASC("stor.pal", &ant), 0);
    EXPECT_EQ(ant, 300);
    EXPECT_TRUE(lika(bild(255), sexBitar({0, 0, 255})));
}

// ==== [SECTION] refusals

TEST_F(PalFmt, EveryRefusalLeavesThePaletteAsItWas)
{
    const std::string act772 = std::string(768, '\x40');
    struct {
        const char* vad;
        int fmt;
        std::string data;  // "" no file is written
        const char* namn;
        int nr;
    } fall[] = {
        {"GIMP: bad first line", PALFMT_GPL, "GIMP Palet\n1 2 3\n", "a.gpl", PALFMT_EJ_GPL},
        {"GIMP: empty file", PALFMT_GPL, "\n", "a.gpl", PALFMT_EJ_GPL},
        {"GIMP: a component above 255", PALFMT_GPL, "GIMP Palette\n1 2 3\n4 256 6\n", "a.gpl",
         PALFMT_FEL_FARG},
        {"GIMP: a negative component", PALFMT_GPL, "GIMP Palette\n1 -2 3\n", "a.gpl", PALFMT_FEL_FARG},
        {"GIMP: two components", PALFMT_GPL, "GIMP Palette\n1 2\n", "a.gpl", PALFMT_FEL_FARG},
        {"GIMP: a name glued to a component", PALFMT_GPL, "GIMP Palette\n1 2 3red\n", "a.gpl",
         PALFMT_FEL_FARG},
        {"GIMP: a NUL in a component", PALFMT_GPL, std::string("GIMP Palette\n1 2\0 3\n", 20), "a.gpl",
         PALFMT_FEL_FARG},
        {"GIMP: Name after the first colour", PALFMT_GPL, "GIMP Palette\n1 2 3\nName: x\n", "a.gpl",
         PALFMT_FEL_FARG},
        {"GIMP: no colour", PALFMT_GPL, "GIMP Palette\nName: tom\nColumns: 4\n#\n", "a.gpl",
         PALFMT_INGA_FARGER},
        {"GIMP: a colour after 300 blanks", PALFMT_GPL, "GIMP Palette\n" + std::string(300, ' ') + "1 2 3\n",
         "a.gpl", PALFMT_FEL_FARG},
        {"JASC: bad first line", PALFMT_JASC, "JASC-PAX\r\n0100\r\n1\r\n1 2 3\r\n", "a.pal", PALFMT_EJ_JASC},
        {"JASC: bad version", PALFMT_JASC, "JASC-PAL\r\n0200\r\n1\r\n1 2 3\r\n", "a.pal", PALFMT_EJ_JASC},
        {"JASC: a component above 255", PALFMT_JASC, "JASC-PAL\r\n0100\r\n2\r\n1 2 3\r\n300 2 3\r\n",
         "a.pal", PALFMT_FEL_FARG},
        {"JASC: five numbers", PALFMT_JASC, "JASC-PAL\r\n0100\r\n1\r\n1 2 3 4 5\r\n", "a.pal", PALFMT_FEL_FARG},
        {"JASC: count 0", PALFMT_JASC, "JASC-PAL\r\n0100\r\n0\r\n", "a.pal", PALFMT_FEL_ANTAL},
        {"JASC: count not a number", PALFMT_JASC, "JASC-PAL\r\n0100\r\nsexton\r\n1 2 3\r\n", "a.pal",
         PALFMT_FEL_ANTAL},
        {"JASC: count beyond reason", PALFMT_JASC, "JASC-PAL\r\n0100\r\n99999999999\r\n", "a.pal",
         PALFMT_FEL_ANTAL},
        {"JASC: fewer colours than the count", PALFMT_JASC, "JASC-PAL\r\n0100\r\n3\r\n1 2 3\r\n4 5 6\r\n",
         "a.pal", 517},
        {"JASC: ends after its first line", PALFMT_JASC, "JASC-PAL\r\n", "a.pal", 517},
        {"hex: five digits", PALFMT_HEX, "ffffff\n12345\n", "a.hex", PALFMT_FEL_HEX},
        {"hex: not hexadecimal", PALFMT_HEX, "gg0000\n", "a.hex", PALFMT_FEL_HEX},
        {"hex: with alpha", PALFMT_HEX, "ff000080\n", "a.hex", PALFMT_FEL_HEX},
        {"hex: only blank lines", PALFMT_HEX, "\n\r\n  \n", "a.hex", PALFMT_INGA_FARGER},
        {"ACT: short", PALFMT_ACT, std::string(767, '\x40'), "a.act", 517},
        {"ACT: empty", PALFMT_ACT, std::string(), "tom.act", 517},
        {"ACT: 770 bytes", PALFMT_ACT, std::string(770, '\x40'), "a.act", PALFMT_EJ_ACT},
        {"ACT: 773 bytes", PALFMT_ACT, std::string(773, '\x40'), "a.act", PALFMT_EJ_ACT},
        {"ACT: count 0", PALFMT_ACT, act772 + std::string("\x00\x00\xff\xff", 4), "a.act", PALFMT_FEL_ANTAL},
        {"ACT: count 257", PALFMT_ACT, act772 + std::string("\x01\x01\xff\xff", 4), "a.act", PALFMT_FEL_ANTAL},
        {"no such file", PALFMT_HEX, "", "saknas.hex", 506},
        {"a directory", PALFMT_GPL, "", ".", 506},
        {"no name", PALFMT_GPL, "", "", 526},
    };
    utanPXFarger();
    satPalett(monster);
    skrivFil("tom.act", "");
    for (const auto& f : fall) {
        SCOPED_TRACE(f.vad);
        if (!f.data.empty())
            skrivFil(f.namn, f.data);
        const Lage fore = lage();
        int ant = -7;
        EXPECT_EQ(gLoadPalFmt(f.fmt, f.namn, &ant), f.nr);
        EXPECT_TRUE(lage() == fore) << "palette, display, blocks or background colour changed";
        EXPECT_EQ(ant, -7);
    }
}

// ==== [SECTION] the dialogs, in process

TEST_F(PalFmt, LoadDialogOffersOtherProgramsPalettes)
{
    skrivFil("sol.hex", "ff0000\n00ff00\n0000ff\n");
    std::string filter;
    std::vector<Skarm> sk = knappen(ARKIV_HAMTA_PALETT, {{radio(2) + namn("sol.hex")},
                                                         {kAccept, [&] { filter = filhant.filter; }}});
    ASSERT_EQ(sk.size(), 2u);
    EXPECT_TRUE(radioVisas(sk[0], 57, "PX-Palett", 1));
    EXPECT_TRUE(radioVisas(sk[0], 97, "Andra Program", 0)) << "under RGB";
    EXPECT_TRUE(radioVisas(sk[1], 97, "Andra Program", 1));
    EXPECT_EQ(filter, "*.*");
    EXPECT_EQ(lPalFormat, 2);
    EXPECT_TRUE(lika(bild(0), {63, 0, 0}));
    EXPECT_TRUE(lika(gPal[1], {0, 63, 0}));
    EXPECT_TRUE(lika(gPal[2], {0, 0, 63}));
    EXPECT_EQ(dacFel(), 0) << "the interface's colours shown again";
    EXPECT_STREQ(gPalName, "sol.hex");
    EXPECT_EQ(gPXBildColFunc, 1) << "PX F\x84rger as it was";
    EXPECT_EQ(gAntPalUsedBlock, 3) << "the blocks stay";

    // With the warning on: the one for colours only; the dialog opens with the format and name.
    gOptions.getPalWarn = 1;
    skrivFil("sol.hex", "010203\n");
    sk = knappen(ARKIV_HAMTA_PALETT, {{kAccept}, {"key esc\n"}});
    ASSERT_EQ(sk.size(), 2u);
    EXPECT_TRUE(radioVisas(sk[0], 97, "Andra Program", 1));
    EXPECT_TRUE(visarMeddelande(sk[1], "De nuvarande f\x84rgerna kommer att", ""));
    EXPECT_TRUE(lika(bild(0), {63, 0, 0})) << "Avbryt in the warning loads nothing";
}

// A .PAL under "Andra Program" is a JASC palette only by its first line: the program's own
// PAL file loads with its blocks and warning, a damaged one is refused as the PX-Palett
// format refuses it.
TEST_F(PalFmt, OwnPalFilesKeepTheirReaderUnderOtherPrograms)
{
    satPalett(monster);
    const uint8_t antBlock = gAntPalUsedBlock;
    gSetPXBildColFunc(0, 0);
    ASSERT_EQ(gSavePAL("egen.PAL"), 0);
    gSetPXBildColFunc(1, 1);
    const std::string egen = lasFil("egen.PAL");
    skrivFil("trasig.PAL", "PXPAX" + egen.substr(5));
    skrivFil("jasc.PAL", "JASC-PAL\r\n0100\r\n1\r\n4 8 12\r\n");
    satPalett([](int) { return palStruct{9, 9, 9}; });
    gAntPalUsedBlock = 1;
    gPalUsedBlockNr = 0;
    gOptions.getPalWarn = 1;

    std::vector<Skarm> sk = knappen(ARKIV_HAMTA_PALETT,
                                    {{radio(2) + namn("egen.PAL") + kAccept}, {"key enter\n"}});
    ASSERT_EQ(sk.size(), 2u);
    EXPECT_TRUE(visarMeddelande(sk[1], "De nuvarande f\x84rgerna samt all", "")) << "blocks warned of";
    EXPECT_EQ(gAntPalUsedBlock, antBlock) << "the blocks loaded";
    EXPECT_TRUE(lika(gPal[100], monster(100)));
    EXPECT_TRUE(lika(bild(255), monster(255)));

    gOptions.getPalWarn = 0;
    const Lage fore = lage();
    sk = knappen(ARKIV_HAMTA_PALETT, {{namn("trasig.PAL") + kAccept}, {"key enter\n"}, {kAvbryt}});
    ASSERT_EQ(sk.size(), 3u);
    EXPECT_TRUE(visarMeddelande(sk[1], "Filen har en felaktig Info-Header!", "trasig.PAL"));
    EXPECT_TRUE(lage() == fore);
    EXPECT_TRUE(radioVisas(sk[2], 97, "Andra Program", 1)) << "the dialog again";

    sk = knappen(ARKIV_HAMTA_PALETT, {{namn("jasc.PAL") + kAccept}});
    EXPECT_EQ(sk.size(), 1u);
    EXPECT_TRUE(lika(bild(0), {1, 2, 3}));
    EXPECT_TRUE(lika(gPal[1], monster(1)));
    EXPECT_EQ(gAntPalUsedBlock, antBlock) << "a JASC palette leaves the blocks";
}

TEST_F(PalFmt, LoadDialogReportsRefusalsAndUnknownNames)
{
    satPalett(monster);
    skrivFil("fel.gpl", "GIMP Palette\n1 2 300\n");
    skrivFil("kort.act", std::string(100, '\x10'));
    skrivFil("lista.txt", "ffffff\n");
    struct {
        const char* namn;
        const char* rad1;
    } fall[] = {
        {"fel.gpl", "Filen har en felaktig f\x84rg!"},
        {"kort.act", "Filen tog slut innan all data var"},
        {"lista.txt", "Ok\x84nt palettformat!"},
        {"saknas.hex", "Kunde ej \x94ppna filen!"},
    };
    const Lage fore = lage();
    for (const auto& f : fall) {
        SCOPED_TRACE(f.namn);
        const std::vector<Skarm> sk = knappen(
            ARKIV_HAMTA_PALETT, {{radio(2) + namn(f.namn) + kAccept}, {"key enter\n"}, {kAvbryt}});
        ASSERT_EQ(sk.size(), 3u);
        EXPECT_TRUE(visarMeddelande(sk[1], f.rad1, f.namn));
        EXPECT_TRUE(visarText(sk[1], kWorkCenterX - 16 * 4, 22, "Error Meddelande"));
        EXPECT_TRUE(lage() == fore);
        EXPECT_STREQ(gPalName, "");
        EXPECT_EQ(gPXBildColFunc, 1);
    }
}

TEST_F(PalFmt, SaveDialogWritesTheFormatOfTheExtension)
{
    // The picture's own colours are saved, not the interface's that PX Färger shows.
    const auto farger = [](int i) { return i == 255 ? palStruct{1, 2, 3} : i == 0 ? palStruct{4, 5, 6} : monster(i); };
    satPalett(farger);
    std::string filter;
    std::vector<Skarm> sk =
        knappen(ARKIV_SPARA_PALETT, {{radio(3) + namn("ut")}, {kAccept, [&] { filter = autoExt; }}});
    ASSERT_EQ(sk.size(), 2u);
    EXPECT_TRUE(radioVisas(sk[0], 117, "Andra Program", 0)) << "under RGB-Text";
    EXPECT_TRUE(radioVisas(sk[1], 117, "Andra Program", 1));
    EXPECT_EQ(filter, ".GPL");
    EXPECT_EQ(sPalFormat, 3);
    const std::string gpl = lasFil("ut.GPL");
    EXPECT_EQ(gpl.substr(0, 48), "GIMP Palette\nName: ut\nColumns: 16\n#\n 16  21  26\t");
    EXPECT_NE(gpl.find("\n  5  10  15\tIndex 255\n"), std::string::npos);
    EXPECT_STREQ(gPalName, "ut.GPL");
    EXPECT_EQ(gPXBildColFunc, 1);

    for (const char* n : {"ut.act", "ut.Hex", "ut.pal"}) {
        SCOPED_TRACE(n);
        sk = knappen(ARKIV_SPARA_PALETT, {{namn(n) + kAccept}});
        EXPECT_EQ(sk.size(), 1u);
        const int fmt = gPalFmtExt(n);
        satPalett([](int) { return palStruct{0, 0, 0}; });
        int ant = 0;
        ASSERT_EQ(gLoadPalFmt(fmt, n, &ant), 0);
        EXPECT_EQ(ant, 256);
        EXPECT_TRUE(lika(bild(255), {1, 2, 3}));
        EXPECT_TRUE(lika(bild(0), {4, 5, 6}));
        EXPECT_TRUE(lika(gPal[77], monster(77)));
        satPalett(farger);
    }
    EXPECT_EQ(lasFil("ut.act").size(), 768u);
    EXPECT_EQ(lasFil("ut.pal").substr(0, 17), "JASC-PAL\r\n0100\r\n2");

    // An extension of no palette format: the message, no file, the dialog again.
    sk = knappen(ARKIV_SPARA_PALETT, {{namn("ut.xyz") + kAccept}, {"key enter\n"}, {kAvbryt}});
    ASSERT_EQ(sk.size(), 3u);
    EXPECT_TRUE(visarMeddelande(sk[1], "Ok\x84nt palettformat!", "ut.xyz"));
    EXPECT_TRUE(radioVisas(sk[2], 117, "Andra Program", 1));
    EXPECT_EQ(lasFil("ut.xyz"), "<missing>");
    EXPECT_STREQ(gPalName, "ut.pal");
}

TEST_F(PalFmt, FailedSaveOffersRetryAndKeepsThePreviousFile)
{
    satPalett(monster);
    skrivFil("ut.hex", "old\n");
    gSafeFileFull = 1;
    std::vector<Skarm> sk = knappen(ARKIV_SPARA_PALETT,
                                    {{radio(3) + namn("ut.hex") + kAccept},
                                     {"key enter\n"},                              // overwrite
                                     {"key enter\n"},                              // Nytt Försök
                                     {"key esc\n", [] { EXPECT_EQ(lasFil("ut.hex"), "old\n"); }},
                                     {kAccept, [] { gSafeFileFull = 0; }},         // once more
                                     {"key enter\n"}});                            // overwrite
    ASSERT_EQ(sk.size(), 6u);
    EXPECT_TRUE(visarMeddelande(sk[1], "En fil med ovanst\x86" "ende namn finns", "ut.hex"));
    EXPECT_TRUE(visarMeddelande(sk[2], "Kunde ej spara filen!", "ut.hex"));
    EXPECT_TRUE(visarText(sk[2], 51, 67, "- Troligen \x84r det f\x94r lite ledigt"));
    EXPECT_TRUE(visarMeddelande(sk[3], "Kunde ej spara filen!", "ut.hex")) << "tried again";
    EXPECT_TRUE(radioVisas(sk[4], 117, "Andra Program", 1)) << "the dialog again after Avbryt";
    EXPECT_TRUE(visarMeddelande(sk[5], "En fil med ovanst\x86" "ende namn finns", "ut.hex"));
    ASSERT_EQ(lasFil("ut.hex").size(), 256u * 7);
    EXPECT_EQ(lasFil("ut.hex").substr(7, 7), "05fa1f\n") << "colour 1: 1, 62, 7";
    EXPECT_STREQ(gPalName, "ut.hex");
    EXPECT_EQ(namnIKatalog(".").size(), 1u) << "no temporary file left";
}

// ==== [SECTION] the dialogs in the real program

TEST_F(PalFmt, ProgramLoadsAGimpPaletteAndSavesItAsAColourTable)
{
    std::string gpl = "GIMP Palette\nName: test\nColumns: 4\n#\n";
    for (int i = 1; i <= 16; i++)
        gpl += std::to_string(i * 15) + " " + std::to_string(255 - i * 15) + " " + std::to_string(i * 8) +
               "\tf\n";
    skrivFil(dir.file("sol.gpl"), gpl);
    const std::string shot = dir.file("skarm.png");
    // The start configuration warns before a palette is loaded: "Okej".
    const std::string script = "key a\nkey o\n" + radio(2) + namn("sol.gpl") + kAccept + "key enter\nkey l\n" +
                               radio(3) + namn("sol.act") + kAccept + "move 5 470\nscreenshot " + shot + "\n";
    RunResult r = runPixora(script, dir.path);
    ASSERT_EQ(r.status, 0) << r.output;
    Shot s;
    ASSERT_TRUE(readShot(shot, s));
    // The screenshot's palette is the display's, DAC values v as 4v + v/16: entries 1..15 show
    // the file's colours 2..16 (entry 0 shows the interface's black).
    int fel = 0;
    for (int i = 2; i <= 16; i++) {
        const palStruct v = sexBitar({i * 15, 255 - i * 15, i * 8});
        fel += s.pal[i - 1][0] != 4 * v.r + v.r / 16 || s.pal[i - 1][1] != 4 * v.g + v.g / 16 ||
               s.pal[i - 1][2] != 4 * v.b + v.b / 16;
    }
    EXPECT_EQ(fel, 0);
    const std::string act = lasFil(dir.file("sol.act"));
    ASSERT_EQ(act.size(), 768u);
    for (int i = 0; i < 16; i++) {
        const palStruct v = sexBitar({(i + 1) * 15, 255 - (i + 1) * 15, (i + 1) * 8});
        EXPECT_EQ((uint8_t)act[3 * i], 4 * v.r + v.r % 4) << "entry " << i;
        EXPECT_EQ((uint8_t)act[3 * i + 2], 4 * v.b + v.b % 4) << "entry " << i;
    }
}

}  // namespace
