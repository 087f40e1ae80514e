// safefile — replacing a file safely: a temporary file beside the target is written, flushed
// to the disk, closed and only then renamed over the target; on any failure it is removed.
// Owns gCreateFile, gCommitFile, gSafeFileFull. Calls the C library and POSIX only.
#include "files/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

#include "files/hostname.h"

int gSafeFileFull = 0;

namespace {

constexpr int kSafeFilAnt = 8;  // streams open at the same time; the writers need one or two

struct safeFilStruct {
    FILE* f;                      // the stream handed out, none when the slot is free
    int fd;                       // the temporary file when f writes elsewhere (tests), else -1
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

}  // namespace

FILE* gCreateFile(const char* path)
{
    if (path == nullptr || path[0] == '\0' || strlen(path) >= (size_t)kHostPathLen)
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
    if (gSafeFileFull != 0) {
        f = fopen("/dev/full", "w+b");
        if (f != nullptr)
            setvbuf(f, nullptr, _IONBF, 0);
        s.fd = fd;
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
    if (ok && fflush(f) != 0)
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
