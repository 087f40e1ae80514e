// Speed of PNG import and export with each codec, libpng (argument 0) and the program's own,
// the browser build's (argument 1): a picture whose header declares far more than is shown
// (32767 x 32767 pixels of 16-bit RGBA, 256 KB a row: only the 255 rows shown are decoded, so
// it takes as long as a picture of 255 such rows); an interlaced 255 x 255 one of 16-bit RGBA;
// and the export of a whole window of 255 x 255 (the counter "bytes" is the file's size).
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "files/filhant.h"
#include "files/png.h"
#include "palette/palette.h"

namespace {

std::string be32(uint32_t v) { return {(char)(v >> 24), (char)(v >> 16), (char)(v >> 8), (char)v}; }

std::string pngChunk(const std::string& typ, const std::string& data)
{
    const std::string td = typ + data;
    return be32((uint32_t)data.size()) + td +
           be32((uint32_t)crc32(0, (const Bytef*)td.data(), (uInt)td.size()));
}

std::string png(uint32_t w, uint32_t h, const std::string& ihdr, const std::string& rader)
{
    std::vector<Bytef> z(compressBound((uLong)rader.size()));
    uLongf zn = (uLongf)z.size();
    compress(z.data(), &zn, (const Bytef*)rader.data(), (uLong)rader.size());
    return std::string("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", be32(w) + be32(h) + ihdr) +
           pngChunk("IDAT", std::string((const char*)z.data(), zn)) + pngChunk("IEND", "");
}

// The header, and pixel data for its top 300 rows only.
std::string stortPng()
{
    const uint32_t sida = 32767;
    const std::string rad = '\0' + std::string((size_t)sida * 8, '\x40');
    std::string rader;
    for (int y = 0; y < 300; y++)
        rader += rad;
    return png(sida, sida, std::string("\x10\x06\0\0\0", 5), rader);
}

// 255 x 255 interlaced, 16-bit RGBA of 200 colours, the rows unfiltered (the seven passes one
// after the other).
std::string interlacePng()
{
    static const int x0[7] = {0, 4, 0, 2, 0, 1, 0}, dx[7] = {8, 8, 4, 4, 2, 2, 1};
    static const int y0[7] = {0, 0, 4, 0, 2, 0, 1}, dy[7] = {8, 8, 8, 4, 4, 2, 2};
    std::string rader;
    for (int p = 0; p < 7; p++)
        for (int y = y0[p]; y < 255; y += dy[p]) {
            rader += '\0';
            for (int x = x0[p]; x < 255; x += dx[p]) {
                const unsigned c = (unsigned)(x * 7 + y * 13 + x * y) % 200;
                for (unsigned v : {c * 331u, c * 977u, c * 2333u, (unsigned)x * 257u})
                    rader += {(char)(v >> 8), (char)v};
            }
        }
    return png(255, 255, std::string("\x10\x06\0\0\1", 5), rader);
}

void importera(benchmark::State& state, const std::string& fil)
{
    mouseShowFlag = -1;
    gPngKodek = (int)state.range(0);
    state.SetLabel(gPngKodek == PNG_LIBPNG ? "libpng" : "own");
    char namn[] = "/tmp/pixora-bench-XXXXXX";
    const int fd = mkstemp(namn);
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
    gPngKodek = PNG_LIBPNG;
}

}  // namespace

static void BM_ImportPngDeclaredHuge(benchmark::State& state) { importera(state, stortPng()); }
BENCHMARK(BM_ImportPngDeclaredHuge)->Arg(PNG_LIBPNG)->Arg(PNG_EGEN)->Unit(benchmark::kMillisecond);

static void BM_ImportPngInterlaced(benchmark::State& state) { importera(state, interlacePng()); }
BENCHMARK(BM_ImportPngInterlaced)->Arg(PNG_LIBPNG)->Arg(PNG_EGEN)->Unit(benchmark::kMillisecond);

static void BM_ExportPngWindow(benchmark::State& state)
{
    mouseShowFlag = -1;
    initgraph(nullptr, nullptr, "");
    for (int y = kWinY1; y <= kWinY2; y++)
        for (int x = kWinX1; x <= kWinX2; x++)
            putpixel(x, y, (x / 5 + y / 7 + (x * y) % 3) % 256);
    gPngKodek = (int)state.range(0);
    state.SetLabel(gPngKodek == PNG_LIBPNG ? "libpng" : "own");
    char dir[] = "/tmp/pixora-bench-XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        state.SkipWithError("no directory");
        return;
    }
    snprintf(gFilhName, sizeof gFilhName, "%s/ut.png", dir);
    for (auto _ : state) {
        if (savePNG(kWinX1, kWinY1, kWinX2, kWinY2) != 0) {
            state.SkipWithError("the export failed");
            break;
        }
    }
    struct stat st {};
    stat(gFilhName, &st);
    state.counters["bytes"] = (double)st.st_size;
    unlink(gFilhName);
    rmdir(dir);
    gPngKodek = PNG_LIBPNG;
}
BENCHMARK(BM_ExportPngWindow)->Arg(PNG_LIBPNG)->Arg(PNG_EGEN)->Unit(benchmark::kMillisecond);
