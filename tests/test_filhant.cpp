// The file manager panel in a small work dialog, driven in process through the headless host
// in a scratch directory: listing order and patterns, the way back from a directory that cannot
// be read, the entry limit, the 45-entry window, thumb and paging, arrows, double clicks, typed
// names, drives, the name check and names that are not ASCII.
// A script is played in stages; at the end of each stage the panel's state is recorded.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "display/graph.h"
#include "display/mouse.h"
#include "edit/session.h"
#include "files/filhant.h"
#include "files/hostname.h"
#include "host/host.h"
#include "palette/palette.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"
#include "ui/dialog.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

struct ScriptEnd {};

struct Bild {
    int topNr, loadNr, barYPos, antFiles;
    std::string filhName, cwd;
    std::vector<uint8_t> screen;  // video memory without the cursor
};

std::vector<std::string> steg;  // stages still to be played
std::vector<Bild> bilder;       // the state at the end of each stage played

std::string cwdNu()
{
    char b[4096];
    return getcwd(b, sizeof b) != nullptr ? b : "";
}

void endHook()
{
    gHideMouse();
    bilder.push_back({filhant.topNr, filhant.loadNr, filhant.barYPos, filhant.antFiles, gFilhName,
                      cwdNu(), std::vector<uint8_t>(hostVram, hostVram + kScreenW * kScreenH)});
    gShowMouse();
    if (steg.empty())
        throw ScriptEnd{};
    std::string s = steg.front();
    steg.erase(steg.begin());
    hostHeadlessFeed(s.c_str());
}

int px(const std::vector<uint8_t>& s, int x, int y) { return s[y * kScreenW + x]; }

// Video memory without the cursor.
std::vector<uint8_t> skarm()
{
    gHideMouse();
    std::vector<uint8_t> s(hostVram, hostVram + kScreenW * kScreenH);
    gShowMouse();
    return s;
}

void fil(const std::string& name)
{
    FILE* f = std::fopen(name.c_str(), "w");
    ASSERT_NE(f, nullptr) << name;
    std::fclose(f);
}

// A whole directory's names as the panel should offer them: ".." but at the root, directories
// (not hidden), then regular files passing want, each group by name with a-z compared as A-Z,
// then by bytes.
std::vector<std::string> vantadLista(bool (*want)(const std::string&))
{
    auto fore = [](const std::string& a, const std::string& b) {
        std::string x = a, y = b;
        for (char& c : x)
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        for (char& c : y)
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
        return x != y ? x < y : a < b;
    };
    std::vector<std::string> kat, fil;
    DIR* d = opendir(".");
    while (const dirent* e = readdir(d)) {
        std::string n = e->d_name;
        struct stat st;
        if (n[0] == '.' || stat(n.c_str(), &st) != 0)
            continue;
        if (S_ISDIR(st.st_mode))
            kat.push_back(n);
        else if (S_ISREG(st.st_mode) && want(n))
            fil.push_back(n);
    }
    closedir(d);
    std::sort(kat.begin(), kat.end(), fore);
    std::sort(fil.begin(), fil.end(), fore);
    kat.insert(kat.end(), fil.begin(), fil.end());
    if (cwdNu() != "/")
        kat.insert(kat.begin(), "..");
    return kat;
}

bool allt(const std::string&) { return true; }

std::vector<std::string> laddade()
{
    std::vector<std::string> ut;
    int n = filhant.antFiles - filhant.loadNr;
    for (int i = 0; i < n && i < kFilhLista; i++)
        ut.push_back(filhant.filLista[i].name);
    return ut;
}

int radY(int r) { return 52 + 10 * r; }

class FilhantTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string start;

    void SetUp() override
    {
        start = cwdNu();
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        dir.path = cwdNu();  // as the host spells it
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess(endHook));
        gSetDefaultPal();
        gSetAllRGB();
        gShowMouse();
        gDriveInfo = 4;
        gSetAutoExt("");
        filhDbClickCnt = 0;
    }
    void TearDown() override
    {
        EXPECT_EQ(chdir(start.c_str()), 0);
        stangInprocess();
    }

    void oppna(const char* filter, const char* name)
    {
        gInitFilhanterare(filter, name);
        gHideMouse();
        gRitaWorkDialog("Test");
        gRitaFilhanterare();
        gShowMouse();
    }

    // Plays the stages while the panel polls; returns what the polls returned.
    std::vector<int> spela(std::vector<std::string> stages)
    {
        bilder.clear();
        steg.assign(stages.begin() + 1, stages.end());
        hostHeadlessFeed(stages[0].c_str());
        std::vector<int> r;
        try {
            for (int i = 0; i < 2000000; i++)
                r.push_back(gCheckFilhanterare());
            ADD_FAILURE() << "script did not end";
        } catch (const ScriptEnd&) {
        }
        return r;
    }

    void filer(int n)
    {
        for (int i = 0; i < n; i++) {
            char b[16];
            std::snprintf(b, sizeof b, "f%03d.img", i);
            fil(b);
        }
    }

    // The visible row that shows name, or -1.
    int radFor(const std::string& name)
    {
        for (int r = 0; r < kFilhRader && filhant.topNr + r < filhant.antFiles; r++)
            if (name == filhant.filLista[filhant.topNr - filhant.loadNr + r].name)
                return r;
        return -1;
    }
    std::string klickaPa(const std::string& name)
    {
        int r = radFor(name);
        EXPECT_GE(r, 0) << name;
        return "click 80 " + std::to_string(radY(r) + 3) + "\n";
    }
};

int antal(const std::vector<int>& v, int x)
{
    int n = 0;
    for (int r : v)
        n += r == x;
    return n;
}

// [SECTION] listing

TEST_F(FilhantTest, ListsDirectoriesFirstThenMatchingFilesEachByNameWithoutCase)
{
    for (const char* d : {"zeta", "alfa", ".dold", "-streck", "Beta"})
        mkdir(d, 0755);
    for (const char* f : {"b.img", "A.IMG", "pic.Img", "c.txt", ".x.img", "img", "kopia.img",
                          "Kopia.img", "bildserie-9.img", "BILDSERIE-10.img", "bildserie-1.img",
                          "\xc3\xa4ta.img", "_under.img", "Zebra.img"})
        fil(f);
    EXPECT_EQ(symlink("b.img", "lank.img"), 0);
    EXPECT_EQ(symlink("alfa", "lankdir"), 0);
    EXPECT_EQ(symlink("ingenstans", "dod.img"), 0);
    mkfifo("ror.img", 0644);

    oppna("*.IMG", "");
    // ".." heads the directories; names alike but for case keep one order, by their bytes; a
    // long shared beginning is ordered by what follows it; bytes past ASCII come last.
    const std::vector<std::string> vantad = {
        "..", "-streck", "alfa", "Beta", "lankdir", "zeta",
        "A.IMG", "b.img", "bildserie-1.img", "BILDSERIE-10.img", "bildserie-9.img", "Kopia.img",
        "kopia.img", "lank.img", "pic.Img", "Zebra.img", "_under.img", "\xc3\xa4ta.img"};
    EXPECT_EQ(laddade(), vantad);
    ASSERT_EQ(filhant.antFiles, static_cast<int>(vantad.size()));
    for (int i = 0; i < filhant.antFiles; i++)
        EXPECT_EQ(filhant.filLista[i].dirFlag, i < 6 ? 1 : 0) << filhant.filLista[i].name;

    // Rows: "(name)" for a directory, " name    .ext" for a file.
    std::vector<uint8_t> s = skarm();
    EXPECT_TRUE(visarText(s, 47, radY(0), "(..)", 255, 14));
    EXPECT_TRUE(visarText(s, 47, radY(2), "(alfa)", 255, 14));
    EXPECT_TRUE(visarText(s, 47, radY(14), " pic     .Img", 255, 14));

    // The list is read once: a file made after the panel opened shows only after a reload.
    fil("aaa.img");
    spela({"key end\n", "key home\n"});
    EXPECT_EQ(filhant.antFiles, static_cast<int>(vantad.size()));
    gReInitFilhanterare("*.IMG", "");
    EXPECT_EQ(filhant.antFiles, static_cast<int>(vantad.size()) + 1);
    EXPECT_STREQ(filhant.filLista[7].name, "aaa.img");

    ASSERT_EQ(chdir("/"), 0);
    gInitFilhanterare("*.*", "");
    std::vector<std::string> rot = vantadLista(allt);
    if (rot.size() > kFilhLista)
        rot.resize(kFilhLista);
    EXPECT_EQ(laddade(), rot) << "no \"..\" at the root";
}

