// textexp — the clip and the palette as source text: "BGI-Image Text" (the clip's image
// block), "PX-Bitmap Text" (the PXB data) and "RGB-Text" (the palette), each in the dialect
// of the option textFil: plain text, C array, Pascal array or assembler data. Code page 437,
// line feeds only. Owns saveIMGText, savePXBText, saveRGBTxt, setTXTExt and the body writers.
// Calls display/mouse, ui/dialog, files/safefile, files/filhant, files/hostname,
// edit/ritkmd (the clip), palette/, settings/diverse, shell/.
#include "files/textexp.h"

#include <cstdint>
#include <cstring>

#include "display/mouse.h"
#include "edit/ritkmd.h"
#include "files/filhant.h"
#include "files/hostname.h"
#include "files/safefile.h"
#include "palette/palette.h"
#include "settings/diverse.h"
#include "shell/shell.h"
#include "ui/dialog.h"

namespace {

constexpr unsigned kAntColors = 256;

enum { TXT_STANDARD, TXT_C, TXT_PASCAL, TXT_ASSEMBLER, TXT_DIALEKTER };
enum { FIL_IMG, FIL_PXB, FIL_RGB };

// ==== [SECTION] Byte bodies: dialektStruct, skrivBytes

// How one dialect writes a byte body. The text before the values has NAME and N as its
// arguments in the order the dialect needs (Standard and Assembler: N only, then NAME).
struct dialektStruct {
    const char* fore;     // before the values
    const char* prefix;   // start of every line
    unsigned k;           // values per line
    const char* format;   // one value
    uint8_t radKomma;     // 1: a comma after the last value of a line too (all but the last)
    const char* efter;    // after the values, or none
};

const dialektStruct dialekt[TXT_DIALEKTER] = {
    {" - Storlek: %u bytes.\n", "  ", 18, "%03u", 1, nullptr},
    {"unsigned char %s[%u] = {\n", "  ", 14, "0x%02X", 1, "};\n"},
    {"%s: array[1..%u] of byte = (\n", "  ", 18, "$%02X", 1, ");\n"},
    {" - Storlek: %u bytes.\n", "  DB ", 13, "0%02Xh", 0, nullptr},
};

int skrivBytes(FILE* f, int typ, const char* name, const uint8_t* data, unsigned n)
{
    const dialektStruct& d = dialekt[typ];
    bool ok;
    switch (typ) {
        case TXT_STANDARD: ok = fprintf(f, d.fore, n) >= 0; break;
        case TXT_ASSEMBLER: ok = fprintf(f, d.fore, n) >= 0 && fprintf(f, "%s:\n", name) >= 0; break;
        default: ok = fprintf(f, d.fore, name, n) >= 0; break;
    }
    uint32_t i = 0;
    while (ok && i < n) {
        ok = fputs(d.prefix, f) >= 0;
        for (unsigned v = 0; ok && v < d.k && i < n; v++, i++) {
            ok = fprintf(f, d.format, data[i]) >= 0;
            const bool sist = i + 1 == n, radSlut = v + 1 == d.k;
            if (ok && !sist && (d.radKomma || !radSlut))
                ok = fputc(',', f) != EOF;
        }
        if (ok)
            ok = fputc('\n', f) != EOF;
    }
    if (ok && d.efter != nullptr)
        ok = fputs(d.efter, f) >= 0;
    return ok ? 0 : 2;
}

// ==== [SECTION] Palette bodies: skrivFarger

int skrivFarger(FILE* f, int typ, const char* name)
{
    bool ok;
    switch (typ) {
        case TXT_STANDARD: ok = fprintf(f, " - F\x84rger: %u st.\n", kAntColors) >= 0; break;
        case TXT_C: ok = fprintf(f, "unsigned char %s[%u][3] = {\n", name, kAntColors) >= 0; break;
        case TXT_PASCAL:
            ok = fprintf(f, "%s: array[1..%u,1..3] of byte = (\n", name, kAntColors) >= 0;
            break;
        default:
            ok = fprintf(f, " - F\x84rger: %u st.\n", kAntColors) >= 0 &&
                 fprintf(f, "%s:\n", name) >= 0;
            break;
    }
    static const char* const post[TXT_DIALEKTER] = {
        "  %02u,%02u,%02u", "  0x%02X,0x%02X,0x%02X", "  ($%02X,$%02X,$%02X)",
        "  DB 0%02Xh,0%02Xh,0%02Xh"};
    for (unsigned i = 0; ok && i < kAntColors; i++) {
        ok = fprintf(f, post[typ], gPal[i].r, gPal[i].g, gPal[i].b) >= 0;
        if (ok && typ != TXT_ASSEMBLER && i + 1 < kAntColors)
            ok = fputc(',', f) != EOF;
        if (ok)
            ok = fputc('\n', f) != EOF;
    }
    if (ok && typ == TXT_C)
        ok = fputs("};\n", f) >= 0;
    if (ok && typ == TXT_PASCAL)
        ok = fputs(");\n", f) >= 0;
    return ok ? 0 : 2;
}

// ==== [SECTION] Savers: namnDel, skrivRubrik, sparaText

// The name part of the host name path (no directory, no extension) in code page 437, as
// the text file holds it.
void namnDel(char* dst, int dstLen, const char* path)
{
    const char* start = strrchr(path, '/');
    start = start != nullptr ? start + 1 : path;
    char namn[kHostNamnLen];
    size_t n = strlen(start);
    if (n >= sizeof namn)
        n = sizeof namn - 1;
    memcpy(namn, start, n);
    namn[n] = '\0';
    char* punkt = strrchr(namn, '.');
    if (punkt != nullptr)
        *punkt = '\0';
    gHostTillCP437(dst, dstLen, namn);
}

int skrivRubrik(FILE* f, int fil, const char* name)
{
    static const char* const sort[3] = {"BGI-Image", "PX-Bitmap", "RGB-Palett"};
    bool ok = fprintf(f, "   * Pixora Pro - %s *\n", gPXVer) >= 0 &&
              fprintf(f, "%s   %s\n", name, sort[fil]) >= 0;
    switch (fil) {
        case FIL_IMG:
            ok = ok && fprintf(f,
                               " - F\x84rger: %u st. (Funkar enbart med BGI-rutiner f\x94r detta "
                               "antal f\x84rger)\n",
                               kAntColors) >= 0;
            break;
        case FIL_PXB:
            ok = ok && fprintf(f, " - F\x84rger: %u st.\n", kAntColors) >= 0 &&
                 fputs(gOptions.PXBitmap.header == 1 ? " - Till\x84gsHeader: Ja\n"
                                                     : " - Till\x84gsHeader: Nej\n",
                       f) >= 0;
            break;
        default:
            ok = ok && fputs(" - Intensiteten: 0 - 63.\n", f) >= 0;
            break;
    }
    return ok ? 0 : 2;
}

int skrivKropp(FILE* f, int fil, const char* name, unsigned n)
{
    const int typ = gOptions.textFil;
    if (fil == FIL_RGB)
        return skrivFarger(f, typ, name);
    return skrivBytes(f, typ, name, gClipImage.ptr, n);
}

// One text file of kind fil from the n data bytes (ignored for the palette), repeated while
// the user answers "Nytt Försök" to its failure.
int sparaText(int fil, unsigned n)
{
    int result;
    for (;;) {
        gHideMouse();
        FILE* f = gCreateFile(gFilhName);
        if (f == nullptr) {
            result = 1;
        } else {
            char name[kHostNamnLen];
            namnDel(name, sizeof name, gFilhName);
            result = skrivRubrik(f, fil, name);
            if (result == 0)
                result = skrivKropp(f, fil, name, n);
            if (gCommitFile(f, result == 0) != 0)
                result = 2;
        }
        gShowMouse();
        if (result == 0)
            return 0;
        char rubrik[kHostNamnLen];
        gHostTillCP437(rubrik, sizeof rubrik, gFilhName);
        if (g2ValDialog(result == 1 ? 513 : 514, "Nytt F\x94rs\x94k", rubrik, DLG_ERROR) != 1)
            return result;
    }
}

// The clip buffer holds at most gWindowImageSize bytes.
unsigned inomClip(unsigned n) { return n <= gWindowImageSize ? n : gWindowImageSize; }

}  // namespace

