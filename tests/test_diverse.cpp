// The settings menu and the configuration: PX.CFG at the first start, at every start and at
// exit, files that are refused whole, the option dialogs with their "Avbryt", configuration
// files saved and loaded by name, and the block's layout in process (tool records, limits,
// short writes).
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/graph.h"
#include "display/mouse.h"
#include "files/safefile.h"
#include "host/host.h"
#include "palette/palette.h"
#include "settings/config.h"
#include "settings/diverse.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"
#include "tools/ritval.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

using Bytes = std::string;

int u8(const Bytes& b, int at) { return (uint8_t)b[at]; }
int s16(const Bytes& b, int at) { return (int16_t)(u8(b, at) | u8(b, at + 1) << 8); }
void put16(Bytes& b, int at, int v) {
    b[at] = (char)(v & 255);
    b[at + 1] = (char)(v >> 8 & 255);
}
void putRGB(Bytes& b, int col, int r, int g, int bl) {
    b[kCfgPal + 3 * col] = (char)r;
    b[kCfgPal + 3 * col + 1] = (char)g;
    b[kCfgPal + 3 * col + 2] = (char)bl;
}
int blockAt(int b) { return kCfgBlock + kCfgBlockBytes * b; }

// The 8x8 cells from (x, y) show text in colour 0 and nothing else dark.
bool visarText(const Shot& s, int x, int y, const std::string& text) {
    if (s.px.empty()) return false;
    for (size_t i = 0; i < text.size(); i++)
        for (int r = 0; r < 8; r++)
            for (int c = 0; c < 8; c++) {
                const bool bit = (PXfont[(uint8_t)text[i]][r] >> (7 - c)) & 1;
                if (bit != (s.at(x + 8 * (int)i + c, y + r) == 0)) return false;
            }
    return true;
}

// A work dialog's title, centred over the magnified view.
bool visarTitel(const Shot& s, const std::string& titel) {
    return visarText(s, 191 - 4 * (int)titel.size(), 22, titel);
}

// Line k of a message dialog.
bool visarMeddelande(const Shot& s, int k, const std::string& text) {
    return visarText(s, 51, 57 + 10 * k, text);
}

bool visarNotis903(const Shot& s) { return visarText(s, 201, 190, "Kunde ej l\x84sa konfigurations"); }

// The display's 8-bit colour of a 6-bit component.
int dac8(int v) { return v * 4 + v / 16; }

const Bytes& startCfg() {
    static const Bytes b = lasHelFil(startConfigFile());
    return b;
}

// The start configuration with every kind of part changed, as the program would have saved
// it: own colours in the picture's shared entries, two blocks, other mouse colours, a smaller
// brush, Pascal text and no warning before "Hämta config".
Bytes andradCfg() {
    Bytes b = startCfg();
    if (b.size() != (size_t)kConfigBytes) return b;
    putRGB(b, 1, 63, 0, 0);
    putRGB(b, 0, 1, 2, 3);
    putRGB(b, 253, 4, 5, 6);
    putRGB(b, 254, 7, 8, 9);
    putRGB(b, 255, 10, 11, 12);
    b[kCfgAntBlock] = 2;
    b[kCfgBlockNr] = 1;
    put16(b, blockAt(1), 3);
    for (int i = 0; i < 3; i++) b[blockAt(1) + 2 + i] = (char)(200 + i);
    put16(b, kCfgPalBtn, 200);
    put16(b, kCfgPalBtn + 2, 201);
    put16(b, kCfgPalBtn + 4, 202);
    put16(b, kCfgBCol, 7);
    put16(b, kCfgRitval, 0 | 5 << 1 | 7 << 7 | 1 << 13);
    b[kCfgOptions] = (char)(0xFF & ~(1 << 6));
    b[kCfgOptions + 1] = 2;
    return b;
}

const char kSlut[] = "key esc\nkey enter\n";  // Esc, then "Avsluta" in the question
const char kBort[] = "move 630 400\n";         // the pointer where it covers nothing

