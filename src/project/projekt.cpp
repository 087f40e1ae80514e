// projekt — the project menu "Projekt": the project record and its file, the flows that create,
// open, save and close the project, and the object dialogs around the project manager.
// Owns gProjekt, vldObj, PXFilName, projektKnapp, gFirstInitProjektThings, gInitProjektThings,
// gCheckProjektThings, gCheckProjektKeyb, gSaveSlutProjekt, gSaveSlutProjektTyst,
// gEnDisProjektClip, doProjektKnapp.
// Calls display/, ui/, palette/, edit/ (window, clip, undo, outline), files/ (formats, file
// manager, safefile), settings/ (config, options), project/prjhant, project/pxfil, common/.
#include "project/projekt.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/layout.h"
#include "common/misc.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/magnify.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "files/disk.h"
#include "files/filhant.h"
#include "files/safefile.h"
#include "palette/palette.h"
#include "palette/palpanel.h"
#include "project/pxfil.h"
#include "settings/config.h"
#include "ui/dialog.h"

// ==== [SECTION] State: gProjekt, gProjektFil, vldObj, PXFilName, projektKnapp

projektStruct gProjekt;
char gProjektFil[kHostPathLen];
objectStruct vldObj;
char PXFilName[kHostNamnLen];

knappStruct projektKnapp[PRJ_KNAPPAR] = {
    // x    y   len  text                    just typ ned ena mark akt auto
    {365, 287, 14, "\x99ppna Projekt",        0,   0,  0,  1,  0,   0,  0},
    {365, 307, 14, "St\x84ng Projekt",        0,   0,  0,  0,  0,   0,  0},
    {365, 327, 14, "Nytt Projekt",            0,   0,  0,  1,  0,   0,  0},
    {365, 367, 14, "Radera Objekt",           0,   0,  0,  0,  0,   0,  0},
    {494, 287, 14, "H\x84mta Objekt",         0,   0,  0,  0,  0,   0,  0},
    {494, 307, 14, "Spara Urklipp",           0,   0,  0,  0,  0,   0,  0},
    {494, 327, 14, "Spara Palett",            0,   0,  0,  0,  0,   0,  0},
    {494, 367, 14, "Skapa PX-Fil",            0,   0,  0,  0,  0,   0,  0},
};
static_assert(sizeof projektKnapp / sizeof projektKnapp[0] == PRJ_KNAPPAR);

