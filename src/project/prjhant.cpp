// prjhant — the project manager panel: the entries of the current box (sub-boxes first, then
// the objects the four filters let through) with scroll bar, path line of box names and name
// field; the box files of 20-byte records, the object file names, adding and removing
// entries, and the list of objects marked for a PX file.
// Entry points: see prjhant.h. Calls display/graph, display/mouse, ui/knapp, ui/lista (the
// scrolling list), ui/dialog, files/safefile, project/projekt (gProjekt), common/misc (arrows),
// host/ (clock, keys).
#include "project/prjhant.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bitset>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/misc.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "files/safefile.h"
#include "host/host.h"
#include "project/projekt.h"
#include "ui/dialog.h"
#include "ui/lista.h"

// [SECTION] state and tables

char typExt[PRJ_TYPER][4];
char gPrjTyperTxt[PRJ_TYPER][11];
prjhStruct prjh;
kartongPathStruct kartongPath[kPrjhMaxDjup];
int antKartongPath;
uint16_t gKartongNr;
objectStruct gPrjhObject;
char gPrjhPath[kPrjhPathLen];
objectStruct objMarkList[kPrjhMaxObj];
int antObjMark;
int gAntObjShown;
long prjhOldClock;
int prjhDbClickCnt;
int prjhRetVal;

static_assert(sizeof(objectStruct) == kObjectRecLen, "an entry is a 20-byte record");

namespace {
char prjhEditText[kPrjhEditLen + 1];  // the name field's text, code page 437
}  // namespace

knappStruct prjhKnapp[PRJH_KNAPPAR] = {
    // x    y   len  text   just typ ned ena mark akt auto
    {42, 47, 1, gPilU, 0, 0, 0, 1, 0, 1, 0},
    {42, 189, 1, gPilD, 0, 0, 0, 1, 0, 1, 0},
    {242, 47, 9, "BGI-Image", 0, 1, 0, 1, 0, 0, 1},
    {242, 67, 9, "PX-Bitmap", 0, 1, 0, 1, 0, 0, 1},
    {242, 87, 9, "RGB-Pal", 0, 1, 0, 1, 0, 0, 1},
    {242, 107, 9, "PX-Palett", 0, 1, 0, 1, 0, 0, 1},
    {242, 189, 11, "F\x94reg\x86" "ende", 0, 0, 0, 1, 0, 0, 0},
    {242, 169, 11, "Ny Kartong", 0, 0, 0, 1, 0, 0, 0},
};
static_assert(sizeof prjhKnapp / sizeof prjhKnapp[0] == PRJH_KNAPPAR);

editStruct prjhEdit[1] = {{42, 219, kPrjhEditLen, prjhEditText, 1, -1}};

namespace {

// Panel geometry, screen pixels.
constexpr int kPanelX1 = 37, kPanelY1 = 42, kPanelX2 = 344, kPanelY2 = 239;
constexpr int kListX1 = 60, kListX2 = 237, kRadX = 65, kBarX1 = 45;  // the list's columns
constexpr int kPathX1 = 42, kPathY1 = 208, kPathX2 = 338, kPathY2 = 215;
constexpr int kPathTecken = 37;
constexpr int kMeddX = 42, kMeddY = 62, kMeddSteg = 10;  // lines of the panels over the list

constexpr int kDbClickTicks = 5;
constexpr int kNamnLen = 16;                       // characters of a name

enum { KEY_ESC = 27 };

constexpr int INT_ERR_ERRORTEXT = 70;
constexpr int INT_ERR_TYP_PATH = 71;
constexpr int INT_ERR_TYP_ADD = 72;

}  // namespace

// [SECTION] records and names: packObject, unpackObject, satNamn, namnLika, arObjekt

void packObject(uint8_t* rec, const objectStruct* obj)
{
    std::memcpy(rec, obj->name, sizeof obj->name);
    rec[17] = obj->typ;
    rec[18] = static_cast<uint8_t>(obj->nr & 0xFF);
    rec[19] = static_cast<uint8_t>(obj->nr >> 8);
}

// A record from a file may lack its terminating zero: the name ends at 16 characters.
void unpackObject(objectStruct* obj, const uint8_t* rec)
{
    std::memcpy(obj->name, rec, sizeof obj->name);
    obj->name[kNamnLen] = 0;
    obj->typ = rec[17];
    obj->nr = static_cast<uint16_t>(rec[18] | (rec[19] << 8));
}

namespace {

// dst (17 bytes) = at most n characters of src (all when n < 0, never more than 16), the
// rest of the record zero, so that box files hold no stray bytes.
void satNamn(char* dst, const char* src, int n = -1)
{
    int len = static_cast<int>(std::strlen(src));
    if (n >= 0 && n < len)
        len = n;
    if (len > kNamnLen)
        len = kNamnLen;
    char t[kNamnLen + 1] = {};
    std::memcpy(t, src, len);
    std::memcpy(dst, t, sizeof t);
}

// Equal ignoring the case of a-z; every other byte must match exactly.
bool namnLika(const char* a, const char* b)
{
    for (;; a++, b++) {
        unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca >= 'a' && ca <= 'z')
            ca = static_cast<unsigned char>(ca - 32);
        if (cb >= 'a' && cb <= 'z')
            cb = static_cast<unsigned char>(cb - 32);
        if (ca != cb)
            return false;
        if (ca == 0)
            return true;
    }
}