// A directory that can be entered but not listed still offers "..", and it leads back: one
// without read permission (entered as another user when the test runs as root), and one
// removed while it is current.
TEST_F(FilhantTest, ADirectoryThatCannotBeListedOffersTheWayBack)
{
    struct Fall {
        const char* namn;
        void (*gor)(const char* namn);  // makes the directory unlistable, inside it
    } fall[] = {
        {"stangd",
         [](const char* n) {
             ASSERT_EQ(chmod(".", 0311), 0);
             ASSERT_EQ(chmod("..", 0711), 0);  // the way back can be entered
             if (geteuid() == 0) {
                 ASSERT_EQ(setgid(65534), 0);
                 ASSERT_EQ(setuid(65534), 0);
             }
             ASSERT_EQ(opendir("."), nullptr) << n << " is still readable";
         }},
        {"borta", [](const char* n) { ASSERT_EQ(rmdir((std::string("../") + n).c_str()), 0); }},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.namn);
        ASSERT_EQ(mkdir(f.namn, 0755), 0);
        // In a child process: another user cannot be left again.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            const ::testing::TestResult* r =
                ::testing::UnitTest::GetInstance()->current_test_info()->result();
            int felFore = r->total_part_count();
            if (chdir(f.namn) == 0)
                f.gor(f.namn);
            oppna("*.*", "");
            EXPECT_EQ(laddade(), std::vector<std::string>{".."});
            EXPECT_TRUE(visarText(skarm(), 47, radY(0), "(..)", 255, 14));
            spela({"click 80 55\n"});
            EXPECT_EQ(cwdNu(), dir.path);
            std::fflush(stdout);
            _exit(r->total_part_count() != felFore ? 1 : 0);
        }
        int status = -1;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "see the child's failures above";
        chmod(f.namn, 0755);
        chmod(dir.path.c_str(), 0700);
    }
}

// Past 32,766 entries the list stops; directories stay ahead of files, and the files cut are
// the last by name, not whichever the host happens to give last.
TEST_F(FilhantTest, TheEntryLimitCutsTheLastNames)
{
    for (int i = 32769; i >= 0; i--) {
        char b[16];
        std::snprintf(b, sizeof b, "f%05d.img", i);
        fil(b);
    }
    mkdir("zzz", 0755);
    oppna("*.*", "");
    EXPECT_EQ(filhant.antFiles, kFilhMaxAnt);
    spela({"key end\n"});
    EXPECT_EQ(filhant.topNr, kFilhMaxAnt - kFilhRader);
    EXPECT_STREQ(filhant.filLista[kFilhLista - 1].name, "f32763.img");  // "..", zzz, f00000...
    EXPECT_TRUE(visarText(skarm(), 47, radY(14), " f32763  .img", 255, 14));
    spela({"key home\n"});
    EXPECT_STREQ(filhant.filLista[1].name, "zzz");
}

TEST_F(FilhantTest, PatternsCompareLettersWithoutCase)
{
    struct Fall {
        const char* monster;
        const char* namn;
        bool traff;
    } fall[] = {
        {"*.IMG", "pic.img", true},       {"*.img", "PIC.IMG", true},
        {"*.IMG", "pic.imgx", false},     {"*.*", "README", true},
        {"*.*", "a.b.c", true},           {"P?C.*", "pic.bmp", true},
        {"P?C.*", "pc.bmp", false},       {"PIC.*", "pic", true},
        {"?.txt", "\xc3\xa4.txt", true},  {"a*", "\xc3\x84x", false},
        {"*", "x", true},                 {"", "x", false},
        {"*a*b", "xaxxb", true},          {"*a*b", "xaxxbc", false},
    };
    int i = 0;
    for (const Fall& f : fall) {
        std::string d = "fall" + std::to_string(i++);
        mkdir(d.c_str(), 0755);
        ASSERT_EQ(chdir(d.c_str()), 0);
        fil(f.namn);
        gInitFilhanterare(f.monster, "");
        EXPECT_EQ(filhant.antFiles, f.traff ? 2 : 1) << f.monster << " " << f.namn;
        ASSERT_EQ(chdir(".."), 0);
    }
}

// [SECTION] scrolling

