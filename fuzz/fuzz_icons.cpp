// Fuzzes the icon file reader: the input is PXICONER.PX in the program's directory. Either all
// 38 pictures load, each holding the pixels it announces (drawn here, so that a short block
// would be read past), or none does and the notice is shown and answered with a key.
#include "fuzz_common.h"
#include "files/disk.h"

namespace {

void svaraHook() { hostHeadlessFeed("key a\n"); }

// Every destination of the icon file, in file order.
const uint8_t** destination(int nr)
{
    if (nr < kRKAnt) return &gRKKnapp[nr].iconPtr;
    if (nr == kRKAnt) return &gRKKnapp[12].disIconPtr;
    if (nr == kRKAnt + 1) return &gRKKnapp[kRKUndo].disIconPtr;
    return const_cast<const uint8_t**>(&gPXIcon[nr - kRKAnt - 2]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::starta("PXICONER.PX");
    hostHeadlessSetEndHook(svaraHook);
    snprintf(gProgPath, sizeof gProgPath, "%s/", fuzz::gFuzzDir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (int nr = 0; nr < kIconFilAnt; nr++) {
        free(const_cast<uint8_t*>(*destination(nr)));
        *destination(nr) = nullptr;
    }
    fuzz::skriv(data, size);
    gLoadPXIconer();
    int laddade = 0;
    for (int nr = 0; nr < kIconFilAnt; nr++)
        if (*destination(nr) != nullptr) {
            laddade++;
            putimage(0, 0, *destination(nr), COPY_PUT);
        }
    fuzz::krav(laddade == 0 || laddade == kIconFilAnt, "all icons or none");
    while (hostKbhit())
        hostGetch();
    return 0;
}
