// What the program asks of the C library that Emscripten's declares but does not have: random
// bytes through getrandom (the page's crypto source, as getentropy gives it) and fallocate,
// which its file systems cannot do (the safe writer then writes without setting room aside).
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

extern "C" ssize_t getrandom(void* buf, size_t len, unsigned /*flags*/) {
    if (len > 256) len = 256;  // getentropy's limit; a short read is the caller's to handle
    return getentropy(buf, len) == 0 ? ssize_t(len) : -1;
}

extern "C" int fallocate(int /*fd*/, int /*mode*/, off_t /*offset*/, off_t /*len*/) {
    errno = EOPNOTSUPP;
    return -1;
}
