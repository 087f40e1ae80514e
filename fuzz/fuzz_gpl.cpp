// Fuzzes the GIMP palette reader (files/palfmt); the checks are in fuzz_palfmt.h.
#include "fuzz_palfmt.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::starta("F.GPL");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::palfmtInput(PALFMT_GPL, "gpl", data, size);
    return 0;
}
