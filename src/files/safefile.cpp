// safefile — replacing a file safely: a temporary file beside the target is written, flushed
// to the disk, closed and only then renamed over the target; on any failure it is removed.
// Readers open through gOpenFile, which takes regular files only. Owns gCreateFile,
// gCommitFile, gOpenFile and the test faults gSafeFileFull, gSafeFileFullAfter,
// gSafeFileNoCreate, gSafeFileSpare. Calls the C library (and its cookie streams) and POSIX.
#include "files/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "files/hostname.h"

int gSafeFileFull = 0;
long gSafeFileFullAfter = 0;
int gSafeFileNoCreate = 0;
int gSafeFileSpare = 0;

namespace {

constexpr int kSafeFilAnt = 8;  // streams open at the same time; the writers need one or two

struct safeFilStruct {
    FILE* f;                      // the stream handed out, none when the slot is free
    int fd;                       // the temporary file behind a test stream, else -1
    long ryms;                    // test stream: bytes the "disk" still takes
    char testBuf[1];              // test stream: its buffer, one byte
    char tmpPath[kHostPathLen];   // the temporary file
    char path[kHostPathLen];      // the file it replaces
};

safeFilStruct safeFil[kSafeFilAnt];

// The directory part of path with its trailing "/" ("" for a bare name) into dst.
void kopieraKatalog(char* dst, const char* path)
{
    const char* snedstreck = strrchr(path, '/');
    const size_t n = snedstreck == nullptr ? 0 : (size_t)(snedstreck - path) + 1;
    memcpy(dst, path, n);
    dst[n] = '\0';
}

// The directory entry of a rename lives in the directory; flushing it makes the new name last.
void syncKatalog(const char* path)
{
    char katalog[kHostPathLen];
    kopieraKatalog(katalog, path);
    const int fd = open(katalog[0] != '\0' ? katalog : ".", O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// The test stream of a full disk: the bytes that still fit reach the temporary file, the
// rest fail as ENOSPC. Reading and seeking go to the file.
ssize_t fullSkriv(void* c, const char* buf, size_t n)
{
    safeFilStruct* s = static_cast<safeFilStruct*>(c);
    size_t klart = 0;
    while (klart < n && s->ryms > 0) {
        const size_t bit = n - klart < (size_t)s->ryms ? n - klart : (size_t)s->ryms;
        const ssize_t w = write(s->fd, buf + klart, bit);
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
    return read(static_cast<safeFilStruct*>(c)->fd, buf, n);
}

int fullSok(void* c, off64_t* pos, int varifran)
{
    const off64_t r = lseek64(static_cast<safeFilStruct*>(c)->fd, *pos, varifran);
    if (r < 0)
        return -1;
    *pos = r;
    return 0;
}

int fullStang(void*) { return 0; }  // gCommitFile closes the file itself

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

}  // namespace

FILE* gCreateFile(const char* path)
{
    if (path == nullptr || path[0] == '\0' || strlen(path) >= (size_t)kHostPathLen)
        return nullptr;
    const bool fel = felNu();
    if (fel && gSafeFileNoCreate != 0)
        return nullptr;
    int slot = 0;
    while (slot < kSafeFilAnt && safeFil[slot].f != nullptr)
        slot++;
    if (slot == kSafeFilAnt)
        return nullptr;
    safeFilStruct& s = safeFil[slot];

    // A link is followed, so that the file it names gets the new contents.
    struct stat st;
    char upplost[PATH_MAX];
    const char* mal = path;
    if (lstat(path, &st) == 0 && S_ISLNK(st.st_mode) && realpath(path, upplost) != nullptr &&
        strlen(upplost) < (size_t)kHostPathLen)
        mal = upplost;
    mode_t mode;
    if (stat(mal, &st) == 0) {
        if (S_ISDIR(st.st_mode) || access(mal, W_OK) != 0)
            return nullptr;
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    strcpy(s.path, mal);

    char katalog[kHostPathLen];
    kopieraKatalog(katalog, mal);
    static const char kMall[] = ".pxsave-XXXXXX";
    if (strlen(katalog) + sizeof kMall > sizeof s.tmpPath)
        return nullptr;
    strcpy(s.tmpPath, katalog);
    strcat(s.tmpPath, kMall);
    const int fd = mkstemp(s.tmpPath);
    if (fd < 0)
        return nullptr;
    fchmod(fd, mode);

    FILE* f;
    if (fel && gSafeFileFull != 0) {
        s.fd = fd;
        s.ryms = gSafeFileFullAfter;
        f = fopencookie(&s, "w+b", cookie_io_functions_t{fullLas, fullSkriv, fullSok, fullStang});
        // A buffer of one byte: the C library reports the write that meets the full disk as
        // short, which an unbuffered cookie stream does not.
        if (f != nullptr)
            setvbuf(f, s.testBuf, _IOFBF, sizeof s.testBuf);
    } else {
        f = fdopen(fd, "w+b");
        s.fd = -1;
    }
    if (f == nullptr) {
        close(fd);
        unlink(s.tmpPath);
        return nullptr;
    }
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
    if (ok && fsync(s.fd >= 0 ? s.fd : fileno(f)) != 0)
        ok = 0;
    if (fclose(f) != 0)
        ok = 0;
    if (s.fd >= 0)
        close(s.fd);
    if (ok && rename(s.tmpPath, s.path) != 0)
        ok = 0;
    if (ok)
        syncKatalog(s.path);
    else
        unlink(s.tmpPath);
    s.f = nullptr;
    s.fd = -1;
    return ok ? 0 : 1;
}

FILE* gOpenFile(const char* path)
{
    if (path == nullptr || path[0] == '\0')
        return nullptr;
    // Without O_NONBLOCK the open of a named pipe waits for a writer; what the name is shows
    // only once it is open.
    const int fd = open(path, O_RDONLY | O_NONBLOCK);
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
