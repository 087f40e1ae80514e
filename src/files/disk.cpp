// disk — the program's own image and palette file formats: IMG, PXB, PAL and RGB.
// Owns gSaveIMG, gLoadIMG, gReadPXBitmap, gSavePXB, gLoadPXB, gSavePAL, gLoadPAL, gSaveRGB,
// gLoadRGB, gCheckIMGData, gCheckPXBData. Readers check every count against the buffer it
// fills before reading; writers replace their file through files/safefile. Calls display/, palette/, edit/window,
// edit/ritkmd (clip and undo buffers), settings/config (options), common/.
#include "files/disk.h"

#include <cstring>

#include "common/layout.h"
#include "common/misc.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "palette/palette.h"
#include "palette/palpanel.h"
#include "settings/config.h"

namespace {

constexpr int kIMGHeadSize = 9;   // "PXIMG", antColors, size
constexpr int kPXBHeadSize = 10;  // "PXPXB", antColors, size, headUsed
constexpr int kPXBExtraSize = 5;  // xLen, yLen, typ
constexpr int kPALHeadSize = 11;  // "PXPAL", antColors, antPalUsedBlock, palUsedBlockNr, BCol
constexpr int kRGBHeadSize = 7;   // "PXRGB", antColors
constexpr int kAntColors = 256;
constexpr int kMaxBlock = 16;
// A PAL file at its largest: header, 256 colours, 16 full blocks.
constexpr int kPALMaxSize = kPALHeadSize + 3 * kAntColors + kMaxBlock * (2 + 256);

// ==== [SECTION] Bytes: lasWord, skrivWord, skrivHeader, sparaFil

unsigned lasWord(const uint8_t* p) { return p[0] | (unsigned)p[1] << 8; }

void skrivWord(uint8_t* p, unsigned v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}

// The magic and antColors that start every info header.
void skrivHeader(uint8_t* head, const char* magic)
{
    gSetHeader(reinterpret_cast<char*>(head), magic);
    skrivWord(head + 5, kAntColors);
}

// Writes the info header and the payload as a new version of fPath: 0 done, 1 cannot
// create, 2 a write came short (the previous file is kept).
int sparaFil(const char* fPath, const uint8_t* head, size_t headLen, const uint8_t* data,
             size_t dataLen)
{
    gHideMouse();
    FILE* f = gCreateFile(fPath);
    int result = 1;
    if (f != nullptr) {
        const int ok = fwrite(head, 1, headLen, f) == headLen &&
                       (dataLen == 0 || fwrite(data, 1, dataLen, f) == dataLen);
        result = gCommitFile(f, ok) == 0 ? 0 : 2;
    }
    gShowMouse();
    return result;
}

bool lasExakt(FILE* f, uint8_t* dst, size_t n) { return n == 0 || fread(dst, 1, n, f) == n; }

// ==== [SECTION] Palette: skrivFarger, satPal

// The stored colours: r, g, b of gPal[0..255].
void skrivFarger(uint8_t* dst)
{
    for (int i = 0; i < kAntColors; i++) {
        dst[3 * i] = gPal[i].r;
        dst[3 * i + 1] = gPal[i].g;
        dst[3 * i + 2] = gPal[i].b;
    }
}

// The first ant colours from src into gPal; only entries that change reach the display. A
// component keeps the six bits the display has.
void satPal(const uint8_t* src, int ant)
{
    for (int i = 0; i < ant; i++) {
        const palStruct c = {(uint8_t)(src[3 * i] & 63), (uint8_t)(src[3 * i + 1] & 63),
                             (uint8_t)(src[3 * i + 2] & 63)};
        if (c.r != gPal[i].r || c.g != gPal[i].g || c.b != gPal[i].b)
            gSetRGB(i, c);
        gPal[i] = c;
    }
}

// ==== [SECTION] Readers: lasIMG, lasPXB, avkodaPXB, lasPAL, lasRGB

int lasIMG(FILE* f)
{
    uint8_t head[kIMGHeadSize];
    if (!lasExakt(f, head, sizeof head))
        return 2;
    if (gCheckHeader(head, "PXIMG") != 0 || lasWord(head + 5) != kAntColors)
        return 2;
    const unsigned size = lasWord(head + 7);
    if (size > gWindowImageSize)
        return 3;
    if (size < 4)
        return 2;
    uint8_t* p = gClipImage.ptr;
    if (!lasExakt(f, p, size))
        return 4;
    const int fel = gCheckIMGData(p, size);
    if (fel != 0)
        return fel;
    const unsigned xLen = lasWord(p) + 1, yLen = lasWord(p + 2) + 1;
    gClipImage.size = (uint16_t)size;
    gClipImage.xLen = (uint16_t)xLen;
    gClipImage.yLen = (uint16_t)yLen;
    return 0;
}

// The n pixel bytes at src drawn in scan order typ into the current viewport, which is the
// xLen x yLen picture.
void avkodaPXB(const uint8_t* src, int n, int xLen, int yLen, int typ)
{
    int x = typ == 3 ? xLen - 1 : 0;
    int y = typ == 1 ? yLen - 1 : 0;
    for (int i = 0; i < n; i++) {
        putpixel(x, y, src[i]);
        switch (typ) {
            case 0:
            case 1:
                if (++x == xLen) {
                    x = 0;
                    y += typ == 0 ? 1 : -1;
                }
                break;
            default:
                if (++y == yLen) {
                    y = 0;
                    x += typ == 2 ? 1 : -1;
                }
                break;
        }
    }
}

void satFyllning(const fillsettingstype& fs, const char* monster)
{
    if (fs.pattern == USER_FILL)
        setfillpattern(monster, fs.color);
    else
        setfillstyle(fs.pattern, fs.color);
}

int lasPXB(FILE* f, int saveWindow)
{
    uint8_t head[kPXBHeadSize];
    if (!lasExakt(f, head, sizeof head))
        return 2;
    if (gCheckHeader(head, "PXPXB") != 0 || lasWord(head + 5) != kAntColors)
        return 2;
    if (head[9] == 0)
        return 5;
    const unsigned size = lasWord(head + 7);
    if (size > gWindowImageSize)
        return 3;
    if (size < kPXBExtraSize)
        return 2;
    uint8_t* p = gClipImage.ptr;
    if (!lasExakt(f, p, size))
        return 4;
    const int fel = gCheckPXBData(p, size);
    if (fel != 0)
        return fel;
    const int xLen = (int)lasWord(p), yLen = (int)lasWord(p + 2), typ = p[4];
    const unsigned blockSize = imagesize(0, 0, xLen - 1, yLen - 1);

    // The window area is the canvas: cleared, the picture centred in it.
    if (saveWindow != 0)
        gGetWindow();
    fillsettingstype fs;
    char monster[8];
    getfillsettings(&fs);
    getfillpattern(monster);
    setviewport(0, 0, getmaxx(), getmaxy(), 0);
    setfillstyle(SOLID_FILL, 0);
    bar(kWinX1, kWinY1, kWinX2, kWinY2);
    satFyllning(fs, monster);
    const int x1 = kWinX1 + kWinSize / 2 - xLen / 2, y1 = kWinY1 + kWinSize / 2 - yLen / 2;
    setviewport(x1, y1, x1 + xLen - 1, y1 + yLen - 1, 1);
    const int antPixlar = (int)size - kPXBExtraSize;
    avkodaPXB(p + kPXBExtraSize, antPixlar < xLen * yLen ? antPixlar : xLen * yLen, xLen, yLen,
              typ);
    getimage(0, 0, xLen - 1, yLen - 1, p);
    setviewport(0, 0, getmaxx(), getmaxy(), 0);
    if (saveWindow != 0)
        gRitaWindow();
    gClipImage.size = (uint16_t)blockSize;
    gClipImage.xLen = (uint16_t)xLen;
    gClipImage.yLen = (uint16_t)yLen;
    return 0;
}

// The whole file goes to the scratch buffer first, as colours then blocks (word antPal and
// its indices, back to back); the palette changes only once all of it was read.
int lasPAL(FILE* f)
{
    uint8_t head[kPALHeadSize];
    if (!lasExakt(f, head, sizeof head))
        return 2;
    const unsigned antColors = lasWord(head + 5), antBlock = head[7];
    if (gCheckHeader(head, "PXPAL") != 0 || antColors > kAntColors || antBlock > kMaxBlock ||
        antBlock == 0)
        return 2;
    uint8_t* scratch = gUndoImagePtr;
    if (!lasExakt(f, scratch, 3 * antColors))
        return 3;
    size_t pos = 3 * antColors;
    for (unsigned b = 0; b < antBlock; b++) {
        if (!lasExakt(f, scratch + pos, 2))
            return 3;
        const unsigned antPal = lasWord(scratch + pos);
        if (antPal > 256)
            return 2;
        if (!lasExakt(f, scratch + pos + 2, antPal))
            return 3;
        pos += 2 + antPal;
    }

    satPal(scratch, (int)antColors);
    const unsigned bCol = lasWord(head + 9);
    gBCol = (int16_t)(bCol >= 256 ? 255 : bCol);
    // The device draws pattern gaps and text backgrounds in the colour it was handed last.
    const int farg = getcolor();
    setcolor(gBCol);
    setwritemode(0xF8);
    setwritemode(0x98);
    setcolor(farg);
    gAntPalUsedBlock = (uint8_t)antBlock;
    gPalUsedBlockNr = head[8] < antBlock ? head[8] : (uint8_t)(antBlock - 1);
    pos = 3 * antColors;
    for (unsigned b = 0; b < antBlock; b++) {
        const unsigned antPal = lasWord(scratch + pos);
        gPalUsedBlock[b].antPal = (int16_t)antPal;
        memcpy(gPalUsedBlock[b].colNr, scratch + pos + 2, antPal);
        pos += 2 + antPal;
    }
    gRitaNyPalUsed();
    gSetBlockNr(gPalUsedBlockNr);
    return 0;
}

int lasRGB(FILE* f)
{
    uint8_t head[kRGBHeadSize];
    if (!lasExakt(f, head, sizeof head))
        return 2;
    const unsigned antColors = lasWord(head + 5);
    if (gCheckHeader(head, "PXRGB") != 0 || antColors > kAntColors)
        return 2;
    if (!lasExakt(f, gUndoImagePtr, 3 * antColors))
        return 3;
    satPal(gUndoImagePtr, (int)antColors);
    return 0;
}

// Opens fPath and runs one reader on it with the cursor hidden; the empty name gives tom.
int laddaFil(const char* fPath, int typ, int arg, int tom)
{
    if (fPath == nullptr || fPath[0] == '\0')
        return tom;
    gHideMouse();
    FILE* f = gOpenFile(fPath);
    int result = 1;
    if (f != nullptr) {
        switch (typ) {
            case 0: result = lasIMG(f); break;
            case 1: result = lasPXB(f, arg); break;
            case 2: result = lasPAL(f); break;
            default: result = lasRGB(f); break;
        }
        fclose(f);
    }
    gShowMouse();
    return result;
}

}  // namespace

