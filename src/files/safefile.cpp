// safefile — replacing a file safely. The target is found by walking its path one name at a
// time, following a link only where the rule of shared sticky directories lets the saver; the
// new contents go to an unnamed file in the target's directory (or, where the file system has
// none, a named one), are flushed to the disk, and only then get a name, which is renamed
// over the target; a file of several names is written into instead, from the complete copy.
// Readers open through gOpenFile, which takes regular files only. Owns gCreateFile,
// gCommitFile, gOpenFile, gSafeFileRelease, gSafeFileHold, gSafeFileDirect and the test
// faults gSafeFileFull, gSafeFileFullAfter, gSafeFileNoCreate, gSafeFileSpare,
// gSafeFileNamed. Calls the C library (and its cookie and memory streams) and POSIX.
#include "files/safefile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

int gSafeFileHold = 0;
int gSafeFileDirect = 0;
int gSafeFileFull = 0;
long gSafeFileFullAfter = 0;
int gSafeFileNoCreate = 0;
int gSafeFileSpare = 0;
int gSafeFileNamed = 0;

namespace {

constexpr int kSafeFilAnt = 8;        // new files at the same time; the writers need one or two
constexpr int kMaxLankar = 40;        // links followed on one path, the kernel's own limit
constexpr long kMaxStdin = 64L << 20;  // standard input read as a file

// How the new contents reach the target.
enum { SATT_ERSATT,     // renamed over it
       SATT_PA_PLATS,   // written into it: it has several names
       SATT_RAKT,       // written straight: standard output, a named pipe, a device
       SATT_INLANKAD }; // linked in under the target's name, where there was none

struct safeFilStruct {
    int aktiv;        // the slot is in use: its stream is open or its file waits
    FILE* f;          // the stream handed out, none once closed
    int satt;
    int tmpFd;        // the new contents, -1 for a straight stream
    int katFd;        // the target's directory
    int malFd;        // in place: the target, opened once the contents are complete
    int finns;        // the target existed
    dev_t dev;        // and was this file
    ino_t ino;
    int namngiven;    // the temporary file has the name tmpNamn in katFd
    int vantar;       // complete, waiting for gSafeFileRelease
    int testStream;   // the stream is the full-disk test stream
    long ryms;        // test stream: bytes the "disk" still takes
    char testBuf[1];  // test stream: its buffer, one byte
    char tmpNamn[24];
    char namn[NAME_MAX + 1];
};

safeFilStruct safeFil[kSafeFilAnt];

// ==== [SECTION] The way to the target: farFolja, sokMal

// The rule of links in shared directories: in a sticky directory that everyone may write
// to, a link is followed only when it belongs to the follower or to the directory's owner.
bool farFolja(int katFd, const struct stat& lank)
{
    struct stat kat;
    if (fstat(katFd, &kat) != 0)
        return false;
    if ((kat.st_mode & S_ISVTX) == 0 || (kat.st_mode & S_IWOTH) == 0)
        return true;
    return lank.st_uid == geteuid() || lank.st_uid == kat.st_uid;
}

// What a walk of a path found.
struct malStruct {
    int kat;                      // the directory of the file, opened; -1 none
    char namn[NAME_MAX + 1];      // the file's name in it
    int finns;                    // something stands there: st
    struct stat st;
    int vagrad;                   // a link on the way may not be followed
    int lankKat;                  // the directory of the last link followed; -1 none
    char lankNamn[NAME_MAX + 1];
};

void stangMal(malStruct* m)
{
    if (m->kat >= 0)
        close(m->kat);
    if (m->lankKat >= 0)
        close(m->lankKat);
    m->kat = m->lankKat = -1;
}

// Walks path one name at a time from the root or the current directory, as the kernel does,
// but follows each link only where farFolja allows. true with m->kat and m->namn when the last
// name was reached (standing there or not); m->vagrad when a link stopped the walk.
bool sokMal(const char* path, malStruct* m)
{
    *m = {};
    m->kat = m->lankKat = -1;
    std::string rest = path;
    int kat = open(rest[0] == '/' ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    int lankar = 0;
    while (kat >= 0) {
        const size_t b = rest.find_first_not_of('/');
        if (b == std::string::npos)
            break;  // the path ends in a directory
        const size_t e = rest.find('/', b);
        const std::string del = rest.substr(b, e == std::string::npos ? e : e - b);
        const bool sista = e == std::string::npos;
        const bool katalogKrav = !sista && rest.find_first_not_of('/', e) == std::string::npos;
        rest = sista ? "" : rest.substr(e);
        if (del.size() > NAME_MAX)
            break;
        struct stat s;
        if (fstatat(kat, del.c_str(), &s, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT || !sista || del == "." || del == "..")
                break;
            strcpy(m->namn, del.c_str());
            m->kat = kat;
            return true;
        }
        if (S_ISLNK(s.st_mode)) {
            if (!farFolja(kat, s)) {
                m->vagrad = 1;
                break;
            }
            char lank[PATH_MAX];
            const ssize_t n = readlinkat(kat, del.c_str(), lank, sizeof lank - 1);
            if (++lankar > kMaxLankar || n <= 0)
                break;
            lank[n] = '\0';
            if (m->lankKat >= 0)
                close(m->lankKat);
            m->lankKat = dup(kat);
            strcpy(m->lankNamn, del.c_str());
            rest = lank + rest;
            if (lank[0] == '/') {
                close(kat);
                kat = open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
            }
            continue;
        }
        if (sista) {
            if (del == "." || del == "..")
                break;
            strcpy(m->namn, del.c_str());
            m->finns = 1;
            m->st = s;
            m->kat = kat;
            return true;
        }
        if (!S_ISDIR(s.st_mode) || katalogKrav)
            break;
        const int ny = openat(kat, del.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(kat);
        kat = ny;
    }
    if (kat >= 0)
        close(kat);
    return false;
}

bool sammaFil(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// ==== [SECTION] The test stream of a full disk: fullSkriv, fullLas, fullSok, fullStang, felNu

// The bytes that still fit reach the temporary file, the rest fail as ENOSPC. Reading and
// seeking go to the file.
ssize_t fullSkriv(void* c, const char* buf, size_t n)
{
    safeFilStruct* s = static_cast<safeFilStruct*>(c);
    size_t klart = 0;
    while (klart < n && s->ryms > 0) {
        const size_t bit = n - klart < (size_t)s->ryms ? n - klart : (size_t)s->ryms;
        const ssize_t w = write(s->tmpFd, buf + klart, bit);
        if (w <= 0)
            return -1;
        klart += (size_t)w;
        s->ryms -= w;
    }
    if (klart == n)
        return (ssize_t)n;
    errno = ENOSPC;
    return klart > 0 ? (ssize_t)klart : -1;
}

ssize_t fullLas(void* c, char* buf, size_t n)
{
    return read(static_cast<safeFilStruct*>(c)->tmpFd, buf, n);
}

int fullSok(void* c, off64_t* pos, int varifran)
{
    const off64_t r = lseek64(static_cast<safeFilStruct*>(c)->tmpFd, *pos, varifran);
    if (r < 0)
        return -1;
    *pos = r;
    return 0;
}

int fullStang(void*) { return 0; }  // the slot keeps its file

// Whether this call of gCreateFile meets the test faults.
bool felNu()
{
    if (gSafeFileFull == 0 && gSafeFileNoCreate == 0)
        return false;
    if (gSafeFileSpare > 0) {
        gSafeFileSpare--;
        return false;
    }
    return true;
}

// ==== [SECTION] The new file: tmpNamnGe, skapaTmp, slapp, namnge, byt

// A fresh temporary name ".pxsave-" and six letters.
void tmpNamnGe(char* dst)
{
    static const char kTecken[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned raknare = 0;
    unsigned char slump[6];
    if (getrandom(slump, sizeof slump, GRND_NONBLOCK) != (ssize_t)sizeof slump) {
        const unsigned v = (unsigned)getpid() * 2654435761u ^ (unsigned)time(nullptr) ^
                           ++raknare * 40503u;
        for (int i = 0; i < 6; i++)
            slump[i] = (unsigned char)(v >> (i * 5));
    }
    strcpy(dst, ".pxsave-");
    for (int i = 0; i < 6; i++)
        dst[8 + i] = kTecken[slump[i] % (sizeof kTecken - 1)];
    dst[14] = '\0';
}

// The file for the new contents in the target's directory: unnamed where the file system
// can, so that a killed save leaves nothing; else under a temporary name.
int skapaTmp(safeFilStruct* s)
{
    // The unnamed file is given its name through /proc (or by a saver who may link any file).
    if (gSafeFileNamed == 0 && access("/proc/self/fd", X_OK) == 0) {
        const int fd = openat(s->katFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd >= 0)
            return fd;
    }
    for (int forsok = 0; forsok < 100; forsok++) {
        tmpNamnGe(s->tmpNamn);
        const int fd = openat(s->katFd, s->tmpNamn,
                              O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            s->namngiven = 1;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

// Frees the slot; the new file goes unless it has taken its place.
void slapp(safeFilStruct* s)
{
    if (s->namngiven)
        unlinkat(s->katFd, s->tmpNamn, 0);
    if (s->tmpFd >= 0)
        close(s->tmpFd);
    if (s->malFd >= 0)
        close(s->malFd);
    if (s->katFd >= 0)
        close(s->katFd);
    *s = {};
    s->tmpFd = s->katFd = s->malFd = -1;
}

// Links the unnamed file s->tmpFd in as namn of s->katFd.
int lankaIn(safeFilStruct* s, const char* namn)
{
    if (linkat(s->tmpFd, "", s->katFd, namn, AT_EMPTY_PATH) == 0)
        return 0;
    char proc[40];
    snprintf(proc, sizeof proc, "/proc/self/fd/%d", s->tmpFd);
    return linkat(AT_FDCWD, proc, s->katFd, namn, AT_SYMLINK_FOLLOW);
}

// The first half of taking the place, which may still fail without harm: the complete file
// gets a name beside the target (or, where there was none, the target's own), or the target
// of several names is opened and room for the new contents is set aside in it.
int namnge(safeFilStruct* s, bool slutNamn)
{
    if (s->satt == SATT_PA_PLATS) {
        s->malFd = openat(s->katFd, s->namn, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        if (s->malFd < 0 || fstat(s->malFd, &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_dev != s->dev || st.st_ino != s->ino)
            return 1;
        const off_t langd = lseek(s->tmpFd, 0, SEEK_END);
        if (langd < 0)
            return 1;
        // A file system that cannot set room aside is written all the same.
        if (langd > 0 && fallocate(s->malFd, FALLOC_FL_KEEP_SIZE, 0, langd) != 0 &&
            errno != EOPNOTSUPP && errno != ENOSYS)
            return 1;
        return 0;
    }
    if (s->namngiven)
        return 0;
    if (slutNamn && !s->finns && lankaIn(s, s->namn) == 0) {
        s->satt = SATT_INLANKAD;
        return 0;
    }
    for (int forsok = 0; forsok < 100; forsok++) {
        tmpNamnGe(s->tmpNamn);
        if (lankaIn(s, s->tmpNamn) == 0) {
            s->namngiven = 1;
            return 0;
        }
        if (errno != EEXIST)
            return 1;
    }
    return 1;
}

// The second half: the named file is renamed over the target, or the target of several names
// gets the new contents written into it. Frees the slot.
int byt(safeFilStruct* s)
{
    int ok = 1;
    if (s->satt == SATT_ERSATT) {
        ok = renameat(s->katFd, s->tmpNamn, s->katFd, s->namn) == 0;
        if (ok)
            s->namngiven = 0;
    } else if (s->satt == SATT_PA_PLATS) {
        char buf[65536];
        off_t pos = 0;
        for (;;) {
            const ssize_t n = pread(s->tmpFd, buf, sizeof buf, pos);
            if (n < 0)
                ok = 0;
            if (n <= 0)
                break;
            for (ssize_t gjort = 0; ok && gjort < n;) {
                const ssize_t w = pwrite(s->malFd, buf + gjort, (size_t)(n - gjort), pos + gjort);
                if (w <= 0)
                    ok = 0;
                else
                    gjort += w;
            }
            if (!ok)
                break;
            pos += n;
        }
        ok = ok && ftruncate(s->malFd, pos) == 0 && fsync(s->malFd) == 0;
    }
    // The directory holds the new name; flushing it makes the name last.
    if (ok && s->satt != SATT_PA_PLATS)
        fsync(s->katFd);
    slapp(s);
    return ok ? 0 : 1;
}

// ==== [SECTION] Standard input as a file: lasStdin

char* stdinData = nullptr;
size_t stdinLangd = 0;
int stdinLast = 0;  // 1 read, -1 too long or unreadable

FILE* lasStdin()
{
    if (stdinLast == 0) {
        stdinLast = -1;
        size_t kap = 65536;
        char* buf = static_cast<char*>(malloc(kap));
        size_t n = 0;
        while (buf != nullptr) {
            if (n == kap) {
                if ((long)kap > kMaxStdin) {
                    free(buf);
                    buf = nullptr;
                    break;
                }
                char* ny = static_cast<char*>(realloc(buf, kap * 2));
                if (ny == nullptr) {
                    free(buf);
                    buf = nullptr;
                    break;
                }
                buf = ny;
                kap *= 2;
            }
            const ssize_t r = read(STDIN_FILENO, buf + n, kap - n);
            if (r < 0 && errno == EINTR)
                continue;
            if (r < 0) {
                free(buf);
                buf = nullptr;
                break;
            }
            if (r == 0) {
                stdinData = buf;
                stdinLangd = n;
                stdinLast = 1;
                break;
            }
            n += (size_t)r;
        }
    }
    if (stdinLast != 1)
        return nullptr;
    static char tom[1];
    return fmemopen(stdinLangd > 0 ? stdinData : tom, stdinLangd, "rb");
}

// A straight stream on fd, writing only.
FILE* raktStream(safeFilStruct* s, int fd)
{
    FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (f == nullptr) {
        if (fd >= 0)
            close(fd);
        return nullptr;
    }
    s->aktiv = 1;
    s->satt = SATT_RAKT;
    s->f = f;
    return f;
}

}  // namespace

FILE* gCreateFile(const char* path)
{
    if (path == nullptr || path[0] == '\0' || strlen(path) >= PATH_MAX)
        return nullptr;
    const bool fel = felNu();
    if (fel && gSafeFileNoCreate != 0)
        return nullptr;
    int slot = 0;
    while (slot < kSafeFilAnt && safeFil[slot].aktiv)
        slot++;
    if (slot == kSafeFilAnt)
        return nullptr;
    safeFilStruct& s = safeFil[slot];
    s = {};
    s.tmpFd = s.katFd = s.malFd = -1;

    if (gSafeFileDirect != 0 && strcmp(path, "-") == 0)
        return raktStream(&s, fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0));

    malStruct m;
    const bool hittad = sokMal(path, &m);
    if (m.vagrad) {
        stangMal(&m);
        return nullptr;
    }
    // What the kernel itself finds there; a walk that ends elsewhere (a link of the kernel's
    // own, such as /proc/self/fd/1) is not followed for a replace.
    struct stat ks;
    const bool kFinns = stat(path, &ks) == 0;
    const int kFel = errno;
    const bool lika =
        hittad && (m.finns ? kFinns && sammaFil(ks, m.st) : !kFinns && kFel == ENOENT);
    if (kFinns && !S_ISREG(ks.st_mode)) {
        // A directory, or a named pipe, a device: the tool writes straight into the latter.
        int fd = -1;
        if (!S_ISDIR(ks.st_mode) && gSafeFileDirect != 0) {
            if (lika)
                fd = openat(m.kat, m.namn, O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
            else if (m.lankKat >= 0)
                fd = openat(m.lankKat, m.lankNamn, O_WRONLY | O_NOCTTY | O_CLOEXEC);
        }
        stangMal(&m);
        struct stat fs;
        if (fd >= 0 && (fstat(fd, &fs) != 0 || !sammaFil(fs, ks) || S_ISREG(fs.st_mode) ||
                        S_ISDIR(fs.st_mode))) {
            close(fd);
            fd = -1;
        }
        return fd >= 0 ? raktStream(&s, fd) : nullptr;
    }
    if (!lika || (m.finns && faccessat(m.kat, m.namn, W_OK, 0) != 0)) {
        stangMal(&m);
        return nullptr;
    }

    // The directory is kept open for the rename; readable when it may be, so that it can be
    // flushed.
    s.katFd = openat(m.kat, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (s.katFd < 0) {
        s.katFd = m.kat;
        m.kat = -1;
    }
    stangMal(&m);
    strcpy(s.namn, m.namn);
    s.finns = m.finns;
    s.dev = m.st.st_dev;
    s.ino = m.st.st_ino;
    s.satt = m.finns && m.st.st_nlink > 1 ? SATT_PA_PLATS : SATT_ERSATT;
    s.tmpFd = skapaTmp(&s);
    if (s.tmpFd < 0) {
        slapp(&s);
        return nullptr;
    }
    if (s.satt == SATT_ERSATT) {
        if (m.finns) {
            // Owner and group first: a change of owner clears the set-id bits of the mode.
            if (fchown(s.tmpFd, m.st.st_uid, m.st.st_gid) != 0 &&
                fchown(s.tmpFd, (uid_t)-1, m.st.st_gid) != 0) {
                // the saver keeps the new file
            }
            fchmod(s.tmpFd, m.st.st_mode & 07777);
        } else {
            const mode_t mask = umask(0);
            umask(mask);
            fchmod(s.tmpFd, 0666 & ~mask);
        }
    }

    FILE* f;
    if (fel && gSafeFileFull != 0) {
        s.ryms = gSafeFileFullAfter;
        s.testStream = 1;
        f = fopencookie(&s, "w+b", cookie_io_functions_t{fullLas, fullSkriv, fullSok, fullStang});
        // A buffer of one byte: the C library reports the write that meets the full disk as
        // short, which an unbuffered cookie stream does not.
        if (f != nullptr)
            setvbuf(f, s.testBuf, _IOFBF, sizeof s.testBuf);
    } else {
        // The stream has a descriptor of its own: closing it keeps the file for the rename.
        const int fd = fcntl(s.tmpFd, F_DUPFD_CLOEXEC, 0);
        f = fd >= 0 ? fdopen(fd, "w+b") : nullptr;
        if (f == nullptr && fd >= 0)
            close(fd);
    }
    if (f == nullptr) {
        slapp(&s);
        return nullptr;
    }
    s.aktiv = 1;
    s.f = f;
    return f;
}

int gCommitFile(FILE* f, int ok)
{
    int slot = 0;
    while (slot < kSafeFilAnt && (f == nullptr || safeFil[slot].f != f))
        slot++;
    if (slot == kSafeFilAnt) {
        if (f != nullptr)
            fclose(f);
        return 1;
    }
    safeFilStruct& s = safeFil[slot];
    // A write that failed on its way from the buffer leaves the stream's error flag even when
    // the writer saw its call succeed.
    if (ok && (fflush(f) != 0 || ferror(f)))
        ok = 0;
    if (s.satt == SATT_RAKT) {
        // What went out is out: a pipe or a device cannot take it back.
        if (fclose(f) != 0)
            ok = 0;
        slapp(&s);
        return ok ? 0 : 1;
    }
    if (ok && fsync(s.tmpFd) != 0)
        ok = 0;
    if (fclose(f) != 0)
        ok = 0;
    s.f = nullptr;
    if (!ok) {
        slapp(&s);
        return 1;
    }
    if (gSafeFileHold != 0) {
        s.vantar = 1;
        return 0;
    }
    if (namnge(&s, true) != 0) {
        slapp(&s);
        return 1;
    }
    return byt(&s);
}

int gSafeFileRelease(int ok)
{
    int fel = ok ? 0 : 1;
    for (safeFilStruct& s : safeFil)
        if (s.aktiv && s.vantar && fel == 0 && namnge(&s, false) != 0)
            fel = 1;
    for (safeFilStruct& s : safeFil) {
        if (!s.aktiv || !s.vantar)
            continue;
        if (fel != 0)
            slapp(&s);
        else if (byt(&s) != 0)
            fel = 1;
    }
    return fel;
}

FILE* gOpenFile(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return nullptr;
    if (gSafeFileDirect != 0 && strcmp(path, "-") == 0)
        return lasStdin();
    // Without O_NONBLOCK the open of a named pipe waits for a writer; what the name is shows
    // only once it is open.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
        close(fd);
        return nullptr;
    }
    FILE* f = fdopen(fd, "rb");
    if (f == nullptr)
        close(fd);
    return f;
}