// A fresh directory with the given PX.CFG ("" for none) in which the program plays a script;
// screenshots are named relative to it.
struct Korning {
    TempDir dir;
    RunResult r;
    Korning(const Bytes& cfg, const std::string& script, bool spelaNu = true) {
        if (!cfg.empty()) skrivHelFil(dir.file("PX.CFG"), cfg);
        if (spelaNu) spela(script);
    }
    void spela(const std::string& script) { r = runPixora(script, dir.path, "", "", true, false); }
    Shot las(const std::string& namn) const {
        Shot s;
        readShot(dir.file(namn), s);
        return s;
    }
};

// ==== [SECTION] PX.CFG at start and exit

TEST(DiverseStart, FirstStartGivesTheNoticeAndWritesTheStartValuesAtExit) {
    Korning k("", "screenshot NOTIS.png\nkey enter\n" + std::string(kSlut));
    ASSERT_EQ(k.r.status, 0) << k.r.output;
    EXPECT_TRUE(visarNotis903(k.las("NOTIS.png")));
    const Bytes b = lasHelFil(k.dir.file("PX.CFG"));
    ASSERT_EQ(b.size(), (size_t)kConfigBytes);

    EXPECT_EQ(u8(b, kCfgAntBlock), 1);
    EXPECT_EQ(u8(b, kCfgBlockNr), 0);
    EXPECT_EQ(s16(b, blockAt(0)), 16);
    for (int i = 0; i < 16; i++) EXPECT_EQ(u8(b, blockAt(0) + 2 + i), i);
    EXPECT_EQ(s16(b, kCfgPalBtn), 15);
    EXPECT_EQ(s16(b, kCfgPalBtn + 2), 0);
    EXPECT_EQ(s16(b, kCfgPalBtn + 4), 8) << "half the block on a three-button mouse";
    EXPECT_EQ(s16(b, kCfgBCol), 0);
    // Ellipse brush 9 x 9 with outline; rectangle spray 9 x 9, normal, 81 dots.
    EXPECT_EQ(s16(b, kCfgRitval) & 0x3FFF, 0 | 9 << 1 | 9 << 7 | 1 << 13);
    EXPECT_EQ(s16(b, kCfgRitval + 2) & 0xFFFF, 1 | 1 << 1 | 9 << 2 | 9 << 8 | 1 << 14);
    EXPECT_EQ(s16(b, kCfgRitval + 4), 81);
    EXPECT_EQ(u8(b, kCfgOptions), 0xFF);
    EXPECT_EQ(u8(b, kCfgOptions + 1), 0);
    EXPECT_EQ(u8(b, kCfgOptions + 2), 1);

    palStruct spar[256];
    memcpy(spar, gPal, sizeof spar);
    gSetDefaultPal();
    for (int i = 0; i < 256; i++) {
        EXPECT_EQ(u8(b, 3 * i), gPal[i].r) << i;
        EXPECT_EQ(u8(b, 3 * i + 1), gPal[i].g) << i;
        EXPECT_EQ(u8(b, 3 * i + 2), gPal[i].b) << i;
    }
    memcpy(gPal, spar, sizeof spar);
}

// A file is used whole or not at all; what the program writes at exit shows which.
TEST(DiverseStart, ConfigurationIsTakenWholeOrRefusedWhole) {
    ASSERT_EQ(startCfg().size(), (size_t)kConfigBytes);
    const Bytes andrad = andradCfg();
    Bytes noll = andrad, lika = andrad, langre = andrad + "extra bytes";
    noll[kCfgAntBlock] = 0;
    lika[kCfgBlockNr] = 2;
    struct Fall { const char* namn; Bytes fil; bool notis; Bytes vidSlut; };
    const Fall fall[] = {
        {"complete", andrad, false, andrad},
        {"longer", langre, false, andrad},
        {"8417 bytes", andrad.substr(0, kConfigBytes - 1), true, startCfg()},
        {"no block", noll, true, startCfg()},
        {"current block = count", lika, true, startCfg()},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.namn);
        Korning k(f.fil, "screenshot START.png\nkey enter\n" + std::string(kSlut));
        ASSERT_EQ(k.r.status, 0) << k.r.output;
        EXPECT_EQ(visarNotis903(k.las("START.png")), f.notis);
        EXPECT_TRUE(lasHelFil(k.dir.file("PX.CFG")) == f.vidSlut);
    }
}

