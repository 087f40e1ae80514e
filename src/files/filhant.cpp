// filhant — the file manager panel: list of the current directory, read once per open into
// memory and shown through its 45-entry window in the scrolling list of ui/lista, drive
// buttons, path line, name field and the name check before a file is written.
// Entry points: gSetAutoExt, gInitFilhanterare, gReInitFilhanterare, gRitaFilhanterare,
// gRitaNyFilhanterare, gCheckFilhanterare, gCheckFilnamnOk, gLaddaFilhFil, gSparaFilhFil.
// Calls display/graph, display/mouse, ui/knapp, ui/lista, ui/dialog, common/ (drives, bits),
// host/ (clock, keys), files/hostname, edit/session and the C library's directory functions.
#include "files/filhant.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "common/layout.h"
#include "common/misc.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/session.h"
#include "host/host.h"
#include "ui/dialog.h"
#include "ui/lista.h"

// [SECTION] state and tables

filhantStruct filhant;
char gFilhName[kHostNamnLen];
char autoExt[5];
long filhOldClock;
int filhDbClickCnt;
int filhRetVal;

namespace {
char filhEditText[kFilhEditLen + 1];  // the name field's text, code page 437
}  // namespace

knappStruct filhKnapp[FILH_KNAPPAR] = {
    // x    y   len  text   just typ ned ena mark akt auto
    {164, 47, 1, gPilU, 0, 0, 0, 1, 0, 1, 0},
    {164, 189, 1, gPilD, 0, 0, 0, 1, 0, 1, 0},
    {185, 47, 1, "A", 1, 0, 0, 1, 0, 0, 0},
    {185, 67, 1, "B", 1, 0, 0, 1, 0, 0, 0},
    {185, 87, 1, "C", 1, 0, 0, 1, 0, 0, 0},
    {185, 107, 1, "D", 1, 0, 0, 1, 0, 0, 0},
};
static_assert(sizeof filhKnapp / sizeof filhKnapp[0] == FILH_KNAPPAR);

editStruct filhEdit[1] = {{42, 219, kFilhEditLen, filhEditText, 1, -1}};

namespace {

// Panel geometry, screen pixels.
constexpr int kPanelX1 = 37, kPanelY1 = 42, kPanelX2 = 205, kPanelY2 = 239;
constexpr int kListX1 = 42, kListX2 = 162, kRadX = 47, kBarX1 = 167;  // the list's columns
constexpr int kRadTecken = 14;                    // characters that fit a row
constexpr int kPathX1 = 42, kPathY1 = 208, kPathX2 = 202, kPathY2 = 215;
constexpr int kPathTecken = 20;
constexpr int kRubrikTecken = 36;                 // a message dialog's subject line

constexpr int kDbClickTicks = 5;

enum { KEY_ESC = 27 };

constexpr int kDriveC = 2;   // the host's one tree
constexpr int INT_ERR_TYP = 51;

}  // namespace

// [SECTION] names and patterns: kopiera, namnLika, teckenLangd, matchaMonster, checkMonster,
// visatNamn

namespace {

// Copies at most n bytes of src (all of it when n < 0) into dst, cut to dstLen - 1 bytes.
void kopiera(char* dst, int dstLen, const char* src, int n = -1)
{
    int len = static_cast<int>(std::strlen(src));
    if (n >= 0 && n < len)
        len = n;
    if (len > dstLen - 1)
        len = dstLen - 1;
    std::memmove(dst, src, len);
    dst[len] = 0;
}

// Equal ignoring the case of a-z; every other byte must match exactly.
bool namnLika(const char* a, const char* b)
{
    for (;; a++, b++) {
        unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca + 32);
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb + 32);
        if (ca != cb)
            return false;
        if (ca == 0)
            return true;
    }
}