// ==== [SECTION] Entry points

int saveIMGText() { return sparaText(FIL_IMG, inomClip(gClipImage.size)); }

int savePXBText(int size) { return sparaText(FIL_PXB, size < 0 ? 0 : inomClip((unsigned)size)); }

int saveRGBTxt() { return sparaText(FIL_RGB, 0); }

int saveIMGStandardText(FILE* f)
{
    return skrivBytes(f, TXT_STANDARD, "", gClipImage.ptr, inomClip(gClipImage.size));
}
int saveIMGCText(FILE* f, const char* name)
{
    return skrivBytes(f, TXT_C, name, gClipImage.ptr, inomClip(gClipImage.size));
}
int saveIMGPascalText(FILE* f, const char* name)
{
    return skrivBytes(f, TXT_PASCAL, name, gClipImage.ptr, inomClip(gClipImage.size));
}
int saveIMGAssemblerText(FILE* f, const char* name)
{
    return skrivBytes(f, TXT_ASSEMBLER, name, gClipImage.ptr, inomClip(gClipImage.size));
}

int savePXBStandardText(FILE* f, unsigned n)
{
    return skrivBytes(f, TXT_STANDARD, "", gClipImage.ptr, inomClip(n));
}
int savePXBCText(FILE* f, const char* name, unsigned n)
{
    return skrivBytes(f, TXT_C, name, gClipImage.ptr, inomClip(n));
}
int savePXBPascalText(FILE* f, const char* name, unsigned n)
{
    return skrivBytes(f, TXT_PASCAL, name, gClipImage.ptr, inomClip(n));
}
int savePXBAssemblerText(FILE* f, const char* name, unsigned n)
{
    return skrivBytes(f, TXT_ASSEMBLER, name, gClipImage.ptr, inomClip(n));
}

int saveRGBStandardText(FILE* f) { return skrivFarger(f, TXT_STANDARD, ""); }
int saveRGBCText(FILE* f, const char* name) { return skrivFarger(f, TXT_C, name); }
int saveRGBPascalText(FILE* f, const char* name) { return skrivFarger(f, TXT_PASCAL, name); }
int saveRGBAssemblerText(FILE* f, const char* name) { return skrivFarger(f, TXT_ASSEMBLER, name); }

void setTXTExt(char* dst)
{
    static const char* const ext[TXT_DIALEKTER] = {".TXT", ".C", ".PAS", ".ASM"};
    strcpy(dst, ext[gOptions.textFil]);
}
