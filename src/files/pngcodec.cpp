// pngcodec — the program's own PNG reader and writer. The reader keeps libpng's way of
// reading as files/png drives it (the chunks before the pixels, the pixel data loaded 8192
// bytes at a time, each chunk's CRC read when the next one is needed) and zlib's way of
// inflating (one call per row and per piece of input; after the row is full the stream is
// read on as far as that piece allows; a distance reaches back into what this call gave and
// the window of what earlier calls gave), so that both take and refuse the same files.
// Owns gPngLasStart, gPngLasForbered, gPngLasRad, gPngLasSlut, gPngLasStang, gPngKoda. Calls
// only the standard library.
#include "files/pngcodec.h"

#include <array>
#include <cstring>
#include <new>

namespace {

// ==== [SECTION] Checksums: crc32, adler32

constexpr std::array<uint32_t, 256> kCrcTabell = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; n++) {
        uint32_t c = n;
        for (int k = 0; k < 8; k++)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[n] = c;
    }
    return t;
}();

uint32_t crc32(uint32_t crc, const uint8_t* p, size_t n)
{
    crc = ~crc;
    while (n--)
        crc = kCrcTabell[(crc ^ *p++) & 255] ^ (crc >> 8);
    return ~crc;
}

uint32_t adler32(uint32_t adler, const uint8_t* p, size_t n)
{
    uint32_t s1 = adler & 0xFFFF, s2 = adler >> 16;
    while (n > 0) {
        size_t k = n < 5552 ? n : 5552;  // the longest run that cannot overflow s2
        n -= k;
        while (k--) {
            s1 += *p++;
            s2 += s1;
        }
        s1 %= 65521;
        s2 %= 65521;
    }
    return s2 << 16 | s1;
}

uint32_t be32(const uint8_t* p) { return (uint32_t)p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]; }

void laggTill32(std::vector<uint8_t>& ut, uint32_t v)
{
    for (int s = 24; s >= 0; s -= 8)
        ut.push_back((uint8_t)(v >> s));
}

// ==== [SECTION] Huffman codes: huffStruct, byggHuff, titta

// A code is looked up by its first kSnabb bits; a longer one is found by walking the
// canonical code bit by bit.
constexpr int kSnabb = 9;
constexpr int kOgiltig = 0xFFF;  // the symbol of a code no symbol has (a code of one bit)

struct huffStruct {
    uint16_t antal[16];            // codes of each length 1..15
    uint16_t sym[320];             // the symbols in the order of their codes
    uint16_t snabb[1 << kSnabb];   // by the next kSnabb bits: symbol << 4 | length, 0 longer
};

// Builds h from the code lengths langd[0..n). The inflater's rules: an over-subscribed set is
// refused, and so is an incomplete one, but for a lone code of one bit in a literal or
// distance code; no code at all is taken, and every bit then reads as an unused code.
bool byggHuff(huffStruct* h, const uint8_t* langd, int n, bool kodlangder)
{
    memset(h->antal, 0, sizeof h->antal);
    for (int i = 0; i < n; i++)
        h->antal[langd[i]]++;
    h->antal[0] = 0;
    int max = 15;
    while (max > 0 && h->antal[max] == 0)
        max--;
    const uint16_t ogiltig = (uint16_t)(kOgiltig << 4 | 1);
    for (uint16_t& e : h->snabb)
        e = ogiltig;
    if (max == 0)
        return true;
    int kvar = 1;
    for (int len = 1; len <= 15; len++) {
        kvar = 2 * kvar - h->antal[len];
        if (kvar < 0)
            return false;
    }
    if (kvar > 0 && (kodlangder || max != 1))
        return false;
    uint16_t start[16] = {};
    for (int len = 1; len < 15; len++)
        start[len + 1] = (uint16_t)(start[len] + h->antal[len]);
    for (int s = 0; s < n; s++)
        if (langd[s] != 0)
            h->sym[start[langd[s]]++] = (uint16_t)s;
    // Codes are numbered in the order of (length, symbol), the first bit read being the
    // code's highest; the table is indexed by the bits as they are read.
    unsigned kod = 0;
    int k = 0;
    for (int len = 1; len <= 15; len++, kod <<= 1)
        for (int i = 0; i < h->antal[len]; i++, kod++, k++) {
            const int bitar = len < kSnabb ? len : kSnabb;
            const unsigned prefix = kod >> (len - bitar);
            unsigned vand = 0;
            for (int b = 0; b < bitar; b++)
                vand |= (prefix >> b & 1) << (bitar - 1 - b);
            if (len > kSnabb) {
                h->snabb[vand] = 0;
                continue;
            }
            for (unsigned j = vand; j < (1u << kSnabb); j += 1u << len)
                h->snabb[j] = (uint16_t)(h->sym[k] << 4 | len);
        }
    return true;
}

// The symbol that the next bits (bits of them in hold, the ones above zero) begin with, and
// its length in *n: -1 when they do not yet tell it.
int titta(const huffStruct& h, uint64_t hold, int bits, int* n)
{
    const uint16_t e = h.snabb[hold & ((1u << kSnabb) - 1)];
    if (e != 0) {
        if ((e & 15) > bits)
            return -1;
        *n = e & 15;
        return e >> 4;
    }
    int kod = 0, forsta = 0, index = 0;
    for (int len = 1; len <= 15 && len <= bits; len++) {
        kod |= (int)(hold >> (len - 1) & 1);
        const int antal = h.antal[len];
        if (kod - forsta < antal) {
            *n = len;
            return h.sym[index + kod - forsta];
        }
        index += antal;
        forsta = (forsta + antal) << 1;
        kod <<= 1;
    }
    return bits >= 15 ? (*n = 15, kOgiltig) : -1;
}