// Bytes of the UTF-8 character at s (1 for a stray byte), so that "?" takes one character.
int teckenLangd(const char* s)
{
    unsigned char c = static_cast<unsigned char>(s[0]);
    int n = 1;
    if (c >= 0xC0)
        while (n < 4 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
            n++;
    return n;
}

bool likaTecken(char a, char b)
{
    unsigned char ca = static_cast<unsigned char>(a), cb = static_cast<unsigned char>(b);
    if (ca >= 'a' && ca <= 'z')
        ca = static_cast<unsigned char>(ca - 32);
    if (cb >= 'a' && cb <= 'z')
        cb = static_cast<unsigned char>(cb - 32);
    return ca == cb;
}

// "*" any run of characters, "?" exactly one; the pattern covers the whole name.
bool matchaMonster(const char* p, const char* s)
{
    const char* stjarnaP = nullptr;
    const char* stjarnaS = nullptr;
    while (*s != 0) {
        if (*p == '*') {
            stjarnaP = ++p;
            stjarnaS = s;
        } else if (*p == '?') {
            p++;
            s += teckenLangd(s);
        } else if (*p != 0 && likaTecken(*p, *s)) {
            p++;
            s++;
        } else if (stjarnaP != nullptr) {
            p = stjarnaP;
            stjarnaS += teckenLangd(stjarnaS);
            s = stjarnaS;
        } else {
            return false;
        }
    }
    while (*p == '*')
        p++;
    return *p == 0;
}

// As DOS does, a pattern ending in ".*" also takes names without any dot, so "*.*" takes all.
bool checkMonster(const char* monster, const char* namn)
{
    if (matchaMonster(monster, namn))
        return true;
    size_t n = std::strlen(monster);
    if (n >= 2 && monster[n - 2] == '.' && monster[n - 1] == '*' && std::strchr(namn, '.') == nullptr) {
        char kort[kHostNamnLen];
        kopiera(kort, sizeof kort, monster, static_cast<int>(n - 2));
        return matchaMonster(kort, namn);
    }
    return false;
}

// A host name as the screen shows it, at most maxLen characters.
void visatNamn(char* dst, int dstLen, const char* namn, int maxLen)
{
    char v[kHostNamnLen];
    gHostTillCP437(v, sizeof v, namn);
    gKortaNamn(v, maxLen);
    kopiera(dst, dstLen, v);
}

}  // namespace

// [SECTION] directory listing: arRoten, postTyp, sorteraPoster, lasKatalog, findFiles,
// loadFiles, getAntFiles

