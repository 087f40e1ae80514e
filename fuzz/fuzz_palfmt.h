// Shared body of the fuzz targets of the other programs' palettes (files/palfmt): a refused
// file leaves the whole palette model as it was and its message is one of the loader's; an
// accepted one changes only the colours it brings, and those written out in the same format
// and read back are the same colours.
#pragma once
#include "fuzz_common.h"
#include "files/palfmt.h"

namespace fuzz {

inline void palfmtInput(int fmt, const char* ext, const uint8_t* data, size_t size)
{
    static const int svar[] = {0, 506, 517, PALFMT_EJ_GPL, PALFMT_EJ_JASC, PALFMT_FEL_FARG,
                               PALFMT_FEL_HEX, PALFMT_EJ_ACT, PALFMT_FEL_ANTAL, PALFMT_INGA_FARGER};
    skriv(data, size);
    static palStruct pal[256];
    static palUsedBlockStruct block[16];
    memcpy(pal, gPal, sizeof pal);
    memcpy(block, gPalUsedBlock, sizeof block);
    const uint8_t antBlock = gAntPalUsedBlock, nr = gPalUsedBlockNr;
    const int16_t bCol = gBCol;
    gPalFmtFil(gFuzzFil);
    int ant = -1;
    const int r = gLoadPalFmt(fmt, gFuzzFil, &ant);
    bool kand = false;
    for (int s : svar)
        kand = kand || r == s;
    krav(kand, "a result of the loader");
    krav(memcmp(block, gPalUsedBlock, sizeof block) == 0 && antBlock == gAntPalUsedBlock &&
             nr == gPalUsedBlockNr && bCol == gBCol,
         "blocks and background colour stay");
    if (r != 0) {
        krav(memcmp(pal, gPal, sizeof pal) == 0, "a refused palette changes nothing");
        krav(ant == -1, "no count for a refused palette");
    } else {
        krav(ant >= 1, "an accepted palette has colours");
        const int n = ant < 256 ? ant : 256;
        krav(memcmp(pal + n, gPal + n, sizeof(palStruct) * (256 - n)) == 0,
             "the entries beyond the file's colours stay");
        char ut[160];
        snprintf(ut, sizeof ut, "%s/R.%s", gFuzzDir, ext);
        memcpy(pal, gPal, sizeof pal);
        krav(gSavePalFmt(fmt, ut, n) == 0, "the colours can be written");
        int igen = -1;
        krav(gLoadPalFmt(fmt, ut, &igen) == 0 && igen == n, "and read back");
        krav(memcmp(pal, gPal, sizeof pal) == 0, "as the same colours");
        unlink(ut);
    }
    kollaPal();
}

}  // namespace fuzz
