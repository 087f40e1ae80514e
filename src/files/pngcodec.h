// pngcodec — the program's own PNG codec, for the build without libpng (the browser): the
// reader that the import drives and the writer of the 8-bit indexed export, with their own
// inflate, deflate (one block of fixed Huffman codes), CRC-32 and Adler-32. The reader takes
// and refuses what libpng takes and refuses as files/png drives it, and at the same row: the
// same chunks are read the same way, and the pixel data reaches the inflater in the pieces
// libpng gives zlib, so that a fault is found, or missed, exactly where libpng finds it.
// Entry points: gPngLasStart, gPngLasForbered, gPngLasRad, gPngLasSlut, gPngLasStang,
// gPngKoda. Calls only the standard library.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// What a PNG file says before its pixel data.
struct pngHuvudStruct {
    uint32_t width, height;       // 1 .. 2^31 - 1
    int bitDepth, colorType;      // a valid pair: colour type 0 grey, 2 RGB, 3 indexed, 4, 6
    int interlaced;               // 0 or 1 (Adam7)
    int antPal;                   // PLTE entries, for an indexed picture at most 2^bitDepth
    uint8_t pal[256][3];          // their 8-bit red, green, blue
    int harTrns;                  // a tRNS chunk was taken
    int antTrans;                 // an indexed picture's: the alpha of entries 0..antTrans-1
    uint8_t trans[256];
};

struct pngAvkodareStruct;  // a reader's state, from gPngLasStart to gPngLasStang

// Reads the file data[0..langd) (held whole by the caller while it is read) up to its pixel
// data into *h: the reader, or nullptr when the file is damaged or memory ran out.
pngAvkodareStruct* gPngLasStart(const uint8_t* data, size_t langd, pngHuvudStruct* h);
// Makes the reader ready for the rows: one palette index a pixel for an indexed picture, else
// 8-bit red, green, blue (16 bits scaled, grey repeated) and with alfa the alpha after them
// (tRNS: 0 for its colour, else 255). False when memory ran out, or, as with libpng, for alpha
// from a tRNS that a later PLTE cancelled.
bool gPngLasForbered(pngAvkodareStruct* l, bool alfa);
// The next row as libpng's png_read_row gives it: not interlaced, the rows in turn; interlaced,
// each of the seven passes through every row of the picture, the pass's pixels of the row put
// into rad (none where the pass has none of it) and the rest of rad left as it was. rad may be
// nullptr: the row is read and dropped. After the picture's last row the pixel data must end
// properly. False: the file is damaged.
bool gPngLasRad(pngAvkodareStruct* l, uint8_t* rad);
// The rest of the file after the last row, up to and with its IEND: false when damaged.
bool gPngLasSlut(pngAvkodareStruct* l);
void gPngLasStang(pngAvkodareStruct* l);

// The w x h palette indices pix (row by row) and the 256 colours pal (8-bit red, green, blue)
// as an 8-bit indexed PNG file in ut, entry genomskinlig fully transparent when it is 0..255.
void gPngKoda(std::vector<uint8_t>& ut, const uint8_t* pix, int w, int h, const uint8_t pal[256][3],
              int genomskinlig);
