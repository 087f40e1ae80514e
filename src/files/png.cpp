// png — PNG import and export beside BMP. Import reads the whole file (at most 16 MB) into
// memory and decodes it from there: an indexed picture brings its palette, a grey or
// truecolour one (alpha dropped) gets a palette of its colours in order of first appearance;
// only the top-left 255 x 255 pixels are decoded and drawn, and only once they have decoded
// without fault (a picture shown whole must also end properly); the program refuses an
// interlaced picture larger than that, as it would have to be decoded whole, and pxconv reads
// it all the same. For pxconv, pixels less than half opaque can take one index. Export writes
// the shown clip and the whole palette as 8-bit indexed, with one entry transparent when
// asked. The decoding and encoding are libpng's on the desktop and files/pngcodec's in the
// browser build, which has no libpng (gPngKodek).
// Owns loadPNG, gLasPNGFil, savePNG, gPngKodek. Calls display/, palette/, files/filhant (the
// dialogs' steps around reading and writing), files/safefile, files/pngcodec, libpng.
#include "files/png.h"

#if !defined(__EMSCRIPTEN__)
#define HAR_LIBPNG 1
#include <png.h>

#include <csetjmp>
#else
#define HAR_LIBPNG 0
#endif

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "files/filhant.h"
#include "files/pngcodec.h"
#include "files/safefile.h"
#include "palette/palette.h"

int gPngKodek = HAR_LIBPNG ? PNG_LIBPNG : PNG_EGEN;

namespace {

constexpr long kMaxFil = 16L << 20;    // largest file read
constexpr uint32_t kMaxSida = 32767;   // widest and highest picture read
const uint8_t kSignatur[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Messages of the import.
enum { PNG_OPPNA = 506, PNG_INTE_PNG = 527, PNG_TRASIG = 528, PNG_INTERLACE = 529,
       PNG_FARGER = 530, PNG_FOR_STOR = 531 };

// 8-bit file component to the palette's 0..63 and back (0 -> 0, 33 -> 133, 63 -> 255),
// as the BMP files of the program have them.
uint8_t komponent(uint8_t b) { return (uint8_t)(b >> 2); }
uint8_t filByte(uint8_t v) { return (uint8_t)(4 * (v & 63) + (v & 3)); }

bool lika(const palStruct& a, const palStruct& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

bool egenKodek() { return !HAR_LIBPNG || gPngKodek == PNG_EGEN; }

// ==== [SECTION] The codec seam: lasareStruct, lasareStart, lasareForbered, lasareRad,
//      lasareSlut, lasareStang, skrivPNG
// What the import asks of a decoder: the header, the palette and tRNS; then the rows as
// png_read_row gives them (an interlaced picture's pass by pass, each pass through every row,
// its pixels put into the row given), as 8-bit palette indices or 8-bit RGB, with alpha when
// asked, one entry a pixel of the full width; then the rest of the file to its end. Each step
// says false when the file proved damaged; the decoder is not used after that, only closed.

#if HAR_LIBPNG
// libpng reports a fault by jumping back to the setjmp of the step that called it; nothing is
// printed.
void pngFel(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngVarning(png_structp, png_const_charp) {}

// No buffer for a file of at most kMaxFil bytes is larger than that: libpng would otherwise
// allocate, and clear, what a damaged chunk length asks for (up to 2 GB) before it finds the
// file too short. Refused, it reads on without, to the same fault.
png_voidp pngMinne(png_structp, png_alloc_size_t n) { return n <= (size_t)kMaxFil + (1u << 20) ? malloc(n) : nullptr; }
void pngFri(png_structp, png_voidp p) { free(p); }

struct libpngStruct {
    png_structp png;
    png_infop info;
    const uint8_t* data;  // the whole file
    size_t langd, pos;
};

void lasMinne(png_structp png, png_bytep ut, size_t n)
{
    libpngStruct* s = (libpngStruct*)png_get_io_ptr(png);
    if (n > s->langd - s->pos)
        png_error(png, "the file ends early");
    memcpy(ut, s->data + s->pos, n);
    s->pos += n;
}

bool libpngStart(libpngStruct* s, pngHuvudStruct* h)
{
    s->png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, nullptr, pngFel, pngVarning, nullptr,
                                      pngMinne, pngFri);
    if (s->png == nullptr)
        return false;
    s->info = png_create_info_struct(s->png);
    if (s->info == nullptr)
        return false;
    png_structp png = s->png;
    png_infop info = s->info;
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, s, lasMinne);
    png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);  // too large is ours to say
    png_read_info(png, info);
    h->width = png_get_image_width(png, info);
    h->height = png_get_image_height(png, info);
    h->bitDepth = png_get_bit_depth(png, info);
    h->colorType = png_get_color_type(png, info);
    h->interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    h->harTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_colorp plte = nullptr;
    int antPal = 0;
    if (h->colorType == PNG_COLOR_TYPE_PALETTE && png_get_PLTE(png, info, &plte, &antPal) != 0 &&
        antPal >= 1 && antPal <= 256) {
        h->antPal = antPal;
        for (int i = 0; i < antPal; i++)
            h->pal[i][0] = plte[i].red, h->pal[i][1] = plte[i].green, h->pal[i][2] = plte[i].blue;
        png_bytep trans = nullptr;
        int antTrans = 0;
        if (png_get_tRNS(png, info, &trans, &antTrans, nullptr) != 0 && trans != nullptr) {
            h->antTrans = antTrans < 256 ? antTrans : 256;
            memcpy(h->trans, trans, (size_t)h->antTrans);
        }
    }
    return true;
}

// The transformations to the import's rows: the length of a row, 0 on a fault.
size_t libpngForbered(libpngStruct* s, const pngHuvudStruct& h, bool alfa)
{
    png_structp png = s->png;
    if (setjmp(png_jmpbuf(png)))
        return 0;
    const int indexerad = h.colorType == PNG_COLOR_TYPE_PALETTE;
    if (h.interlaced)
        png_set_interlace_handling(png);
    if (indexerad) {
        png_set_packing(png);
    } else {
        // Transparency is not a colour of this program: the alpha channel and tRNS are left,
        // unless pxconv asks for them.
        png_set_scale_16(png);
        if (!alfa)
            png_set_strip_alpha(png);
        else if (h.harTrns)
            png_set_tRNS_to_alpha(png);
        if ((h.colorType & PNG_COLOR_MASK_COLOR) == 0) {
            png_set_expand_gray_1_2_4_to_8(png);
            png_set_gray_to_rgb(png);
        }
        if (alfa && (h.colorType & PNG_COLOR_MASK_ALPHA) == 0 && !h.harTrns)
            png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    }
    png_read_update_info(png, s->info);
    const unsigned kanaler = indexerad ? 1u : alfa ? 4u : 3u;
    if (png_get_bit_depth(png, s->info) != 8 || png_get_channels(png, s->info) != kanaler ||
        png_get_rowbytes(png, s->info) < h.width * kanaler)
        return 0;
    return png_get_rowbytes(png, s->info);
}

bool libpngRad(libpngStruct* s, uint8_t* rad)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_read_row(s->png, rad, nullptr);
    return true;
}