// The types an entry may have; anything else in a box file is held but never shown or found.
bool giltigTyp(int typ) { return typ >= PRJ_KARTONG && typ <= PRJ_PAL; }
bool arObjekt(int typ) { return typ >= PRJ_IMG && typ <= PRJ_PAL; }

objectStruct tomtObjekt()
{
    objectStruct o{};
    o.typ = kPrjIngenTyp;
    return o;
}

void kartongFil(char* buf, int bufLen, unsigned nr)
{
    std::snprintf(buf, bufLen, "%.80sPX%05u.%s", gProjekt.path, nr, typExt[PRJ_KARTONG]);
}

// "PX#####.KRT": the name of a box file, and its number into nr.
bool arKartongNamn(const char* namn, unsigned* nr)
{
    if (std::strlen(namn) != 11 || std::strncmp(namn, "PX", 2) != 0 ||
        std::strcmp(namn + 7, ".KRT") != 0)
        return false;
    unsigned n = 0;
    for (int i = 2; i < 7; i++) {
        if (namn[i] < '0' || namn[i] > '9')
            return false;
        n = n * 10 + static_cast<unsigned>(namn[i] - '0');
    }
    *nr = n;
    return n <= 0xFFFF;
}

}  // namespace

// [SECTION] the box in memory: lasKartongFil, readObjects, findObjects, skrivKartong,
// taBortEntry, hittaEntry

namespace {

void findObjects()
{
    prjh.antShown = 0;
    for (int i = 0; i < prjh.antObjects; i++)
        if (prjh.objectLista[i].typ == PRJ_KARTONG)
            prjh.showLista[prjh.antShown++] = static_cast<unsigned>(i);
    gAntObjShown = 0;
    for (int i = 0; i < prjh.antObjects; i++) {
        int t = prjh.objectLista[i].typ;
        if (arObjekt(t) && gProjekt.filter[t - 1] != 0) {
            prjh.showLista[prjh.antShown++] = static_cast<unsigned>(i);
            gAntObjShown++;
        }
    }
    prjh.maxNr = prjh.antShown > kPrjhRader ? prjh.antShown - kPrjhRader : 0;
    if (prjh.topNr > prjh.maxNr)
        prjh.topNr = prjh.maxNr;
    if (prjh.topNr < 0)
        prjh.topNr = 0;
}

// The entries of box nr into lista (300 at most); their count. A missing file is an empty
// box; a short record ends the box.
int lasKartongFil(unsigned nr, objectStruct* lista)
{
    char path[kPrjhPathLen];
    kartongFil(path, sizeof path, nr);
    int ant = 0;
    std::FILE* f = gOpenFile(path);
    if (f != nullptr) {
        uint8_t rec[kObjectRecLen];
        while (ant < kPrjhMaxObj && std::fread(rec, 1, sizeof rec, f) == sizeof rec)
            unpackObject(&lista[ant++], rec);
        std::fclose(f);
    }
    return ant;
}

// The current box from its file, then its shown list.
void readObjects()
{
    gHideMouse();
    prjh.antObjects = lasKartongFil(gKartongNr, prjh.objectLista);
    gShowMouse();
    findObjects();
}

// The current box file rewritten from objectLista: 0, 1 cannot be created, 2 not written.
int skrivKartong()
{
    char path[kPrjhPathLen];
    kartongFil(path, sizeof path, gKartongNr);
    gHideMouse();
    std::FILE* f = gCreateFile(path);
    if (f == nullptr) {
        gShowMouse();
        return 1;
    }
    int ok = 1;
    for (int i = 0; i < prjh.antObjects && ok; i++) {
        uint8_t rec[kObjectRecLen];
        packObject(rec, &prjh.objectLista[i]);
        ok = std::fwrite(rec, 1, sizeof rec, f) == sizeof rec;
    }
    int fel = gCommitFile(f, ok) != 0 ? 2 : 0;
    gShowMouse();
    return fel;
}

// Entry i leaves objectLista; the box file follows. 0, 1 or 2 as skrivKartong.
int taBortEntry(int i)
{
    std::memmove(&prjh.objectLista[i], &prjh.objectLista[i + 1],
                 sizeof(objectStruct) * static_cast<size_t>(prjh.antObjects - i - 1));
    prjh.antObjects--;
    int fel = skrivKartong();
    findObjects();
    return fel;
}

// The last entry of the current box with this type, number and name (exactly as held), or -1.
// Two entries may share a number (a box file written by an older version); the name tells
// them apart.
int hittaEntry(int typ, unsigned nr, const char* namn)
{
    int hittad = -1;
    for (int i = 0; i < prjh.antObjects; i++) {
        const objectStruct& o = prjh.objectLista[i];
        if (o.typ == typ && o.nr == nr && std::strcmp(o.name, namn) == 0)
            hittad = i;
    }
    return hittad;
}

}  // namespace

