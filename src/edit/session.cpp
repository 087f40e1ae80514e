// session — the session directory of a run: its lock, its index and the windows' record
// files; at start the sessions other programs left behind are cleaned up or offered back.
// Owns gSessionDir, gSessionHamtad, gStartSession, gSessionSkrivPost, gSessionOppnaPost,
// gSessionTaBortPost, gSessionSkrivIndex, gGeUppSession, gSlutaSession, gBehallSession.
// Calls files/safefile, files/hostname, ui/dialog, edit/window (the record size) and POSIX.
#include "edit/session.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "edit/window.h"
#include "files/hostname.h"
#include "files/safefile.h"
#include "ui/dialog.h"

char gSessionDir[4160];
sessionIndexStruct gSessionHamtad;

namespace {

constexpr char kLasNamn[] = "PX.LCK";
constexpr char kIndexNamn[] = "PX.IDX";
constexpr char kIndexMagi[] = "PXSES";
constexpr char kSessionPrefix[] = "session-";
constexpr char kNyPrefix[] = ".ny-";        // a session being made, not yet locked and named
constexpr char kSparPrefix[] = ".pxsave-";  // a safe replace that a kill cut short
constexpr long kMaxAlder = 30L * 24 * 3600; // seconds after which a session goes unasked
constexpr long kNyAlder = 60;               // a ".ny-" older than this was given up
constexpr int kMaxKandidater = 16;          // sessions offered at one start; others wait
constexpr int kMaxPostNr = 99999;
constexpr int kIndexMax = 1024;             // bytes of the largest index
enum { SVAR_AVBRYT = 0, SVAR_RADERA = 1, SVAR_HAMTA = 2 };  // answers of message 206

char sessionBas[sizeof gSessionDir];  // the directory of the sessions, ending with "/"
int sessionLas = -1;                  // the lock of this run's session
bool sessionSagt = false;             // the user was told that recovery is off

// dir + name into dst; false when it does not fit.
bool sokvag(char* dst, size_t len, const char* dir, const char* namn)
{
    const int n = snprintf(dst, len, "%s%s", dir, namn);
    return n > 0 && static_cast<size_t>(n) < len;
}

bool postSokvag(char* dst, size_t len, const char* dir, int32_t nr)
{
    char namn[16];
    snprintf(namn, sizeof namn, "PX%05d.SWP", static_cast<int>(nr));
    return sokvag(dst, len, dir, namn);
}

// The number of a record file's name "PX#####.SWP", or 0 when the name is not one.
int32_t postNr(const char* namn)
{
    if (strlen(namn) != 11 || strncmp(namn, "PX", 2) != 0 || strcmp(namn + 7, ".SWP") != 0)
        return 0;
    int32_t nr = 0;
    for (int i = 2; i < 7; i++) {
        if (namn[i] < '0' || namn[i] > '9')
            return 0;
        nr = nr * 10 + (namn[i] - '0');
    }
    return nr;
}

bool borjarMed(const char* s, const char* prefix) { return strncmp(s, prefix, strlen(prefix)) == 0; }

// [SECTION] Directories: skapaKataloger, taBortKatalog, lasKatalog

// The directories of path (ending with "/") that are missing, mode 0700.
void skapaKataloger(const char* path)
{
    char dir[sizeof gSessionDir];
    snprintf(dir, sizeof dir, "%s", path);
    for (char* p = strchr(dir + 1, '/'); p != nullptr; p = strchr(p + 1, '/')) {
        *p = '\0';
        mkdir(dir, 0700);  // one that exists is fine; a failure shows when the session is made
        *p = '/';
    }
}

// Every file of dir (ending with "/") and then dir itself.
void taBortKatalog(const char* dir)
{
    DIR* d = opendir(dir);
    if (d != nullptr) {
        const int fd = dirfd(d);
        while (const dirent* e = readdir(d))
            if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0)
                unlinkat(fd, e->d_name, 0);
        closedir(d);
    }
    rmdir(dir);
}

