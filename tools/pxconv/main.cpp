// pxconv — the program's file formats from the command line: what a file is (info), pictures
// and palettes between BMP, PNG, the program's own formats and the text exports (convert), and
// PX containers from object files and back (pack, unpack). It runs the program's own format
// code on the headless host without a window; a dialog that would wait for the user ends the
// run instead. Inputs are regular files or "-" (standard input); an output is replaced through
// the program's safe replace once its new contents are complete, and a named pipe, a device
// or "-" (standard output) is written straight into.
// Calls host/, display/, palette/, edit/, files/, project/, settings/, shell/.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdint>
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
#include "files/png.h"
#include "files/safefile.h"
#include "files/textexp.h"
#include "host/host.h"
#include "palette/palette.h"
#include "project/prjhant.h"
#include "project/projekt.h"
#include "project/pxfil.h"
#include "settings/config.h"
#include "settings/diverse.h"
#include "shell/layout.h"
#include "shell/misc.h"
#include "shell/shell.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

// The release version, named by the build (see CMakeLists.txt).
#ifndef PIXORA_VERSION
#define PIXORA_VERSION "unreleased"
#endif

namespace {

// ==== [SECTION] Messages: vagra, felArg, dialogStopp

constexpr int kOk = 0, kVagrad = 1, kFelArg = 2;  // the exit statuses

// Text from a file or a file name for the terminal: a control character, a byte that is not
// UTF-8 and the backslash itself are written as \xNN and \\, so that nothing a file holds
// can steer the terminal.
std::string visa(const char* s)
{
    std::string ut;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p != 0) {
        const unsigned c = *p;
        int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3
                : (c & 0xF8) == 0xF0 ? 4 : 0;
        uint32_t v = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; k++) {
            if ((p[k] & 0xC0) != 0x80) {
                n = 0;
                break;
            }
            v = v << 6 | (p[k] & 0x3F);
        }
        static const uint32_t minsta[5] = {0, 0, 0x80, 0x800, 0x10000};
        const bool tecken = n > 0 && v >= minsta[n] && v <= 0x10FFFF &&
                            !(v >= 0xD800 && v <= 0xDFFF) && v >= 0x20 && !(v >= 0x7F && v < 0xA0);
        if (tecken && v == '\\') {
            ut += "\\\\";
        } else if (tecken) {
            ut.append(reinterpret_cast<const char*>(p), (size_t)n);
        } else {
            char b[5];
            snprintf(b, sizeof b, "\\x%02X", c);
            ut += b;
            n = 1;
        }
        p += n;
    }
    return ut;
}

// A refused input or output: one line on stderr, status 1.
int vagra(const char* fil, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    fprintf(stderr, "pxconv: %s: ", visa(fil).c_str());
    vfprintf(stderr, fmt, ap);
    fputc('\n', stderr);
    va_end(ap);
    return kVagrad;
}

// Bad arguments: one line on stderr, status 2.
int felArg(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    fputs("pxconv: ", stderr);
    vfprintf(stderr, fmt, ap);
    fputs(" (see pxconv --help)\n", stderr);
    va_end(ap);
    return kFelArg;
}

int tystaNotiser = 0;  // 1 while info reads a file: its line tells the same

void notis(const char* fil, const char* fmt, ...)
{
    if (tystaNotiser)
        return;
    va_list ap;
    va_start(ap, fmt);
    fprintf(stderr, "pxconv: %s: note: ", visa(fil).c_str());
    vfprintf(stderr, fmt, ap);
    fputc('\n', stderr);
    va_end(ap);
}

// A dialog of the program's code asks the user: the run cannot answer it. The message of the
// step that was under way goes to stderr and the run ends with status 1.
struct dialogStruct {};
char dialogText[kHostPathLen + 200] = "a dialog of the program was raised";

void satDialogText(const char* fil, const char* vad)
{
    snprintf(dialogText, sizeof dialogText, "%s: %s", visa(fil).c_str(), vad);
}

void dialogStopp() { throw dialogStruct{}; }

// ==== [SECTION] Start: startaVard

// The headless host without a script, the graphics device and the program's buffers and
// state, as the program's start-up sets them (start values instead of PX.CFG, no icons).
int vardStartad = 0;  // 1 once startaVard has run

void startaVard()
{
    vardStartad = 1;
    HostOptions opt;
    opt.headless = true;
    char why[300];
    if (!hostOpen(opt, why, sizeof why)) {
        fprintf(stderr, "pxconv: cannot start the headless host: %s\n", why);
        exit(kVagrad);
    }
    hostHeadlessSetEndHook(dialogStopp);
    gSetNyFont();
    int gd = installuserdriver("PXBGI256", nullptr), gm = 2;
    initgraph(&gd, &gm, "");
    snprintf(gPXVer, sizeof gPXVer, "%s", kPXVer);
    snprintf(gPXDatum, sizeof gPXDatum, "1996.03.22");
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
    setviewport(0, 0, getmaxx(), getmaxy(), 0);
}

void stoppaVard()
{
    gCloseAllWindows();
    closegraph();
    hostClose();
}

// ==== [SECTION] Files: filTypStruct, lasFilTyp, filLangd, filNamn, filExt

enum { FIL_SAKNAS, FIL_KATALOG, FIL_SPECIELL, FIL_OKAND, FIL_IMG, FIL_PXB, FIL_PAL, FIL_RGB,
       FIL_PX, FIL_PRJ, FIL_KRT, FIL_CFG, FIL_BMP, FIL_PNG, FIL_TEXT };

const char* const filTypNamn[] = {"missing file", "directory", "named pipe or device",
                                  "unknown file", "IMG", "PXB", "PAL", "RGB", "PX container",
                                  "project", "box file", "configuration", "BMP", "PNG",
                                  "text file"};

// Why an input that lasFilTyp found no file in cannot be read.
int vagraIn(const char* path, int typ)
{
    if (typ == FIL_KATALOG)
        return vagra(path, "is a directory");
    if (typ == FIL_SPECIELL)
        return vagra(path, "is not a regular file (standard input is given as -)");
    return vagra(path, "cannot be opened");
}

// The length of an input (- included), -1 when it cannot be opened.
long filLangd(const char* path)
{
    FILE* f = gOpenFile(path);
    if (f == nullptr)
        return -1;
    const long langd = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
    fclose(f);
    return langd;
}

// The part after the last "/".
const char* filNamn(const char* path)
{
    const char* s = strrchr(path, '/');
    return s != nullptr ? s + 1 : path;
}

// The extension of the name part, lower case, without the dot ("" when none).
std::string filExt(const char* path)
{
    const char* namn = filNamn(path);
    const char* punkt = strrchr(namn, '.');
    std::string ext;
    if (punkt != nullptr && punkt != namn)
        for (const char* p = punkt + 1; *p != '\0'; p++)
            ext += (char)(*p >= 'A' && *p <= 'Z' ? *p - 'A' + 'a' : *p);
    return ext;
}