// [SECTION] the project's lock and its numbers: laasProjekt, lasUppProjekt, andraKartongersNr,
// nrAnvant, sokNr, raderaOmFri

namespace {

constexpr int kLaasForsok = 300;        // tries for a lock that another program holds,
constexpr useconds_t kLaasPaus = 10000; // 10 ms apart: three seconds in all

int laasFd = -1;    // the project directory while it is locked
int laasDjup = 0;   // nested laasProjekt calls

// Every program that has the project open takes this lock while it re-reads and rewrites a
// box file, and while it chooses a number and writes its file: so one program's change never
// undoes another's, and two never take the same number. The lock is held on the project
// directory itself, so it makes no file of its own, and only for as long as files are
// written, never while a question waits for the user. A file system without locks leaves the
// program working alone, as before. False when another program has held the lock for
// seconds (it hangs): the change is not made.
bool laasProjekt()
{
    if (laasDjup > 0) {
        laasDjup++;
        return true;
    }
    laasFd = open(gProjekt.path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int forsok = 0; laasFd >= 0 && flock(laasFd, LOCK_EX | LOCK_NB) != 0; forsok++) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            break;
        if (forsok == kLaasForsok) {
            close(laasFd);
            laasFd = -1;
            return false;
        }
        usleep(kLaasPaus);
    }
    laasDjup = 1;
    return true;
}

void lasUppProjekt()
{
    if (laasDjup == 0 || --laasDjup > 0)
        return;
    if (laasFd >= 0)
        close(laasFd);  // closing the directory lets the lock go
    laasFd = -1;
}

// The numbers that the entries of the other boxes hold, per type, as their files hold them;
// a box file that no entry names any more counts too.
std::bitset<0x10000> andraNr[PRJ_TYPER];

void andraKartongersNr()
{
    for (auto& b : andraNr)
        b.reset();
    DIR* d = opendir(gProjekt.path);
    if (d == nullptr)
        return;
    static objectStruct lista[kPrjhMaxObj];
    while (const dirent* e = readdir(d)) {
        unsigned nr;
        if (!arKartongNamn(e->d_name, &nr) || nr == gKartongNr)
            continue;
        const int ant = lasKartongFil(nr, lista);
        for (int i = 0; i < ant; i++)
            if (giltigTyp(lista[i].typ))
                andraNr[lista[i].typ].set(lista[i].nr);
    }
    closedir(d);
}

// Whether an entry of the project names this number of type typ: the current box as held in
// memory, the other boxes as andraKartongersNr found them. Box 0 is the root.
bool nrAnvant(int typ, unsigned nr)
{
    if (andraNr[typ][nr] || (typ == PRJ_KARTONG && nr == 0))
        return true;
    for (int i = 0; i < prjh.antObjects; i++)
        if (prjh.objectLista[i].typ == typ && prjh.objectLista[i].nr == nr)
            return true;
    return false;
}

void objektFil(char* buf, int bufLen, int typ, unsigned nr)
{
    std::snprintf(buf, bufLen, "%.80sPX%05u.%s", gProjekt.path, nr, typExt[typ]);
}

// The first number of type typ from start on (wrapping at 16 bits) that no entry of the
// project names and no file takes. With skapa (under the lock) its file is created there and
// then, empty and exclusively, so that the number is this program's even against one that
// does not lock; the caller then writes the file in full. -1 when every number is taken, -2
// when the file cannot be created.
int sokNr(int typ, uint16_t start, bool skapa)
{
    andraKartongersNr();
    uint16_t nr = start;
    do {
        if (!nrAnvant(typ, nr)) {
            char path[kPrjhPathLen];
            objektFil(path, sizeof path, typ, nr);
            if (skapa) {
                const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
                if (fd >= 0) {
                    close(fd);
                    return nr;
                }
                if (errno != EEXIST)
                    return -2;
            } else {
                struct stat st;
                if (lstat(path, &st) != 0 && errno == ENOENT)
                    return nr;
            }
        }
        nr++;
    } while (nr != start);
    return -1;
}

// An entry has gone from the current box: its file goes too, unless another entry of the
// project still names it (two entries sharing one file, as an older version could leave
// them). andraKartongersNr must have run.
void raderaOmFri(const objectStruct& o)
{
    if (nrAnvant(o.typ, o.nr))
        return;
    char path[kPrjhPathLen];
    objektFil(path, sizeof path, o.typ, o.nr);
    unlink(path);
}

}  // namespace

// [SECTION] marks: markIndex, markeraObject, avMarkeraObject