namespace {

// Hot keys in button order, either case.
const char projektTangent[PRJ_KNAPPAR] = {'O', 'C', 'N', 'K', 'H', 'U', 'L', 'I'};

constexpr char kHeader[] = "PXPRJ";
constexpr char kOkej[] = "Okej";
constexpr char kNyttForsok[] = "Nytt F\x94rs\x94k";
constexpr int kRubrikTecken = 36;  // characters of a message dialog's subject line
constexpr int kFNameMax = (int)sizeof gProjekt.fName - 1;  // 12 characters

// Messages of the program's own for what the record cannot hold.
constexpr int kMedKatalogForLang = 1633;  // the directory's path does not fit
constexpr int kMedNamnForLangt = 1634;    // the file name does not fit

enum { INT_ERR_VALTYP = 66, INT_ERR_OBJTYP = 88, INT_ERR_HAMTAFEL = 89, INT_ERR_KNAPP = 100 };

// The header line above the image window.
constexpr int kNamnX = 362, kNamnY = 7, kNamnX2 = 578, kNamnY2 = 14;

const objectStruct kTomtObj = {"", kPrjIngenTyp, 0};

// ==== [SECTION] Helpers: satEnabled, hostRubrik, kopiera, hamtaKatalog, filKatalog, arKatalog,
// vanligtNamn, absolutKatalog, ritaText

// Sets a button's enabled state and redraws it when that changes.
void satEnabled(knappStruct* k, int ena)
{
    if (k->enabled == (ena != 0))
        return;
    k->enabled = ena != 0;
    ritaKnapp(k);
}

// A host name as the subject line of a message dialog.
void hostRubrik(char* dst, const char* namn)
{
    gHostTillCP437(dst, kHostNamnLen, namn);
    gKortaNamn(dst, kRubrikTecken);
}

// Copies text into a record field of fieldLen bytes, zero-filling the rest; 1 when it fits.
int kopiera(char* field, int fieldLen, const char* text)
{
    std::memset(field, 0, (size_t)fieldLen);
    if (std::strlen(text) >= (size_t)fieldLen)
        return 0;
    std::memcpy(field, text, std::strlen(text));
    return 1;
}

// The current directory as a project directory, "/" appended unless it ends with one (the
// root); 0 when it does not fit the record.
int hamtaKatalog(char* dst)
{
    char cwd[kHostPathLen];
    if (getcwd(cwd, sizeof cwd) == nullptr)
        return 0;
    const size_t n = std::strlen(cwd);
    if (n == 0 || cwd[n - 1] != '/') {
        if (n + 1 >= sizeof cwd)
            return 0;
        cwd[n] = '/';
        cwd[n + 1] = '\0';
    }
    return kopiera(dst, (int)sizeof gProjekt.path, cwd);
}

// The directory of the file fName (a name in the current directory, or a path) as a project
// directory; 0 when it cannot be found or does not fit the record.
int filKatalog(char* dst, const char* fName)
{
    const char* snedstreck = std::strrchr(fName, '/');
    if (snedstreck == nullptr)
        return hamtaKatalog(dst);
    char katalog[kHostPathLen], upplost[PATH_MAX];
    std::snprintf(katalog, sizeof katalog, "%.*s", (int)(snedstreck - fName) + 1, fName);
    if (realpath(katalog, upplost) == nullptr)
        return 0;
    const size_t n = std::strlen(upplost);
    if (n + 2 > sizeof upplost)
        return 0;
    if (upplost[n - 1] != '/')
        std::strcat(upplost, "/");
    return kopiera(dst, (int)sizeof gProjekt.path, upplost);
}

bool arKatalog(const char* path)
{
    struct stat st;
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

// A project file's name as the record keeps it: a plain name of at most 12 characters, no
// directory in it.
bool vanligtNamn(const char* namn)
{
    return namn[0] != '\0' && std::strlen(namn) <= (size_t)kFNameMax &&
           std::strchr(namn, '/') == nullptr && std::strcmp(namn, ".") != 0 &&
           std::strcmp(namn, "..") != 0;
}

// A project directory as a record may hold it: absolute, in host form ("/...") or as the
// program wrote it on DOS ("C:\...").
bool absolutKatalog(const char* path)
{
    const bool enhet = ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                       path[1] == ':' && (path[2] == '\\' || path[2] == '/');
    return path[0] == '/' || enhet;
}

void ritaText(int x, int y, const char* text)
{
    setcolor(0);
    outtextxy(x, y, text);
}

// ==== [SECTION] Menu state: enDisProjekt, ritaProjektKnappar, skrivProjektNamn, suddaProjektNamn

// Open project (1): open and new are off, the object functions on, "Spara Urklipp" with a clip.
// No project (0): only open and new. Draws nothing.
void enDisProjekt(int enDis)
{
    for (int i = 0; i < PRJ_KNAPPAR; i++)
        projektKnapp[i].enabled = enDis != 0;
    projektKnapp[PRJ_OPPNA].enabled = enDis == 0;
    projektKnapp[PRJ_NYTT].enabled = enDis == 0;
    projektKnapp[PRJ_SPARA_URKLIPP].enabled = enDis != 0 && gClipImage.size > 0;
}

void ritaProjektKnappar() { gRitaKnappar(projektKnapp, PRJ_KNAPPAR); }

void suddaProjektNamn()
{
    gHideMouse();
    setfillstyle(SOLID_FILL, 0);
    bar(kNamnX, kNamnY, kNamnX2, kNamnY2);
    gShowMouse();
}

void skrivProjektNamn()
{
    char rad[40];
    std::snprintf(rad, sizeof rad, "Projekt: %s", gProjekt.name);
    gHideMouse();
    suddaProjektNamn();
    setcolor(255);
    outtextxy(kNamnX, kNamnY, rad);
    gShowMouse();
}

// A project was opened or created: its name shown, the menu switched, no current object, the
// manager at the root box with nothing marked.
void doNyttProjektThings()
{
    skrivProjektNamn();
    enDisProjekt(1);
    ritaProjektKnappar();
    vldObj = kTomtObj;
    gInitNyPrjhanterare();
}

}  // namespace

// ==== [SECTION] Project file: saveProjekt, lasProjektFil, loadProjekt

namespace {

// The project file written once, without a word: 0, 1 cannot be created, 2 not completely
// written. Always the file the project was opened from or created as: what the record names
// is only a record, which a file from elsewhere may have filled with anything.
int skrivProjektFil()
{
    const char* path = gProjektFil;
    FILE* f = path[0] != '\0' ? gCreateFile(path) : nullptr;
    if (f == nullptr)
        return 1;
    char head[kPrjHeadLen];
    gSetHeader(head, kHeader);
    const bool ok = fwrite(head, 1, sizeof head, f) == sizeof head &&
                    fwrite(&gProjekt, 1, sizeof gProjekt, f) == sizeof gProjekt;
    // gSaveConfig ends the stream itself; a failed stream is ended here.
    if (!ok)
        gCommitFile(f, 0);
    return !ok || gSaveConfig(f) != 0 ? 2 : 0;
}

}  // namespace

int saveProjekt(int valTyp)
{
    if (valTyp < 0 || valTyp > 2)
        gDoIntError(INT_ERR_VALTYP);
    for (;;) {
        gHideMouse();
        const int fel = skrivProjektFil();
        gShowMouse();
        if (fel == 0)
            return 0;
        // The safe writer leaves no partial file: a previous project file stays as it was.
        char rubrik[kHostNamnLen];
        hostRubrik(rubrik, gProjekt.fName);
        int svar;
        switch (valTyp) {
        case 0: svar = g2ValDialog(fel == 1 ? 1601 : 1602, kNyttForsok, rubrik, DLG_ERROR); break;
        case 1:
            svar = g3ValDialog(fel == 1 ? 1603 : 1604, kNyttForsok, "Forts\x84tt", rubrik, DLG_ERROR);
            break;
        default:
            svar = g3ValDialog(fel == 1 ? 1612 : 1613, kNyttForsok, "Avsluta", rubrik, DLG_ERROR);
            break;
        }
        if (svar == 2)
            return 0;
        if (svar != 1)
            return fel;
    }
}

int lasProjektFil(const char* fName, projektStruct* prj)
{
    FILE* f = gOpenFile(fName);
    if (f == nullptr)
        return 1608;
    char head[kPrjHeadLen];
    projektStruct p;
    int fel = 0;
    if (fread(head, 1, sizeof head, f) != sizeof head)
        fel = 1609;
    else if (gCheckHeader(head, kHeader) != 0)
        fel = 1610;
    else if (fread(&p, 1, sizeof p, f) != sizeof p)
        fel = 1609;
    if (fel != 0) {
        fclose(f);
        return fel;
    }

    // The record's own file name and directory must be what this program writes: a plain
    // name, an absolute directory, each ending inside its field. Anything else is a damaged
    // file, or one made to send the program's writing elsewhere.
    if (std::memchr(p.fName, '\0', sizeof p.fName) == nullptr || !vanligtNamn(p.fName) ||
        std::memchr(p.path, '\0', sizeof p.path) == nullptr || !absolutKatalog(p.path)) {
        fclose(f);
        return 1610;
    }
    p.name[sizeof p.name - 1] = '\0';
    for (uint8_t& flagga : p.filter)
        flagga = flagga != 0;
    const size_t n = std::strlen(p.path);
    // A project directory that has moved, or one of DOS: its files are beside the project
    // file now.
    if (p.path[0] != '/' || p.path[n - 1] != '/' || !arKatalog(p.path)) {
        if (filKatalog(p.path, fName) == 0) {
            fclose(f);
            return kMedKatalogForLang;
        }
    }
    // The record takes the name of the file it was read from, the file it is saved to.
    const char* egetNamn = std::strrchr(fName, '/') != nullptr ? std::strrchr(fName, '/') + 1 : fName;
    if (vanligtNamn(egetNamn))
        kopiera(p.fName, (int)sizeof p.fName, egetNamn);
    if (gLoadConfig(f) != 0)
        return 1609;
    *prj = p;
    return 0;
}

int loadProjekt()
{
    char rubrik[kHostNamnLen];
    hostRubrik(rubrik, gFilhName);
    if (gFilhName[0] == '\0') {
        g1ValDialog(1632, kOkej, "", DLG_ERROR);
        return 1632;
    }
    // The project is saved to the file it is read from, so its name must fit the record.
    char fil[kHostPathLen];
    int fel = 0;
    if (!vanligtNamn(gFilhName))
        fel = kMedNamnForLangt;
    else if (getcwd(fil, sizeof fil) == nullptr ||
             std::strlen(fil) + 1 + std::strlen(gFilhName) >= sizeof fil)
        fel = 1608;
    else
        std::snprintf(fil + std::strlen(fil), sizeof fil - std::strlen(fil), "%s%s",
                      fil[1] != '\0' ? "/" : "", gFilhName);
    gHideMouse();
    projektStruct p;
    if (fel == 0)
        fel = lasProjektFil(gFilhName, &p);
    if (fel == 0) {
        gProjekt = p;
        std::memcpy(gProjektFil, fil, sizeof fil);
        gJusteraPalBtn();
        for (int i = 0; i < 256; i++)
            gSetRGB(i, gPal[i]);
        gRitaPalBtn();
        gRitaNyPalUsed();
        gSetBlockNr(gPalUsedBlockNr);
        setcolor(gBCol);
        setwritemode(0xF8);
        setwritemode(0x98);
    }
    gShowMouse();
    if (fel != 0)
        g1ValDialog(fel, kOkej, rubrik, DLG_ERROR);
    return fel;
}

namespace {

// ==== [SECTION] Project flows: nyttProjekt, openProjekt, closeProjekt

enum { NP_SKAPA, NP_AVBRYT, NP_KNAPPAR };
knappStruct npKnapp[NP_KNAPPAR] = {
    // x    y   len  text                    just typ ned ena mark akt auto
    {236, 321, 13, "Skapa Projekt",           1,   0,  0,  1,  0,   0,  0},
    {175, 321,  6, "Avbryt",                  1,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof npKnapp / sizeof npKnapp[0] == NP_KNAPPAR);

char npNamn[sizeof gProjekt.name];
editStruct npEdit[1] = {{140, 257, 16, npNamn, 1, -1}};

void ritaNyttProjekt()
{
    gProjekt.projekt = 0;
    gHideMouse();
    gRitaWorkDialog("Nytt Projekt");
    gRitaFilhanterare();
    gRitaKnappar(npKnapp, NP_KNAPPAR);
    gRitaEditRutor(npEdit, 1);
    gRitaEditTexter(npEdit, 1);
    ritaText(npEdit[0].x - 103, npEdit[0].y + 4, "Projekt Namn:");
    gShowMouse();
}

// The record of a new project in the current directory named gFilhName; 0 when the record
// cannot hold the directory or the name (the message has been shown).
int skapaProjekt()
{
    projektStruct p = {};
    if (hamtaKatalog(p.path) == 0) {
        g1ValDialog(kMedKatalogForLang, kOkej, "", DLG_ERROR);
        return 0;
    }
    char fil[kHostPathLen];
    std::snprintf(fil, sizeof fil, "%s%s", p.path, gFilhName);
    if (kopiera(p.fName, (int)sizeof p.fName, gFilhName) == 0) {
        char rubrik[kHostNamnLen];
        hostRubrik(rubrik, gFilhName);
        g1ValDialog(kMedNamnForLangt, kOkej, rubrik, DLG_ERROR);
        return 0;
    }
    kopiera(p.name, (int)sizeof p.name, npNamn);
    p.nextNr[0] = 1;
    for (uint8_t& flagga : p.filter)
        flagga = 1;
    if (gCheckFilnamnOk(p.fName, 0) == 0)
        return 0;
    p.projekt = 1;
    gProjekt = p;
    std::memcpy(gProjektFil, fil, sizeof fil);
    if (saveProjekt(0) == 0)
        return 1;
    gProjekt.projekt = 0;
    return 0;
}

void nyttProjekt()
{
    gSetAutoExt(".PRJ");
    gInitFilhanterare("*.*", "");
    std::snprintf(npNamn, sizeof npNamn, "Namnl\x94st Projekt");
    for (;;) {
        ritaNyttProjekt();
        int val = -1;
        while (val < 0) {
            switch (gCheckFilhanterare()) {
            case 1: val = NP_SKAPA; break;
            case 2: val = NP_AVBRYT; break;
            default: break;
            }
            if (val < 0)
                val = gCheckKnappar(npKnapp, NP_KNAPPAR);
            if (val < 0 && gCheckEditRutor(npEdit, 1) == 0)
                while (gEdit(&npEdit[0]) != 0) {
                }
        }
        if (val == NP_AVBRYT || skapaProjekt() == 1)
            break;
    }
    gSuddaWorkDialog();
    if (gProjekt.projekt == 1)
        doNyttProjektThings();
}

enum { OP_AVBRYT, OP_OPPNA, OP_KNAPPAR };
knappStruct opKnapp[OP_KNAPPAR] = {
    {231, 321,  6, "Avbryt",                  1,   0,  0,  1,  0,   0,  0},
    {292, 321,  6, "\x99ppna",                1,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof opKnapp / sizeof opKnapp[0] == OP_KNAPPAR);

void openProjekt()
{
    gSetAutoExt("");
    gInitFilhanterare("*.PRJ", "");
    for (;;) {
        gProjekt.projekt = 0;
        gHideMouse();
        gRitaWorkDialog("\x99ppna Projekt");
        gRitaFilhanterare();
        gRitaKnappar(opKnapp, OP_KNAPPAR);
        gShowMouse();
        int val = -1;
        while (val < 0) {
            switch (gCheckFilhanterare()) {
            case 1: val = OP_OPPNA; break;
            case 2: val = OP_AVBRYT; break;
            default: val = gCheckKnappar(opKnapp, OP_KNAPPAR); break;
            }
        }
        if (val == OP_AVBRYT) {
            gFilhName[0] = '\0';
            break;
        }
        // The file's palette has the picture's colours in the shared entries.
        const int pxLage = gPXBildColFunc;
        gSetPXBildColFunc(0, 0);
        int fel = 0;
        const bool avbrutet =
            gOptions.openPrjWarn && g2ValDialog(1607, kOkej, "", DLG_WARNING) != 1;
        if (!avbrutet)
            fel = loadProjekt();
        gSetPXBildColFunc(pxLage, 1);
        if (avbrutet || fel == 0)
            break;
    }
    gSuddaWorkDialog();
    if (gProjekt.projekt == 1)
        doNyttProjektThings();
}

void closeProjekt()
{
    if (gProjekt.projekt == 1 && saveProjekt(1) == 0) {
        gProjekt.projekt = 0;
        enDisProjekt(0);
        ritaProjektKnappar();
        suddaProjektNamn();
    }
    gSuddaWorkDialog();
}

// ==== [SECTION] Object dialogs, common: ritaObjDialog, objRubrik, laggTillObjekt

void ritaObjDialog(const char* rubrik, knappStruct* knapp, int antKnapp)
{
    gHideMouse();
    gRitaWorkDialog(rubrik);
    gRitaPrjhanterare();
    gRitaKnappar(knapp, antKnapp);
    gShowMouse();
}

const char* objRubrik() { return gPrjhObject.name; }

// gAddObject with its failures reported and retried: 0 the entry is there (nr and gPrjhPath
// name its file), else the failure the user gave up on (-1: overwriting refused).
int laggTillObjekt()
{
    for (;;) {
        const int r = gAddObject();
        int nr = 0;
        switch (r) {
        case 0: return 0;
        case -1: return -1;
        case 1: nr = 1605; break;
        case 2: nr = 1606; break;
        case 3: nr = 1614; break;
        case 4: nr = 1615; break;
        case 5: g1ValDialog(1631, kOkej, "", DLG_ERROR); return 5;
        default: return r;
        }
        if (g2ValDialog(nr, kNyttForsok, objRubrik(), DLG_ERROR) != 1)
            return r;
    }
}

// ==== [SECTION] Radera Objekt: raderaObj, raderaObjShown, raderaPrjKat, raderaObjekt

enum { RO_RADERA, RO_LISTADE, RO_KARTONG, RO_ATERGA, RO_KNAPPAR };
knappStruct roKnapp[RO_KNAPPAR] = {
    // x    y   len  text                    just typ ned ena mark akt auto
    { 37, 242, 16, "Radera",                  0,   0,  0,  1,  0,   0,  0},
    { 37, 262, 16, "Radera listade",          0,   0,  0,  1,  0,   0,  0},
    { 37, 282, 16, "Radera Kartongen",        0,   0,  0,  1,  0,   0,  0},
    {292, 321,  6, "\x8fterg\x86",            1,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof roKnapp / sizeof roKnapp[0] == RO_KNAPPAR);

void raderaObj()
{
    if (gPrjhObject.name[0] == '\0') {
        g1ValDialog(1631, kOkej, "", DLG_ERROR);
        return;
    }
    if (gCheckNameExist() == 0) {
        g1ValDialog(1623, kOkej, objRubrik(), DLG_ERROR);
        return;
    }
    char namn[sizeof gPrjhObject.name];
    std::memcpy(namn, gPrjhObject.name, sizeof namn);
    if (g2ValDialog(1625, "Radera", namn, DLG_WARNING) != 1)
        return;
    int svar;
    do {
        svar = 0;
        // Gone already: another program that has the project open deleted it meanwhile.
        const int r = gRaderaObject();
        if (r == 0 || r == 3) {
            gPrjhObject = kTomtObj;
        } else {
            svar = g2ValDialog(1627, kNyttForsok, namn, DLG_ERROR);
        }
        // A failed rewrite took the entry out in memory only: reading the box brings it back.
        gReInitPrjhanterare(gPrjhObject);
    } while (svar == 1);
}

void raderaObjShown()
{
    if (g2ValDialog(1630, "Radera", "", DLG_WARNING) != 1)
        return;
    int svar;
    do {
        svar = 0;
        if (gRaderaObjectShown() == 0)
            gPrjhObject = kTomtObj;
        else
            svar = g2ValDialog(1629, kNyttForsok, "", DLG_ERROR);
        gReInitPrjhanterare(gPrjhObject);
    } while (svar == 1);
}

// Deletes the current box from its parent; only an empty box goes.
void raderaPrjKat()
{
    const objectStruct minne = gPrjhObject;
    char kat[sizeof gPrjhObject.name];
    gGetKartongName(kat);
    if (g2ValDialog(1626, "Radera", kat, DLG_WARNING) != 1)
        return;
    const int ant = gGetAntObjects();
    gPrevKartong();
    gPrjhObject = kTomtObj;
    std::memcpy(gPrjhObject.name, kat, sizeof kat);
    gPrjhObject.typ = PRJ_KARTONG;
    int raderad = 0;
    if (gCheckNameExist() == 1) {
        int svar;
        do {
            svar = 0;
            if (ant == 0 && gRaderaObject() == 0) {
                gPrjhObject = kTomtObj;
                raderad = 1;
            } else {
                svar = g2ValDialog(1628, kNyttForsok, kat, DLG_ERROR);
            }
            gReInitPrjhanterare(gPrjhObject);
        } while (svar == 1);
    }
    if (raderad == 0) {
        gBytKartong(kat);
        gInitPrjhanterare(minne);
    }
}

void raderaObjekt()
{
    gInitPrjhanterare(vldObj);
    for (;;) {
        roKnapp[RO_LISTADE].enabled = gAntObjShown > 0;
        roKnapp[RO_KARTONG].enabled = gKartongNr != 0;
        ritaObjDialog("Radera Objekt", roKnapp, RO_KNAPPAR);
        int val = -1;
        while (val < 0) {
            switch (gCheckPrjhanterare()) {
            case 1: val = RO_RADERA; break;
            case 2: val = RO_ATERGA; break;
            default: break;
            }
            if (val >= 0)
                break;
            gHideMouse();
            satEnabled(&roKnapp[RO_LISTADE], gAntObjShown > 0);
            satEnabled(&roKnapp[RO_KARTONG], gKartongNr != 0);
            gShowMouse();
            val = gCheckKnappar(roKnapp, RO_KNAPPAR);
        }
        switch (val) {
        case RO_RADERA: raderaObj(); break;
        case RO_LISTADE: raderaObjShown(); break;
        case RO_KARTONG: raderaPrjKat(); break;
        default: gSuddaWorkDialog(); return;
        }
    }
}

// ==== [SECTION] Hämta Objekt: sparaMinne, aterstallMinne, visaObjekt, hamtaObj, getObjekt

enum { HO_HAMTA, HO_PXFARGER, HO_AVBRYT, HO_OKEJ, HO_KNAPPAR };
knappStruct hoKnapp[HO_KNAPPAR] = {
    // x    y   len  text                    just typ ned ena mark akt auto
    { 37, 242, 12, "H\x84mta Objekt",         1,   0,  0,  1,  0,   0,  0},
    {248, 242,  9, "PX F\x84rger",            0,   1,  0,  1,  0,   0,  1},
    {231, 321,  6, "Avbryt",                  1,   0,  0,  1,  0,   0,  0},
    {292, 321,  6, "Okej",                    1,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof hoKnapp / sizeof hoKnapp[0] == HO_KNAPPAR);

constexpr int kInfoX1 = 37, kInfoY1 = 262, kInfoX2 = 348, kInfoY2 = 316, kInfoTextX = 42;

// What "Avbryt" brings back: the current object, the palette with the picture's own colours of
// the shared entries, the blocks, the mouse-button colours, the background colour and the
// PX Färger mode.
struct hamtaMinneStruct {
    objectStruct obj;
    palStruct pal[256];
    fargerStruct bild[4];
    palUsedBlockStruct block[16];
    uint8_t antBlock, blockNr;
    int16_t palBtn[3];
    int16_t bCol;
    int16_t pxLage;
};
hamtaMinneStruct hamtaMinne;

void sparaMinne()
{
    hamtaMinneStruct& m = hamtaMinne;
    m.obj = vldObj;
    std::memcpy(m.pal, gPal, sizeof m.pal);
    std::memcpy(m.bild, bildFarger, sizeof m.bild);
    std::memcpy(m.block, gPalUsedBlock, sizeof m.block);
    m.antBlock = gAntPalUsedBlock;
    m.blockNr = gPalUsedBlockNr;
    std::memcpy(m.palBtn, gPalBtn, sizeof m.palBtn);
    m.bCol = gBCol;
    m.pxLage = gPXBildColFunc;
    gGetWindow();
    gSaveClip();
}

void aterstallMinne()
{
    const hamtaMinneStruct& m = hamtaMinne;
    vldObj = m.obj;
    gRestoreClip();
    gCopyAllPalett(gPal, m.pal);
    std::memcpy(bildFarger, m.bild, sizeof m.bild);
    gSetPXBildColFunc(m.pxLage, 1);
    std::memcpy(gPalUsedBlock, m.block, sizeof m.block);
    gAntPalUsedBlock = m.antBlock;
    std::memcpy(gPalBtn, m.palBtn, sizeof m.palBtn);
    gBCol = m.bCol;
    gSetBlockNr(m.blockNr);
    gRitaPalBtn();
}

void ritaInfoPanel()
{
    gHideMouse();
    gRitaDialog(kInfoX1, kInfoY1, kInfoX2, kInfoY2);
    gShowMouse();
}

void suddaWinArea()
{
    gHideMouse();
    setfillstyle(SOLID_FILL, 0);
    bar(kWinX1, kWinY1, kWinX2, kWinY2);
    gShowMouse();
}

void ritaHamtaDialog()
{
    hoKnapp[HO_PXFARGER].markerad = gPXBildColFunc == 1;
    ritaObjDialog("H\x84mta Objekt", hoKnapp, HO_KNAPPAR);
    ritaInfoPanel();
    suddaWinArea();
}

// The fetched object in the info panel, and the clip or the palette in the window area.
void visaObjekt()
{
    const objectStruct& o = gPrjhObject;
    char rad[64];
    gHideMouse();
    ritaInfoPanel();
    std::snprintf(rad, sizeof rad, "     Namn: %s", o.name);
    ritaText(kInfoTextX, 267, rad);
    std::snprintf(rad, sizeof rad, "      Typ: %s", o.typ < PRJ_TYPER ? gPrjTyperTxt[o.typ] : "");
    ritaText(kInfoTextX, 277, rad);
    if (o.typ == PRJ_IMG || o.typ == PRJ_PXB) {
        std::snprintf(rad, sizeof rad, "X,Y L\x84ngd: %u,%u pixlar", gClipImage.xLen,
                      gClipImage.yLen);
        ritaText(kInfoTextX, 287, rad);
        std::snprintf(rad, sizeof rad, "  Storlek: %u bytes", gClipImage.size);
        ritaText(kInfoTextX, 297, rad);
        int x1, y1, x2, y2;
        gShowClip(&x1, &y1, &x2, &y2);
    } else {
        suddaWinArea();
        for (int r = 0; r < 16; r++)
            for (int c = 0; c < 16; c++) {
                setfillstyle(SOLID_FILL, 16 * r + c);
                bar(369 + 15 * c, 27 + 15 * r, 381 + 15 * c, 39 + 15 * r);
            }
    }
    gShowMouse();
}

// The message of each reader result 1..7 (0 none), by the object's kind: IMG, PXB, palettes.
const int16_t hamtaFel[3][8] = {
    {0, 1619, 1620, 1621, 1622, 0, 0, 0},
    {0, 1619, 1620, 1621, 1622, 1624, 0, 520},
    {0, 1619, 1620, 1622, 0, 0, 0, 0},
};
static_assert(kPXBFelHeader == 7, "the PXB row ends with the bad extra header");

// Loads the named object; 1 when it is shown, 0 when a message covered the dialog.
int hamtaObj()
{
    if (gPrjhObject.name[0] == '\0') {
        g1ValDialog(1631, kOkej, "", DLG_ERROR);
        return 0;
    }
    if (gCheckNameExist() == 0) {
        g1ValDialog(1623, kOkej, objRubrik(), DLG_ERROR);
        return 0;
    }
    gSetPrjhPath(gPrjhObject);
    const int typ = gPrjhObject.typ;
    // A clip reader that fails part-way leaves the clip as it was before this fetch: the free
    // undo buffer holds a copy meanwhile.
    const imageClipStruct klipp = gClipImage;
    if (typ == PRJ_IMG || typ == PRJ_PXB)
        std::memcpy(gUndoImagePtr, gClipImage.ptr, gClipImage.size);
    int r;
    switch (typ) {
    case PRJ_IMG: r = gLoadIMG(gPrjhPath); break;
    case PRJ_PXB: r = gLoadPXB(gPrjhPath, 0); break;
    case PRJ_RGB:
    case PRJ_PAL: {
        const int pxLage = gPXBildColFunc;
        gSetPXBildColFunc(0, 0);
        r = typ == PRJ_RGB ? gLoadRGB(gPrjhPath) : gLoadPAL(gPrjhPath);
        gSetPXBildColFunc(pxLage, 1);
        break;
    }
    default: gDoIntError(INT_ERR_OBJTYP);
    }
    if (r == 0) {
        vldObj = gPrjhObject;
        visaObjekt();
        return 1;
    }
    if (typ == PRJ_IMG || typ == PRJ_PXB) {
        gClipImage = klipp;
        std::memcpy(gClipImage.ptr, gUndoImagePtr, gClipImage.size);
    }
    const int rad = typ == PRJ_IMG ? 0 : typ == PRJ_PXB ? 1 : 2;
    const int nr = r > 0 && r < 8 ? hamtaFel[rad][r] : 0;
    if (nr == 0)
        gDoIntError(INT_ERR_HAMTAFEL);
    g1ValDialog(nr, kOkej, objRubrik(), DLG_ERROR);
    return 0;
}

void bytPXFarger()
{
    gSetPXBildColFunc(hoKnapp[HO_PXFARGER].markerad, 1);
}

void getObjekt()
{
    sparaMinne();
    gInitPrjhanterare(vldObj);
    int rita = 1, val = -1;
    while (val != HO_OKEJ && val != HO_AVBRYT) {
        if (rita)
            ritaHamtaDialog();
        rita = 0;
        val = -1;
        switch (gCheckPrjhanterare()) {
        case 1: val = HO_HAMTA; break;
        case 2: val = HO_AVBRYT; break;
        case 3:
            hoKnapp[HO_PXFARGER].markerad = !hoKnapp[HO_PXFARGER].markerad;
            gHideMouse();
            ritaKnapp(&hoKnapp[HO_PXFARGER]);
            gShowMouse();
            bytPXFarger();
            break;
        default: val = gCheckKnappar(hoKnapp, HO_KNAPPAR); break;
        }
        switch (val) {
        case HO_HAMTA: rita = hamtaObj() == 0; break;
        case HO_PXFARGER: bytPXFarger(); break;
        case HO_AVBRYT: aterstallMinne(); break;
        default: break;
        }
    }
    gHideMouse();
    gRitaWindow();
    gSuddaWorkDialog();
    if (gClipImage.size > 0)
        gEnableKlistra();
    else
        gDisableKlistra();
    gRitaPXColKnapp();
    gShowMouse();
}

// ==== [SECTION] Spara Urklipp, Spara Palett: sparaObj, sparaUrklipp, sparaPalett

enum { SO_FORMAT1, SO_FORMAT2, SO_AVBRYT, SO_SPARA, SO_KNAPPAR };
knappStruct suKnapp[SO_KNAPPAR] = {
    // x    y   len  text                    just typ ned ena mark akt auto
    { 37, 242, 14, "BGI-Image",               0,   2,  0,  1,  0,   0,  1},
    { 37, 262, 14, "PX-Bitmap",               0,   2,  0,  1,  0,   0,  1},
    {231, 321,  6, "Avbryt",                  1,   0,  0,  1,  0,   0,  0},
    {292, 321,  6, "Spara",                   1,   0,  0,  1,  0,   0,  0},
};
knappStruct spKnapp[SO_KNAPPAR] = {
    { 37, 242, 14, "RGB-Palett",              0,   2,  0,  1,  0,   0,  1},
    { 37, 262, 14, "PX-Palett",               0,   2,  0,  1,  0,   0,  1},
    {231, 321,  6, "Avbryt",                  1,   0,  0,  1,  0,   0,  0},
    {292, 321,  6, "Spara",                   1,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof suKnapp / sizeof suKnapp[0] == SO_KNAPPAR);
static_assert(sizeof spKnapp / sizeof spKnapp[0] == SO_KNAPPAR);

// The clip's rectangle on the screen while "Spara Urklipp" shows it.
int klippX1, klippY1, klippX2, klippY2;

// Writes the object file of gPrjhPath in the format typ; 0, 1 cannot create, 2 short write.
int skrivObjekt(int typ)
{
    switch (typ) {
    case PRJ_IMG: return gSaveIMG(gPrjhPath);
    case PRJ_PXB: return gSavePXB(gReadPXBitmap(klippX1, klippY1, klippX2, klippY2), gPrjhPath);
    case PRJ_RGB:
    case PRJ_PAL: {
        // A stored palette carries the picture's own colours.
        const int pxLage = gPXBildColFunc;
        gSetPXBildColFunc(0, 0);
        const int r = typ == PRJ_RGB ? gSaveRGB(gPrjhPath) : gSavePAL(gPrjhPath);
        gSetPXBildColFunc(pxLage, 0);
        return r;
    }
    default: gDoIntError(INT_ERR_OBJTYP);
    }
}

// The prepared object's file, written complete before the entry that names it, so that no
// entry ever names a missing or half-written file: 0, or the message of the failure.
int skrivObjektFil(int typ)
{
    switch (gBeginObjectFile()) {
    case 0: break;
    case 1: return 1605;
    default: return 1611;
    }
    const int r = skrivObjekt(typ);
    const int fel = gEndObjectFile(r == 0);
    if (r != 0)
        return r == 1 ? 1611 : 1616;
    return fel == 0 ? 0 : fel == 3 ? 1614 : 1606;
}

// Adds the named object of type typ to the box with its file; 1 saved, 0 not (the dialog must
// be drawn again). An existing object that was to be replaced keeps its file when the new one
// fails: the safe writer replaces a file only once all of it was written.
int sparaObj(int typ)
{
    gPrjhObject.typ = (uint8_t)typ;
    if (laggTillObjekt() != 0) {
        gReInitPrjhanterare(gPrjhObject);
        return 0;
    }
    int med;
    while ((med = skrivObjektFil(typ)) != 0)
        if (g2ValDialog(med, kNyttForsok, objRubrik(), DLG_ERROR) != 1)
            break;
    if (med == 0)
        vldObj = gPrjhObject;
    gReInitPrjhanterare(gPrjhObject);
    return med == 0;
}

// The dialog of both save functions: format radios typ0 and typ0 + 1, "Avbryt", "Spara".
void sparaDialog(const char* rubrik, knappStruct* knapp, int typ0)
{
    int format = vldObj.typ == typ0 || vldObj.typ == typ0 + 1 ? vldObj.typ : typ0;
    gInitPrjhanterare(vldObj);
    for (;;) {
        knapp[SO_FORMAT1].markerad = format == typ0;
        knapp[SO_FORMAT2].markerad = format == typ0 + 1;
        ritaObjDialog(rubrik, knapp, SO_KNAPPAR);
        int val = -1;
        while (val != SO_SPARA && val != SO_AVBRYT) {
            switch (gCheckPrjhanterare()) {
            case 1: val = SO_SPARA; break;
            case 2: val = SO_AVBRYT; break;
            default: val = gCheckKnappar(knapp, SO_KNAPPAR); break;
            }
            if (val == SO_FORMAT1 || val == SO_FORMAT2)
                format = typ0 + val - SO_FORMAT1;
        }
        if (val == SO_AVBRYT) {
            gPrjhObject.name[0] = '\0';
            return;
        }
        if (sparaObj(format) == 1)
            return;
    }
}

void sparaUrklipp()
{
    if (gClipImage.size == 0)
        return;
    gHideMouse();
    gGetWindow();
    gShowClip(&klippX1, &klippY1, &klippX2, &klippY2);
    gShowMouse();
    sparaDialog("Spara Urklipp", suKnapp, PRJ_IMG);
    gHideMouse();
    gEndShowClip(klippX1, klippY1, klippX2, klippY2);
    gSuddaWorkDialog();
    gShowMouse();
}

void sparaPalett()
{
    sparaDialog("Spara Palett", spKnapp, PRJ_RGB);
    gSuddaWorkDialog();
}

// ==== [SECTION] Skapa PX-Fil: markeraPXFiler, filnamnPXFiler, skapaPXFil

enum { MP_TOGGLA, MP_MARKERA, MP_AVMARKERA, MP_AVMARKERA_ALLA, MP_SKAPA, MP_AVBRYT, MP_KNAPPAR };
knappStruct mpKnapp[MP_KNAPPAR] = {
    // x    y   len  text                    just typ ned ena mark akt auto
    { 37, 242, 17, "Markera/Avmarkera",       1,   0,  0,  1,  0,   0,  0},
    { 37, 272, 17, "Markera Listade",         1,   0,  0,  1,  0,   0,  0},
    { 37, 292, 17, "Avmarkera Listade",       1,   0,  0,  1,  0,   0,  0},
    {188, 242, 14, "Avmarkera Alla",          1,   0,  0,  1,  0,   0,  0},
    {244, 321, 12, "Skapa PX-Fil",            1,   0,  0,  1,  0,   0,  0},
    {183, 321,  6, "Avbryt",                  1,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof mpKnapp / sizeof mpKnapp[0] == MP_KNAPPAR);

// The marks are collected; 1 when the user goes on to the file, 0 when he stops.
int markeraPXFiler()
{
    gInitPrjhanterare(vldObj);
    int rita = 1;
    for (;;) {
        if (rita)
            ritaObjDialog("Skapa PX-Fil", mpKnapp, MP_KNAPPAR);
        int val;
        switch (gCheckPrjhanterare()) {
        case 1: val = MP_TOGGLA; break;
        case 2: val = MP_AVBRYT; break;
        default: val = gCheckKnappar(mpKnapp, MP_KNAPPAR); break;
        }
        rita = 0;
        switch (val) {
        case MP_TOGGLA: rita = gMarkToggelObj(); break;
        case MP_MARKERA: rita = gMarkShown(); break;
        case MP_AVMARKERA: gUnMarkShown(); break;
        case MP_AVMARKERA_ALLA: gUnMarkAll(); break;
        case MP_SKAPA: return 1;
        case MP_AVBRYT: return 0;
        default: break;
        }
    }
}

enum { PF_AVBRYT, PF_SKAPA, PF_KNAPPAR };
knappStruct pfKnapp[PF_KNAPPAR] = {
    {231, 321,  6, "Avbryt",                  1,   0,  0,  1,  0,   0,  0},
    {292, 321,  6, "Skapa",                   1,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof pfKnapp / sizeof pfKnapp[0] == PF_KNAPPAR);

void filnamnPXFiler()
{
    gSetAutoExt(".PX");
    gInitFilhanterare("*.*", PXFilName);
    for (;;) {
        gHideMouse();
        gRitaWorkDialog("Skapa PX-Fil");
        gRitaFilhanterare();
        gRitaKnappar(pfKnapp, PF_KNAPPAR);
        gShowMouse();
        int val = -1;
        while (val < 0) {
            switch (gCheckFilhanterare()) {
            case 1: val = PF_SKAPA; break;
            case 2: val = PF_AVBRYT; break;
            default: val = gCheckKnappar(pfKnapp, PF_KNAPPAR); break;
            }
        }
        if (val == PF_AVBRYT) {
            gFilhName[0] = '\0';
            return;
        }
        char infoNamn[kHostPathLen + 4];
        gPXInfoNamn(infoNamn, sizeof infoNamn, gFilhName);
        if (gCheckFilnamnOk(gFilhName, 0, infoNamn) != 0 && gSavePXFil() == 0) {
            std::snprintf(PXFilName, sizeof PXFilName, "%s", gFilhName);
            return;
        }
    }
}

void skapaPXFil()
{
    if (markeraPXFiler() == 1)
        filnamnPXFiler();
    gSuddaWorkDialog();
}

}  // namespace

// ==== [SECTION] Entry points: gFirstInitProjektThings, gInitProjektThings, gCheckProjektThings,
// gCheckProjektKeyb, gSaveSlutProjekt, gSaveSlutProjektTyst, gEnDisProjektClip, doProjektKnapp

void gFirstInitProjektThings()
{
    gSetClipHook(gEnDisProjektClip);
    vldObj = kTomtObj;
    gProjektFil[0] = '\0';
    gProjekt = {};
    gProjekt.projekt = 0;
    PXFilName[0] = '\0';
}

void gInitProjektThings()
{
    enDisProjekt(gProjekt.projekt);
    ritaProjektKnappar();
}

void gCheckProjektThings() { doProjektKnapp(gCheckKnappar(projektKnapp, PRJ_KNAPPAR)); }

void gCheckProjektKeyb(int ext, int ch)
{
    if (ext)
        return;
    for (int i = 0; i < PRJ_KNAPPAR; i++)
        if (ch == projektTangent[i] || ch == projektTangent[i] - 'A' + 'a') {
            doProjektKnapp(i);
            return;
        }
}

int gSaveSlutProjekt()
{
    const int r = gProjekt.projekt == 1 ? saveProjekt(2) : 0;
    if (r != 0)
        gSuddaWorkDialog();
    return r;
}

int gSaveSlutProjektTyst()
{
    if (gProjekt.projekt != 1)
        return 0;
    const int fel = skrivProjektFil();
    return fel == 0 ? 0 : fel == 1 ? 1612 : 1613;
}

void gEnDisProjektClip(int enable)
{
    knappStruct& k = projektKnapp[PRJ_SPARA_URKLIPP];
    if (gProjekt.projekt != 1 || k.enabled == (enable != 0))
        return;
    k.enabled = enable != 0;
    if (gMenyNr == kPrjMenyNr) {
        gHideMouse();
        ritaKnapp(&k);
        gShowMouse();
    }
}

// The work dialogs cover the magnified view: its outline goes first, undo would bring back a
// view the dialog has drawn over, and its buffer is lent out to the dialogs.
void doProjektKnapp(int nr)
{
    if (nr < 0)
        return;
    if (nr >= PRJ_KNAPPAR)
        gDoIntError(INT_ERR_KNAPP);
    if (!projektKnapp[nr].enabled)
        return;
    gSuddaRKBkFuncs();
    gDisableUndo();
    if (gMouseTyp != MOUSE_NORMAL)
        gSetMouseTyp(MOUSE_NORMAL);
    switch (nr) {
    case PRJ_OPPNA: openProjekt(); break;
    case PRJ_STANG: closeProjekt(); break;
    case PRJ_NYTT: nyttProjekt(); break;
    case PRJ_RADERA_OBJ: raderaObjekt(); break;
    case PRJ_HAMTA_OBJ: getObjekt(); break;
    case PRJ_SPARA_URKLIPP: sparaUrklipp(); break;
    case PRJ_SPARA_PALETT: sparaPalett(); break;
    case PRJ_SKAPA_PXFIL: skapaPXFil(); break;
    default: gDoIntError(INT_ERR_KNAPP);
    }
}
