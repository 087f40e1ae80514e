// The project menu "Projekt" and the project file. The real program is run headless to create
// a project and to look at the name line and the menu; the file's refusals, the directory
// rules, the filter kept in the file, a moved project, the fetch dialog's "Avbryt", failed
// saves at closing and at exit and a failed object save are driven in process through the
// headless host, with the message dialogs compared with the ones the dialog module draws.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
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
#include "files/disk.h"
#include "files/filhant.h"
#include "files/safefile.h"
#include "host/host.h"
#include "palette/palette.h"
#include "palette/palpanel.h"
#include "project/prjhant.h"
#include "project/projekt.h"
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

std::string klick(int x, int y) { return "click " + std::to_string(x) + " " + std::to_string(y) + "\n"; }
// Controls are clicked a few pixels inside their top-left corner.
std::string knapp(int x, int y) { return klick(x + 8, y + 7); }
// A name field typed from scratch (Esc in the line editor empties it).
std::string falt(int x, int y, const std::string& t) { return knapp(x, y) + "key esc\ntype " + t + "\nkey enter\n"; }
std::string filNamn(const std::string& t) { return falt(42, 219, t); }  // the file manager's
std::string objNamn(const std::string& t) { return falt(42, 219, t); }  // the project manager's
const std::string kSkapaProjekt = knapp(236, 321), kNpAvbryt = knapp(175, 321);
const std::string kAccept = knapp(292, 321), kAvbryt = knapp(231, 321);
std::string nyttSteg(const std::string& namn, const std::string& fil)
{
    return falt(140, 257, namn) + filNamn(fil) + kSkapaProjekt;
}

std::string lasFil(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void skrivFil(const std::string& path, const std::string& b)
{
    std::ofstream(path, std::ios::binary).write(b.data(), (std::streamsize)b.size());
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

int skillnad(const Skarm& a, const Skarm& b, int x1, int y1, int x2, int y2)
{
    int n = 0;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++)
            n += a[y * kScreenW + x] != b[y * kScreenW + x];
    return n;
}
int skillnadWork(const Skarm& a, const Skarm& b) { return skillnad(a, b, kWorkX1, kWorkY1, kWorkX2, kWorkY2); }

// The text's 8x8 cells from (x, y) in colour col on colour 0.
bool visarText(const Shot& s, int x, int y, const std::string& text, int col)
{
    for (size_t i = 0; i < text.size(); i++)
        for (int r = 0; r < 8; r++)
            for (int c = 0; c < 8; c++) {
                const bool bit = (PXfont[(uint8_t)text[i]][r] >> (7 - c)) & 1;
                if (s.at(x + 8 * (int)i + c, y + r) != (bit ? col : 0))
                    return false;
            }
    return true;
}

// The parts of a project file.
std::string prjFName(const std::string& f) { return std::string(f.c_str() + 22); }
std::string prjPath(const std::string& f) { return std::string(f.c_str() + 35); }

// A project file with its record's file name and directory set byte for byte (each field
// zero-filled, or filled whole when the text is as long as the field).
std::string medFalt(std::string f, const std::string& fName, const std::string& path)
{
    f.replace(22, 13, (fName + std::string(13, '\0')).substr(0, 13));
    f.replace(35, 81, (path + std::string(81, '\0')).substr(0, 81));
    return f;
}

// A 20-byte box-file record.
std::string boxPost(const std::string& namn, int typ, int nr)
{
    std::string r(20, '\0');
    std::memcpy(&r[0], namn.data(), namn.size());
    r[17] = (char)typ;
    r[18] = (char)(nr & 255);
    r[19] = (char)(nr >> 8);
    return r;
}

class Projekt : public ::testing::Test {
protected:
    TempDir dir;
    std::string start, hem;

    void SetUp() override
    {
        start = cwd();
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        hem = cwd();
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess(spelaNastaSteg));
        gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
        gSetStartConfig();
        gOptions.openPrjWarn = 0;
        gInitPal();
        gSetAllRGB();
        gInitPalPanel();
        gInitMagVar();
        gInitWinVar();
        gInitRKVar();
        gInitNewWindow();
        gFirstInitProjektThings();
        gFirstInitPrjhanterare();
        gDriveInfo = 4;
        gMenyNr = kPrjMenyNr;
        gInitProjektThings();
        gMoveMousePos(100, 450);
        gShowMouse();
    }

    void TearDown() override
    {
        gSafeFileFull = 0;
        gMenyNr = -1;
        gProjekt = {};
        gCloseAllWindows();
        while (mouseShowFlag >= 0)
            gHideMouse();
        stangInprocess();
        EXPECT_EQ(chdir(start.c_str()), 0);
    }

    // Runs f while the steps are played, one each time the program waits for the user.
    static void spela(std::vector<StegStruct> steps, const std::function<void()>& f)
    {
        stegKvar = std::move(steps);
        skarmarVidVantan.clear();
        try {
            f();
        } catch (const SkriptSlut&) {
            ADD_FAILURE() << "the program waited for more than the script gave";
        }
        EXPECT_TRUE(stegKvar.empty()) << stegKvar.size() << " steps left unplayed";
    }
    static std::vector<Skarm> knappen(int nr, std::vector<StegStruct> steps)
    {
        spela(std::move(steps), [nr] { doProjektKnapp(nr); });
        return skarmarVidVantan;
    }

    // The screen of a message dialog as the dialog module draws it.
    static Skarm meddelande(int nr, int antKnapp, const char* knapp1, const char* knapp2,
                            const char* rubrik, int typ)
    {
        spela({{"key esc\n", nullptr}}, [&] {
            if (antKnapp == 1)
                g1ValDialog(nr, knapp1, rubrik, typ);
            else if (antKnapp == 2)
                g2ValDialog(nr, knapp1, rubrik, typ);
            else
                g3ValDialog(nr, knapp1, knapp2, rubrik, typ);
        });
        return skarmarVidVantan.at(0);
    }

    // A new project "Mitt" in the current directory, file fil, opened.
    static void skapa(const std::string& fil)
    {
        knappen(PRJ_NYTT, {{nyttSteg("Mitt", fil), nullptr}});
        ASSERT_EQ(1, gProjekt.projekt);
    }

    // A w x h clip of colours 1 + x + w*y.
    static void gorKlipp(int w, int h)
    {
        gHideMouse();
        setviewport(0, 0, getmaxx(), getmaxy(), 0);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                putpixel(400 + x, 100 + y, 1 + x + w * y);
        gClipImage.size = (uint16_t)imagesize(400, 100, 400 + w - 1, 100 + h - 1);
        getimage(400, 100, 400 + w - 1, 100 + h - 1, gClipImage.ptr);
        gClipImage.xLen = (uint16_t)w;
        gClipImage.yLen = (uint16_t)h;
        gRitaWindow();
        gShowMouse();
        gEnableKlistra();
    }
};

