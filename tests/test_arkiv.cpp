// The file menu "Arkiv". The real program is run headless for the menu's buttons and keys and
// for the clip saved and loaded in every format, with the files on disk and the screen
// checked afterwards; failures, the retry loops, the file operations and the windows are
// driven in process through the headless host, and the message dialogs on the screen are
// compared with the ones the dialog module draws itself.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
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
#include "files/safefile.h"
#include "host/host.h"
#include "palette/palette.h"
#include "settings/config.h"
#include "settings/diverse.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"
#include "ui/dialog.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

using Skarm = std::vector<uint8_t>;

// A script line with its newline, so that pieces can be joined with + into one script.
std::string klick(int x, int y)
{
    return "click " + std::to_string(x) + " " + std::to_string(y) + "\n";
}
// Controls are clicked a few pixels inside their top-left corner.
std::string knapp(int x, int y) { return klick(x + 8, y + 7); }
std::string menyKnapp(int nr) { return knapp(arkivKnapp[nr].x, arkivKnapp[nr].y); }
// The rows are 20 pixels apart: radio(2) gives the corner (210, 97), and knapp then clicks at
// (218, 104).
std::string radio(int i) { return knapp(210, 57 + 20 * i); }
const std::string kAccept = knapp(292, 321), kAvbryt = knapp(231, 321);
// The file manager's name field, typed from scratch (Esc in the line editor empties it).
std::string namn(const std::string& t)
{
    return knapp(42, 219) + "key esc\ntype " + t + "\nkey enter\n";
}
const std::string kSkapaKatalog = knapp(37, 247), kRaderaFil = knapp(37, 277),
                  kRaderaKatalog = knapp(37, 297);

