// In-process test support: opening and closing the headless host with the modules every
// in-process test of the user interface starts, and playing a script under a call that waits.
// Entry points: slutaSkript, oppnaInprocess, stangInprocess, spelaUnder, visarText,
// spelaNastaSteg, lasHelFil, skrivHelFil, namnIKatalog.
#include "support/inprocess.h"

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "host/host.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

// The end hook is a plain function pointer without arguments, so the steps, the recorded screens
// and the callback reach it through these globals. oppnaInprocess resets all three, which keeps
// one test's leftovers from the next.
std::vector<StegStruct> stegKvar;
std::vector<std::vector<uint8_t>> skarmarVidVantan;
std::function<void()> vidVarjeVantan;

void slutaSkript() { throw SkriptSlut{}; }

void oppnaInprocess(void (*hook)())
{
    HostOptions opt;
    opt.headless = true;
    char why[200];
    ASSERT_TRUE(hostOpen(opt, why, sizeof why)) << why;
    hostHeadlessSetEndHook(hook);
    stegKvar.clear();
    skarmarVidVantan.clear();
    vidVarjeVantan = nullptr;
    int gd = installuserdriver("PXBGI256", nullptr), gm = 2;
    initgraph(&gd, &gm, "");
    gSetNyFont();
    gInitMouse();
    gInitKnappEdit();
}

void stangInprocess()
{
    closegraph();
    hostClose();
}

bool spelaUnder(const std::string& script, const std::function<void()>& fn)
{
    hostHeadlessFeed(script.c_str());
    bool klar = false;
    try {
        fn();
        klar = true;
        // The loop has no exit of its own: it polls until the end hook throws. klar is set just
        // before it, so it tells whether fn returned or was cut short by the exception.
        for (;;) gDoMouseThing();
    } catch (const SkriptSlut&) {
    }
    return klar;
}

bool visarText(const std::vector<uint8_t>& s, int x, int y, const std::string& text, int col,
               int width)
{
    std::string t = text;
    if (width < 0)
        width = static_cast<int>(text.size());
    t.resize(width, ' ');
    gHideMouse();
    // The background only has to differ from col, since the comparison below asks of each pixel
    // whether it is col, not which other colour it has.
    setfillstyle(SOLID_FILL, col == 0 ? 254 : 0);
    bar(0, 468, kScreenW - 1, kScreenH - 1);
    setcolor(col);
    outtextxy(0, 470, t.c_str());
    bool lika = true;
    for (int j = 0; j < 8; j++)
        for (int i = 0; i < width * 8; i++)
            lika = lika && (s[(y + j) * kScreenW + x + i] == col) ==
                               (hostVram[(470 + j) * kScreenW + i] == col);
    gShowMouse();
    return lika;
}

// [SECTION] Scripts played one per wait

void spelaNastaSteg()
{
    gHideMouse();
    // The copy is made before the check for an empty list, so the wait that ends the script is
    // recorded too: two steps and three waits give three screens.
    skarmarVidVantan.emplace_back(hostVram, hostVram + kScreenW * kScreenH);
    gShowMouse();
    if (vidVarjeVantan)
        vidVarjeVantan();
    if (stegKvar.empty())
        throw SkriptSlut{};
    // Copied and erased before fore runs, so fore may change stegKvar without disturbing the step
    // in hand.
    StegStruct s = stegKvar.front();
    stegKvar.erase(stegKvar.begin());
    if (s.fore)
        s.fore();
    hostHeadlessFeed(s.script.c_str());
}

// [SECTION] Files

std::string lasHelFil(const std::string& path)
{
    std::string b;
    FILE* f = fopen(path.c_str(), "rb");
    if (f == nullptr) return "<missing>";
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) b.append(buf, n);
    fclose(f);
    return b;
}

void skrivHelFil(const std::string& path, const std::string& b)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    const size_t n = fwrite(b.data(), 1, b.size(), f);
    fclose(f);
    // Checked after fclose, because a failing ASSERT returns from the function at once and would
    // leave the file open.
    ASSERT_EQ(n, b.size()) << path;
}

std::vector<std::string> namnIKatalog(const std::string& dir)
{
    std::vector<std::string> ut;
    DIR* d = opendir(dir.c_str());
    // A directory that cannot be opened gives an empty list.
    while (dirent* e = d != nullptr ? readdir(d) : nullptr)
        if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) ut.push_back(e->d_name);
    if (d != nullptr) closedir(d);
    std::sort(ut.begin(), ut.end());
    return ut;
}
