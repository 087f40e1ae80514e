// Fuzzes the PNG reader: any file either becomes the picture at the top left of the window
// area with its colours, or is refused with its message and leaves the window's picture, the
// palette and the display's colours exactly as they were. Each input is read twice: as the
// program reads it, and as pxconv does (interlaced pictures of any size, pixels less than
// half opaque as one index).
#include "fuzz_common.h"
#include "files/filhant.h"
#include "files/png.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::starta("F.PNG");
    gSetAllRGB();  // the display shows the palette, as it does in the program
    snprintf(gFilhName, sizeof gFilhName, "%s", fuzz::gFuzzFil);
    return 0;
}

namespace {

// One read of the file by las (nullptr: the program's import with its dialog), checked.
void las(const pngLasStruct* val)
{
    static uint8_t fonster[kWinSize][kWinSize];
    for (int y = 0; y < kWinSize; y++)
        for (int x = 0; x < kWinSize; x++)
            hostVram[(kWinY1 + y) * kScreenW + kWinX1 + x] = fonster[y][x] = (uint8_t)(1 + (x * 7 + y * 31) % 251);
    palStruct pal[256];
    uint8_t dac[256][3];
    memcpy(pal, gPal, sizeof pal);
    memcpy(dac, hostDac, sizeof dac);

    // A refusal shows its message, which waits for a key that never comes.
    int r = -1;
    pngInfoStruct info{};
    if (val != nullptr) {
        r = gLasPNGFil(fuzz::gFuzzFil, &info, *val);
    } else {
        try {
            r = loadPNG();
        } catch (const fuzz::Slut&) {
        }
        fuzz::krav(r == -1 || r == 0, "a refusal is reported with its message");
    }
    if (r != 0) {
        for (int y = 0; y < kWinSize; y++)
            fuzz::krav(memcmp(fonster[y], &hostVram[(kWinY1 + y) * kScreenW + kWinX1], kWinSize) == 0,
                       "a refused file leaves the window's picture");
        fuzz::krav(memcmp(pal, gPal, sizeof pal) == 0, "a refused file leaves the palette");
        fuzz::krav(memcmp(dac, hostDac, sizeof dac) == 0, "a refused file leaves the display's colours");
        return;
    }
    if (val != nullptr) {
        fuzz::krav(info.antFarger >= 0 && info.antFarger <= 256, "at most 256 entries replaced");
        fuzz::krav(info.antGenomskinliga >= 0 && info.antGenomskinliga <= kWinSize * kWinSize,
                   "transparent pixels among those shown");
    }
    // The entries the file replaced are on the display; the others did not move.
    for (int i = 0; i < 256; i++) {
        fuzz::krav(gPal[i].r < 64 && gPal[i].g < 64 && gPal[i].b < 64, "colours 0..63");
        if (memcmp(&gPal[i], &pal[i], sizeof pal[i]) != 0)
            fuzz::krav(hostDac[i][0] == gPal[i].r && hostDac[i][1] == gPal[i].g &&
                           hostDac[i][2] == gPal[i].b,
                       "a new colour is shown");
        else
            fuzz::krav(memcmp(hostDac[i], dac[i], 3) == 0, "an old colour stays as it was shown");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::skriv(data, size);
    las(nullptr);
    pngLasStruct pxconv;
    pxconv.allaInterlace = 1;
    pxconv.bakgrund = (int)(size % 256);
    las(&pxconv);
    return 0;
}
