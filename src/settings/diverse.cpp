// diverse — the settings menu "Diverse": the options, PX-Bitmap and text dialect dialogs,
// loading and saving configuration files by name, and the about dialog.
// Owns gOptions, configName, gFirstInitDiverseThings, gInitDiverseThings, gCheckDiverseThings,
// gCheckDiverseKeyb. Calls display/, ui/knapp, ui/dialog, files/filhant, files/safefile,
// palette/, edit/magnify (outline), edit/ritkmd (undo), settings/config, files/disk (the logo box).
#include "settings/diverse.h"

#include <cstdio>

#include "common/misc.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/magnify.h"
#include "edit/ritkmd.h"
#include "files/disk.h"
#include "files/filhant.h"
#include "files/safefile.h"
#include "palette/palette.h"
#include "palette/palpanel.h"
#include "settings/config.h"
#include "ui/dialog.h"
#include "ui/knapp.h"

char configName[kHostNamnLen];

// ==== [SECTION] dialog helpers: avbrytMedEsc rubrikAvNamn

namespace {

const char kOkej[] = "Okej", kAvbryt[] = "Avbryt";

// Esc acts as "Avbryt"; these dialogs have no "PX Färger" box for the other key.
bool avbrytMedEsc() { return gCheckWDKeyb() == 1; }

// The subject line of a file's message dialog: its name in code page 437, shortened.
void rubrikAvNamn(char* dst, int len, const char* namn) {
    gHostTillCP437(dst, len, namn);
    gKortaNamn(dst, 36);
}

}  // namespace

// ==== [SECTION] options: options