namespace {

int markIndex(const objectStruct& obj)
{
    for (int i = 0; i < antObjMark; i++)
        if (objMarkList[i].typ == obj.typ && objMarkList[i].nr == obj.nr)
            return i;
    return -1;
}

void markeraObject(const objectStruct& obj)
{
    if (antObjMark >= kPrjhMaxObj || obj.typ == PRJ_KARTONG || obj.typ == PRJ_PAL ||
        !arObjekt(obj.typ) || markIndex(obj) >= 0)
        return;
    objMarkList[antObjMark++] = obj;
}

void avMarkeraObject(const objectStruct& obj)
{
    int i = markIndex(obj);
    if (i < 0)
        return;
    std::memmove(&objMarkList[i], &objMarkList[i + 1],
                 sizeof(objectStruct) * static_cast<size_t>(antObjMark - i - 1));
    antObjMark--;
}

}  // namespace

// [SECTION] drawing: byggRad, objektRad, satKnapp, setObjectNr, skrivPath, visaFaltText,
// ritaPanel

namespace {

// "(name)" for a box, " name<padded to 16> EXT" for an object, '*' first when marked.
void byggRad(char* rad, int radLen, const objectStruct& o)
{
    if (o.typ == PRJ_KARTONG) {
        std::snprintf(rad, radLen, "(%s)", o.name);
        return;
    }
    std::snprintf(rad, radLen, " %-*s %s", kNamnLen, o.name, typExt[o.typ]);
    if (markIndex(o) >= 0)
        rad[0] = '*';
}

// The row text of shown entry nr.
void objektRad(int nr, char* rad, int radLen)
{
    byggRad(rad, radLen, prjh.objectLista[prjh.showLista[nr]]);
}

static_assert(kPrjhRader == kListaRader);

listaStruct prjhLista = {
    kListX1, kListX2, kRadX, kBarX1, &prjhKnapp[PRJH_UPP], &prjhKnapp[PRJH_NER],
    &prjh.antShown, &prjh.maxNr, &prjh.topNr, &prjh.barYPos, objektRad,
};

// A button is redrawn only when its state changes.
void satKnapp(int nr, bool enabled)
{
    knappStruct* k = &prjhKnapp[nr];
    if (k->enabled == (enabled ? 1 : 0))
        return;
    k->enabled = enabled ? 1 : 0;
    k->nedtryckt = 0;
    ritaKnapp(k);
}

// Every move of the list goes through here; returns the new top row.
int setObjectNr(int nr) { return gSetListaNr(&prjhLista, nr); }

// The way from the root, "A\B\C"; cut to its last 34 characters behind "..." when too long.
void skrivPath()
{
    char hel[kPrjhMaxDjup * (kNamnLen + 1) + 1];
    hel[0] = 0;
    for (int i = 0; i < antKartongPath; i++) {
        if (i > 0)
            std::strcat(hel, "\\");
        std::strcat(hel, kartongPath[i].name);
    }
    int n = static_cast<int>(std::strlen(hel));
    char rad[kPathTecken + 1];
    if (n > kPathTecken)
        std::snprintf(rad, sizeof rad, "...%s", hel + n - (kPathTecken - 3));
    else
        std::snprintf(rad, sizeof rad, "%s", hel);
    gHideMouse();
    setfillstyle(SOLID_FILL, 254);
    bar(kPathX1, kPathY1, kPathX2, kPathY2);
    setcolor(0);
    outtextxy(kPathX1, kPathY1, rad);
    gShowMouse();
}

void visaFaltText(const char* text, bool rita)
{
    std::snprintf(prjhEditText, sizeof prjhEditText, "%s", text);
    if (rita)
        gRitaEditTexter(prjhEdit, 1);
}

// "Föregående" needs a level to go up to, "Ny Kartong" room for one more level.
void satNavKnappar()
{
    satKnapp(PRJH_FOREG, antKartongPath > 0);
    satKnapp(PRJH_NY_KARTONG, antKartongPath < kPrjhMaxDjup);
}

// The raised panel that the warning and the box messages put over the list.
void ritaPanel()
{
    gHideMouse();
    gRitaDialog(kPanelX1, kPanelY1, kPanelX2, kPanelY2);
    gShowMouse();
}

// Polls a panel's buttons until one is chosen; only the mouse answers.
int vantaPaKnapp(knappStruct* knapp, int ant)
{
    for (;;) {
        int val = gCheckKnappar(knapp, ant);
        if (val >= 0)
            return val;
    }
}

}  // namespace

// [SECTION] boxes: checkKartong, gBytKartong, gPrevKartong, gGetKartongName, gGetAntObjects

namespace {

// Enters the first box of the current box called name: 0, or 1 (at depth 16, or none).
int checkKartong(const char* name)
{
    if (antKartongPath >= kPrjhMaxDjup || name[0] == 0)
        return 1;
    for (int i = 0; i < prjh.antObjects; i++) {
        const objectStruct& o = prjh.objectLista[i];
        if (o.typ != PRJ_KARTONG || !namnLika(o.name, name))
            continue;
        kartongPathStruct& k = kartongPath[antKartongPath++];
        satNamn(k.name, name);
        k.plac = gKartongNr;
        gKartongNr = o.nr;
        readObjects();
        return 0;
    }
    return 1;
}

}  // namespace