constexpr char kTextRubrik[] = "   * Pixora Pro - ";  // how the text files start

// What a file is by its first bytes; without a magic by its extension (.KRT box, .CFG
// configuration) or, for the configuration, by its length. Inputs are opened as the program
// opens them: regular files only (a named pipe would wait for ever), and "-".
int lasFilTyp(const char* path)
{
    FILE* f = gOpenFile(path);
    struct stat st;
    if (f == nullptr)
        return strcmp(path, "-") == 0 || stat(path, &st) != 0 ? FIL_SAKNAS
               : S_ISDIR(st.st_mode)                         ? FIL_KATALOG
               : S_ISREG(st.st_mode)                         ? FIL_SAKNAS
                                                             : FIL_SPECIELL;
    uint8_t b[18] = {};
    const size_t n = fread(b, 1, sizeof b, f);
    const long langd = fseek(f, 0, SEEK_END) == 0 ? ftell(f) : -1;
    fclose(f);
    if (n == sizeof b && memcmp(b, kTextRubrik, sizeof b) == 0)
        return FIL_TEXT;
    static const uint8_t pngSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= 5) {
        if (gCheckHeader(b, "PXIMG") == 0) return FIL_IMG;
        if (gCheckHeader(b, "PXPXB") == 0) return FIL_PXB;
        if (gCheckHeader(b, "PXPAL") == 0) return FIL_PAL;
        if (gCheckHeader(b, "PXRGB") == 0) return FIL_RGB;
        if (gCheckHeader(b, "PXPRJ") == 0) return FIL_PRJ;
    }
    if (n >= 8 && memcmp(b, pngSig, 8) == 0)
        return FIL_PNG;
    if (n >= 2 && b[0] == 'B' && b[1] == 'M')
        return FIL_BMP;
    if (n >= 2 && b[0] == 'P' && b[1] == 'X')
        return FIL_PX;
    const std::string ext = filExt(path);
    if (ext == "krt")
        return FIL_KRT;
    if (ext == "cfg" || langd == kConfigBytes)
        return FIL_CFG;
    return FIL_OKAND;
}

// Reads n bytes at offset pos of path into dst: true when all of them were there.
bool lasBytes(const char* path, long pos, uint8_t* dst, size_t n)
{
    FILE* f = gOpenFile(path);
    if (f == nullptr)
        return false;
    const bool ok = fseek(f, pos, SEEK_SET) == 0 && fread(dst, 1, n, f) == n;
    fclose(f);
    return ok;
}

unsigned lasWord(const uint8_t* p) { return p[0] | (unsigned)p[1] << 8; }

// Code page 437 text of the program's files for the terminal (UTF-8, escaped as visa does).
std::string tillTerminal(const char* cp437)
{
    char ut[kHostNamnLen * 3];
    gCP437TillHost(ut, sizeof ut, cp437);
    return visa(ut);
}

// Host path into gFilhName, which the savers and the BMP reader take their name from.
bool satFilhName(const char* path)
{
    return snprintf(gFilhName, sizeof gFilhName, "%s", path) < (int)sizeof gFilhName;
}

// Whether OUT is written straight into rather than replaced: standard output, a named pipe,
// a device.
bool rakt(const char* path)
{
    struct stat st;
    return strcmp(path, "-") == 0 || (stat(path, &st) == 0 && !S_ISREG(st.st_mode) &&
                                      !S_ISDIR(st.st_mode));
}

// Whether path can be written: a new version is created and thrown away again, so that a
// save that would fail here never reaches the program's retry dialogs. One that is written
// straight into is not opened here (a pipe would see its end).
bool kanSkapas(const char* path)
{
    if (rakt(path))
        return strcmp(path, "-") == 0 || access(path, W_OK) == 0;
    FILE* f = gCreateFile(path);
    if (f == nullptr)
        return false;
    gCommitFile(f, 0);
    return true;
}

// ==== [SECTION] Clip: satClip, visaClip, raknaFarger

// The clip shown alone in the window area; its screen rectangle.
struct rektStruct {
    int x1, y1, x2, y2;
};

rektStruct visaClip()
{
    rektStruct r = {0, 0, -1, -1};
    gShowClip(&r.x1, &r.y1, &r.x2, &r.y2);
    return r;
}

// The screen rectangle (x1, y1) w x h becomes the clip image.
void tagClip(int x1, int y1, int w, int h)
{
    gHideMouse();
    getimage(x1, y1, x1 + w - 1, y1 + h - 1, gClipImage.ptr);
    gShowMouse();
    gClipImage.size = (uint16_t)imagesize(0, 0, w - 1, h - 1);
    gClipImage.xLen = (uint16_t)w;
    gClipImage.yLen = (uint16_t)h;
}