// ==== [SECTION] The checks of the readers: gCheckIMGData, gCheckPXBData

int gCheckIMGData(const uint8_t* p, unsigned size)
{
    if (size > gWindowImageSize)
        return 3;
    if (size < 4)
        return 2;
    const unsigned xLen = lasWord(p) + 1, yLen = lasWord(p + 2) + 1;
    if (xLen > kWinSize || yLen > kWinSize)
        return 3;
    if (size < 4 + xLen * yLen)
        return 2;
    return 0;
}

int gCheckPXBData(const uint8_t* p, unsigned size)
{
    if (size > gWindowImageSize)
        return 3;
    if (size < kPXBExtraSize)
        return 2;
    const int xLen = (int)lasWord(p), yLen = (int)lasWord(p + 2), typ = p[4];
    if (xLen > kWinSize || yLen > kWinSize)
        return 3;
    if (xLen == 0 || yLen == 0 || typ > 3)
        return kPXBFelHeader;
    if (imagesize(0, 0, xLen - 1, yLen - 1) > gWindowImageSize)
        return 3;
    return 0;
}

// ==== [SECTION] IMG: gSaveIMG, gLoadIMG

int gSaveIMG(const char* fPath)
{
    uint8_t head[kIMGHeadSize];
    const unsigned size = gClipImage.size <= gWindowImageSize ? gClipImage.size : gWindowImageSize;
    skrivHeader(head, "PXIMG");
    skrivWord(head + 7, size);
    return sparaFil(fPath, head, sizeof head, gClipImage.ptr, size);
}

