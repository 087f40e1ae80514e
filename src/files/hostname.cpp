// hostname — conversion of file names between UTF-8 (the host's file system) and code page
// 437 (the program's text and font).
// Entry points: gCP437TillHost, gHostTillCP437, gKortaNamn. Calls host/keymap (the code page).
#include "files/hostname.h"

#include <cstdint>
#include <cstring>

#include "host/keymap.h"

namespace {

// The code-page-437 byte of code point c, or '?' when it has none.
char tillCP437(uint32_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    // Only the letters and signs of the upper half: the host's look-alikes and the symbols the
    // display shows for control codes do not belong in a file name.
    int b = hostToCp437(c);
    return b >= 0x80 && hostFromCp437(static_cast<uint8_t>(b)) == c ? static_cast<char>(b) : '?';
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
        uint32_t c = hostFromCp437(*p);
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
