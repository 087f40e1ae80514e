// Speed of a PNG import whose picture declares far more than is shown: 32767 x 32767 pixels of
// 16-bit RGBA, 256 KB a row. Only the 255 rows shown are decoded, so it takes as long as a
// picture of 255 such rows, whatever the file declares below them.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "display/graph.h"
#include "display/mouse.h"
#include "files/png.h"

namespace {

std::string be32(uint32_t v) { return {(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v}; }

std::string pngChunk(const std::string& typ, const std::string& data)
{
    const std::string td = typ + data;
    return be32((uint32_t)data.size()) + td +
           be32((uint32_t)crc32(0, (const Bytef*)td.data(), (uInt)td.size()));
}

// The file: its header, and pixel data for its top 300 rows only.
std::string stortPng()
{
    const uint32_t sida = 32767;
    const std::string rad = '\0' + std::string((size_t)sida * 8, '\x40');
    std::string rader;
    for (int y = 0; y < 300; y++)
        rader += rad;
    std::vector<Bytef> z(compressBound((uLong)rader.size()));
    uLongf zn = (uLongf)z.size();
    compress(z.data(), &zn, (const Bytef*)rader.data(), (uLong)rader.size());
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           pngChunk("IHDR", be32(sida) + be32(sida) + std::string("\x10\x06\0\0\0", 5)) +
           pngChunk("IDAT", std::string((const char*)z.data(), zn)) + pngChunk("IEND", "");
}

}  // namespace

static void BM_ImportPngDeclaredHuge(benchmark::State& state)
{
    mouseShowFlag = -1;
    char namn[] = "/tmp/pixora-bench-XXXXXX";
    const int fd = mkstemp(namn);
    const std::string fil = stortPng();
    if (fd < 0 || write(fd, fil.data(), fil.size()) != (ssize_t)fil.size()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    close(fd);
    pngInfoStruct info;
    for (auto _ : state) {
        if (gLasPNGFil(namn, &info) != 0) {
            state.SkipWithError("the import refused the file");
            break;
        }
        benchmark::ClobberMemory();
    }
    unlink(namn);
}
BENCHMARK(BM_ImportPngDeclaredHuge)->Unit(benchmark::kMillisecond);