TEST_F(FilhantTest, KeysMoveTheListAndReloadTheWindowOutsideItsMargin)
{
    filer(100);  // with "..": 101 entries, top rows 0..86
    oppna("*.*", "");
    std::vector<std::string> alla = vantadLista(allt);
    ASSERT_EQ(filhant.antFiles, 101);
    ASSERT_EQ(filhant.maxNr, 86);
    struct Steg {
        const char* keys;
        int top, load, bar;
    } fall[] = {
        {"key pgdn\nkey pgdn\n", 30, 0, 103},  // still inside the held entries
        {"key down\n", 31, 16, 104},           // 31 > 0 + 30: reload 15 before the top
        {"key end\n", 86, 56, 174},            // the window stops at the last 45
        {"key up\n", 85, 56, 172},
        {"key pgup\n", 70, 56, 153},
        {"key home\n", 0, 0, 66},
        {"key up\nkey pgup\nkey home\n", 0, 0, 66},  // the up arrow is disabled at the top
    };
    std::vector<std::string> stages;
    for (const Steg& f : fall)
        stages.push_back(f.keys);
    spela(stages);
    ASSERT_EQ(bilder.size(), std::size(fall));
    for (size_t i = 0; i < bilder.size(); i++) {
        const Bild& b = bilder[i];
        SCOPED_TRACE(fall[i].keys);
        EXPECT_EQ(b.topNr, fall[i].top);
        EXPECT_EQ(b.loadNr, fall[i].load);
        EXPECT_EQ(b.barYPos, fall[i].bar);
        // The thumb: highlight on top, face inside, shadow at the bottom right.
        EXPECT_EQ(px(b.screen, 167, b.barYPos), 255);
        EXPECT_EQ(px(b.screen, 172, b.barYPos + 5), 254);
        EXPECT_EQ(px(b.screen, 177, b.barYPos + 10), 253);
        EXPECT_EQ(px(b.screen, 172, b.barYPos + 11), 0);
    }
    // The window holds the right entries after the last reload.
    for (int i = 0; i < kFilhLista; i++)
        EXPECT_EQ(alla[filhant.loadNr + i], filhant.filLista[i].name);

    // A deleted file: the position is kept, lowered to the new last top row.
    filhant.topNr = 86;
    for (int i = 0; i < 20; i++)
        unlink(alla[81 + i].c_str());
    gReInitFilhanterare("*.*", "");
    EXPECT_EQ(filhant.antFiles, 81);
    EXPECT_EQ(filhant.topNr, 66);
    EXPECT_EQ(filhant.loadNr, 36);
}

TEST_F(FilhantTest, SmallListsFillTheTrack)
{
    struct Fall {
        int filer;
        int maxNr;
        bool nerPil;
        int barEfterEnd;
    } fall[] = {
        {0, 0, false, 66},    // only ".."
        {14, 0, false, 66},   // 15 entries
        {15, 1, true, 174},   // 16 entries: the thumb jumps from 66 to 174
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.filer);
        std::string d = "d" + std::to_string(f.filer);
        mkdir(d.c_str(), 0755);
        ASSERT_EQ(chdir(d.c_str()), 0);
        filer(f.filer);
        oppna("*.*", "");
        EXPECT_EQ(filhant.maxNr, f.maxNr);
        EXPECT_FALSE(filhKnapp[FILH_UPP].enabled);
        EXPECT_EQ(filhKnapp[FILH_NER].enabled, f.nerPil);
        if (f.maxNr == 0) {
            std::vector<uint8_t> s = skarm();
            EXPECT_EQ(px(s, 167, 66), 255);
            EXPECT_EQ(px(s, 172, 150), 254);
            EXPECT_EQ(px(s, 177, 184), 253);
        }
        spela({"click 172 150\nkey end\n"});
        EXPECT_EQ(bilder[0].barYPos, f.barEfterEnd);
        EXPECT_EQ(bilder[0].topNr, f.maxNr);
        ASSERT_EQ(chdir(".."), 0);
    }
}

TEST_F(FilhantTest, ThumbDragMovesTheListOnRelease)
{
    struct Fall {
        int filer;
        const char* drag;
        int top, bar;
    } fall[] = {
        {100, "move 172 70\npress\nmove 172 120\nrelease\n", 40, 116},
        // A small move that rounds to the same row still moves by one.
        {49, "move 172 70\npress\nmove 172 71\nrelease\n", 1, 69},
        {100, "move 172 70\npress\nmove 172 400\nrelease\n", 86, 174},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.drag);
        std::string d = "t" + std::to_string(&f - fall);
        mkdir(d.c_str(), 0755);
        ASSERT_EQ(chdir(d.c_str()), 0);
        filer(f.filer);
        oppna("*.*", "");
        spela({f.drag});
        EXPECT_EQ(bilder[0].topNr, f.top);
        EXPECT_EQ(bilder[0].barYPos, f.bar);
        ASSERT_EQ(chdir(".."), 0);
    }
}

