// The PX file in process: the container and its info text byte for byte from marked objects
// of a scratch project (missing, too large, each type), the icon file rebuilt from its own
// pictures, and the retry loops of both files with nothing partial left behind.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "files/disk.h"
#include "files/filhant.h"
#include "files/safefile.h"
#include "host/host.h"
#include "palette/palette.h"
#include "project/projekt.h"
#include "project/pxfil.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

using Bytes = std::string;
using namespace std::string_literals;

Bytes w16(unsigned v) { return Bytes{(char)(v & 255), (char)(v >> 8 & 255)}; }

// A PX file as a reader sees it: the entries, or false when the layout does not hold.
bool lasPX(const Bytes& px, std::vector<Bytes>* entries)
{
    if (px.size() < 4 || px[0] != 'P' || px[1] != 'X') return false;
    const unsigned n = (uint8_t)px[2] | (uint8_t)px[3] << 8;
    size_t pos = 4;
    for (unsigned k = 0; k < n; k++) {
        if (pos + 2 > px.size()) return false;
        const unsigned s = (uint8_t)px[pos] | (uint8_t)px[pos + 1] << 8;
        if (pos + 2 + s > px.size()) return false;
        entries->push_back(px.substr(pos + 2, s));
        pos += 2 + s;
    }
    return pos == px.size();
}

// The hook answers a message from a queue of steps, each run when the program waits; with
// none left the script has ended.
struct ScriptEnd {};
std::vector<std::function<void()>> steg;
void endHook()
{
    if (steg.empty()) throw ScriptEnd{};
    auto f = steg.front();
    steg.erase(steg.begin());
    f();
}

const char* const kHuvud = "   * Pixora Pro - v1.14 *\n";

class PxfilTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string start;

    void SetUp() override
    {
        char b[4096];
        start = getcwd(b, sizeof b) != nullptr ? b : "";
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess(endHook));
        gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
        gSetStartPalette();
        gInitPal();
        gInitWinVar();
        gInitRKVar();
        gSafeFileFull = 0;
        strcpy(gPXVer, "v1.14");
        gProjekt = {};
        snprintf(gProjekt.path, sizeof gProjekt.path, "%s/", dir.path.c_str());
        gProjekt.projekt = 1;
        gFirstInitPrjhanterare();
        gInitNyPrjhanterare();
        steg.clear();
    }
    void TearDown() override
    {
        gSafeFileFull = 0;
        stangInprocess();
        EXPECT_EQ(chdir(start.c_str()), 0);
    }

    // A marked object of typ and number nr whose file holds contents (none: no file).
    void markera(const char* name, int typ, unsigned nr, const Bytes* contents)
    {
        objectStruct o{};
        snprintf(o.name, sizeof o.name, "%s", name);
        o.typ = (uint8_t)typ;
        o.nr = (uint16_t)nr;
        objMarkList[antObjMark++] = o;
        if (contents != nullptr) {
            gSetPrjhPath(o);
            skrivHelFil(gPrjhPath, *contents);
        }
    }

    // gSavePXFil with the messages answered by the steps; -1 if it never came back.
    int spara(const char* fName)
    {
        snprintf(gFilhName, sizeof gFilhName, "%s", fName);
        int r = -1;
        try {
            r = gSavePXFil();
            for (;;) gDoMouseThing();
        } catch (const ScriptEnd&) {
        }
        return r;
    }
};

TEST_F(PxfilTest, NoMarkedObjectsGiveFourBytesAndTheHeadOfTheInfoFile)
{
    ASSERT_EQ(spara("TOM.PX"), 0);
    EXPECT_EQ(lasHelFil("TOM.PX"), "PX"s + w16(0));
    EXPECT_EQ(lasHelFil("TOM.TXT"), std::string(kHuvud) + "TOM   PX-Fil Info\n - Antal Objekt: 0.\n\n");
}