// ==== [SECTION] the real program: a new project, its file, its name line and the menu

TEST_F(Projekt, NewProjectInTheRealProgram)
{
    const std::string script = "key p\nkey n\n" + nyttSteg("Boll", "B") +
                               "move 630 400\nscreenshot a.png\nkey u\nkey o\nkey n\nscreenshot b.png\n";
    const RunResult r = runPixora(script, dir.path);
    ASSERT_EQ(0, r.status) << r.output;

    const std::string f = lasFil(dir.file("B.PRJ"));
    ASSERT_EQ((size_t)kPrjFilLen, f.size());
    EXPECT_EQ(0, f.compare(0, 10, std::string("PXPRJBoll\0", 10)));
    EXPECT_EQ("B.PRJ", prjFName(f));
    EXPECT_EQ(hem + "/", prjPath(f));
    EXPECT_EQ(std::string("\1\1\1\1", 4), f.substr(116, 4));
    EXPECT_EQ(std::string("\1\0\0\0\0\0\0\0\0\0", 10), f.substr(120, 10));
    EXPECT_EQ(1, f[130]);
    EXPECT_EQ(lasFil(dir.file("PX.CFG")), f.substr(131)) << "the settings in force";

    Shot a, b;
    ASSERT_TRUE(readShot(dir.file("a.png"), a));
    ASSERT_TRUE(readShot(dir.file("b.png"), b));
    EXPECT_TRUE(visarText(a, 362, 7, "Projekt: Boll", 255));
    // Each button as ritaKnapp draws it in the state an open project without a clip gives.
    const int ena[PRJ_KNAPPAR] = {0, 1, 0, 1, 1, 0, 1, 1};
    for (int i = 0; i < PRJ_KNAPPAR; i++) {
        knappStruct k = projektKnapp[i];
        k.enabled = (uint8_t)ena[i];
        gHideMouse();
        ritaKnapp(&k);
        gShowMouse();
        int fel = 0;
        for (int y = k.y; y <= k.y + 14; y++)
            for (int x = k.x; x <= k.x + k.len * 8 + 8; x++)
                fel += a.at(x, y) != hostVram[y * kScreenW + x];
        EXPECT_EQ(0, fel) << "button " << i;
    }
    EXPECT_EQ(a.px, b.px) << "U, O and N do nothing while their buttons are disabled";
}

// ==== [SECTION] where a project is created: the directory and the name in the record

