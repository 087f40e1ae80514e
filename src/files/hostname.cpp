// hostname — conversion of file names between UTF-8 (the host's file system) and code page
// 437 (the program's text and font).
// Entry points: gCP437TillHost, gHostTillCP437, gKortaNamn. Calls nothing but the C library.
#include "files/hostname.h"

#include <cstdint>
#include <cstring>

namespace {

// Unicode code points of code page 437's upper half; the lower half is ASCII.
const uint16_t cp437Unicode[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The code-page-437 byte of code point c, or '?' when it has none.
char tillCP437(uint32_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    for (int i = 0; i < 128; i++)
        if (cp437Unicode[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

// Decodes one UTF-8 character at s; *len is the bytes it takes. An invalid or overlong
// sequence yields 0xFFFFFFFF and length 1.
uint32_t lasUtf8(const unsigned char* s, int* len)
{
    unsigned c = s[0];
    int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    *len = 1;
    if (n == 1)
        return c;
    if (n == 0)
        return 0xFFFFFFFF;
    uint32_t v = c & (0x7F >> n);
    for (int k = 1; k < n; k++) {
        if ((s[k] & 0xC0) != 0x80)
            return 0xFFFFFFFF;
        v = (v << 6) | (s[k] & 0x3F);
    }
    static const uint32_t minsta[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (v < minsta[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
        return 0xFFFFFFFF;
    *len = n;
    return v;
}

}  // namespace

int gCP437TillHost(char* dst, int dstLen, const char* src)
{
    if (dst == nullptr || dstLen <= 0)
        return 1;
    int n = 0;
    dst[0] = 0;
    if (src == nullptr)
        return 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(src); *p != 0; p++) {
        uint32_t c = *p < 0x80 ? *p : cp437Unicode[*p - 0x80];
        char b[3];
        int bl;
        if (c < 0x80) {
            b[0] = static_cast<char>(c);
            bl = 1;
        } else if (c < 0x800) {
            b[0] = static_cast<char>(0xC0 | (c >> 6));
            b[1] = static_cast<char>(0x80 | (c & 0x3F));
            bl = 2;
        } else {
            b[0] = static_cast<char>(0xE0 | (c >> 12));
            b[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            b[2] = static_cast<char>(0x80 | (c & 0x3F));
            bl = 3;
        }
        if (n + bl >= dstLen) {
            dst[n] = 0;
            return 1;
        }
        std::memcpy(dst + n, b, bl);
        n += bl;
    }
    dst[n] = 0;
    return 0;
}

int gHostTillCP437(char* dst, int dstLen, const char* src)
{
    if (dst == nullptr || dstLen <= 0)
        return 1;
    int n = 0;
    dst[0] = 0;
    if (src == nullptr)
        return 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(src);
    while (*p != 0) {
        if (n + 1 >= dstLen) {
            dst[n] = 0;
            return 1;
        }
        int len;
        uint32_t c = lasUtf8(p, &len);
        dst[n++] = c == 0xFFFFFFFF ? '?' : tillCP437(c);
        p += len;
    }
    dst[n] = 0;
    return 0;
}

void gKortaNamn(char* text, int maxLen)
{
    if (text == nullptr || maxLen <= 0)
        return;
    if (static_cast<int>(std::strlen(text)) > maxLen) {
        text[maxLen - 1] = '~';
        text[maxLen] = 0;
    }
}
