// Fuzzes the RGB reader: a refused file leaves the palette as it was; blocks, current block
// and background colour never change.
#include "fuzz_common.h"
#include "files/disk.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::starta("F.RGB");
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
    const int r = gLoadRGB(fuzz::gFuzzFil);
    fuzz::krav(r >= 0 && r <= 4, "RGB result 0..4");
    if (r != 0)
        fuzz::krav(memcmp(pal, gPal, sizeof pal) == 0, "a refused RGB changes nothing");
    fuzz::krav(memcmp(block, gPalUsedBlock, sizeof block) == 0 && ant == gAntPalUsedBlock &&
                   nr == gPalUsedBlockNr && bCol == gBCol,
               "RGB leaves blocks and background colour");
    fuzz::kollaPal();
    return 0;
}
