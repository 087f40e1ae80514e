// Speed of the file manager on large directories: opening the panel on a directory (reading
// and ordering the listing) and one scroll step of the list (the rows and the thumb redrawn),
// on 1,000, 10,000 and 100,000 entries, beside the host alone reading the same directory. The
// directories are made once per run under $TMPDIR (or /tmp), with names in no particular order
// and one entry in fifty a sub-directory, and removed at the end.
#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "display/graph.h"
#include "display/mouse.h"
#include "files/filhant.h"
#include "host/host.h"
#include "shell/shell.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

struct BenchKatalog {
    std::string rot;                   // the scratch directory that holds one per size
    std::map<int, std::string> storlek;  // entries -> its directory
    ~BenchKatalog()
    {
        if (!rot.empty()) {
            std::string cmd = "rm -rf '" + rot + "'";
            if (std::system(cmd.c_str()) != 0)
                std::fprintf(stderr, "bench: could not remove %s\n", rot.c_str());
        }
    }
};

BenchKatalog bk;

// A directory of n entries: mixed-case names spread by a multiplicative hash, so neither the
// order they were made in nor the host's order is the listing's order.
const std::string& katalog(int n)
{
    auto it = bk.storlek.find(n);
    if (it != bk.storlek.end())
        return it->second;
    if (bk.rot.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        std::string mall = tmp != nullptr && tmp[0] != 0 ? tmp : "/tmp";
        mall += "/pixora-bench-XXXXXX";
        if (mkdtemp(mall.data()) == nullptr)
            std::abort();
        bk.rot = mall;
    }
    std::string d = bk.rot + "/" + std::to_string(n);
    if (mkdir(d.c_str(), 0755) != 0)
        std::abort();
    for (int i = 0; i < n; i++) {
        unsigned h = static_cast<unsigned>(i) * 2654435761u;
        char namn[256];
        if (i % 50 == 0) {
            std::snprintf(namn, sizeof namn, "%s/Mapp%08X", d.c_str(), h);
            if (mkdir(namn, 0755) != 0)
                std::abort();
            continue;
        }
        std::snprintf(namn, sizeof namn, "%s/%c%07x.IMG", d.c_str(), i % 3 ? 'b' : 'B', h >> 4);
        int fd = open(namn, O_CREAT | O_WRONLY | O_TRUNC, 0644);
        if (fd < 0)
            std::abort();
        close(fd);
    }
    return bk.storlek.emplace(n, d).first->second;
}

// The headless host and the modules the panel draws with, started once.
void startPanel()
{
    static bool klar = false;
    if (klar)
        return;
    HostOptions opt;
    opt.headless = true;
    char why[200];
    if (!hostOpen(opt, why, sizeof why)) {
        std::fprintf(stderr, "bench: %s\n", why);
        std::abort();
    }
    int gd = installuserdriver("PXBGI256", nullptr), gm = 2;
    initgraph(&gd, &gm, "");
    gSetNyFont();
    gInitMouse();
    gInitKnappEdit();
    gDriveInfo = 4;
    klar = true;
}

void iKatalog(benchmark::State& state)
{
    startPanel();
    if (chdir(katalog(static_cast<int>(state.range(0))).c_str()) != 0)
        std::abort();
}

}  // namespace

// The panel opened on the directory as "Hämta Urklipp" opens it: the listing read, matched
// against the pattern and ordered, the window loaded.
static void BM_FilhantOpen(benchmark::State& state)
{
    iKatalog(state);
    for (auto _ : state) {
        gInitFilhanterare("*.IMG", "");
        benchmark::DoNotOptimize(filhant.antFiles);
    }
    state.counters["entries"] = filhant.antFiles;
}
BENCHMARK(BM_FilhantOpen)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The host alone reading the same directory name by name: the floor under the open.
static void BM_FilhantReaddirAlone(benchmark::State& state)
{
    iKatalog(state);
    for (auto _ : state) {
        int n = 0;
        DIR* d = opendir(".");
        while (const dirent* e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_FilhantReaddirAlone)
    ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One row down, as the down arrow or the Down key moves the list, through the whole listing
// and round again: the 15 rows and the thumb redrawn, and whatever reloading that needs.
static void BM_FilhantScrollStep(benchmark::State& state)
{
    iKatalog(state);
    gInitFilhanterare("*.*", "");
    gRitaFilhanterare();
    for (auto _ : state) {
        filhant.topNr = filhant.topNr < filhant.maxNr ? filhant.topNr + 1 : 0;
        gRitaNyFilhanterare();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FilhantScrollStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
