// config — the configuration block on streams and PX.CFG (beside the program, or the user's).
// Owns gOptions, gSaveConfig, gLoadConfig, gPackConfig, gUnpackConfig, gSetStartConfig,
// gLoadStartConfig, gSaveSlutConfig, gSaveSlutConfigTyst. Calls palette/palette, tools/ritval,
// ui/dialog, files/safefile, display/mouse, common/misc (gCfgPath, gDefCfgPath, gProgPath,
// gMakeCfgDir).
#include "settings/config.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "common/misc.h"
#include "display/mouse.h"
#include "files/safefile.h"
#include "palette/palette.h"
#include "tools/ritval.h"
#include "ui/dialog.h"

optionsStruct gOptions = {1, 1, 1, 1, 1, 1, 1, 1, 0, {1, 0}};

// ==== [SECTION] block layout: kCfgDelar putWord getWord

namespace {

// The thirteen parts in file order; a stream is written and read part by part.
constexpr int kCfgDelar[] = {768, 16 * kCfgBlockBytes, 1, 1, 6, 2, kPenselBytes,
                             kSprayburkBytes, kFillPatternBytes, kKlippMetodBytes,
                             kKlistraMetodBytes, kTextStyleBytes, 3};
constexpr int kCfgDelAnt = sizeof kCfgDelar / sizeof kCfgDelar[0];

constexpr int summaDelar() {
    int s = 0;
    for (int d : kCfgDelar) s += d;
    return s;
}
static_assert(summaDelar() == kConfigBytes, "the parts make up the block");
static_assert(kCfgBlock + 16 * kCfgBlockBytes == kCfgAntBlock, "blocks before their count");
static_assert(kCfgRitval + kRitvalBytes == kCfgOptions, "tool records before the options");

void putWord(uint8_t* p, int v) {
    p[0] = (uint8_t)(v & 0xFF);
    p[1] = (uint8_t)((v >> 8) & 0xFF);
}

int getWord(const uint8_t* p) { return (int16_t)(uint16_t)(p[0] | (p[1] << 8)); }

uint8_t cfgBlock[kConfigBytes];  // the block being written or read

}  // namespace

// ==== [SECTION] block in memory: gPackConfig gUnpackConfig

void gPackConfig(uint8_t* dst) {
    // Stored palettes carry the picture's own colours, never the interface's.
    const int mode = gPXBildColFunc;
    gSetPXBildColFunc(0, 0);
    for (int i = 0; i < 256; i++) {
        dst[kCfgPal + 3 * i] = gPal[i].r;
        dst[kCfgPal + 3 * i + 1] = gPal[i].g;
        dst[kCfgPal + 3 * i + 2] = gPal[i].b;
    }
    gSetPXBildColFunc(mode, 0);

    for (int b = 0; b < 16; b++) {
        uint8_t* p = dst + kCfgBlock + kCfgBlockBytes * b;
        putWord(p, gPalUsedBlock[b].antPal);
        std::memcpy(p + 2, gPalUsedBlock[b].colNr, 256);
    }
    dst[kCfgAntBlock] = gAntPalUsedBlock;
    dst[kCfgBlockNr] = gPalUsedBlockNr;
    for (int k = 0; k < 3; k++) putWord(dst + kCfgPalBtn + 2 * k, gPalBtn[k]);
    putWord(dst + kCfgBCol, gBCol);
    gPackRitval(dst + kCfgRitval);

    const optionsStruct& o = gOptions;
    putWord(dst + kCfgOptions, o.autoSaveCfg | o.autoSavePrj << 1 | o.closeWinWarn << 2 |
                                   o.importWarn << 3 | o.getPalWarn << 4 | o.avslutaWarn << 5 |
                                   o.getCfgWarn << 6 | o.openPrjWarn << 7 | o.textFil << 8);
    dst[kCfgOptions + 2] = (uint8_t)(o.PXBitmap.header | o.PXBitmap.typ << 1);
}

namespace {

// The palette model's limits: a block that breaks them would index past the blocks or the
// palette later on.
bool inomGranser(const uint8_t* src) {
    const int antBlock = src[kCfgAntBlock], blockNr = src[kCfgBlockNr];
    if (antBlock < 1 || antBlock > 16 || blockNr >= antBlock) return false;
    for (int b = 0; b < antBlock; b++) {
        const int antPal = getWord(src + kCfgBlock + kCfgBlockBytes * b);
        if (antPal < 0 || antPal > 256) return false;
    }
    for (int k = 0; k < 3; k++) {
        const int col = getWord(src + kCfgPalBtn + 2 * k);
        if (col < -1 || col > 255) return false;
    }
    const int bCol = getWord(src + kCfgBCol);
    if (bCol < 0 || bCol > 255) return false;
    for (int i = 0; i < 3 * 256; i++)
        if (src[kCfgPal + i] > 63) return false;
    return true;
}

}  // namespace