int gLoadIMG(const char* fPath) { return laddaFil(fPath, 0, 0, 5); }

// ==== [SECTION] PXB: gReadPXBitmap, gSavePXB, gLoadPXB

int gReadPXBitmap(int clipX1, int clipY1, int clipX2, int clipY2)
{
    gHideMouse();
    uint8_t* p = gClipImage.ptr;
    const int kap = gWindowImageSize;
    const int w = clipX2 - clipX1 + 1, h = clipY2 - clipY1 + 1, typ = gOptions.PXBitmap.typ;
    int count = 0;
    if (gOptions.PXBitmap.header == 1 && kap >= kPXBExtraSize) {
        skrivWord(p, (unsigned)w);
        skrivWord(p + 2, (unsigned)h);
        p[4] = (uint8_t)typ;
        count = kPXBExtraSize;
    }
    // Rows or columns in the scan order; the buffer's capacity bounds a rectangle too large.
    const int yttre = typ <= 1 ? h : w, inre = typ <= 1 ? w : h;
    for (int a = 0; a < yttre; a++)
        for (int b = 0; b < inre && count < kap; b++) {
            int x, y;
            switch (typ) {
                case 0: x = clipX1 + b; y = clipY1 + a; break;
                case 1: x = clipX1 + b; y = clipY2 - a; break;
                case 2: x = clipX1 + a; y = clipY1 + b; break;
                default: x = clipX2 - a; y = clipY1 + b; break;
            }
            p[count++] = (uint8_t)getpixel(x, y);
        }
    gShowMouse();
    return count;
}