namespace {

// The check boxes in button order, each the bit it shows.
enum { OP_SPARA_CFG, OP_SPARA_PRJ, OP_STANG_WIN, OP_IMPORT, OP_HAMTA_PAL, OP_HAMTA_CFG,
       OP_OPPNA_PRJ, OP_AVSLUTA, OP_OKEJ, OP_AVBRYT, OP_KNAPPAR };

knappStruct optionsKnapp[] = {
    // x    y  len  text                                  just typ ned ena mark akt auto
    {40, 42, 30, "Spara inst\x84llningar vid avslut",     0,   1,  0,  1,  0,   0,  1},
    {40, 62, 30, "Spara projekt vid avslut",              0,   1,  0,  1,  0,   0,  1},
    {55, 102, 13, "St\x84ng F\x94nster",                  0,   1,  0,  1,  0,   0,  1},
    {194, 102, 13, "Importera",                           0,   1,  0,  1,  0,   0,  1},
    {55, 122, 13, "H\x84mta Palett",                      0,   1,  0,  1,  0,   0,  1},
    {194, 122, 13, "H\x84mta Config",                     0,   1,  0,  1,  0,   0,  1},
    {55, 142, 13, "\x99ppna Projekt",                     0,   1,  0,  1,  0,   0,  1},
    {194, 142, 13, "Avsluta",                             0,   1,  0,  1,  0,   0,  1},
    {292, 321, 6, kOkej,                                  1,   0,  0,  1,  0,   0,  0},
    {231, 321, 6, kAvbryt,                                1,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof optionsKnapp / sizeof optionsKnapp[0] == OP_KNAPPAR);

int hamtaBit(int nr) {
    switch (nr) {
        case OP_SPARA_CFG: return gOptions.autoSaveCfg;
        case OP_SPARA_PRJ: return gOptions.autoSavePrj;
        case OP_STANG_WIN: return gOptions.closeWinWarn;
        case OP_IMPORT: return gOptions.importWarn;
        case OP_HAMTA_PAL: return gOptions.getPalWarn;
        case OP_HAMTA_CFG: return gOptions.getCfgWarn;
        case OP_OPPNA_PRJ: return gOptions.openPrjWarn;
        case OP_AVSLUTA: return gOptions.avslutaWarn;
        default: return 0;
    }
}

void sattBit(int nr, int v) {
    const uint8_t b = v ? 1 : 0;
    switch (nr) {
        case OP_SPARA_CFG: gOptions.autoSaveCfg = b; break;
        case OP_SPARA_PRJ: gOptions.autoSavePrj = b; break;
        case OP_STANG_WIN: gOptions.closeWinWarn = b; break;
        case OP_IMPORT: gOptions.importWarn = b; break;
        case OP_HAMTA_PAL: gOptions.getPalWarn = b; break;
        case OP_HAMTA_CFG: gOptions.getCfgWarn = b; break;
        case OP_OPPNA_PRJ: gOptions.openPrjWarn = b; break;
        case OP_AVSLUTA: gOptions.avslutaWarn = b; break;
        default: break;
    }
}

// A click stores the box's state at once; "Avbryt" and Esc put all three bytes back.
void options() {
    const optionsStruct spar = gOptions;
    for (int i = 0; i < OP_KNAPPAR; i++) {
        optionsKnapp[i].nedtryckt = 0;
        optionsKnapp[i].markerad = (uint8_t)hamtaBit(i);
    }
    gHideMouse();
    gRitaWorkDialog("Inst\x84llningar");
    setcolor(0);
    outtextxy(40, 92, "Varna vid:");
    gRitaKnappar(optionsKnapp, OP_KNAPPAR);
    gShowMouse();

    int val = -1;  // 1 Okej, 0 Avbryt
    while (val < 0) {
        const int nr = gCheckKnappar(optionsKnapp, OP_KNAPPAR);
        switch (nr) {
            case OP_SPARA_CFG: case OP_SPARA_PRJ: case OP_STANG_WIN: case OP_IMPORT:
            case OP_HAMTA_PAL: case OP_HAMTA_CFG: case OP_OPPNA_PRJ: case OP_AVSLUTA:
                sattBit(nr, optionsKnapp[nr].markerad);
                break;
            case OP_OKEJ: val = 1; continue;
            case OP_AVBRYT: val = 0; continue;
            default: break;
        }
        if (avbrytMedEsc()) val = 0;
    }
    if (val == 0) gOptions = spar;
    gSuddaWorkDialog();
}

}  // namespace

// ==== [SECTION] PX-Bitmap and text dialect: PXBitmap TextFiler

namespace {

enum { PB_UPP_NED, PB_NED_UPP, PB_VANSTER_HOGER, PB_HOGER_VANSTER, PB_HEADER, PB_OKEJ,
       PB_AVBRYT, PB_KNAPPAR };

// The scan-order labels are 20 characters, the last one the arrow of the order.
knappStruct pxBitmapKnapp[] = {
    // x    y  len  text                                  just typ ned ena mark akt auto
    {99, 42, 20, "    Upp -> Ned     \x19",               0,   2,  0,  1,  0,   0,  1},
    {99, 62, 20, "    Ned -> Upp     \x18",               0,   2,  0,  1,  0,   0,  1},
    {99, 82, 20, "V\x84nster -> H\x94ger   \x1A",         0,   2,  0,  1,  0,   0,  1},
    {99, 102, 20, "  H\x94ger -> V\x84nster \x1B",        0,   2,  0,  1,  0,   0,  1},
    {87, 132, 23, "Spara med Till\x84gsHeader",           0,   1,  0,  1,  0,   0,  1},
    {292, 321, 6, kOkej,                                  1,   0,  0,  1,  0,   0,  0},
    {231, 321, 6, kAvbryt,                                1,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof pxBitmapKnapp / sizeof pxBitmapKnapp[0] == PB_KNAPPAR);

enum { TF_STANDARD, TF_C, TF_PASCAL, TF_ASSEMBLER, TF_OKEJ, TF_AVBRYT, TF_KNAPPAR };

knappStruct textFilKnapp[] = {
    // x    y  len  text                just typ ned ena mark akt auto
    {114, 42, 16, "Standard Textfil",   0,   2,  0,  1,  0,   0,  1},
    {114, 62, 16, "C Array",            0,   2,  0,  1,  0,   0,  1},
    {114, 82, 16, "Pascal Array",       0,   2,  0,  1,  0,   0,  1},
    {114, 102, 16, "Assembler Data",    0,   2,  0,  1,  0,   0,  1},
    {292, 321, 6, kOkej,                1,   0,  0,  1,  0,   0,  0},
    {231, 321, 6, kAvbryt,              1,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof textFilKnapp / sizeof textFilKnapp[0] == TF_KNAPPAR);

// Opens a dialog of radio buttons 0..antRadio-1 with radio `val` marked; every button pops up.
void oppnaRadioDialog(knappStruct* knapp, int ant, int antRadio, int val, const char* rubrik) {
    for (int i = 0; i < ant; i++) {
        knapp[i].nedtryckt = 0;
        if (i < antRadio) knapp[i].markerad = i == val ? 1 : 0;
    }
    gHideMouse();
    gRitaWorkDialog(rubrik);
    gRitaKnappar(knapp, ant);
    gShowMouse();
}

void PXBitmap() {
    const optionsStruct spar = gOptions;
    pxBitmapKnapp[PB_HEADER].markerad = gOptions.PXBitmap.header;
    oppnaRadioDialog(pxBitmapKnapp, PB_KNAPPAR, PB_HEADER, gOptions.PXBitmap.typ, "PX-Bitmap");

    int val = -1;
    while (val < 0) {
        const int nr = gCheckKnappar(pxBitmapKnapp, PB_KNAPPAR);
        switch (nr) {
            case PB_UPP_NED: case PB_NED_UPP: case PB_VANSTER_HOGER: case PB_HOGER_VANSTER:
                gOptions.PXBitmap.typ = (uint8_t)(nr - PB_UPP_NED);
                break;
            case PB_HEADER: gOptions.PXBitmap.header = pxBitmapKnapp[PB_HEADER].markerad; break;
            case PB_OKEJ: val = 1; continue;
            case PB_AVBRYT: val = 0; continue;
            default: break;
        }
        if (avbrytMedEsc()) val = 0;
    }
    if (val == 0) gOptions = spar;
    gSuddaWorkDialog();
}

void TextFiler() {
    const optionsStruct spar = gOptions;
    oppnaRadioDialog(textFilKnapp, TF_KNAPPAR, TF_OKEJ, gOptions.textFil, "Text Filer");

    int val = -1;
    while (val < 0) {
        const int nr = gCheckKnappar(textFilKnapp, TF_KNAPPAR);
        switch (nr) {
            case TF_STANDARD: case TF_C: case TF_PASCAL: case TF_ASSEMBLER:
                gOptions.textFil = (uint8_t)(nr - TF_STANDARD);
                break;
            case TF_OKEJ: val = 1; continue;
            case TF_AVBRYT: val = 0; continue;
            default: break;
        }
        if (avbrytMedEsc()) val = 0;
    }
    if (val == 0) gOptions = spar;
    gSuddaWorkDialog();
}

}  // namespace

// ==== [SECTION] configuration files: ritaCfgDialog valjCfgFil getCfgFil getConfig saveCfgFil
// saveConfig

namespace {

enum { CF_OKEJ, CF_AVBRYT, CF_KNAPPAR };

// The accept button reads "Hämta" when loading and "Spara" when saving.
knappStruct cfgKnapp[] = {
    // x    y  len  text      just typ ned ena mark akt auto
    {292, 321, 6, "",         1,   0,  0,  1,  0,   0,  0},
    {231, 321, 6, kAvbryt,    1,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof cfgKnapp / sizeof cfgKnapp[0] == CF_KNAPPAR);

void ritaCfgDialog(const char* rubrik) {
    gHideMouse();
    gRitaWorkDialog(rubrik);
    gRitaFilhanterare();
    gRitaKnappar(cfgKnapp, CF_KNAPPAR);
    gShowMouse();
}

// Polls the file manager and the buttons: 1 a name accepted (double click, Enter or the
// accept button), 0 cancelled (Esc or "Avbryt").
int valjCfgFil() {
    for (;;) {
        switch (gCheckFilhanterare()) {
            case 1: return 1;
            case 2: return 0;
            default: break;
        }
        switch (gCheckKnappar(cfgKnapp, CF_KNAPPAR)) {
            case CF_OKEJ: return 1;
            case CF_AVBRYT: return 0;
            default: break;
        }
    }
}

void taConfigName() { std::snprintf(configName, sizeof configName, "%s", gFilhName); }

// Loads gFilhName and puts the new palette, blocks and colours on the display and the panel.
// 0 done, else the number of the message shown.
int getCfgFil() {
    char rubrik[kHostNamnLen];
    rubrikAvNamn(rubrik, sizeof rubrik, gFilhName);
    if (gFilhName[0] == '\0') {
        g1ValDialog(1506, kOkej, rubrik, DLG_ERROR);
        return 1506;
    }
    int fel = 0;
    gHideMouse();
    FILE* f = gOpenFile(gFilhName);
    if (f == nullptr) fel = 1504;
    else if (gLoadConfig(f) != 0) fel = 1505;
    if (fel == 0) {
        gJusteraPalBtn();
        for (int i = 0; i < 256; i++) gSetRGB(i, gPal[i]);
        gRitaPalBtn();
        gRitaNyPalUsed();
        gSetBlockNr(gPalUsedBlockNr);
        setcolor(gBCol);
        setwritemode(0xF8);
        setwritemode(0x98);
    }
    gShowMouse();
    if (fel != 0) g1ValDialog(fel, kOkej, rubrik, DLG_ERROR);
    return fel;
}

void getConfig() {
    cfgKnapp[CF_OKEJ].text = "H\x84mta";
    gSetAutoExt("");
    gInitFilhanterare("*.CFG", configName);
    for (;;) {
        ritaCfgDialog("H\x84mta Config");
        if (valjCfgFil() == 0) break;
        // The file's palette has the picture's colours in the shared entries: it is applied
        // with the mode off, and the mode's colours come back on the display afterwards.
        const int mode = gPXBildColFunc;
        gSetPXBildColFunc(0, 0);
        if (gOptions.getCfgWarn && g2ValDialog(1503, "Forts\x84tta", "", DLG_WARNING) != 1) {
            gSetPXBildColFunc(mode, 1);
            break;
        }
        const int fel = getCfgFil();
        if (fel == 0) taConfigName();
        gSetPXBildColFunc(mode, 1);
        if (fel == 0) break;
    }
    gSuddaWorkDialog();
}

// Writes gFilhName, offering "Nytt Försök" after a failure; returns the last error (0 done,
// 1 not created, 2 a write came short).
int saveCfgFil() {
    for (;;) {
        int fel = 0;
        gHideMouse();
        FILE* f = gCreateFile(gFilhName);
        if (f == nullptr) fel = 1;
        else if (gSaveConfig(f) != 0) fel = 2;  // nothing of the failed file is left behind
        gShowMouse();
        if (fel == 0) return 0;
        char rubrik[kHostNamnLen];
        rubrikAvNamn(rubrik, sizeof rubrik, gFilhName);
        if (g2ValDialog(fel == 1 ? 1501 : 1502, "Nytt F\x94rs\x94k", rubrik, DLG_ERROR) != 1)
            return fel;
    }
}

void saveConfig() {
    cfgKnapp[CF_OKEJ].text = "Spara";
    gSetAutoExt(".CFG");
    gInitFilhanterare("*.*", configName);
    for (;;) {
        ritaCfgDialog("Spara Config");
        if (valjCfgFil() == 0) break;
        if (gCheckFilnamnOk(gFilhName, 0) == 0) continue;
        if (saveCfgFil() == 0) {
            taConfigName();
            break;
        }
    }
    gSuddaWorkDialog();
}

}  // namespace

// ==== [SECTION] about dialog: omPixora

namespace {

knappStruct omKnapp[] = {
    // x    y  len  text              just typ ned ena mark akt auto
    {292, 321, 6, "\x8Fterg\x86",     1,   0,  0,  1,  0,   0,  0},
};

void omPixora() {
    omKnapp[0].nedtryckt = 0;
    gHideMouse();
    gRitaWorkDialog("");
    gRitaPXRuta(66, 57);
    gRitaKnappar(omKnapp, 1);
    gShowMouse();
    while (gCheckKnappar(omKnapp, 1) != 0 && !avbrytMedEsc()) {
    }
    gSuddaWorkDialog();
}

}  // namespace

// ==== [SECTION] menu: gFirstInitDiverseThings gInitDiverseThings gCheckDiverseThings
// gCheckDiverseKeyb doDiverseKnapp

namespace {

enum { DV_INSTALLNINGAR, DV_PXBITMAP, DV_TEXTFILER, DV_HAMTA_CFG, DV_SPARA_CFG, DV_PIXORA,
       DV_KNAPPAR };

knappStruct diverseKnapp[] = {
    // x    y   len  text                 just typ ned ena mark akt auto
    {365, 287, 14, "Inst\x84llningar",    0,   0,  0,  1,  0,   0,  0},
    {365, 307, 14, "PX-Bitmap",           0,   0,  0,  1,  0,   0,  0},
    {365, 327, 14, "Text Filer",          0,   0,  0,  1,  0,   0,  0},
    {494, 287, 14, "H\x84mta config",     0,   0,  0,  1,  0,   0,  0},
    {494, 307, 14, "Spara config",        0,   0,  0,  1,  0,   0,  0},
    {365, 367, 14, "Pixora",              0,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof diverseKnapp / sizeof diverseKnapp[0] == DV_KNAPPAR);

// Hot keys in button order, either case.
const char diverseTangent[DV_KNAPPAR] = {'I', 'M', 'T', 'H', 'C', 'O'};

// The work dialogs cover the magnified view: its outline goes first, and undo would bring
// back a view the dialog has drawn over.
void doDiverseKnapp(int nr) {
    if (nr < 0 || nr >= DV_KNAPPAR || !diverseKnapp[nr].enabled) return;
    gSuddaRKBkFuncs();
    gDisableUndo();
    if (gMouseTyp != MOUSE_NORMAL) gSetMouseTyp(MOUSE_NORMAL);
    switch (nr) {
        case DV_INSTALLNINGAR: options(); break;
        case DV_PXBITMAP: PXBitmap(); break;
        case DV_TEXTFILER: TextFiler(); break;
        case DV_HAMTA_CFG: getConfig(); break;
        case DV_SPARA_CFG: saveConfig(); break;
        case DV_PIXORA: omPixora(); break;
        default: break;
    }
}

}  // namespace

void gFirstInitDiverseThings() { configName[0] = '\0'; }

void gInitDiverseThings() { gRitaKnappar(diverseKnapp, DV_KNAPPAR); }

void gCheckDiverseThings() { doDiverseKnapp(gCheckKnappar(diverseKnapp, DV_KNAPPAR)); }

void gCheckDiverseKeyb(int ext, int ch) {
    if (ext) return;
    for (int i = 0; i < DV_KNAPPAR; i++)
        if (ch == diverseTangent[i] || ch == diverseTangent[i] - 'A' + 'a') {
            doDiverseKnapp(i);
            return;
        }
}
