// The project manager in process, in a scratch project directory, driven through the headless
// host where the user would act: box files byte by byte, numbering of boxes and objects, the
// overwrite warning, depth and size limits, typed paths, filters, clicks, scrolling, marks
// and removals with their files.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "files/safefile.h"
#include "host/host.h"
#include "palette/palette.h"
#include "project/prjhant.h"
#include "project/projekt.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"
#include "ui/dialog.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

using Bytes = std::string;
using namespace std::string_literals;

bool finns(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// One box-file record: the name zero-padded to 17 bytes, the type, the number little-endian.
Bytes rec(const char* name, int typ, unsigned nr)
{
    Bytes b(name);
    b.resize(17, '\0');
    return b + (char)typ + (char)(nr & 255) + (char)(nr >> 8);
}

std::string fnamn(unsigned nr, const char* ext)
{
    char b[32];
    snprintf(b, sizeof b, "PX%05u.%s", nr, ext);
    return b;
}

// Video memory without the cursor.
std::vector<uint8_t> skarm()
{
    gHideMouse();
    std::vector<uint8_t> s(hostVram, hostVram + kScreenW * kScreenH);
    gShowMouse();
    return s;
}

// Whether the screen s shows text at (x, y) in colour col over width characters (padded with
// blanks): the pixels of that colour match a reference drawn at the bottom of the screen.
bool visar(const std::vector<uint8_t>& s, int x, int y, const std::string& text, int col, int width)
{
    std::string t = text;
    t.resize(width, ' ');
    gHideMouse();
    setfillstyle(SOLID_FILL, col == 0 ? 254 : 0);
    bar(0, 468, 639, 479);
    setcolor(col);
    outtextxy(0, 470, t.c_str());
    bool lika = true;
    for (int j = 0; j < 8; j++)
        for (int i = 0; i < width * 8; i++)
            lika = lika && (s[(y + j) * kScreenW + x + i] == col) == (hostVram[(470 + j) * kScreenW + i] == col);
    gShowMouse();
    return lika;
}

// A row of an object: mark or blank, the name padded to 16, a blank, the extension.
std::string objRad(const std::string& name, const char* ext, char mark = ' ')
{
    std::string n = name;
    n.resize(16, ' ');
    return mark + n + " " + ext;
}

int radY(int r) { return 52 + 10 * r; }
std::string klickRad(int r) { return "click 100 " + std::to_string(radY(r) + 3) + "\n"; }

const char* const kNyKartong = "click 280 176\n";
const char* const kForegaende = "click 280 196\n";
std::string skrivFalt(const std::string& text) { return "click 50 226\ntype " + text + "\nkey enter\n"; }

class PrjhantTest : public ::testing::Test {
protected:
    TempDir dir;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess());
        gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
        gSetStartPalette();
        gInitPal();
        gSetAllRGB();
        gInitWinVar();
        gInitRKVar();
        gSafeFileFull = 0;
        gProjekt = {};
        snprintf(gProjekt.path, sizeof gProjekt.path, "%s/", dir.path.c_str());
        const uint16_t start[5] = {1, 0, 0, 0, 0};
        memcpy(gProjekt.nextNr, start, sizeof start);
        memset(gProjekt.filter, 1, 4);
        gProjekt.projekt = 1;
        gFirstInitPrjhanterare();
        gInitNyPrjhanterare();
        oppna();
    }
    void TearDown() override
    {
        gSafeFileFull = 0;
        stangInprocess();
    }

    std::string fil(const std::string& n) const { return dir.file(n); }

    // The panel as an object dialog shows it.
    void oppna()
    {
        objectStruct tom{};
        tom.typ = kPrjIngenTyp;
        gInitPrjhanterare(tom);
        gHideMouse();
        gRitaWorkDialog("Test");
        gRitaPrjhanterare();
        gShowMouse();
    }

    // Plays a script while the panel polls; returns the non-zero poll results.
    std::vector<int> spela(const std::string& script)
    {
        hostHeadlessFeed(script.c_str());
        std::vector<int> r;
        try {
            for (long i = 0; i < 20000000; i++)
                if (int v = gCheckPrjhanterare()) r.push_back(v);
            ADD_FAILURE() << "script did not end";
        } catch (const SkriptSlut&) {
        }
        return r;
    }

    // Runs fn (which may wait for the mouse) with the script played; true if fn came back.
    bool svara(const std::string& script, const std::function<void()>& fn) { return spelaUnder(script, fn); }

    // Adds an object of typ called name to the current box as the menu does: gAddObject, then
    // the file written between gBeginObjectFile and gEndObjectFile. The first failure's result.
    int lagg(const char* name, int typ, const std::string& script = "", const Bytes& data = "data")
    {
        gPrjhObject = {};
        snprintf(gPrjhObject.name, sizeof gPrjhObject.name, "%s", name);
        gPrjhObject.typ = (uint8_t)typ;
        int r = 99;
        EXPECT_TRUE(svara(script, [&] {
            r = gAddObject();
            if (r == 0 && typ != PRJ_KARTONG) {
                r = gBeginObjectFile();
                if (r == 0) {
                    skrivHelFil(gPrjhPath, data);
                    r = gEndObjectFile(1);
                }
            }
        })) << name;
        return r;
    }
    Bytes kartong(unsigned nr) { return lasHelFil(fil(fnamn(nr, "KRT"))); }
    std::vector<std::string> visade()
    {
        std::vector<std::string> ut;
        for (int s = 0; s < prjh.antShown; s++) ut.push_back(prjh.objectLista[prjh.showLista[s]].name);
        return ut;
    }
};