namespace {

// The root is the directory that is its own parent.
bool arRoten()
{
    struct stat a, b;
    if (stat(".", &a) != 0 || stat("..", &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// 1 directory, 0 regular file, -1 anything else. A link counts as what it points to.
int postTyp(int dirFd, const char* namn, unsigned char dType)
{
    if (dType == DT_DIR)
        return 1;
    if (dType == DT_REG)
        return 0;
    if (dType != DT_LNK && dType != DT_UNKNOWN)
        return -1;
    struct stat st;
    if (fstatat(dirFd, namn, &st, 0) != 0)
        return -1;
    return S_ISDIR(st.st_mode) ? 1 : S_ISREG(st.st_mode) ? 0 : -1;
}

// The directory as read at the last open or reload, in the order the list shows it: ".."
// (except at the root), the sub-directories, then the files matching the pattern, each group
// by name without regard to the case of a-z. The names live in one pool.
struct postStruct {
    uint64_t nyckel;  // the name's first 8 bytes, a-z as A-Z, the first byte highest
    uint32_t namn;    // offset of the name in katalogNamn
    uint8_t dirFlag;  // 1 sub-directory, 0 file
};
std::vector<postStruct> katalogPoster;
std::vector<postStruct> filPoster;  // the files while the directory is read
std::vector<char> katalogNamn;

unsigned char versal(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c;
}

// Names whose first 8 bytes are alike: the whole name without case, then, for names that
// differ only in case, their bytes, so the order is always the same.
bool helaNamnetFore(const postStruct& a, const postStruct& b)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(&katalogNamn[a.namn]);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(&katalogNamn[b.namn]);
    for (int i = 0;; i++) {
        unsigned char cx = versal(x[i]), cy = versal(y[i]);
        if (cx != cy)
            return cx < cy;
        if (cx == 0)
            break;
    }
    return std::strcmp(reinterpret_cast<const char*>(x), reinterpret_cast<const char*>(y)) < 0;
}

// By the keys a byte at a time from the lowest (a radix sort: the same few passes over the
// list whatever the names), then each run of equal keys by the whole names.
void sorteraPoster(postStruct* p, size_t n)
{
    if (n < 2)
        return;
    std::unique_ptr<postStruct[]> tmp(new postStruct[n]);
    postStruct* fran = p;
    postStruct* till = tmp.get();
    for (int skift = 0; skift < 64; skift += 8) {
        size_t antal[256] = {};
        for (size_t i = 0; i < n; i++)
            antal[fran[i].nyckel >> skift & 255]++;
        if (antal[fran[0].nyckel >> skift & 255] == n)
            continue;  // every key has this byte alike
        size_t plats = 0;
        for (size_t& a : antal) {
            size_t c = a;
            a = plats;
            plats += c;
        }
        for (size_t i = 0; i < n; i++)
            till[antal[fran[i].nyckel >> skift & 255]++] = fran[i];
        std::swap(fran, till);
    }
    if (fran != p)
        std::copy(fran, fran + n, p);
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && p[j].nyckel == p[i].nyckel)
            j++;
        if (j - i > 1)
            std::sort(p + i, p + j, helaNamnetFore);
        i = j;
    }
}

void laggTill(std::vector<postStruct>& lista, const char* namn, int dirFlag)
{
    uint64_t k = 0;
    int i = 0;
    for (; i < 8 && namn[i] != 0; i++)
        k = k << 8 | versal(static_cast<unsigned char>(namn[i]));
    if (i < 8)
        k <<= 8 * (8 - i);
    lista.push_back({k, static_cast<uint32_t>(katalogNamn.size()), static_cast<uint8_t>(dirFlag)});
    katalogNamn.insert(katalogNamn.end(), namn, namn + i + std::strlen(namn + i) + 1);
}

// Reads the current directory once: hidden names are not offered, a sub-directory is, a
// regular file when it matches the pattern. ".." is offered everywhere but at the root, also
// where the directory can be entered but not read. Returns the number offered (capped).
// The names come in large batches: a hashed directory costs the host less the fewer calls it
// is read in.
int lasKatalog()
{
    katalogPoster.clear();
    filPoster.clear();
    katalogNamn.clear();
    // As DOS does, "*.*" (and "*") takes every name; no need to match them one by one.
    bool allaFiler =
        std::strcmp(filhant.filter, "*.*") == 0 || std::strcmp(filhant.filter, "*") == 0;
    if (!arRoten())
        laggTill(katalogPoster, "..", 1);
    size_t forst = katalogPoster.size();
    int fd = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        constexpr size_t kSats = 1 << 20;
        std::unique_ptr<char[]> sats(new char[kSats]);  // only the part the host fills is touched
        for (;;) {
            // The cast is for the C libraries that declare the buffer as records (Emscripten's).
            ssize_t n = getdents64(fd, reinterpret_cast<dirent64*>(sats.get()), kSats);
            if (n <= 0)
                break;
            for (ssize_t o = 0; o < n;) {
                const dirent64* e = reinterpret_cast<const dirent64*>(sats.get() + o);
                o += e->d_reclen;
                if (e->d_name[0] == '.')
                    continue;
                int typ = postTyp(fd, e->d_name, e->d_type);
                if (typ == 1 && !gArSessionernasKatalog(fd, e->d_name, e->d_ino))
                    laggTill(katalogPoster, e->d_name, 1);
                else if (typ == 0 && (allaFiler || checkMonster(filhant.filter, e->d_name)))
                    laggTill(filPoster, e->d_name, 0);
            }
        }
        close(fd);
    }
    sorteraPoster(katalogPoster.data() + forst, katalogPoster.size() - forst);
    sorteraPoster(filPoster.data(), filPoster.size());
    // At the limit the last by name are left out: files before any directory.
    const size_t maxAnt = kFilhMaxAnt;
    if (katalogPoster.size() > maxAnt)
        katalogPoster.resize(maxAnt);
    size_t plats = std::min(maxAnt - katalogPoster.size(), filPoster.size());
    katalogPoster.insert(katalogPoster.end(), filPoster.begin(),
                         filPoster.begin() + static_cast<std::ptrdiff_t>(plats));
    // A large directory's listing does not stay in memory after a smaller one.
    if (katalogPoster.capacity() > 2 * katalogPoster.size() + 1024)
        katalogPoster.shrink_to_fit();
    if (filPoster.capacity() > 2 * filPoster.size() + 1024)
        filPoster.shrink_to_fit();
    if (katalogNamn.capacity() > 2 * katalogNamn.size() + 16384)
        katalogNamn.shrink_to_fit();
    return static_cast<int>(katalogPoster.size());
}

