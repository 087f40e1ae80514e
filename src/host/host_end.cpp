// host_end — the program ended from outside: SIGTERM, SIGINT and SIGHUP (a logout, kill, a
// service stop, a closed terminal), and a display whose connection is lost. Either way the
// program's hook does the exit work that needs no answer, without a question that nobody
// would be there to answer.
// Entry points: hostSetTerminateHook; hostCheckTerminate, hostTerminatePending and
// hostDisplayLost for the other files of the host layer. Calls host.cpp (hostDropBackend).
#include "host/host_internal.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

// [SECTION] State

static volatile sig_atomic_t endSignal;  // the terminating signal that came, 0 none
static void (*endHook)(int status);      // the program's exit work; it ends the process
static bool endRunning;                  // the exit work has begun
static bool endExiting;                  // the process is running its exit handlers

// [SECTION] Signals

// Only a flag: the exit work runs at the next poll, in the program's own flow.
static void onTerminateSignal(int sig) { endSignal = sig; }

static void markExiting() { endExiting = true; }

void hostSetTerminateHook(void (*hook)(int status)) {
    endHook = hook;
    // Handlers registered with atexit run last first: this one before the program's own.
    static bool registered;
    if (!registered) std::atexit(markExiting);
    registered = true;
    struct sigaction sa = {};
    sa.sa_handler = onTerminateSignal;
    sigemptyset(&sa.sa_mask);
    // A second signal ends the process at once, should the exit work itself hang.
    sa.sa_flags = SA_RESETHAND;
    const int signaler[] = {SIGTERM, SIGINT, SIGHUP};
    for (int sig : signaler) sigaction(sig, &sa, nullptr);
}

bool hostTerminatePending() { return endSignal != 0; }

[[noreturn]] static void endNow(int status) {
    endRunning = true;
    if (endHook) endHook(status);
    std::exit(status);
}

void hostCheckTerminate() {
    // Polls made by the exit work or the exit handlers must not start it again.
    if (endSignal == 0 || endRunning || endExiting) return;
    endNow(128 + endSignal);
}

// [SECTION] Lost display

void hostDisplayLost() {
    hostDropBackend();
    std::fputs("pixora: the connection to the display was lost\n", stderr);
    // Already on the way out, the exit handlers may not be run a second time.
    if (endRunning || endExiting) {
        std::fflush(nullptr);
        _exit(1);
    }
    endNow(1);
}
