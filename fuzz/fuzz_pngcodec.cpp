// Fuzzes the program's own PNG reader (files/pngcodec, the browser build's) through the import,
// with libpng beside it: every file is taken or refused by both alike, with the same message,
// and a file taken brings the same picture and colours; a refused one leaves the window's
// picture, the palette and the display's colours exactly as they were. Each input is read as
// the program reads it and as pxconv does.
#include "fuzz_common.h"
#include "files/png.h"

#include <vector>

namespace {

// Window area, palette and display colours after an import.
struct Lage {
    uint8_t fonster[kWinSize][kWinSize];
    palStruct pal[256];
    uint8_t dac[256][3];
};

void spara(Lage* l)
{
    for (int y = 0; y < kWinSize; y++)
        memcpy(l->fonster[y], &hostVram[(kWinY1 + y) * kScreenW + kWinX1], kWinSize);
    memcpy(l->pal, gPal, sizeof l->pal);
    memcpy(l->dac, hostDac, sizeof l->dac);
}

void satt(const Lage& l)
{
    for (int y = 0; y < kWinSize; y++)
        memcpy(&hostVram[(kWinY1 + y) * kScreenW + kWinX1], l.fonster[y], kWinSize);
    memcpy(gPal, l.pal, sizeof l.pal);
    memcpy(hostDac, l.dac, sizeof l.dac);
}

Lage fore, medLibpng, medEgen;

uint32_t crc32(const uint8_t* p, size_t n)
{
    uint32_t c = 0xFFFFFFFFu;
    while (n--) {
        c ^= *p++;
        for (int k = 0; k < 8; k++)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return ~c;
}

// Every whole chunk's CRC made right, so that a mutation reaches what lies behind the CRC.
void rattaCrc(uint8_t* d, size_t n)
{
    for (size_t p = 8; p + 12 <= n;) {
        const uint32_t len = (uint32_t)d[p] << 24 | d[p + 1] << 16 | d[p + 2] << 8 | d[p + 3];
        if (len > n - p - 12)
            break;
        const uint32_t c = crc32(d + p + 4, len + 4);
        for (int i = 0; i < 4; i++)
            d[p + 8 + len + i] = (uint8_t)(c >> (24 - 8 * i));
        p += 12 + len;
    }
}

std::vector<uint8_t> fil;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::starta("F.PNG");
    gSetAllRGB();  // the display shows the palette, as it does in the program
    for (int y = 0; y < kWinSize; y++)
        for (int x = 0; x < kWinSize; x++)
            hostVram[(kWinY1 + y) * kScreenW + kWinX1 + x] = (uint8_t)(1 + (x * 7 + y * 31) % 251);
    spara(&fore);
    return 0;
}

namespace {

// The file read with both codecs by las, the outcomes compared.
void beggeKodekar(const pngLasStruct& las)
{
    pngInfoStruct info{}, infoEgen{};
    satt(fore);
    gPngKodek = PNG_LIBPNG;
    const int r = gLasPNGFil(fuzz::gFuzzFil, &info, las);
    spara(&medLibpng);

    satt(fore);
    gPngKodek = PNG_EGEN;
    const int rEgen = gLasPNGFil(fuzz::gFuzzFil, &infoEgen, las);
    spara(&medEgen);

    fuzz::krav(rEgen == r, "the same message as with libpng");
    fuzz::krav(memcmp(&medEgen, &medLibpng, sizeof medEgen) == 0,
               "the same picture and colours as with libpng");
    if (rEgen != 0) {
        fuzz::krav(memcmp(&medEgen, &fore, sizeof medEgen) == 0,
                   "a refused file leaves picture and colours");
        return;
    }
    fuzz::krav(memcmp(&info, &infoEgen, sizeof info) == 0, "the same header and colours counted");
    for (int i = 0; i < 256; i++)
        fuzz::krav(gPal[i].r < 64 && gPal[i].g < 64 && gPal[i].b < 64, "colours 0..63");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An input whose last byte is odd has its CRCs made right first.
    fil.assign(data, data + size);
    if (size > 0 && (data[size - 1] & 1) != 0)
        rattaCrc(fil.data(), fil.size());
    fuzz::skriv(fil.data(), fil.size());
    // As the program reads it, and as pxconv does (interlaced pictures of any size, pixels
    // less than half opaque as one index).
    beggeKodekar(pngLasStruct{});
    pngLasStruct pxconv;
    pxconv.allaInterlace = 1;
    pxconv.bakgrund = (int)(size % 256);
    beggeKodekar(pxconv);
    return 0;
}
