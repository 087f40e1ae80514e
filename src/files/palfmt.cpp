// palfmt — palettes of other programs: GIMP palettes, JASC palettes, Adobe colour tables and
// hex lists, read into the palette's colours and written from them. A reader takes the whole
// file into a palette of its own first and changes gPal only once all of it was read without
// fault; the text readers go line by line, so a file of any length needs no more memory.
// Owns gLoadGPL, gSaveGPL, gLoadJASC, gSaveJASC, gLoadACT, gSaveACT, gLoadHEX, gSaveHEX,
// gLoadPalFmt, gSavePalFmt, gPalFmtExt, gPalFmtFil, gPalFmtNamn.
// Calls display/mouse, palette/, files/safefile.
#include "files/palfmt.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "display/mouse.h"
#include "files/safefile.h"
#include "palette/palette.h"

namespace {

constexpr int kAntColors = 256;
constexpr int kRadMax = 256;          // bytes of a line kept; the rest (a long name) is passed over
constexpr int kACTSize = 768;         // 256 colours
constexpr int kACTExtraSize = 772;    // and the count and the transparent index, big-endian
constexpr long kMaxTal = 999999999;   // a larger number in a file counts as this one

// The program's messages that these loaders share with the others.
enum { MED_OPPNA = 506, MED_SLUT = 517, MED_INGET_NAMN = 526 };

// ==== [SECTION] Colours: lastPalStruct, komponent, filByte, taFarg, satFarger

// What a loader has read: the first 256 colours, and how many the file holds.
struct lastPalStruct {
    palStruct pal[kAntColors];
    int ant;
};

uint8_t komponent(unsigned c) { return (uint8_t)((c & 255) >> 2); }
uint8_t filByte(uint8_t v) { return (uint8_t)(4 * (v & 63) + (v & 3)); }

void taFarg(lastPalStruct* p, unsigned r, unsigned g, unsigned b)
{
    if (p->ant < kAntColors)
        p->pal[p->ant] = {komponent(r), komponent(g), komponent(b)};
    if (p->ant < INT_MAX)
        p->ant++;
}

// The first ant colours into gPal; only the entries that change reach the display.
void satFarger(const palStruct* ny, int ant)
{
    for (int i = 0; i < ant; i++) {
        if (ny[i].r != gPal[i].r || ny[i].g != gPal[i].g || ny[i].b != gPal[i].b)
            gSetRGB(i, ny[i]);
        gPal[i] = ny[i];
    }
}

// ==== [SECTION] Lines: radStruct, lasRad, utanBOM, arRad, borjarMed, lasTal, lasFargRad

struct radStruct {
    char text[kRadMax + 1];  // the line without its ending and trailing blanks, NUL after it
    int len;                 // bytes in text (a NUL byte of the file is kept as one)
    int kapad;               // 1: the line was longer and only its first kRadMax bytes are here
};

bool blank(char c) { return c == ' ' || c == '\t'; }

void taBortBlankaSlut(radStruct* r)
{
    while (r->len > 0 && blank(r->text[r->len - 1]))
        r->len--;
    r->text[r->len] = '\0';
}

// The next line of f into r; LF, CR LF and CR each end a line, and so does the end of the
// file. False when the file has no more lines.
bool lasRad(FILE* f, radStruct* r)
{
    int c = getc(f);
    if (c == EOF)
        return false;
    r->len = 0;
    r->kapad = 0;
    while (c != EOF && c != '\n' && c != '\r') {
        if (r->len < kRadMax)
            r->text[r->len++] = (char)c;
        else
            r->kapad = 1;
        c = getc(f);
    }
    if (c == '\r') {
        c = getc(f);
        if (c != '\n' && c != EOF)
            ungetc(c, f);
    }
    taBortBlankaSlut(r);
    return true;
}

// A text editor's UTF-8 byte order mark before the first line is not part of it.
void utanBOM(radStruct* r)
{
    if (r->len >= 3 && memcmp(r->text, "\xEF\xBB\xBF", 3) == 0) {
        memmove(r->text, r->text + 3, (size_t)r->len - 2);
        r->len -= 3;
    }
}

bool arRad(const radStruct& r, const char* text)
{
    const int n = (int)strlen(text);
    return !r.kapad && r.len == n && memcmp(r.text, text, (size_t)n) == 0;
}

bool borjarMed(const radStruct& r, const char* text)
{
    const int n = (int)strlen(text);
    return r.len >= n && memcmp(r.text, text, (size_t)n) == 0;
}

void hoppaBlank(const radStruct& r, int* pos)
{
    while (*pos < r.len && blank(r.text[*pos]))
        (*pos)++;
}

// The decimal number at text[*pos] (digits only, no sign), at most kMaxTal; -1 when no digit
// is there. *pos moves past it.
long lasTal(const radStruct& r, int* pos)
{
    const int start = *pos;
    long v = 0;
    while (*pos < r.len && r.text[*pos] >= '0' && r.text[*pos] <= '9') {
        v = v * 10 + (r.text[*pos] - '0');
        if (v > kMaxTal)
            v = kMaxTal;
        (*pos)++;
    }
    return *pos > start ? v : -1;
}

// A component 0..255 at text[*pos], ended by a blank or the end of the line: true and *v.
bool lasKomponent(const radStruct& r, int* pos, unsigned* v)
{
    const long t = lasTal(r, pos);
    if (t < 0 || t > 255 || (*pos < r.len && !blank(r.text[*pos])))
        return false;
    *v = (unsigned)t;
    return true;
}

// A colour line: blanks, then three components 0..255 apart by blanks. After them GIMP puts
// a name (anything behind a blank), JASC at most a fourth number, the alpha some programs
// write, which is passed over. True and the colour taken into p.
enum { RAD_GPL, RAD_JASC };

bool lasFargRad(const radStruct& r, int typ, lastPalStruct* p)
{
    int pos = 0;
    unsigned c[3];
    for (unsigned& v : c) {
        hoppaBlank(r, &pos);
        if (!lasKomponent(r, &pos, &v))
            return false;
    }
    if (typ == RAD_JASC) {
        hoppaBlank(r, &pos);
        unsigned alfa;
        if (pos < r.len && !lasKomponent(r, &pos, &alfa))
            return false;
        if (pos < r.len || r.kapad)
            return false;
    }
    taFarg(p, c[0], c[1], c[2]);
    return true;
}

int hexSiffra(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// ==== [SECTION] Readers: lasGPL, lasJASC, lasACT, lasHEX, laddaFil

// "GIMP Palette", then in any order the lines "Name:" and "Columns:" before the first colour,
// "#" comments and blank lines anywhere, and colour lines.
int lasGPL(FILE* f, lastPalStruct* p)
{
    radStruct r;
    if (!lasRad(f, &r))
        return PALFMT_EJ_GPL;
    utanBOM(&r);
    if (!borjarMed(r, "GIMP Palette"))
        return PALFMT_EJ_GPL;
    int huvud = 1;  // still before the first colour
    while (lasRad(f, &r)) {
        int pos = 0;
        hoppaBlank(r, &pos);
        if ((pos == r.len && !r.kapad) || (pos < r.len && r.text[pos] == '#'))
            continue;
        if (huvud && (borjarMed(r, "Name:") || borjarMed(r, "Columns:")))
            continue;
        huvud = 0;
        if (!lasFargRad(r, RAD_GPL, p))
            return PALFMT_FEL_FARG;
    }
    return p->ant == 0 ? PALFMT_INGA_FARGER : 0;
}

// "JASC-PAL", "0100", the number of colours, then that many colour lines; what follows them
// is not read.
int lasJASC(FILE* f, lastPalStruct* p)
{
    radStruct r;
    if (!lasRad(f, &r))
        return PALFMT_EJ_JASC;
    utanBOM(&r);
    if (!arRad(r, "JASC-PAL"))
        return PALFMT_EJ_JASC;
    if (!lasRad(f, &r))
        return MED_SLUT;
    if (!arRad(r, "0100"))
        return PALFMT_EJ_JASC;
    if (!lasRad(f, &r))
        return MED_SLUT;
    int pos = 0;
    hoppaBlank(r, &pos);
    const long ant = lasTal(r, &pos);
    if (ant <= 0 || ant >= kMaxTal || pos != r.len || r.kapad)
        return PALFMT_FEL_ANTAL;
    for (long i = 0; i < ant; i++) {
        if (!lasRad(f, &r))
            return MED_SLUT;
        if (!lasFargRad(r, RAD_JASC, p))
            return PALFMT_FEL_FARG;
    }
    return 0;
}

// 256 colours of r, g, b; in a 772-byte file followed by the number of colours to use and
// the transparent index, both big-endian. The program has no transparency: the index is
// passed over.
int lasACT(FILE* f, lastPalStruct* p)
{
    uint8_t b[kACTExtraSize + 1];
    const size_t n = fread(b, 1, sizeof b, f);
    if (n < (size_t)kACTSize)
        return MED_SLUT;
    if (n != (size_t)kACTSize && n != (size_t)kACTExtraSize)
        return PALFMT_EJ_ACT;
    int ant = kAntColors;
    if (n == (size_t)kACTExtraSize) {
        ant = b[kACTSize] << 8 | b[kACTSize + 1];
        if (ant == 0 || ant > kAntColors)
            return PALFMT_FEL_ANTAL;
    }
    for (int i = 0; i < ant; i++)
        taFarg(p, b[3 * i], b[3 * i + 1], b[3 * i + 2]);
    return 0;
}

// One colour a line as six hexadecimal digits, a "#" before them allowed; blank lines pass.
int lasHEX(FILE* f, lastPalStruct* p)
{
    radStruct r;
    int forsta = 1;
    while (lasRad(f, &r)) {
        if (forsta)
            utanBOM(&r);
        forsta = 0;
        int pos = 0;
        hoppaBlank(r, &pos);
        if (pos == r.len && !r.kapad)
            continue;
        if (r.text[pos] == '#')
            pos++;
        if (r.kapad || r.len - pos != 6)
            return PALFMT_FEL_HEX;
        int s[6];
        for (int i = 0; i < 6; i++)
            if ((s[i] = hexSiffra(r.text[pos + i])) < 0)
                return PALFMT_FEL_HEX;
        taFarg(p, (unsigned)(s[0] << 4 | s[1]), (unsigned)(s[2] << 4 | s[3]),
               (unsigned)(s[4] << 4 | s[5]));
    }
    return p->ant == 0 ? PALFMT_INGA_FARGER : 0;
}

lastPalStruct lastPal;  // the palette a loader is reading

int laddaFil(int fmt, const char* fPath, int* antFarger)
{
    if (fmt <= PALFMT_INGET || fmt >= PALFMT_ANTAL)
        return PALFMT_OKANT;
    if (fPath == nullptr || fPath[0] == '\0')
        return MED_INGET_NAMN;
    gHideMouse();
    int result = MED_OPPNA;
    FILE* f = gOpenFile(fPath);
    if (f != nullptr) {
        lastPal.ant = 0;
        switch (fmt) {
            case PALFMT_GPL: result = lasGPL(f, &lastPal); break;
            case PALFMT_JASC: result = lasJASC(f, &lastPal); break;
            case PALFMT_ACT: result = lasACT(f, &lastPal); break;
            default: result = lasHEX(f, &lastPal); break;
        }
        // A read that failed looks like the end of the file to the readers.
        if (ferror(f))
            result = MED_SLUT;
        fclose(f);
    }
    if (result == 0) {
        satFarger(lastPal.pal, lastPal.ant < kAntColors ? lastPal.ant : kAntColors);
        if (antFarger != nullptr)
            *antFarger = lastPal.ant;
    }
    gShowMouse();
    return result;
}

// ==== [SECTION] Writers: antalAtt, sparaFil, gplNamn, skrivGPL, skrivJASC, skrivACT, skrivHEX

int antalAtt(int antFarger)
{
    return antFarger < 1 ? 1 : antFarger > kAntColors ? kAntColors : antFarger;
}

// data as a new version of fPath: 0, 1 cannot create, 2 a write came short.
int sparaFil(const char* fPath, const std::string& data)
{
    gHideMouse();
    FILE* f = gCreateFile(fPath);
    int result = 1;
    if (f != nullptr) {
        const int ok = fwrite(data.data(), 1, data.size(), f) == data.size();
        result = gCommitFile(f, ok) == 0 ? 0 : 2;
    }
    gShowMouse();
    return result;
}

void lagg(std::string* s, const char* fmt, int a, int b = 0, int c = 0, int d = 0)
{
    char rad[64];
    const int n = snprintf(rad, sizeof rad, fmt, a, b, c, d);
    s->append(rad, n > 0 && n < (int)sizeof rad ? (size_t)n : 0);
}

// The palette's name in a GIMP palette: the file's name without directory and extension,
// with control characters, which would end the line, as "_".
std::string gplNamn(const char* fPath)
{
    const char* snedstreck = strrchr(fPath, '/');
    std::string namn = snedstreck != nullptr ? snedstreck + 1 : fPath;
    const size_t punkt = namn.rfind('.');
    if (punkt != std::string::npos && punkt > 0)
        namn.erase(punkt);
    for (char& c : namn)
        if ((unsigned char)c < 0x20 || c == 0x7F)
            c = '_';
    return namn.empty() ? "Pixora Pro" : namn;
}

std::string skrivGPL(const char* fPath, int ant)
{
    std::string s = "GIMP Palette\nName: " + gplNamn(fPath) + "\n";
    lagg(&s, "Columns: %d\n#\n", ant < 16 ? ant : 16);
    for (int i = 0; i < ant; i++)
        lagg(&s, "%3d %3d %3d\tIndex %d\n", filByte(gPal[i].r), filByte(gPal[i].g),
             filByte(gPal[i].b), i);
    return s;
}

// Line ends of CR LF, as the program that made the format writes them.
std::string skrivJASC(int ant)
{
    std::string s = "JASC-PAL\r\n0100\r\n";
    lagg(&s, "%d\r\n", ant);
    for (int i = 0; i < ant; i++)
        lagg(&s, "%d %d %d\r\n", filByte(gPal[i].r), filByte(gPal[i].g), filByte(gPal[i].b));
    return s;
}

// A whole palette as the plain 768 bytes; fewer colours (the unused entries black) with their
// count and no transparent index (0xFFFF).
std::string skrivACT(int ant)
{
    std::string s(ant < kAntColors ? kACTExtraSize : kACTSize, '\0');
    for (int i = 0; i < ant; i++) {
        s[3 * i] = (char)filByte(gPal[i].r);
        s[3 * i + 1] = (char)filByte(gPal[i].g);
        s[3 * i + 2] = (char)filByte(gPal[i].b);
    }
    if (ant < kAntColors) {
        s[kACTSize] = (char)(ant >> 8);
        s[kACTSize + 1] = (char)ant;
        s[kACTSize + 2] = s[kACTSize + 3] = (char)0xFF;
    }
    return s;
}

std::string skrivHEX(int ant)
{
    std::string s;
    for (int i = 0; i < ant; i++)
        lagg(&s, "%02x%02x%02x\n", filByte(gPal[i].r), filByte(gPal[i].g), filByte(gPal[i].b));
    return s;
}

bool likaExt(const char* ext, const char* med)
{
    for (; *ext != '\0' && *med != '\0'; ext++, med++) {
        const char c = *ext >= 'A' && *ext <= 'Z' ? (char)(*ext - 'A' + 'a') : *ext;
        if (c != *med)
            return false;
    }
    return *ext == *med;
}

}  // namespace

// ==== [SECTION] Entry points: gLoadGPL .. gSaveHEX, gLoadPalFmt, gSavePalFmt, gPalFmtExt,
// gPalFmtFil, gPalFmtNamn

int gLoadGPL(const char* fPath, int* antFarger) { return laddaFil(PALFMT_GPL, fPath, antFarger); }
int gLoadJASC(const char* fPath, int* antFarger) { return laddaFil(PALFMT_JASC, fPath, antFarger); }
int gLoadACT(const char* fPath, int* antFarger) { return laddaFil(PALFMT_ACT, fPath, antFarger); }
int gLoadHEX(const char* fPath, int* antFarger) { return laddaFil(PALFMT_HEX, fPath, antFarger); }

int gSaveGPL(const char* fPath, int antFarger)
{
    return sparaFil(fPath, skrivGPL(fPath, antalAtt(antFarger)));
}
int gSaveJASC(const char* fPath, int antFarger) { return sparaFil(fPath, skrivJASC(antalAtt(antFarger))); }
int gSaveACT(const char* fPath, int antFarger) { return sparaFil(fPath, skrivACT(antalAtt(antFarger))); }
int gSaveHEX(const char* fPath, int antFarger) { return sparaFil(fPath, skrivHEX(antalAtt(antFarger))); }

int gLoadPalFmt(int fmt, const char* fPath, int* antFarger) { return laddaFil(fmt, fPath, antFarger); }

int gSavePalFmt(int fmt, const char* fPath, int antFarger)
{
    switch (fmt) {
        case PALFMT_GPL: return gSaveGPL(fPath, antFarger);
        case PALFMT_JASC: return gSaveJASC(fPath, antFarger);
        case PALFMT_ACT: return gSaveACT(fPath, antFarger);
        case PALFMT_HEX: return gSaveHEX(fPath, antFarger);
        default: return 1;
    }
}

int gPalFmtExt(const char* namn)
{
    if (namn == nullptr)
        return PALFMT_INGET;
    const char* snedstreck = strrchr(namn, '/');
    const char* bas = snedstreck != nullptr ? snedstreck + 1 : namn;
    const char* punkt = strrchr(bas, '.');
    if (punkt == nullptr || punkt == bas)
        return PALFMT_INGET;
    static const char* const ext[PALFMT_ANTAL] = {"", "gpl", "pal", "act", "hex"};
    for (int fmt = PALFMT_GPL; fmt < PALFMT_ANTAL; fmt++)
        if (likaExt(punkt + 1, ext[fmt]))
            return fmt;
    return PALFMT_INGET;
}

int gPalFmtFil(const char* path)
{
    // Only the start of the file is looked at: a large file without line ends is not read.
    FILE* f = gOpenFile(path);
    if (f != nullptr) {
        char b[40];
        const size_t n = fread(b, 1, sizeof b, f);
        fclose(f);
        radStruct r;
        r.len = 0;
        r.kapad = 0;
        while ((size_t)r.len < n && b[r.len] != '\n' && b[r.len] != '\r') {
            r.text[r.len] = b[r.len];
            r.len++;
        }
        taBortBlankaSlut(&r);
        utanBOM(&r);
        if (borjarMed(r, "GIMP Palette"))
            return PALFMT_GPL;
        if (arRad(r, "JASC-PAL"))
            return PALFMT_JASC;
    }
    const int fmt = gPalFmtExt(path);
    return fmt == PALFMT_JASC ? PALFMT_INGET : fmt;
}

const char* gPalFmtNamn(int fmt)
{
    switch (fmt) {
        case PALFMT_GPL: return "GIMP palette";
        case PALFMT_JASC: return "JASC palette";
        case PALFMT_ACT: return "Adobe colour table";
        case PALFMT_HEX: return "hex list";
        default: return "";
    }
}
