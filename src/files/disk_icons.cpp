// disk_icons — reads the icon file PXICONER.PX (beside the program, or installed) at start-up:
// the pictures of the draw-command buttons (normal and disabled) and the program's other icons;
// and draws the logo box of those icons that the start screen and "Om Pixora" show.
// Owns gPXIcon, gLoadPXIconer and gRitaPXRuta. Calls display/graph, display/mouse, ui/dialog,
// edit/ritkmd (the buttons' picture pointers), common/misc (gIconPath, gProgPath, gPXVer).
#include <cstdio>
#include <cstdlib>

#include "common/misc.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/ritkmd.h"
#include "files/disk.h"
#include "ui/dialog.h"

uint8_t* gPXIcon[kPXIconAnt] = {};

namespace {

// File entries 0..15 are the buttons' pictures, 16 and 17 the disabled paste and undo
// pictures, 18..37 gPXIcon[0..19].
constexpr int kIconKlistraAv = kRKAnt, kIconUndoAv = kRKAnt + 1;
constexpr int kRKKlistra = 12;  // paste: the one drawing command with a disabled picture
constexpr int kIconPXStart = kRKAnt + 2;
static_assert(kIconPXStart + kPXIconAnt == kIconFilAnt, "every entry has one destination");
constexpr int kRKIconMax = 22;  // a button's picture fills at most its 22x22 inner square

int lasOrd(std::FILE* f, unsigned* ord) {
    uint8_t b[2];
    if (std::fread(b, 1, 2, f) != 2) return 0;
    *ord = b[0] | (b[1] << 8);
    return 1;
}

// An entry is usable when it holds the whole pixel block its first two words announce, and a
// button's picture stays inside its button.
bool giltigIcon(int nr, const uint8_t* block, unsigned bytes) {
    if (bytes < 4) return false;
    const unsigned long w = (block[0] | (block[1] << 8)) + 1UL;
    const unsigned long h = (block[2] | (block[3] << 8)) + 1UL;
    if (4 + w * h > bytes) return false;
    if (nr < kIconPXStart && (w > kRKIconMax || h > kRKIconMax)) return false;
    return true;
}

void setDestinationer(uint8_t* const* icon) {
    for (int i = 0; i < kRKAnt; i++) gRKKnapp[i].iconPtr = icon[i];
    gRKKnapp[kRKKlistra].disIconPtr = icon[kIconKlistraAv];
    gRKKnapp[kRKUndo].disIconPtr = icon[kIconUndoAv];
    for (int i = 0; i < kPXIconAnt; i++) gPXIcon[i] = icon[kIconPXStart + i];
}

// 0 read; 1 cannot open; 2 not "PX"; 3 not 38 entries; 4 an entry short or not a picture.
int lasIconer(uint8_t** icon) {
    // Start-up has chosen the file; a module test that sets only gProgPath reads it there.
    char path[sizeof gIconPath];
    if (gIconPath[0] != '\0') std::snprintf(path, sizeof path, "%s", gIconPath);
    else std::snprintf(path, sizeof path, "%sPXICONER.PX", gProgPath);
    std::FILE* f = gOpenFile(path);
    if (!f) return 1;
    int fel = 0;
    char magi[2];
    unsigned ant = 0;
    if (std::fread(magi, 1, 2, f) != 2 || magi[0] != 'P' || magi[1] != 'X') fel = 2;
    else if (!lasOrd(f, &ant) || ant != kIconFilAnt) fel = 3;
    for (int nr = 0; nr < kIconFilAnt && fel == 0; nr++) {
        unsigned bytes;
        if (!lasOrd(f, &bytes)) {
            fel = 4;
            break;
        }
        icon[nr] = static_cast<uint8_t*>(std::malloc(bytes > 0 ? bytes : 1));
        if (!icon[nr]) gDoInitError(2);
        if (std::fread(icon[nr], 1, bytes, f) != bytes || !giltigIcon(nr, icon[nr], bytes))
            fel = 4;
    }
    std::fclose(f);
    return fel;
}

}  // namespace

// Any fault gives the notice and a run without any icon, also without those read before it.
void gLoadPXIconer() {
    uint8_t* icon[kIconFilAnt] = {};
    gHideMouse();
    const int fel = lasIconer(icon);
    gShowMouse();
    if (fel != 0) {
        for (uint8_t*& p : icon) {
            std::free(p);
            p = nullptr;
        }
        gInitDialog(401);
    }
    setDestinationer(icon);
}

// [SECTION] the logo box: gRitaPXRuta

namespace {

// The letter tiles of the logo box: x offset of the tile and the icon of its letter.
struct pxTxtStruct {
    int16_t x;
    int16_t txtNr;
};
constexpr int kPXTxtAnt = 13;
const pxTxtStruct gPXTxt[kPXTxtAnt] = {
    {0, 0},   {18, 1},  {36, 2},  {54, 3},  {72, 4},  {94, 1},  {112, 2},
    {130, 5}, {148, 4}, {166, 6}, {188, 7}, {206, 6}, {224, 8},
};

// The picture icons of the logo box in a column at the left, top to bottom.
constexpr int kLogoStapelAnt = 6;
const int16_t logoStapelIcon[kLogoStapelAnt] = {11, 12, 13, 14, 17, 16};

void ritaIcon(int nr, int x, int y) {
    if (gPXIcon[nr] != nullptr)
        putimage(x, y, gPXIcon[nr], COPY_PUT);
}

// An icon in a raised frame of its own, both only when the icon is loaded.
void ritaIconIRam(int nr, int x1, int y1, int x2, int y2) {
    if (gPXIcon[nr] == nullptr)
        return;
    gRitaDialog(x1, y1, x2, y2);
    ritaIcon(nr, x1 + 3, y1 + 3);
}

}  // namespace

void gRitaPXRuta(int x, int y) {
    gHideMouse();
    gRitaDialog(x, y, x + 249, y + 120);

    for (int i = 0; i < kPXTxtAnt; i++) {
        const int cx = x + 3 + gPXTxt[i].x, cy = y + 8;
        setcolor(0);
        rectangle(cx, cy, cx + 18, cy + 27);
        gRitaDialog(cx + 1, cy + 1, cx + 17, cy + 26);
        ritaIcon(gPXTxt[i].txtNr, cx + 4, cy + 4);
    }

    setcolor(0);
    outtextxy(x + 247 - textwidth(gPXVer), y + 37, gPXVer);
    outtextxy(x + 2, y + 37, gPXDatum);

    for (int k = 0; k < kLogoStapelAnt; k++)
        ritaIcon(logoStapelIcon[k], x + 20, y + 46 + 6 * k);
    ritaIcon(15, x + 143, y + 91);
    ritaIconIRam(9, x + 143, y + 98, x + 239, y + 114);
    ritaIconIRam(10, x + 10, y + 85, x + 90, y + 114);
    gShowMouse();
}