int gBytKartong(const char* path)
{
    const uint16_t forraNr = gKartongNr;
    const int forraAnt = antKartongPath;
    int fel = path[0] == 0;
    char seg[kNamnLen + 1];
    int n = 0;
    const char* p = path;
    for (; *p != 0 && !fel; p++) {
        if (*p == '\\') {
            seg[n] = 0;
            fel = checkKartong(seg);
            n = 0;
        } else if (n < kNamnLen) {
            seg[n++] = *p;
        }
    }
    if (!fel && n > 0) {
        seg[n] = 0;
        fel = checkKartong(seg);
    }
    if (fel) {
        bool flyttad = gKartongNr != forraNr || antKartongPath != forraAnt;
        gKartongNr = forraNr;
        antKartongPath = forraAnt;
        if (flyttad)
            readObjects();
        return 1;
    }
    return 0;
}

void gPrevKartong()
{
    if (antKartongPath <= 0)
        return;
    antKartongPath--;
    gKartongNr = kartongPath[antKartongPath].plac;
    readObjects();
}

void gGetKartongName(char* name)
{
    if (antKartongPath > 0)
        std::memcpy(name, kartongPath[antKartongPath - 1].name, sizeof kartongPath[0].name);
    else
        name[0] = 0;
}

int gGetAntObjects()
{
    readObjects();
    return prjh.antObjects;
}

// [SECTION] file names and look-up: gSetPrjhPath, gCheckNameExist

void gSetPrjhPath(objectStruct obj)
{
    if (!giltigTyp(obj.typ))
        gDoIntError(INT_ERR_TYP_PATH);
    std::snprintf(gPrjhPath, sizeof gPrjhPath, "%.80sPX%05u.%s", gProjekt.path,
                  static_cast<unsigned>(obj.nr), typExt[obj.typ]);
}

int gCheckNameExist()
{
    const objectStruct* hittad = nullptr;
    if (gPrjhObject.typ == kPrjIngenTyp) {
        for (int i = 0; i < prjh.antShown && hittad == nullptr; i++) {
            const objectStruct& o = prjh.objectLista[prjh.showLista[i]];
            if (namnLika(o.name, gPrjhObject.name))
                hittad = &o;
        }
    }
    for (int i = 0; i < prjh.antObjects && hittad == nullptr; i++) {
        const objectStruct& o = prjh.objectLista[i];
        bool typOk = gPrjhObject.typ == kPrjIngenTyp ? giltigTyp(o.typ) : o.typ == gPrjhObject.typ;
        if (typOk && namnLika(o.name, gPrjhObject.name))
            hittad = &o;
    }
    if (hittad == nullptr)
        return 0;
    gPrjhObject = *hittad;
    return 1;
}

// [SECTION] adding and removing: checkSammaNamn, gAddObject, gBeginObjectFile, gEndObjectFile,
// gRaderaObject, gRaderaObjectShown

namespace {

// An entry of the same type and name: the warning over the panel, which is drawn again once
// answered. -1 "Avbryt", else the entry's index ("Fortsätt"); -2 when there is no such entry.
int checkSammaNamn()
{
    int i = 0;
    while (i < prjh.antObjects && !(prjh.objectLista[i].typ == gPrjhObject.typ &&
                                    namnLika(prjh.objectLista[i].name, gPrjhObject.name)))
        i++;
    if (i == prjh.antObjects)
        return -2;
    knappStruct knapp[2] = {
        {111, 219, 8, "Avbryt", 1, 0, 0, 1, 0, 0, 0},
        {195, 219, 8, "Forts\x84tt", 1, 0, 0, 1, 0, 0, 0},
    };
    gHideMouse();
    ritaPanel();
    setcolor(0);
    outtextxy(158, 47, "VARNING!");
    outtextxy(190 - 4 * static_cast<int>(std::strlen(gPrjhObject.name)), 62, gPrjhObject.name);
    outtextxy(kMeddX, 72, "Ett objekt med ovanst\x86" "ende namn finns");
    outtextxy(kMeddX, 82, "redan. Om du v\x84ljer att forts\x84tta");
    outtextxy(kMeddX, 92, "kommer objektet att skrivas \x94ver.");
    gRitaKnappar(knapp, 2);
    gShowMouse();
    int val = vantaPaKnapp(knapp, 2);
    gRitaPrjhanterare();
    return val == 0 ? -1 : i;
}

// What gAddObject prepared for gBeginObjectFile and gEndObjectFile.
uint16_t addStartNr;             // nextNr of the type when gAddObject began
bool addErsatt;                  // the object replaces the entry addErsattNamn (same type, nr)
char addErsattNamn[kNamnLen + 1];
bool addSkapad;                  // the file was created for this object: it goes if unused
char addPath[kPrjhPathLen];      // that file

}  // namespace

