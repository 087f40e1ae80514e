// oppna — pictures from outside the program, each in an image window of its own: the command
// line's files and those dropped on the window go the way of "Importera" (BMP, PNG) or of
// "Hämta Urklipp" followed by a paste at the top-left corner (IMG, PXB), with the same
// refusals.
// Owns gOpenFiles. Calls display/graph, display/mouse, ui/dialog, palette/, edit/window,
// edit/ritkmd, edit/magnify, display/divasm, files/bmp, files/png, files/disk, files/arkiv,
// files/hostname, tools/ritval.
#include "files/oppna.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

#include "common/layout.h"
#include "display/divasm.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/magnify.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "files/arkiv.h"
#include "files/bmp.h"
#include "files/disk.h"
#include "files/hostname.h"
#include "files/png.h"
#include "palette/palette.h"
#include "palette/palpanel.h"
#include "tools/ritval.h"
#include "ui/dialog.h"

namespace {

enum { TYP_OKAND, TYP_BMP, TYP_PNG, TYP_IMG, TYP_PXB };

constexpr int kEjOppnad = 506;     // the file cannot be opened
constexpr int kOkandTyp = 532;     // not a picture the program opens
constexpr int kFonsterFulla = 533; // every window is in use
constexpr int kRubrikTecken = 36;  // characters of a message dialog's subject line

// The kind by the file's first bytes; -1 when it cannot be read at all.
int typAvInnehall(const char* path)
{
    FILE* f = gOpenFile(path);
    if (f == nullptr)
        return -1;
    unsigned char b[8] = {};
    const size_t n = fread(b, 1, sizeof b, f);
    fclose(f);
    static const unsigned char png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n == 8 && std::memcmp(b, png, 8) == 0)
        return TYP_PNG;
    if (n >= 5 && std::memcmp(b, "PXIMG", 5) == 0)
        return TYP_IMG;
    if (n >= 5 && std::memcmp(b, "PXPXB", 5) == 0)
        return TYP_PXB;
    if (n >= 2 && b[0] == 'B' && b[1] == 'M')
        return TYP_BMP;
    return TYP_OKAND;
}

// The kind by the extension, for a file whose first bytes are none of the four: its reader
// then says what is wrong with it.
int typAvNamn(const char* path)
{
    const char* punkt = std::strrchr(path, '.');
    if (punkt == nullptr || std::strchr(punkt, '/') != nullptr)
        return TYP_OKAND;
    static const struct { const char* ext; int typ; } kanda[] = {
        {".bmp", TYP_BMP}, {".png", TYP_PNG}, {".img", TYP_IMG}, {".pxb", TYP_PXB}};
    for (const auto& k : kanda)
        if (strcasecmp(punkt, k.ext) == 0)
            return k.typ;
    return TYP_OKAND;
}

const char* basnamn(const char* path)
{
    const char* s = std::strrchr(path, '/');
    return s != nullptr ? s + 1 : path;
}

void visaMeddelande(int nr, const char* path)
{
    char rubrik[kHostNamnLen];
    gHostTillCP437(rubrik, sizeof rubrik, basnamn(path));
    gKortaNamn(rubrik, kRubrikTecken);
    g1ValDialog(nr, "Okej", rubrik, DLG_ERROR);
    gSuddaWorkDialog();
}

// Whether the current window holds nothing: every pixel of colour 0, as a new window is.
bool fonsterTomt()
{
    gHideMouse();
    bool tomt = true;
    for (int y = kWinY1; y <= kWinY2 && tomt; y++)
        for (int x = kWinX1; x <= kWinX2 && tomt; x++)
            tomt = getpixel(x, y) == 0;
    gShowMouse();
    return tomt;
}

void ritaVyn()
{
    gHideMouse();
    gRitaMagnify(gWinX, gWinY);
    gShowMouse();
}

// As "Importera" does it, the picture and its colours replacing the window's.
int importera(const char* path, int typ)
{
    const int pxLage = gPXBildColFunc;
    gSetPXBildColFunc(0, 0);
    int nr;
    if (typ == TYP_PNG) {
        pngInfoStruct info;
        nr = gLasPNGFil(path, &info);
    } else {
        int w, h, bitar;
        nr = gLasBMPFil(path, &w, &h, &bitar);
    }
    gSetPXBildColFunc(pxLage, 1);
    gRitaPXColKnapp();
    if (nr != 0) {
        visaMeddelande(nr, path);
        return nr;
    }
    std::snprintf(gImpExpName, sizeof gImpExpName, "%s", basnamn(path));
    ritaVyn();
    return 0;
}

// As "Hämta Urklipp" does it, then the clip pasted with the paste method at (0, 0).
int hamtaOchKlistra(const char* path, int typ)
{
    const int pxb = typ == TYP_PXB;
    gSaveClip();  // a failed load may have written over the clip already
    const int result = pxb ? gLoadPXB(path, 1) : gLoadIMG(path);
    if (result != 0) {
        const int nr = gClipLaddFel(pxb, result) != 0 ? gClipLaddFel(pxb, result) : kEjOppnad;
        gRestoreClip();
        visaMeddelande(nr, path);
        return nr;
    }
    std::snprintf(gClipName, sizeof gClipName, "%s", basnamn(path));
    gEnableKlistra();
    gGetUndoImage(1);
    gHideMouse();
    viewporttype vp;
    getviewsettings(&vp);
    setviewport(kWinX1, kWinY1, kWinX2, kWinY2, 1);
    putimage(0, 0, gClipImage.ptr, gKlistraMetod.mode);
    setviewport(vp.left, vp.top, vp.right, vp.bottom, vp.clip);
    gRitaMagnify(gWinX, gWinY);
    gShowMouse();
    return 0;
}

int oppnaFil(const char* path)
{
    int typ = typAvInnehall(path);
    if (typ < 0) {
        visaMeddelande(kEjOppnad, path);
        return kEjOppnad;
    }
    if (typ == TYP_OKAND)
        typ = typAvNamn(path);
    switch (typ) {
    case TYP_BMP: case TYP_PNG: return importera(path, typ);
    case TYP_IMG: case TYP_PXB: return hamtaOchKlistra(path, typ);
    default:
        visaMeddelande(kOkandTyp, path);
        return kOkandTyp;
    }
}

}  // namespace

int gOpenFiles(int n, const char* const* filer)
{
    if (n <= 0 || filer == nullptr)
        return 0;
    // As before every file dialog: the outline off the view, undo forgotten, the arrow cursor.
    gSuddaRKBkFuncs();
    gDisableUndo();
    if (gMouseTyp != MOUSE_NORMAL)
        gSetMouseTyp(MOUSE_NORMAL);
    int oppnade = 0;
    int fyllt = -1;  // the window given a file last: a picture of colour 0 alone looks empty
    for (int i = 0; i < n; i++) {
        if (gAntWin == 0 || gWinNr == fyllt || !fonsterTomt()) {
            if (gAntWin >= kMaxWin) {
                visaMeddelande(kFonsterFulla, filer[i]);
                break;
            }
            const bool nytt = gCheckWinSave() != 0 && gInitNewWindow() != 0;
            gEnDisArkivFonster();
            if (!nytt)
                break;
        }
        if (oppnaFil(filer[i]) == 0) {
            oppnade++;
            fyllt = gWinNr;
        }
    }
    return oppnade;
}