// Leaving with PX.CFG unwritable: 901; "Nytt Försök" asks again, "Avbryt" stays in the
// program, "Avsluta" leaves without a file.
TEST(DiverseStart, UnwritableConfigAtExitAsksWhetherToLeave) {
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("PX.CFG").c_str(), 0755), 0);  // cannot be replaced by a file
    auto shot = [&](const char* n) { return "screenshot " + dir.file(n) + "\n"; };
    const std::string script = "key enter\n" + std::string(kSlut) + shot("A.png") +
                               "click 180 154\n" + shot("B.png") + "key esc\n" + kBort +
                               shot("C.png") + kSlut + "key enter\n" + shot("D.png");
    const RunResult r = runPixora(script, dir.path, "", "", true, false);
    ASSERT_EQ(r.status, 0) << r.output;
    const std::string rad0 = "Kunde ej spara config filen!";
    const std::string rad1 = "- Enheten \x84r f\x94rmodligen l\x86st!";
    for (const char* n : {"A.png", "B.png"}) {
        Shot s;
        ASSERT_TRUE(readShot(dir.file(n), s)) << n;
        EXPECT_TRUE(visarMeddelande(s, 0, rad0) && visarMeddelande(s, 1, rad1)) << n;
    }
    Shot c;
    ASSERT_TRUE(readShot(dir.file("C.png"), c)) << "Avbryt keeps the program running";
    EXPECT_FALSE(visarMeddelande(c, 0, rad0));
    EXPECT_FALSE(readShot(dir.file("D.png"), c)) << "Avsluta ends the program";
    struct stat st;
    ASSERT_EQ(stat(dir.file("PX.CFG").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    for (const std::string& n : namnIKatalog(dir.path))
        EXPECT_EQ(n.find(".pxsave"), std::string::npos) << "a partial file was left: " << n;
}

// ==== [SECTION] the menu's dialogs

// Each button opens its dialog by key or click, and Esc (or "Återgå") takes it away again.
TEST(DiverseMeny, EveryDialogOpensAndClosesAgain) {
    struct Fall { const char* oppna; const char* titel; const char* stang; };
    const Fall fall[] = {
        {"key i", "Inst\x84llningar", "key esc"}, {"key M", "PX-Bitmap", "key esc"},
        {"key t", "Text Filer", "key esc"},       {"key h", "H\x84mta Config", "key esc"},
        {"key C", "Spara Config", "key esc"},     {"key o", nullptr, "key esc"},
        {"click 400 374", nullptr, "click 310 328"}, {"click 520 294", "H\x84mta Config",
                                                      "click 240 328"},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.oppna);
        TempDir dir;
        const std::string f1 = dir.file("1.png"), f2 = dir.file("2.png"), f3 = dir.file("3.png");
        const RunResult r = runPixora("key d\n" + std::string(kBort) + "screenshot " + f1 + "\n" +
                                          f.oppna + "\n" + kBort + "screenshot " + f2 + "\n" +
                                          f.stang + "\n" + kBort + "screenshot " + f3 + "\n",
                                      dir.path);
        ASSERT_EQ(r.status, 0) << r.output;
        Shot fore, oppen, efter;
        ASSERT_TRUE(readShot(f1, fore) && readShot(f2, oppen) && readShot(f3, efter));
        if (f.titel != nullptr) EXPECT_TRUE(visarTitel(oppen, f.titel));
        else EXPECT_TRUE(visarText(oppen, 68, 94, "1996.03.22")) << "the logo box at (66,57)";
        EXPECT_TRUE(fore.px != oppen.px);
        EXPECT_TRUE(fore.px == efter.px) << "the screen as it was before the dialog";
    }
}