int gAddObject()
{
    const int typ = gPrjhObject.typ;
    if (!giltigTyp(typ))
        gDoIntError(INT_ERR_TYP_ADD);
    addStartNr = gProjekt.nextNr[typ];
    addErsatt = false;
    if (gPrjhObject.name[0] == 0)
        return 5;
    if (std::strchr(gPrjhObject.name, '\\') != nullptr)
        return 4;
    // What another program put in the box meanwhile counts.
    readObjects();
    int samma = checkSammaNamn();
    if (samma == -1)
        return -1;
    if (samma >= 0) {
        const objectStruct& o = prjh.objectLista[samma];
        gPrjhObject.nr = o.nr;
        satNamn(addErsattNamn, o.name);
        addErsatt = typ != PRJ_KARTONG;  // a box has no file to write over: it is entered
        gSetPrjhPath(gPrjhObject);
        return 0;
    }
    const int nr = sokNr(typ, addStartNr, false);
    if (nr < 0)
        return 1;
    gPrjhObject.nr = static_cast<uint16_t>(nr);
    gProjekt.nextNr[typ] = static_cast<uint16_t>(nr + 1);
    gSetPrjhPath(gPrjhObject);
    if (prjh.antObjects >= kPrjhMaxObj)
        return 3;
    if (typ != PRJ_KARTONG)
        return 0;
    // A new box's file is written at once: empty, as the box is.
    const int r = gBeginObjectFile();
    if (r != 0)
        return r == 1 ? 1 : 2;
    return gEndObjectFile(1);
}

int gBeginObjectFile()
{
    const int typ = gPrjhObject.typ;
    if (!giltigTyp(typ))
        gDoIntError(INT_ERR_TYP_ADD);
    addSkapad = false;
    if (!laasProjekt()) {
        gProjekt.nextNr[typ] = addStartNr;
        return 2;
    }
    readObjects();
    // The entry to be replaced may have gone meanwhile, and its number with it: the object is
    // then a new one.
    if (addErsatt && hittaEntry(typ, gPrjhObject.nr, addErsattNamn) >= 0) {
        gSetPrjhPath(gPrjhObject);
        return 0;
    }
    const uint16_t start = addErsatt ? gProjekt.nextNr[typ] : gPrjhObject.nr;
    addErsatt = false;
    const int nr = sokNr(typ, start, true);
    if (nr < 0) {
        gProjekt.nextNr[typ] = addStartNr;
        lasUppProjekt();
        return nr == -1 ? 1 : 2;
    }
    gPrjhObject.nr = static_cast<uint16_t>(nr);
    gProjekt.nextNr[typ] = static_cast<uint16_t>(nr + 1);
    gSetPrjhPath(gPrjhObject);
    std::snprintf(addPath, sizeof addPath, "%s", gPrjhPath);
    addSkapad = true;
    return 0;
}

int gEndObjectFile(int written)
{
    int fel = 0;
    if (written) {
        readObjects();
        const char* namn = addErsatt ? addErsattNamn : gPrjhObject.name;
        if (hittaEntry(gPrjhObject.typ, gPrjhObject.nr, namn) < 0) {
            if (prjh.antObjects >= kPrjhMaxObj) {
                fel = 3;
            } else {
                objectStruct ny = gPrjhObject;
                satNamn(ny.name, namn);
                prjh.objectLista[prjh.antObjects++] = ny;
                if (skrivKartong() != 0) {
                    prjh.antObjects--;
                    gProjekt.nextNr[gPrjhObject.typ] = addStartNr;
                    fel = 2;
                }
                findObjects();
            }
        }
    }
    // A file that no entry names is never left: its number would look taken for ever.
    if (addSkapad && (!written || fel != 0))
        unlink(addPath);
    addSkapad = false;
    lasUppProjekt();
    return fel;
}

int gRaderaObject()
{
    if (!laasProjekt())
        return 1;
    readObjects();
    const objectStruct o = gPrjhObject;
    const int i = hittaEntry(o.typ, o.nr, o.name);
    int fel = 3;
    if (i >= 0) {
        static objectStruct inne[kPrjhMaxObj];
        if (o.typ == PRJ_KARTONG && lasKartongFil(o.nr, inne) > 0) {
            fel = 4;  // another program has put something into the box
        } else {
            antObjMark = 0;
            fel = taBortEntry(i);
            if (fel == 0) {
                andraKartongersNr();
                raderaOmFri(o);
            }
        }
    }
    lasUppProjekt();
    return fel;
}

int gRaderaObjectShown()
{
    antObjMark = 0;
    // The objects the user sees listed, and only those, even where another program has
    // added to the box since.
    static objectStruct borta[kPrjhMaxObj];
    int ant = 0;
    for (int s = 0; s < prjh.antShown; s++) {
        const objectStruct& o = prjh.objectLista[prjh.showLista[s]];
        if (o.typ != PRJ_KARTONG)
            borta[ant++] = o;
    }
    if (!laasProjekt())
        return 1;
    readObjects();
    andraKartongersNr();
    int fel = 0;
    for (int k = 0; k < ant && fel == 0; k++) {
        const int i = hittaEntry(borta[k].typ, borta[k].nr, borta[k].name);
        if (i < 0)
            continue;
        fel = taBortEntry(i);
        if (fel == 0)
            raderaOmFri(borta[k]);
    }
    lasUppProjekt();
    return fel;
}

