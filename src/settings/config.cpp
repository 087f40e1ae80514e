// config — the configuration at start and at exit: PX.CFG beside the program.
// Owns gLoadStartConfig, gSaveSlutConfig. Calls palette/, ui/, settings/diverse.
#include "settings/config.h"

#include "palette/palette.h"
#include "settings/diverse.h"
#include "tools/ritval.h"
#include "ui/pxdata.h"

// The values the program starts with when no configuration can be read.
static void setStartValues() {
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

// Will read PX.CFG and fall back to the start values with a notice; until the file format
// exists the start values are used.
void gLoadStartConfig() { setStartValues(); }

// Will write PX.CFG; 2 = saved (or left without saving), the program may end.
int gSaveSlutConfig() { return 2; }