void findFiles()
{
    filhant.antFiles = lasKatalog();
    filhant.maxNr = filhant.antFiles > kFilhRader ? filhant.antFiles - kFilhRader : 0;
}

// The 45 entries from startNr on, taken from the listing in memory.
void loadFiles(int startNr)
{
    int hogst = filhant.antFiles > kFilhLista ? filhant.antFiles - kFilhLista : 0;
    filhant.loadNr = startNr < 0 ? 0 : startNr > hogst ? hogst : startNr;
    for (int i = 0; i < kFilhLista; i++) {
        filListaStruct& f = filhant.filLista[i];
        int nr = filhant.loadNr + i;
        if (nr < filhant.antFiles) {
            f.dirFlag = katalogPoster[nr].dirFlag;
            kopiera(f.name, kHostNamnLen, &katalogNamn[katalogPoster[nr].namn]);
        } else {
            f.dirFlag = 0;
            f.name[0] = 0;
        }
    }
}

void getAntFiles()
{
    findFiles();
    filhant.topNr = 0;
    loadFiles(0);
}

}  // namespace

// [SECTION] drawing: byggRad, filRad, setFilNr, skrivPath, visaFaltText

namespace {

// The row text of an entry: "(name)" for a directory, " name    .ext" for a file; a name too
// long for the row is shortened with "~". The precisions keep each form within 14 characters.
void byggRad(char* rad, int radLen, const filListaStruct* f)
{
    char v[kHostNamnLen];
    gHostTillCP437(v, sizeof v, f->name);
    if (f->dirFlag) {
        gKortaNamn(v, kRadTecken - 2);
        std::snprintf(rad, radLen, "(%.12s)", v);
        return;
    }
    char* punkt = std::strrchr(v, '.');
    int extLen = punkt != nullptr ? static_cast<int>(std::strlen(punkt)) : 0;
    if (punkt != nullptr && extLen <= kRadTecken - 9) {
        *punkt = 0;
        gKortaNamn(v, 8);
        std::snprintf(rad, radLen, " %-8.8s.%.4s", v, punkt + 1);
        return;
    }
    gKortaNamn(v, kRadTecken - 1);
    std::snprintf(rad, radLen, " %.13s", v);
}

// The row text of entry nr. The held window follows the list: a row that it does not hold
// brings the 45 entries from 15 before the top row on, so that the 15 rows shown lie inside
// it with a margin on both sides where the directory allows.
void filRad(int nr, char* rad, int radLen)
{
    if (nr < filhant.loadNr || nr >= filhant.loadNr + kFilhLista)
        loadFiles(filhant.topNr - kFilhRader);
    int i = nr - filhant.loadNr;
    if (i < 0 || i >= kFilhLista)
        return;
    byggRad(rad, radLen < kRadTecken + 1 ? radLen : kRadTecken + 1, &filhant.filLista[i]);
}

static_assert(kFilhRader == kListaRader);

listaStruct filhLista = {
    kListX1, kListX2, kRadX, kBarX1, &filhKnapp[FILH_UPP], &filhKnapp[FILH_NER],
    &filhant.antFiles, &filhant.maxNr, &filhant.topNr, &filhant.barYPos, filRad,
};

// Every move of the list goes through here; returns the new top row.
int setFilNr(int nr) { return gSetListaNr(&filhLista, nr); }

void skrivPath()
{
    char cwd[kHostPathLen];
    if (getcwd(cwd, sizeof cwd) == nullptr)
        cwd[0] = 0;
    char v[kHostPathLen];
    gHostTillCP437(v, sizeof v, cwd);
    int n = static_cast<int>(std::strlen(v));
    char rad[kPathTecken + 1];
    if (n > kPathTecken)
        std::snprintf(rad, sizeof rad, "...%s", v + n - (kPathTecken - 3));
    else
        kopiera(rad, sizeof rad, v);
    gHideMouse();
    setfillstyle(SOLID_FILL, 254);
    bar(kPathX1, kPathY1, kPathX2, kPathY2);
    setcolor(0);
    outtextxy(kPathX1, kPathY1, rad);
    gShowMouse();
}

// The field shows gFilhName; rita also draws it.
void visaFaltText(bool rita)
{
    visatNamn(filhEditText, sizeof filhEditText, gFilhName, kFilhEditLen);
    if (rita)
        gRitaEditTexter(filhEdit, 1);
}

}  // namespace