TEST_F(Projekt, RootDirectoryIsStoredAsItIs)
{
    ASSERT_EQ(0, chdir("/"));
    gSafeFileFull = 1;
    const std::vector<Skarm> sk = knappen(PRJ_NYTT, {{nyttSteg("Rot", "R"), nullptr},
                                                     {"key esc\n", nullptr},
                                                     {kNpAvbryt, nullptr}});
    ASSERT_EQ(3u, sk.size());
    // Without the right to create a file at the root the failure is the other one.
    const int med = access("/", W_OK) == 0 ? 1602 : 1601;
    EXPECT_EQ(0, skillnadWork(meddelande(med, 2, "Nytt F\x94rs\x94k", "", "R.PRJ", DLG_ERROR), sk[1]));
    EXPECT_STREQ("/", gProjekt.path);
    EXPECT_EQ(0, gProjekt.projekt);
    EXPECT_FALSE(finns("/R.PRJ"));
    EXPECT_EQ(1, projektKnapp[PRJ_NYTT].enabled);
}

TEST_F(Projekt, DirectoryAndNameMustFitTheRecord)
{
    // The project directory's path with its "/" takes at most 80 bytes, the file name 12.
    struct Fall {
        int katalogLangd;
        const char* fil;
        int med;  // 0: created
    } fall[] = {
        {79, "P", 0}, {80, "P", 1633}, {0, "ABCDEFGH", 0}, {0, "ABCDEFGHI", 1634},
    };
    for (const Fall& c : fall) {
        SCOPED_TRACE(std::to_string(c.katalogLangd) + " " + c.fil);
        std::string katalog = hem;
        if (c.katalogLangd > 0) {
            katalog += "/" + std::string(c.katalogLangd - hem.size() - 1, 'k');
            ASSERT_EQ(0, mkdir(katalog.c_str(), 0777));
        }
        ASSERT_EQ(0, chdir(katalog.c_str()));
        gProjekt = {};
        const std::string fil = std::string(c.fil) + ".PRJ";
        if (c.med == 0) {
            skapa(c.fil);
            EXPECT_EQ(katalog + "/", std::string(gProjekt.path));
            EXPECT_EQ(fil, std::string(gProjekt.fName));
            EXPECT_EQ((size_t)kPrjFilLen, lasFil(katalog + "/" + fil).size());
            knappen(PRJ_STANG, {});
        } else {
            const std::vector<Skarm> sk = knappen(PRJ_NYTT, {{nyttSteg("Mitt", c.fil), nullptr},
                                                             {"key enter\n", nullptr},
                                                             {kNpAvbryt, nullptr}});
            ASSERT_EQ(3u, sk.size());
            const std::string rubrik = c.med == 1634 ? fil : "";
            EXPECT_EQ(0, skillnadWork(meddelande(c.med, 1, "Okej", "", rubrik.c_str(), DLG_ERROR), sk[1]));
            EXPECT_EQ(0, gProjekt.projekt);
            EXPECT_FALSE(finns(katalog + "/" + fil));
        }
        ASSERT_EQ(0, chdir(hem.c_str()));
    }
}

// ==== [SECTION] reading a project file