// The dialogs change the options at once; "Avbryt" and Esc put every bit back, "Okej" keeps
// them. The options are read from PX.CFG at exit.
TEST(DiverseMeny, OptionDialogsKeepOrRestoreTheBits) {
    // Every box but "Spara inställningar" and "Avsluta", which the exit needs.
    const std::string klick = "click 45 69\nclick 60 109\nclick 199 109\nclick 60 129\n"
                              "click 199 129\nclick 60 149\n";
    struct Fall { const char* namn; std::string script; int b0, b1, b2; };
    const Fall fall[] = {
        {"options Okej", "key i\n" + klick + "click 310 328\n", 0x21, 0, 1},
        {"options Avbryt", "key i\n" + klick + "click 240 328\n", 0xFF, 0, 1},
        {"options Esc", "key i\n" + klick + "key esc\n", 0xFF, 0, 1},
        {"PX-Bitmap Okej", "key m\nclick 105 89\nclick 93 139\nclick 310 328\n", 0xFF, 0, 4},
        {"PX-Bitmap Avbryt", "key m\nclick 105 109\nclick 93 139\nclick 240 328\n", 0xFF, 0, 1},
        {"Text Filer Okej", "key t\nclick 120 89\nclick 310 328\n", 0xFF, 2, 1},
        {"Text Filer Esc", "key t\nclick 120 109\nkey esc\n", 0xFF, 0, 1},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.namn);
        Korning k(startCfg(), "key d\n" + f.script + kSlut);
        ASSERT_EQ(k.r.status, 0) << k.r.output;
        const Bytes b = lasHelFil(k.dir.file("PX.CFG"));
        ASSERT_EQ(b.size(), (size_t)kConfigBytes);
        EXPECT_EQ(u8(b, kCfgOptions), f.b0);
        EXPECT_EQ(u8(b, kCfgOptions + 1), f.b1);
        EXPECT_EQ(u8(b, kCfgOptions + 2), f.b2);
    }
}

// Saved while the interface colours are shown, the file holds the picture's own colours of
// the shared entries: it equals the configuration loaded at start, byte for byte.
TEST(DiverseMeny, SavedConfigurationCarriesThePicturesColours) {
    const Bytes andrad = andradCfg();
    Korning k(andrad, "key d\nkey c\nclick 60 226\ntype test\nkey enter\nclick 310 328\n" +
                          std::string(kBort) + "screenshot S.png\n" + kSlut);
    ASSERT_EQ(k.r.status, 0) << k.r.output;
    EXPECT_TRUE(lasHelFil(k.dir.file("test.CFG")) == andrad);
    EXPECT_TRUE(lasHelFil(k.dir.file("PX.CFG")) == andrad);
    const Shot s = k.las("S.png");
    ASSERT_FALSE(s.px.empty());
    EXPECT_EQ(s.pal[254][0], dac8(40)) << "the display keeps the interface colours";
    EXPECT_EQ(s.pal[1][0], dac8(63));
}

// "Hämta config" asks first while its warning is on; without it the file is loaded at once.
// A file that is too short is reported and the dialog comes back.
TEST(DiverseMeny, LoadConfigurationWithAndWithoutTheWarning) {
    const std::string namn = "click 60 226\ntype other.cfg\nkey enter\nclick 310 328\n";
    const std::string warnAv = "key i\nclick 199 129\nclick 310 328\n";
    const std::string varning = "Samtliga inst\x84llningar \x84r nu p\x86 v\x84g";
    struct Fall { const char* namn; std::string fore, svar; bool varnar; int rod1; Bytes vidSlut; };
    const Fall fall[] = {
        {"warning, Avbryt", "", "key esc\n", true, 0, startCfg()},
        {"warning, Forts\x84tta", "", "key enter\n", true, 63, andradCfg()},
        {"no warning", warnAv, "", false, 63, andradCfg()},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.namn);
        Korning k(startCfg(), "", false);
        skrivHelFil(k.dir.file("other.cfg"), andradCfg());
        k.spela("key d\n" + f.fore + "key h\n" + namn + kBort + "screenshot W.png\n" + f.svar +
                kBort + "screenshot E.png\n" + kSlut);
        ASSERT_EQ(k.r.status, 0) << k.r.output;
        const Shot fraga = k.las("W.png"), efter = k.las("E.png");
        ASSERT_FALSE(efter.px.empty());
        EXPECT_EQ(visarMeddelande(fraga, 0, varning), f.varnar);
        EXPECT_FALSE(visarMeddelande(efter, 0, varning));
        EXPECT_EQ(efter.pal[1][0], dac8(f.rod1)) << "colour 1 on the display";
        EXPECT_EQ(efter.pal[255][0], dac8(63)) << "the interface colours stay on";
        EXPECT_TRUE(lasHelFil(k.dir.file("PX.CFG")) == f.vidSlut);
    }

    Korning k(startCfg(), "", false);
    skrivHelFil(k.dir.file("other.cfg"), andradCfg().substr(0, 100));
    k.spela("key d\nkey h\n" + namn + "key enter\nscreenshot F.png\nkey enter\n"
            "screenshot G.png\nkey esc\n" + kSlut);
    ASSERT_EQ(k.r.status, 0) << k.r.output;
    EXPECT_TRUE(visarMeddelande(k.las("F.png"), 0, "Kunde ej l\x84sa config filen!"));
    EXPECT_TRUE(visarTitel(k.las("G.png"), "H\x84mta Config")) << "the dialog is shown again";
    EXPECT_TRUE(lasHelFil(k.dir.file("PX.CFG")) == startCfg());
}