// [SECTION] numbering and box files

TEST_F(PrjhantTest, NewProjectNumbersTheFirstBoxOneAndEachTypesFirstObjectZero)
{
    spela("tick 1\n");
    EXPECT_FALSE(finns(fil("PX00000.KRT")));
    EXPECT_EQ(prjh.antShown, 0);
    EXPECT_EQ(prjhKnapp[PRJH_FOREG].enabled, 0);
    EXPECT_TRUE(visar(skarm(), 42, 208, "", 0, 37));

    spela(skrivFalt("Figurer") + kNyKartong);
    EXPECT_EQ(kartong(0), rec("Figurer", 0, 1));
    EXPECT_EQ(antKartongPath, 1);
    EXPECT_EQ(gKartongNr, 1);
    EXPECT_EQ(gPrjhObject.name[0], 0);
    std::vector<uint8_t> s = skarm();
    EXPECT_TRUE(visar(s, 42, 208, "Figurer", 0, 37));
    spela("tick 1\n");
    EXPECT_EQ(prjhKnapp[PRJH_FOREG].enabled, 1);

    // A file already holding a number moves the new object on to the next free one.
    skrivHelFil(fil("PX00000.PXB"), "x");
    skrivHelFil(fil("PX00001.PXB"), "x");
    struct { const char* name; int typ; unsigned nr; } fall[] = {
        {"Bild", PRJ_IMG, 0}, {"Karta", PRJ_PXB, 2}, {"Gr\x86", PRJ_RGB, 0}, {"Pal", PRJ_PAL, 0},
        {"Bild2", PRJ_IMG, 1},
    };
    Bytes vantad;
    for (auto& f : fall) {
        ASSERT_EQ(lagg(f.name, f.typ), 0) << f.name;
        EXPECT_EQ(gPrjhObject.nr, f.nr) << f.name;
        EXPECT_EQ(std::string(gPrjhPath), fil(fnamn(f.nr, typExt[f.typ])));
        vantad += rec(f.name, f.typ, f.nr);
    }
    EXPECT_EQ(kartong(1), vantad);
    EXPECT_EQ(kartong(0), rec("Figurer", 0, 1));
    EXPECT_EQ(gProjekt.nextNr[PRJ_PXB], 3);

    spela(kForegaende);
    EXPECT_EQ(antKartongPath, 0);
    EXPECT_EQ(visade(), std::vector<std::string>{"Figurer"});
}