TEST_F(Projekt, DamagedFilesAreRefusedAndChangeNothing)
{
    skapa("G");
    knappen(PRJ_STANG, {});
    const std::string bra = lasFil(dir.file("G.PRJ"));
    ASSERT_EQ((size_t)kPrjFilLen, bra.size());
    std::string utanforGranser = bra;
    utanforGranser[131 + 5] = 64;  // a colour component above 63

    struct Fall {
        std::string namn, data;
        int med;
    };
    std::vector<Fall> fall = {
        {"", "", 1632},
        {"saknas.PRJ", "<none>", 1608},
        {"tom.PRJ", "", 1609},
        {"fyra.PRJ", "PXPR", 1609},
        {"kort.PRJ", bra.substr(0, 130), 1609},
        {"utancfg.PRJ", bra.substr(0, 131), 1609},
        {"halvcfg.PRJ", bra.substr(0, kPrjFilLen - 1), 1609},
        {"granser.PRJ", utanforGranser, 1609},
    };
    for (int i = 0; i < 5; i++) {
        std::string d = bra;
        d[i] = (char)(d[i] ^ 0x20);
        fall.push_back({"head" + std::to_string(i) + ".PRJ", d, 1610});
    }
    // A record naming a file that is not a plain name in its directory, or a directory that
    // is not absolute, is damaged (or made to send the program's writing elsewhere).
    const std::string katalog = hem + "/";
    const struct { const char* namn; std::string fName, path; } falt[] = {
        {"upp.PRJ", "../G.PRJ", katalog},          {"snett.PRJ", "a/G.PRJ", katalog},
        {"tomt.PRJ", "", katalog},                 {"punkter.PRJ", "..", katalog},
        {"utannoll.PRJ", std::string(13, 'G'), katalog},
        {"relativ.PRJ", "G.PRJ", "art/"},          {"ingen.PRJ", "G.PRJ", ""},
        {"punkt.PRJ", "G.PRJ", "./"},              {"lang.PRJ", "G.PRJ", std::string(81, '/')},
    };
    for (const auto& c : falt)
        fall.push_back({c.namn, medFalt(bra, c.fName, c.path), 1610});
    // The file it is read from is the file it is saved to: its name must fit the record.
    fall.push_back({"TRETTON_LANG.PRJ", bra, 1634});
    uint8_t fore[kConfigBytes], efter[kConfigBytes];
    gPackConfig(fore);
    const projektStruct prj = gProjekt;
    for (const Fall& c : fall) {
        SCOPED_TRACE(c.namn);
        if (c.data != "<none>" && !c.namn.empty())
            skrivFil(dir.file(c.namn), c.data);
        std::snprintf(gFilhName, sizeof gFilhName, "%s", c.namn.c_str());
        int r = -1;
        spela({{"key enter\n", nullptr}}, [&] { r = loadProjekt(); });
        EXPECT_EQ(c.med, r);
        ASSERT_EQ(1u, skarmarVidVantan.size());
        EXPECT_EQ(0, skillnadWork(meddelande(c.med, 1, "Okej", "", c.med == 1632 ? "" : c.namn.c_str(),
                                             DLG_ERROR), skarmarVidVantan[0]));
        EXPECT_EQ(0, gProjekt.projekt);
        gPackConfig(efter);
        EXPECT_EQ(0, std::memcmp(fore, efter, sizeof fore)) << "the settings stay";
        EXPECT_EQ(0, std::memcmp(&prj, &gProjekt, sizeof prj)) << "the record stays";
    }
}

TEST_F(Projekt, FilterIsKeptInTheProjectFile)
{
    skapa("F");
    // The PX-Bitmap filter of the project manager, cleared in an object dialog.
    knappen(PRJ_RADERA_OBJ, {{knapp(242, 67) + knapp(292, 321), nullptr}});
    EXPECT_EQ(0, gProjekt.filter[1]);
    knappen(PRJ_STANG, {});
    ASSERT_EQ(0, gProjekt.projekt);
    const std::string f = lasFil(dir.file("F.PRJ"));
    ASSERT_EQ((size_t)kPrjFilLen, f.size());
    EXPECT_EQ(std::string("\1\0\1\1", 4), f.substr(116, 4));

    gProjekt.filter[1] = 1;
    knappen(PRJ_OPPNA, {{filNamn("F.PRJ") + kAccept, nullptr}});
    ASSERT_EQ(1, gProjekt.projekt);
    EXPECT_EQ(0, gProjekt.filter[1]);
    gInitPrjhanterare(vldObj);
    EXPECT_EQ(0, prjhKnapp[PRJH_FILT_PXB].markerad);
    EXPECT_EQ(1, prjhKnapp[PRJH_FILT_IMG].markerad);
}

TEST_F(Projekt, MovedProjectIsOpenedFromItsNewDirectory)
{
    ASSERT_EQ(0, mkdir("a", 0777));
    ASSERT_EQ(0, chdir("a"));
    skapa("M");
    knappen(PRJ_STANG, {});
    ASSERT_EQ(0, chdir(hem.c_str()));
    ASSERT_EQ(0, rename("a", "b"));
    // A project file of a DOS directory that exists nowhere here.
    std::string dos = lasFil(dir.file("b/M.PRJ"));
    std::memset(&dos[35], 0, 81);
    std::memcpy(&dos[35], "C:\\ART\\", 7);
    skrivFil(dir.file("b/DOS.PRJ"), dos);

    ASSERT_EQ(0, chdir("b"));
    for (const char* fil : {"M.PRJ", "DOS.PRJ"}) {
        SCOPED_TRACE(fil);
        knappen(PRJ_OPPNA, {{filNamn(fil) + kAccept, nullptr}});
        ASSERT_EQ(1, gProjekt.projekt);
        EXPECT_EQ(hem + "/b/", std::string(gProjekt.path));
        EXPECT_STREQ(fil, gProjekt.fName);
        knappen(PRJ_STANG, {});
        EXPECT_EQ(hem + "/b/", prjPath(lasFil(dir.file(std::string("b/") + fil)))) << "saved where it is now";
    }
    EXPECT_FALSE(finns(dir.file("a")));
}

// ==== [SECTION] where a project is saved: the file it was opened from, nothing else

