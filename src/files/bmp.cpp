// bmp — BMP import and export. Import reads uncompressed 1-, 4- and 8-bit Windows bitmaps as
// other programs write them (info headers of 40 bytes and longer, colour tables of clrUsed
// entries, pixels at offBits, rows bottom-up or top-down) into the window area and the
// palette; export writes the shown clip and the whole palette as an 8-bit bitmap. The two
// dialogs offer PNG beside BMP (files/png reads and writes it).
// Owns importera, loadBMP, gLasBMPFil, exportera, saveBMP, gImpExpName, importFormat,
// exportFormat. Calls display/, ui/, palette/, edit/window, edit/ritkmd, files/filhant,
// files/hostname, files/png, files/safefile, settings/config (options).
#include "files/bmp.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "files/filhant.h"
#include "files/hostname.h"
#include "files/png.h"
#include "files/safefile.h"
#include "palette/palette.h"
#include "palette/palpanel.h"
#include "settings/config.h"
#include "ui/dialog.h"
#include "ui/knapp.h"

char gImpExpName[kHostNamnLen];
int importFormat, exportFormat;

namespace {

constexpr int kFileHeadSize = 14;    // BMPFileHeaderStruct
constexpr int kInfoHeadSize = 40;    // BMPInfoHeaderStruct as this program writes it
constexpr int kPalOffset = kFileHeadSize + kInfoHeadSize;
constexpr int kPixOffset = kPalOffset + 4 * 256;  // 1078: where an exported file's pixels start
constexpr long kMaxSida = 32767;     // widest and highest picture read
constexpr int kMaxRad = (kMaxSida * 8 + 31) / 32 * 4;  // bytes of the longest row read

// ==== [SECTION] Bytes: lasU16, lasU32, skrivU16, skrivU32, komponent, filByte

uint32_t lasU16(const uint8_t* p) { return p[0] | (uint32_t)p[1] << 8; }
uint32_t lasU32(const uint8_t* p) { return lasU16(p) | lasU16(p + 2) << 16; }

void skrivU16(uint8_t* p, uint32_t v)
{
    p[0] = (uint8_t)v;
    p[1] = (uint8_t)(v >> 8);
}
void skrivU32(uint8_t* p, uint32_t v)
{
    skrivU16(p, v);
    skrivU16(p + 2, v >> 16);
}

// 8-bit file component to the palette's 0..63 and back (0 -> 0, 63 -> 255).
uint8_t komponent(uint8_t b) { return (uint8_t)(b >> 2); }
uint8_t filByte(uint8_t v) { return (uint8_t)(4 * (v & 63) + (v & 3)); }

bool lika(const palStruct& a, const palStruct& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// ==== [SECTION] Import: bmpStruct, lasHuvud, lasBMP, loadBMP

// What the headers say, checked: a picture this reader can draw.
struct bmpStruct {
    int width, height;  // height > 0; the rows' order is in topDown
    int topDown;        // 1 rows stored from the top row down (negative height in the file)
    int bitCount;       // 1, 4 or 8
    int antFarger;      // colour entries to read, 0..2^bitCount
    long palPos;        // where the colour table starts
    long pixPos;        // where the first stored row starts
    long langd;         // bytes in the file
};

long filLangd(FILE* f)
{
    if (fseek(f, 0, SEEK_END) != 0)
        return -1;
    const long n = ftell(f);
    return fseek(f, 0, SEEK_SET) == 0 ? n : -1;
}

// Reads and checks both headers: 0, or the number of the message that refuses the file.
int lasHuvud(FILE* f, bmpStruct* b)
{
    const long langd = filLangd(f);
    uint8_t fh[kFileHeadSize];
    if (langd < 0 || fread(fh, 1, sizeof fh, f) != sizeof fh || lasU16(fh) != 0x4D42)
        return 507;
    uint8_t ih[kInfoHeadSize];
    if (fread(ih, 1, 4, f) != 4)
        return 508;
    // The OS/2 header (12 bytes) and other short ones have other fields: not read.
    const uint32_t infoSize = lasU32(ih);
    if (infoSize < (uint32_t)kInfoHeadSize || infoSize > (uint32_t)(langd - kFileHeadSize) ||
        fread(ih + 4, 1, kInfoHeadSize - 4, f) != kInfoHeadSize - 4)
        return 508;
    const uint32_t planes = lasU16(ih + 12), bitCount = lasU16(ih + 14);
    if (planes != 1 || (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24))
        return 508;
    if (bitCount == 24)
        return 509;
    if (lasU32(ih + 16) != 0)
        return 510;
    const int32_t width = (int32_t)lasU32(ih + 4), height = (int32_t)lasU32(ih + 8);
    if (width <= 0 || width > kMaxSida || height == 0 || height < -kMaxSida || height > kMaxSida)
        return 508;

    // The colour table follows the whole info header; it has clrUsed entries, 0 meaning all,
    // and never runs into the pixels where offBits places them.
    const long palPos = kFileHeadSize + (long)infoSize;
    const uint32_t clrUsed = lasU32(ih + 32), maxFarger = 1u << bitCount;
    uint32_t ant = clrUsed == 0 || clrUsed > maxFarger ? maxFarger : clrUsed;
    const uint32_t offBits = lasU32(fh + 10);
    if (offBits != 0 && (long)offBits < palPos)
        return 507;
    if (offBits != 0 && (offBits - (uint32_t)palPos) / 4 < ant)
        ant = (offBits - (uint32_t)palPos) / 4;
    b->width = width;
    b->topDown = height < 0;
    b->height = height < 0 ? -height : height;
    b->bitCount = (int)bitCount;
    b->antFarger = (int)ant;
    b->palPos = palPos;
    b->pixPos = offBits != 0 ? (long)offBits : palPos + 4 * (long)ant;
    b->langd = langd;
    return 0;
}

// Draws the picture of f into the cleared window area, its colours staged in gTmpPal and
// shown on the display: 0, or 511 / 512. *visade = the entries of gTmpPal put on show.
int lasBMP(FILE* f, const bmpStruct& b, int* visade)
{
    uint8_t rad[kMaxRad];
    const int n = b.antFarger;
    *visade = 0;
    if (fseek(f, b.palPos, SEEK_SET) != 0 || fread(rad, 4, (size_t)n, f) != (size_t)n)
        return 511;
    *visade = n;
    for (int i = 0; i < n; i++) {
        gTmpPal[i] = {komponent(rad[4 * i + 2]), komponent(rad[4 * i + 1]), komponent(rad[4 * i])};
        if (!lika(gTmpPal[i], gPal[i]))
            gSetRGB(i, gTmpPal[i]);
    }

    // Every row must be in the file, shown or not; only the top-left 255 x 255 are drawn.
    const long radLangd = ((long)b.width * b.bitCount + 31) / 32 * 4;
    if (b.pixPos > b.langd || (b.langd - b.pixPos) / radLangd < b.height)
        return 512;
    const int xLen = b.width < kWinSize ? b.width : kWinSize;
    const int yLen = b.height < kWinSize ? b.height : kWinSize;
    const int per = 8 / b.bitCount, mask = (1 << b.bitCount) - 1;
    const int radBytes = (xLen * b.bitCount + 7) / 8;
    for (int y = 0; y < yLen; y++) {
        const long lagrad = b.topDown ? y : b.height - 1 - y;
        if (fseek(f, b.pixPos + lagrad * radLangd, SEEK_SET) != 0 ||
            fread(rad, 1, (size_t)radBytes, f) != (size_t)radBytes)
            return 512;
        for (int x = 0; x < xLen; x++) {
            const int skift = 8 - b.bitCount * (x % per + 1);
            putpixel(kWinX1 + x, kWinY1 + y, (rad[x / per] >> skift) & mask);
        }
    }
    return 0;
}

// The window area cleared to colour 0 without changing the fill settings.
void rensaFonster()
{
    fillsettingstype fs;
    char monster[8];
    getfillsettings(&fs);
    getfillpattern(monster);
    setfillstyle(SOLID_FILL, 0);
    bar(kWinX1, kWinY1, kWinX2, kWinY2);
    if (fs.pattern == USER_FILL)
        setfillpattern(monster, fs.color);
    else
        setfillstyle(fs.pattern, fs.color);
}

// ==== [SECTION] Export: sparaBMPFil

// Writes the file once: 0, 1 cannot create, 2 a write came short.
int sparaBMPFil(int x1, int y1, int x2, int y2)
{
    const uint32_t width = (uint32_t)(x2 - x1 + 1), height = (uint32_t)(y2 - y1 + 1);
    const uint32_t radLangd = (width + 3) & ~3u, sizeImage = radLangd * height;
    uint8_t huvud[kPixOffset] = {};
    skrivU16(huvud, 0x4D42);
    skrivU32(huvud + 2, kPixOffset + sizeImage);
    skrivU32(huvud + 10, kPixOffset);
    uint8_t* ih = huvud + kFileHeadSize;
    skrivU32(ih, kInfoHeadSize);
    skrivU32(ih + 4, width);
    skrivU32(ih + 8, height);
    skrivU16(ih + 12, 1);
    skrivU16(ih + 14, 8);
    skrivU32(ih + 20, sizeImage);
    for (int i = 0; i < 256; i++) {
        uint8_t* q = huvud + kPalOffset + 4 * i;
        q[0] = filByte(gPal[i].b);
        q[1] = filByte(gPal[i].g);
        q[2] = filByte(gPal[i].r);
    }

    FILE* f = gCreateFile(gFilhName);
    if (f == nullptr)
        return 1;
    bool ok = fwrite(huvud, 1, sizeof huvud, f) == sizeof huvud;
    viewporttype vp;
    getviewsettings(&vp);
    setviewport(0, 0, getmaxx(), getmaxy(), 0);
    uint8_t rad[kWinSize + 3 + 1];
    for (int y = y2; ok && y >= y1; y--) {
        for (uint32_t i = 0; i < radLangd; i++)
            rad[i] = i < width ? (uint8_t)getpixel(x1 + (int)i, y) : 0;
        ok = fwrite(rad, 1, radLangd, f) == radLangd;
    }
    setviewport(vp.left, vp.top, vp.right, vp.bottom, vp.clip);
    return gCommitFile(f, ok) == 0 ? 0 : 2;
}

// ==== [SECTION] Dialogs: ritaDialog, valjFil

// Each format's pattern on import and extension on export.
const char importFilter[IMPEXP_FORMAT][6] = {"*.BMP", "*.PNG"};
const char exportExt[IMPEXP_FORMAT][5] = {".BMP", ".PNG"};

enum { BMP_AVBRYT = IMPEXP_FORMAT, BMP_OKEJ, BMP_KNAPPAR };

// The format radios, then "Avbryt" and the accept button, "Öppna" on import and "Spara"
// on export.
knappStruct bmpKnapp[BMP_KNAPPAR] = {
    // x    y   len  text               just typ ned ena mark akt auto
    {210, 57, 14, "BMP Win.Bitmap", 0, 2, 0, 1, 0, 0, 1},
    {210, 77, 14, "PNG Bild", 0, 2, 0, 1, 0, 0, 1},
    {231, 321, 6, "Avbryt", 1, 0, 0, 1, 0, 0, 0},
    {292, 321, 6, "", 1, 0, 0, 1, 0, 0, 0},
};
static_assert(sizeof bmpKnapp / sizeof bmpKnapp[0] == BMP_KNAPPAR);

void ritaDialog(const char* rubrik, int format)
{
    gHideMouse();
    gRitaWorkDialog(rubrik);
    gRitaFilhanterare();
    for (int i = 0; i < IMPEXP_FORMAT; i++)
        bmpKnapp[i].markerad = i == format;
    gRitaKnappar(bmpKnapp, BMP_KNAPPAR);
    gShowMouse();
}

// Polls the file manager and the buttons until the user accepts (1) or cancels (0, the
// name cleared). A format radio stores its format and gives the file manager that format's
// filter on import, its automatic extension on export.
int valjFil(int* format, int import)
{
    for (;;) {
        switch (gCheckFilhanterare()) {
            case 1: return 1;
            case 2: gFilhName[0] = '\0'; return 0;
            default: break;
        }
        const int k = gCheckKnappar(bmpKnapp, BMP_KNAPPAR);
        switch (k) {
            case IMPEXP_BMP:
            case IMPEXP_PNG:
                *format = k;
                if (import) {
                    gInitFilhanterare(importFilter[k], gFilhName);
                    gRitaNyFilhanterare();
                } else {
                    gSetAutoExt(exportExt[k]);
                }
                break;
            case BMP_AVBRYT: gFilhName[0] = '\0'; return 0;
            case BMP_OKEJ: return 1;
            default: break;
        }
    }
}

}  // namespace

// ==== [SECTION] Entry points: gLasBMPFil, loadBMP, saveBMP, importera, exportera

int gLasBMPFil(const char* path, int* width, int* height, int* bitCount)
{
    gHideMouse();
    int result = 506;
    FILE* f = gOpenFile(path);
    if (f != nullptr) {
        bmpStruct b;
        result = lasHuvud(f, &b);
        if (result == 0) {
            setviewport(0, 0, getmaxx(), getmaxy(), 0);
            gGetWindow();
            rensaFonster();
            int visade;
            result = lasBMP(f, b, &visade);
            if (result == 0) {
                for (int i = 0; i < visade; i++)
                    gPal[i] = gTmpPal[i];
                *width = b.width;
                *height = b.height;
                *bitCount = b.bitCount;
            } else {
                // Nothing of a failed import stays: colours and picture as they were.
                for (int i = 0; i < visade; i++)
                    if (!lika(gTmpPal[i], gPal[i]))
                        gSetRGB(i, gPal[i]);
                gRitaWindow();
            }
        }
        fclose(f);
    }
    gShowMouse();
    return result;
}

int loadBMP()
{
    return gLaddaFilhFil([](const char* path) {
        int width, height, bitCount;
        return gLasBMPFil(path, &width, &height, &bitCount);
    });
}

int saveBMP(int x1, int y1, int x2, int y2) { return gSparaFilhFil(sparaBMPFil, x1, y1, x2, y2); }

void importera()
{
    bmpKnapp[BMP_OKEJ].text = "\x99ppna";
    gSetAutoExt("");
    gInitFilhanterare(importFilter[importFormat], gImpExpName);
    for (;;) {
        ritaDialog("Importera", importFormat);
        if (valjFil(&importFormat, 1) == 0)
            break;
        if (gOptions.importWarn && g2ValDialog(502, "Jag Vet!", "", DLG_WARNING) != 1)
            break;
        const int pxLage = gPXBildColFunc;
        gSetPXBildColFunc(0, 0);
        const int result = importFormat == IMPEXP_PNG ? loadPNG() : loadBMP();
        if (result == 0)
            snprintf(gImpExpName, sizeof gImpExpName, "%s", gFilhName);
        gSetPXBildColFunc(pxLage, 1);
        if (result == 0)
            break;
    }
    gSuddaWorkDialog();
    gRitaPXColKnapp();
}

void exportera()
{
    if (gClipImage.size == 0)
        return;
    int x1, y1, x2, y2;
    bmpKnapp[BMP_OKEJ].text = "Spara";
    gHideMouse();
    gSetAutoExt(exportExt[exportFormat]);
    gInitFilhanterare("*.*", gImpExpName);
    gGetWindow();
    gShowClip(&x1, &y1, &x2, &y2);
    gShowMouse();
    for (;;) {
        ritaDialog("Exportera", exportFormat);
        if (valjFil(&exportFormat, 0) == 0)
            break;
        if (gCheckFilnamnOk(gFilhName, 0) == 0)
            continue;
        const int pxLage = gPXBildColFunc;
        gSetPXBildColFunc(0, 0);
        const int result = exportFormat == IMPEXP_PNG ? savePNG(x1, y1, x2, y2)
                                                      : saveBMP(x1, y1, x2, y2);
        if (result == 0)
            snprintf(gImpExpName, sizeof gImpExpName, "%s", gFilhName);
        gSetPXBildColFunc(pxLage, 0);
        if (result == 0)
            break;
    }
    gHideMouse();
    gRitaWindow();
    gSuddaWorkDialog();
    gShowMouse();
}