// "Ny Kartong" reports over the panel and draws the panel again; an existing box of the name
// is entered after "Fortsätt".
TEST_F(PrjhantTest, NewBoxMessagesAndAnExistingBox)
{
    const std::string shot = fil("medd.png");
    spela(std::string(kNyKartong) + "screenshot " + shot + "\nclick 190 226\n");
    Shot s;
    ASSERT_TRUE(readShot(shot, s));
    EXPECT_TRUE(visar(s.px, 42, 62, "Du m\x86ste ange n\x86got namn!", 0, 25));
    EXPECT_EQ(namnIKatalog(dir.path), std::vector<std::string>{"medd.png"});
    EXPECT_TRUE(visar(skarm(), 42, 208, "", 0, 37));

    spela(skrivFalt("Ask") + kNyKartong + kForegaende + skrivFalt("ASK") + kNyKartong +
          "click 230 226\n");
    EXPECT_EQ(kartong(0), rec("Ask", 0, 1));
    EXPECT_EQ(kartong(1), "");
    EXPECT_EQ(antKartongPath, 1);
    EXPECT_EQ(gKartongNr, 1);
    EXPECT_STREQ(kartongPath[0].name, "ASK");
}

// A box file ends at its last whole record; a name without its zero ends at 16 characters,
// and an entry of an unknown type is held but neither shown nor found.
TEST_F(PrjhantTest, BoxFileReadsWholeRecordsOnly)
{
    skrivHelFil(fil("PX00000.KRT"), Bytes(17, 'N') + '\1' + "\5\0"s + rec("Ok", 2, 7) + rec("Ok", 9, 8) + "xyz");
    oppna();
    ASSERT_EQ(prjh.antObjects, 3);
    EXPECT_EQ(visade(), (std::vector<std::string>{"NNNNNNNNNNNNNNNN", "Ok"}));
    gPrjhObject = {};
    strcpy(gPrjhObject.name, "ok");
    gPrjhObject.typ = kPrjIngenTyp;
    ASSERT_EQ(gCheckNameExist(), 1);
    EXPECT_EQ(gPrjhObject.typ, PRJ_PXB);
    EXPECT_EQ(gPrjhObject.nr, 7);
    // Rewriting keeps the unknown entry and drops the broken tail.
    ASSERT_EQ(lagg("Ny", PRJ_RGB), 0);
    EXPECT_EQ(kartong(0), Bytes(16, 'N') + '\0' + '\1' + "\5\0"s + rec("Ok", 2, 7) + rec("Ok", 9, 8) +
                              rec("Ny", 3, 0));
}

// [SECTION] names: the same name across types, the overwrite warning within a type

TEST_F(PrjhantTest, SameNameAcrossTypesAndTheOverwriteWarningWithinAType)
{
    ASSERT_EQ(lagg("Boll", PRJ_IMG), 0);
    ASSERT_EQ(lagg("Boll", PRJ_RGB), 0);
    EXPECT_EQ(gPrjhObject.nr, 0);
    const Bytes fore = kartong(0);
    ASSERT_EQ(fore, rec("Boll", 1, 0) + rec("Boll", 3, 0));

    const std::string shot = fil("varning.png");
    EXPECT_EQ(lagg("BOLL", PRJ_IMG, "screenshot " + shot + "\nclick 230 226\n"), 0);
    EXPECT_EQ(gPrjhObject.nr, 0);
    EXPECT_EQ(std::string(gPrjhPath), fil("PX00000.IMG"));
    EXPECT_EQ(kartong(0), fore);
    EXPECT_EQ(gProjekt.nextNr[PRJ_IMG], 1);
    Shot s;
    ASSERT_TRUE(readShot(shot, s));
    EXPECT_TRUE(visar(s.px, 158, 47, "VARNING!", 0, 8));
    EXPECT_TRUE(visar(s.px, 190 - 16, 62, "BOLL", 0, 4));
    EXPECT_TRUE(visar(s.px, 42, 92, "kommer objektet att skrivas \x94ver.", 0, 33));
    // Answered, the panel is back.
    EXPECT_TRUE(visar(skarm(), 65, radY(0), objRad("Boll", "IMG"), 255, 21));

    EXPECT_EQ(lagg("boll", PRJ_IMG, "click 140 226\n"), -1);
    EXPECT_EQ(kartong(0), fore);
    EXPECT_EQ(gProjekt.nextNr[PRJ_IMG], 1);
    EXPECT_FALSE(finns(fil("PX00001.IMG")));

    // A name typed without a type is looked up among the shown entries first.
    struct { uint8_t typ; uint8_t hittadTyp; } fall[] = {{kPrjIngenTyp, PRJ_IMG}, {PRJ_RGB, PRJ_RGB}};
    for (auto& f : fall) {
        gPrjhObject = {};
        strcpy(gPrjhObject.name, "bOLL");
        gPrjhObject.typ = f.typ;
        ASSERT_EQ(gCheckNameExist(), 1);
        EXPECT_EQ(gPrjhObject.typ, f.hittadTyp);
        EXPECT_STREQ(gPrjhObject.name, "Boll");
    }
}