// The sessions' directory beside PX.CFG is the program's own: the list never offers it, so
// no picture is saved into it by a click and no session is taken away from under the program.
TEST_F(FilhantTest, TheSessionsDirectoryIsNotOffered)
{
    ASSERT_EQ(mkdir("SESSIONER", 0755), 0);
    fil("a.img");
    ASSERT_EQ(1, gStartSession((dir.path + "/SESSION/").c_str()));
    oppna("*.*", "");
    EXPECT_EQ(laddade(), (std::vector<std::string>{"..", "SESSIONER", "a.img"}));
    gSlutaSession();
}

TEST_F(FilhantTest, PagingAndArrowsRepeatWhileHeldByTheClock)
{
    filer(100);  // with "..": top rows 0..86
    // One step at once, the next after 10 ticks, then one every 2 ticks; the settling between
    // the script's steps is hundreds of passes, which must not add steps of their own.
    struct Fall {
        const char* vad;
        const char* press;
        int start;
        std::vector<int> tops;  // after the press, then after each of the ticks below
    } fall[] = {
        {"track below the thumb", "move 172 150\npress\n", 0, {15, 15, 30, 30, 45, 60, 60}},
        {"track above the thumb", "move 172 70\npress\n", 86, {71, 71, 56, 56, 41, 26, 26}},
        {"up arrow", "move 170 52\npress\n", 86, {85, 85, 84, 84, 83, 82, 82}},
        {"down arrow", "move 170 193\npress\n", 0, {1, 1, 2, 2, 3, 4, 4}},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.vad);
        oppna("*.*", "");
        filhant.topNr = f.start;
        gRitaNyFilhanterare();
        spela({f.press, "tick 9\n", "tick 1\n", "tick 1\n", "tick 1\n", "tick 2\n", "release\ntick 10\n"});
        std::vector<int> tops;
        for (const Bild& b : bilder)
            tops.push_back(b.topNr);
        EXPECT_EQ(tops, f.tops);

        // The same 14 ticks in one jump of the clock give the same steps: they follow the
        // time held, not the number of looks at the clock.
        oppna("*.*", "");
        filhant.topNr = f.start;
        gRitaNyFilhanterare();
        spela({f.press, "tick 14\n", "release\ntick 10\n"});
        EXPECT_EQ(bilder[1].topNr, f.tops[5]) << "after one jump of 14 ticks";
    }

    // Paging stops at the end of the list.
    oppna("*.*", "");
    spela({"move 172 150\npress\ntick 10\n", "tick 2\ntick 2\ntick 2\ntick 2\ntick 2\n", "release\n"});
    EXPECT_EQ(bilder.back().topNr, 86);
}

// [SECTION] choosing with the mouse

TEST_F(FilhantTest, DoubleClickAcceptsTheSameFileWithinFiveTicks)
{
    fil("a.img");
    fil("b.img");
    mkdir("under", 0755);
    struct Fall {
        const char* namn;
        const char* mellan;
        const char* andra;
        bool godkand;
        const char* vald;
    } fall[] = {
        {"a.img", "", "a.img", true, "a.img"},
        {"a.img", "tick 4\n", "a.img", true, "a.img"},
        {"a.img", "tick 5\n", "a.img", false, "a.img"},
        {"a.img", "", "b.img", false, "a.img"},          // b is not chosen either
        {"a.img", "tick 9\n", "b.img", false, "b.img"},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(std::string(f.mellan) + f.andra);
        oppna("*.*", "");
        filhDbClickCnt = 0;
        std::vector<int> r = spela({klickaPa(f.namn), f.mellan, klickaPa(f.andra)});
        EXPECT_EQ(bilder[0].filhName, f.namn);
        EXPECT_EQ(antal(r, 1), f.godkand ? 1 : 0);
        EXPECT_EQ(bilder.back().filhName, f.vald);
        EXPECT_STREQ(filhEdit[0].text, f.vald);
    }

    // The name compares with the chosen one without the case of its letters.
    oppna("*.*", "A.IMG");
    filhDbClickCnt = 5;
    filhOldClock = hostClock();
    EXPECT_EQ(antal(spela({klickaPa("a.img")}), 1), 1);

    // After an ignored click the period starts again: a third click on a accepts.
    oppna("*.*", "");
    filhDbClickCnt = 0;
    std::vector<int> r = spela({klickaPa("a.img") + klickaPa("b.img") + "tick 3\n" + klickaPa("a.img")});
    EXPECT_EQ(antal(r, 1), 1);

    // A press shows the row pressed; a release off the row takes nothing.
    oppna("*.*", "");
    filhDbClickCnt = 0;
    int y = radY(radFor("b.img")) + 3;
    std::string ys = std::to_string(y);
    spela({"move 80 " + ys + "\npress\n", "move 170 " + ys + "\n", "release\n"});
    EXPECT_TRUE(visarText(bilder[0].screen, 47, y - 3, " b       .img", 253, 14));
    EXPECT_TRUE(visarText(bilder[1].screen, 47, y - 3, " b       .img", 255, 14));
    EXPECT_EQ(bilder[2].filhName, "");

    // One click enters a directory, and ".." leads back.
    oppna("*.*", "");
    spela({klickaPa("under")});
    EXPECT_EQ(bilder[0].cwd, dir.path + "/under");
    EXPECT_EQ(filhant.antFiles, 1);
    spela({"tick 10\n" + klickaPa("..")});
    EXPECT_EQ(bilder[0].cwd, dir.path);
}