// ==== [SECTION] the block in process

class DiverseBlock : public ::testing::Test {
protected:
    TempDir dir;
    optionsStruct options = gOptions;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess());
        gSetStartConfig();
        gInitPal();
        gSafeFileFull = 0;
    }
    void TearDown() override {
        gSafeFileFull = 0;
        gSetStartConfig();
        gOptions = options;
        stangInprocess();
    }

    Bytes packa() {
        Bytes b(kConfigBytes, '\0');
        gPackConfig((uint8_t*)b.data());
        return b;
    }
    Bytes ritval() {
        Bytes b(kRitvalBytes, '\0');
        gPackRitval((uint8_t*)b.data());
        return b;
    }
    int spara(const std::string& path) {
        FILE* f = gCreateFile(path.c_str());
        return f == nullptr ? -1 : gSaveConfig(f);
    }
    int hamta(const std::string& path) {
        FILE* f = fopen(path.c_str(), "rb");
        return f == nullptr ? -1 : gLoadConfig(f);
    }
};

// Each tool record goes through a configuration file and comes back as it was, in its place
// in the block.
TEST_F(DiverseBlock, EveryToolRecordMakesTheRoundTrip) {
    struct Fall { const char* namn; void (*andra)(); };
    const Fall fall[] = {
        {"brush", [] { gPensel.typ = 1; gPensel.xLen = 40; gPensel.yLen = 1; gPensel.kontur = 0; }},
        {"spray", [] {
             gSprayburk.typ = 0; gSprayburk.xLen = 39; gSprayburk.yLen = 3;
             gSprayburk.intensitet = 2; gSprayburk.kontur = 0; gSprayburk.size = kSprayKoorMax;
             for (int i = 0; i < kSprayKoorMax; i++)
                 gSprayburk.koor[i] = {(int8_t)(i % 41 - 20), (int8_t)(20 - i % 37)};
         }},
        {"fill pattern", [] {
             gFillPattern.nr = 31;
             for (int r = 0; r < 8; r++) gFillPattern.pattern[31][r] = (uint8_t)(0x81 << r);
         }},
        {"cut method", [] { gKlippMetod = {2, 255, 1}; }},
        {"paste method", [] { gKlistraMetod = {23, 0}; }},
        {"text", [] {
             gTextStyle.mode = 17;
             strcpy(gTextStyle.txt, "\x8F\x84 Hej 31 tecken ........ slut!");
             gTextStyle.xLen = 247;
             gTextStyle.yLen = 7;
         }},
    };
    const std::string path = dir.file("R.CFG");
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.namn);
        gSetStartRitval();
        const Bytes start = ritval();
        f.andra();
        const Bytes andrad = ritval();
        ASSERT_NE(start, andrad);
        ASSERT_EQ(spara(path), 0);
        const Bytes fil = lasHelFil(path);
        ASSERT_EQ(fil.size(), (size_t)kConfigBytes);
        EXPECT_TRUE(fil.substr(kCfgRitval, kRitvalBytes) == andrad);
        gSetStartRitval();
        ASSERT_EQ(hamta(path), 0);
        EXPECT_TRUE(ritval() == andrad);
    }
}