// ==== [SECTION] Inflate: inflStruct, inflera

// Where the decoding of the stream stands, as zlib's modes.
enum {
    Z_HUVUD, Z_ORDBOK, Z_BLOCK, Z_LAGRAD, Z_KOPIA, Z_TABELL, Z_LANGDER, Z_KODLANGDER,
    Z_LEN, Z_LIT, Z_LENEXTRA, Z_AVST, Z_AVSTEXTRA, Z_MATCH, Z_KONTROLL, Z_KLAR, Z_FEL
};
// What one call of inflera ends in.
enum { INF_OK, INF_SLUT, INF_FEL };

const uint16_t kLenBas[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t kLenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                               2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t kAvstBas[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                               33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t kAvstExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
const uint8_t kOrdning[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

struct inflStruct {
    const uint8_t* in;             // this call's input not yet taken
    size_t inKvar;
    uint64_t hold;                 // bits taken but not yet used, the first in bit 0
    int bits;
    int mode;
    int sista;                     // the block being read is the stream's last
    uint32_t langd, avst;          // the match (or stored bytes) left to copy, its distance
    int extra;                     // extra bits of the length or distance to read
    int lit;                       // a literal waiting for room
    int nlen, ndist, ncode, har;   // the dynamic block's code lengths and how many are read
    uint8_t kodLangd[19];
    uint8_t lens[320];
    huffStruct kodKod, litDyn, avstDyn;
    const huffStruct* litKod;
    const huffStruct* avstKod;
    uint32_t fonsterStorlek;       // the stream's window: 1 << (its window bits)
    uint64_t totalt;               // bytes given out so far
    uint64_t anropStart;           // totalt when this call began
    uint32_t adler;
    uint8_t fonster[32768];        // the last bytes given out
};

huffStruct gFastLit, gFastAvst;  // the fixed codes
bool gFastKlar = false;

void byggFasta()
{
    if (gFastKlar)
        return;
    uint8_t l[288];
    for (int i = 0; i < 288; i++)
        l[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    byggHuff(&gFastLit, l, 288, false);
    for (int i = 0; i < 32; i++)
        l[i] = 5;
    byggHuff(&gFastAvst, l, 32, false);
    gFastKlar = true;
}

void inflStart(inflStruct* z)
{
    z->in = nullptr;
    z->inKvar = 0;
    z->hold = 0;
    z->bits = 0;
    z->mode = Z_HUVUD;
    z->sista = 0;
    z->totalt = z->anropStart = 0;
    z->adler = 1;
    z->fonsterStorlek = 32768;
    byggFasta();
}

// One more input byte into hold: false when this call's input is used up.
bool dra(inflStruct* z)
{
    if (z->inKvar == 0)
        return false;
    z->hold |= (uint64_t)*z->in++ << z->bits;
    z->bits += 8;
    z->inKvar--;
    return true;
}

// At least n bits in hold, pulling bytes as they are needed.
bool behov(inflStruct* z, int n)
{
    while (z->bits < n)
        if (!dra(z))
            return false;
    return true;
}

void tappa(inflStruct* z, int n)
{
    z->hold >>= n;
    z->bits -= n;
}

// The next symbol of h, its bits taken: -1 when this call's input ran out first.
int symbol(inflStruct* z, const huffStruct& h)
{
    int n = 0;
    for (;;) {
        const int s = titta(h, z->hold, z->bits, &n);
        if (s >= 0) {
            tappa(z, n);
            return s;
        }
        if (!dra(z))
            return -1;
    }
}

void ge(inflStruct* z, uint8_t*& ut, uint8_t b)
{
    *ut++ = b;
    z->fonster[z->totalt++ & 32767] = b;
}

// Inflates into ut[0..utLen) as one call of zlib's inflate: it goes on until the output is
// full and the stream can go no further without room, or the call's input is used up, or the
// stream ends or proves damaged. *fick: the bytes given.
int inflera(inflStruct* z, uint8_t* ut, size_t utLen, size_t* fick)
{
    uint8_t* put = ut;
    uint8_t* raknad = ut;  // the output up to here is in z->adler
    size_t rum = utLen;
    z->anropStart = z->totalt;
    int svar = INF_OK;
    for (bool vidare = true; vidare;) {
        switch (z->mode) {
        case Z_HUVUD: {
            if (!behov(z, 16)) {
                vidare = false;
                break;
            }
            const uint32_t cmf = z->hold & 255, flg = z->hold >> 8 & 255;
            if ((cmf << 8 | flg) % 31 != 0 || (cmf & 15) != 8 || cmf >> 4 > 7) {
                z->mode = Z_FEL;
                break;
            }
            z->fonsterStorlek = 1u << ((cmf >> 4) + 8);
            z->hold = 0;
            z->bits = 0;
            z->mode = flg & 0x20 ? Z_ORDBOK : Z_BLOCK;
            break;
        }
        case Z_ORDBOK:  // a preset dictionary, which no PNG has
            if (!behov(z, 32)) {
                vidare = false;
                break;
            }
            z->mode = Z_FEL;
            break;
        case Z_BLOCK: {
            if (z->sista) {
                tappa(z, z->bits & 7);
                z->mode = Z_KONTROLL;
                break;
            }
            if (!behov(z, 3)) {
                vidare = false;
                break;
            }
            z->sista = (int)(z->hold & 1);
            const int typ = (int)(z->hold >> 1 & 3);
            tappa(z, 3);
            if (typ == 0) {
                z->mode = Z_LAGRAD;
            } else if (typ == 1) {
                z->litKod = &gFastLit;
                z->avstKod = &gFastAvst;
                z->mode = Z_LEN;
            } else if (typ == 2) {
                z->mode = Z_TABELL;
            } else {
                z->mode = Z_FEL;
            }
            break;
        }
        case Z_LAGRAD:
            tappa(z, z->bits & 7);
            if (!behov(z, 32)) {
                vidare = false;
                break;
            }
            if ((z->hold & 0xFFFF) != ((z->hold >> 16 & 0xFFFF) ^ 0xFFFF)) {
                z->mode = Z_FEL;
                break;
            }
            z->langd = (uint32_t)(z->hold & 0xFFFF);
            z->hold = 0;
            z->bits = 0;
            z->mode = Z_KOPIA;
            break;
        case Z_KOPIA: {
            if (z->langd == 0) {
                z->mode = Z_BLOCK;
                break;
            }
            size_t n = z->langd;
            if (n > z->inKvar)
                n = z->inKvar;
            if (n > rum)
                n = rum;
            if (n == 0) {
                vidare = false;
                break;
            }
            for (size_t i = 0; i < n; i++)
                ge(z, put, z->in[i]);
            z->in += n;
            z->inKvar -= n;
            rum -= n;
            z->langd -= (uint32_t)n;
            break;
        }
        case Z_TABELL:
            if (!behov(z, 14)) {
                vidare = false;
                break;
            }
            z->nlen = (int)(z->hold & 31) + 257;
            z->ndist = (int)(z->hold >> 5 & 31) + 1;
            z->ncode = (int)(z->hold >> 10 & 15) + 4;
            tappa(z, 14);
            if (z->nlen > 286 || z->ndist > 30) {
                z->mode = Z_FEL;
                break;
            }
            z->har = 0;
            z->mode = Z_LANGDER;
            break;
        case Z_LANGDER:
            while (z->har < z->ncode && behov(z, 3)) {
                z->kodLangd[kOrdning[z->har++]] = (uint8_t)(z->hold & 7);
                tappa(z, 3);
            }
            if (z->har < z->ncode) {
                vidare = false;
                break;
            }
            while (z->har < 19)
                z->kodLangd[kOrdning[z->har++]] = 0;
            if (!byggHuff(&z->kodKod, z->kodLangd, 19, true)) {
                z->mode = Z_FEL;
                break;
            }
            z->har = 0;
            z->mode = Z_KODLANGDER;
            break;
        case Z_KODLANGDER: {
            const int alla = z->nlen + z->ndist;
            bool fel = false;
            while (z->har < alla && !fel) {
                int n = 0;
                int s = titta(z->kodKod, z->hold, z->bits, &n);
                if (s < 0) {
                    if (!dra(z))
                        break;
                    continue;
                }
                if (s == kOgiltig)
                    s = 0;  // an empty code-length code reads every bit as length 0
                if (s < 16) {
                    tappa(z, n);
                    z->lens[z->har++] = (uint8_t)s;
                    continue;
                }
                const int extra = s == 16 ? 2 : s == 17 ? 3 : 7;
                if (!behov(z, n + extra))
                    break;
                tappa(z, n);
                if (s == 16 && z->har == 0) {
                    fel = true;
                    break;
                }
                const uint8_t varde = s == 16 ? z->lens[z->har - 1] : 0;
                const int upprepa = (s == 16 ? 3 : s == 17 ? 3 : 11) + (int)(z->hold & ((1u << extra) - 1));
                tappa(z, extra);
                if (z->har + upprepa > alla) {
                    fel = true;
                    break;
                }
                for (int i = 0; i < upprepa; i++)
                    z->lens[z->har++] = varde;
            }
            if (fel || (z->har == alla && z->lens[256] == 0)) {
                z->mode = Z_FEL;
                break;
            }
            if (z->har < alla) {
                vidare = false;
                break;
            }
            if (!byggHuff(&z->litDyn, z->lens, z->nlen, false) ||
                !byggHuff(&z->avstDyn, z->lens + z->nlen, z->ndist, false)) {
                z->mode = Z_FEL;
                break;
            }
            z->litKod = &z->litDyn;
            z->avstKod = &z->avstDyn;
            z->mode = Z_LEN;
            break;
        }
        case Z_LEN: {
            const int s = symbol(z, *z->litKod);
            if (s < 0) {
                vidare = false;
            } else if (s < 256) {
                z->lit = s;
                z->mode = Z_LIT;
            } else if (s == 256) {
                z->mode = Z_BLOCK;
            } else if (s > 285) {
                z->mode = Z_FEL;
            } else {
                z->langd = kLenBas[s - 257];
                z->extra = kLenExtra[s - 257];
                z->mode = Z_LENEXTRA;
            }
            break;
        }
        case Z_LIT:
            if (rum == 0) {
                vidare = false;
                break;
            }
            ge(z, put, (uint8_t)z->lit);
            rum--;
            z->mode = Z_LEN;
            break;
        case Z_LENEXTRA:
            if (!behov(z, z->extra)) {
                vidare = false;
                break;
            }
            z->langd += (uint32_t)(z->hold & ((1u << z->extra) - 1));
            tappa(z, z->extra);
            z->mode = Z_AVST;
            break;
        case Z_AVST: {
            const int s = symbol(z, *z->avstKod);
            if (s < 0) {
                vidare = false;
            } else if (s >= 30) {
                z->mode = Z_FEL;
            } else {
                z->avst = kAvstBas[s];
                z->extra = kAvstExtra[s];
                z->mode = Z_AVSTEXTRA;
            }
            break;
        }
        case Z_AVSTEXTRA:
            if (!behov(z, z->extra)) {
                vidare = false;
                break;
            }
            z->avst += (uint32_t)(z->hold & ((1u << z->extra) - 1));
            tappa(z, z->extra);
            z->mode = Z_MATCH;
            break;
        case Z_MATCH: {
            if (rum == 0) {
                vidare = false;
                break;
            }
            // zlib reaches back into this call's output and the window its earlier calls
            // left, which holds at most the stream's window size.
            const uint64_t fore = z->anropStart;
            const uint64_t nar = (z->totalt - fore) + (fore < z->fonsterStorlek ? fore : z->fonsterStorlek);
            if (z->avst > nar) {
                z->mode = Z_FEL;
                break;
            }
            size_t n = z->langd < rum ? z->langd : rum;
            for (size_t i = 0; i < n; i++)
                ge(z, put, z->fonster[(z->totalt - z->avst) & 32767]);
            rum -= n;
            z->langd -= (uint32_t)n;
            if (z->langd == 0)
                z->mode = Z_LEN;
            break;
        }
        case Z_KONTROLL:
            if (!behov(z, 32)) {
                vidare = false;
                break;
            }
            z->adler = adler32(z->adler, raknad, (size_t)(put - raknad));
            raknad = put;
            if (((z->hold & 255) << 24 | (z->hold >> 8 & 255) << 16 | (z->hold >> 16 & 255) << 8 |
                 (z->hold >> 24 & 255)) != z->adler) {
                z->mode = Z_FEL;
                break;
            }
            z->hold = 0;
            z->bits = 0;
            z->mode = Z_KLAR;
            break;
        case Z_KLAR:
            svar = INF_SLUT;
            vidare = false;
            break;
        default:
            svar = INF_FEL;
            vidare = false;
            break;
        }
    }
    z->adler = adler32(z->adler, raknad, (size_t)(put - raknad));
    *fick = (size_t)(put - ut);
    return svar;
}

// ==== [SECTION] Chunks: lasChunkHuvud, crcSlut, hoppa, lasIDAT, slutaIDAT

constexpr uint32_t kIHDR = 0x49484452, kPLTE = 0x504C5445, kIDAT = 0x49444154, kIEND = 0x49454E44,
                   kTRNS = 0x74524E53;
constexpr uint32_t kMaxLangd = 0x7FFFFFFF;
constexpr uint32_t kBit = 8192;          // the piece of IDAT data loaded at a time

// The ancillary chunks that libpng reads itself; before IHDR each is a fatal fault.
constexpr uint32_t kKanda[] = {
    0x624B4744 /* bKGD */, 0x6348524D /* cHRM */, 0x65584966 /* eXIf */, 0x67414D41 /* gAMA */,
    0x68495354 /* hIST */, 0x69434350 /* iCCP */, 0x69545874 /* iTXt */, 0x6F464673 /* oFFs */,
    0x7043414C /* pCAL */, 0x70485973 /* pHYs */, 0x73424954 /* sBIT */, 0x7343414C /* sCAL */,
    0x73504C54 /* sPLT */, 0x73524742 /* sRGB */, 0x74455874 /* tEXt */, 0x74494D45 /* tIME */,
    0x74524E53 /* tRNS */, 0x7A545874 /* zTXt */};

bool tillhjalp(uint32_t namn) { return (namn >> 29 & 1) != 0; }  // ancillary: lower-case first letter

int kanaler(int typ) { return typ == 2 ? 3 : typ == 4 ? 2 : typ == 6 ? 4 : 1; }

}  // namespace

struct pngAvkodareStruct {
    const uint8_t* data;        // the file
    size_t langd, pos;          // its length, and the next byte libpng would read
    uint32_t namn, crc;         // the chunk being read and the CRC of what was read of it
    uint32_t idatKvar;          // bytes of the current IDAT not yet loaded
    bool harIHDR, harPLTE;
    bool slut;                  // the compressed stream has ended (or was given up)
    bool idatOppen;             // the last IDAT's CRC is still to be read
    pngHuvudStruct h;
    inflStruct z;
    int numTrans;               // libpng's tRNS entries in force (a later PLTE cancels them)
    uint16_t transFarg[3];      // a grey or RGB picture's transparent colour (grey in [0])
    bool alfa;                  // rows with alpha
    int pass;                   // the pass being read, 0 when not interlaced
    uint32_t radNr;             // the row of the picture (or of every pass) read next
    std::vector<uint8_t> rad, forra;  // the row being read with its filter byte, the one before
};

namespace {

// The 8 bytes of a chunk's length and type, with libpng's checks of both.
bool lasChunkHuvud(pngAvkodareStruct* l, uint32_t* langd)
{
    if (l->langd - l->pos < 8)
        return false;
    const uint8_t* p = l->data + l->pos;
    const uint32_t n = be32(p);
    if (n > kMaxLangd)
        return false;
    l->namn = be32(p + 4);
    l->pos += 8;
    l->crc = crc32(0, p + 4, 4);
    for (int i = 4; i < 8; i++) {
        const int c = p[i];
        if (c < 'A' || c > 'z' || (c > 'Z' && c < 'a'))
            return false;
    }
    // libpng's limit on a chunk's length is only a warning: the data is read whatever it is.
    *langd = n;
    return true;
}

// n bytes of the current chunk read (at ut when given) and counted in its CRC.
bool lasData(pngAvkodareStruct* l, uint8_t* ut, size_t n)
{
    if (l->langd - l->pos < n)
        return false;
    if (ut != nullptr)
        memcpy(ut, l->data + l->pos, n);
    l->crc = crc32(l->crc, l->data + l->pos, n);
    l->pos += n;
    return true;
}

// The chunk's CRC read: 0 right, 1 wrong, -1 the file ends first.
int crcKoll(pngAvkodareStruct* l)
{
    if (l->langd - l->pos < 4)
        return -1;
    const uint32_t lagrad = be32(l->data + l->pos);
    l->pos += 4;
    return lagrad == l->crc ? 0 : 1;
}

// The chunk's CRC: a wrong one ends the reading of a critical chunk; of an ancillary one it
// is passed over.
bool crcSlut(pngAvkodareStruct* l)
{
    const int k = crcKoll(l);
    return k == 0 || (k == 1 && tillhjalp(l->namn));
}

bool hoppa(pngAvkodareStruct* l, size_t n) { return lasData(l, nullptr, n) && crcSlut(l); }

// The next IDAT data into the inflater's input, as libpng loads it: when the current chunk
// is used up its CRC is read and the next chunk must be an IDAT.
bool fyllIDAT(pngAvkodareStruct* l)
{
    while (l->idatKvar == 0) {
        uint32_t n = 0;
        if (!crcSlut(l) || !lasChunkHuvud(l, &n) || l->namn != kIDAT)
            return false;
        l->idatKvar = n;
    }
    const uint32_t n = l->idatKvar < kBit ? l->idatKvar : kBit;
    const uint8_t* p = l->data + l->pos;
    if (!lasData(l, nullptr, n))
        return false;
    l->idatKvar -= n;
    l->z.in = p;
    l->z.inKvar = n;
    return true;
}

// n bytes of the picture's inflated data into ut.
bool lasIDAT(pngAvkodareStruct* l, uint8_t* ut, size_t n)
{
    while (n > 0) {
        if (l->z.inKvar == 0 && !fyllIDAT(l))
            return false;
        size_t fick = 0;
        const int r = inflera(&l->z, ut, n, &fick);
        ut += fick;
        n -= fick;
        if (r == INF_SLUT) {
            l->slut = true;
            return n == 0;
        }
        if (r == INF_FEL)
            return false;
    }
    return true;
}

// After the last row: the rest of the stream is read as libpng does, a damaged or overlong
// end passed over, and the last IDAT chunk finished with its CRC.
bool slutaIDAT(pngAvkodareStruct* l)
{
    if (!l->slut) {
        uint8_t skrap[1024];
        size_t over = 0;
        do {
            if (l->z.inKvar == 0 && !fyllIDAT(l))
                return false;
            size_t fick = 0;
            const int r = inflera(&l->z, skrap, sizeof skrap, &fick);
            over += fick;
            if (r != INF_OK)
                break;
        } while (over > 0);
        l->slut = true;
    }
    if (l->idatOppen) {
        l->idatOppen = false;
        l->z.inKvar = 0;
        return hoppa(l, l->idatKvar);
    }
    return true;
}

// ==== [SECTION] Rows: radLangd, lasRadData, omvandla

const int kPassX[7] = {0, 4, 0, 2, 0, 1, 0}, kPassDX[7] = {8, 8, 4, 4, 2, 2, 1};
const int kPassY[7] = {0, 0, 4, 0, 2, 0, 1}, kPassDY[7] = {8, 8, 8, 4, 4, 2, 2};

size_t radLangd(const pngHuvudStruct& h, uint32_t w)
{
    return (size_t)(((uint64_t)w * (uint64_t)(h.bitDepth * kanaler(h.colorType)) + 7) / 8);
}

// One row of w pixels read and its filter undone, in l->rad from byte 1.
bool lasRadData(pngAvkodareStruct* l, uint32_t w)
{
    const size_t n = radLangd(l->h, w);
    uint8_t* r = l->rad.data();
    if (!lasIDAT(l, r, n + 1) || r[0] > 4)
        return false;
    const uint8_t* f = l->forra.data() + 1;
    uint8_t* p = r + 1;
    const size_t bpp = (size_t)((l->h.bitDepth * kanaler(l->h.colorType) + 7) / 8);
    switch (r[0]) {
    case 1:
        for (size_t i = bpp; i < n; i++)
            p[i] = (uint8_t)(p[i] + p[i - bpp]);
        break;
    case 2:
        for (size_t i = 0; i < n; i++)
            p[i] = (uint8_t)(p[i] + f[i]);
        break;
    case 3:
        for (size_t i = 0; i < n; i++)
            p[i] = (uint8_t)(p[i] + (((i >= bpp ? p[i - bpp] : 0) + f[i]) >> 1));
        break;
    case 4:
        for (size_t i = 0; i < n; i++) {
            const int a = i >= bpp ? p[i - bpp] : 0, b = f[i], c = i >= bpp ? f[i - bpp] : 0;
            const int pa = b > c ? b - c : c - b, pb = a > c ? a - c : c - a;
            const int pc = a + b - 2 * c < 0 ? 2 * c - a - b : a + b - 2 * c;
            p[i] = (uint8_t)(p[i] + (pa <= pb && pa <= pc ? a : pb <= pc ? b : c));
        }
        break;
    default:
        break;
    }
    memcpy(l->forra.data(), r, n + 1);
    return true;
}

// Sample i of the row at p as 8 bits: a low depth stretched to 0..255, 16 bits scaled.
uint8_t prov(const uint8_t* p, size_t i, int djup)
{
    switch (djup) {
    case 1: return (p[i >> 3] >> (7 - (i & 7)) & 1) * 255;
    case 2: return (uint8_t)((p[i >> 2] >> (6 - 2 * (i & 3)) & 3) * 85);
    case 4: return (uint8_t)((p[i >> 1] >> (4 - 4 * (i & 1)) & 15) * 17);
    case 8: return p[i];
    default: return (uint8_t)(((uint32_t)(p[2 * i] << 8 | p[2 * i + 1]) * 255 + 32895) >> 16);
    }
}

// Sample i of the row at p as it is stored.
uint32_t ra(const uint8_t* p, size_t i, int djup)
{
    if (djup == 16)
        return (uint32_t)(p[2 * i] << 8 | p[2 * i + 1]);
    const size_t bit = i * (size_t)djup;
    return (uint32_t)(p[bit >> 3] >> (8 - djup - (bit & 7)) & ((1 << djup) - 1));
}

// The w pixels of the row just read into ut at every dx-th pixel from x0: an index, or three
// bytes of colour and with alpha a fourth. tRNS is compared as libpng compares it: with the
// stored samples, of an 8-bit picture only the low byte of its values.
void omvandla(const pngAvkodareStruct* l, uint32_t w, uint8_t* ut, uint32_t x0, uint32_t dx)
{
    const uint8_t* p = l->rad.data() + 1;
    const int djup = l->h.bitDepth, typ = l->h.colorType;
    const size_t kanal = l->alfa ? 4 : 3;
    const uint32_t mask = djup == 16 ? 0xFFFF : djup == 8 ? 0xFF : (1u << djup) - 1;
    const bool trns = l->alfa && l->numTrans > 0 && (typ == 0 || typ == 2);
    for (uint32_t i = 0, x = x0; i < w; i++, x += dx) {
        if (typ == 3) {
            ut[x] = (uint8_t)ra(p, i, djup);
            continue;
        }
        uint8_t* c = ut + kanal * x;
        const bool gra = typ == 0 || typ == 4;
        const size_t forsta = (size_t)i * (typ == 0 ? 1 : typ == 4 ? 2 : typ == 2 ? 3 : 4);
        for (int j = 0; j < 3; j++)
            c[j] = prov(p, forsta + (gra ? 0 : j), djup);
        if (!l->alfa)
            continue;
        if (typ == 4 || typ == 6) {
            c[3] = prov(p, forsta + (typ == 4 ? 1 : 3), djup);
        } else if (trns) {
            bool lika = true;
            for (int j = 0; j < (gra ? 1 : 3); j++)
                lika = lika && ra(p, forsta + j, djup) == (l->transFarg[j] & mask);
            c[3] = lika ? 0 : 255;
        } else {
            c[3] = 255;
        }
    }
}

// Whether the IHDR fields are a picture libpng reads.
bool giltigt(const pngHuvudStruct& h, int komp, int filter)
{
    const int d = h.bitDepth, t = h.colorType;
    return h.width > 0 && h.height > 0 && (d == 1 || d == 2 || d == 4 || d == 8 || d == 16) &&
           (t == 0 || t == 2 || t == 3 || t == 4 || t == 6) && !(t == 3 && d > 8) &&
           !((t == 2 || t == 4 || t == 6) && d < 8) && h.interlaced <= 1 && komp == 0 && filter == 0;
}

// A tRNS as libpng takes it; one that is a second, or of the wrong length, or before an
// indexed picture's PLTE, or in a picture with alpha, or with a wrong CRC, is passed over.
bool lasTrns(pngAvkodareStruct* l, uint32_t n)
{
    pngHuvudStruct& h = l->h;
    const int typ = h.colorType;
    bool tas = false;
    if (h.harTrns)
        tas = false;
    else if (typ == 0 || typ == 2)
        tas = n == (typ == 0 ? 2u : 6u);
    else if (typ == 3)
        tas = l->harPLTE && n > 0 && n <= (uint32_t)h.antPal;
    if (!tas)
        return hoppa(l, n);
    uint8_t b[256];
    if (!lasData(l, b, n))
        return false;
    const int k = crcKoll(l);
    if (k != 0)
        return k > 0;
    h.harTrns = 1;
    if (typ == 3) {
        h.antTrans = (int)n;
        memcpy(h.trans, b, n);
        l->numTrans = (int)n;
    } else {
        for (uint32_t j = 0; j < n / 2; j++)
            l->transFarg[j] = (uint16_t)(b[2 * j] << 8 | b[2 * j + 1]);
        l->numTrans = 1;
    }
    return true;
}

// The chunks before the pixel data, as libpng's png_read_info reads them.
bool lasInfo(pngAvkodareStruct* l)
{
    static const uint8_t kSignatur[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (l->langd < 8 || memcmp(l->data, kSignatur, 8) != 0)
        return false;
    l->pos = 8;
    pngHuvudStruct& h = l->h;
    for (;;) {
        uint32_t n = 0;
        if (!lasChunkHuvud(l, &n))
            return false;
        const uint32_t namn = l->namn;
        if (namn == kIDAT) {
            if (!l->harIHDR || (h.colorType == 3 && !l->harPLTE))
                return false;
            l->idatKvar = n;
            l->idatOppen = true;
            return true;
        }
        if (namn == kIHDR) {
            uint8_t b[13];
            if (l->harIHDR || n != 13 || !lasData(l, b, 13) || !crcSlut(l))
                return false;
            l->harIHDR = true;
            h.width = be32(b);
            h.height = be32(b + 4);
            h.bitDepth = b[8];
            h.colorType = b[9];
            h.interlaced = b[12];
            if (h.width > kMaxLangd || h.height > kMaxLangd || !giltigt(h, b[10], b[11]))
                return false;
        } else if (namn == kIEND) {
            return false;  // before any pixel data
        } else if (namn == kPLTE) {
            if (!l->harIHDR || l->harPLTE)
                return false;
            l->harPLTE = true;
            if ((h.colorType & 2) == 0) {  // a grey picture's palette is passed over
                if (!hoppa(l, n))
                    return false;
                continue;
            }
            if (n > 768 || n % 3 != 0) {
                if (!hoppa(l, n) || h.colorType == 3)
                    return false;
                continue;
            }
            uint32_t ant = n / 3;
            if (h.colorType == 3 && ant > (1u << h.bitDepth))
                ant = 1u << h.bitDepth;
            if (!lasData(l, &h.pal[0][0], 3 * ant) || !hoppa(l, n - 3 * ant) || ant == 0)
                return false;
            h.antPal = (int)ant;
            // A tRNS before it no longer counts, though it stays taken.
            l->numTrans = 0;
            h.antTrans = 0;
        } else if (namn == kTRNS) {
            if (!l->harIHDR || !lasTrns(l, n))
                return false;
        } else {
            bool kand = false;
            for (uint32_t k : kKanda)
                kand = kand || k == namn;
            if ((kand && !l->harIHDR) || !hoppa(l, n) || !tillhjalp(namn))
                return false;
        }
    }
}

}  // namespace

// ==== [SECTION] Entry points of the reader

pngAvkodareStruct* gPngLasStart(const uint8_t* data, size_t langd, pngHuvudStruct* h)
{
    pngAvkodareStruct* l = new (std::nothrow) pngAvkodareStruct;
    if (l == nullptr)
        return nullptr;
    l->data = data;
    l->langd = langd;
    l->pos = 0;
    l->namn = l->crc = l->idatKvar = 0;
    l->harIHDR = l->harPLTE = l->slut = l->idatOppen = l->alfa = false;
    memset(&l->h, 0, sizeof l->h);
    l->numTrans = 0;
    memset(l->transFarg, 0, sizeof l->transFarg);
    l->pass = 0;
    l->radNr = 0;
    inflStart(&l->z);
    if (!lasInfo(l)) {
        delete l;
        return nullptr;
    }
    *h = l->h;
    return l;
}

bool gPngLasForbered(pngAvkodareStruct* l, bool alfa)
{
    const int typ = l->h.colorType;
    l->alfa = alfa && typ != 3;
    if (l->alfa && (typ == 0 || typ == 2) && l->h.harTrns && l->numTrans == 0)
        return false;  // libpng would give the rows no alpha
    const size_t n = radLangd(l->h, l->h.width) + 1;
    try {
        l->rad.assign(n, 0);
        l->forra.assign(n, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool gPngLasRad(pngAvkodareStruct* l, uint8_t* rad)
{
    const pngHuvudStruct& h = l->h;
    if (!h.interlaced) {
        if (!lasRadData(l, h.width))
            return false;
        if (rad != nullptr)
            omvandla(l, h.width, rad, 0, 1);
        return ++l->radNr < h.height || slutaIDAT(l);
    }
    // A pass begins with no row before it; a pass without columns has no data at all.
    const int p = l->pass;
    const uint32_t y = l->radNr;
    if (y == 0)
        memset(l->forra.data(), 0, l->forra.size());
    if (h.width > (uint32_t)kPassX[p] && y >= (uint32_t)kPassY[p] && (y - kPassY[p]) % kPassDY[p] == 0) {
        const uint32_t pw = (h.width - kPassX[p] + kPassDX[p] - 1) / kPassDX[p];
        if (!lasRadData(l, pw))
            return false;
        if (rad != nullptr)
            omvandla(l, pw, rad, kPassX[p], kPassDX[p]);
    }
    if (++l->radNr < h.height)
        return true;
    l->radNr = 0;
    return ++l->pass < 7 || slutaIDAT(l);
}

bool gPngLasSlut(pngAvkodareStruct* l)
{
    if (!slutaIDAT(l))
        return false;
    // What follows the pixel data is only checked: every chunk read to its CRC, up to IEND.
    for (;;) {
        uint32_t n = 0;
        if (!lasChunkHuvud(l, &n) || l->namn == kIHDR || !hoppa(l, n))
            return false;
        if (l->namn == kIEND)
            return true;
    }
}

void gPngLasStang(pngAvkodareStruct* l) { delete l; }

// ==== [SECTION] The writer: bitStruct, deflate, gPngKoda

namespace {

// Bits into a byte vector, the first bit of each byte its lowest.
struct bitStruct {
    std::vector<uint8_t>* ut;
    uint32_t hold;
    int bits;
};

void skrivBitar(bitStruct* b, uint32_t v, int n)
{
    b->hold |= v << b->bits;
    b->bits += n;
    while (b->bits >= 8) {
        b->ut->push_back((uint8_t)b->hold);
        b->hold >>= 8;
        b->bits -= 8;
    }
}

// A Huffman code of n bits, written highest bit first.
void skrivKod(bitStruct* b, uint32_t kod, int n)
{
    uint32_t v = 0;
    for (int i = 0; i < n; i++)
        v |= (kod >> i & 1) << (n - 1 - i);
    skrivBitar(b, v, n);
}

void skrivLitLen(bitStruct* b, int s)
{
    if (s < 144)
        skrivKod(b, 0x30 + s, 8);
    else if (s < 256)
        skrivKod(b, 0x190 + s - 144, 9);
    else if (s < 280)
        skrivKod(b, s - 256, 7);
    else
        skrivKod(b, 0xC0 + s - 280, 8);
}

void skrivMatch(bitStruct* b, int len, int avst)
{
    int s = 28;
    while (kLenBas[s] > len)
        s--;
    skrivLitLen(b, 257 + s);
    skrivBitar(b, (uint32_t)(len - kLenBas[s]), kLenExtra[s]);
    int d = 29;
    while (kAvstBas[d] > avst)
        d--;
    skrivKod(b, (uint32_t)d, 5);
    skrivBitar(b, (uint32_t)(avst - kAvstBas[d]), kAvstExtra[d]);
}

// data as a zlib stream of one block with the fixed codes; repeats found through a hash of
// three bytes, the longest of the last few candidates taken.
void deflate(std::vector<uint8_t>& ut, const std::vector<uint8_t>& data)
{
    constexpr int kHash = 1 << 15, kKedja = 64, kMaxLen = 258, kMaxAvst = 32768;
    ut.push_back(0x78);  // deflate with a 32 KB window
    ut.push_back(0x01);
    bitStruct b = {&ut, 0, 0};
    skrivBitar(&b, 1, 1);  // the last block
    skrivBitar(&b, 1, 2);  // fixed codes
    const int n = (int)data.size();
    std::vector<int> huvud(kHash, -1), forra(data.size(), -1);
    auto hash = [&](int i) { return ((data[i] << 10) ^ (data[i + 1] << 5) ^ data[i + 2]) & (kHash - 1); };
    auto lagg = [&](int i) {
        if (i + 2 < n) {
            const int k = hash(i);
            forra[i] = huvud[k];
            huvud[k] = i;
        }
    };
    for (int i = 0; i < n;) {
        int bast = 0, bastAvst = 0;
        if (i + 2 < n) {
            int kedja = kKedja;
            for (int j = huvud[hash(i)]; j >= 0 && i - j <= kMaxAvst && kedja-- > 0; j = forra[j]) {
                int len = 0;
                while (len < kMaxLen && i + len < n && data[j + len] == data[i + len])
                    len++;
                if (len > bast) {
                    bast = len;
                    bastAvst = i - j;
                }
            }
        }
        if (bast >= 3) {
            skrivMatch(&b, bast, bastAvst);
            for (int k = 0; k < bast; k++)
                lagg(i + k);
            i += bast;
        } else {
            skrivLitLen(&b, data[i]);
            lagg(i);
            i++;
        }
    }
    skrivLitLen(&b, 256);
    if (b.bits > 0)
        skrivBitar(&b, 0, 8 - b.bits);
    laggTill32(ut, adler32(1, data.data(), data.size()));
}

void skrivChunk(std::vector<uint8_t>& ut, uint32_t typ, const uint8_t* p, size_t n)
{
    laggTill32(ut, (uint32_t)n);
    const size_t start = ut.size();
    laggTill32(ut, typ);
    ut.insert(ut.end(), p, p + n);
    laggTill32(ut, crc32(0, ut.data() + start, ut.size() - start));
}

}  // namespace

void gPngKoda(std::vector<uint8_t>& ut, const uint8_t* pix, int w, int h, const uint8_t pal[256][3],
              int genomskinlig)
{
    static const uint8_t kSignatur[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ut.assign(kSignatur, kSignatur + 8);
    uint8_t ihdr[13] = {};
    for (int i = 0; i < 4; i++) {
        ihdr[i] = (uint8_t)(w >> (24 - 8 * i));
        ihdr[4 + i] = (uint8_t)(h >> (24 - 8 * i));
    }
    ihdr[8] = 8;  // bits a pixel
    ihdr[9] = 3;  // indexed
    skrivChunk(ut, kIHDR, ihdr, sizeof ihdr);
    skrivChunk(ut, kPLTE, &pal[0][0], 768);
    if (genomskinlig >= 0 && genomskinlig < 256) {
        // The entries up to the transparent one: opaque but for it; those after need none.
        uint8_t alfa[256];
        memset(alfa, 255, sizeof alfa);
        alfa[genomskinlig] = 0;
        skrivChunk(ut, kTRNS, alfa, (size_t)genomskinlig + 1);
    }
    // Each row with filter 0: an indexed picture packs best unfiltered.
    std::vector<uint8_t> rader;
    rader.reserve((size_t)(w + 1) * h);
    for (int y = 0; y < h; y++) {
        rader.push_back(0);
        rader.insert(rader.end(), pix + (size_t)y * w, pix + (size_t)(y + 1) * w);
    }
    std::vector<uint8_t> z;
    deflate(z, rader);
    skrivChunk(ut, kIDAT, z.data(), z.size());
    skrivChunk(ut, kIEND, nullptr, 0);
}