TEST_F(FilhantTest, DriveButtonsFollowTheDriveInfo)
{
    mkdir("under", 0755);
    ASSERT_EQ(chdir("under"), 0);
    oppna("*.*", "");
    EXPECT_FALSE(filhKnapp[FILH_DRIVE_A].enabled);
    EXPECT_FALSE(filhKnapp[FILH_DRIVE_B].enabled);
    EXPECT_TRUE(filhKnapp[FILH_DRIVE_C].enabled);
    EXPECT_FALSE(filhKnapp[FILH_DRIVE_D].enabled);
    spela({"click 190 52\n", "click 190 112\n", "click 190 92\n"});
    EXPECT_EQ(bilder[0].cwd, dir.path + "/under");
    EXPECT_EQ(bilder[1].cwd, dir.path + "/under");
    EXPECT_EQ(bilder[2].cwd, "/");
    for (const std::string& n : laddade())
        EXPECT_NE(n, "..");

    // A drive the host lacks is refused even where the drive info claims it.
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    gDriveInfo = 1 | 4;
    oppna("*.*", "");
    EXPECT_TRUE(filhKnapp[FILH_DRIVE_A].enabled);
    spela({"click 190 52\n"});
    EXPECT_EQ(bilder[0].cwd, dir.path);
}

TEST_F(FilhantTest, EscReturnsTwoAndEnterNothing)
{
    oppna("*.*", "");
    std::vector<int> r = spela({"key enter\nkey x\nkey esc\nkey f1\n"});
    EXPECT_EQ(antal(r, 2), 1);
    EXPECT_EQ(antal(r, 1), 0);
}

// [SECTION] the name field

TEST_F(FilhantTest, TypedNamesChangeDirectoryPatternOrName)
{
    mkdir("verktyg", 0755);
    // The field held "forra.img", the name chosen before; it is emptied and the text typed.
    struct Fall {
        const char* ext;
        const char* typed;
        const char* namn;
        const char* cwd;  // "" unchanged, else relative to the scratch directory, or absolute
        const char* filter;
        const char* falt;
    } fall[] = {
        {"", "bild", "bild", "", "*.*", "bild"},
        {".PRJ", "skiss", "skiss.PRJ", "", "*.*", "skiss.PRJ"},
        {".PRJ", "skiss.", "skiss.", "", "*.*", "skiss."},
        {".PRJ", "verktyg", "verktyg.PRJ", "", "*.*", "verktyg.PRJ"},
        {".PRJ", "verktyg\\", "", "verktyg", "*.*", ""},
        {"", "verktyg", "", "verktyg", "*.*", ""},
        {"", "verktyg/", "", "verktyg", "*.*", ""},
        {"", "*.BMP", "", "", "*.BMP", ""},
        {"", "verktyg\\*.txt", "", "verktyg", "*.txt", ""},
        {"", "verktyg\\ny.img", "ny.img", "verktyg", "*.*", "ny.img"},
        {"", "..", "", "..", "*.*", ""},
        {"", "C:\\tmp\\", "", "/tmp", "*.*", ""},
        {"", "c:", "", "/", "*.*", ""},
        // A drive or directory that cannot be reached changes nothing but the field: the name
        // chosen before stays, so nothing of the typed name is opened or written here.
        {"", "E:bild", "forra.img", "", "*.*", "E:bild"},
        {"", "A:bild", "forra.img", "", "*.*", "A:bild"},
        {"", "nej\\bild", "forra.img", "", "*.*", "nej\\bild"},
        {"", "nej/x.img", "forra.img", "", "*.*", "nej/x.img"},
        {"", "verktyg/nej/ny", "forra.img", "", "*.*", "verktyg/nej/ny"},
        {".PRJ", "C:\\nej\\a", "forra.img", "", "*.*", "C:\\nej\\a"},
        {"", "nej\\*.txt", "forra.img", "", "*.*", "nej\\*.txt"},
    };
    std::string bas = dir.path;
    std::string parent = bas.substr(0, bas.rfind('/'));
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.typed);
        ASSERT_EQ(chdir(bas.c_str()), 0);
        gSetAutoExt(f.ext);
        oppna("*.*", "forra.img");
        spela({std::string("click 100 226\nkey esc\ntype ") + f.typed + "\nkey enter\n"});
        std::string cwd = f.cwd[0] == 0                ? bas
                          : std::strcmp(f.cwd, "..") == 0 ? parent
                          : f.cwd[0] == '/'               ? std::string(f.cwd)
                                                          : bas + "/" + f.cwd;
        EXPECT_EQ(bilder[0].filhName, f.namn);
        EXPECT_EQ(bilder[0].cwd, cwd);
        EXPECT_STREQ(filhant.filter, f.filter);
        EXPECT_STREQ(filhEdit[0].text, f.falt);
    }
}