// Refusals leave the box and its file as they were; a failed write also rolls the counter
// back, while a full box leaves it advanced.
TEST_F(PrjhantTest, AddRefusals)
{
    for (int i = 0; i < kPrjhMaxObj; i++) {
        char n[17];
        snprintf(n, sizeof n, "O%d", i);
        ASSERT_EQ(lagg(n, PRJ_IMG), 0) << i;
    }
    const Bytes full = kartong(0);
    ASSERT_EQ(full.size(), 300u * 20);
    EXPECT_EQ(lagg("En till", PRJ_RGB), 3);
    EXPECT_EQ(gProjekt.nextNr[PRJ_RGB], 1);

    gPrjhObject = prjh.objectLista[kPrjhMaxObj - 1];
    ASSERT_EQ(gRaderaObject(), 0);
    const Bytes fore = kartong(0);
    const std::vector<std::string> filer = namnIKatalog(dir.path);
    EXPECT_EQ(filer.size(), 300u) << "the box file and 299 objects";
    struct { const char* name; int full; int r; } fall[] = {
        {"", 0, 5}, {"A\\B", 0, 4}, {"Disk", 1, 2},
    };
    for (auto& f : fall) {
        gSafeFileFull = f.full;
        EXPECT_EQ(lagg(f.name, PRJ_RGB), f.r) << f.name;
        gSafeFileFull = 0;
        EXPECT_EQ(kartong(0), fore);
        EXPECT_EQ(prjh.antObjects, 299);
        EXPECT_EQ(gProjekt.nextNr[PRJ_RGB], 1);
        EXPECT_EQ(namnIKatalog(dir.path), filer) << "an object file without its entry was left";
    }
}

// An object's file that cannot be written gets no entry, and the number it was given is free
// again: no file of it is left.
TEST_F(PrjhantTest, AFailingObjectSaveLeavesNoEntry)
{
    ASSERT_EQ(lagg("Kvar", PRJ_IMG), 0);
    const Bytes fore = kartong(0);
    gPrjhObject = {};
    strcpy(gPrjhObject.name, "Borta");
    gPrjhObject.typ = PRJ_IMG;
    ASSERT_EQ(gAddObject(), 0);
    ASSERT_EQ(gBeginObjectFile(), 0);
    EXPECT_EQ(std::string(gPrjhPath), fil("PX00001.IMG"));
    gSafeFileFull = 1;
    FILE* f = gCreateFile(gPrjhPath);
    ASSERT_NE(f, nullptr);
    EXPECT_NE(gCommitFile(f, fwrite("data", 1, 4, f) == 4), 0);
    gSafeFileFull = 0;
    EXPECT_EQ(gEndObjectFile(0), 0);
    EXPECT_EQ(kartong(0), fore);
    EXPECT_EQ(namnIKatalog(dir.path), (std::vector<std::string>{"PX00000.IMG", "PX00000.KRT"}));
    gPrjhObject.nr = 1;
    EXPECT_EQ(gRaderaObject(), 3);
}

// [SECTION] saves killed half-way, entries without their files, another program's lock