// A project file whose record names another file (a user's own) in another directory: opened,
// closed or saved at exit, it is written back to itself, and the other file is never touched.
TEST_F(Projekt, AProjectFileNamingAnotherFileWritesOnlyItself)
{
    skapa("G");
    knappen(PRJ_STANG, {});
    const std::string bra = lasFil(dir.file("G.PRJ"));
    ASSERT_EQ((size_t)kPrjFilLen, bra.size());
    ASSERT_EQ(0, mkdir("hem", 0777));
    const std::string offer = dir.file("hem/.bashrc");
    skrivFil(offer, "mitt eget\n");
    skrivFil(dir.file("ONT.PRJ"), medFalt(bra, ".bashrc", hem + "/hem/"));

    for (const bool vidAvslut : {false, true}) {
        SCOPED_TRACE(vidAvslut ? "saved at exit" : "closed");
        knappen(PRJ_OPPNA, {{filNamn("ONT.PRJ") + kAccept, nullptr}});
        ASSERT_EQ(1, gProjekt.projekt);
        EXPECT_STREQ("ONT.PRJ", gProjekt.fName);
        EXPECT_EQ(hem + "/hem/", std::string(gProjekt.path)) << "the boxes are looked for there";
        if (vidAvslut) {
            int r = -1;
            spela({}, [&] { r = gSaveSlutProjekt(); });
            EXPECT_EQ(0, r);
            knappen(PRJ_STANG, {});
        } else {
            knappen(PRJ_STANG, {});
        }
        EXPECT_EQ(0, gProjekt.projekt);
        EXPECT_EQ("mitt eget\n", lasFil(offer));
        EXPECT_EQ(std::vector<std::string>{".bashrc"}, namnIKatalog(dir.file("hem")));
        const std::string ont = lasFil(dir.file("ONT.PRJ"));
        ASSERT_EQ((size_t)kPrjFilLen, ont.size());
        EXPECT_EQ("ONT.PRJ", prjFName(ont));
        EXPECT_EQ(hem + "/hem/", prjPath(ont));
    }

    // The same through the real program: opened (answering the warning) and closed.
    skrivFil(dir.file("ONT.PRJ"), medFalt(bra, ".bashrc", hem + "/hem/"));
    const RunResult r = runPixora("key p\nkey o\n" + filNamn("ONT.PRJ") + kAccept + "key enter\nkey c\n",
                                  dir.path);
    ASSERT_EQ(0, r.status) << r.output;
    EXPECT_EQ("mitt eget\n", lasFil(offer));
    EXPECT_EQ("ONT.PRJ", prjFName(lasFil(dir.file("ONT.PRJ")))) << "closing saved the project itself";
}

// A copy of a project file beside its original is a project file of its own: what changes
// while the copy is open is saved to the copy, and the original stays as it was.
TEST_F(Projekt, ACopyBesideItsOriginalIsSavedToItself)
{
    skapa("SKISS");
    knappen(PRJ_STANG, {});
    const std::string original = lasFil(dir.file("SKISS.PRJ"));
    ASSERT_EQ((size_t)kPrjFilLen, original.size());
    skrivFil(dir.file("COPY.PRJ"), original);

    knappen(PRJ_OPPNA, {{filNamn("COPY.PRJ") + kAccept, nullptr}});
    ASSERT_EQ(1, gProjekt.projekt);
    EXPECT_STREQ("COPY.PRJ", gProjekt.fName);
    // The PX-Bitmap filter cleared in an object dialog, then the project closed.
    knappen(PRJ_RADERA_OBJ, {{knapp(242, 67) + knapp(292, 321), nullptr}});
    knappen(PRJ_STANG, {});
    const std::string kopia = lasFil(dir.file("COPY.PRJ"));
    ASSERT_EQ((size_t)kPrjFilLen, kopia.size());
    EXPECT_EQ("COPY.PRJ", prjFName(kopia));
    EXPECT_EQ(std::string("\1\0\1\1", 4), kopia.substr(116, 4));
    EXPECT_EQ(original, lasFil(dir.file("SKISS.PRJ")));
}

// ==== [SECTION] two programs with one project open

// The other program opens the project file fil (answering the warning before opening) and
// saves its palette as the PX palette "Andra" in the root box, then ends.
void andraProgrammetSparar(const std::string& katalog, const std::string& fil)
{
    const RunResult r = runPixora("key p\nkey o\n" + filNamn(fil) + kAccept + "key enter\nkey l\n" +
                                      knapp(37, 262) + objNamn("Andra") + kAccept,
                                  katalog);
    ASSERT_EQ(0, r.status) << r.output;
}

