// Benchmarks of the graphics device on the window area: taking and putting back the whole
// 255x255 picture, flood-filling it, and a line across it.
#include <benchmark/benchmark.h>

#include <vector>

#include "common/layout.h"
#include "display/graph.h"

namespace {

void startGraph() {
    initgraph(nullptr, nullptr, "");
    setviewport(kWinX1, kWinY1, kWinX2, kWinY2, 1);
}

void BM_GetPutImageWindow(benchmark::State& state) {
    startGraph();
    setviewport(0, 0, 639, 479, 1);
    std::vector<uint8_t> block(imagesize(kWinX1, kWinY1, kWinX2, kWinY2));
    for (auto _ : state) {
        getimage(kWinX1, kWinY1, kWinX2, kWinY2, block.data());
        putimage(kWinX1, kWinY1, block.data(), COPY_PUT);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_GetPutImageWindow);

// Alternating the fill colour refills the whole area every iteration.
void BM_FloodFillWindow(benchmark::State& state) {
    startGraph();
    setwritemode(0x61);
    int n = 0;
    for (auto _ : state) {
        setfillstyle(SOLID_FILL, 1 + (n++ & 1));
        floodfill(127, 127, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FloodFillWindow);

void BM_Line255(benchmark::State& state) {
    startGraph();
    setcolor(7);
    for (auto _ : state) {
        line(0, 3, 254, 200);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Line255);

}  // namespace