// A save killed after its number was taken, before or after its file was written in full but
// before its entry: the box does not list it, and the next save never takes its number.
TEST_F(PrjhantTest, ASaveKilledBeforeItsEntryLeavesNoEntryAndItsNumberTaken)
{
    for (const bool skrivet : {false, true}) {
        SCOPED_TRACE(skrivet ? "file written" : "file only created");
        for (const std::string& n : namnIKatalog(dir.path))
            unlink(fil(n).c_str());
        gProjekt.nextNr[PRJ_IMG] = 0;
        oppna();
        const pid_t barn = fork();
        ASSERT_GE(barn, 0);
        if (barn == 0) {
            // The save, ended where a kill strikes it: no gEndObjectFile, no exit work.
            gPrjhObject = {"Dod", PRJ_IMG, 0};
            if (gAddObject() == 0 && gBeginObjectFile() == 0 && skrivet)
                std::ofstream(gPrjhPath, std::ios::binary) << "data";
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(barn, waitpid(barn, &status, 0));
        const std::string doden = fil("PX00000.IMG");
        ASSERT_TRUE(finns(doden));
        EXPECT_FALSE(finns(fil("PX00000.KRT"))) << "no entry";
        ASSERT_EQ(lagg("Levande", PRJ_IMG), 0) << "the killed save's lock went with it";
        EXPECT_EQ(gPrjhObject.nr, 1);
        EXPECT_EQ(lasHelFil(doden), skrivet ? "data" : "") << "the killed save's file is untouched";
        EXPECT_EQ(kartong(0), rec("Levande", PRJ_IMG, 1));
    }
}

// Box files of an older version: an entry whose file is missing (its save was killed between
// the entry and the file), and two entries sharing one file (the next save took the missing
// file's number). Their numbers are never given again, and deleting one never takes another's
// entry or the file that another still names.
TEST_F(PrjhantTest, EntriesWithoutAFileOrSharingOneAreNeverReusedNorTakenByAnother)
{
    ASSERT_EQ(lagg("Ask", PRJ_KARTONG), 0);
    skrivHelFil(fil("PX00001.KRT"), rec("Inne", PRJ_RGB, 0));  // its file PX00000.RGB is missing
    skrivHelFil(fil("PX00000.KRT"), rec("Ask", 0, 1) + rec("Saknas", PRJ_IMG, 0) +
                                        rec("A", PRJ_IMG, 3) + rec("B", PRJ_IMG, 3));
    skrivHelFil(fil("PX00003.IMG"), "B:s bild");
    oppna();
    ASSERT_EQ(lagg("Ny", PRJ_IMG), 0);
    EXPECT_EQ(gPrjhObject.nr, 1) << "neither 0 (an entry names it) nor 3";
    ASSERT_EQ(lagg("Ny", PRJ_RGB), 0);
    EXPECT_EQ(gPrjhObject.nr, 1) << "an entry of another box names RGB 0";

    struct {
        const char* namn;
        std::vector<std::string> kvar;  // the objects left in the box
        bool bFinns;                    // PX00003.IMG
    } fall[] = {
        {"Saknas", {"A", "B", "Ny", "Ny"}, true},
        {"A", {"B", "Ny", "Ny"}, true},
        {"B", {"Ny", "Ny"}, false},
    };
    for (const auto& f : fall) {
        SCOPED_TRACE(f.namn);
        gPrjhObject = {};
        strcpy(gPrjhObject.name, f.namn);
        gPrjhObject.typ = kPrjIngenTyp;
        ASSERT_EQ(gCheckNameExist(), 1);
        ASSERT_EQ(gRaderaObject(), 0);
        std::vector<std::string> kvar = visade();
        kvar.erase(kvar.begin());  // the box
        EXPECT_EQ(kvar, f.kvar);
        EXPECT_EQ(finns(fil("PX00003.IMG")), f.bFinns);
        EXPECT_TRUE(finns(fil("PX00001.IMG")) && finns(fil("PX00001.RGB")));
    }
}

// While another program holds the project's lock nothing is written; once it lets go, the
// save goes through and the lock is free again afterwards.
TEST_F(PrjhantTest, AnotherProgramsLockIsWaitedForAndNotBroken)
{
    const int annan = open(dir.path.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(annan, 0);
    ASSERT_EQ(flock(annan, LOCK_EX), 0);
    EXPECT_EQ(lagg("Boll", PRJ_IMG), 2) << "a lock held for seconds: the save gives up";
    EXPECT_EQ(namnIKatalog(dir.path), std::vector<std::string>{});
    ASSERT_EQ(flock(annan, LOCK_UN), 0);
    ASSERT_EQ(lagg("Boll", PRJ_IMG), 0);
    EXPECT_EQ(kartong(0), rec("Boll", PRJ_IMG, 0));
    EXPECT_EQ(flock(annan, LOCK_EX | LOCK_NB), 0) << "the save let its lock go";
    close(annan);
}

// [SECTION] boxes: depth, typed paths, clicks

TEST_F(PrjhantTest, SixteenLevelsDeepAndTypedPaths)
{
    std::string vag;
    for (int d = 1; d <= kPrjhMaxDjup; d++) {
        char n[17];
        snprintf(n, sizeof n, "Kartong%d", d);
        ASSERT_EQ(lagg(n, PRJ_KARTONG), 0);
        ASSERT_EQ(gBytKartong(n), 0);
        vag += (d > 1 ? "\\" : "") + std::string(n);
    }
    ASSERT_EQ(lagg("Djup", PRJ_KARTONG), 0);
    const uint16_t nr = gKartongNr;
    EXPECT_EQ(gBytKartong("Djup"), 1);
    EXPECT_EQ(antKartongPath, 16);
    EXPECT_EQ(gKartongNr, nr);
    oppna();
    spela("tick 1\n");
    EXPECT_EQ(prjhKnapp[PRJH_NY_KARTONG].enabled, 0);
    EXPECT_TRUE(visar(skarm(), 42, 208, "..." + vag.substr(vag.size() - 34), 0, 37));
    char namn[17];
    gGetKartongName(namn);
    EXPECT_STREQ(namn, "Kartong16");

    for (int d = 0; d < kPrjhMaxDjup; d++) gPrevKartong();
    ASSERT_EQ(antKartongPath, 0);
    oppna();
    struct { const char* text; int djup; const char* falt; } fall[] = {
        {"kartong1\\Nej\\", 0, "kartong1\\Nej\\"},
        {"kartong1\\KARTONG2\\", 2, ""},
        {"Kartong3\\Bild", 3, "Bild"},
        {"Kartong4", 4, ""},
    };
    for (auto& f : fall) {
        prjhEdit[0].text[0] = 0;
        gRitaEditTexter(prjhEdit, 1);
        spela(skrivFalt(f.text));
        EXPECT_EQ(antKartongPath, f.djup) << f.text;
        EXPECT_STREQ(prjhEdit[0].text, f.falt) << f.text;
        EXPECT_EQ(gPrjhObject.typ, kPrjIngenTyp);
    }
    EXPECT_STREQ(gPrjhObject.name, "");
    EXPECT_STREQ(kartongPath[1].name, "KARTONG2");
}

TEST_F(PrjhantTest, ClickEntersABoxAndADoubleClickAcceptsAnObject)
{
    ASSERT_EQ(lagg("Inne", PRJ_KARTONG), 0);
    ASSERT_EQ(lagg("Boll", PRJ_IMG), 0);
    ASSERT_EQ(lagg("Gubbe", PRJ_PXB), 0);
    oppna();
    EXPECT_EQ(spela(klickRad(2)), std::vector<int>{});
    EXPECT_STREQ(gPrjhObject.name, "Gubbe");
    EXPECT_EQ(gPrjhObject.typ, PRJ_PXB);
    EXPECT_STREQ(prjhEdit[0].text, "Gubbe");
    // A second click soon after on another name is ignored; on the same name it accepts.
    EXPECT_EQ(spela("tick 10\n" + klickRad(1) + klickRad(2)), std::vector<int>{});
    EXPECT_STREQ(gPrjhObject.name, "Boll");
    EXPECT_EQ(spela("tick 10\n" + klickRad(1) + klickRad(1)), std::vector<int>{1});
    EXPECT_EQ(spela("key esc\nkey f\nkey F\n"), (std::vector<int>{2, 3, 3}));

    spela("tick 10\n" + klickRad(0));
    EXPECT_EQ(antKartongPath, 1);
    EXPECT_EQ(prjh.antShown, 0);
    EXPECT_TRUE(visar(skarm(), 42, 208, "Inne", 0, 37));
}

// [SECTION] list: filters, scrolling

TEST_F(PrjhantTest, FilterHidesObjectsOfItsTypeButNeverBoxes)
{
    ASSERT_EQ(lagg("Bitmapp", PRJ_PXB), 0);
    ASSERT_EQ(lagg("Bild", PRJ_IMG), 0);
    ASSERT_EQ(lagg("Ask", PRJ_KARTONG), 0);
    oppna();
    EXPECT_EQ(visade(), (std::vector<std::string>{"Ask", "Bitmapp", "Bild"}));
    spela("click 250 74\n");
    EXPECT_EQ(gProjekt.filter[1], 0);
    EXPECT_EQ(visade(), (std::vector<std::string>{"Ask", "Bild"}));
    EXPECT_EQ(gAntObjShown, 1);
    std::vector<uint8_t> s = skarm();
    EXPECT_TRUE(visar(s, 65, radY(0), "(Ask)", 255, 21));
    EXPECT_TRUE(visar(s, 65, radY(1), objRad("Bild", "IMG"), 255, 21));
    EXPECT_TRUE(visar(s, 65, radY(2), "", 255, 21));
}

TEST_F(PrjhantTest, ScrollsThreeHundredEntriesByKeysArrowsAndThumb)
{
    for (int i = 0; i < kPrjhMaxObj; i++) {
        char n[17];
        snprintf(n, sizeof n, "O%03d", i);
        ASSERT_EQ(lagg(n, PRJ_RGB), 0);
    }
    oppna();
    EXPECT_EQ(prjh.maxNr, 285);
    struct { const char* script; int top; int bar; } fall[] = {
        {"key end\n", 285, 174},
        {"key pgup\n", 270, 168},
        {"key up\n", 269, 167},
        {"key home\n", 0, 66},
        {"key pgdn\nkey down\n", 16, 72},
        {"move 50 196\npress left\ntick 9\nrelease left\n", 17, 72},
        {"move 50 196\npress left\ntick 10\ntick 2\ntick 2\nrelease left\n", 21, 73},
        {"click 50 150\n", 36, 79},  // the track below the thumb pages
        {"move 50 85\npress left\nmove 50 150\nrelease left\n", 206, 144},
        {"move 50 145\npress left\nmove 50 185\nrelease left\n", 285, 174},  // the thumb, dragged
        // The track held: a page at once, the next after 10 ticks, then one every 2 ticks,
        // however many passes the settling between the steps takes.
        {"move 50 100\npress left\ntick 10\ntick 2\ntick 1\nrelease left\n", 240, 156},
        {"key end\n", 285, 174},
    };
    for (auto& f : fall) {
        spela(f.script);
        EXPECT_EQ(prjh.topNr, f.top) << f.script;
        EXPECT_EQ(prjh.barYPos, f.bar) << f.script;
    }
    EXPECT_TRUE(visar(skarm(), 65, radY(14), objRad("O299", "RGB"), 255, 21));
}

// [SECTION] marks

TEST_F(PrjhantTest, MarksByTypeAndNumberAcrossBoxes)
{
    ASSERT_EQ(lagg("Inne", PRJ_KARTONG), 0);
    ASSERT_EQ(lagg("Boll", PRJ_IMG), 0);
    ASSERT_EQ(lagg("Boll", PRJ_RGB), 0);
    ASSERT_EQ(lagg("Pal", PRJ_PAL), 0);
    oppna();
    auto markera = [&](const char* namn, uint8_t typ, const std::string& svar) {
        gPrjhObject = {};
        strcpy(gPrjhObject.name, namn);
        gPrjhObject.typ = typ;
        int r = -1;
        EXPECT_TRUE(svara(svar, [&] { r = gMarkToggelObj(); })) << namn;
        return r;
    };
    EXPECT_EQ(markera("Pal", kPrjIngenTyp, "key a\n"), 1);
    EXPECT_EQ(markera("", kPrjIngenTyp, "key a\n"), 1);
    EXPECT_EQ(markera("Ingen", kPrjIngenTyp, "key a\n"), 1);
    EXPECT_EQ(antObjMark, 0);
    EXPECT_EQ(markera("boll", PRJ_RGB, ""), 0);
    EXPECT_EQ(antObjMark, 1);
    EXPECT_EQ(objMarkList[0].typ, PRJ_RGB);
    std::vector<uint8_t> s = skarm();
    EXPECT_TRUE(visar(s, 65, radY(1), objRad("Boll", "IMG"), 255, 21));
    EXPECT_TRUE(visar(s, 65, radY(2), objRad("Boll", "RGB", '*'), 255, 21));

    // All shown: the PX palette is reported once and skipped, the box skipped silently.
    int r = -1;
    EXPECT_TRUE(svara("key a\n", [&] { r = gMarkShown(); }));
    EXPECT_EQ(r, 1);
    ASSERT_EQ(antObjMark, 2);
    EXPECT_EQ(objMarkList[1].typ, PRJ_IMG);

    // Marks stay while moving between boxes; in a sub-box they are added to.
    ASSERT_EQ(gBytKartong("Inne"), 0);
    ASSERT_EQ(lagg("Djup", PRJ_IMG), 0);
    oppna();
    EXPECT_TRUE(svara("", [&] { r = gMarkShown(); }));
    EXPECT_EQ(r, 0);
    ASSERT_EQ(antObjMark, 3);
    EXPECT_EQ(objMarkList[2].nr, 1);
    gUnMarkShown();
    gUnMarkShown();
    EXPECT_EQ(antObjMark, 2);
    gUnMarkAll();
    EXPECT_EQ(antObjMark, 0);
}

// [SECTION] removals

TEST_F(PrjhantTest, RemovingTheListedObjectsTakesExactlyThemAndTheirFiles)
{
    ASSERT_EQ(lagg("Ask1", PRJ_KARTONG), 0);
    ASSERT_EQ(lagg("Bild", PRJ_IMG), 0);
    ASSERT_EQ(lagg("Ask2", PRJ_KARTONG), 0);
    ASSERT_EQ(lagg("Karta", PRJ_PXB), 0);
    ASSERT_EQ(lagg("Dold", PRJ_RGB), 0);
    ASSERT_EQ(lagg("Pal", PRJ_PAL), 0);
    gProjekt.filter[PRJ_RGB - 1] = 0;
    oppna();
    gPrjhObject = prjh.objectLista[1];
    gMarkToggelObj();
    ASSERT_EQ(antObjMark, 1);
    ASSERT_EQ(gAntObjShown, 3);

    EXPECT_EQ(gRaderaObjectShown(), 0);
    EXPECT_EQ(kartong(0), rec("Ask1", 0, 1) + rec("Ask2", 0, 2) + rec("Dold", 3, 0));
    EXPECT_EQ(namnIKatalog(dir.path), (std::vector<std::string>{"PX00000.KRT", "PX00000.RGB",
                                                                 "PX00001.KRT", "PX00002.KRT"}))
        << "the boxes' own (empty) box files stay";
    EXPECT_EQ(antObjMark, 0);
    EXPECT_EQ(gAntObjShown, 0);

    // The only object of a box leaves its box file empty.
    ASSERT_EQ(gBytKartong("Ask1"), 0);
    ASSERT_EQ(lagg("Ensam", PRJ_IMG), 0);
    ASSERT_EQ(gRaderaObject(), 0);
    EXPECT_EQ(kartong(1), "");
    EXPECT_EQ(gGetAntObjects(), 0);
}

}  // namespace
