// pxconv's messages: every problem is one line on standard error, "FILE: what is wrong", with
// the number of the program's own message for it in parentheses at the end when there is
// one; bad usage is "pxconv: ...". A line is written with one call, so that the lines of
// parallel jobs do not mix. Owns visa, jsonText, vagra, felArg, notis, the dialog text.
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <string>

#include "files/hostname.h"
#include "pxconv.h"

felStruct senasteFel;
int tystaNotiser = 0;

namespace {

// The next UTF-8 character at p: its length, 0 when p does not begin a valid one; *v its code.
int tecken(const unsigned char* p, uint32_t* v)
{
    const unsigned c = *p;
    int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3
            : (c & 0xF8) == 0xF0 ? 4 : 0;
    *v = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; k++) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        *v = *v << 6 | (p[k] & 0x3F);
    }
    static const uint32_t minsta[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (n == 0 || *v < minsta[n] || *v > 0x10FFFF || (*v >= 0xD800 && *v <= 0xDFFF))
        return 0;
    return n;
}

bool styrTecken(uint32_t v) { return v < 0x20 || (v >= 0x7F && v < 0xA0); }

void skrivRad(const std::string& rad)
{
    const char* p = rad.data();
    size_t kvar = rad.size();
    while (kvar > 0) {
        const ssize_t n = write(STDERR_FILENO, p, kvar);
        if (n <= 0)
            return;
        p += n;
        kvar -= (size_t)n;
    }
}

std::string formatera(const char* fmt, va_list ap)
{
    char buf[kHostPathLen + 400];
    vsnprintf(buf, sizeof buf, fmt, ap);
    return buf;
}

char dialogText[kHostPathLen + 200] = "a dialog of the program was raised";
char dialogFil[kHostPathLen] = "-";
int dialogNr = 0;

}  // namespace

std::string visa(const char* s)
{
    std::string ut;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p != 0) {
        uint32_t v;
        const int n = tecken(p, &v);
        if (n > 0 && v == '\\') {
            ut += "\\\\";
        } else if (n > 0 && !styrTecken(v)) {
            ut.append(reinterpret_cast<const char*>(p), (size_t)n);
        } else {
            char b[5];
            snprintf(b, sizeof b, "\\x%02X", *p);
            ut += b;
            p++;
            continue;
        }
        p += n;
    }
    return ut;
}

std::string jsonText(const char* s)
{
    std::string ut = "\"";
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
    while (*p != 0) {
        uint32_t v;
        const int n = tecken(p, &v);
        char b[8];
        if (n == 0) {
            snprintf(b, sizeof b, "\\udc%02x", *p);
            ut += b;
            p++;
            continue;
        }
        if (v == '"' || v == '\\') {
            ut += '\\';
            ut += (char)v;
        } else if (v < 0x20 || v == 0x7F) {
            snprintf(b, sizeof b, "\\u%04x", (unsigned)v);
            ut += b;
        } else {
            ut.append(reinterpret_cast<const char*>(p), (size_t)n);
        }
        p += n;
    }
    return ut + "\"";
}

int vagra(const char* fil, int nr, const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    senasteFel.text = formatera(fmt, ap);
    va_end(ap);
    senasteFel.nr = nr;
    std::string rad = visa(fil) + ": " + senasteFel.text;
    if (nr != 0)
        rad += " (" + std::to_string(nr) + ")";
    skrivRad(rad + "\n");
    return kVagrad;
}

int felArg(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    const std::string text = formatera(fmt, ap);
    va_end(ap);
    skrivRad("pxconv: " + visa(text.c_str()) + " (see pxconv --help)\n");
    return kFelArg;
}

void notis(const char* fil, const char* fmt, ...)
{
    if (tystaNotiser)
        return;
    va_list ap;
    va_start(ap, fmt);
    const std::string text = formatera(fmt, ap);
    va_end(ap);
    skrivRad(visa(fil) + ": note: " + text + "\n");
}

void satDialogText(const char* fil, int nr, const char* vad)
{
    snprintf(dialogFil, sizeof dialogFil, "%s", fil);
    snprintf(dialogText, sizeof dialogText, "%s", vad);
    dialogNr = nr;
}

int vagraDialog() { return vagra(dialogFil, dialogNr, "%s", dialogText); }