int raknaFarger()
{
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

// ==== [SECTION] Reading: lasFelText, importFelText, laddaBMP, laddaPNG, laddaBild, laddaPalett

// Why a loader of the program refused a file (its result code), in words.
const char* lasFelText(int typ, int fel)
{
    switch (fel) {
        case 1: return "cannot be opened";
        case 2:
            return typ == FIL_PAL ? "bad info header (magic, colour count, block count or length)"
                                  : "bad info header (magic, colour count or data size)";
        case 3:
            return typ == FIL_PAL || typ == FIL_RGB
                       ? "the file ends before all colours and blocks were read"
                       : "the picture is larger than 255x255 or than the clip buffer";
        case 4: return "the file ends before the data";
        case 5: return "saved without the extra header: its size and scan order are unknown";
        case kPXBFelHeader: return "bad extra header (scan order above 3 or a side of 0)";
        default: return "refused";
    }
}

// Why the BMP or PNG import refused a file (the number of its message), in words.
const char* importFelText(int nr)
{
    switch (nr) {
        case 506: return "cannot be opened or read";
        case 507: return "bad file header";
        case 508: return "bad info header (or a layout the reader does not take)";
        case 509: return "24 bits per pixel";
        case 510: return "compressed";
        case 511: return "colour table short";
        case 512: return "pixel data short";
        case 527: return "not a PNG";
        case 528: return "damaged PNG data";
        case 529: return "interlaced and larger than 255x255";
        case 530: return "more than 256 colours";
        case 531: return "larger than 32767x32767 or 16 MB";
        default: return "refused";
    }
}

// The window area's top-left part that an import drew, w x h as stored, becomes the clip.
void taImport(const char* path, int w, int h)
{
    const int xLen = w < kWinSize ? w : kWinSize, yLen = h < kWinSize ? h : kWinSize;
    if (w > kWinSize || h > kWinSize)
        notis(path, "%dx%d pixels; the top-left %dx%d are taken", w, h, xLen, yLen);
    tagClip(kWinX1, kWinY1, xLen, yLen);
}

// The program's BMP import draws the file into the window area and sets its colours; the
// picture becomes the clip. 0, or 1 after the message.
int laddaBMP(const char* path, int* w, int* h, int* bits)
{
    const int fel = gLasBMPFil(path, w, h, bits);
    if (fel != 0)
        return vagra(path, "BMP refused: %d %s", fel, importFelText(fel));
    taImport(path, *w, *h);
    return 0;
}

// Likewise the program's PNG import.
int laddaPNG(const char* path, pngInfoStruct* info)
{
    const int fel = gLasPNGFil(path, info);
    if (fel != 0)
        return vagra(path, "PNG refused: %d %s", fel, importFelText(fel));
    taImport(path, info->width, info->height);
    return 0;
}

// A picture file (IMG, PXB, BMP, PNG) into the clip, and for BMP and PNG their colours into
// the palette. 0, or 1 after the message.
int laddaBild(const char* path, int typ)
{
    switch (typ) {
        case FIL_IMG: {
            const int fel = gLoadIMG(path);
            return fel == 0 ? 0 : vagra(path, "IMG %s", lasFelText(typ, fel));
        }
        case FIL_PXB: {
            const int fel = gLoadPXB(path, 0);
            return fel == 0 ? 0 : vagra(path, "PXB %s", lasFelText(typ, fel));
        }
        case FIL_BMP: {
            int w, h, bits;
            return laddaBMP(path, &w, &h, &bits);
        }
        case FIL_PNG: {
            pngInfoStruct info;
            return laddaPNG(path, &info);
        }
        default:
            return vagra(path, "is a %s, not a picture (IMG, PXB, BMP or PNG)", filTypNamn[typ]);
    }
}

// A palette from a PAL (with its blocks), RGB, BMP or PNG file. 0, or 1 after the message.
int laddaPalett(const char* path, int typ)
{
    switch (typ) {
        case FIL_PAL: {
            const int fel = gLoadPAL(path);
            return fel == 0 ? 0 : vagra(path, "PAL %s", lasFelText(typ, fel));
        }
        case FIL_RGB: {
            const int fel = gLoadRGB(path);
            return fel == 0 ? 0 : vagra(path, "RGB %s", lasFelText(typ, fel));
        }
        case FIL_BMP:
        case FIL_PNG: {
            // The picture goes through the clip, which is kept.
            gSaveClip();
            const int fel = laddaBild(path, typ);
            gRestoreClip();
            return fel;
        }
        default:
            return vagra(path, "is a %s, not a palette (PAL, RGB, BMP or PNG)", filTypNamn[typ]);
    }
}

// ==== [SECTION] info: infoFil and one function per kind

void infoBild(const char* path, const char* vad)
{
    printf("%s: %s, %ux%u pixels, %d colours used, image block of %u bytes\n",
           visa(path).c_str(), vad,
           gClipImage.xLen, gClipImage.yLen, raknaFarger(), gClipImage.size);
}

int infoPXB(const char* path)
{
    static const char* const ordning[4] = {"rows top to bottom", "rows bottom to top",
                                           "columns left to right", "columns right to left"};
    uint8_t h[15] = {};
    const long langd = filLangd(path);
    if (langd >= 10 && lasBytes(path, 0, h, 10) && h[9] == 0 && lasWord(h + 5) == 256) {
        const unsigned size = lasWord(h + 7);
        if ((long)size > langd - 10)
            return vagra(path, "PXB %s", lasFelText(FIL_PXB, 4));
        printf("%s: PXB without extra header, %u pixel bytes (size and scan order not stored; "
               "the program cannot read it back)\n", visa(path).c_str(), size);
        return 0;
    }
    const int fel = gLoadPXB(path, 0);
    if (fel != 0)
        return vagra(path, "PXB %s", lasFelText(FIL_PXB, fel));
    lasBytes(path, 0, h, sizeof h);
    char vad[120];
    snprintf(vad, sizeof vad, "PXB with extra header, scan order %u (%s), %u data bytes",
             h[14], ordning[h[14] & 3], lasWord(h + 7));
    infoBild(path, vad);
    return 0;
}

int infoPAL(const char* path)
{
    const int fel = gLoadPAL(path);
    if (fel != 0)
        return vagra(path, "PAL %s", lasFelText(FIL_PAL, fel));
    uint8_t h[7];
    lasBytes(path, 0, h, sizeof h);
    std::string block;
    for (int b = 0; b < gAntPalUsedBlock; b++)
        block += (b > 0 ? ", " : "") + std::to_string(gPalUsedBlock[b].antPal);
    printf("%s: PAL, %u colours, %d colour block%s (%s colours), current block %d, "
           "background colour %d\n", visa(path).c_str(), lasWord(h + 5), gAntPalUsedBlock,
           gAntPalUsedBlock == 1 ? "" : "s", block.c_str(), gPalUsedBlockNr, gBCol);
    return 0;
}

int infoRGB(const char* path)
{
    const int fel = gLoadRGB(path);
    if (fel != 0)
        return vagra(path, "RGB %s", lasFelText(FIL_RGB, fel));
    uint8_t h[7];
    lasBytes(path, 0, h, sizeof h);
    printf("%s: RGB, %u colours\n", visa(path).c_str(), lasWord(h + 5));
    return 0;
}

// A PX container: "PX", a word count, then per entry a word length and its bytes.
struct pxPostStruct {
    long pos;       // where the entry's bytes start
    unsigned size;  // its length word
};

int lasPX(const char* path, std::vector<pxPostStruct>* poster)
{
    FILE* f = gOpenFile(path);
    if (f == nullptr)
        return vagra(path, "cannot be opened");
    const long langd = filLangd(path);
    uint8_t h[4];
    int fel = 0;
    unsigned n = 0;
    if (fread(h, 1, 4, f) != 4 || h[0] != 'P' || h[1] != 'X') {
        fel = vagra(path, "PX container too short for its magic and entry count");
    } else {
        n = lasWord(h + 2);
        long pos = 4;
        for (unsigned k = 0; k < n && fel == 0; k++) {
            uint8_t w[2];
            if (fseek(f, pos, SEEK_SET) != 0 || fread(w, 1, 2, f) != 2) {
                fel = vagra(path, "PX container ends before the length of entry %u of %u", k, n);
                break;
            }
            const unsigned size = lasWord(w);
            if (pos + 2 + (long)size > langd) {
                fel = vagra(path, "entry %u (%u bytes) runs past the end of the PX container", k,
                            size);
                break;
            }
            poster->push_back({pos + 2, size});
            pos += 2 + (long)size;
        }
        if (fel == 0 && pos != langd)
            fel = vagra(path, "%ld bytes after the last of the %u entries of the PX container",
                        langd - pos, n);
    }
    fclose(f);
    return fel;
}

int infoPX(const char* path)
{
    std::vector<pxPostStruct> poster;
    if (lasPX(path, &poster) != 0)
        return kVagrad;
    printf("%s: PX container, %zu entr%s\n", visa(path).c_str(), poster.size(),
           poster.size() == 1 ? "y" : "ies");
    for (size_t k = 0; k < poster.size(); k++)
        printf("  %3zu: %u bytes%s\n", k, poster[k].size, poster[k].size == 0 ? " (empty)" : "");
    return 0;
}

int infoPRJ(const char* path)
{
    projektStruct p;
    const int fel = lasProjektFil(path, &p);
    switch (fel) {
        case 0: break;
        case 1608: return vagra(path, "project cannot be opened");
        case 1609: return vagra(path, "project cannot be read (shorter than %d bytes, unusable "
                                      "names or settings out of range)", kPrjFilLen);
        case 1610: return vagra(path, "project has a bad header");
        default: return vagra(path, "project refused (its directory cannot be used)");
    }
    static const char* const typ[4] = {"IMG", "PXB", "RGB", "PAL"};
    std::string filter;
    for (int t = 0; t < 4; t++)
        if (p.filter[t] != 0)
            filter += std::string(filter.empty() ? "" : " ") + typ[t];
    printf("%s: project \"%s\", file %s, directory %s\n", visa(path).c_str(),
           tillTerminal(p.name).c_str(),
           visa(p.fName).c_str(), visa(p.path).c_str());
    printf("  next numbers: box %u, IMG %u, PXB %u, RGB %u, PAL %u; shown types: %s\n",
           p.nextNr[0], p.nextNr[1], p.nextNr[2], p.nextNr[3], p.nextNr[4],
           filter.empty() ? "none" : filter.c_str());
    printf("  settings: %d colour block%s, background colour %d\n", gAntPalUsedBlock,
           gAntPalUsedBlock == 1 ? "" : "s", gBCol);
    return 0;
}

int infoKRT(const char* path)
{
    const long langd = filLangd(path);
    if (langd < 0 || langd % kObjectRecLen != 0)
        return vagra(path, "box file of %ld bytes is not a whole number of %d-byte entries",
                     langd, kObjectRecLen);
    const long ant = langd / kObjectRecLen;
    if (ant > kPrjhMaxObj)
        return vagra(path, "box file with %ld entries; a box holds at most %d", ant, kPrjhMaxObj);
    std::vector<uint8_t> rec((size_t)langd);
    if (langd > 0 && !lasBytes(path, 0, rec.data(), rec.size()))
        return vagra(path, "cannot be read");
    for (long k = 0; k < ant; k++)
        if (rec[(size_t)k * kObjectRecLen + 17] >= PRJ_TYPER)
            return vagra(path, "entry %ld has the unknown type %u", k,
                         rec[(size_t)k * kObjectRecLen + 17]);
    printf("%s: box file, %ld entr%s\n", visa(path).c_str(), ant, ant == 1 ? "y" : "ies");
    for (long k = 0; k < ant; k++) {
        objectStruct obj;
        unpackObject(&obj, &rec[(size_t)k * kObjectRecLen]);
        obj.name[sizeof obj.name - 1] = '\0';
        printf("  %-16s %-10s PX%05u.%s\n", tillTerminal(obj.name).c_str(), gPrjTyperTxt[obj.typ],
               obj.nr, typExt[obj.typ]);
    }
    return 0;
}

int infoCFG(const char* path)
{
    FILE* f = gOpenFile(path);
    if (f == nullptr)
        return vagra(path, "cannot be opened");
    if (gLoadConfig(f) != 0)
        return vagra(path, "configuration shorter than %d bytes or with values out of range",
                     kConfigBytes);
    static const char* const dialekt[4] = {"text", "c", "pascal", "asm"};
    printf("%s: configuration, %d colour block%s, current block %d, background colour %d, "
           "mouse colours %d %d %d, text dialect %s, PX-Bitmap scan order %d %s extra header\n",
           visa(path).c_str(), gAntPalUsedBlock, gAntPalUsedBlock == 1 ? "" : "s",
           gPalUsedBlockNr, gBCol,
           gPalBtn[0], gPalBtn[1], gPalBtn[2], dialekt[gOptions.textFil], gOptions.PXBitmap.typ,
           gOptions.PXBitmap.header ? "with" : "without");
    const long langd = filLangd(path);
    if (langd > kConfigBytes)
        printf("  %ld bytes after the block are not read\n", langd - kConfigBytes);
    return 0;
}

// A text export or the info file of a PX container: its kind from the second line, its
// dialect from the line that opens the values.
int infoText(const char* path)
{
    FILE* f = gOpenFile(path);
    if (f == nullptr)
        return vagra(path, "cannot be opened");
    char rad[512];
    std::vector<std::string> rader;
    while (rader.size() < 8 && fgets(rad, sizeof rad, f) != nullptr)
        rader.push_back(rad);
    fclose(f);
    static const char* const sort[4][2] = {{"   BGI-Image\n", "BGI-Image Text"},
                                           {"   PX-Bitmap\n", "PX-Bitmap Text"},
                                           {"   RGB-Palett\n", "RGB-Text"},
                                           {"   PX-Fil Info\n", "info file of a PX container"}};
    const std::string andra = rader.size() > 1 ? rader[1] : "";
    for (int k = 0; k < 4; k++) {
        const char* const* s = sort[k];
        const size_t n = strlen(s[0]);
        if (andra.size() < n || andra.compare(andra.size() - n, n, s[0]) != 0)
            continue;
        const std::string namn = tillTerminal(andra.substr(0, andra.size() - n).c_str());
        const char* dialekt = "plain text";
        for (const std::string& r : rader) {
            if (r.compare(0, 14, "unsigned char ") == 0) dialekt = "C";
            else if (r.find(": array[") != std::string::npos) dialekt = "Pascal";
            else if (r.compare(0, 5, "  DB ") == 0) dialekt = "assembler";
        }
        if (k == 3)
            printf("%s: %s \"%s\"\n", visa(path).c_str(), s[1], namn.c_str());
        else
            printf("%s: %s, %s, named \"%s\"\n", visa(path).c_str(), s[1], dialekt, namn.c_str());
        return 0;
    }
    return vagra(path, "text file of the program of an unknown kind");
}

int infoFil(const char* path)
{
    const int typ = lasFilTyp(path);
    switch (typ) {
        case FIL_SAKNAS:
        case FIL_KATALOG:
        case FIL_SPECIELL: return vagraIn(path, typ);
        case FIL_IMG: {
            const int fel = gLoadIMG(path);
            if (fel != 0)
                return vagra(path, "IMG %s", lasFelText(typ, fel));
            infoBild(path, "IMG");
            return 0;
        }
        case FIL_PXB: return infoPXB(path);
        case FIL_PAL: return infoPAL(path);
        case FIL_RGB: return infoRGB(path);
        case FIL_PX: return infoPX(path);
        case FIL_PRJ: return infoPRJ(path);
        case FIL_KRT: return infoKRT(path);
        case FIL_CFG: return infoCFG(path);
        case FIL_TEXT: return infoText(path);
        case FIL_BMP: {
            int w, h, bits;
            if (laddaBMP(path, &w, &h, &bits) != 0)
                return kVagrad;
            char vad[80];
            snprintf(vad, sizeof vad, "BMP %dx%d, %d bit%s per pixel", w, h, bits,
                     bits == 1 ? "" : "s");
            infoBild(path, vad);
            return 0;
        }
        case FIL_PNG: {
            pngInfoStruct b;
            if (laddaPNG(path, &b) != 0)
                return kVagrad;
            // The PNG colour types: bit 1 colour, bit 2 alpha, 3 indexed.
            const char* sort = b.colorType == 3 ? "indexed"
                             : b.colorType & 2  ? (b.colorType & 4 ? "truecolour with alpha" : "truecolour")
                                                : (b.colorType & 4 ? "grey with alpha" : "grey");
            char vad[120];
            snprintf(vad, sizeof vad, "PNG %dx%d, %s, %d bit%s per %s, %d %s", b.width, b.height,
                     sort, b.bitDepth, b.bitDepth == 1 ? "" : "s",
                     b.colorType == 0 || b.colorType == 3 ? "pixel" : "channel", b.antFarger,
                     b.colorType == 3 ? "palette entries" : "distinct colours");
            infoBild(path, vad);
            return 0;
        }
        default:
            return vagra(path, "not a file of the program (no known magic, and neither a .KRT box "
                               "nor a .CFG configuration)");
    }
}

// ==== [SECTION] Arguments: argStruct, lasArg

enum { UT_IMG, UT_PXB, UT_BMP, UT_PNG, UT_IMGTEXT, UT_PXBTEXT, UT_RGBTEXT, UT_PAL, UT_RGB,
       UT_ANT };
const char* const utNamn[UT_ANT] = {"img", "pxb", "bmp", "png", "imgtext", "pxbtext",
                                    "rgbtext", "pal", "rgb"};
const char* const dialektNamn[4] = {"text", "c", "pascal", "asm"};

struct argStruct {
    const char* to = nullptr;
    int scan = -1;      // PX-Bitmap scan order, -1 not given
    int noHeader = 0;
    int dialekt = -1;   // textFil, -1 not given
    const char* palett = nullptr;
    const char* typer = nullptr;
    std::vector<const char*> filer;
};

int hittaNamn(const char* s, const char* const* namn, int ant)
{
    for (int i = 0; i < ant; i++)
        if (strcmp(s, namn[i]) == 0)
            return i;
    return -1;
}

// Options of the command cmd ("--opt value" or "--opt=value") and its files. 0 or 2.
int lasArg(int argc, char** argv, const char* cmd, argStruct* a)
{
    const bool conv = strcmp(cmd, "convert") == 0, unpack = strcmp(cmd, "unpack") == 0;
    for (int i = 2; i < argc; i++) {
        std::string opt = argv[i];
        if (opt.size() < 2 || opt.compare(0, 2, "--") != 0 || opt == "--") {
            a->filer.push_back(argv[i]);
            continue;
        }
        const char* varde = nullptr;
        const size_t lika = opt.find('=');
        if (lika != std::string::npos) {
            varde = argv[i] + lika + 1;
            opt.resize(lika);
        }
        if (opt == "--no-header" && varde == nullptr) {
            if (!conv)
                return felArg("%s: --no-header does not apply here", cmd);
            a->noHeader = 1;
            continue;
        }
        const bool medVarde = opt == "--to" || opt == "--scan" || opt == "--dialect" ||
                              opt == "--palette" || opt == "--types";
        if (!medVarde)
            return felArg("%s: unknown option %s", cmd, opt.c_str());
        if (varde == nullptr) {
            if (i + 1 >= argc)
                return felArg("%s needs a value", opt.c_str());
            varde = argv[++i];
        }
        if (opt == "--types" ? !unpack : !conv)
            return felArg("%s: %s does not apply here", cmd, opt.c_str());
        if (opt == "--to") {
            if (hittaNamn(varde, utNamn, UT_ANT) < 0)
                return felArg("--to %s: not one of img pxb bmp png imgtext pxbtext rgbtext pal rgb",
                              varde);
            a->to = varde;
        } else if (opt == "--scan") {
            if (strlen(varde) != 1 || varde[0] < '0' || varde[0] > '3')
                return felArg("--scan %s: the scan order is 0, 1, 2 or 3", varde);
            a->scan = varde[0] - '0';
        } else if (opt == "--dialect") {
            a->dialekt = hittaNamn(varde, dialektNamn, 4);
            if (a->dialekt < 0)
                return felArg("--dialect %s: not one of text c pascal asm", varde);
        } else if (opt == "--palette") {
            a->palett = varde;
        } else {
            a->typer = varde;
        }
    }
    return kOk;
}

// ==== [SECTION] convert: utFormat, sparaUt, konvertera

// The output format from --to or OUT's extension; -1 when neither tells.
int utFormat(const argStruct& a, const char* ut, bool palettIn)
{
    if (a.to != nullptr)
        return hittaNamn(a.to, utNamn, UT_ANT);
    const std::string ext = filExt(ut);
    if (ext == "img") return UT_IMG;
    if (ext == "pxb") return UT_PXB;
    if (ext == "bmp") return UT_BMP;
    if (ext == "png") return UT_PNG;
    if (ext == "pal") return UT_PAL;
    if (ext == "rgb") return UT_RGB;
    if ((ext == "txt" || ext == "c" || ext == "pas" || ext == "asm") && palettIn) return UT_RGBTEXT;
    return -1;
}

int dialektAvExt(const char* ut)
{
    const std::string ext = filExt(ut);
    return ext == "c" ? 1 : ext == "pas" ? 2 : ext == "asm" ? 3 : 0;
}

// Writes the clip or the palette as format fmt. 0, or 1 after the message.
int sparaUt(const char* ut, int fmt)
{
    int fel = 0;
    satDialogText(ut, "cannot be written (the disk is full?)");
    switch (fmt) {
        case UT_IMG: fel = gSaveIMG(ut); break;
        case UT_PXB: {
            const rektStruct r = visaClip();
            fel = gSavePXB(gReadPXBitmap(r.x1, r.y1, r.x2, r.y2), ut);
            break;
        }
        case UT_BMP: {
            const rektStruct r = visaClip();
            fel = saveBMP(r.x1, r.y1, r.x2, r.y2);
            break;
        }
        case UT_PNG: {
            const rektStruct r = visaClip();
            fel = savePNG(r.x1, r.y1, r.x2, r.y2);
            break;
        }
        case UT_IMGTEXT: fel = saveIMGText(); break;
        case UT_PXBTEXT: {
            const rektStruct r = visaClip();
            fel = savePXBText(gReadPXBitmap(r.x1, r.y1, r.x2, r.y2));
            break;
        }
        case UT_RGBTEXT: fel = saveRGBTxt(); break;
        case UT_PAL: fel = gSavePAL(ut); break;
        default: fel = gSaveRGB(ut); break;
    }
    if (fel == 1)
        return vagra(ut, "cannot be created");
    if (fel != 0)
        return vagra(ut, "cannot be written (the disk is full?)");
    return 0;
}

int konvertera(const argStruct& a)
{
    if (a.filer.size() != 2)
        return felArg("convert takes IN and OUT");
    const char* in = a.filer[0];
    const char* ut = a.filer[1];
    const int typ = lasFilTyp(in);
    const bool palettIn = typ == FIL_PAL || typ == FIL_RGB;
    const bool bildIn = typ == FIL_IMG || typ == FIL_PXB || typ == FIL_BMP || typ == FIL_PNG;
    if (typ == FIL_SAKNAS || typ == FIL_KATALOG || typ == FIL_SPECIELL)
        return vagraIn(in, typ);
    if (!palettIn && !bildIn)
        return vagra(in, "is a %s; convert reads IMG, PXB, BMP, PNG, PAL and RGB",
                     filTypNamn[typ]);
    const int fmt = utFormat(a, ut, palettIn);
    if (fmt < 0)
        return felArg("%s: the output format does not follow from its extension: give --to", ut);
    const bool bildUt = fmt <= UT_PXBTEXT, text = fmt >= UT_IMGTEXT && fmt <= UT_RGBTEXT;
    if (bildUt && palettIn)
        return felArg("%s is a palette; %s needs a picture", in, utNamn[fmt]);
    if (!bildUt && (typ == FIL_IMG || typ == FIL_PXB) && a.palett == nullptr)
        return felArg("%s holds no palette: give --palette", in);
    if ((a.scan >= 0 || a.noHeader) && fmt != UT_PXB && fmt != UT_PXBTEXT)
        return felArg("--scan and --no-header apply to pxb and pxbtext only");
    if (a.dialekt >= 0 && !text)
        return felArg("--dialect applies to the text exports only");
    if ((text || fmt == UT_BMP || fmt == UT_PNG) && !satFilhName(ut))
        return felArg("%s: path too long", ut);

    startaVard();
    if (!kanSkapas(ut))
        return vagra(ut, "cannot be created");
    // A palette is taken from a palette file or from a BMP or PNG picture; an IMG or PXB is
    // read all the same, so that a damaged one is refused.
    const bool somBild = bildUt || typ == FIL_IMG || typ == FIL_PXB;
    if ((somBild ? laddaBild(in, typ) : laddaPalett(in, typ)) != 0)
        return kVagrad;
    if (a.palett != nullptr) {
        const int ptyp = lasFilTyp(a.palett);
        if (ptyp == FIL_SAKNAS || ptyp == FIL_KATALOG || ptyp == FIL_SPECIELL)
            return vagraIn(a.palett, ptyp);
        if (laddaPalett(a.palett, ptyp) != 0)
            return kVagrad;
    }
    gOptions.PXBitmap.typ = a.scan >= 0 ? a.scan : 0;
    gOptions.PXBitmap.header = a.noHeader ? 0 : 1;
    gOptions.textFil = a.dialekt >= 0 ? a.dialekt : dialektAvExt(ut);
    if (!satFilhName(ut))
        return felArg("%s: path too long", ut);
    return sparaUt(ut, fmt);
}

// ==== [SECTION] pack: objektNamn, packa

// The object name of a file: its name part without extension, in code page 437, at most 16
// characters.
void objektNamn(char* dst, const char* path)
{
    std::string namn = filNamn(path);
    const size_t punkt = namn.rfind('.');
    if (punkt != std::string::npos && punkt > 0)
        namn.resize(punkt);
    char cp[kHostNamnLen];
    gHostTillCP437(cp, sizeof cp, namn.c_str());
    const size_t n = strnlen(cp, 16);
    memcpy(dst, cp, n);
    dst[n] = '\0';
}

// The files become the marked objects, in the order given, and the program's own PX writer
// writes OUT from them and its info file beside it (OUT's name part + ".TXT"). Both are
// complete before either replaces anything, so a full disk leaves both as they were.
int packa(const argStruct& a)
{
    if (a.filer.size() < 2)
        return felArg("pack takes OUT.PX and one or more files to pack");
    const size_t ant = a.filer.size() - 1;
    if (ant > (size_t)kPrjhMaxObj)
        return felArg("pack takes at most %d files", kPrjhMaxObj);
    const char* ut = a.filer[0];
    char info[kHostPathLen + 4];
    gPXInfoNamn(info, sizeof info, ut);
    if (strlen(ut) >= (size_t)kHostPathLen)
        return felArg("%s: path too long", ut);

    startaVard();
    for (size_t k = 0; k < ant; k++) {
        const char* fil = a.filer[k + 1];
        const int typ = lasFilTyp(fil);
        int fel = 0;
        objectStruct& obj = objMarkList[k];
        obj = {};
        objektNamn(obj.name, fil);
        obj.nr = (uint16_t)k;
        switch (typ) {
            case FIL_IMG: fel = gLoadIMG(fil); obj.typ = PRJ_IMG; break;
            case FIL_PXB: {
                fel = gLoadPXB(fil, 0);
                obj.typ = PRJ_PXB;
                // Pixels without the extra header go into a PX file as they are.
                uint8_t h[10];
                if (fel == 5 && lasBytes(fil, 0, h, sizeof h) &&
                    filLangd(fil) >= 10 + (long)lasWord(h + 7))
                    fel = 0;
                break;
            }
            case FIL_RGB: fel = gLoadRGB(fil); obj.typ = PRJ_RGB; break;
            case FIL_PAL: return vagra(fil, "a PX palette cannot go into a PX file");
            case FIL_SAKNAS:
            case FIL_KATALOG:
            case FIL_SPECIELL: return vagraIn(fil, typ);
            default:
                return vagra(fil, "is a %s; a PX file packs IMG, PXB and RGB files",
                             filTypNamn[typ]);
        }
        if (fel != 0)
            return vagra(fil, "%s %s", filTypNamn[typ], lasFelText(typ, fel));
    }
    antObjMark = (int)ant;

    // Standard output, a pipe or a device takes the container alone.
    const bool utanInfo = rakt(ut);
    if (!kanSkapas(ut))
        return vagra(ut, "cannot be created");
    if (!utanInfo && (strcmp(info, ut) == 0 || !kanSkapas(info)))
        return vagra(ut, "its info file (the name part + .TXT) cannot be created beside it");
    gSafeFileHold = 1;
    int fel = gSkrivPXFil(ut, &a.filer[1]);
    if (fel == 0 && !utanInfo)
        fel = gSkrivPXInfo(info, ut);
    gSafeFileHold = 0;
    // An object that changed since it was checked leaves both files as they were.
    int saknas = -1;
    for (size_t k = 0; fel == 0 && saknas < 0 && k < ant; k++)
        if (PXFilStatus[k].error != 0)
            saknas = (int)k;
    if (gSafeFileRelease(fel == 0 && saknas < 0) != 0 && fel == 0 && saknas < 0)
        fel = 2;
    if (saknas >= 0)
        return vagra(a.filer[saknas + 1], "was not packed (%s); nothing was written",
                     PXFilStatus[saknas].error == 1 ? "cannot be opened" : "too large");
    if (fel == 1)
        return vagra(ut, "cannot be created");
    if (fel != 0)
        return vagra(ut, utanInfo ? "cannot be written" :
                     "the PX file or its info file cannot be written (the disk is full?); "
                     "neither was replaced");
    if (utanInfo)
        notis(ut, "not a regular file: the info file is not written");
    return kOk;
}

// ==== [SECTION] unpack: packaUpp

enum { TYP_SKIP, TYP_IMG, TYP_PXB, TYP_PXBRAW, TYP_RGB, TYP_ANT };
const char* const typNamn[TYP_ANT] = {"skip", "img", "pxb", "pxbraw", "rgb"};
const char* const typFilExt[TYP_ANT] = {"", "img", "pxb", "pxb", "rgb"};

// One entry's bytes, read into the clip buffer and checked as the program's loader checks the
// data of its kind. 0, or 1 after the message.
int kollaPost(const char* in, unsigned k, const pxPostStruct& p, int typ)
{
    if (p.size > gWindowImageSize)
        return vagra(in, "entry %u (%u bytes) is larger than any object of the program", k, p.size);
    if (!lasBytes(in, p.pos, gClipImage.ptr, p.size))
        return vagra(in, "entry %u cannot be read", k);
    const int kontroll = typ == TYP_IMG ? gCheckIMGData(gClipImage.ptr, p.size)
                         : typ == TYP_PXB ? gCheckPXBData(gClipImage.ptr, p.size)
                                          : 0;
    if (kontroll != 0)
        return vagra(in, "entry %u is not %s: %s", k,
                     typ == TYP_IMG ? "an image block (img)" : "PXB data with extra header (pxb)",
                     lasFelText(typ == TYP_IMG ? FIL_IMG : FIL_PXB, kontroll));
    if (typ == TYP_RGB && p.size != 3 * 256)
        return vagra(in, "entry %u has %u bytes; an RGB palette has 768", k, p.size);
    return 0;
}

// A checked entry written back as the object file it came from.
int skrivPost(const char* in, unsigned k, const pxPostStruct& p, int typ, const char* ut)
{
    if (kollaPost(in, k, p, typ) != 0)
        return kVagrad;
    if (!kanSkapas(ut))
        return vagra(ut, "cannot be created");
    int fel = 0;
    switch (typ) {
        case TYP_IMG:
            gClipImage.size = (uint16_t)p.size;
            fel = gSaveIMG(ut);
            break;
        case TYP_PXB:
        case TYP_PXBRAW:
            gOptions.PXBitmap.header = typ == TYP_PXB ? 1 : 0;
            fel = gSavePXB((int)p.size, ut);
            break;
        default:
            for (int i = 0; i < 256; i++)
                gPal[i] = {gClipImage.ptr[3 * i], gClipImage.ptr[3 * i + 1], gClipImage.ptr[3 * i + 2]};
            fel = gSaveRGB(ut);
            break;
    }
    if (fel != 0)
        return vagra(ut, fel == 1 ? "cannot be created" : "cannot be written (the disk is full?)");
    printf("%s\n", visa(ut).c_str());
    return 0;
}

int packaUpp(const argStruct& a)
{
    if (a.filer.size() != 2)
        return felArg("unpack takes IN.PX and DIR");
    if (a.typer == nullptr)
        return felArg("unpack needs --types: the PX file does not say what its entries are");
    std::vector<int> typer;
    for (const char* s = a.typer;;) {
        const char* komma = strchr(s, ',');
        const std::string t = komma != nullptr ? std::string(s, komma) : std::string(s);
        const int i = t == "-" ? TYP_SKIP : hittaNamn(t.c_str(), typNamn, TYP_ANT);
        if (i < 0)
            return felArg("--types: %s is not one of img pxb pxbraw rgb skip -", t.c_str());
        typer.push_back(i);
        if (komma == nullptr)
            break;
        s = komma + 1;
    }
    const char* in = a.filer[0];
    const char* kat = a.filer[1];
    const int typ = lasFilTyp(in);
    if (typ == FIL_SAKNAS || typ == FIL_KATALOG || typ == FIL_SPECIELL)
        return vagraIn(in, typ);
    if (typ != FIL_PX)
        return vagra(in, "is not a PX container");
    std::vector<pxPostStruct> poster;
    if (lasPX(in, &poster) != 0)
        return kVagrad;
    if (poster.size() != typer.size())
        return vagra(in, "has %zu entries, --types names %zu", poster.size(), typer.size());

    startaVard();
    // Every entry is checked before any file is written: a wrong --types leaves the
    // directory as it was.
    for (size_t k = 0; k < poster.size(); k++)
        if (typer[k] != TYP_SKIP && poster[k].size > 0 &&
            kollaPost(in, (unsigned)k, poster[k], typer[k]) != 0)
            return kVagrad;
    struct stat st;
    if (stat(kat, &st) != 0 && mkdir(kat, 0777) != 0)
        return vagra(kat, "cannot be created");
    if (stat(kat, &st) != 0 || !S_ISDIR(st.st_mode))
        return vagra(kat, "is not a directory");
    for (size_t k = 0; k < poster.size(); k++) {
        if (typer[k] == TYP_SKIP)
            continue;
        if (poster[k].size == 0) {
            notis(in, "entry %zu is empty (its object was missing when the PX file was made)", k);
            continue;
        }
        char ut[kHostPathLen];
        snprintf(ut, sizeof ut, "%s/%03zu.%s", kat, k, typFilExt[typer[k]]);
        if (skrivPost(in, (unsigned)k, poster[k], typer[k], ut) != 0)
            return kVagrad;
    }
    return kOk;
}

// ==== [SECTION] main: hjalp, pxconvMain

const char kHjalp[] =
    "usage: pxconv info FILE...\n"
    "       pxconv convert IN OUT [--to FMT] [--scan 0..3] [--no-header]\n"
    "                             [--dialect text|c|pascal|asm] [--palette FILE]\n"
    "       pxconv pack OUT.PX FILE...\n"
    "       pxconv unpack IN.PX DIR --types T,T,...\n"
    "       pxconv --help | --version\n"
    "\n"
    "Reads and writes the file formats of Pixora Pro with the program's own format code.\n"
    "Files are recognised by their contents (PXIMG, PXPXB, PXPAL, PXRGB, PXPRJ, PX, BM, PNG);\n"
    "box files by the extension .KRT, configurations by .CFG or a length of 8418 bytes.\n"
    "Inputs are regular files, or - for standard input. An output that exists is replaced\n"
    "only once its new contents are complete, keeping its owner, group and mode; one of\n"
    "several names (hard links) is written into, so that every name sees it. A named pipe,\n"
    "a device or - (standard output) as OUT is written straight into.\n"
    "\n"
    "info FILE...\n"
    "  One line per file (IMG, PXB, PAL, RGB, PX container, project, box file,\n"
    "  configuration, BMP, PNG) with its key fields: size, colours used, colour blocks,\n"
    "  scan order, entries. A file the program would refuse is reported on stderr with\n"
    "  the reason.\n"
    "\n"
    "convert IN OUT\n"
    "  IN: a picture (IMG, PXB with extra header, BMP of 1, 4 or 8 bits, PNG indexed or of\n"
    "  at most 256 grey or true colours, interlaced only up to 255x255) or a palette (PAL,\n"
    "  RGB). Pictures above 255x255 are cut to their top-left 255x255, and only those rows\n"
    "  of a PNG are read. Colours become the palette's 0..63 (byte / 4); a PNG without a\n"
    "  palette numbers its colours in order of first appearance.\n"
    "  OUT's format follows its extension or --to FMT:\n"
    "    img      .img   BGI-Image, the picture as an image block\n"
    "    pxb      .pxb   PX-Bitmap, raw pixels in a scan order\n"
    "    bmp      .bmp   8-bit Windows bitmap with the whole palette\n"
    "    png      .png   8-bit indexed PNG with the whole palette\n"
    "    imgtext         BGI-Image Text (picture; needs --to)\n"
    "    pxbtext         PX-Bitmap Text (picture; needs --to)\n"
    "    rgbtext  .txt .c .pas .asm from a palette: RGB-Text\n"
    "    pal      .pal   PX-Palett: colours, colour blocks, background colour\n"
    "    rgb      .rgb   RGB palette, colours only\n"
    "  --scan N      PXB scan order: 0 rows top to bottom, 1 rows bottom to top,\n"
    "                2 columns left to right, 3 columns right to left (default 0)\n"
    "  --no-header   PXB without the extra header (width, height, scan order); the\n"
    "                program cannot read such a file back\n"
    "  --dialect D   text export dialect: text, c, pascal or asm (default from OUT's\n"
    "                extension: .c c, .pas pascal, .asm asm, else text); the array is\n"
    "                named after OUT's name part\n"
    "  --palette F   the palette from F (PAL with its blocks, RGB, BMP or PNG) instead of\n"
    "                the picture's. IMG and PXB hold no palette: without --palette they\n"
    "                are written with the program's start palette. A palette written from\n"
    "                an RGB, BMP or PNG has the start blocks (one block of colours 0-15).\n"
    "\n"
    "pack OUT.PX FILE...\n"
    "  A PX container of IMG, PXB and RGB files in the order given, and its info file\n"
    "  (OUT's name part + .TXT, beside OUT), exactly as \"Skapa PX-Fil\" writes them for\n"
    "  the same objects. An object's name is its file name without extension (16\n"
    "  characters at most). One to 300 files; PAL files cannot be packed. Both files are\n"
    "  written complete before either is replaced: a failure leaves both as they were.\n"
    "  A named pipe, a device or - as OUT takes the container alone, without info file.\n"
    "\n"
    "unpack IN.PX DIR --types T,T,...\n"
    "  Writes entry k back as the file DIR/kkk.EXT (DIR is created if missing). The PX\n"
    "  file does not record types, so --types names one per entry:\n"
    "    img     an IMG file                     rgb   an RGB file (768 bytes)\n"
    "    pxb     a PXB file with extra header    pxbraw  a PXB file of pixels only\n"
    "    skip or -  not written\n"
    "  Empty entries (objects that were missing when the PX file was made) are skipped\n"
    "  with a note. Every entry is checked against its type before any file is written.\n"
    "\n"
    "Names that files hold, and file names, are printed with control characters and bytes\n"
    "that are not UTF-8 as \\xNN (a backslash as \\\\).\n"
    "\n"
    "Exit status: 0 done; 1 an input was refused or an output could not be written (one\n"
    "line on stderr says why); 2 bad arguments.\n";

int pxconvMain(int argc, char** argv)
{
    if (argc < 2)
        return felArg("no command");
    const char* cmd = argv[1];
    if (strcmp(cmd, "--help") == 0 || strcmp(cmd, "-h") == 0 || strcmp(cmd, "help") == 0) {
        fputs(kHjalp, stdout);
        return kOk;
    }
    if (strcmp(cmd, "--version") == 0) {
        printf("pxconv %s (Pixora Pro, interface %s)\nLicence GPL-2.0-or-later\n", PIXORA_VERSION,
               kPXVer);
        return kOk;
    }
    for (int i = 2; i < argc; i++)
        if (strcmp(argv[i], "--help") == 0) {
            fputs(kHjalp, stdout);
            return kOk;
        }
    argStruct a;
    if (strcmp(cmd, "info") != 0 && strcmp(cmd, "convert") != 0 && strcmp(cmd, "pack") != 0 &&
        strcmp(cmd, "unpack") != 0)
        return felArg("unknown command %s", cmd);
    if (lasArg(argc, argv, cmd, &a) != 0)
        return kFelArg;
    if (strcmp(cmd, "convert") == 0)
        return konvertera(a);
    if (strcmp(cmd, "pack") == 0)
        return packa(a);
    if (strcmp(cmd, "unpack") == 0)
        return packaUpp(a);
    if (a.filer.empty())
        return felArg("info takes one or more files");
    startaVard();
    tystaNotiser = 1;
    int result = kOk;
    for (const char* fil : a.filer)
        if (infoFil(fil) != 0)
            result = kVagrad;
    return result;
}

}  // namespace

int main(int argc, char** argv)
{
    gSafeFileDirect = 1;
    int result;
    try {
        result = pxconvMain(argc, argv);
    } catch (const dialogStruct&) {
        fprintf(stderr, "pxconv: %s\n", dialogText);
        return kVagrad;
    }
    if (vardStartad)
        stoppaVard();
    return result;
}