bool libpngSlut(libpngStruct* s)
{
    if (setjmp(png_jmpbuf(s->png)))
        return false;
    png_read_end(s->png, nullptr);
    return true;
}
#endif  // HAR_LIBPNG

struct lasareStruct {
    bool egen;                  // files/pngcodec, else libpng
    pngAvkodareStruct* kodek;   // files/pngcodec's reader
#if HAR_LIBPNG
    libpngStruct lib;
#endif
};

bool lasareStart(lasareStruct* l, const uint8_t* data, size_t langd, pngHuvudStruct* h)
{
    memset(h, 0, sizeof *h);
    if (l->egen) {
        l->kodek = gPngLasStart(data, langd, h);
        return l->kodek != nullptr;
    }
#if HAR_LIBPNG
    l->lib.data = data;
    l->lib.langd = langd;
    l->lib.pos = 0;
    return libpngStart(&l->lib, h);
#else
    return false;
#endif
}

// Ready for the rows, with alpha when alfa: the bytes a row takes, 0 on a fault.
size_t lasareForbered(lasareStruct* l, const pngHuvudStruct& h, bool alfa)
{
    if (l->egen)
        return gPngLasForbered(l->kodek, alfa)
                   ? (size_t)h.width * (h.colorType == 3 ? 1 : alfa ? 4 : 3) : 0;
#if HAR_LIBPNG
    return libpngForbered(&l->lib, h, alfa);
#else
    return 0;
#endif
}

bool lasareRad(lasareStruct* l, uint8_t* rad)
{
#if HAR_LIBPNG
    if (!l->egen)
        return libpngRad(&l->lib, rad);
#endif
    return gPngLasRad(l->kodek, rad);
}

