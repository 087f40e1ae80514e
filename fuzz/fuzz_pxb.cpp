// Fuzzes the PXB reader, decoding through the window area with the window's picture kept
// (saveWindow 1, then the window area must be as before) and left on screen (saveWindow 0),
// chosen by the input's length.
#include "fuzz_common.h"
#include "files/disk.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::starta("F.PXB");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::skriv(data, size);
    viewporttype fore, vp;
    getviewsettings(&fore);
    static uint8_t fonster[kWinSize][kWinSize];
    for (int y = 0; y < kWinSize; y++)
        for (int x = 0; x < kWinSize; x++)
            hostVram[(kWinY1 + y) * kScreenW + kWinX1 + x] = fonster[y][x] = (uint8_t)(1 + (x * 7 + y * 31) % 251);
    const int r = gLoadPXB(fuzz::gFuzzFil, (int)(size & 1));
    fuzz::krav((r >= 0 && r <= 5) || r == kPXBFelHeader, "PXB result 0..5 or bad extra header");
    if (r == 0)
        fuzz::kollaClip();
    if ((size & 1) != 0 || r != 0)
        for (int y = 0; y < kWinSize; y++)
            fuzz::krav(memcmp(fonster[y], &hostVram[(kWinY1 + y) * kScreenW + kWinX1], kWinSize) == 0,
                       "the window's picture is put back");
    getviewsettings(&vp);
    if (r == 0)
        fuzz::krav(vp.left == 0 && vp.top == 0 && vp.right == 639 && vp.bottom == 479 && vp.clip == 0,
                   "viewport back to the full screen");
    else
        fuzz::krav(memcmp(&vp, &fore, sizeof vp) == 0, "a refused PXB leaves the viewport");
    return 0;
}
