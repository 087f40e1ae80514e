// textexp — the clip and the palette as source text: "BGI-Image Text" (the clip's image
// block), "PX-Bitmap Text" (the PXB data) and "RGB-Text" (the palette), each in the dialect
// of the option textFil: plain text, C array, Pascal array or assembler data. Code page 437,
// line feeds only. For pxconv the same files can be made ready to compile (gTextKompilerbar):
// comments, identifiers, UTF-8. Owns saveIMGText, savePXBText, saveRGBTxt, setTXTExt, the
// body writers and gTextKompilerbar.
// Calls display/mouse, ui/dialog, files/safefile, files/filhant, files/hostname,
// edit/ritkmd (the clip), palette/, settings/config (options), common/.
#include "files/textexp.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "common/misc.h"
#include "display/mouse.h"
#include "edit/ritkmd.h"
#include "files/filhant.h"
#include "files/hostname.h"
#include "files/safefile.h"
#include "palette/palette.h"
#include "settings/config.h"
#include "ui/dialog.h"

int gTextKompilerbar = 0;

namespace {

constexpr unsigned kAntColors = 256;

enum { TXT_STANDARD, TXT_C, TXT_PASCAL, TXT_ASSEMBLER, TXT_DIALEKTER };
enum { FIL_IMG, FIL_PXB, FIL_RGB };

// ==== [SECTION] Byte bodies: dialektStruct, skrivBytes

// How one dialect writes a byte body. The text before the values has NAME and N as its
// arguments in the order the dialect needs (Standard and Assembler: N only, then NAME).
struct dialektStruct {
    const char* fore;     // before the values
    const char* prefix;   // start of every line
    unsigned k;           // values per line
    const char* format;   // one value
    uint8_t radKomma;     // 1: a comma after the last value of a line too (all but the last)
    const char* efter;    // after the values, or none
};

const dialektStruct dialekt[TXT_DIALEKTER] = {
    {" - Storlek: %u bytes.\n", "  ", 18, "%03u", 1, nullptr},
    {"unsigned char %s[%u] = {\n", "  ", 14, "0x%02X", 1, "};\n"},
    {"%s: array[1..%u] of byte = (\n", "  ", 18, "$%02X", 1, ");\n"},
    {" - Storlek: %u bytes.\n", "  DB ", 13, "0%02Xh", 0, nullptr},
};

// fore 0: the text before the values has been written already (a file ready to compile).
int skrivBytes(FILE* f, int typ, const char* name, const uint8_t* data, unsigned n, int fore = 1)
{
    const dialektStruct& d = dialekt[typ];
    bool ok = true;
    switch (fore ? typ : -1) {
        case -1: break;
        case TXT_STANDARD: ok = fprintf(f, d.fore, n) >= 0; break;
        case TXT_ASSEMBLER: ok = fprintf(f, d.fore, n) >= 0 && fprintf(f, "%s:\n", name) >= 0; break;
        default: ok = fprintf(f, d.fore, name, n) >= 0; break;
    }
    uint32_t i = 0;
    while (ok && i < n) {
        ok = fputs(d.prefix, f) >= 0;
        for (unsigned v = 0; ok && v < d.k && i < n; v++, i++) {
            ok = fprintf(f, d.format, data[i]) >= 0;
            const bool sist = i + 1 == n, radSlut = v + 1 == d.k;
            if (ok && !sist && (d.radKomma || !radSlut))
                ok = fputc(',', f) != EOF;
        }
        if (ok)
            ok = fputc('\n', f) != EOF;
    }
    if (ok && d.efter != nullptr)
        ok = fputs(d.efter, f) >= 0;
    return ok ? 0 : 2;
}

// ==== [SECTION] Palette bodies: skrivFarger

// fore 0: the text before the entries has been written already, and the file is to compile:
// a C entry gets the braces of its row.
int skrivFarger(FILE* f, int typ, const char* name, int fore = 1)
{
    bool ok = true;
    switch (fore ? typ : -1) {
        case -1: break;
        case TXT_STANDARD: ok = fprintf(f, " - F\x84rger: %u st.\n", kAntColors) >= 0; break;
        case TXT_C: ok = fprintf(f, "unsigned char %s[%u][3] = {\n", name, kAntColors) >= 0; break;
        case TXT_PASCAL:
            ok = fprintf(f, "%s: array[1..%u,1..3] of byte = (\n", name, kAntColors) >= 0;
            break;
        default:
            ok = fprintf(f, " - F\x84rger: %u st.\n", kAntColors) >= 0 &&
                 fprintf(f, "%s:\n", name) >= 0;
            break;
    }
    static const char* const post[TXT_DIALEKTER] = {
        "  %02u,%02u,%02u", "  0x%02X,0x%02X,0x%02X", "  ($%02X,$%02X,$%02X)",
        "  DB 0%02Xh,0%02Xh,0%02Xh"};
    const char* format = !fore && typ == TXT_C ? "  {0x%02X,0x%02X,0x%02X}" : post[typ];
    for (unsigned i = 0; ok && i < kAntColors; i++) {
        ok = fprintf(f, format, gPal[i].r, gPal[i].g, gPal[i].b) >= 0;
        if (ok && typ != TXT_ASSEMBLER && i + 1 < kAntColors)
            ok = fputc(',', f) != EOF;
        if (ok)
            ok = fputc('\n', f) != EOF;
    }
    if (ok && typ == TXT_C)
        ok = fputs("};\n", f) >= 0;
    if (ok && typ == TXT_PASCAL)
        ok = fputs(");\n", f) >= 0;
    return ok ? 0 : 2;
}

// ==== [SECTION] Ready to compile: kommentar, identifierare, skrivKompilerbar

// The reserved words of each language that a file name could spell, lower case; Pascal and
// the assembler compare them in any case. The assembler's are its data and section
// directives, the registers and the instructions a name is likely to be.
const char* const cOrd[] = {
    "auto", "break", "case", "char", "const", "continue", "default", "do", "double", "else",
    "enum", "extern", "float", "for", "goto", "if", "inline", "int", "long", "register",
    "restrict", "return", "short", "signed", "sizeof", "static", "struct", "switch", "typedef",
    "union", "unsigned", "void", "volatile", "while", "alignas", "alignof", "bool", "constexpr",
    "false", "nullptr", "static_assert", "thread_local", "true", "typeof", "typeof_unqual",
    "_Alignas", "_Alignof", "_Atomic", "_BitInt", "_Bool", "_Complex", "_Decimal128",
    "_Decimal32", "_Decimal64", "_Generic", "_Imaginary", "_Noreturn", "_Static_assert",
    "_Thread_local",
    // and C++'s, for a file included there
    "and", "and_eq", "asm", "bitand", "bitor", "catch", "char8_t", "char16_t", "char32_t",
    "class", "compl", "concept", "consteval", "constinit", "const_cast", "co_await",
    "co_return", "co_yield", "decltype", "delete", "dynamic_cast", "explicit", "export",
    "friend", "mutable", "namespace", "new", "noexcept", "not", "not_eq", "operator", "or",
    "or_eq", "private", "protected", "public", "reinterpret_cast", "requires", "static_cast",
    "template", "this", "throw", "try", "typeid", "typename", "using", "virtual", "wchar_t",
    "xor", "xor_eq", nullptr};
const char* const pascalOrd[] = {
    "absolute", "and", "array", "as", "asm", "begin", "byte", "case", "class", "const",
    "constructor", "destructor", "dispinterface", "div", "do", "downto", "else", "end",
    "except", "exports", "file", "finalization", "finally", "for", "function", "goto", "if",
    "implementation", "in", "inherited", "initialization", "inline", "interface", "is",
    "label", "library", "mod", "nil", "not", "object", "of", "on", "operator", "or", "out",
    "packed", "procedure", "program", "property", "raise", "record", "reintroduce", "repeat",
    "resourcestring", "self", "set", "shl", "shr", "string", "then", "threadvar", "to", "try",
    "type", "unit", "until", "uses", "var", "while", "with", "xor", nullptr};
const char* const asmOrd[] = {
    "db", "dw", "dd", "dq", "dt", "do", "dy", "dz", "resb", "resw", "resd", "resq", "rest",
    "reso", "resy", "resz", "incbin", "equ", "times", "bits", "use16", "use32", "use64",
    "default", "section", "segment", "absolute", "extern", "global", "common", "static", "cpu",
    "float", "org", "align", "alignb", "struc", "endstruc", "istruc", "at", "iend", "seg", "wrt",
    "strict", "near", "far", "short", "byte", "word", "dword", "qword", "tword", "oword",
    "yword", "zword", "nosplit", "rel", "abs", "ptr", "macro", "endmacro",
    "al", "ah", "ax", "eax", "rax", "bl", "bh", "bx", "ebx", "rbx", "cl", "ch", "cx", "ecx",
    "rcx", "dl", "dh", "dx", "edx", "rdx", "si", "esi", "rsi", "sil", "di", "edi", "rdi", "dil",
    "bp", "ebp", "rbp", "bpl", "sp", "esp", "rsp", "spl", "ip", "eip", "rip", "cs", "ds", "es",
    "fs", "gs", "ss",
    "aaa", "aad", "aam", "aas", "adc", "add", "and", "arpl", "bound", "bsf", "bsr", "bswap",
    "bt", "btc", "btr", "bts", "call", "cbw", "cdq", "cdqe", "clc", "cld", "cli", "clts",
    "cmc", "cmp", "cmpsb", "cmpsd", "cmpsq", "cmpsw", "cmpxchg", "cpuid", "cqo", "cwd",
    "cwde", "daa", "das", "dec", "div", "emms", "enter", "hlt", "idiv", "imul", "in", "inc",
    "insb", "insd", "insw", "int", "int1", "int3", "into", "invd", "invlpg", "iret", "iretd",
    "iretq", "iretw", "jcxz", "jecxz", "jmp", "jrcxz", "lahf", "lar", "lds", "lea", "leave",
    "les", "lfence", "lfs", "lgdt", "lgs", "lidt", "lldt", "lmsw", "lock", "lodsb", "lodsd",
    "lodsq", "lodsw", "loop", "loope", "loopne", "loopnz", "loopz", "lsl", "lss", "ltr",
    "mfence", "mov", "movd", "movq", "movsb", "movsd", "movsq", "movsw", "movsx", "movsxd",
    "movzx", "mul", "neg", "nop", "not", "or", "out", "outsb", "outsd", "outsw", "pause",
    "pop", "popa", "popad", "popcnt", "popf", "popfd", "popfq", "push", "pusha", "pushad",
    "pushf", "pushfd", "pushfq", "rcl", "rcr", "rdmsr", "rdpmc", "rdrand", "rdtsc", "rep",
    "repe", "repne", "repnz", "repz", "ret", "retf", "retn", "rol", "ror", "rsm", "sahf",
    "sal", "sar", "sbb", "scasb", "scasd", "scasq", "scasw", "sfence", "sgdt", "shl", "shld",
    "shr", "shrd", "sidt", "sldt", "smsw", "stc", "std", "sti", "stosb", "stosd", "stosq",
    "stosw", "str", "sub", "syscall", "sysenter", "sysexit", "sysret", "test", "ud0", "ud1",
    "ud2", "verr", "verw", "wait", "wbinvd", "wrmsr", "xadd", "xchg", "xlat", "xlatb", "xor",
    "fabs", "fadd", "faddp", "fchs", "fclex", "fcom", "fcomp", "fcompp", "fcos", "fdiv",
    "fdivp", "fdivr", "fdivrp", "ffree", "fild", "finit", "fist", "fistp", "fld", "fld1",
    "fldz", "fldpi", "fmul", "fmulp", "fnop", "fsin", "fsqrt", "fst", "fstp", "fsub", "fsubp",
    "fsubr", "fsubrp", "ftst", "fwait", "fxch", nullptr};
// Conditions of jcc, setcc and cmovcc.
const char* const asmVillkor[] = {"a", "ae", "b", "be", "c", "e", "g", "ge", "l", "le", "na",
                                  "nae", "nb", "nbe", "nc", "ne", "ng", "nge", "nl", "nle", "no",
                                  "np", "ns", "nz", "o", "p", "pe", "po", "s", "z", nullptr};

bool iLista(const char* const* lista, const std::string& ord)
{
    for (; *lista != nullptr; lista++)
        if (ord == *lista)
            return true;
    return false;
}

// Whether ord is a reserved word of dialect typ.
bool reserverat(int typ, const std::string& ord)
{
    if (typ == TXT_C)
        return iLista(cOrd, ord);
    std::string sma = ord;
    for (char& c : sma)
        c = (char)(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (typ == TXT_PASCAL)
        return iLista(pascalOrd, sma);
    if (iLista(asmOrd, sma))
        return true;
    // Registers with a number (r8d, xmm15, st0, cr3, k1) and the condition families.
    static const char* const nummer[] = {"r", "xmm", "ymm", "zmm", "mm", "st", "cr", "dr", "tr",
                                         "k", "bnd", nullptr};
    for (const char* const* n = nummer; *n != nullptr; n++) {
        const size_t l = strlen(*n);
        if (sma.compare(0, l, *n) != 0 || sma.size() == l)
            continue;
        size_t i = l;
        while (i < sma.size() && sma[i] >= '0' && sma[i] <= '9')
            i++;
        const std::string rest = sma.substr(i);
        if (i > l && (rest.empty() || rest == "b" || rest == "w" || rest == "d" || rest == "l"))
            return true;
    }
    for (const char* pre : {"j", "set", "cmov"})
        if (sma.compare(0, strlen(pre), pre) == 0 && iLista(asmVillkor, sma.substr(strlen(pre))))
            return true;
    return false;
}

// The next UTF-8 character of s at *i: its code, or -1 for a byte that does not begin one
// (taken alone). *i moves past it.
long nastaTecken(const std::string& s, size_t* i)
{
    const unsigned char c = (unsigned char)s[*i];
    const int n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3
                : (c & 0xF8) == 0xF0 ? 4 : 0;
    long v = n == 1 ? c : c & (0x7F >> n);
    for (int k = 1; k < n; k++) {
        if (*i + k >= s.size() || ((unsigned char)s[*i + k] & 0xC0) != 0x80) {
            (*i)++;
            return -1;
        }
        v = v << 6 | ((unsigned char)s[*i + k] & 0x3F);
    }
    static const long minsta[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (n == 0 || v < minsta[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) {
        (*i)++;
        return -1;
    }
    *i += (size_t)n;
    return v;
}

// The name part of the file name as UTF-8 text for a comment: a byte that is not UTF-8 and a
// control character become "?", and in Pascal a "}" would end the comment and becomes ")".
std::string kommentarNamn(const std::string& namn, int typ)
{
    std::string ut;
    for (size_t i = 0; i < namn.size();) {
        const size_t start = i;
        const long c = nastaTecken(namn, &i);
        if (c < 0x20 || (c >= 0x7F && c < 0xA0))
            ut += '?';
        else if (c == '}' && typ == TXT_PASCAL)
            ut += ')';
        else
            ut.append(namn, start, i - start);
    }
    return ut;
}

// The array's name: the file's name part as an identifier of the language. ASCII letters,
// digits and "_" are kept, a Latin letter with a mark becomes its plain letter ("å" a),
// anything else "_"; a leading digit gets a "_" before it, and a reserved word one after it.
std::string identifierare(const std::string& namn, int typ)
{
    // U+00C0..U+00FF as plain letters; "_" for the two signs among them.
    static const char* const latin[64] = {
        "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
        "D", "N", "O", "O", "O", "O", "O", "_", "O", "U", "U", "U", "U", "Y", "TH", "ss",
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
        "d", "n", "o", "o", "o", "o", "o", "_", "o", "u", "u", "u", "u", "y", "th", "y"};
    std::string id;
    for (size_t i = 0; i < namn.size();) {
        const long c = nastaTecken(namn, &i);
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
            id += (char)c;
        else if (c >= 0xC0 && c <= 0xFF)
            id += latin[c - 0xC0];
        else
            id += '_';
    }
    if (id.empty() || (id[0] >= '0' && id[0] <= '9'))
        id.insert(0, "_");
    if (reserverat(typ, id))
        id += '_';
    return id;
}

// One line of UTF-8 text as a comment of dialect typ.
bool kommentarRad(FILE* f, int typ, const std::string& text)
{
    static const char* const fore[TXT_DIALEKTER] = {"", "/* ", "{ ", "; "};
    static const char* const efter[TXT_DIALEKTER] = {"", " */", " }", ""};
    return fprintf(f, "%s%s%s\n", fore[typ], text.c_str(), efter[typ]) >= 0;
}

// One heading line (code page 437, ending in "\n") as a comment, in UTF-8.
bool kommentar(FILE* f, int typ, const char* rad)
{
    char utf8[kHostNamnLen * 3];
    gCP437TillHost(utf8, sizeof utf8, rad);
    std::string text = utf8;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return kommentarRad(f, typ, text);
}

// The text between the heading lines and the values of a file ready to compile: the length
// constant, then the array's opening with the identifier (n values, or 256 colours).
bool skrivKompilerbarFore(FILE* f, int typ, int fil, const char* id, unsigned n)
{
    const bool farger = fil == FIL_RGB;
    switch (typ) {
        case TXT_C:
            return fprintf(f, "enum { %s_len = %u };\n", id, n) >= 0 &&
                   (farger ? fprintf(f, "const unsigned char %s[%u][3] = {\n", id, n)
                           : fprintf(f, "const unsigned char %s[%u] = {\n", id, n)) >= 0;
        case TXT_PASCAL:
            return fprintf(f, "const\n  %s_len = %u;\n", id, n) >= 0 &&
                   (farger ? fprintf(f, "%s: array[1..%u,1..3] of byte = (\n", id, n)
                           : fprintf(f, "%s: array[1..%u] of byte = (\n", id, n)) >= 0;
        default: {
            char rad[80];
            if (farger)
                snprintf(rad, sizeof rad, " - F\x84rger: %u st.\n", n);
            else
                snprintf(rad, sizeof rad, " - Storlek: %u bytes.\n", n);
            return kommentar(f, typ, rad) && fprintf(f, "%s_len equ %u\n%s:\n", id, n, id) >= 0;
        }
    }
}

// ==== [SECTION] Savers: namnDel, skrivRubrik, sparaText

// The name part of the host name path (no directory, no extension) in code page 437, as
// the text file holds it.
void namnDel(char* dst, int dstLen, const char* path)
{
    const char* start = strrchr(path, '/');
    start = start != nullptr ? start + 1 : path;
    char namn[kHostNamnLen];
    size_t n = strlen(start);
    if (n >= sizeof namn)
        n = sizeof namn - 1;
    memcpy(namn, start, n);
    namn[n] = '\0';
    char* punkt = strrchr(namn, '.');
    if (punkt != nullptr)
        *punkt = '\0';
    gHostTillCP437(dst, dstLen, namn);
}

// The heading lines of file kind fil, code page 437, each ending in "\n"; the second one after
// the name.
std::vector<std::string> rubrikRader(int fil)
{
    static const char* const sort[3] = {"BGI-Image", "PX-Bitmap", "RGB-Palett"};
    char rad[200];
    std::vector<std::string> rader;
    snprintf(rad, sizeof rad, "   * Pixora Pro - %s *\n", gPXVer);
    rader.push_back(rad);
    rader.push_back(std::string("   ") + sort[fil] + "\n");
    switch (fil) {
        case FIL_IMG:
            snprintf(rad, sizeof rad,
                     " - F\x84rger: %u st. (Funkar enbart med BGI-rutiner f\x94r detta antal "
                     "f\x84rger)\n", kAntColors);
            rader.push_back(rad);
            break;
        case FIL_PXB:
            snprintf(rad, sizeof rad, " - F\x84rger: %u st.\n", kAntColors);
            rader.push_back(rad);
            rader.push_back(gOptions.PXBitmap.header == 1 ? " - Till\x84gsHeader: Ja\n"
                                                          : " - Till\x84gsHeader: Nej\n");
            break;
        default:
            rader.push_back(" - Intensiteten: 0 - 63.\n");
            break;
    }
    return rader;
}

int skrivRubrik(FILE* f, int fil, const char* name)
{
    const std::vector<std::string> rader = rubrikRader(fil);
    bool ok = true;
    for (size_t k = 0; ok && k < rader.size(); k++)
        ok = fprintf(f, "%s%s", k == 1 ? name : "", rader[k].c_str()) >= 0;
    return ok ? 0 : 2;
}

int skrivKropp(FILE* f, int fil, const char* name, unsigned n)
{
    const int typ = gOptions.textFil;
    if (fil == FIL_RGB)
        return skrivFarger(f, typ, name);
    return skrivBytes(f, typ, name, gClipImage.ptr, n);
}

// A text file ready to compile, from the host name path: heading lines as comments, the
// opening with an identifier and a length constant, then the values as ever.
int skrivKompilerbar(FILE* f, int fil, const char* path, unsigned n)
{
    const int typ = gOptions.textFil;
    const char* start = strrchr(path, '/');
    std::string namn = start != nullptr ? start + 1 : path;
    const size_t punkt = namn.rfind('.');
    if (punkt != std::string::npos)
        namn.resize(punkt);
    const std::string id = identifierare(namn, typ);
    const std::vector<std::string> rader = rubrikRader(fil);
    bool ok = true;
    // The second line starts with the name, which is UTF-8 already; its kind is ASCII.
    for (size_t k = 0; ok && k < rader.size(); k++)
        ok = k == 1 ? kommentarRad(f, typ, kommentarNamn(namn, typ) +
                                               rader[k].substr(0, rader[k].size() - 1))
                    : kommentar(f, typ, rader[k].c_str());
    const unsigned antal = fil == FIL_RGB ? kAntColors : n;
    ok = ok && skrivKompilerbarFore(f, typ, fil, id.c_str(), antal);
    if (!ok)
        return 2;
    if (fil == FIL_RGB)
        return skrivFarger(f, typ, id.c_str(), 0);
    return skrivBytes(f, typ, id.c_str(), gClipImage.ptr, n, 0);
}

// One text file of kind fil from the n data bytes (ignored for the palette), repeated while
// the user answers "Nytt Försök" to its failure.
int sparaText(int fil, unsigned n)
{
    int result;
    for (;;) {
        gHideMouse();
        FILE* f = gCreateFile(gFilhName);
        if (f == nullptr) {
            result = 1;
        } else {
            char name[kHostNamnLen];
            namnDel(name, sizeof name, gFilhName);
            if (gTextKompilerbar != 0 && gOptions.textFil != TXT_STANDARD) {
                result = skrivKompilerbar(f, fil, gFilhName, n);
            } else {
                result = skrivRubrik(f, fil, name);
                if (result == 0)
                    result = skrivKropp(f, fil, name, n);
            }
            if (gCommitFile(f, result == 0) != 0)
                result = 2;
        }
        gShowMouse();
        if (result == 0)
            return 0;
        char rubrik[kHostNamnLen];
        gHostTillCP437(rubrik, sizeof rubrik, gFilhName);
        if (g2ValDialog(result == 1 ? 513 : 514, "Nytt F\x94rs\x94k", rubrik, DLG_ERROR) != 1)
            return result;
    }
}

// The clip buffer holds at most gWindowImageSize bytes.
unsigned inomClip(unsigned n) { return n <= gWindowImageSize ? n : gWindowImageSize; }

}  // namespace

// ==== [SECTION] Entry points

int saveIMGText() { return sparaText(FIL_IMG, inomClip(gClipImage.size)); }

int savePXBText(int size) { return sparaText(FIL_PXB, size < 0 ? 0 : inomClip((unsigned)size)); }

int saveRGBTxt() { return sparaText(FIL_RGB, 0); }

int saveIMGStandardText(FILE* f)
{
    return skrivBytes(f, TXT_STANDARD, "", gClipImage.ptr, inomClip(gClipImage.size));
}
int saveIMGCText(FILE* f, const char* name)
{
    return skrivBytes(f, TXT_C, name, gClipImage.ptr, inomClip(gClipImage.size));
}
int saveIMGPascalText(FILE* f, const char* name)
{
    return skrivBytes(f, TXT_PASCAL, name, gClipImage.ptr, inomClip(gClipImage.size));
}
int saveIMGAssemblerText(FILE* f, const char* name)
{
    return skrivBytes(f, TXT_ASSEMBLER, name, gClipImage.ptr, inomClip(gClipImage.size));
}

int savePXBStandardText(FILE* f, unsigned n)
{
    return skrivBytes(f, TXT_STANDARD, "", gClipImage.ptr, inomClip(n));
}
int savePXBCText(FILE* f, const char* name, unsigned n)
{
    return skrivBytes(f, TXT_C, name, gClipImage.ptr, inomClip(n));
}
int savePXBPascalText(FILE* f, const char* name, unsigned n)
{
    return skrivBytes(f, TXT_PASCAL, name, gClipImage.ptr, inomClip(n));
}
int savePXBAssemblerText(FILE* f, const char* name, unsigned n)
{
    return skrivBytes(f, TXT_ASSEMBLER, name, gClipImage.ptr, inomClip(n));
}

int saveRGBStandardText(FILE* f) { return skrivFarger(f, TXT_STANDARD, ""); }
int saveRGBCText(FILE* f, const char* name) { return skrivFarger(f, TXT_C, name); }
int saveRGBPascalText(FILE* f, const char* name) { return skrivFarger(f, TXT_PASCAL, name); }
int saveRGBAssemblerText(FILE* f, const char* name) { return skrivFarger(f, TXT_ASSEMBLER, name); }

void setTXTExt(char* dst)
{
    static const char* const ext[TXT_DIALEKTER] = {".TXT", ".C", ".PAS", ".ASM"};
    strcpy(dst, ext[gOptions.textFil]);
}