// [SECTION] the name check

TEST_F(FilhantTest, NameCheckRefusesBadNamesAndAsksBeforeOverwriting)
{
    fil("finns.img");
    struct Fall {
        const char* namn;
        int typ;
        const char* tangent;  // nullptr: no dialog
        int svar;
        const char* rad;      // first message line
    } fall[] = {
        {"", 0, "enter", 0, "Du m\x86ste ange n\x86got filnamn!"},
        {"a b.img", 0, "enter", 0, "Detta \x84r ej ett godk\x84nt namn!"},
        {"a+b.img", 1, "enter", 0, "Detta \x84r ej ett godk\x84nt namn!"},
        {"a;b", 0, "enter", 0, "Detta \x84r ej ett godk\x84nt namn!"},
        {"finns.img", 0, "esc", 0, "En fil med ovanst\x86" "ende namn finns"},
        {"finns.img", 0, "enter", 1, "En fil med ovanst\x86" "ende namn finns"},
        {"finns.img", 1, "enter", 0, "Tyv\x84rr! Detta namn \x84r upptaget."},
        {"\x8epple.img", 0, nullptr, 1, nullptr},
        {"ny.fil.img", 1, nullptr, 1, nullptr},
        {"\xc3\xa4ta.img", 1, nullptr, 1, nullptr},
    };
    for (const Fall& f : fall) {
        SCOPED_TRACE(f.namn);
        gHideMouse();
        setfillstyle(SOLID_FILL, 7);
        bar(0, 0, 639, 479);
        gShowMouse();
        if (f.tangent == nullptr) {
            EXPECT_EQ(gCheckFilnamnOk(f.namn, f.typ), f.svar);
            EXPECT_EQ(hostVram[57 * kScreenW + 51], 7);  // nothing was shown
            continue;
        }
        bilder.clear();
        steg.clear();
        hostHeadlessFeed((std::string("key ") + f.tangent + "\n").c_str());
        int svar = -1;
        try {
            svar = gCheckFilnamnOk(f.namn, f.typ);
            for (;;)
                gDoMouseThing();
        } catch (const ScriptEnd&) {
        }
        EXPECT_EQ(svar, f.svar);
        std::vector<uint8_t> s = bilder.at(0).screen;
        EXPECT_TRUE(visarText(s, 51, 57, f.rad, 0, static_cast<int>(std::strlen(f.rad))));
        if (f.namn[0] != 0) {  // the name heads the message, centred
            EXPECT_TRUE(visarText(s, 191 - static_cast<int>(std::strlen(f.namn)) * 4, 47, f.namn, 0,
                              static_cast<int>(std::strlen(f.namn))));
        }
    }
}

// [SECTION] host names