// [SECTION] drives and directories: bytDrive, bytDir, checkFilter, driveKnapp

namespace {

// 0 on success, 1 on failure. The host's one tree is drive C:, its root "/"; A:, B:, D: are
// offered only where gDriveInfo says so, and no other drive exists.
int bytDrive(const char* name)
{
    int d = name[0] >= 'a' ? name[0] - 'a' : name[0] - 'A';
    if (d < 0 || d > 25)
        return 1;
    if (d <= 3 && (gDriveInfo & gBits[d]) == 0)
        return 1;
    if (d != kDriveC)
        return 1;
    return chdir("/") == 0 ? 0 : 1;
}

// 0 on success, 1 on failure; a trailing separator is tolerated.
int bytDir(const char* name)
{
    if (name[0] == 0)
        return 1;
    if (chdir(name) == 0)
        return 0;
    size_t n = std::strlen(name);
    if (n > 1 && (name[n - 1] == '/' || name[n - 1] == '\\')) {
        char kort[kHostPathLen];
        kopiera(kort, sizeof kort, name, static_cast<int>(n - 1));
        return chdir(kort) == 0 ? 0 : 1;
    }
    return 1;
}

// A name with a wildcard becomes the new pattern: 1; else 0.
int checkFilter(const char* name)
{
    if (std::strchr(name, '*') == nullptr && std::strchr(name, '?') == nullptr)
        return 0;
    kopiera(filhant.filter, sizeof filhant.filter, name);
    return 1;
}

void driveKnapp(int drive)
{
    char name[3] = {static_cast<char>('A' + drive), ':', 0};
    bytDrive(name);
    getAntFiles();
    gRitaNyFilhanterare();
}

}  // namespace

// [SECTION] input: taEntry, checkFilnamn, checkKeyb, editFilhEdit

