// png — PNG import and export beside BMP. Import reads the whole file (at most 16 MB) into
// memory and decodes it from there with libpng: an indexed picture brings its palette, a grey
// or truecolour one (alpha dropped) gets a palette of its colours in order of first
// appearance; only the top-left 255 x 255 pixels are decoded and drawn, and only once they
// have decoded without fault (a picture shown whole must also end properly); the program
// refuses an interlaced picture larger than that, as it would have to be decoded whole, and
// pxconv reads it all the same. For pxconv, pixels less than half opaque can take one index.
// Export writes the shown clip and the whole palette as 8-bit indexed, with one entry
// transparent when asked.
// Owns loadPNG, gLasPNGFil, savePNG. Calls display/, palette/, files/filhant (the dialogs'
// steps around reading and writing), files/safefile, libpng. The browser build has no libpng:
// png_none.inc stands in there, and its dialogs offer BMP only.
#include "files/png.h"

#if defined(__EMSCRIPTEN__)
#include "files/png_none.inc"
#else
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "files/filhant.h"
#include "files/safefile.h"
#include "palette/palette.h"

namespace {

constexpr long kMaxFil = 16L << 20;    // largest file read
constexpr uint32_t kMaxSida = 32767;   // widest and highest picture read

// Messages of the import.
enum { PNG_OPPNA = 506, PNG_INTE_PNG = 527, PNG_TRASIG = 528, PNG_INTERLACE = 529,
       PNG_FARGER = 530, PNG_FOR_STOR = 531 };

// 8-bit file component to the palette's 0..63 and back (0 -> 0, 33 -> 133, 63 -> 255),
// as the BMP files of the program have them.
uint8_t komponent(uint8_t b) { return (uint8_t)(b >> 2); }
uint8_t filByte(uint8_t v) { return (uint8_t)(4 * (v & 63) + (v & 3)); }

bool lika(const palStruct& a, const palStruct& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// libpng reports a fault by jumping back to the setjmp of the call that started it; nothing
// is printed.
void pngFel(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngVarning(png_structp, png_const_charp) {}

// ==== [SECTION] Import: pngBildStruct, lasMinne, avkodaPNG, lasFil, visaBild

// A decoded picture: the visible part and the colours it brings.
struct pngBildStruct {
    pngInfoStruct info;              // what the header says and the colours it brings
    int xLen, yLen;                  // 1..255: the top-left part shown
    uint8_t pix[kWinSize][kWinSize];  // its palette indices
    uint8_t genom[kWinSize][kWinSize];  // 1: less than half opaque (only when asked for)
    palStruct pal[256];
};

// The decoder's state, kept outside the function that calls setjmp so that it is read back
// from memory after a jump.
struct avkodStruct {
    const uint8_t* data;  // the whole file
    size_t langd, pos;
    uint8_t* rad;         // one decoded row (malloc), freed after the decoding
    int fel;              // the message when a check of ours stopped the decoding
    int nycklar[257];     // the colours found (6-bit r, g, b as 18 bits), for resetting
    int antNycklar;
    int alfa;             // transparency is read (pngLasStruct::bakgrund)
    uint8_t genomPal[256];  // indexed and alfa: 1 for the entries tRNS makes less than half opaque
};

// The palette index of each 6-bit colour of a grey or truecolour picture, -1 none; only
// the entries in avkodStruct::nycklar are ever set.
int16_t fargIndex[1 << 18];
bool fargIndexKlar = false;

pngBildStruct gBild;  // the picture being imported

void lasMinne(png_structp png, png_bytep ut, size_t n)
{
    avkodStruct* a = (avkodStruct*)png_get_io_ptr(png);
    if (n > a->langd - a->pos)
        png_error(png, "the file ends early");
    memcpy(ut, a->data + a->pos, n);
    a->pos += n;
}

// One decoded row of the picture into b: indices as they stand, or colours numbered in order
// of first appearance. Stops the decoding with its message on an index beyond the palette or
// a 257th colour. With transparency read, a pixel less than half opaque is only marked.
void tarRad(png_structp png, avkodStruct* a, pngBildStruct* b, const uint8_t* p, int y,
            int indexerad, int antPal)
{
    const int kanaler = a->alfa ? 4 : 3;
    for (int x = 0; x < b->xLen; x++) {
        if (indexerad) {
            if (p[x] >= antPal) {
                a->fel = PNG_TRASIG;
                png_error(png, "index beyond the palette");
            }
            b->pix[y][x] = p[x];
            b->genom[y][x] = a->genomPal[p[x]];
            continue;
        }
        const uint8_t* q = p + kanaler * x;
        if (a->alfa && q[3] < 128) {
            b->genom[y][x] = 1;
            b->pix[y][x] = 0;
            continue;
        }
        const palStruct c = {komponent(q[0]), komponent(q[1]), komponent(q[2])};
        const int nyckel = c.r << 12 | c.g << 6 | c.b;
        if (fargIndex[nyckel] < 0) {
            if (a->antNycklar == 256) {
                a->fel = PNG_FARGER;
                png_error(png, "more than 256 colours");
            }
            fargIndex[nyckel] = (int16_t)a->antNycklar;
            b->pal[a->antNycklar] = c;
            a->nycklar[a->antNycklar++] = nyckel;
        }
        b->pix[y][x] = (uint8_t)fargIndex[nyckel];
    }
}

// The marked pixels take the index bakgrund. A picture without a palette keeps that entry for
// them: its colours from bakgrund on move up one, and the entry keeps the colour it has. 0, or
// the message when the colours and the entry do not fit in 256.
int tarGenomskinliga(pngBildStruct* b, const avkodStruct& a, int indexerad, int bakgrund)
{
    int ant = 0;
    for (int y = 0; y < b->yLen; y++)
        for (int x = 0; x < b->xLen; x++)
            ant += b->genom[y][x];
    b->info.antGenomskinliga = ant;
    if (ant == 0)
        return 0;
    if (!indexerad) {
        if (a.antNycklar == 256)
            return PNG_FARGER;
        if (bakgrund < a.antNycklar) {
            for (int y = 0; y < b->yLen; y++)
                for (int x = 0; x < b->xLen; x++)
                    if (b->pix[y][x] >= bakgrund)
                        b->pix[y][x]++;
            for (int i = a.antNycklar; i > bakgrund; i--)
                b->pal[i] = b->pal[i - 1];
            b->pal[bakgrund] = gPal[bakgrund];
            b->info.antFarger = a.antNycklar + 1;
        }
    }
    for (int y = 0; y < b->yLen; y++)
        for (int x = 0; x < b->xLen; x++)
            if (b->genom[y][x])
                b->pix[y][x] = (uint8_t)bakgrund;
    return 0;
}

// Decodes the file in a->data into b: 0, or the number of the message that refuses it.
int avkodaPNG(avkodStruct* a, pngBildStruct* b, const pngLasStruct& las)
{
    if (a->langd < 8 || png_sig_cmp(a->data, 0, 8) != 0)
        return PNG_INTE_PNG;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFel, pngVarning);
    if (png == nullptr)
        return PNG_TRASIG;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return PNG_TRASIG;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return a->fel != 0 ? a->fel : PNG_TRASIG;
    }
    png_set_read_fn(png, a, lasMinne);
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);  // too large is ours to say
    png_read_info(png, info);
    const uint32_t width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const int typ = png_get_color_type(png, info);
    if (width > kMaxSida || height > kMaxSida) {
        a->fel = PNG_FOR_STOR;
        png_error(png, "too large");
    }
    const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    b->info = {(int)width, (int)height, png_get_bit_depth(png, info), typ, 0, interlaced ? 1 : 0, 0};
    // An interlaced picture has its top rows only after all its passes: one larger than the
    // window area would have to be decoded whole for the part shown.
    if (interlaced && !las.allaInterlace &&
        (width > (uint32_t)kWinSize || height > (uint32_t)kWinSize)) {
        a->fel = PNG_INTERLACE;
        png_error(png, "interlaced and larger than the window area");
    }
    const int pass = interlaced ? png_set_interlace_handling(png) : 1;
    const int indexerad = typ == PNG_COLOR_TYPE_PALETTE;
    a->alfa = las.bakgrund >= 0 && !indexerad;
    int antPal = 0;
    if (indexerad) {
        png_colorp plte = nullptr;
        if (png_get_PLTE(png, info, &plte, &antPal) == 0 || antPal < 1 || antPal > 256)
            png_error(png, "no palette");
        for (int i = 0; i < antPal; i++)
            b->pal[i] = {komponent(plte[i].red), komponent(plte[i].green), komponent(plte[i].blue)};
        png_bytep trans = nullptr;
        int antTrans = 0;
        if (las.bakgrund >= 0 && png_get_tRNS(png, info, &trans, &antTrans, nullptr) != 0)
            for (int i = 0; i < antTrans && i < 256; i++)
                a->genomPal[i] = trans[i] < 128;
        png_set_packing(png);
    } else {
        // Transparency is not a colour of this program: the alpha channel and tRNS are left,
        // unless pxconv asks for them.
        const bool tRNS = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
        png_set_scale_16(png);
        if (!a->alfa)
            png_set_strip_alpha(png);
        else if (tRNS)
            png_set_tRNS_to_alpha(png);
        if ((typ & PNG_COLOR_MASK_COLOR) == 0) {
            png_set_expand_gray_1_2_4_to_8(png);
            png_set_gray_to_rgb(png);
        }
        if (a->alfa && (typ & PNG_COLOR_MASK_ALPHA) == 0 && !tRNS)
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_read_update_info(png, info);
    const unsigned kanaler = indexerad ? 1u : a->alfa ? 4u : 3u;
    if (png_get_bit_depth(png, info) != 8 || png_get_channels(png, info) != kanaler ||
        png_get_rowbytes(png, info) < width * kanaler)
        png_error(png, "unexpected row format");
    b->xLen = width < (uint32_t)kWinSize ? (int)width : kWinSize;
    b->yLen = height < (uint32_t)kWinSize ? (int)height : kWinSize;
    if (las.bakgrund >= 0)
        memset(b->genom, 0, sizeof b->genom);
    // Only the rows shown are decoded, whatever the picture declares below them, one row at a
    // time. An interlaced picture brings each row in parts, one a pass: the part of a row that
    // is shown is kept from pass to pass, and the last pass ends at the last row shown.
    const size_t radLangd = png_get_rowbytes(png, info), delLangd = (size_t)b->xLen * kanaler;
    a->rad = (uint8_t*)calloc(radLangd + (interlaced ? delLangd * (size_t)b->yLen : 0), 1);
    if (a->rad == nullptr)
        png_error(png, "out of memory");
    uint8_t* delar = a->rad + radLangd;
    for (int p = 0; p < pass; p++)
        for (uint32_t y = 0; y < height; y++) {
            if (y >= (uint32_t)b->yLen) {
                if (p == pass - 1)
                    break;
                png_read_row(png, nullptr, nullptr);
                continue;
            }
            if (interlaced)
                memcpy(a->rad, delar + y * delLangd, delLangd);
            png_read_row(png, a->rad, nullptr);
            if (interlaced)
                memcpy(delar + y * delLangd, a->rad, delLangd);
            else
                tarRad(png, a, b, a->rad, (int)y, indexerad, antPal);
        }
    for (int y = 0; interlaced && y < b->yLen; y++)
        tarRad(png, a, b, delar + (size_t)y * delLangd, y, indexerad, antPal);
    // A picture shown whole must also end properly.
    if ((uint32_t)b->yLen == height)
        png_read_end(png, nullptr);
    b->info.antFarger = indexerad ? antPal : a->antNycklar;
    png_destroy_read_struct(&png, &info, nullptr);
    return las.bakgrund >= 0 ? tarGenomskinliga(b, *a, indexerad, las.bakgrund) : 0;
}

// Decodes the file data into gBild: 0 or the refusing message.
int avkoda(const uint8_t* data, size_t langd, const pngLasStruct& las)
{
    if (!fargIndexKlar) {
        memset(fargIndex, 0xFF, sizeof fargIndex);
        fargIndexKlar = true;
    }
    avkodStruct a = {};
    a.data = data;
    a.langd = langd;
    const int result = avkodaPNG(&a, &gBild, las);
    free(a.rad);
    for (int i = 0; i < a.antNycklar; i++)
        fargIndex[a.nycklar[i]] = -1;
    return result;
}

// The whole file path into data: 0, or 506 cannot open or read, 531 too large.
int lasFil(const char* path, std::vector<uint8_t>& data)
{
    FILE* f = gOpenFile(path);
    if (f == nullptr)
        return PNG_OPPNA;
    long langd = -1;
    if (fseek(f, 0, SEEK_END) == 0)
        langd = ftell(f);
    int result = 0;
    if (langd < 0 || fseek(f, 0, SEEK_SET) != 0) {
        result = PNG_OPPNA;
    } else if (langd > kMaxFil) {
        result = PNG_FOR_STOR;
    } else {
        data.resize((size_t)langd);
        if (fread(data.data(), 1, data.size(), f) != data.size())
            result = PNG_OPPNA;
    }
    fclose(f);
    return result;
}

// The decoded picture at the top left of the window area, colour 0 beyond, and its colours
// in the palette and on the display.
void visaBild(const pngBildStruct& b)
{
    viewporttype vp;
    getviewsettings(&vp);
    setviewport(0, 0, getmaxx(), getmaxy(), 0);
    for (int i = 0; i < b.info.antFarger; i++) {
        if (!lika(b.pal[i], gPal[i]))
            gSetRGB(i, b.pal[i]);
        gPal[i] = b.pal[i];
    }
    for (int y = 0; y < kWinSize; y++)
        for (int x = 0; x < kWinSize; x++)
            putpixel(kWinX1 + x, kWinY1 + y, x < b.xLen && y < b.yLen ? b.pix[y][x] : 0);
    setviewport(vp.left, vp.top, vp.right, vp.bottom, vp.clip);
}

// ==== [SECTION] Export: skrivPNG, sparaPNGFil

// The w x h indices pix and the palette pal as an 8-bit indexed PNG on f, entry genomskinlig
// transparent when it is 0..255: 1 written, 0 not.
int skrivPNG(FILE* f, const uint8_t* pix, int w, int h, const png_color* pal, int genomskinlig)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFel, pngVarning);
    if (png == nullptr)
        return 0;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_write_struct(&png, nullptr);
        return 0;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return 0;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, (uint32_t)w, (uint32_t)h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, pal, 256);
    if (genomskinlig >= 0 && genomskinlig < 256) {
        // The entries up to the transparent one: opaque but for it; those after need none.
        png_byte alfa[256];
        memset(alfa, 255, sizeof alfa);
        alfa[genomskinlig] = 0;
        png_set_tRNS(png, info, alfa, genomskinlig + 1, nullptr);
    }
    png_write_info(png, info);
    for (int y = 0; y < h; y++)
        png_write_row(png, pix + y * w);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return 1;
}