// Unlike lasHelFil, this returns an empty string for a file that cannot be opened, the same as for
// an empty file; finns tells the two apart.
std::string lasFil(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool finns(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string cwd()
{
    char b[4096];
    return getcwd(b, sizeof b) != nullptr ? b : "";
}

// Pixels that differ between two screens inside the rectangle.
int skillnad(const Skarm& a, const Skarm& b, int x1, int y1, int x2, int y2)
{
    // Both corners belong to the rectangle, and each differing pixel adds one, so 0 means the
    // areas are identical.
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            n += a[y * kScreenW + x] != b[y * kScreenW + x];
    return n;
}
// Message dialogs are compared over the work area alone, so what lies outside it has no say in the
// result.
int skillnadWork(const Skarm& a, const Skarm& b)
{
    return skillnad(a, b, kWorkX1, kWorkY1, kWorkX2, kWorkY2);
}

Skarm franShot(const Shot& s) { return Skarm(s.px.begin(), s.px.end()); }

struct klippStruct {
    int size, xLen, yLen;
    std::string data;
};

// The clip with the bytes of its block that carry something: the two sizes and the pixels.
klippStruct klipp()
{
    // Four bytes of sizes and one byte per pixel: a 6 x 4 clip gives 28. The result is cut at the
    // block's own size, so a clip with bad lengths cannot make the copy read past it.
    const size_t n = 4 + (size_t)gClipImage.xLen * gClipImage.yLen;
    return {gClipImage.size, gClipImage.xLen, gClipImage.yLen,
            std::string(reinterpret_cast<const char*>(gClipImage.ptr),
                        n < gClipImage.size ? n : gClipImage.size)};
}

// Each test gets its own directory, made current, and an open headless host with spelaNastaSteg as
// end hook. In-process tests press a menu button through knappen, which plays one step per wait,
// and then compare the recorded screens with dialogs that meddelande draws afresh. Tests of the
// real program share only the directory's files with it.
class Arkiv : public ::testing::Test {
protected:
    TempDir dir;
    // hem is read back with getcwd after the chdir, so it can be compared with later results of
    // cwd() even when the path in dir goes through a symbolic link.
    std::string start, hem;
    optionsStruct sparadeOptions{};

    void SetUp() override
    {
        start = cwd();
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        hem = cwd();
        // Has to come before the calls below, which draw or measure with the device it starts. If
        // the host cannot open, the macro leaves SetUp here.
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
        // Tests and skrivCfg write straight into the global gOptions; TearDown puts this copy
        // back.
        sparadeOptions = gOptions;
        gMenyNr = 0;
        gInitArkivThings();
        gMoveMousePos(100, 450);
        gShowMouse();
    }

    void TearDown() override
    {
        // A test that stops at a failed ASSERT may not have reset this itself, and the next test's
        // saves would then fail.
        gSafeFileFull = 0;
        gOptions = sparadeOptions;
        gMenyNr = -1;
        gCloseAllWindows();
        // Showing the mouse is counted, so a single hide may not be enough; the loop goes on until
        // the count is below zero.
        while (mouseShowFlag >= 0)
            gHideMouse();
        stangInprocess();
        // TearDown runs before the members are destroyed, so the test directory is left while dir
        // still exists.
        EXPECT_EQ(chdir(start.c_str()), 0);
    }

    // Runs f while the steps are played, one each time the program waits for the user.
    static void spela(std::vector<StegStruct> steps, const std::function<void()>& f)
    {
        // Each run starts with an empty list of screens, so index 0 is the first wait of this run
        // and the screens of the run before are lost.
        stegKvar = std::move(steps);
        skarmarVidVantan.clear();
        // Steps and waits must match exactly. One wait too many makes the hook throw out of f, and
        // one too few leaves steps in stegKvar; either way the test fails.
        try {
            f();
        } catch (const SkriptSlut&) {
            ADD_FAILURE() << "the program waited for more than the script gave";
        }
        EXPECT_TRUE(stegKvar.empty()) << stegKvar.size() << " steps left unplayed";
    }
    // Button nr with the steps played; returns the screens of its waits.
    static std::vector<Skarm> knappen(int nr, std::vector<StegStruct> steps)
    {
        spela(std::move(steps), [nr] { doArkivKnapp(nr); });
        // Returned as a copy, because meddelande also goes through spela and would clear the list
        // while the test still needs it.
        return skarmarVidVantan;
    }

    // The screen of a message dialog as the dialog module draws it.
    static Skarm meddelande(int nr, const char* knapp1, const char* rubrik, int typ, int antKnapp)
    {
        // The hook copies the screen before it feeds the Esc, so the first screen shows the dialog
        // still open. An antKnapp other than 1 gives the dialog with two buttons.
        spela({{"key esc\n", nullptr}}, [&] {
            if (antKnapp == 1)
                g1ValDialog(nr, knapp1, rubrik, typ);
            else
                g2ValDialog(nr, knapp1, rubrik, typ);
        });
        // at() throws if the dialog never waited, instead of reading from an empty list.
        return skarmarVidVantan.at(0);
    }

    // A w x h clip of colours 1 + x + w*y.
    static void gorKlipp(int w, int h)
    {
        // The clip is read back from the screen, so the cursor must be gone before the pixels are
        // drawn and fetched.
        gHideMouse();
        setviewport(0, 0, getmaxx(), getmaxy(), 0);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                putpixel(400 + x, 100 + y, 1 + x + w * y);
        // The colours run from 1 to w*h, so each pixel is unique as long as the clip has at most
        // 255 of them; a 7 x 5 clip uses 1 to 35.
        gClipImage.size = (uint16_t)imagesize(400, 100, 400 + w - 1, 100 + h - 1);
        getimage(400, 100, 400 + w - 1, 100 + h - 1, gClipImage.ptr);
        gClipImage.xLen = (uint16_t)w;
        gClipImage.yLen = (uint16_t)h;
        gRitaWindow();
        gShowMouse();
        gEnableKlistra();
    }

    // PX.CFG beside the program with the start values and the options that o leaves.
    void skrivCfg(const std::function<void(optionsStruct&)>& o)
    {
        // o changes gOptions itself between the start values and the packing, so the file differs
        // from the defaults only in what o sets.
        gSetStartConfig();
        o(gOptions);
        uint8_t block[kConfigBytes];
        gPackConfig(block);
        std::ofstream(dir.file("PX.CFG"), std::ios::binary)
            .write(reinterpret_cast<const char*>(block), sizeof block);
    }

    // The pixels of button k as ritaKnapp draws it, enabled or not, with the rest of the screen.
    static Skarm knappBild(knappStruct k, int enabled)
    {
        // k is a copy, so forcing its state here leaves the menu's own button as it was.
        k.enabled = (uint8_t)enabled;
        k.nedtryckt = 0;
        gHideMouse();
        ritaKnapp(&k);
        Skarm s(hostVram, hostVram + kScreenW * kScreenH);
        gShowMouse();
        return s;
    }
    static int knappSkillnad(const Skarm& s, int nr, int enabled)
    {
        const knappStruct& k = arkivKnapp[nr];
        // Only the button's rectangle is compared, 15 rows high and len * 8 + 9 pixels wide with
        // both edges counted; the rest of knappBild's screen is ignored.
        return skillnad(s, knappBild(k, enabled), k.x, k.y, k.x + k.len * 8 + 8, k.y + 14);
    }
};

// ---- [SECTION] the menu in the real program

TEST_F(Arkiv, MenuGreysWhatNeedsAClipOrASecondWindow)
{
    skrivCfg([](optionsStruct&) {});
    const std::string s1 = dir.file("1.png"), s2 = dir.file("2.png");
    // The mouse is moved once, before the first screenshot, and stays there for the second, so it
    // cannot cause a difference between them. The three keys in between are the hot keys of the
    // greyed buttons.
    RunResult r = runPixora("key a\nmove 5 470\nscreenshot " + s1 + "\nkey u\nkey E\nkey c\n"
                            "screenshot " + s2 + "\n", dir.path);
    ASSERT_EQ(0, r.status) << r.output;
    Shot a, b;
    ASSERT_TRUE(readShot(s1, a));
    ASSERT_TRUE(readShot(s2, b));
    const Skarm sa = franShot(a);
    for (int nr = 0; nr < ARKIV_KNAPPAR; nr++) {
        // A program just started has no clip and a single window, which is what greys these three
        // buttons.
        const int ena =
            nr != ARKIV_SPARA_URKLIPP && nr != ARKIV_EXPORTERA && nr != ARKIV_STANG_FONSTER;
        EXPECT_EQ(0, knappSkillnad(sa, nr, ena)) << "button " << nr << " enabled " << ena;
    }
    EXPECT_EQ(0, skillnad(sa, franShot(b), 0, 0, kScreenW - 1, kScreenH - 1))
        << "the hot keys of disabled buttons do nothing";
}

TEST_F(Arkiv, ClipRoundTripThroughEveryFormat)
{
    skrivCfg([](optionsStruct& o) {
        o.textFil = 2;
        o.PXBitmap.header = 1;
        o.PXBitmap.typ = 0;
    });
    gorKlipp(7, 5);
    // The program runs on its own and sees none of this process's memory, so the clip is handed
    // over as a file.
    ASSERT_EQ(0, gSaveIMG("bild.IMG"));
    const std::string bildIMG = lasFil(dir.file("bild.IMG"));
    const std::string visad = dir.file("visad.png"), slut = dir.file("slut.png");

    // The same radio row means different formats in the two dialogs: row 1 is PX-Bitmap when
    // loading but BGI-Image Text when saving, where PX-Bitmap is row 2. The save and load steps
    // build on each other, so kopia.IMG has passed through the PXB file on its way from bild.IMG.
    const std::string script =
        "key a\nkey h\n" + namn("bild.IMG") + kAccept +          // lower-case h: load the IMG
        "key u\nmove 5 470\nscreenshot " + visad + "\n" +        // the clip alone in the window
        radio(2) + namn("bild") + kAccept +                      // PX-Bitmap, ".PXB" added
        menyKnapp(ARKIV_HAMTA_URKLIPP) + radio(1) + kAccept +    // the name proposed stays
        menyKnapp(ARKIV_SPARA_URKLIPP) + radio(0) + namn("kopia") + kAccept +
        "key u\n" + radio(1) + namn("bild") + kAccept +          // BGI-Image Text in Pascal
        "move 5 470\nscreenshot " + slut + "\n";
    RunResult r = runPixora(script, dir.path);
    ASSERT_EQ(0, r.status) << r.output;

    // After these 15 bytes come the 35 pixels row by row, with the colours 1 to 35 that gorKlipp
    // gave the 7 x 5 clip.
    std::string pxb("PXPXB\x00\x01\x28\x00\x01\x07\x00\x05\x00\x00", 15);
    for (int i = 0; i < 35; i++)
        pxb += (char)(1 + i);
    EXPECT_EQ(pxb, lasFil(dir.file("bild.PXB")));
    // The block's bytes beyond its pixels carry nothing.
    const size_t bytes = 9 + 4 + 35;
    // The first 48 bytes are compared: 9 before the block, 4 of sizes and 35 pixels. The padding
    // after them must have the same length but may differ in content.
    const std::string kopia = lasFil(dir.file("kopia.IMG"));
    EXPECT_EQ(bildIMG.size(), kopia.size());
    EXPECT_EQ(bildIMG.substr(0, bytes), kopia.substr(0, bytes))
        << "loaded from the PXB, saved as IMG";
    const std::string pas = lasFil(dir.file("bild.PAS"));
    // The array holds the block alone, so its length is that of the IMG file less the 9 bytes in
    // front of the block.
    const std::string rad = "\nbild: array[1.." + std::to_string(bildIMG.size() - 9) + "] of byte";
    EXPECT_NE(std::string::npos, pas.find(rad));
    EXPECT_FALSE(finns(dir.file("bild.TXT")));

    Shot v, s;
    ASSERT_TRUE(readShot(visad, v));
    ASSERT_TRUE(readShot(slut, s));
    // Integer division puts the corner at (486, 145), so the clip covers columns 486 to 492 and
    // rows 145 to 149.
    const int x1 = 489 - 7 / 2, y1 = 147 - 5 / 2;
    int fel = 0;
    for (int y = kWinY1; y <= kWinY2; y++)
        for (int x = kWinX1; x <= kWinX2; x++) {
            const bool inne = x >= x1 && x < x1 + 7 && y >= y1 && y < y1 + 5;
            // Inside the clip the colours run from 1 at the corner to 1 + 6 + 7 * 4 = 35 at the
            // opposite one; the rest of the window must be 0.
            fel += v.at(x, y) != (inne ? 1 + (x - x1) + 7 * (y - y1) : 0);
        }
    EXPECT_EQ(0, fel) << "the loaded clip, centred in a cleared window area";
    EXPECT_EQ(0, knappSkillnad(franShot(v), ARKIV_SPARA_URKLIPP, 1)) << "a clip exists now";
    EXPECT_EQ(0, knappSkillnad(franShot(v), ARKIV_EXPORTERA, 1));
    // This is the clip's middle pixel, which had colour 1 + 3 + 7 * 2 = 18 while the clip was
    // shown, so 0 means that the clip is gone.
    EXPECT_EQ(0, s.at(x1 + 3, y1 + 2)) << "the window's own picture is back";
}

// ---- [SECTION] loading the clip, in process

TEST_F(Arkiv, PxBitmapFilterKeepsTheTypedName)
{
    std::vector<Skarm> sk;
    // Two of the three names match the filter, since the case of the extension does not matter;
    // a.IMG is left out.
    for (const char* f : {"a.IMG", "b.PXB", "c.pxb"})
        std::ofstream(dir.file(f)) << "x";
    std::string filter, namnet;
    int antFiles = 0;
    // The second step's callback runs when the first script has taken effect but before Avbryt is
    // clicked, so it reads the name and the list while the dialog is still open.
    sk = knappen(ARKIV_HAMTA_URKLIPP,
            {{namn("abc") + radio(1), nullptr},
             {kAvbryt, [&] {
                  filter = filhant.filter;
                  namnet = gFilhName;
                  antFiles = filhant.antFiles;
              }}});
    EXPECT_EQ("*.PXB", filter);
    EXPECT_EQ("abc", namnet);
    EXPECT_EQ(3, antFiles) << "the parent entry and both PX-Bitmaps";
    EXPECT_EQ(1, lClipFormat);
    EXPECT_STREQ("", gFilhName) << "Avbryt clears the name";

    sk = knappen(ARKIV_HAMTA_URKLIPP, {{"key esc\n", [&] { filter = filhant.filter; }}});
    EXPECT_EQ("*.PXB", filter) << "the dialog opens with the format chosen last";
}

TEST_F(Arkiv, DamagedClipFileIsReportedAndTheClipStays)
{
    std::vector<Skarm> sk;
    std::string bra("PXIMG\x00\x01", 7);
    // 14 bytes of block: a 2 x 1 picture and its padding.
    bra += std::string("\x0e\x00\x01\x00\x00\x00", 6) + std::string(10, '\x05');
    std::string bred = bra;
    // Index 9 comes after the 7 opening bytes and the 2 of the block size. It holds the width less
    // one, so 255 claims 256 pixels in a block of 14 bytes.
    bred[9] = (char)255;  // 256 pixels wide
    std::string utanHuvud("PXPXB\x00\x01\x05\x00\x00\x01\x00\x01\x00\x00", 15);
    std::string felTyp("PXPXB\x00\x01\x06\x00\x01\x01\x00\x01\x00\x07\x03", 16);
    // format is the radio row to choose, and nr and rubrik are the message expected. Empty data
    // means that no file is written, and an empty fil that the name field is left empty.
    struct fall {
        const char* fil;
        std::string data;
        int format, nr;
        const char* rubrik;
    } fallen[] = {
        {"fel.IMG", "PXIMX" + bra.substr(5), 0, 508, "fel.IMG"},
        {"kort.IMG", bra.substr(0, bra.size() - 3), 0, 517, "kort.IMG"},
        {"bred.IMG", bred, 0, 518, "bred.IMG"},
        {"saknas.IMG", "", 0, 506, "saknas.IMG"},
        {"utan.PXB", utanHuvud, 1, 519, "utan.PXB"},
        {"typ.PXB", felTyp, 1, 520, "typ.PXB"},
        {"", "", 0, 526, ""},
    };
    gorKlipp(6, 4);
    // Taken once for all the cases, so the clip has to survive every failed load in turn and not
    // just the latest.
    const klippStruct fore = klipp();
    for (const fall& f : fallen) {
        SCOPED_TRACE(f.fil);
        if (!f.data.empty())
            std::ofstream(dir.file(f.fil), std::ios::binary) << f.data;
        const std::string typ =
            f.fil[0] == '\0' ? knapp(42, 219) + "key esc\nkey enter\n" : namn(f.fil);
        // Three waits are expected: the file dialog, the message over it, and the file dialog
        // again after Enter.
        sk = knappen(ARKIV_HAMTA_URKLIPP, {{radio(f.format) + typ + kAccept, nullptr},
                                      {"key enter\n", nullptr},
                                      {kAvbryt, nullptr}});
        ASSERT_EQ(3u, sk.size());
        // Drawn only after the command has ended, since it runs a dialog and a script of its own
        // through the same globals.
        const Skarm vantad = meddelande(f.nr, "Okej", f.rubrik, DLG_ERROR, 1);
        EXPECT_EQ(0, skillnadWork(vantad, sk[1])) << "message " << f.nr;
        // This strip holds the Avbryt and accept buttons; finding it unchanged shows that the file
        // dialog is back after the message.
        EXPECT_EQ(0, skillnad(sk[0], sk[2], 231, 321, 345, 335)) << "the dialog again";
        const klippStruct efter = klipp();
        EXPECT_EQ(fore.size, efter.size);
        EXPECT_EQ(fore.xLen, efter.xLen);
        EXPECT_EQ(fore.yLen, efter.yLen);
        EXPECT_EQ(fore.data, efter.data);
        EXPECT_EQ(1, gRKKnapp[12].enabled) << "paste still possible";
        EXPECT_STREQ("", gClipName) << "a failed load is not remembered";
    }
}

// ---- [SECTION] saving, in process

TEST_F(Arkiv, SaveIntoAnUnwritableDirectoryOffersRetry)
{
    std::vector<Skarm> sk;
    gorKlipp(3, 3);
    // No ordinary file can be created directly in /proc, not even by root, so the save fails
    // whoever runs the test.
    ASSERT_EQ(0, chdir("/proc"));
    sk = knappen(ARKIV_SPARA_URKLIPP, {{namn("x") + kAccept, nullptr},
                                  {"key enter\n", nullptr},   // Nytt Försök
                                  {"key esc\n", nullptr},     // Avbryt: the dialog again
                                  {kAvbryt, nullptr}});
    ASSERT_EQ(4u, sk.size());
    // The button text is in code page 437, where \x94 is "ö". The name was typed as "x", and the
    // message shows it with the extension added.
    const Skarm vantad = meddelande(513, "Nytt F\x94rs\x94k", "x.IMG", DLG_ERROR, 2);
    EXPECT_EQ(0, skillnadWork(vantad, sk[1]));
    EXPECT_EQ(0, skillnadWork(vantad, sk[2])) << "tried again and failed again";
    EXPECT_EQ(0, skillnad(sk[0], sk[3], 231, 321, 345, 335)) << "the dialog again";
    EXPECT_FALSE(finns("/proc/x.IMG"));
    EXPECT_STREQ("", gClipName);

    // A full disk, mended before the retry.
    ASSERT_EQ(0, chdir(dir.path.c_str()));
    gSafeFileFull = 1;
    // The first save meets the full disk. The second step's callback clears the flag just before
    // Enter chooses to retry, so the save goes through and the command ends after two waits.
    sk = knappen(ARKIV_SPARA_URKLIPP, {{namn("y") + kAccept, nullptr},
                                  {"key enter\n", [] { gSafeFileFull = 0; }}});
    ASSERT_EQ(2u, sk.size());
    EXPECT_EQ(0, skillnadWork(meddelande(514, "Nytt F\x94rs\x94k", "y.IMG", DLG_ERROR, 2), sk[1]));
    std::string img = lasFil(dir.file("y.IMG"));
    // The file is 9 bytes followed by the whole block, padding included.
    EXPECT_EQ(9u + gClipImage.size, img.size());
    EXPECT_STREQ("y.IMG", gClipName);
}

TEST_F(Arkiv, SavingAsPxBitmapLeavesTheClipIntact)
{
    std::vector<Skarm> sk;
    gorKlipp(9, 4);
    const klippStruct fore = klipp();
    // Rows 2 and 3 save a PX-Bitmap as a binary file and as text. The clip is read again after
    // each, to show that saving did not rewrite it in place.
    for (int format : {2, 3}) {
        const std::string fil = "p" + std::to_string(format);
        sk = knappen(ARKIV_SPARA_URKLIPP, {{radio(format) + namn(fil) + kAccept, nullptr}});
        EXPECT_EQ(fore.data, klipp().data) << "format " << format;
    }
    EXPECT_TRUE(finns(dir.file("p2.PXB")));
    EXPECT_TRUE(finns(dir.file("p3.TXT")));
}

// A typed path whose drive or directory is not there: the dialog goes on with the name chosen
// before (none here), so the name check or the loader reports a missing name, and no file of
// the typed name is written, replaced or read in the current directory.
TEST_F(Arkiv, ATypedPathThatCannotBeReachedWritesAndReadsNothing)
{
    gorKlipp(3, 3);
    // With this file in place, a save that dropped the directory from the path and kept the name
    // would be seen as a changed content.
    skrivHelFil(dir.file("NY.IMG"), "gammal");
    const palStruct fore = gPal[7];
    // Entry 7 differs only while p.RGB is being saved and is put back at once, so a palette load
    // that went through would show up in it.
    gPal[7] = {1, 2, 3};
    ASSERT_EQ(0, gSaveRGB("p.RGB"));
    gPal[7] = fore;
    lPalFormat = 1;
    // With the warning on, loading a palette could ask a question first and use up a step meant
    // for the message.
    gOptions.getPalWarn = 0;
    // Listed after NY.IMG and p.RGB are made, so any file that a case adds or removes changes the
    // list.
    const std::vector<std::string> namnen = namnIKatalog(dir.path);
    struct Fall {
        int knapp;
        const char* skriv;
        int nr;  // the message shown on accept
    } fall[] = {
        {ARKIV_SPARA_URKLIPP, "nejdir/NY", 1404},
        {ARKIV_SPARA_URKLIPP, "E:NY", 1404},
        {ARKIV_SPARA_URKLIPP, "C:\\nejdir\\NY.IMG", 1404},
        {ARKIV_SPARA_PALETT, "nejdir\\NY", 1404},
        {ARKIV_HAMTA_PALETT, "nejdir/p.RGB", 526},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.skriv);
        std::vector<Skarm> sk = knappen(f.knapp, {{namn(f.skriv) + kAccept, nullptr},
                                                  {"key enter\n", nullptr},
                                                  {kAvbryt, nullptr}});
        ASSERT_EQ(3u, sk.size());
        EXPECT_EQ(0, skillnadWork(meddelande(f.nr, "Okej", "", DLG_ERROR, 1), sk[1]));
        EXPECT_EQ(namnen, namnIKatalog(dir.path));
        EXPECT_EQ("gammal", lasFil(dir.file("NY.IMG")));
        EXPECT_EQ(fore.r, gPal[7].r) << "no palette was read";
        EXPECT_STREQ("", gClipName);
        EXPECT_STREQ("", gPalName);
        // A path that cannot be reached must not move the program to another directory either.
        EXPECT_EQ(hem, cwd());
    }
}

// ---- [SECTION] palette, in process

TEST_F(Arkiv, PaletteLoadAsksFirstWhenTheOptionIsOn)
{
    std::vector<Skarm> sk;
    const palStruct fore = gPal[7];
    // The file is saved with a colour of its own in entry 7 and the entry is then restored, so
    // gPal[7] shows whether a load took place.
    gPal[7] = {1, 2, 3};
    ASSERT_EQ(0, gSaveRGB("p.RGB"));
    gPal[7] = fore;
    lPalFormat = 1;

    gOptions.getPalWarn = 1;
    // Only two waits: Esc in the warning ends the whole command, whereas the error messages in the
    // other tests lead back to the file dialog.
    sk = knappen(ARKIV_HAMTA_PALETT, {{namn("p.RGB") + kAccept, nullptr}, {"key esc\n", nullptr}});
    ASSERT_EQ(2u, sk.size());
    EXPECT_EQ(0, skillnadWork(meddelande(516, "Okej", "", DLG_WARNING, 2), sk[1]));
    EXPECT_EQ(fore.r, gPal[7].r) << "Avbryt in the warning loads nothing";
    EXPECT_STREQ("", gPalName);

    gOptions.getPalWarn = 0;
    sk = knappen(ARKIV_HAMTA_PALETT, {{namn("p.RGB") + kAccept, nullptr}});
    EXPECT_EQ(1u, sk.size()) << "loaded without asking";
    EXPECT_EQ(1, gPal[7].r);
    EXPECT_EQ(3, gPal[7].b);
    EXPECT_STREQ("p.RGB", gPalName);
    EXPECT_EQ(1, gPXBildColFunc) << "PX F\x84rger as it was";
}

// A palette file carries a background colour; once loaded it is the one the device draws
// pattern gaps in, not the one handed over before.
TEST_F(Arkiv, LoadedPaletteBackgroundColourFillsThePatternGaps)
{
    // The file gets 9 and gBCol is then set to 4, so the 9 checked below can only have come from
    // loading the file.
    gBCol = 9;
    ASSERT_EQ(0, gSavePAL("p.PAL"));
    gBCol = 4;
    setcolor(4);
    setwritemode(0xF8);
    ASSERT_EQ(0, gLoadPAL("p.PAL"));
    EXPECT_EQ(9, gBCol);
    // Full and empty rows alternate, so half of the 8 x 8 square drawn below consists of gaps.
    static const char kRander[8] = {'\xff', 0, '\xff', 0, '\xff', 0, '\xff', 0};
    setviewport(0, 0, kScreenW - 1, kScreenH - 1, 1);
    setfillpattern(kRander, 15);
    setwritemode(0x40);
    bar(kWinX1, kWinY1, kWinX1 + 7, kWinY1 + 7);
    // The search goes down one column to the first pixel that is not 15. If there are no gaps the
    // value stays -1 and the check fails.
    int gap = -1;
    for (int y = kWinY1; y <= kWinY1 + 7 && gap < 0; y++)
        if (getpixel(kWinX1, y) != 15)
            gap = (int)getpixel(kWinX1, y);
    EXPECT_EQ(9, gap);
}

// ---- [SECTION] file operations, in process

TEST_F(Arkiv, CreatedDirectoryIsEnteredAndDeletedFromItsParent)
{
    std::vector<Skarm> sk;
    std::string iNy, efter;
    bool nyFinns = true;
    // The directory is entered as soon as it is created, so the second step can delete it without
    // typing a name. The callbacks note the current directory while the file manager is open,
    // first inside the new directory and then after the deletion.
    sk = knappen(ARKIV_FILHANTERARE, {{namn("ny") + kSkapaKatalog, nullptr},
                                 {kRaderaKatalog, [&] { iNy = cwd(); }},
                                 {"key enter\n", nullptr},  // "Radera"
                                 {"key esc\n", [&] {
                                      efter = cwd();
                                      nyFinns = finns(hem + "/ny");
                                  }}});
    ASSERT_EQ(4u, sk.size());
    EXPECT_EQ(hem + "/ny", iNy);
    EXPECT_EQ(0, skillnadWork(meddelande(524, "Radera", "ny", DLG_WARNING, 2), sk[2]));
    EXPECT_EQ(hem, efter);
    EXPECT_FALSE(nyFinns);
}

TEST_F(Arkiv, DirectoryThatCannotBeDeletedStaysCurrent)
{
    std::vector<Skarm> sk;
    ASSERT_EQ(0, mkdir("full", 0777));
    // The file is what keeps the directory from being removed, and it must still be there at the
    // end.
    std::ofstream("full/x") << "x";
    struct fall {
        std::string katalog;
        // Neither can be removed: the first is not empty and the second is the root. The paths are
        // absolute because each round changes the current directory.
        const char* rubrik;
    } fallen[] = {{hem + "/full", "full"}, {"/", "/"}};
    for (const fall& f : fallen) {
        SCOPED_TRACE(f.katalog);
        ASSERT_EQ(0, chdir(f.katalog.c_str()));
        std::string efter;
        sk = knappen(ARKIV_FILHANTERARE, {{kRaderaKatalog, nullptr},
                                     {"key enter\n", nullptr},  // "Radera"
                                     {"key enter\n", nullptr},  // "Nytt F\x94rs\x94k"
                                     {"key esc\n", nullptr},    // "Avbryt"
                                     {"key esc\n", [&] { efter = cwd(); }}});
        // The five waits are the file manager, the question, the error, the same error after a
        // retry, and the file manager again.
        ASSERT_EQ(5u, sk.size());
        const Skarm fel = meddelande(525, "Nytt F\x94rs\x94k", f.rubrik, DLG_ERROR, 2);
        EXPECT_EQ(0, skillnadWork(fel, sk[2]));
        EXPECT_EQ(0, skillnadWork(fel, sk[3])) << "tried again";
        EXPECT_EQ(f.katalog, efter);
    }
    EXPECT_TRUE(finns(hem + "/full/x"));
}

TEST_F(Arkiv, DoubleClickOnAFileAsksToDeleteIt)
{
    std::vector<Skarm> sk;
    std::ofstream("x.IMG") << "x";
    std::ofstream("y.IMG") << "y";
    // Row 0 is the parent directory; the two files follow in the order the host lists them.
    sk = knappen(ARKIV_FILHANTERARE, {{klick(60, 63) + klick(60, 63), nullptr},
                                 {"key enter\n", nullptr},  // "Radera"
                                 {kRaderaFil, nullptr},     // the name is gone with the file
                                 {"key enter\n", nullptr},
                                 {"key esc\n", nullptr}});
    ASSERT_EQ(5u, sk.size());
    // The host's listing order is not fixed, so the test finds out which file went and expects the
    // question to have named that one.
    const bool xBort = !finns("x.IMG"), yBort = !finns("y.IMG");
    EXPECT_NE(xBort, yBort) << "exactly the clicked file is deleted";
    const char* borta = xBort ? "x.IMG" : "y.IMG";
    EXPECT_EQ(0, skillnadWork(meddelande(522, "Radera", borta, DLG_WARNING, 2), sk[1]));
    // The second deletion finds no name left in the field, so the missing-name error appears
    // instead of a question.
    EXPECT_EQ(0, skillnadWork(meddelande(526, "Okej", "", DLG_ERROR, 1), sk[3]));
}

// ---- [SECTION] windows, in process

TEST_F(Arkiv, WindowsOpenAndCloseWithTheWarning)
{
    std::vector<Skarm> sk;
    EXPECT_EQ(0, arkivKnapp[ARKIV_STANG_FONSTER].enabled) << "one window";
    // An empty list of steps also checks that the command never waits: a single wait would throw
    // and fail the test in spela.
    sk = knappen(ARKIV_NYTT_FONSTER, {});
    EXPECT_EQ(2, gAntWin);
    EXPECT_EQ(1, arkivKnapp[ARKIV_STANG_FONSTER].enabled);

    gOptions.closeWinWarn = 1;
    sk = knappen(ARKIV_STANG_FONSTER, {{"key esc\n", nullptr}});
    ASSERT_EQ(1u, sk.size());
    EXPECT_EQ(0, skillnadWork(meddelande(501, "St\x84ng F\x94nster", "", DLG_WARNING, 2), sk[0]));
    EXPECT_EQ(2, gAntWin) << "Avbryt keeps the window";
    sk = knappen(ARKIV_STANG_FONSTER, {{"key enter\n", nullptr}});
    EXPECT_EQ(1, gAntWin);
    EXPECT_EQ(0, arkivKnapp[ARKIV_STANG_FONSTER].enabled);

    gOptions.closeWinWarn = 0;
    sk = knappen(ARKIV_NYTT_FONSTER, {});
    // No steps again, so a warning shown in spite of the option would be caught.
    sk = knappen(ARKIV_STANG_FONSTER, {});
    EXPECT_EQ(1, gAntWin) << "closed without asking";

    // Starts at 1 because one window is already open, so kMaxWin - 1 presses fill the table.
    for (int i = 1; i < kMaxWin; i++)
        sk = knappen(ARKIV_NYTT_FONSTER, {});
    EXPECT_EQ(kMaxWin, gAntWin);
    EXPECT_EQ(0, arkivKnapp[ARKIV_NYTT_FONSTER].enabled);
    // The button is greyed by now, and pressing it anyway must neither open a window nor wait.
    sk = knappen(ARKIV_NYTT_FONSTER, {});
    EXPECT_EQ(kMaxWin, gAntWin);
}

}  // namespace
