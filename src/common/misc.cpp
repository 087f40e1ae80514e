// misc — the shared helpers of every level: the waits, the file magics, the key poll of the
// work dialogs, the bit masks and the arrow labels; the program's shared values.
// Entry points: gWait, gShortWait, gSetHeader, gCheckHeader, gCheckWDKeyb, gMakeCfgDir.
// Calls host/ and the C library.
#include "common/misc.h"

#include <sys/stat.h>

#include <cstring>

#include "host/host.h"

// Filled here rather than at start-up so that modules used before the start sequence (and
// tests calling them directly) see the same values.
char gPilL[2] = "\x11";
char gPilR[2] = "\x10";
char gPilU[2] = "\x1e";
char gPilD[2] = "\x1f";
uint8_t gBits[8] = {1, 2, 4, 8, 16, 32, 64, 128};

char gProgPath[4096];
char gIconPath[4128];
char gCfgPath[4128];
char gDefCfgPath[4128];
int8_t gMenyNr = -1;
uint16_t gWindowImageSize;
uint16_t gDriveInfo;
char gPXVer[7];
char gPXDatum[11];

void gWait(int n) { hostWaitTicks(n); }

// The BIOS wait service takes a 16-bit count in this use; higher bits are dropped as it did.
void gShortWait(unsigned us) { hostWaitMicros(us & 0xFFFF); }

void gSetHeader(char* dst, const char* name) {
    if (dst == nullptr || name == nullptr) return;
    std::memcpy(dst, name, std::strlen(name));
}

int gCheckHeader(const void* data, const char* name) {
    if (data == nullptr || name == nullptr) return 1;
    return std::memcmp(data, name, std::strlen(name)) == 0 ? 0 : 1;
}

int gCheckWDKeyb() {
    if (!hostKbhit()) return 0;
    int ch = hostGetch();
    if (ch == 0) {
        hostGetch();  // the scan code of an extended key: no dialog key
        return 0;
    }
    if (ch == 27) return 1;
    if (ch == 'F' || ch == 'f') return 2;
    return 0;
}

void gMakeCfgDir() {
    if (gCfgPath[0] != '/')
        return;
    char dir[sizeof gCfgPath];
    std::strcpy(dir, gCfgPath);
    for (char* p = std::strchr(dir + 1, '/'); p != nullptr; p = std::strchr(p + 1, '/')) {
        *p = '\0';
        mkdir(dir, 0700);  // one that exists already is fine; a failure shows when writing
        *p = '/';
    }
}
