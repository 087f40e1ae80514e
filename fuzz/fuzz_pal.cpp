// Fuzzes the PAL reader: a refused file leaves the palette model as it was; an accepted one
// leaves it consistent.
#include "fuzz_common.h"
#include "files/disk.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::starta("F.PAL");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::skriv(data, size);
    static palStruct pal[256];
    static palUsedBlockStruct block[16];
    memcpy(pal, gPal, sizeof pal);
    memcpy(block, gPalUsedBlock, sizeof block);
    const uint8_t ant = gAntPalUsedBlock, nr = gPalUsedBlockNr;
    const int16_t bCol = gBCol;
    const int r = gLoadPAL(fuzz::gFuzzFil);
    fuzz::krav(r >= 0 && r <= 4, "PAL result 0..4");
    if (r != 0)
        fuzz::krav(memcmp(pal, gPal, sizeof pal) == 0 && memcmp(block, gPalUsedBlock, sizeof block) == 0 &&
                       ant == gAntPalUsedBlock && nr == gPalUsedBlockNr && bCol == gBCol,
                   "a refused PAL changes nothing");
    fuzz::kollaPal();
    return 0;
}
