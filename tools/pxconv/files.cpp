// pxconv's ground: the program's code started on the headless host and reset between the
// files of a batch, what a file is, and how the program's loaders and imports read a picture
// or a palette into the clip. Inputs are opened as the program opens them: regular files, and
// "-" for standard input, read once and whole.
// Owns startaVard, stoppaVard, aterStartlage, pngLas, lasFilTyp and the file helpers,
// visaClip, raknaFarger, laddaBild, laddaPalett, lasPX.
// Calls host/, display/, palette/, edit/, files/, project/, settings/, shell/, ui/.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/graph.h"
#include "display/mouse.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "files/bmp.h"
#include "files/disk.h"
#include "files/filhant.h"
#include "files/hostname.h"
#include "files/palfmt.h"
#include "files/png.h"
#include "files/safefile.h"
#include "host/host.h"
#include "palette/palette.h"
#include "project/prjhant.h"
#include "pxconv.h"
#include "settings/config.h"
#include "settings/diverse.h"
#include "common/layout.h"
#include "common/misc.h"
#include "shell/shell.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

// Brings the program's code up once per process, keeps a copy of the state that loading can
// change, and copies it back on request. An input first gets a kind from lasFilTyp, and that kind
// then picks the branch in laddaBild or laddaPalett. Pictures end up in gClipImage: IMG and PXB
// through the program's loaders, BMP and PNG by way of the screen, from which the clip is cut.
// Palettes end up in gPal and its block globals. The loaders report a refusal through vagra and
// hand back its result, so 0 means loaded. startaVard has to run before aterStartlage, which
// copies from what it saved.
int vardStartad = 0;
// Settings that laddaPNG hands to the PNG reader; infoPNG names its bakgrund as the colour given
// to transparent pixels. They are not in the snapshot, so aterStartlage leaves them as they are.
pngLasStruct pngLas;
// How many colours the latest laddaPalett took from its file. It stays 256 where the file gives no
// usable count, and for a BMP or PNG.
int palettAnt = 256;

namespace {

// ==== [SECTION] Start: startaVard, startlageStruct

void dialogStopp() { throw dialogStruct{}; }

// What a file changes that the next file of a batch must not see.
struct startlageStruct {
    // The array sizes here have to match those of the globals: the copies in both directions take
    // sizeof the global, so a smaller field would be overrun.
    palStruct pal[256];
    palUsedBlockStruct block[16];
    uint8_t antBlock, blockNr;
    int16_t palBtn[3], bCol;
    fargerStruct bildFarger[4];
    optionsStruct options;
};
// Holds zeros until startaVard has filled it; restoring from it earlier would blank the palette
// and the options.
startlageStruct startlage;

}  // namespace