// While one program has its save dialog open, or has just chosen a number, another saves an
// object into the same box: both objects are listed afterwards, each with a number and a
// file of its own.
TEST_F(Projekt, TwoProgramsSavingIntoOneBoxKeepBothObjects)
{
    for (const bool valtNr : {false, true}) {
        SCOPED_TRACE(valtNr ? "after the number was chosen" : "while the dialog is open");
        TempDir kat;
        ASSERT_EQ(0, chdir(kat.path.c_str()));
        copyStartConfig(kat.path);
        skapa("K");
        if (!valtNr) {
            knappen(PRJ_SPARA_PALETT,
                    {{knapp(37, 262) + objNamn("Forsta") + kAccept,
                      [&] { andraProgrammetSparar(kat.path, "K.PRJ"); }}});
        } else {
            gInitPrjhanterare(vldObj);
            gPrjhObject = {"Forsta", PRJ_PAL, 0};
            ASSERT_EQ(0, gAddObject());
            EXPECT_EQ(0, gPrjhObject.nr) << "the first number, which the other one takes too";
            andraProgrammetSparar(kat.path, "K.PRJ");
            ASSERT_EQ(0, gBeginObjectFile());
            const int skrivet = gSavePAL(gPrjhPath);
            EXPECT_EQ(0, gEndObjectFile(skrivet == 0));
        }
        const std::string box = lasFil(kat.file("PX00000.KRT"));
        ASSERT_EQ(40u, box.size());
        EXPECT_EQ(boxPost("Andra", PRJ_PAL, 0) + boxPost("Forsta", PRJ_PAL, 1), box);
        EXPECT_EQ(lasFil(kat.file("PX00000.PAL")).size(), lasFil(kat.file("PX00001.PAL")).size());
        std::vector<std::string> projektFiler;
        for (const std::string& n : namnIKatalog(kat.path))
            if (n.rfind("PX0", 0) == 0)
                projektFiler.push_back(n);
        EXPECT_EQ((std::vector<std::string>{"PX00000.KRT", "PX00000.PAL", "PX00001.PAL"}), projektFiler);
        knappen(PRJ_STANG, {});
        ASSERT_EQ(0, chdir(hem.c_str()));
    }
}

// An entry whose file is missing (a save of an older version killed between the two) is shown
// as the object that cannot be fetched; the clip stays as it was.
TEST_F(Projekt, AnEntryWithoutItsFileCannotBeFetched)
{
    skapa("D");
    skrivFil(dir.file("PX00000.KRT"), boxPost("Borta", PRJ_IMG, 5));
    gorKlipp(6, 4);
    const std::string klipp((const char*)gClipImage.ptr, gClipImage.size);
    const std::vector<Skarm> sk = knappen(
        PRJ_HAMTA_OBJ, {{objNamn("Borta") + knapp(37, 242), nullptr}, {"key enter\n", nullptr}, {kAvbryt, nullptr}});
    ASSERT_EQ(3u, sk.size());
    EXPECT_EQ(0, skillnadWork(meddelande(1619, 1, "Okej", "", "Borta", DLG_ERROR), sk[1]));
    EXPECT_EQ(klipp, std::string((const char*)gClipImage.ptr, gClipImage.size));
    EXPECT_EQ(6, gClipImage.xLen);
}

// ==== [SECTION] Hämta Objekt