int gUnpackConfig(const uint8_t* src) {
    if (!inomGranser(src)) return 1;

    for (int i = 0; i < 256; i++)
        gTmpPal[i] = {src[kCfgPal + 3 * i], src[kCfgPal + 3 * i + 1], src[kCfgPal + 3 * i + 2]};
    for (int b = 0; b < 16; b++) {
        const uint8_t* p = src + kCfgBlock + kCfgBlockBytes * b;
        gTmpUsedBlock[b].antPal = (int16_t)getWord(p);
        std::memcpy(gTmpUsedBlock[b].colNr, p + 2, 256);
    }

    std::memcpy(gPal, gTmpPal, sizeof gPal);  // the display follows where the caller wants
    const int antBlock = src[kCfgAntBlock];
    for (int b = 0; b < antBlock; b++) {
        gPalUsedBlock[b].antPal = gTmpUsedBlock[b].antPal;
        std::memcpy(gPalUsedBlock[b].colNr, gTmpUsedBlock[b].colNr, gTmpUsedBlock[b].antPal);
    }
    gAntPalUsedBlock = (uint8_t)antBlock;
    gPalUsedBlockNr = src[kCfgBlockNr];
    for (int k = 0; k < 3; k++) gPalBtn[k] = (int16_t)getWord(src + kCfgPalBtn + 2 * k);
    gBCol = (int16_t)getWord(src + kCfgBCol);
    gUnpackRitval(src + kCfgRitval);

    const int w = getWord(src + kCfgOptions) & 0xFFFF, px = src[kCfgOptions + 2];
    optionsStruct& o = gOptions;
    o = {};
    o.autoSaveCfg = w & 1;
    o.autoSavePrj = (w >> 1) & 1;
    o.closeWinWarn = (w >> 2) & 1;
    o.importWarn = (w >> 3) & 1;
    o.getPalWarn = (w >> 4) & 1;
    o.avslutaWarn = (w >> 5) & 1;
    o.getCfgWarn = (w >> 6) & 1;
    o.openPrjWarn = (w >> 7) & 1;
    o.textFil = (w >> 8) & 3;
    o.PXBitmap.header = px & 1;
    o.PXBitmap.typ = (px >> 1) & 3;
    return 0;
}

// ==== [SECTION] streams: gSaveConfig gLoadConfig

int gSaveConfig(FILE* cfgStream) {
    gPackConfig(cfgBlock);
    int ok = 1, off = 0;
    for (int d = 0; d < kCfgDelAnt && ok; d++) {
        ok = fwrite(cfgBlock + off, 1, (size_t)kCfgDelar[d], cfgStream) == (size_t)kCfgDelar[d];
        off += kCfgDelar[d];
    }
    return gCommitFile(cfgStream, ok) == 0 ? 0 : 1;
}

int gLoadConfig(FILE* cfgStream) {
    int ok = 1, off = 0;
    for (int d = 0; d < kCfgDelAnt && ok; d++) {
        ok = fread(cfgBlock + off, 1, (size_t)kCfgDelar[d], cfgStream) == (size_t)kCfgDelar[d];
        off += kCfgDelar[d];
    }
    fclose(cfgStream);
    if (!ok) return 1;
    return gUnpackConfig(cfgBlock);
}

// ==== [SECTION] start values and PX.CFG: gSetStartConfig gLoadStartConfig gSaveSlutConfig

void gSetStartConfig() {
    gSetStartPalette();
    gSetStandardPatterns();
    gSetStartRitval();
    gOptions = {};
    gOptions.autoSaveCfg = 1;
    gOptions.autoSavePrj = 1;
    gOptions.closeWinWarn = 1;
    gOptions.importWarn = 1;
    gOptions.getPalWarn = 1;
    gOptions.avslutaWarn = 1;
    gOptions.getCfgWarn = 1;
    gOptions.openPrjWarn = 1;
    gOptions.textFil = 0;
    gOptions.PXBitmap.header = 1;
    gOptions.PXBitmap.typ = 0;
}

namespace {

constexpr char kCfgNamn[] = "PX.CFG";

// Start-up has chosen the file; a module test that sets only gProgPath finds it there.
void cfgPath(char* dst, size_t len) {
    if (gCfgPath[0] != '\0') std::snprintf(dst, len, "%s", gCfgPath);
    else std::snprintf(dst, len, "%s%s", gProgPath, kCfgNamn);
}

}  // namespace

void gLoadStartConfig() {
    char path[sizeof gCfgPath];
    cfgPath(path, sizeof path);
    // The first start of an installed program is no error: the user has no PX.CFG of their
    // own yet, and the installation's default stands in for it until the first exit.
    struct stat st;
    const bool forsta = gDefCfgPath[0] != '\0' && stat(path, &st) != 0 && errno == ENOENT;
    gHideMouse();
    FILE* f = gOpenFile(forsta ? gDefCfgPath : path);
    const bool fel = f == nullptr || gLoadConfig(f) != 0;
    gShowMouse();
    if (!fel) return;
    // The start values come first: the notice is drawn with the start palette, which nothing
    // of the unreadable file has touched.
    gSetStartConfig();
    if (!forsta) gInitDialog(903);
}

int gSaveSlutConfigTyst() {
    char path[sizeof gCfgPath];
    cfgPath(path, sizeof path);
    gMakeCfgDir();
    FILE* f = gCreateFile(path);
    if (f == nullptr) return 901;
    return gSaveConfig(f) == 0 ? 0 : 902;
}

int gSaveSlutConfig() {
    for (;;) {
        gHideMouse();
        const int fel = gSaveSlutConfigTyst();
        gShowMouse();
        if (fel == 0) return 2;
        // A failed save leaves no partial file: the previous PX.CFG, if any, stays as it was.
        const int svar = g3ValDialog(fel, "Nytt F\x94rs\x94k", "Avsluta", "", DLG_ERROR);
        gSuddaWorkDialog();
        if (svar != 1) return svar == 0 ? 0 : 2;
    }
}