// A block whose values would put the palette model out of its limits is refused like a short
// file, and nothing of it is used; the limits themselves are accepted.
TEST_F(DiverseBlock, ValuesOutsideThePaletteLimitsAreRefused) {
    const Bytes bas = packa();
    struct Fall { const char* namn; int at, v, bytes; int svar; };
    const Fall fall[] = {
        {"no block", kCfgAntBlock, 0, 1, 1},
        {"17 blocks", kCfgAntBlock, 17, 1, 1},
        {"current block = count", kCfgBlockNr, 1, 1, 1},
        {"antPal 257", blockAt(0), 257, 2, 1},
        {"antPal -1", blockAt(0), -1, 2, 1},
        {"left colour 256", kCfgPalBtn, 256, 2, 1},
        {"middle colour -2", kCfgPalBtn + 4, -2, 2, 1},
        {"background 256", kCfgBCol, 256, 2, 1},
        {"component 64", kCfgPal + 3 * 7 + 1, 64, 1, 1},
        {"antPal 256", blockAt(0), 256, 2, 0},
        {"no middle button", kCfgPalBtn + 4, -1, 2, 0},
        {"colour 255", kCfgPalBtn, 255, 2, 0},
        {"16 blocks, the last current", kCfgAntBlock, 16, 1, 0},
    };
    const std::string path = dir.file("L.CFG");
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.namn);
        gSetStartConfig();
        Bytes b = bas;
        if (f.bytes == 1) b[f.at] = (char)f.v;
        else put16(b, f.at, f.v);
        if (f.at == kCfgAntBlock && f.v == 16) b[kCfgBlockNr] = 15;
        skrivHelFil(path, b);
        EXPECT_EQ(hamta(path), f.svar);
        EXPECT_TRUE(packa() == (f.svar == 0 ? b : bas));
    }
    gSetStartConfig();
    skrivHelFil(path, bas.substr(0, kConfigBytes - 1));
    EXPECT_EQ(hamta(path), 1) << "8417 bytes";
    EXPECT_TRUE(packa() == bas);
}

// A write that comes short leaves the previous file as it was and no partial file; at exit
// it is message 902, whose answer decides whether the program ends.
TEST_F(DiverseBlock, ShortWriteKeepsThePreviousFile) {
    const std::string path = dir.file("PX.CFG");
    skrivHelFil(path, "previous");
    gSafeFileFull = 1;
    EXPECT_EQ(spara(path), 1);
    EXPECT_EQ(lasHelFil(path), "previous");

    char progPath[sizeof gProgPath];
    memcpy(progPath, gProgPath, sizeof progPath);
    snprintf(gProgPath, sizeof gProgPath, "%s/", dir.path.c_str());
    struct Fall { const char* svar; int slut; };
    for (const Fall& f : {Fall{"key esc", 0}, Fall{"key enter", 2}}) {
        SCOPED_TRACE(f.svar);
        const std::string shot = dir.file("M.png");
        hostHeadlessFeed(("screenshot " + shot + "\n" + f.svar).c_str());
        int slut = -1;
        try {
            slut = gSaveSlutConfig();
        } catch (const SkriptSlut&) {
            ADD_FAILURE() << "the message did not take the answer";
        }
        EXPECT_EQ(slut, f.slut);
        Shot s;
        ASSERT_TRUE(readShot(shot, s));
        EXPECT_TRUE(visarMeddelande(s, 1, "- Troligen \x84r det f\x94r lite ledigt"));
        remove(shot.c_str());
        EXPECT_EQ(lasHelFil(path), "previous");
    }
    memcpy(gProgPath, progPath, sizeof progPath);
    EXPECT_EQ(namnIKatalog(dir.path).size(), 1u) << "only the previous file";
}

}  // namespace