TEST_F(FilhantTest, HostNamesConvertBetweenUtf8AndCodePage437)
{
    struct Fall {
        const char* cp437;
        const char* utf8;
    } fall[] = {
        {"\x84", "\xc3\xa4"}, {"\x8e", "\xc3\x84"}, {"\x86", "\xc3\xa5"}, {"\x94", "\xc3\xb6"},
        {"\xe1", "\xc3\x9f"}, {"a\xc4z", "a\xe2\x94\x80z"}, {"plain.img", "plain.img"},
    };
    char b[64];
    for (const Fall& f : fall) {
        gCP437TillHost(b, sizeof b, f.cp437);
        EXPECT_STREQ(b, f.utf8);
        gHostTillCP437(b, sizeof b, f.utf8);
        EXPECT_STREQ(b, f.cp437);
    }
    struct Visa {
        const char* utf8;
        const char* cp437;
    } visa[] = {
        {"caf\xe2\x82\xac", "caf?"},        // the euro sign is not in code page 437
        {"\xf0\x9f\x98\x80!", "?!"},        // nor is anything beyond 16 bits
        {"\xff\xc3", "??"},                 // stray and cut-off bytes
        {"\xc0\xaf", "??"},                 // an overlong "/"
        {"\xed\xa0\x80", "???"},            // a surrogate
    };
    for (const Visa& v : visa) {
        gHostTillCP437(b, sizeof b, v.utf8);
        EXPECT_STREQ(b, v.cp437) << v.utf8;
    }
    // A character that does not fit is left out whole.
    EXPECT_EQ(gCP437TillHost(b, 3, "a\x84"), 1);
    EXPECT_STREQ(b, "a");
    EXPECT_EQ(gHostTillCP437(b, 3, "abc"), 1);
    EXPECT_STREQ(b, "ab");
}

TEST_F(FilhantTest, HostNamesAreShownInCodePage437AndOpenedByTheirRealName)
{
    const std::string euro = "caf\xe2\x82\xac.img", ata = "\xc3\xa4ta.img";
    const std::string lang = "en-mycket-lang-filnamn.img", langDir = "ett-langt-katalognamn";
    fil(euro);
    fil(ata);
    fil(lang);
    mkdir(langDir.c_str(), 0755);
    oppna("*.*", "");
    std::vector<uint8_t> s = skarm();
    EXPECT_TRUE(visarText(s, 47, radY(radFor(euro)), " caf?    .img", 255, 14));
    EXPECT_TRUE(visarText(s, 47, radY(radFor(ata)), " \x84ta     .img", 255, 14));
    EXPECT_TRUE(visarText(s, 47, radY(radFor(lang)), " en-myck~.img", 255, 14));
    EXPECT_TRUE(visarText(s, 47, radY(radFor(langDir)), "(ett-langt-k~)", 255, 14));

    // A click takes the real name; the field shows it in its own characters, and leaving the
    // field untouched keeps the real name.
    struct Fall {
        const std::string* namn;
        const char* falt;
    } fall[] = {{&euro, "caf?.img"}, {&lang, "en-mycket-lang-f~"}};
    for (const Fall& f : fall) {
        oppna("*.*", "");
        filhDbClickCnt = 0;
        spela({klickaPa(*f.namn), "click 100 226\nkey enter\n"});
        EXPECT_EQ(bilder[0].filhName, *f.namn);
        EXPECT_EQ(bilder[1].filhName, *f.namn);
        EXPECT_STREQ(filhEdit[0].text, f.falt);
        FILE* fp = std::fopen(gFilhName, "r");
        EXPECT_NE(fp, nullptr);
        if (fp != nullptr)
            std::fclose(fp);
    }

    // A typed 0x84 names the file with U+00E4.
    oppna("*.*", "");
    spela({"click 100 226\ntype \xc3\xa4.img\nkey enter\n"});
    EXPECT_EQ(bilder[0].filhName, "\xc3\xa4.img");
    EXPECT_STREQ(filhEdit[0].text, "\x84.img");
    EXPECT_EQ(gCheckFilnamnOk(gFilhName, 1), 1);
    fil(gFilhName);
    struct stat st;
    EXPECT_EQ(stat((dir.path + "/\xc3\xa4.img").c_str(), &st), 0);

    // The path line shows the end of a long path, in code page 437.
    mkdir("\xc3\xa4ndl\xc3\xb6st-l\xc3\xa5ng-katalog", 0755);
    ASSERT_EQ(chdir("\xc3\xa4ndl\xc3\xb6st-l\xc3\xa5ng-katalog"), 0);
    oppna("*.*", "");
    EXPECT_TRUE(visarText(skarm(), 42, 208, "...l\x94st-l\x86ng-katalog", 0, 20));
}

}  // namespace