namespace {

// A taken list entry: a file is chosen (or, during a double click, accepted); a directory
// is entered.
void taEntry(int nr)
{
    int i = nr - filhant.loadNr;
    if (i < 0 || i >= kFilhLista)
        return;
    filListaStruct f = filhant.filLista[i];
    if (!f.dirFlag) {
        if (filhDbClickCnt > 0) {
            if (namnLika(f.name, gFilhName))
                filhRetVal = 1;
        } else {
            kopiera(gFilhName, sizeof gFilhName, f.name);
            visaFaltText(true);
        }
    } else if (bytDir(f.name) == 0) {
        getAntFiles();
        gRitaNyFilhanterare();
    }
    filhDbClickCnt = kDbClickTicks;
    filhOldClock = hostClock();
}

// A row taken in the list, then the double-click period, which runs out by clock ticks.
void checkFilnamn()
{
    int nr = gCheckListaRad(&filhLista);
    if (nr >= 0)
        taEntry(nr);
    gListaDbClick(&filhDbClickCnt, &filhOldClock);
}

void checkKeyb()
{
    if (gCheckListaKeyb(&filhLista) == KEY_ESC)
        filhRetVal = 2;
}

// The parts of a typed name: drive letter (0 for none), directory with its trailing "/",
// name and extension with its dot.
struct namnDelarStruct {
    char drive;
    char dir[kHostPathLen];
    char name[kHostNamnLen];
    char ext[kHostNamnLen];
};

void delaExt(namnDelarStruct* d, const char* namnExt)
{
    const char* punkt = std::strrchr(namnExt, '.');
    int n = punkt != nullptr ? static_cast<int>(punkt - namnExt) : static_cast<int>(std::strlen(namnExt));
    kopiera(d->name, sizeof d->name, namnExt, n);
    kopiera(d->ext, sizeof d->ext, punkt != nullptr ? punkt : "");
}

// A typed path: "\" and "/" separate, a leading "X:" is a drive and "C:" the root, and a
// last part "." or ".." is a directory.
void delaNamn(namnDelarStruct* d, char* text)
{
    for (char* p = text; *p != 0; p++)
        if (*p == '\\')
            *p = '/';
    d->drive = 0;
    if (((text[0] >= 'a' && text[0] <= 'z') || (text[0] >= 'A' && text[0] <= 'Z')) && text[1] == ':') {
        d->drive = text[0];
        text += 2;
    }
    char* sista = std::strrchr(text, '/');
    const char* namnExt = sista != nullptr ? sista + 1 : text;
    if (std::strcmp(namnExt, ".") == 0 || std::strcmp(namnExt, "..") == 0)
        namnExt = text + std::strlen(text);
    int dirLen = static_cast<int>(namnExt - text);
    std::snprintf(d->dir, sizeof d->dir, "%s%.*s", d->drive != 0 && text[0] != '/' ? "/" : "",
                  dirLen, text);
    delaExt(d, namnExt);
}

// After the name field was edited: a drive or directory is entered, a wildcard name becomes
// the pattern, a plain name the chosen file (with the automatic extension when it has none).
// A path whose drive or directory cannot be reached changes nothing but the field, which keeps
// what was typed: the chosen name stays the one from before, so no file of the typed name is
// opened or written where the user did not mean it.
void editFilhEdit()
{
    gEdit(&filhEdit[0]);
    namnDelarStruct d;
    char visad[kFilhEditLen + 1];
    visatNamn(visad, sizeof visad, gFilhName, kFilhEditLen);
    if (gFilhName[0] != 0 && std::strcmp(visad, filhEditText) == 0) {
        // Untouched: the real name, which the field may show shortened or with "?".
        d.drive = 0;
        d.dir[0] = 0;
        delaExt(&d, gFilhName);
    } else {
        char text[kHostPathLen];
        gCP437TillHost(text, sizeof text, filhEditText);
        delaNamn(&d, text);
    }
    if (d.ext[0] == 0 && d.name[0] != 0)
        kopiera(d.ext, sizeof d.ext, autoExt);
    char t[kHostNamnLen];
    kopiera(t, sizeof t, d.name);
    size_t tn = std::strlen(t);
    kopiera(t + tn, sizeof t - tn, d.ext);

    bool bytt = false;
    if (d.drive != 0 || d.dir[0] != 0) {
        char forra[kHostPathLen];
        bool harForra = getcwd(forra, sizeof forra) != nullptr;
        if (d.drive != 0) {
            char dn[3] = {d.drive, ':', 0};
            if (bytDrive(dn) != 0)
                return;
        }
        if (d.dir[0] != 0 && bytDir(d.dir) != 0) {
            // The drive's root was entered on the way: go back, the path is refused whole.
            if (d.drive != 0 && harForra)
                bytDir(forra);
            return;
        }
        bytt = true;
    }
    kopiera(gFilhName, sizeof gFilhName, t);
    if (t[0] == 0) {
        gFilhName[0] = 0;
    } else if (bytDir(t) == 0) {
        gFilhName[0] = 0;
        bytt = true;
    } else if (checkFilter(t)) {
        gFilhName[0] = 0;
        bytt = true;
    }
    if (bytt) {
        getAntFiles();
        gRitaNyFilhanterare();
    }
    visaFaltText(true);
}

}  // namespace

