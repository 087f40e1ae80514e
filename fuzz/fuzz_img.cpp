// Fuzzes the IMG reader: any file either loads a clip that fits its buffer or is refused.
#include "fuzz_common.h"
#include "files/disk.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::starta("F.IMG");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::skriv(data, size);
    const int r = gLoadIMG(fuzz::gFuzzFil);
    fuzz::krav(r >= 0 && r <= 4, "IMG result 0..4");
    if (r == 0)
        fuzz::kollaClip();
    return 0;
}
