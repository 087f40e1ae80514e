// Fuzzes the project file reader: a refused file changes neither the record it was to fill nor
// any setting; an accepted one gives a record whose strings end inside their fields, whose
// directory exists and ends with "/", whose file name names a file in it, and settings within
// the palette model's limits.
#include "fuzz_common.h"
#include "project/projekt.h"
#include "settings/config.h"

#include <sys/stat.h>

namespace {

bool slutarInom(const char* s, size_t n) { return memchr(s, '\0', n) != nullptr; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::starta("F.PRJ");
    if (chdir(fuzz::gFuzzDir) != 0)
        abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::skriv(data, size);
    static uint8_t fore[kConfigBytes], efter[kConfigBytes];
    gPackConfig(fore);
    projektStruct p, orord;
    memset(&p, 0xA5, sizeof p);
    orord = p;
    const int r = lasProjektFil("F.PRJ", &p);
    fuzz::krav(r == 0 || r == 1608 || r == 1609 || r == 1610 || r == 1633, "project result");
    if (r != 0) {
        gPackConfig(efter);
        fuzz::krav(memcmp(fore, efter, sizeof fore) == 0, "a refused project changes no setting");
        fuzz::krav(memcmp(&p, &orord, sizeof p) == 0, "a refused project fills no record");
    } else {
        fuzz::krav(slutarInom(p.name, sizeof p.name) && slutarInom(p.fName, sizeof p.fName) &&
                       slutarInom(p.path, sizeof p.path),
                   "strings end inside their fields");
        const size_t n = strlen(p.path);
        struct stat st;
        fuzz::krav(n > 0 && p.path[n - 1] == '/' && stat(p.path, &st) == 0 && S_ISDIR(st.st_mode),
                   "the project directory exists and ends with /");
        fuzz::krav(p.fName[0] != '\0' && strchr(p.fName, '/') == nullptr &&
                       strcmp(p.fName, "..") != 0 && strcmp(p.fName, ".") != 0,
                   "the project file lies in its directory");
        for (uint8_t f : p.filter)
            fuzz::krav(f <= 1, "filter flags 0 or 1");
    }
    fuzz::kollaPal();
    return 0;
}