int gSavePXB(int size, const char* fPath)
{
    const unsigned n = size < 0 ? 0 : size <= gWindowImageSize ? (unsigned)size : gWindowImageSize;
    uint8_t head[kPXBHeadSize];
    skrivHeader(head, "PXPXB");
    skrivWord(head + 7, n);
    head[9] = gOptions.PXBitmap.header;
    return sparaFil(fPath, head, sizeof head, gClipImage.ptr, n);
}

int gLoadPXB(const char* fPath, int saveWindow) { return laddaFil(fPath, 1, saveWindow, 6); }

// ==== [SECTION] PAL and RGB: gSavePAL, gLoadPAL, gSaveRGB, gLoadRGB

int gSavePAL(const char* fPath)
{
    uint8_t buf[kPALMaxSize];
    const unsigned antBlock = gAntPalUsedBlock <= kMaxBlock ? gAntPalUsedBlock : kMaxBlock;
    skrivHeader(buf, "PXPAL");
    buf[7] = (uint8_t)antBlock;
    buf[8] = gPalUsedBlockNr;
    skrivWord(buf + 9, (unsigned)gBCol);
    skrivFarger(buf + kPALHeadSize);
    size_t pos = kPALHeadSize + 3 * kAntColors;
    for (unsigned b = 0; b < antBlock; b++) {
        const int a = gPalUsedBlock[b].antPal;
        const unsigned antPal = a < 0 ? 0 : a > 256 ? 256 : (unsigned)a;
        skrivWord(buf + pos, antPal);
        memcpy(buf + pos + 2, gPalUsedBlock[b].colNr, antPal);
        pos += 2 + antPal;
    }
    return sparaFil(fPath, buf, kPALHeadSize, buf + kPALHeadSize, pos - kPALHeadSize);
}

int gLoadPAL(const char* fPath) { return laddaFil(fPath, 2, 0, 4); }

int gSaveRGB(const char* fPath)
{
    uint8_t buf[kRGBHeadSize + 3 * kAntColors];
    skrivHeader(buf, "PXRGB");
    skrivFarger(buf + kRGBHeadSize);
    return sparaFil(fPath, buf, kRGBHeadSize, buf + kRGBHeadSize, 3 * kAntColors);
}

int gLoadRGB(const char* fPath) { return laddaFil(fPath, 3, 0, 4); }
