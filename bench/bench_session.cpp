// Cost of keeping the current window's record in the session. After a pause the window area is
// packed into a record and compared with the one its file holds; a changed record is written
// through the safe replace (flushed to the disk, renamed over the file, the directory flushed).
// A stroke that starts meanwhile waits for it, so a write must stay under 2 ms. The session is
// made in $TMPDIR (default /tmp), which should be on the disk that holds the state directory.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/session.h"
#include "edit/window.h"
#include "host/host.h"
#include "palette/palette.h"
#include "shell/shell.h"

namespace {

// The program as it runs with one window in a fresh session; false when none could be made.
bool startaSession(std::string* bas) {
    HostOptions opt;
    opt.headless = true;
    char why[200];
    if (!hostOpen(opt, why, sizeof why))
        return false;
    int gd = installuserdriver("PXBGI256", nullptr), gm = 2;
    initgraph(&gd, &gm, "");
    mouseShowFlag = -1;
    gSetStartPalette();
    gInitPal();
    gWindowImageSize = static_cast<uint16_t>(imagesize(kWinX1, kWinY1, kWinX2, kWinY2));
    gInitWinVar();
    const char* tmp = std::getenv("TMPDIR");
    std::string mall = std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") +
                       "/pixora-bench-XXXXXX";
    if (mkdtemp(mall.data()) == nullptr)
        return false;
    *bas = mall + "/";
    return gStartSession(bas->c_str()) == 1 && gInitNewWindow() != 0;
}

void slutaSession(const std::string& bas) {
    gSlutaSession();
    gCloseAllWindows();
    rmdir(bas.c_str());
    closegraph();
    hostClose();
}

}  // namespace

// A pause after a change: one pixel differs from the record in the file.
static void BM_SessionRecordWrite(benchmark::State& state) {
    std::string bas;
    if (!startaSession(&bas)) {
        state.SkipWithError("no session");
        return;
    }
    int k = 0;
    for (auto _ : state) {
        hostVram[(kWinY1 + k % kWinSize) * kScreenW + kWinX1 + k / kWinSize % kWinSize]++;
        k++;
        if (gSparaSessionPost() != 1) {
            state.SkipWithError("the record was not written");
            break;
        }
    }
    slutaSession(bas);
}
BENCHMARK(BM_SessionRecordWrite)->Unit(benchmark::kMillisecond);

// A pause after which the picture is as its file holds it: packed, compared, nothing written.
static void BM_SessionPauseUnchanged(benchmark::State& state) {
    std::string bas;
    if (!startaSession(&bas)) {
        state.SkipWithError("no session");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(gSparaSessionPost());
    slutaSession(bas);
}
BENCHMARK(BM_SessionPauseUnchanged)->Unit(benchmark::kMicrosecond);