// Takes the lock of session directory dir, making the lock file when it is missing. Returns
// its descriptor, or -1 when another program holds it (or no lock can be had).
int lasKatalog(const char* dir)
{
    char path[sizeof gSessionDir + 16];
    if (!sokvag(path, sizeof path, dir, kLasNamn))
        return -1;
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return -1;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// [SECTION] The index: lasIndex, hittaPoster

// The windows of a session whose index is lost: its record files in the order of their numbers.
void hittaPoster(const char* dir, sessionIndexStruct* ix)
{
    *ix = {};
    DIR* d = opendir(dir);
    if (d == nullptr)
        return;
    while (const dirent* e = readdir(d)) {
        const int32_t nr = postNr(e->d_name);
        if (nr == 0 || ix->antal == kSessionMaxFonster)
            continue;
        int i = ix->antal++;
        while (i > 0 && ix->nr[i - 1] > nr) {
            ix->nr[i] = ix->nr[i - 1];
            i--;
        }
        ix->nr[i] = nr;
    }
    closedir(d);
}

// Reads one line of the index text at *p into rad; false at the end.
bool lasRad(const char** p, char* rad, size_t len)
{
    if (**p == '\0')
        return false;
    const char* slut = strchr(*p, '\n');
    const size_t n = slut != nullptr ? static_cast<size_t>(slut - *p) : strlen(*p);
    if (n >= len)
        return false;
    memcpy(rad, *p, n);
    rad[n] = '\0';
    *p += n + (slut != nullptr ? 1 : 0);
    return true;
}

// The index of session directory dir; false when it is missing or not one the program wrote.
bool lasIndex(const char* dir, sessionIndexStruct* ix)
{
    char path[sizeof gSessionDir + 16], text[kIndexMax + 1];
    if (!sokvag(path, sizeof path, dir, kIndexNamn))
        return false;
    FILE* f = gOpenFile(path);
    if (f == nullptr)
        return false;
    const size_t n = fread(text, 1, kIndexMax + 1, f);
    fclose(f);
    if (n > kIndexMax || memchr(text, '\0', n) != nullptr)
        return false;
    text[n] = '\0';

    *ix = {};
    const char* p = text;
    char rad[64];
    int antal = -1, aktuell = -1;
    if (!lasRad(&p, rad, sizeof rad) || strcmp(rad, kIndexMagi) != 0)
        return false;
    if (!lasRad(&p, rad, sizeof rad) || sscanf(rad, "antal %d", &antal) != 1 || antal < 0 ||
        antal > kSessionMaxFonster || strlen(rad) != (antal >= 10 ? 8u : 7u))
        return false;
    if (!lasRad(&p, rad, sizeof rad) || strlen(rad) != 10 || strncmp(rad, "aktuellt ", 9) != 0)
        return false;
    aktuell = rad[9] - 'A';
    if (aktuell < 0 || aktuell >= (antal > 0 ? antal : 1))
        return false;
    for (int i = 0; i < antal; i++) {
        if (!lasRad(&p, rad, sizeof rad) || strlen(rad) != 13 || rad[0] != 'A' + i || rad[1] != ' ')
            return false;
        ix->nr[i] = postNr(rad + 2);
        if (ix->nr[i] == 0)
            return false;
        for (int j = 0; j < i; j++)
            if (ix->nr[j] == ix->nr[i])
                return false;
    }
    if (*p != '\0')
        return false;
    ix->antal = static_cast<uint8_t>(antal);
    ix->aktuell = static_cast<uint8_t>(antal > 0 ? aktuell : 0);
    return true;
}

// [SECTION] Start: rensaOchHitta, fragaOmSession, taOverSession, skapaSession, sagAvstangd

struct kandidatStruct {
    char dir[sizeof gSessionDir];  // the session directory, ending with "/"
    int las;                       // its lock, held while the user is asked
    timespec tid;                  // when it was last written
    sessionIndexStruct ix;         // its windows
};

kandidatStruct kandidat[kMaxKandidater];
int antKandidater;

bool nyare(const timespec& a, const timespec& b)
{
    return a.tv_sec != b.tv_sec ? a.tv_sec > b.tv_sec : a.tv_nsec > b.tv_nsec;
}

// Looks through the sessions in bas: those whose program still runs are left alone; those
// whose program died are removed when they are older than 30 days or hold no picture, and
// otherwise become candidates, newest first, their locks held.
void rensaOchHitta(const char* bas)
{
    antKandidater = 0;
    DIR* d = opendir(bas);
    if (d == nullptr)
        return;
    const time_t nu = time(nullptr);
    while (const dirent* e = readdir(d)) {
        const bool session = borjarMed(e->d_name, kSessionPrefix);
        if (!session && !borjarMed(e->d_name, kNyPrefix))
            continue;
        char dir[sizeof gSessionDir];
        struct stat st;
        if (snprintf(dir, sizeof dir, "%s%s/", bas, e->d_name) >= (int)sizeof dir ||
            lstat(dir, &st) != 0 || !S_ISDIR(st.st_mode))
            continue;
        // A hidden one is being made by a program that has not locked it yet, unless it is old.
        if (!session && nu - st.st_mtime < kNyAlder)
            continue;
        const int las = lasKatalog(dir);
        if (las < 0)
            continue;
        sessionIndexStruct ix;
        if (session && !lasIndex(dir, &ix))
            hittaPoster(dir, &ix);
        if (!session || nu - st.st_mtime > kMaxAlder || ix.antal == 0) {
            taBortKatalog(dir);
            close(las);
            continue;
        }
        if (antKandidater == kMaxKandidater) {
            close(las);  // asked about at a later start
            continue;
        }
        int i = antKandidater++;
        while (i > 0 && nyare(st.st_mtim, kandidat[i - 1].tid)) {
            kandidat[i] = kandidat[i - 1];
            i--;
        }
        kandidatStruct& k = kandidat[i];
        strcpy(k.dir, dir);
        k.las = las;
        k.tid = st.st_mtim;
        k.ix = ix;
    }
    closedir(d);
}

// Message 206 about candidate k, its subject line how many pictures and from when.
int fragaOmSession(const kandidatStruct& k)
{
    char rubrik[64];
    tm t;
    const time_t s = k.tid.tv_sec;
    localtime_r(&s, &t);
    snprintf(rubrik, sizeof rubrik, "%d %s fr\x86n %04d.%02d.%02d %02d:%02d", k.ix.antal,
             k.ix.antal == 1 ? "bild" : "bilder", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
             t.tm_hour, t.tm_min);
    const int svar = g3ValDialog(206, "Radera", "H\x84mta", rubrik, DLG_INFO);
    gSuddaWorkDialog();
    return svar;
}

// Candidate k becomes this run's session: what a cut-short save or a record no window names
// left behind goes; the windows come from gSessionHamtad.
void taOverSession(const kandidatStruct& k)
{
    strcpy(gSessionDir, k.dir);
    sessionLas = k.las;
    gSessionHamtad = k.ix;
    DIR* d = opendir(k.dir);
    if (d == nullptr)
        return;
    const int fd = dirfd(d);
    while (const dirent* e = readdir(d)) {
        const int32_t nr = postNr(e->d_name);
        bool behall = strcmp(e->d_name, kLasNamn) == 0 || strcmp(e->d_name, kIndexNamn) == 0;
        for (int i = 0; nr != 0 && i < k.ix.antal; i++)
            behall = behall || k.ix.nr[i] == nr;
        if (!behall && (nr != 0 || borjarMed(e->d_name, kSparPrefix)))
            unlinkat(fd, e->d_name, 0);
    }
    closedir(d);
}

// A new session of this run's own in bas: made hidden, locked, then given the first free name.
bool skapaSession(const char* bas)
{
    char ny[sizeof gSessionDir];
    if (snprintf(ny, sizeof ny, "%s%sXXXXXX", bas, kNyPrefix) >= (int)sizeof ny - 20 ||
        mkdtemp(ny) == nullptr)
        return false;
    strcat(ny, "/");
    const int las = lasKatalog(ny);
    if (las < 0) {
        taBortKatalog(ny);
        return false;
    }
    ny[strlen(ny) - 1] = '\0';
    for (int n = 1; n <= 9999; n++) {
        // The base's length was checked at start: the name and its "/" fit.
        char namn[sizeof gSessionDir];
        strcpy(namn, bas);
        strcat(namn, kSessionPrefix);
        snprintf(namn + strlen(namn), 8, "%d", n);
        // A directory that holds anything is another session; an empty one is taken over.
        if (rename(ny, namn) == 0) {
            strcpy(gSessionDir, namn);
            strcat(gSessionDir, "/");
            sessionLas = las;
            const sessionIndexStruct tom = {};
            if (gSessionSkrivIndex(&tom) == 0)
                return true;
            taBortKatalog(gSessionDir);
            gSessionDir[0] = '\0';
            sessionLas = -1;
            close(las);
            return false;
        }
        if (errno != ENOTEMPTY && errno != EEXIST)
            break;
    }
    strcat(ny, "/");
    taBortKatalog(ny);
    close(las);
    return false;
}

// Message 207, once a run: the pictures cannot be brought back should the program die.
void sagAvstangd()
{
    if (sessionSagt)
        return;
    sessionSagt = true;
    char rubrik[kHostPathLen];
    gHostTillCP437(rubrik, sizeof rubrik, sessionBas);
    gKortaNamn(rubrik, 36);
    g1ValDialog(207, "Okej", rubrik, DLG_WARNING);
    gSuddaWorkDialog();
}

// The sessions' directory as found at start, so that the file manager can leave it out.
bool basKand = false;
dev_t basDev = 0;
ino_t basIno = 0;

}  // namespace