// [SECTION] box messages and new boxes: errorText, nyKartong

namespace {

void errorText(int n)
{
    static const char* const texter[5][3] = {
        {"Tyv\x84rr! Du har kommit fram till en", "begr\x84nsing i antalet kartonger.", nullptr},
        {"Hemskt Ledsen! Men jag kunde ej", "skapa den nya kartongen.", nullptr},
        {"Tyv\x84rr! Du kan ej ha fler objekt", "i denna kartong.", nullptr},
        {"Namnet \x84r ej giltigt!", "Undvik tecken som 'Backslash (\\)'", "s\x86 g\x86r det b\x84ttre."},
        {"Du m\x86ste ange n\x86got namn!", nullptr, nullptr},
    };
    if (n < 1 || n > 5)
        gDoIntError(INT_ERR_ERRORTEXT);
    knappStruct knapp[1] = {{153, 219, 8, "Okej", 1, 0, 0, 1, 0, 0, 0}};
    gHideMouse();
    ritaPanel();
    setcolor(0);
    for (int r = 0; r < 3 && texter[n - 1][r] != nullptr; r++)
        outtextxy(kMeddX, kMeddY + kMeddSteg * r, texter[n - 1][r]);
    gRitaKnappar(knapp, 1);
    gShowMouse();
    vantaPaKnapp(knapp, 1);
}

// "Ny Kartong": the field's name becomes a box of the current box, which is then entered.
void nyKartong()
{
    gPrjhObject.typ = PRJ_KARTONG;
    int fel = gAddObject();
    if (fel > 0) {
        errorText(fel);
        gRitaPrjhanterare();
    }
    if (fel != 0)
        return;
    char namn[kNamnLen + 1];
    satNamn(namn, gPrjhObject.name);
    gBytKartong(namn);
    gPrjhObject = tomtObjekt();
    visaFaltText("", false);
    gRitaPrjhanterare();
}

}  // namespace

// [SECTION] input: taEntry, checkObjects, checkKeyb, bytFilter, editPrjhEdit

namespace {

// A taken entry: a box is entered; an object is chosen or, during a double click, accepted.
void taEntry(int nr)
{
    const objectStruct o = prjh.objectLista[prjh.showLista[nr]];
    if (o.typ == PRJ_KARTONG) {
        if (gBytKartong(o.name) == 0)
            gRitaNyPrjhanterare();
    } else if (prjhDbClickCnt > 0) {
        if (namnLika(o.name, gPrjhObject.name))
            prjhRetVal = 1;
    } else {
        gPrjhObject = o;
        visaFaltText(o.name, true);
    }
    prjhDbClickCnt = kDbClickTicks;
    prjhOldClock = hostClock();
}

// A row taken in the list, then the double-click period, which runs out by clock ticks.
void checkObjects()
{
    int nr = gCheckListaRad(&prjhLista);
    if (nr >= 0)
        taEntry(nr);
    gListaDbClick(&prjhDbClickCnt, &prjhOldClock);
}

void checkKeyb()
{
    const int ch = gCheckListaKeyb(&prjhLista);
    if (ch == KEY_ESC)
        prjhRetVal = 2;
    else if (ch == 'F' || ch == 'f')
        prjhRetVal = 3;
}

void bytFilter(int k)
{
    gProjekt.filter[k] = prjhKnapp[PRJH_FILT_IMG + k].markerad;
    findObjects();
    gRitaNyPrjhanterare();
}

// After the name field was edited: "A\B\name" enters the boxes A and B and names the object;
// a name that is a box of the current box enters it and leaves the field empty.
void editPrjhEdit()
{
    gEdit(&prjhEdit[0]);
    char text[kPrjhEditLen + 1];
    std::snprintf(text, sizeof text, "%s", prjhEditText);
    char* sista = std::strrchr(text, '\\');
    const char* namn = sista != nullptr ? sista + 1 : text;
    satNamn(gPrjhObject.name, namn);
    gPrjhObject.typ = kPrjIngenTyp;
    bool bytt = false;
    if (sista != nullptr) {
        sista[1] = 0;
        if (gBytKartong(text) != 0)
            return;
        bytt = true;
    }
    if (gPrjhObject.name[0] != 0 && gBytKartong(gPrjhObject.name) == 0) {
        satNamn(gPrjhObject.name, "");
        bytt = true;
    }
    if (bytt) {
        readObjects();
        gRitaNyPrjhanterare();
    }
    visaFaltText(gPrjhObject.name, true);
}

}  // namespace

// [SECTION] entry points: init, drawing, poll

void gFirstInitPrjhanterare()
{
    static const char* const ext[PRJ_TYPER] = {"KRT", "IMG", "PXB", "RGB", "PAL"};
    static const char* const txt[PRJ_TYPER] = {"Kartong", "BGI-Image", "PX-Bitmap", "RGB-Palett",
                                               "PX-Palett"};
    for (int t = 0; t < PRJ_TYPER; t++) {
        std::snprintf(typExt[t], sizeof typExt[t], "%s", ext[t]);
        std::snprintf(gPrjTyperTxt[t], sizeof gPrjTyperTxt[t], "%s", txt[t]);
    }
    prjh.topNr = 0;
    prjh.maxNr = 0;
    prjh.antObjects = 0;
    prjh.antShown = 0;
    prjh.barYPos = kListaBarMin;
    gAntObjShown = 0;
    gKartongNr = 0;
    antKartongPath = 0;
    antObjMark = 0;
    gPrjhPath[0] = 0;
    gPrjhObject = tomtObjekt();
}