// Each entry is its object file after the info header; a missing or too large object gives
// an empty entry and its reason in the info file.
TEST_F(PxfilTest, EntriesInMarkOrderWithTheirInfoLines)
{
    // A 100x50 clip saved as the program saves it.
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 100; x++) hostVram[(30 + y) * kScreenW + 400 + x] = (uint8_t)(1 + (x + 3 * y) % 200);
    getimage(400, 30, 499, 79, gClipImage.ptr);
    gClipImage = {gClipImage.ptr, (uint16_t)imagesize(400, 30, 499, 79), 100, 50};
    objectStruct bild{};
    bild.typ = PRJ_IMG;
    bild.nr = 4;
    gSetPrjhPath(bild);
    ASSERT_EQ(gSaveIMG(gPrjhPath), 0);
    const Bytes img = lasHelFil(gPrjhPath);

    gSetStartPalette();
    objectStruct pal{};
    pal.typ = PRJ_RGB;
    gSetPrjhPath(pal);
    ASSERT_EQ(gSaveRGB(gPrjhPath), 0);
    const Bytes rgb = lasHelFil(gPrjhPath);

    const Bytes pxb = "PXPXB"s + w16(256) + w16(9) + '\1' + w16(2) + w16(2) + '\0' + "abcd";
    const Bytes stor = "PXIMG"s + w16(256) + w16(0) + Bytes(gWindowImageSize + 1u, 'x');
    const Bytes precis = "PXIMG"s + w16(256) + w16(0) + Bytes(gWindowImageSize, 'y');
    markera("Gubbe", PRJ_IMG, 4, nullptr);
    markera("Gr\x86", PRJ_RGB, 0, nullptr);
    markera("Borta", PRJ_PXB, 3, nullptr);
    markera("Karta", PRJ_PXB, 1, &pxb);
    markera("Stor", PRJ_IMG, 7, &stor);
    markera("Precis", PRJ_IMG, 8, &precis);
    ASSERT_EQ(spara("UT.PX"), 0);

    std::vector<Bytes> e;
    ASSERT_TRUE(lasPX(lasHelFil("UT.PX"), &e));
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].size(), imagesize(0, 0, 99, 49));
    EXPECT_EQ(e[0], img.substr(9));
    EXPECT_EQ(e[1].size(), 768u);
    EXPECT_EQ(e[1], rgb.substr(7));
    EXPECT_EQ(e[2], "");
    EXPECT_EQ(e[3], pxb.substr(10));
    EXPECT_EQ(e[4], "");
    EXPECT_EQ(e[5], precis.substr(9));
    char storlek[64];
    snprintf(storlek, sizeof storlek, "%u", (unsigned)e[0].size());
    EXPECT_EQ(lasHelFil("UT.TXT"),
              std::string(kHuvud) + "UT   PX-Fil Info\n - Antal Objekt: 6.\n\n" +
                  "  0 - Gubbe (BGI-Image)\n      Storlek: " + storlek + " bytes. Status: OK\n" +
                  "  1 - Gr\x86 (RGB-Palett)\n      Storlek: 768 bytes. Status: OK\n" +
                  "  2 - Borta (PX-Bitmap)\n      Storlek: 0 bytes. Status: Kunde ej \x94ppna objektet\n" +
                  "  3 - Karta (PX-Bitmap)\n      Storlek: 9 bytes. Status: OK\n" +
                  "  4 - Stor (BGI-Image)\n      Storlek: 0 bytes. Status: Objektet f\x94r stort f\x94r inl\x84sning\n" +
                  "  5 - Precis (BGI-Image)\n      Storlek: 65286 bytes. Status: OK\n");
}

// The icon file is a PX file of image blocks: its pictures as IMG objects, marked in order,
// give the same file again.
TEST_F(PxfilTest, TheIconFileIsAContainerOfThisLayout)
{
    const Bytes ikoner = lasHelFil((std::string(PIXORA_BIN).substr(0, std::string(PIXORA_BIN).rfind('/')) +
                                 "/PXICONER.PX"));
    std::vector<Bytes> e;
    ASSERT_TRUE(lasPX(ikoner, &e));
    ASSERT_EQ(e.size(), 38u);
    for (unsigned k = 0; k < e.size(); k++) {
        const Bytes img = "PXIMG"s + w16(256) + w16((unsigned)e[k].size()) + e[k];
        markera(("Ikon" + std::to_string(k)).c_str(), PRJ_IMG, k, &img);
    }
    ASSERT_EQ(spara("PXICONER.PX"), 0);
    EXPECT_EQ(lasHelFil("PXICONER.PX"), ikoner);
}

// A PX file that cannot be written leaves the previous one and nothing partial; "Nytt Försök"
// writes it again. An info file that cannot be created leaves the PX file standing, also when
// its name would be the PX file's own.
TEST_F(PxfilTest, RetriesAndFailures)
{
    const Bytes rgb = "PXRGB"s + w16(256) + Bytes(768, '\7');
    markera("Pal", PRJ_RGB, 0, &rgb);
    skrivHelFil("UT.PX", "gammal");
    const std::vector<std::string> fore = namnIKatalog(dir.path);

    gSafeFileFull = 1;
    steg = {[] { hostHeadlessFeed("key esc\n"); }};
    EXPECT_EQ(spara("UT.PX"), 2);
    EXPECT_EQ(lasHelFil("UT.PX"), "gammal");
    EXPECT_EQ(namnIKatalog(dir.path), fore);

    steg = {[] { gSafeFileFull = 0; hostHeadlessFeed("key enter\n"); }};
    EXPECT_EQ(spara("UT.PX"), 0);
    EXPECT_EQ(lasHelFil("UT.PX"), "PX"s + w16(1) + w16(768) + Bytes(768, '\7'));
    EXPECT_NE(lasHelFil("UT.TXT"), "<missing>");

    struct { const char* fName; const char* infoDir; } fall[] = {{"B.PX", "B.TXT"}, {"C.TXT", nullptr}};
    for (auto& f : fall) {
        if (f.infoDir != nullptr) {
            ASSERT_EQ(mkdir(f.infoDir, 0755), 0);
        }
        int svar = 0;
        steg = {[&] { svar++; hostHeadlessFeed("key enter\n"); }, [&] { svar++; hostHeadlessFeed("key esc\n"); }};
        EXPECT_EQ(spara(f.fName), 0) << f.fName;
        EXPECT_EQ(svar, 2) << f.fName;
        EXPECT_EQ(lasHelFil(f.fName), "PX"s + w16(1) + w16(768) + Bytes(768, '\7')) << f.fName;
    }
}

}  // namespace