// [SECTION] Entry points

bool gArSessionernasKatalog(int dirFd, const char* namn, uint64_t ino)
{
    if (!basKand || ino != basIno)
        return false;
    struct stat st;
    return fstatat(dirFd, namn, &st, 0) == 0 && st.st_dev == basDev && st.st_ino == basIno;
}

int gStartSession(const char* bas)
{
    gSessionHamtad = {};
    if (bas == nullptr || bas[0] != '/' || strlen(bas) + 40 > sizeof sessionBas) {
        sessionBas[0] = '\0';
        sagAvstangd();
        return 0;
    }
    strcpy(sessionBas, bas);
    skapaKataloger(sessionBas);
    struct stat st;
    basKand = stat(sessionBas, &st) == 0;
    basDev = st.st_dev;
    basIno = st.st_ino;
    rensaOchHitta(sessionBas);

    int k = 0;
    bool tagen = false;
    while (k < antKandidater) {
        const int svar = fragaOmSession(kandidat[k]);
        if (svar == SVAR_HAMTA) {
            taOverSession(kandidat[k++]);
            tagen = true;
            break;
        }
        if (svar != SVAR_RADERA)
            break;  // "Avbryt": this one and the older ones wait for the next start
        taBortKatalog(kandidat[k].dir);
        close(kandidat[k++].las);
    }
    for (; k < antKandidater; k++)
        close(kandidat[k].las);
    antKandidater = 0;

    if (tagen || skapaSession(sessionBas))
        return 1;
    sagAvstangd();
    return 0;
}