// Writes the file once: 0, 1 cannot create, 2 a write came short.
int sparaPNGFil(int x1, int y1, int x2, int y2, int genomskinlig)
{
    static uint8_t pix[kWinSize * kWinSize];
    const int w = x2 - x1 + 1, h = y2 - y1 + 1;
    viewporttype vp;
    getviewsettings(&vp);
    setviewport(0, 0, getmaxx(), getmaxy(), 0);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            pix[y * w + x] = (uint8_t)getpixel(x1 + x, y1 + y);
    setviewport(vp.left, vp.top, vp.right, vp.bottom, vp.clip);
    png_color pal[256];
    for (int i = 0; i < 256; i++)
        pal[i] = {filByte(gPal[i].r), filByte(gPal[i].g), filByte(gPal[i].b)};

    FILE* f = gCreateFile(gFilhName);
    if (f == nullptr)
        return 1;
    const int ok = skrivPNG(f, pix, w, h, pal, genomskinlig);
    return gCommitFile(f, ok) == 0 ? 0 : 2;
}

}  // namespace

// ==== [SECTION] Entry points: gLasPNGFil, loadPNG, savePNG

int gLasPNGFil(const char* path, pngInfoStruct* info, const pngLasStruct& las)
{
    gHideMouse();
    std::vector<uint8_t> data;
    int result = lasFil(path, data);
    if (result == 0)
        result = avkoda(data.data(), data.size(), las);
    if (result == 0) {
        visaBild(gBild);
        *info = gBild.info;
    }
    gShowMouse();
    return result;
}

int loadPNG()
{
    return gLaddaFilhFil([](const char* path) {
        pngInfoStruct info;
        return gLasPNGFil(path, &info);
    });
}

namespace {
int sparaGenomskinlig = -1;  // the transparent entry of the savePNG under way

int sparaPNGRekt(int x1, int y1, int x2, int y2)
{
    return sparaPNGFil(x1, y1, x2, y2, sparaGenomskinlig);
}
}  // namespace

int savePNG(int x1, int y1, int x2, int y2, int genomskinlig)
{
    sparaGenomskinlig = genomskinlig;
    return gSparaFilhFil(sparaPNGRekt, x1, y1, x2, y2);
}
#endif  // __EMSCRIPTEN__