// [SECTION] entry points

void gSetAutoExt(const char* ext)
{
    kopiera(autoExt, sizeof autoExt, ext != nullptr ? ext : "");
}

void gInitFilhanterare(const char* filter, const char* fName)
{
    for (int d = 0; d < 4; d++) {
        filhKnapp[FILH_DRIVE_A + d].enabled = (gDriveInfo & gBits[d]) != 0;
        filhKnapp[FILH_DRIVE_A + d].nedtryckt = 0;
    }
    filhKnapp[FILH_UPP].nedtryckt = 0;
    filhKnapp[FILH_NER].nedtryckt = 0;
    kopiera(gFilhName, sizeof gFilhName, fName != nullptr ? fName : "");
    visaFaltText(false);
    filhEdit[0].curPos = -1;
    kopiera(filhant.filter, sizeof filhant.filter, filter != nullptr ? filter : "");
    filhant.barYPos = kListaBarMin;
    getAntFiles();
}

void gReInitFilhanterare(const char* filter, const char* fName)
{
    kopiera(gFilhName, sizeof gFilhName, fName != nullptr ? fName : "");
    visaFaltText(false);
    kopiera(filhant.filter, sizeof filhant.filter, filter != nullptr ? filter : "");
    findFiles();
    if (filhant.topNr > filhant.maxNr)
        filhant.topNr = filhant.maxNr;
    loadFiles(filhant.topNr);
}

void gRitaFilhanterare()
{
    gHideMouse();
    gRitaDialog(kPanelX1, kPanelY1, kPanelX2, kPanelY2);
    gRitaLista(&filhLista);
    gRitaEditRutor(filhEdit, 1);
    gRitaKnappar(filhKnapp, FILH_KNAPPAR);
    gRitaEditTexter(filhEdit, 1);
    gRitaNyFilhanterare();
    gShowMouse();
}

void gRitaNyFilhanterare()
{
    gHideMouse();
    filhant.topNr = setFilNr(filhant.topNr);
    skrivPath();
    gShowMouse();
}

int gCheckFilhanterare()
{
    filhRetVal = 0;
    checkFilnamn();
    gCheckListaBar(&filhLista);
    checkKeyb();
    int knapp = gCheckKnappar(filhKnapp, FILH_KNAPPAR);
    switch (knapp) {
    case FILH_UPP:
        gListaPil(&filhLista, -1);
        break;
    case FILH_NER:
        gListaPil(&filhLista, 1);
        break;
    case FILH_DRIVE_A:
    case FILH_DRIVE_B:
    case FILH_DRIVE_C:
    case FILH_DRIVE_D:
        driveKnapp(knapp - FILH_DRIVE_A);
        break;
    default:
        break;
    }
    if (gCheckEditRutor(filhEdit, 1) == 0)
        editFilhEdit();
    return filhRetVal;
}

