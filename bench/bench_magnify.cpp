// Speed of the magnified view's redraw, which runs after every drawing step and every scroll.
#include <benchmark/benchmark.h>

#include "display/divasm.h"
#include "host/host.h"

static void BM_RitaMagnify(benchmark::State& state) {
    for (int i = 0; i < kScreenW * kScreenH; i++) hostVram[i] = (uint8_t)(i * 7);
    int pos = 0;
    for (auto _ : state) {
        gRitaMagnify(pos, 215 - pos);
        benchmark::ClobberMemory();
        pos = (pos + 1) % 216;
    }
}
BENCHMARK(BM_RitaMagnify);