void startaVard()
{
    // Further calls do nothing, so each command can call this without knowing whether the host
    // already runs.
    if (vardStartad)
        return;
    // Set before the work is done, which is harmless because a failed hostOpen ends the process:
    // no later call can find the flag set without a host.
    vardStartad = 1;
    HostOptions opt;
    opt.headless = true;
    char why[300];
    if (!hostOpen(opt, why, sizeof why)) {
        fprintf(stderr, "pxconv: cannot start the headless host: %s\n", why);
        exit(kVagrad);
    }
    // The hook throws dialogStruct, which unwinds out of the program's code to the nearest catch;
    // infoFil turns it into a refusal of that one file. Code that runs loaders therefore needs
    // such a catch around it.
    hostHeadlessSetEndHook(dialogStopp);
    gSetNyFont();
    // The driver number returned here is what initgraph takes in gd, so the installation has to
    // come first.
    int gd = installuserdriver("PXBGI256", nullptr), gm = 2;
    initgraph(&gd, &gm, "");
    snprintf(gPXVer, sizeof gPXVer, "%s", kPXVer);
    snprintf(gPXDatum, sizeof gPXDatum, "1996.03.22");
    // The size of an image block depends on the graphics mode, so this cannot move above
    // initgraph.
    gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
    gInitKnappEdit();
    gInitMouse();
    gSetStartConfig();
    gInitPal();
    gFirstInitPrjhanterare();
    gInitWinVar();
    gInitRKVar();
    // Files hold the picture's own colours in the entries shared with the interface.
    gSetPXBildColFunc(0, 0);
    // The whole screen with its origin at 0,0 and no clipping: getpixel and getimage count from
    // the viewport's corner, and tagClip gives them screen coordinates.
    setviewport(0, 0, getmaxx(), getmaxy(), 0);

    // Taken last, after every init call above has set its defaults. Something initialised below
    // this point would be missing from the snapshot and lost at the first aterStartlage.
    memcpy(startlage.pal, gPal, sizeof gPal);
    memcpy(startlage.block, gPalUsedBlock, sizeof gPalUsedBlock);
    startlage.antBlock = gAntPalUsedBlock;
    startlage.blockNr = gPalUsedBlockNr;
    memcpy(startlage.palBtn, gPalBtn, sizeof gPalBtn);
    startlage.bCol = gBCol;
    memcpy(startlage.bildFarger, bildFarger, sizeof bildFarger);
    startlage.options = gOptions;
}

void aterStartlage()
{
    // The exact mirror of the copies at the end of startaVard. A global that a loader changes
    // needs a field in startlageStruct and a line in both places. The clip is not among them, so
    // it keeps the last picture until another replaces it.
    memcpy(gPal, startlage.pal, sizeof gPal);
    memcpy(gPalUsedBlock, startlage.block, sizeof gPalUsedBlock);
    gAntPalUsedBlock = startlage.antBlock;
    gPalUsedBlockNr = startlage.blockNr;
    memcpy(gPalBtn, startlage.palBtn, sizeof gPalBtn);
    gBCol = startlage.bCol;
    memcpy(bildFarger, startlage.bildFarger, sizeof bildFarger);
    gOptions = startlage.options;
    // Has to follow the copy into gPal, so that it works from the restored colours and not from
    // those of the last file.
    gSetAllRGB();
    // A loader cut short by dialogStruct never reaches its own clean-up, so the viewport is set
    // again here.
    setviewport(0, 0, getmaxx(), getmaxy(), 0);
}

void stoppaVard()
{
    // Taken down in the reverse order of the start: windows, then graphics, then the host under
    // them. vardStartad stays 1, so a startaVard after this does nothing.
    gCloseAllWindows();
    closegraph();
    hostClose();
}

// ==== [SECTION] Files: filTypNamn, lasFilTyp, vagraIn and the helpers

const char* const filTypNamn[FIL_ANT] = {"missing file", "directory", "named pipe or device",
                                         "unknown file", "IMG", "PXB", "PAL", "RGB",
                                         "PX container", "project", "box file", "configuration",
                                         "BMP", "PNG", "text file", "GIMP palette",
                                         "JASC palette", "Adobe colour table", "hex list"};
// The same kinds with their article, to fit sentences such as "is a box file, not a picture". The
// three tables are indexed by the same FIL_ number, so a new kind needs its entry at the same
// place in each; one left out at the end would be a null pointer.
const char* const filTypMed[FIL_ANT] = {"missing", "a directory", "a named pipe or device",
                                        "an unknown file", "an IMG file", "a PXB file",
                                        "a PAL file", "an RGB file", "a PX container",
                                        "a project", "a box file", "a configuration", "a BMP",
                                        "a PNG", "a text file", "a GIMP palette",
                                        "a JASC palette", "an Adobe colour table",
                                        "a hex list"};
// The words a script sees as "kind" in the JSON of info; changing one changes that output.
const char* const filTypKod[FIL_ANT] = {"missing", "directory", "special", "unknown", "img",
                                        "pxb", "pal", "rgb", "px", "project", "box",
                                        "configuration", "bmp", "png", "text", "gpl", "jasc",
                                        "act", "hex"};

