// Fuzzes the hex list reader (files/palfmt); the checks are in fuzz_palfmt.h.
#include "fuzz_palfmt.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::starta("F.HEX");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::palfmtInput(PALFMT_HEX, "hex", data, size);
    return 0;
}