FILE* gSessionSkrivPost(int32_t nr, const uint8_t* post)
{
    char path[sizeof gSessionDir + 16];
    if (gSessionDir[0] == '\0' || nr < 1 || nr > kMaxPostNr ||
        !postSokvag(path, sizeof path, gSessionDir, nr))
        return nullptr;
    FILE* f = gCreateFile(path);
    if (f == nullptr)
        return nullptr;
    const int ok = fwrite(post, 1, kSwapRecordSize, f) == (size_t)kSwapRecordSize;
    // The file stays open under its new name: the window reads its record back from it.
    const int fd = fileno(f) >= 0 ? fcntl(fileno(f), F_DUPFD_CLOEXEC, 3) : -1;
    if (gCommitFile(f, ok) != 0) {
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    FILE* s = fd >= 0 ? fdopen(fd, "r+b") : fopen(path, "r+be");
    if (s == nullptr && fd >= 0)
        close(fd);
    return s;
}

FILE* gSessionOppnaPost(int32_t nr)
{
    char path[sizeof gSessionDir + 16];
    if (gSessionDir[0] == '\0' || nr < 1 || nr > kMaxPostNr ||
        !postSokvag(path, sizeof path, gSessionDir, nr))
        return nullptr;
    const int fd = open(path, O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    struct stat st;
    FILE* f = nullptr;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && fcntl(fd, F_SETFL, 0) == 0)
        f = fdopen(fd, "r+b");
    if (f == nullptr)
        close(fd);
    return f;
}

void gSessionTaBortPost(int32_t nr)
{
    char path[sizeof gSessionDir + 16];
    if (gSessionDir[0] != '\0' && nr >= 1 && nr <= kMaxPostNr &&
        postSokvag(path, sizeof path, gSessionDir, nr))
        unlink(path);
}

int gSessionSkrivIndex(const sessionIndexStruct* ix)
{
    char path[sizeof gSessionDir + 16], text[kIndexMax];
    if (gSessionDir[0] == '\0' || ix->antal > kSessionMaxFonster ||
        !sokvag(path, sizeof path, gSessionDir, kIndexNamn))
        return 1;
    int n = snprintf(text, sizeof text, "%s\nantal %d\naktuellt %c\n", kIndexMagi, ix->antal,
                     'A' + (ix->antal > 0 ? ix->aktuell : 0));
    for (int i = 0; i < ix->antal; i++)
        n += snprintf(text + n, sizeof text - n, "%c PX%05d.SWP\n", 'A' + i,
                      static_cast<int>(ix->nr[i]));
    FILE* f = gCreateFile(path);
    if (f == nullptr)
        return 1;
    const int ok = fwrite(text, 1, n, f) == (size_t)n;
    return gCommitFile(f, ok);
}

void gGeUppSession()
{
    if (gSessionDir[0] != '\0') {
        taBortKatalog(gSessionDir);
        rmdir(sessionBas);  // only when no other session is in it
        close(sessionLas);
        sessionLas = -1;
        gSessionDir[0] = '\0';
    }
    sagAvstangd();
}

void gSlutaSession()
{
    if (gSessionDir[0] == '\0')
        return;
    taBortKatalog(gSessionDir);
    rmdir(sessionBas);
    close(sessionLas);
    sessionLas = -1;
    gSessionDir[0] = '\0';
}

void gBehallSession()
{
    if (gSessionDir[0] == '\0')
        return;
    close(sessionLas);
    sessionLas = -1;
    gSessionDir[0] = '\0';
}