// [SECTION] name check: gCheckFilnamnOk

namespace {

struct charListStruct {
    uint8_t min, max;
};

// Bytes a name may not hold: controls and blank, " * + , / : ; < = > ? [ \ ] | and DEL.
const charListStruct charList[8] = {
    {0x00, 0x20}, {0x22, 0x22}, {0x2A, 0x2C}, {0x2F, 0x2F},
    {0x3A, 0x3F}, {0x5B, 0x5D}, {0x7C, 0x7C}, {0x7F, 0x7F},
};

bool otillatetTecken(unsigned char c)
{
    for (const charListStruct& r : charList)
        if (c >= r.min && c <= r.max)
            return true;
    return false;
}

}  // namespace

int gCheckFilnamnOk(const char* fName, int typ, const char* medNamn)
{
    if (typ != 0 && typ != 1)
        gDoIntError(INT_ERR_TYP);
    if (fName == nullptr || fName[0] == 0) {
        g1ValDialog(1404, "Okej", "", DLG_ERROR);
        return 0;
    }
    char rubrik[kHostNamnLen];
    visatNamn(rubrik, sizeof rubrik, fName, kRubrikTecken);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(fName); *p != 0; p++) {
        if (otillatetTecken(*p)) {
            g1ValDialog(1401, "Okej", rubrik, DLG_ERROR);
            return 0;
        }
    }
    struct stat st;
    if (medNamn != nullptr && std::strcmp(medNamn, fName) == 0)
        medNamn = nullptr;
    const bool medFinns = medNamn != nullptr && lstat(medNamn, &st) == 0;
    if (lstat(fName, &st) != 0 && !medFinns)
        return 1;
    if (typ == 0) {
        // One question for both files: "C.PX + C.TXT", each shortened to its half of the line.
        if (medNamn != nullptr) {
            constexpr int halv = (kRubrikTecken - 3) / 2;
            char forsta[halv + 1], andra[halv + 1];
            visatNamn(forsta, sizeof forsta, fName, halv);
            visatNamn(andra, sizeof andra, medNamn, halv);
            std::snprintf(rubrik, sizeof rubrik, "%s + %s", forsta, andra);
        }
        return g2ValDialog(1402, "Forts\x84tt", rubrik, DLG_WARNING);
    }
    g1ValDialog(1403, "Suck!!", rubrik, DLG_ERROR);
    return 0;
}

// [SECTION] the dialogs' reading and writing: gLaddaFilhFil, gSparaFilhFil

int gLaddaFilhFil(int (*las)(const char* path))
{
    char rubrik[kHostNamnLen];
    gHostTillCP437(rubrik, sizeof rubrik, gFilhName);
    if (gFilhName[0] == 0) {
        g1ValDialog(526, "Okej", rubrik, DLG_ERROR);
        return 526;
    }
    const int result = las(gFilhName);
    if (result != 0)
        g1ValDialog(result, "Okej", rubrik, DLG_ERROR);
    return result;
}

int gSparaFilhFil(int (*skriv)(int x1, int y1, int x2, int y2), int x1, int y1, int x2, int y2)
{
    if (x2 < x1 || y2 < y1 || x2 - x1 >= kWinSize || y2 - y1 >= kWinSize)
        return 2;
    for (;;) {
        gHideMouse();
        const int result = skriv(x1, y1, x2, y2);
        gShowMouse();
        if (result == 0)
            return 0;
        char rubrik[kHostNamnLen];
        gHostTillCP437(rubrik, sizeof rubrik, gFilhName);
        if (g2ValDialog(result == 1 ? 513 : 514, "Nytt F\x94rs\x94k", rubrik, DLG_ERROR) != 1)
            return result;
    }
}