TEST_F(Projekt, FetchedPaletteIsTakenBackByAvbryt)
{
    skapa("H");
    // A PX palette object that differs in colours, blocks and background colour.
    palStruct fore[256];
    std::memcpy(fore, gPal, sizeof fore);
    const palUsedBlockStruct block0 = gPalUsedBlock[0];
    const uint8_t antFore = gAntPalUsedBlock, nrFore = gPalUsedBlockNr;
    const int16_t bColFore = gBCol;
    uint8_t dacFore[256][3];
    std::memcpy(dacFore, hostDac, sizeof dacFore);
    fargerStruct bildFore[4];
    std::memcpy(bildFore, bildFarger, sizeof bildFore);
    const int pxFore = gPXBildColFunc;
    // The file: "PXPAL", 256 colours, 2 blocks, block 1 current, background colour 77, the
    // colours, then block 0 {5} and block 1 {200, 201}.
    palStruct filPal[256];
    std::string pal = std::string("PXPAL\0\1\2\1\x4d\0", 11);
    for (int i = 0; i < 256; i++) {
        filPal[i] = {(uint8_t)(i % 64), (uint8_t)(63 - i % 64), (uint8_t)(i / 4)};
        pal += {(char)filPal[i].r, (char)filPal[i].g, (char)filPal[i].b};
    }
    pal += std::string("\1\0\5\2\0\xc8\xc9", 7);
    skrivFil(dir.file("PX00000.PAL"), pal);
    skrivFil(dir.file("PX00000.KRT"), boxPost("Palett", 4, 0));

    for (const char* svar : {"Avbryt", "Okej"}) {
        SCOPED_TRACE(svar);
        const bool avbryt = std::strcmp(svar, "Avbryt") == 0;
        const std::vector<Skarm> sk = knappen(
            PRJ_HAMTA_OBJ, {{objNamn("Palett") + knapp(37, 242), nullptr}, {avbryt ? kAvbryt : kAccept, nullptr}});
        ASSERT_EQ(2u, sk.size());
        // The fetched palette as a 16 x 16 grid of 13 x 13 squares.
        int fel = 0;
        for (int r = 0; r < 16; r++)
            for (int c = 0; c < 16; c++)
                fel += sk[1][(27 + 15 * r + 6) * kScreenW + 369 + 15 * c + 6] != 16 * r + c;
        EXPECT_EQ(0, fel);
        EXPECT_EQ(0, sk[1][24 * kScreenW + 365]) << "between the squares the area is cleared";
        if (avbryt) {
            EXPECT_EQ(0, std::memcmp(fore, gPal, sizeof fore));
            EXPECT_EQ(0, std::memcmp(dacFore, hostDac, sizeof dacFore));
            EXPECT_EQ(0, std::memcmp(bildFore, bildFarger, sizeof bildFore))
                << "the picture's own colours of the shared entries";
            EXPECT_EQ(pxFore, gPXBildColFunc);
            EXPECT_EQ(antFore, gAntPalUsedBlock);
            EXPECT_EQ(nrFore, gPalUsedBlockNr);
            EXPECT_EQ(block0.antPal, gPalUsedBlock[0].antPal);
            EXPECT_EQ(0, std::memcmp(block0.colNr, gPalUsedBlock[0].colNr, (size_t)block0.antPal));
            EXPECT_EQ(bColFore, gBCol);
            EXPECT_EQ(kPrjIngenTyp, vldObj.typ);
        } else {
            for (int i = 1; i < 253; i++)
                EXPECT_EQ(0, std::memcmp(&filPal[i], &gPal[i], sizeof gPal[i])) << i;
            EXPECT_EQ(2, gAntPalUsedBlock);
            EXPECT_EQ(1, gPalUsedBlockNr);
            EXPECT_EQ(77, gBCol);
            EXPECT_STREQ("Palett", vldObj.name);
            EXPECT_EQ(PRJ_PAL, vldObj.typ);
        }
    }
}

// ==== [SECTION] failed saves: closing, exit, an object

TEST_F(Projekt, FailedSaveAtCloseAndAtExit)
{
    skapa("S");
    const std::string fore = lasFil(dir.file("S.PRJ"));
    // Closing: "Avbryt" (Esc) keeps the project open, "Fortsätt" (Enter) closes it unsaved.
    // At exit: "Avbryt" stays in the program, "Avsluta" ends it unsaved.
    struct Fall {
        int stang;
        const char* tangent;
        int med, oppet, resultat;
    } fall[] = {
        {1, "esc", 1604, 1, 0}, {0, "esc", 1613, 1, 2}, {0, "enter", 1613, 1, 0}, {1, "enter", 1604, 0, 0},
    };
    for (const Fall& c : fall) {
        SCOPED_TRACE(std::to_string(c.med) + " " + c.tangent);
        gSafeFileFull = 1;
        int r = -1;
        spela({{std::string("key ") + c.tangent + "\n", nullptr}}, [&] {
            if (c.stang)
                doProjektKnapp(PRJ_STANG);
            else
                r = gSaveSlutProjekt();
        });
        gSafeFileFull = 0;
        ASSERT_EQ(1u, skarmarVidVantan.size());
        EXPECT_EQ(0, skillnadWork(meddelande(c.med, 3, "Nytt F\x94rs\x94k", c.stang ? "Forts\x84tt" : "Avsluta",
                                             "S.PRJ", DLG_ERROR), skarmarVidVantan[0]));
        EXPECT_EQ(c.oppet, gProjekt.projekt);
        if (!c.stang) {
            EXPECT_EQ(c.resultat, r);
        }
        EXPECT_EQ(fore, lasFil(dir.file("S.PRJ"))) << "the file as it was";
    }
    int r = -1;
    spela({}, [&] { r = gSaveSlutProjekt(); });
    EXPECT_EQ(0, r) << "no project: nothing to save";
}