// An unknown file counts as readable. It tells the loaders which refusal to give: wrong kind for a
// file with contents, vagraIn for the three others.
bool kanLasas(int typ) { return typ != FIL_SAKNAS && typ != FIL_KATALOG && typ != FIL_SPECIELL; }

// True only for pure palette files; laddaPalett also takes the colours of a BMP or PNG, for which
// this is false.
bool arPalett(int typ) { return typ == FIL_PAL || typ == FIL_RGB || palFmtAv(typ) != PALFMT_INGET; }

int palFmtAv(int typ)
{
    switch (typ) {
        case FIL_GPL: return PALFMT_GPL;
        case FIL_JASC: return PALFMT_JASC;
        case FIL_ACT: return PALFMT_ACT;
        case FIL_HEX: return PALFMT_HEX;
        default: return PALFMT_INGET;
    }
}

int vagraIn(const char* path, int typ)
{
    // The 0 means that the program has no numbered message for this; infoFil leaves "message" out
    // of the JSON then.
    if (typ == FIL_KATALOG)
        return vagra(path, 0, "is a directory");
    if (typ == FIL_SPECIELL)
        return vagra(path, 0, "is not a regular file (standard input is given as -)");
    struct stat st;
    // errno is compared straight after the call that failed, before anything else can change it.
    // "-" is kept away from stat and access, as it stands for standard input and not for a file of
    // that name.
    if (strcmp(path, "-") != 0 && stat(path, &st) != 0 && errno == ENOENT)
        return vagra(path, 506, "no such file");
    if (strcmp(path, "-") != 0 && access(path, R_OK) != 0 && errno == EACCES)
        return vagra(path, 506, "permission denied");
    // Any other cause, and also a failure of standard input.
    return vagra(path, 506, "cannot be opened");
}

// The length in bytes, or -1 when the file cannot be opened or measured, so callers that do
// arithmetic on it have to allow for -1.
long filLangd(const char* path)
{
    FILE* f = gOpenFile(path);
    if (f == nullptr)
        return -1;
    const long langd = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
    fclose(f);
    return langd;
}

const char* filNamn(const char* path)
{
    // The result points into path and lives no longer than it. A path that ends in a slash gives
    // an empty name.
    const char* s = strrchr(path, '/');
    return s != nullptr ? s + 1 : path;
}

