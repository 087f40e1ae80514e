// Speed of one step of a stroke in the magnified view: the drawing function paints into the
// window area and the view is redrawn from it. A step must take far below a millisecond.
#include <benchmark/benchmark.h>

#include <cstring>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/magnify.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "host/host.h"
#include "tools/ritval.h"

namespace {

// A stroke under way with the left button, the viewport on the window area as the edit loop
// sets it for the drawing function.
void borjaDrag(int rk) {
    mouseShowFlag = -1;
    std::memset(hostVram, 0, sizeof hostVram);
    gSetStartRitval();
    gWinX = gWinY = 0;
    gRK = static_cast<uint8_t>(rk);
    vldBtn = 1;
    vldCol = 15;
    xorCol = 15;
    bkFuncsOn = -1;
    subFunc = 0;
    ritatKlart = 0;
    startX = -1;
    RX = GRX = 20;
    RY = GRY = 20;
    setviewport(kWinX1, kWinY1, kWinX2, kWinY2, 1);
}

// The pointer's next cell on a circuit through the view.
void nastaCell(int k) {
    GRX = RX;
    GRY = RY;
    RX = static_cast<int16_t>(5 + (k * 7) % 30);
    RY = static_cast<int16_t>(5 + (k * 11) % 30);
}

}  // namespace

// The pen: a line from the previous cell, then the view.
static void BM_StrokeStep(benchmark::State& state) {
    borjaDrag(0);
    int k = 0;
    for (auto _ : state) {
        nastaCell(k++);
        funktionNr0();
        benchmark::ClobberMemory();
    }
    setviewport(0, 0, kScreenW - 1, kScreenH - 1, 0);
}
BENCHMARK(BM_StrokeStep);

// The ellipse's rubber band: the last preview erased in XOR, the next one drawn, the view.
static void BM_StrokeStepEllipse(benchmark::State& state) {
    borjaDrag(4);
    funktionNr1();
    int k = 0;
    for (auto _ : state) {
        nastaCell(k++);
        funktionNr1();
        benchmark::ClobberMemory();
    }
    setviewport(0, 0, kScreenW - 1, kScreenH - 1, 0);
}
BENCHMARK(BM_StrokeStepEllipse);

// The brush: one 9x9 stamp, then the view.
static void BM_StrokeStepBrush(benchmark::State& state) {
    borjaDrag(13);
    int k = 0;
    for (auto _ : state) {
        nastaCell(k++);
        funktionNr0();
        benchmark::ClobberMemory();
    }
    setviewport(0, 0, kScreenW - 1, kScreenH - 1, 0);
}
BENCHMARK(BM_StrokeStepBrush);
