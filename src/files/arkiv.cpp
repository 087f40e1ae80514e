// arkiv — the file menu "Arkiv": windows, clips, palettes, files and directories.
// Owns gFirstInitArkivThings, gInitArkivThings, gCheckArkivThings, gCheckArkivKeyb,
// gEnDisArkivClip and doArkivKnapp. Every operation but the window buttons runs as a work
// dialog around the file manager and shows itself again after a failed load or save.
// Calls display/, ui/, palette/, edit/window, edit/ritkmd, edit/magnify, files/disk,
// files/palfmt, files/textexp, files/bmp, files/filhant, files/hostname,
// settings/config (options).
#include "files/arkiv.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "common/misc.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/magnify.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "files/bmp.h"
#include "files/disk.h"
#include "files/filhant.h"
#include "files/palfmt.h"
#include "files/textexp.h"
#include "palette/palette.h"
#include "settings/config.h"
#include "ui/dialog.h"

// ==== [SECTION] State: arkivKnapp, formats, filters, extensions, names

knappStruct arkivKnapp[ARKIV_KNAPPAR] = {
    // x    y   len  text                    just typ ned ena mark akt auto
    {365, 287, 14, "Nytt F\x94nster",         0,   0,  0,  1,  0,   0,  0},
    {365, 307, 14, "St\x84ng F\x94nster",     0,   0,  0,  1,  0,   0,  0},
    {494, 287, 14, "H\x84mta Urklipp",        0,   0,  0,  1,  0,   0,  0},
    {494, 307, 14, "Spara Urklipp",           0,   0,  0,  1,  0,   0,  0},
    {365, 347, 14, "Filhanterare",            0,   0,  0,  1,  0,   0,  0},
    {494, 327, 14, "H\x84mta Palett",         0,   0,  0,  1,  0,   0,  0},
    {494, 347, 14, "Spara Palett",            0,   0,  0,  1,  0,   0,  0},
    {494, 367, 14, "Importera",               0,   0,  0,  1,  0,   0,  0},
    {494, 387, 14, "Exportera",               0,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof arkivKnapp / sizeof arkivKnapp[0] == ARKIV_KNAPPAR);

int lClipFormat, sClipFormat, lPalFormat, sPalFormat;
char gClipName[kHostNamnLen];
char gPalName[kHostNamnLen];

namespace {

constexpr int kArkivMeny = 0;      // the file menu's number in the main menu
constexpr int kRubrikTecken = 36;  // characters of a message dialog's subject line

// Hot keys in button order, either case.
const char arkivTangent[ARKIV_KNAPPAR] = {'N', 'C', 'H', 'U', 'K', 'O', 'L', 'I', 'E'};

enum { LCLIP_FORMAT = 2, SCLIP_FORMAT = 4, LPAL_FORMAT = 3, SPAL_FORMAT = 4 };
// The palette dialogs' last radio: the palettes of other programs, their format told by the
// name's extension (and, on loading, by the file's first line).
enum { LPAL_ANDRA = 2, SPAL_ANDRA = 3 };
const char kAndraProgram[] = "Andra Program";

char lClipFilter[LCLIP_FORMAT][6];
char lPalFilter[LPAL_FORMAT][6];
char sClipExt[SCLIP_FORMAT][5];  // formats 1 and 3 take the text extension when a dialog opens
char sPalExt[SPAL_FORMAT][5];    // format 2 likewise

const char kNyttForsok[] = "Nytt F\x94rs\x94k";

// Each dialog's buttons: its format radios, then "Avbryt", then the accept button.
knappStruct lClipKnapp[LCLIP_FORMAT + 2] = {
    // x    y   len  text                    just typ ned ena mark akt auto
    {210,  57, 14, "BGI-Image",               0,   2,  0,  1,  0,   0,  1},
    {210,  77, 14, "PX-Bitmap",               0,   2,  0,  1,  0,   0,  1},
    {231, 321,  6, "Avbryt",                  1,   0,  0,  1,  0,   0,  0},
    {292, 321,  6, "H\x84mta",                1,   0,  0,  1,  0,   0,  0},
};
knappStruct sClipKnapp[SCLIP_FORMAT + 2] = {
    {210,  57, 14, "BGI-Image",               0,   2,  0,  1,  0,   0,  1},
    {210,  77, 14, "BGI-Image Text",          0,   2,  0,  1,  0,   0,  1},
    {210,  97, 14, "PX-Bitmap",               0,   2,  0,  1,  0,   0,  1},
    {210, 117, 14, "PX-Bitmap Text",          0,   2,  0,  1,  0,   0,  1},
    {231, 321,  6, "Avbryt",                  1,   0,  0,  1,  0,   0,  0},
    {292, 321,  6, "Spara",                   1,   0,  0,  1,  0,   0,  0},
};
knappStruct lPalKnapp[LPAL_FORMAT + 2] = {
    {210,  57, 14, "PX-Palett",               0,   2,  0,  1,  0,   0,  1},
    {210,  77, 14, "RGB",                     0,   2,  0,  1,  0,   0,  1},
    {210,  97, 14, kAndraProgram,             0,   2,  0,  1,  0,   0,  1},
    {231, 321,  6, "Avbryt",                  1,   0,  0,  1,  0,   0,  0},
    {292, 321,  6, "H\x84mta",                1,   0,  0,  1,  0,   0,  0},
};
knappStruct sPalKnapp[SPAL_FORMAT + 2] = {
    {210,  57, 14, "PX-Palett",               0,   2,  0,  1,  0,   0,  1},
    {210,  77, 14, "RGB 256-F\x84rger",       0,   2,  0,  1,  0,   0,  1},
    {210,  97, 14, "RGB-Text",                0,   2,  0,  1,  0,   0,  1},
    {210, 117, 14, kAndraProgram,             0,   2,  0,  1,  0,   0,  1},
    {231, 321,  6, "Avbryt",                  1,   0,  0,  1,  0,   0,  0},
    {292, 321,  6, "Spara",                   1,   0,  0,  1,  0,   0,  0},
};

enum { FH_SKAPA_KATALOG, FH_RADERA_FIL, FH_RADERA_KATALOG, FH_ATERGA, FH_KNAPPAR };
knappStruct filhKnappar[FH_KNAPPAR] = {
    {37,  247, 16, "Skapa Katalog",           0,   0,  0,  1,  0,   0,  0},
    {37,  277, 16, "Radera Fil",              0,   0,  0,  1,  0,   0,  0},
    {37,  297, 16, "Radera Katalogen",        0,   0,  0,  1,  0,   0,  0},
    {292, 321,  6, "\x8fterg\x86",            1,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof filhKnappar / sizeof filhKnappar[0] == FH_KNAPPAR);

// One file dialog: a radio button stores its format and hands the file manager that format's
// filter (load dialogs) or automatic extension (save dialogs).
struct filDialogStruct {
    const char* rubrik;       // work-dialog title
    knappStruct* knapp;       // antFormat radios, "Avbryt", the accept button
    int antFormat;
    int* format;              // the format chosen last
    char (*filter)[6];        // each format's pattern, or null
    char (*ext)[5];           // each format's extension, or null
};

filDialogStruct lClipDialog = {"H\x84mta Urklipp", lClipKnapp, LCLIP_FORMAT, &lClipFormat,
                               lClipFilter, nullptr};
filDialogStruct sClipDialog = {"Spara Urklipp", sClipKnapp, SCLIP_FORMAT, &sClipFormat,
                               nullptr, sClipExt};
filDialogStruct lPalDialog = {"H\x84mta Palett", lPalKnapp, LPAL_FORMAT, &lPalFormat,
                              lPalFilter, nullptr};
filDialogStruct sPalDialog = {"Spara Palett", sPalKnapp, SPAL_FORMAT, &sPalFormat, nullptr,
                              sPalExt};

// ==== [SECTION] Helpers: kopieraNamn, bytKatalog, filRubrik, ritaFilDialog, valjFil,
// visaLaddFel, sparaFormat

void kopieraNamn(char* dst, const char* src) { snprintf(dst, kHostNamnLen, "%s", src); }

bool bytKatalog(const char* katalog) { return chdir(katalog) == 0; }

// A host name as the subject line of a message dialog.
void filRubrik(char* dst, const char* namn)
{
    gHostTillCP437(dst, kHostNamnLen, namn);
    gKortaNamn(dst, kRubrikTecken);
}

void ritaFilDialog(const filDialogStruct& d)
{
    gHideMouse();
    gRitaWorkDialog(d.rubrik);
    gRitaFilhanterare();
    for (int i = 0; i < d.antFormat; i++)
        d.knapp[i].markerad = i == *d.format;
    gRitaKnappar(d.knapp, d.antFormat + 2);
    gShowMouse();
}

// Polls the file manager and the dialog's buttons until the user accepts (1) or cancels (0,
// gFilhName cleared).
int valjFil(const filDialogStruct& d)
{
    for (;;) {
        switch (gCheckFilhanterare()) {
        case 1: return 1;
        case 2: gFilhName[0] = '\0'; return 0;
        default: break;
        }
        const int k = gCheckKnappar(d.knapp, d.antFormat + 2);
        if (k == d.antFormat) {
            gFilhName[0] = '\0';
            return 0;
        }
        if (k == d.antFormat + 1)
            return 1;
        if (k < 0)
            continue;
        *d.format = k;
        if (d.filter != nullptr) {
            gInitFilhanterare(d.filter[k], gFilhName);
            gRitaNyFilhanterare();
        } else {
            gSetAutoExt(d.ext[k]);
        }
    }
}

// The message of each loader result 1..7 (0 none): IMG, PXB, and the palette loaders.
enum { LADD_IMG, LADD_PXB, LADD_PAL, LADD_TYPER };
const int laddFel[LADD_TYPER][8] = {
    {0, 506, 508, 518, 517, 526, 0, 0},
    {0, 506, 508, 518, 517, 519, 526, 520},
    {0, 506, 508, 517, 526, 0, 0, 0},
};
static_assert(kPXBFelHeader == 7, "the PXB table ends with the bad extra header");

enum { INT_ERR_LADDFEL = 36, INT_ERR_SPARA = 39 };

int laddFelNr(int typ, int result) { return result > 0 && result < 8 ? laddFel[typ][result] : 0; }

void visaLaddFel(int typ, int result)
{
    const int nr = laddFelNr(typ, result);
    if (nr == 0)
        gDoIntError(INT_ERR_LADDFEL);
    char rubrik[kHostNamnLen];
    filRubrik(rubrik, gFilhName);
    g1ValDialog(nr, "Okej", nr == 526 ? "" : rubrik, DLG_ERROR);
}

// The writers, with "Nytt Försök" after a failure; the text writers ask for themselves.
// arg is the byte count of the PX-Bitmaps and the format of the other programs' palettes.
// Returns 0, or the failure the user did not retry.
enum { SPARA_IMG, SPARA_IMG_TEXT, SPARA_PXB, SPARA_PXB_TEXT, SPARA_PAL, SPARA_RGB,
       SPARA_RGB_TEXT, SPARA_ANDRA };

int sparaFormat(int typ, int arg)
{
    for (;;) {
        int result;
        switch (typ) {
        case SPARA_IMG: result = gSaveIMG(gFilhName); break;
        case SPARA_IMG_TEXT: return saveIMGText();
        case SPARA_PXB: result = gSavePXB(arg, gFilhName); break;
        case SPARA_PXB_TEXT: return savePXBText(arg);
        case SPARA_PAL: result = gSavePAL(gFilhName); break;
        case SPARA_RGB: result = gSaveRGB(gFilhName); break;
        case SPARA_RGB_TEXT: return saveRGBTxt();
        case SPARA_ANDRA: result = gSavePalFmt(arg, gFilhName, 256); break;
        default: gDoIntError(INT_ERR_SPARA);
        }
        if (result == 0)
            return 0;
        char rubrik[kHostNamnLen];
        filRubrik(rubrik, gFilhName);
        if (g2ValDialog(result == 1 ? 513 : 514, kNyttForsok, rubrik, DLG_ERROR) != 1)
            return result;
    }
}

// ==== [SECTION] Windows: satFonsterKnappar, ritaFonsterKnappar, nyttFonster, stangFonster

// "Nytt Fönster" while a window can still be opened, "Stäng Fönster" while more than one is.
void satFonsterKnappar()
{
    arkivKnapp[ARKIV_NYTT_FONSTER].enabled = gAntWin < kMaxWin;
    arkivKnapp[ARKIV_STANG_FONSTER].enabled = gAntWin > 1;
}

void ritaFonsterKnappar()
{
    satFonsterKnappar();
    gRitaKnappar(arkivKnapp, ARKIV_STANG_FONSTER + 1);
}

void nyttFonster()
{
    if (gCheckWinSave())
        gInitNewWindow();
    ritaFonsterKnappar();
}

void stangFonster()
{
    if (gOptions.closeWinWarn) {
        const int val = g2ValDialog(501, "St\x84ng F\x94nster", "", DLG_WARNING);
        gSuddaWorkDialog();
        if (val != 1)
            return;
    }
    gCloseWindow();
    ritaFonsterKnappar();
}

// ==== [SECTION] Clip: hamtaUrklipp, sparaUrklipp

void hamtaUrklipp()
{
    gSetAutoExt("");
    gInitFilhanterare(lClipFilter[lClipFormat], gClipName);
    for (;;) {
        ritaFilDialog(lClipDialog);
        if (valjFil(lClipDialog) == 0)
            break;
        // A failed load may have written over the clip already.
        gSaveClip();
        const int pxb = lClipFormat == 1;
        const int result = pxb ? gLoadPXB(gFilhName, 1) : gLoadIMG(gFilhName);
        if (result == 0) {
            kopieraNamn(gClipName, gFilhName);
            gEnableKlistra();
            break;
        }
        visaLaddFel(pxb ? LADD_PXB : LADD_IMG, result);
        gRestoreClip();
    }
    gSuddaWorkDialog();
}

void sparaUrklipp()
{
    if (gClipImage.size == 0)
        return;
    setTXTExt(sClipExt[1]);
    setTXTExt(sClipExt[3]);
    gSetAutoExt(sClipExt[sClipFormat]);
    int x1, y1, x2, y2;
    gHideMouse();
    gGetWindow();
    gShowClip(&x1, &y1, &x2, &y2);
    gInitFilhanterare("*.*", gClipName);
    gShowMouse();
    for (;;) {
        ritaFilDialog(sClipDialog);
        if (valjFil(sClipDialog) == 0)
            break;
        if (gCheckFilnamnOk(gFilhName, 0) == 0)
            continue;
        int result;
        switch (sClipFormat) {
        case 0: result = sparaFormat(SPARA_IMG, 0); break;
        case 1: result = sparaFormat(SPARA_IMG_TEXT, 0); break;
        case 2: result = sparaFormat(SPARA_PXB, gReadPXBitmap(x1, y1, x2, y2)); break;
        default: result = sparaFormat(SPARA_PXB_TEXT, gReadPXBitmap(x1, y1, x2, y2)); break;
        }
        if (result == 0) {
            kopieraNamn(gClipName, gFilhName);
            break;
        }
    }
    gHideMouse();
    gEndShowClip(x1, y1, x2, y2);
    gSuddaWorkDialog();
    gShowMouse();
}

// ==== [SECTION] File operations: raderaFil, skapaKatalog, raderaKatalog, filhanterare
//
// Each returns 1 when a message dialog covered the work dialog, 0 when it still stands.

int raderaFil()
{
    if (gFilhName[0] == '\0') {
        g1ValDialog(526, "Okej", "", DLG_ERROR);
        return 1;
    }
    char rubrik[kHostNamnLen];
    filRubrik(rubrik, gFilhName);
    if (g2ValDialog(522, "Radera", rubrik, DLG_WARNING) != 1)
        return 1;
    // unlink, not remove: a directory of that name is never taken away here.
    while (unlink(gFilhName) != 0)
        if (g2ValDialog(521, kNyttForsok, rubrik, DLG_ERROR) != 1)
            return 1;
    gReInitFilhanterare("*.*", "");
    return 1;
}

int skapaKatalog()
{
    if (gCheckFilnamnOk(gFilhName, 1) == 0)
        return 1;
    int tackt = 0;
    while (mkdir(gFilhName, 0777) != 0) {
        char rubrik[kHostNamnLen];
        filRubrik(rubrik, gFilhName);
        tackt = 1;
        if (g2ValDialog(523, kNyttForsok, rubrik, DLG_ERROR) != 1)
            return 1;
    }
    // A directory that cannot be entered stays in the list where it was made.
    bytKatalog(gFilhName);
    gInitFilhanterare("*.*", "");
    return tackt;
}

// Deletes the current directory from its parent. At the root there is no parent to go to,
// and removing the root fails like any directory that cannot be removed.
int raderaKatalog()
{
    char katalog[kHostPathLen];
    if (getcwd(katalog, sizeof katalog) == nullptr)
        return 0;
    const char* snedstreck = std::strrchr(katalog, '/');
    const char* namn = snedstreck != nullptr && snedstreck[1] != '\0' ? snedstreck + 1 : katalog;
    char rubrik[kHostNamnLen];
    filRubrik(rubrik, namn);
    if (g2ValDialog(524, "Radera", rubrik, DLG_WARNING) != 1)
        return 1;
    if (!bytKatalog(".."))
        return 1;
    while (rmdir(katalog) != 0) {
        if (g2ValDialog(525, kNyttForsok, rubrik, DLG_ERROR) != 1) {
            // Gone meanwhile: the parent stays current and the list shows it.
            if (!bytKatalog(katalog))
                gInitFilhanterare("*.*", "");
            return 1;
        }
    }
    gInitFilhanterare("*.*", "");
    return 1;
}

void filhanterare()
{
    gSetAutoExt("");
    gInitFilhanterare("*.*", "");
    int rita = 1;
    for (;;) {
        gHideMouse();
        if (rita) {
            gRitaWorkDialog("Filhanterare");
            gRitaKnappar(filhKnappar, FH_KNAPPAR);
        }
        gRitaFilhanterare();
        gShowMouse();
        int val = -1;
        while (val < 0) {
            switch (gCheckFilhanterare()) {
            case 1: val = FH_RADERA_FIL; break;
            case 2: val = FH_ATERGA; break;
            default: val = gCheckKnappar(filhKnappar, FH_KNAPPAR); break;
            }
        }
        switch (val) {
        case FH_SKAPA_KATALOG: rita = skapaKatalog(); break;
        case FH_RADERA_FIL: rita = raderaFil(); break;
        case FH_RADERA_KATALOG: rita = raderaKatalog(); break;
        default: gSuddaWorkDialog(); return;
        }
    }
}

// ==== [SECTION] Palette: hamtaPalett, sparaPalett

// One of the palette dialogs' messages, the file's name as its heading (none for 526).
int visaPalMeddelande(int nr, int typ)
{
    char rubrik[kHostNamnLen];
    filRubrik(rubrik, gFilhName);
    return g1ValDialog(nr, "Okej", nr == 526 ? "" : rubrik, typ);
}

// What "Hämta Palett" reads: the program's own PAL (with its blocks) or RGB, or one of the
// other programs' formats (PALFMT_GPL..); LADD_OKANT a name that tells none of them.
enum { LADD_EGEN_PAL = -1, LADD_EGEN_RGB = -2, LADD_OKANT = -3 };

int laddaTyp()
{
    if (lPalFormat == 0)
        return LADD_EGEN_PAL;
    if (lPalFormat == 1)
        return LADD_EGEN_RGB;
    const int fmt = gPalFmtFil(gFilhName);
    if (fmt != PALFMT_INGET)
        return fmt;
    // A .PAL file that is not a JASC palette is the program's own, damaged or not.
    if (gFilhName[0] == '\0' || gPalFmtExt(gFilhName) == PALFMT_JASC)
        return LADD_EGEN_PAL;
    return LADD_OKANT;
}

void hamtaPalett()
{
    gSetAutoExt("");
    gInitFilhanterare(lPalFilter[lPalFormat], gPalName);
    for (;;) {
        ritaFilDialog(lPalDialog);
        if (valjFil(lPalDialog) == 0)
            break;
        const int typ = laddaTyp();
        if (typ == LADD_OKANT) {
            visaPalMeddelande(PALFMT_OKANT, DLG_ERROR);
            continue;
        }
        // gPal holds the picture's own colours while a palette is read.
        const int pxLage = gPXBildColFunc;
        gSetPXBildColFunc(0, 0);
        int result = 0, antFarger = 0;
        if (!gOptions.getPalWarn ||
            g2ValDialog(typ == LADD_EGEN_PAL ? 515 : 516, "Okej", "", DLG_WARNING) == 1) {
            switch (typ) {
            case LADD_EGEN_PAL: result = gLoadPAL(gFilhName); break;
            case LADD_EGEN_RGB: result = gLoadRGB(gFilhName); break;
            default: result = gLoadPalFmt(typ, gFilhName, &antFarger); break;
            }
            if (result == 0)
                kopieraNamn(gPalName, gFilhName);
            else if (typ < 0)
                visaLaddFel(LADD_PAL, result);
            else
                visaPalMeddelande(result, DLG_ERROR);
        }
        gSetPXBildColFunc(pxLage, 1);
        // The note comes once the interface has its own colours back.
        if (result == 0 && antFarger > 256)
            visaPalMeddelande(PALFMT_KAPAD, DLG_INFO);
        if (result == 0)
            break;
    }
    gSuddaWorkDialog();
}

void sparaPalett()
{
    setTXTExt(sPalExt[2]);
    gSetAutoExt(sPalExt[sPalFormat]);
    gInitFilhanterare("*.*", gPalName);
    for (;;) {
        ritaFilDialog(sPalDialog);
        if (valjFil(sPalDialog) == 0)
            break;
        // The other programs' formats by the name's extension; no name at all is the name
        // check's to refuse.
        const int fmt = sPalFormat == SPAL_ANDRA ? gPalFmtExt(gFilhName) : PALFMT_INGET;
        if (sPalFormat == SPAL_ANDRA && fmt == PALFMT_INGET && gFilhName[0] != '\0') {
            visaPalMeddelande(PALFMT_OKANT, DLG_ERROR);
            continue;
        }
        if (gCheckFilnamnOk(gFilhName, 0) == 0)
            continue;
        // A stored palette carries the picture's own colours.
        const int pxLage = gPXBildColFunc;
        gSetPXBildColFunc(0, 0);
        const int result = sparaFormat(SPARA_PAL + sPalFormat, fmt);  // in the order of the radios
        if (result == 0)
            kopieraNamn(gPalName, gFilhName);
        gSetPXBildColFunc(pxLage, 0);
        if (result == 0)
            break;
    }
    gSuddaWorkDialog();
}

}  // namespace

// ==== [SECTION] Entry points: gFirstInitArkivThings, gInitArkivThings, gCheckArkivThings,
// gCheckArkivKeyb, gEnDisArkivClip, doArkivKnapp

void gFirstInitArkivThings()
{
    gSetClipHook(gEnDisArkivClip);
    lClipFormat = sClipFormat = lPalFormat = sPalFormat = 0;
    std::strcpy(lClipFilter[0], "*.IMG");
    std::strcpy(lClipFilter[1], "*.PXB");
    std::strcpy(lPalFilter[0], "*.PAL");
    std::strcpy(lPalFilter[1], "*.RGB");
    std::strcpy(lPalFilter[LPAL_ANDRA], "*.*");
    std::strcpy(sClipExt[0], ".IMG");
    std::strcpy(sClipExt[2], ".PXB");
    std::strcpy(sPalExt[0], ".PAL");
    std::strcpy(sPalExt[1], ".RGB");
    std::strcpy(sPalExt[SPAL_ANDRA], ".GPL");
    setTXTExt(sClipExt[1]);
    setTXTExt(sClipExt[3]);
    setTXTExt(sPalExt[2]);
    gClipName[0] = gPalName[0] = gImpExpName[0] = '\0';
}

void gInitArkivThings()
{
    satFonsterKnappar();
    gRitaKnappar(arkivKnapp, ARKIV_KNAPPAR);
}

void gCheckArkivThings() { doArkivKnapp(gCheckKnappar(arkivKnapp, ARKIV_KNAPPAR)); }

void gCheckArkivKeyb(int ext, int ch)
{
    if (ext)
        return;
    for (int i = 0; i < ARKIV_KNAPPAR; i++)
        if (ch == arkivTangent[i] || ch == arkivTangent[i] - 'A' + 'a') {
            doArkivKnapp(i);
            return;
        }
}

void gEnDisArkivClip(int enable)
{
    const uint8_t ena = enable != 0;
    gHideMouse();
    for (int nr : {ARKIV_SPARA_URKLIPP, ARKIV_EXPORTERA}) {
        if (arkivKnapp[nr].enabled == ena)
            continue;
        arkivKnapp[nr].enabled = ena;
        if (gMenyNr == kArkivMeny)
            ritaKnapp(&arkivKnapp[nr]);
    }
    gShowMouse();
}

void gEnDisArkivFonster()
{
    if (gMenyNr != kArkivMeny) {
        satFonsterKnappar();
        return;
    }
    gHideMouse();
    ritaFonsterKnappar();
    gShowMouse();
}

int gClipLaddFel(int pxb, int result) { return laddFelNr(pxb ? LADD_PXB : LADD_IMG, result); }

// The work dialogs cover the magnified view: its outline goes first, and undo would bring
// back a view the dialog has drawn over.
void doArkivKnapp(int nr)
{
    if (nr < 0 || nr >= ARKIV_KNAPPAR || !arkivKnapp[nr].enabled)
        return;
    gSuddaRKBkFuncs();
    gDisableUndo();
    if (gMouseTyp != MOUSE_NORMAL)
        gSetMouseTyp(MOUSE_NORMAL);
    switch (nr) {
    case ARKIV_NYTT_FONSTER: nyttFonster(); break;
    case ARKIV_STANG_FONSTER: stangFonster(); break;
    case ARKIV_HAMTA_URKLIPP: hamtaUrklipp(); break;
    case ARKIV_SPARA_URKLIPP: sparaUrklipp(); break;
    case ARKIV_FILHANTERARE: filhanterare(); break;
    case ARKIV_HAMTA_PALETT: hamtaPalett(); break;
    case ARKIV_SPARA_PALETT: sparaPalett(); break;
    case ARKIV_IMPORTERA: importera(); break;
    case ARKIV_EXPORTERA: exportera(); break;
    default: break;
    }
}