std::string filExt(const char* path)
{
    const char* namn = filNamn(path);
    const char* punkt = strrchr(namn, '.');
    std::string ext;
    // A dot that opens the name does not start an extension: "BOX.KRT" gives "krt", "a.b.cfg"
    // gives "cfg", but ".cfg" gives an empty string. Searching the name alone keeps a dot in a
    // directory from counting.
    if (punkt != nullptr && punkt != namn)
        for (const char* p = punkt + 1; *p != '\0'; p++)
            ext += (char)(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
    return ext;
}

namespace {

// How the text files start: as they are, or as a comment of C, Pascal or assembler when they
// were written ready to compile.
bool arTextRubrik(const uint8_t* b, size_t n)
{
    static const char rubrik[] = "   * Pixora Pro - ";
    // Without the terminating zero, which the file does not have after the heading.
    const size_t r = sizeof rubrik - 1;
    for (const char* fore : {"", "/* ", "{ ", "; "}) {
        const size_t l = strlen(fore);
        // The length is tested first, so that a short file is never compared with bytes that were
        // not read.
        if (n >= l + r && memcmp(b, fore, l) == 0 && memcmp(b + l, rubrik, r) == 0)
            return true;
    }
    return false;
}

}  // namespace

int lasFilTyp(const char* path)
{
    FILE* f = gOpenFile(path);
    struct stat st;
    // A regular file that exists but will not open also counts as missing here; vagraIn looks
    // again with stat and access to tell the user the cause.
    if (f == nullptr)
        return strcmp(path, "-") == 0 || stat(path, &st) != 0 ? FIL_SAKNAS
               : S_ISDIR(st.st_mode)                         ? FIL_KATALOG
               : S_ISREG(st.st_mode)                         ? FIL_SAKNAS
                                                             : FIL_SPECIELL;
    // Room for the longest start tested, a comment opener of 3 characters and the heading of 18,
    // together 21. A longer heading needs a larger buffer.
    uint8_t b[24] = {};
    const size_t n = fread(b, 1, sizeof b, f);
    const long langd = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
    fclose(f);
    if (arTextRubrik(b, n))
        return FIL_TEXT;
    static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The five-letter magics go before the bare "PX" test further down, which would match them
    // all.
    if (n >= 5) {
        if (gCheckHeader(b, "PXIMG") == 0) return FIL_IMG;
        if (gCheckHeader(b, "PXPXB") == 0) return FIL_PXB;
        if (gCheckHeader(b, "PXPAL") == 0) return FIL_PAL;
        if (gCheckHeader(b, "PXRGB") == 0) return FIL_RGB;
        if (gCheckHeader(b, "PXPRJ") == 0) return FIL_PRJ;
    }
    if (n >= 8 && memcmp(b, pngSig, 8) == 0)
        return FIL_PNG;
    // Before the two-letter magics: an Adobe colour table has no magic, and its first colour
    // may spell "BM" or "PX".
    switch (gPalFmtFil(path)) {
        case PALFMT_GPL: return FIL_GPL;
        case PALFMT_JASC: return FIL_JASC;
        case PALFMT_ACT: return FIL_ACT;
        case PALFMT_HEX: return FIL_HEX;
        default: break;
    }
    if (n >= 2 && b[0] == 'B' && b[1] == 'M')
        return FIL_BMP;
    if (n >= 2 && b[0] == 'P' && b[1] == 'X')
        return FIL_PX;
    // What is left has no magic, so the name decides, or for a configuration its exact length. The
    // extension krt is tried first, so a box file that happens to be kConfigBytes long is still a
    // box.
    const std::string ext = filExt(path);
    if (ext == "krt")
        return FIL_KRT;
    if (ext == "cfg" || langd == kConfigBytes)
        return FIL_CFG;
    return FIL_OKAND;
}

bool lasBytes(const char* path, long pos, uint8_t* dst, size_t n)
{
    FILE* f = gOpenFile(path);
    if (f == nullptr)
        return false;
    // All n bytes or false. After false, dst may hold part of them.
    const bool ok = fseek(f, pos, SEEK_SET) == 0 && fread(dst, 1, n, f) == n;
    fclose(f);
    return ok;
}

// Low byte first, whatever the machine's own order: the bytes 0x00 0x01 give 256.
unsigned lasWord(const uint8_t* p) { return p[0] | (unsigned)p[1] << 8; }

std::string tillUTF8(const char* cp437)
{
    // A CP437 character takes at most three bytes in UTF-8, hence the factor.
    char ut[kHostNamnLen * 3];
    gCP437TillHost(ut, sizeof ut, cp437);
    return ut;
}

std::string tillTerminal(const char* cp437) { return visa(tillUTF8(cp437).c_str()); }

bool satFilhName(const char* path)
{
    // snprintf returns the length the whole path would need, so a result equal to the buffer size
    // already means that it was cut. gFilhName then holds the cut path, and the caller has to heed
    // false.
    return snprintf(gFilhName, sizeof gFilhName, "%s", path) < (int)sizeof gFilhName;
}

bool rakt(const char* path)
{
    struct stat st;
    // A path that does not exist gives false, and so is created as an ordinary file.
    return strcmp(path, "-") == 0 || (stat(path, &st) == 0 && !S_ISREG(st.st_mode) &&
                                      !S_ISDIR(st.st_mode));
}

// One that is written straight into is not opened here (a pipe would see its end).
bool kanSkapas(const char* path)
{
    if (rakt(path))
        return strcmp(path, "-") == 0 || access(path, W_OK) == 0;
    // Only whether the creation succeeds matters; the handle is given to gCommitFile with 0 and
    // nothing is written.
    FILE* f = gCreateFile(path);
    if (f == nullptr)
        return false;
    gCommitFile(f, 0);
    return true;
}

// ==== [SECTION] Clip: visaClip, tagClip, raknaFarger

rektStruct visaClip()
{
    // Begins as an empty rectangle, so that if gShowClip leaves it alone the loops of raknaFarger
    // run zero times.
    rektStruct r = {0, 0, -1, -1};
    gShowClip(&r.x1, &r.y1, &r.x2, &r.y2);
    return r;
}

namespace {

// The screen rectangle (x1, y1) w x h becomes the clip image.
void tagClip(int x1, int y1, int w, int h)
{
    // The pointer is hidden so that its pixels do not end up in the picture.
    gHideMouse();
    // Both corners are inclusive, hence the -1. The block at gClipImage.ptr has to have room for w
    // x h, which taImport sees to by limiting both sides to kWinSize.
    getimage(x1, y1, x1 + w - 1, y1 + h - 1, gClipImage.ptr);
    gShowMouse();
    gClipImage.size = (uint16_t)imagesize(0, 0, w - 1, h - 1);
    gClipImage.xLen = (uint16_t)w;
    gClipImage.yLen = (uint16_t)h;
}

// The window area's top-left part that an import drew, w x h as stored, becomes the clip.
void taImport(const char* path, int w, int h)
{
    // Each side is cut on its own: with a kWinSize of 255, a picture of 400x100 becomes 255x100.
    const int xLen = w < kWinSize ? w : kWinSize, yLen = h < kWinSize ? h : kWinSize;
    if (w > kWinSize || h > kWinSize)
        notis(path, "%dx%d pixels; the top-left %dx%d are taken", w, h, xLen, yLen);
    tagClip(kWinX1, kWinY1, xLen, yLen);
}

}  // namespace

int raknaFarger()
{
    // The clip is drawn on the screen and its pixels are read back. What is counted is distinct
    // colour numbers: two entries with the same RGB count as two, and an empty clip gives 0.
    const rektStruct r = visaClip();
    bool finns[256] = {};
    int ant = 0;
    gHideMouse();
    for (int y = r.y1; y <= r.y2; y++)
        for (int x = r.x1; x <= r.x2; x++) {
            const int c = getpixel(x, y) & 255;
            if (!finns[c]) {
                finns[c] = true;
                ant++;
            }
        }
    gShowMouse();
    return ant;
}

// ==== [SECTION] Reading: laddFelText, importFelText, laddaBMP, laddaPNG, laddaBild, laddaPalett

std::string laddFelText(int typ, int fel, int* nr)
{
    // Code 3 means different things by kind: colours cut off (517) for PAL and RGB, too large a
    // picture (518) for IMG and PXB. For an RGB it reads "the RGB file ends before all its
    // colours".
    const bool palett = typ == FIL_PAL || typ == FIL_RGB;
    const std::string sort = filTypNamn[typ];
    switch (fel) {
        case 1: *nr = 506; return "cannot be opened";
        case 2:
            *nr = 508;
            return "a damaged " + sort + (palett ? ": its header (magic, colour count, block "
                                                   "count or length) is wrong"
                                                 : ": its header (magic, colour count or data "
                                                   "size) is wrong");
        case 3:
            *nr = palett ? 517 : 518;
            return palett ? "the " + sort + " file ends before all its colours" +
                                (typ == FIL_PAL ? " and blocks" : "")
                          : "the " + sort + "'s picture is larger than 255x255 pixels";
        case 4: *nr = 517; return "the " + sort + " file ends before its data";
        case 5:
            *nr = 519;
            return "a PXB saved without the extra header, so its size and scan order are unknown";
        case kPXBFelHeader:
            *nr = 520;
            return "a damaged PXB: its extra header has a scan order above 3 or a side of 0";
        // An unlisted code still gives a text, with 0 for no message number.
        default: *nr = 0; return "refused by the " + sort + " reader";
    }
}

const char* importFelText(int nr)
{
    // One table serves the BMP, PNG and palette readers, so a new code must not reuse a number for
    // another meaning. The texts are literals and nobody frees them.
    switch (nr) {
        case 506: return "cannot be opened or read";
        case 507: return "not a BMP: its file header is wrong";
        case 508: return "the BMP's info header is wrong, or of a layout that is not read";
        case 509: return "a BMP of 24 bits per pixel; only 1, 4 and 8 are read";
        case 510: return "a compressed BMP; only uncompressed ones are read";
        case 511: return "the BMP's colour table is short";
        case 512: return "the BMP's pixel data is short";
        case 527: return "not a PNG picture";
        case 528: return "damaged PNG data";
        case 529: return "an interlaced PNG larger than 255x255 pixels";
        case 530: return "more than 256 colours";
        case 531: return "larger than 32767x32767 pixels or 16 MB";
        case 517: return "the file ends before all its colours";
        case PALFMT_EJ_GPL: return "not a GIMP palette: its first line is not \"GIMP Palette\"";
        case PALFMT_EJ_JASC:
            return "not a JASC palette: its first lines are not \"JASC-PAL\" and \"0100\"";
        case PALFMT_FEL_FARG: return "a colour line is not three numbers from 0 to 255";
        case PALFMT_FEL_HEX: return "a line is not a colour written rrggbb";
        case PALFMT_EJ_ACT: return "an Adobe colour table is 768 or 772 bytes long";
        case PALFMT_FEL_ANTAL: return "the number of colours it gives is 0, not a number or too large";
        case PALFMT_INGA_FARGER: return "holds no colour";
        default: return "refused";
    }
}

int laddaBMP(const char* path, int* w, int* h, int* bits)
{
    // w and h get the size stored in the file, which can exceed that of the clip. On a refusal the
    // function returns before tagClip.
    const int fel = gLasBMPFil(path, w, h, bits);
    if (fel != 0)
        return vagra(path, fel, "%s", importFelText(fel));
    // Cuts the clip from the window area where the reader has just drawn, so nothing may draw
    // there in between.
    taImport(path, *w, *h);
    return 0;
}

int laddaPNG(const char* path, pngInfoStruct* info)
{
    const int fel = gLasPNGFil(path, info, pngLas);
    if (fel != 0)
        return vagra(path, fel, "%s", importFelText(fel));
    taImport(path, info->width, info->height);
    return 0;
}

int laddaBild(const char* path, int typ)
{
    int nr = 0, fel = 0;
    switch (typ) {
        case FIL_IMG: fel = gLoadIMG(path); break;
        case FIL_PXB: fel = gLoadPXB(path, 0); break;
        case FIL_BMP: {
            int w, h, bits;
            return laddaBMP(path, &w, &h, &bits);
        }
        case FIL_PNG: {
            pngInfoStruct info;
            return laddaPNG(path, &info);
        }
        default:
            return kanLasas(typ) ? vagra(path, 0, "is %s, not a picture (IMG, PXB, BMP or PNG)",
                                         filTypMed[typ])
                                 : vagraIn(path, typ);
    }
    if (fel == 0)
        return 0;
    // A statement of its own because it sets nr: inside the call to vagra, nr could be read before
    // it was set, as C++ leaves the order of arguments open.
    const std::string text = laddFelText(typ, fel, &nr);
    return vagra(path, nr, "%s", text.c_str());
}

int laddaPalett(const char* path, int typ)
{
    int nr = 0, fel = 0;
    // Reset first, so that a refused file or a picture does not keep the count of the palette
    // before it.
    palettAnt = 256;
    switch (typ) {
        case FIL_PAL: fel = gLoadPAL(path); break;
        case FIL_RGB: fel = gLoadRGB(path); break;
        case FIL_BMP:
        case FIL_PNG: {
            // The picture goes through the clip, which is kept.
            gSaveClip();
            // The result is held back until gRestoreClip has run, so a refused picture gives the
            // old clip back too.
            fel = laddaBild(path, typ);
            gRestoreClip();
            return fel;
        }
        case FIL_GPL:
        case FIL_JASC:
        case FIL_ACT:
        case FIL_HEX: {
            int ant = 0;
            fel = gLoadPalFmt(palFmtAv(typ), path, &ant);
            if (fel != 0)
                return vagra(path, fel, "%s", importFelText(fel));
            // ant is the count in the file, which may be larger than gPal: 300 colours give the
            // notice and a palettAnt of 256.
            if (ant > 256)
                notis(path, "%d colours; the first 256 are taken", ant);
            palettAnt = ant < 256 ? ant : 256;
            return 0;
        }
        default:
            return kanLasas(typ) ? vagra(path, 0, "is %s, not a palette (PAL, RGB, GPL, JASC, ACT, "
                                                  "HEX, BMP or PNG)",
                                         filTypMed[typ])
                                 : vagraIn(path, typ);
    }
    if (fel == 0) {
        uint8_t h[7];
        // The count is the word after the five-letter magic: bytes 16 and 0 give 16. A value
        // outside 1 to 256, or a failed read, leaves palettAnt at 256.
        if (lasBytes(path, 0, h, sizeof h) && lasWord(h + 5) >= 1 && lasWord(h + 5) <= 256)
            palettAnt = (int)lasWord(h + 5);
        return 0;
    }
    const std::string text = laddFelText(typ, fel, &nr);
    return vagra(path, nr, "%s", text.c_str());
}

// ==== [SECTION] PX containers: lasPX

int lasPX(const char* path, std::vector<pxPostStruct>* poster)
{
    FILE* f = gOpenFile(path);
    if (f == nullptr)
        return vagra(path, 0, "cannot be opened");
    // Measured through a second handle, which leaves the position of f alone.
    const long langd = filLangd(path);
    uint8_t h[4];
    int fel = 0;
    unsigned n = 0;
    if (fread(h, 1, 4, f) != 4 || h[0] != 'P' || h[1] != 'X') {
        fel = vagra(path, 0, "PX container too short for its magic and entry count");
    } else {
        n = lasWord(h + 2);
        // The first entry follows the two magic letters and the two-byte count. Each entry is a
        // two-byte length and then its data.
        long pos = 4;
        for (unsigned k = 0; k < n && fel == 0; k++) {
            uint8_t w[2];
            if (fseek(f, pos, SEEK_SET) != 0 || fread(w, 1, 2, f) != 2) {
                fel = vagra(path, 0, "the PX container ends before the length of entry %u of %u",
                            k, n);
                break;
            }
            const unsigned size = lasWord(w);
            // An entry of 10 bytes at pos 4 has its data at 6 to 15 and the next entry at 16, so a
            // file of 16 bytes just holds it.
            if (pos + 2 + (long)size > langd) {
                fel = vagra(path, 0, "entry %u (%u bytes) runs past the end of the PX container",
                            k, size);
                break;
            }
            // The offset stored is that of the data, past the length word. Entries found before an
            // error stay in poster, so it is only to be used when 0 is returned.
            poster->push_back({pos + 2, size});
            pos += 2 + (long)size;
        }
        // The entries have to fill the file exactly. A count of 0 in a file of 4 bytes passes as
        // an empty container.
        if (fel == 0 && pos != langd)
            fel = vagra(path, 0, "%ld bytes after the last of the %u entries of the PX container",
                        langd - pos, n);
    }
    fclose(f);
    return fel;
}