// Object files are written before their entry: a write that fails leaves neither.
TEST_F(Projekt, FailedObjectSaveLeavesNoEntry)
{
    skapa("O");
    const knappStruct& k = projektKnapp[PRJ_SPARA_URKLIPP];
    const Skarm utan(hostVram, hostVram + kScreenW * kScreenH);
    EXPECT_EQ(0, k.enabled) << "no clip yet";
    gorKlipp(20, 20);  // an IMG file of 413 bytes, more than the limit below
    const Skarm med(hostVram, hostVram + kScreenW * kScreenH);
    EXPECT_EQ(1, k.enabled);
    EXPECT_NE(0, skillnad(utan, med, k.x, k.y, k.x + k.len * 8 + 8, k.y + 14)) << "redrawn at once";
    signal(SIGXFSZ, SIG_IGN);
    rlimit fore;
    getrlimit(RLIMIT_FSIZE, &fore);
    const auto begransa = [fore] {
        rlimit l = fore;
        l.rlim_cur = 200;  // room for the box file, not for the picture
        setrlimit(RLIMIT_FSIZE, &l);
    };
    const auto slapp = [fore] { setrlimit(RLIMIT_FSIZE, &fore); };

    begransa();
    const std::vector<Skarm> sk = knappen(PRJ_SPARA_URKLIPP, {{objNamn("Boll") + kAccept, nullptr},
                                                              {"key esc\n", slapp},
                                                              {kAvbryt, nullptr}});
    slapp();
    ASSERT_EQ(3u, sk.size());
    EXPECT_EQ(0, skillnadWork(meddelande(1616, 2, "Nytt F\x94rs\x94k", "", "Boll", DLG_ERROR), sk[1]));
    EXPECT_EQ("<missing>", lasFil(dir.file("PX00000.KRT"))) << "no entry was written";
    EXPECT_FALSE(finns(dir.file("PX00000.IMG")));
    EXPECT_EQ(kPrjIngenTyp, vldObj.typ);

    // Mended before "Nytt Försök": saved once, one entry.
    begransa();
    knappen(PRJ_SPARA_URKLIPP, {{objNamn("Boll") + kAccept, nullptr}, {"key enter\n", slapp}});
    slapp();
    const std::string box = lasFil(dir.file("PX00000.KRT"));
    ASSERT_EQ(20u, box.size());
    EXPECT_STREQ("Boll", box.c_str());
    EXPECT_EQ(std::string("\1\1\0", 3), box.substr(17)) << "a BGI-Image, number 1";
    EXPECT_EQ(9u + gClipImage.size, lasFil(dir.file("PX00001.IMG")).size());
    EXPECT_STREQ("Boll", vldObj.name);
}

// "Skapa PX-Fil" writes the PX file and its info file: the overwrite question covers both, is
// asked once when either is there and names both; "Avbryt" leaves both as they were.
TEST_F(Projekt, PXFileAsksOnceForItselfAndItsInfoFile)
{
    skapa("M");
    const std::string kSkapaPX = knapp(244, 321);  // the marking dialog's "Skapa PX-Fil"
    struct Fall {
        const char* vad;
        bool px, txt;      // there before
        bool fortsatt;     // the question answered "Fortsätt"
    } fall[] = {
        {"an unrelated C.TXT", false, true, false},
        {"an old C.PX", true, false, false},
        {"both", true, true, false},
        {"both, overwritten", true, true, true},
        {"neither", false, false, true},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.vad);
        std::remove(dir.file("C.PX").c_str());
        std::remove(dir.file("C.TXT").c_str());
        if (f.px)
            skrivFil(dir.file("C.PX"), "an old container");
        if (f.txt)
            skrivFil(dir.file("C.TXT"), "the user's notes");
        const bool fraga = f.px || f.txt;
        std::vector<StegStruct> steg = {{kSkapaPX, nullptr}, {filNamn("C") + kAccept, nullptr}};
        if (fraga)
            steg.emplace_back(f.fortsatt ? "key enter\n" : "key esc\n");
        if (fraga && !f.fortsatt)
            steg.emplace_back(kAvbryt);
        const std::vector<Skarm> sk = knappen(PRJ_SKAPA_PXFIL, steg);
        ASSERT_EQ(steg.size(), sk.size());
        if (fraga) {
            EXPECT_EQ(0, skillnadWork(meddelande(1402, 2, "Forts\x84tt", "", "C.PX + C.TXT", DLG_WARNING),
                                      sk[2]))
                << "not the one question naming both";
        }
        if (f.fortsatt) {
            EXPECT_EQ(std::string("PX\0\0", 4), lasFil(dir.file("C.PX")));
            EXPECT_EQ(0u, lasFil(dir.file("C.TXT")).find("   * Pixora Pro - "));
        } else {
            EXPECT_EQ(f.px ? "an old container" : "<missing>", lasFil(dir.file("C.PX")));
            EXPECT_EQ(f.txt ? "the user's notes" : "<missing>", lasFil(dir.file("C.TXT")));
        }
    }
}

}  // namespace