void gInitNyPrjhanterare()
{
    gKartongNr = 0;
    antKartongPath = 0;
    antObjMark = 0;
    gPrjhObject = tomtObjekt();
    visaFaltText("", false);
}

void gReInitPrjhanterare(objectStruct objInfo)
{
    for (int k = 0; k < 4; k++)
        prjhKnapp[PRJH_FILT_IMG + k].markerad = gProjekt.filter[k] != 0;
    for (knappStruct& k : prjhKnapp)
        k.nedtryckt = 0;
    prjhKnapp[PRJH_FOREG].enabled = antKartongPath > 0;
    prjhKnapp[PRJH_NY_KARTONG].enabled = antKartongPath < kPrjhMaxDjup;
    objInfo.name[kNamnLen] = 0;
    gPrjhObject = objInfo;
    visaFaltText(objInfo.name, false);
    prjhEdit[0].curPos = -1;
    readObjects();
}

void gInitPrjhanterare(objectStruct objInfo)
{
    prjh.barYPos = kListaBarMin;
    prjh.topNr = 0;
    prjhDbClickCnt = 0;
    gReInitPrjhanterare(objInfo);
}

void gRitaPrjhanterare()
{
    gHideMouse();
    gRitaDialog(kPanelX1, kPanelY1, kPanelX2, kPanelY2);
    gRitaLista(&prjhLista);
    gRitaEditRutor(prjhEdit, 1);
    gRitaKnappar(prjhKnapp, PRJH_KNAPPAR);
    gRitaEditTexter(prjhEdit, 1);
    gRitaNyPrjhanterare();
    gShowMouse();
}

void gRitaNyPrjhanterare()
{
    gHideMouse();
    prjh.topNr = setObjectNr(prjh.topNr);
    skrivPath();
    gShowMouse();
}

int gCheckPrjhanterare()
{
    prjhRetVal = 0;
    checkObjects();
    gCheckListaBar(&prjhLista);
    checkKeyb();
    satNavKnappar();
    int knapp = gCheckKnappar(prjhKnapp, PRJH_KNAPPAR);
    switch (knapp) {
    case PRJH_UPP:
        gListaPil(&prjhLista, -1);
        break;
    case PRJH_NER:
        gListaPil(&prjhLista, 1);
        break;
    case PRJH_FILT_IMG:
    case PRJH_FILT_PXB:
    case PRJH_FILT_RGB:
    case PRJH_FILT_PAL:
        bytFilter(knapp - PRJH_FILT_IMG);
        break;
    case PRJH_FOREG:
        gPrevKartong();
        gRitaNyPrjhanterare();
        break;
    case PRJH_NY_KARTONG:
        nyKartong();
        break;
    default:
        break;
    }
    if (gCheckEditRutor(prjhEdit, 1) == 0)
        editPrjhEdit();
    return prjhRetVal;
}

// [SECTION] marking entry points: gMarkToggelObj, gMarkShown, gUnMarkShown, gUnMarkAll

int gMarkToggelObj()
{
    if (gPrjhObject.name[0] == 0) {
        g1ValDialog(1707, "Okej", "", DLG_ERROR);
        return 1;
    }
    if (gCheckNameExist() == 0) {
        g1ValDialog(1701, "Okej", gPrjhObject.name, DLG_ERROR);
        return 1;
    }
    if (markIndex(gPrjhObject) >= 0) {
        avMarkeraObject(gPrjhObject);
    } else if (gPrjhObject.typ == PRJ_PAL) {
        g1ValDialog(1702, "Okej", gPrjhObject.name, DLG_ERROR);
        return 1;
    } else {
        markeraObject(gPrjhObject);
    }
    gRitaNyPrjhanterare();
    return 0;
}

int gMarkShown()
{
    bool visat = false;
    for (int s = 0; s < prjh.antShown; s++) {
        const objectStruct& o = prjh.objectLista[prjh.showLista[s]];
        if (o.typ == PRJ_PAL) {
            if (!visat)
                g1ValDialog(1702, "Okej", o.name, DLG_ERROR);
            visat = true;
        } else if (o.typ != PRJ_KARTONG) {
            markeraObject(o);
        }
    }
    if (visat)
        return 1;
    gRitaNyPrjhanterare();
    return 0;
}

void gUnMarkShown()
{
    for (int s = 0; s < prjh.antShown; s++)
        avMarkeraObject(prjh.objectLista[prjh.showLista[s]]);
    gRitaNyPrjhanterare();
}

void gUnMarkAll()
{
    antObjMark = 0;
    gRitaNyPrjhanterare();
}
