// Speed of turning video memory into the window's picture, which runs on every present.
#include <benchmark/benchmark.h>

#include <vector>

#include "host/host.h"
#include "host/host_frame.h"

static void BM_PresentFrame(benchmark::State& state) {
    for (int i = 0; i < kScreenW * kScreenH; i++) hostVram[i] = uint8_t(i * 7 + i / kScreenW);
    for (int i = 0; i < 256; i++) hostSetDac(i, i, i * 3, i * 5);
    std::vector<uint32_t> rgb(kScreenW * kScreenH);
    for (auto _ : state) {
        hostRenderFrame(rgb.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PresentFrame)->Unit(benchmark::kMicrosecond);