bool lasareSlut(lasareStruct* l)
{
#if HAR_LIBPNG
    if (!l->egen)
        return libpngSlut(&l->lib);
#endif
    return gPngLasSlut(l->kodek);
}

void lasareStang(lasareStruct* l)
{
    if (l->kodek != nullptr)
        gPngLasStang(l->kodek);
#if HAR_LIBPNG
    if (l->lib.png != nullptr)
        png_destroy_read_struct(&l->lib.png, l->lib.info != nullptr ? &l->lib.info : nullptr, nullptr);
#endif
}

#if HAR_LIBPNG
int skrivLibpng(FILE* f, const uint8_t* pix, int w, int h, const uint8_t pal[256][3], int genomskinlig)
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
    png_color plte[256];
    for (int i = 0; i < 256; i++)
        plte[i] = {pal[i][0], pal[i][1], pal[i][2]};
    png_init_io(png, f);
    png_set_IHDR(png, info, (uint32_t)w, (uint32_t)h, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, plte, 256);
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
#endif

// The w x h indices pix and the palette pal as an 8-bit indexed PNG on f, entry genomskinlig
// transparent when it is 0..255: 1 written, 0 not.
int skrivPNG(FILE* f, const uint8_t* pix, int w, int h, const uint8_t pal[256][3], int genomskinlig)
{
#if HAR_LIBPNG
    if (!egenKodek())
        return skrivLibpng(f, pix, w, h, pal, genomskinlig);
#endif
    try {
        std::vector<uint8_t> fil;
        gPngKoda(fil, pix, w, h, pal, genomskinlig);
        return fwrite(fil.data(), 1, fil.size(), f) == fil.size();
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// ==== [SECTION] Import: pngBildStruct, tarRad, tarGenomskinliga, avkodaPNG, avkoda, lasFil,
//      visaBild

// A decoded picture: the visible part and the colours it brings.
struct pngBildStruct {
    pngInfoStruct info;              // what the header says and the colours it brings
    int xLen, yLen;                  // 1..255: the top-left part shown
    uint8_t pix[kWinSize][kWinSize];  // its palette indices
    uint8_t genom[kWinSize][kWinSize];  // 1: less than half opaque (only when asked for)
    palStruct pal[256];
};

// The import's own bookkeeping beside the decoder's.
struct avkodStruct {
    std::vector<uint8_t> rad;  // the row being decoded, then an interlaced picture's rows shown
    int nycklar[257];          // the colours found (6-bit r, g, b as 18 bits), for resetting
    int antNycklar;
    int alfa;                  // transparency is read (pngLasStruct::bakgrund)
    uint8_t genomPal[256];     // indexed and alfa: 1 for the entries tRNS makes less than half opaque
};

// The palette index of each 6-bit colour of a grey or truecolour picture, -1 none; only
// the entries in avkodStruct::nycklar are ever set.
int16_t fargIndex[1 << 18];
bool fargIndexKlar = false;

pngBildStruct gBild;  // the picture being imported

// One decoded row of the picture into b: indices as they stand, or colours numbered in order
// of first appearance. 0, or the message of an index beyond the palette or a 257th colour.
// With transparency read, a pixel less than half opaque is only marked.
int tarRad(avkodStruct* a, pngBildStruct* b, const uint8_t* p, int y, int indexerad, int antPal)
{
    const int kanaler = a->alfa ? 4 : 3;
    for (int x = 0; x < b->xLen; x++) {
        if (indexerad) {
            if (p[x] >= antPal)
                return PNG_TRASIG;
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
            if (a->antNycklar == 256)
                return PNG_FARGER;
            fargIndex[nyckel] = (int16_t)a->antNycklar;
            b->pal[a->antNycklar] = c;
            a->nycklar[a->antNycklar++] = nyckel;
        }
        b->pix[y][x] = (uint8_t)fargIndex[nyckel];
    }
    return 0;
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

// Decodes the file data[0..langd) with l into b: 0, or the number of the message that
// refuses it.
int avkodaPNG(lasareStruct* l, avkodStruct* a, const uint8_t* data, size_t langd, pngBildStruct* b,
              const pngLasStruct& las)
{
    if (langd < 8 || memcmp(data, kSignatur, 8) != 0)
        return PNG_INTE_PNG;
    pngHuvudStruct h;
    if (!lasareStart(l, data, langd, &h))
        return PNG_TRASIG;
    const uint32_t width = h.width, height = h.height;
    if (width > kMaxSida || height > kMaxSida)
        return PNG_FOR_STOR;
    const bool interlaced = h.interlaced != 0;
    b->info = {(int)width, (int)height, h.bitDepth, h.colorType, 0, interlaced ? 1 : 0, 0};
    // An interlaced picture has its top rows only after all its passes: one larger than the
    // window area would have to be decoded whole for the part shown.
    if (interlaced && !las.allaInterlace && (width > (uint32_t)kWinSize || height > (uint32_t)kWinSize))
        return PNG_INTERLACE;
    const int pass = interlaced ? 7 : 1;
    const int indexerad = h.colorType == 3;
    a->alfa = las.bakgrund >= 0 && !indexerad;
    if (indexerad) {
        if (h.antPal < 1)
            return PNG_TRASIG;
        for (int i = 0; i < h.antPal; i++)
            b->pal[i] = {komponent(h.pal[i][0]), komponent(h.pal[i][1]), komponent(h.pal[i][2])};
        if (las.bakgrund >= 0)
            for (int i = 0; i < h.antTrans; i++)
                a->genomPal[i] = h.trans[i] < 128;
    }
    const size_t radLangd = lasareForbered(l, h, a->alfa != 0);
    if (radLangd == 0)
        return PNG_TRASIG;
    b->xLen = width < (uint32_t)kWinSize ? (int)width : kWinSize;
    b->yLen = height < (uint32_t)kWinSize ? (int)height : kWinSize;
    if (las.bakgrund >= 0)
        memset(b->genom, 0, sizeof b->genom);
    // Only the rows shown are decoded, whatever the picture declares below them, one row at a
    // time. An interlaced picture brings each row in parts, one a pass: the part of a row that
    // is shown is kept from pass to pass, and the last pass ends at the last row shown.
    const size_t kanaler = indexerad ? 1 : a->alfa ? 4 : 3, delLangd = (size_t)b->xLen * kanaler;
    try {
        a->rad.assign(radLangd + (interlaced ? delLangd * (size_t)b->yLen : 0), 0);
    } catch (const std::bad_alloc&) {
        return PNG_TRASIG;
    }
    uint8_t* rad = a->rad.data();
    uint8_t* delar = rad + radLangd;
    for (int p = 0; p < pass; p++)
        for (uint32_t y = 0; y < height; y++) {
            if (y >= (uint32_t)b->yLen) {
                if (p == pass - 1)
                    break;
                if (!lasareRad(l, nullptr))
                    return PNG_TRASIG;
                continue;
            }
            if (interlaced)
                memcpy(rad, delar + y * delLangd, delLangd);
            if (!lasareRad(l, rad))
                return PNG_TRASIG;
            if (interlaced) {
                memcpy(delar + y * delLangd, rad, delLangd);
            } else if (const int fel = tarRad(a, b, rad, (int)y, indexerad, h.antPal)) {
                return fel;
            }
        }
    for (int y = 0; interlaced && y < b->yLen; y++)
        if (const int fel = tarRad(a, b, delar + (size_t)y * delLangd, y, indexerad, h.antPal))
            return fel;
    // A picture shown whole must also end properly.
    if ((uint32_t)b->yLen == height && !lasareSlut(l))
        return PNG_TRASIG;
    b->info.antFarger = indexerad ? h.antPal : a->antNycklar;
    return las.bakgrund >= 0 ? tarGenomskinliga(b, *a, indexerad, las.bakgrund) : 0;
}

// Decodes the file data into gBild with the chosen codec: 0 or the refusing message.
int avkoda(const uint8_t* data, size_t langd, const pngLasStruct& las)
{
    if (!fargIndexKlar) {
        memset(fargIndex, 0xFF, sizeof fargIndex);
        fargIndexKlar = true;
    }
    lasareStruct l = {};
    l.egen = egenKodek();
    avkodStruct a;
    a.antNycklar = 0;
    a.alfa = 0;
    memset(a.genomPal, 0, sizeof a.genomPal);
    const int result = avkodaPNG(&l, &a, data, langd, &gBild, las);
    lasareStang(&l);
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

// ==== [SECTION] Export: sparaPNGFil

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
    uint8_t pal[256][3];
    for (int i = 0; i < 256; i++) {
        pal[i][0] = filByte(gPal[i].r);
        pal[i][1] = filByte(gPal[i].g);
        pal[i][2] = filByte(gPal[i].b);
    }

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
