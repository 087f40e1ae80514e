// Preloaded into a program under test (LD_PRELOAD) to kill a save at a known point: the
// process kills itself the first time it asks for a file to be flushed to the disk, which a
// save does once the new contents are complete and before they take the old file's place.
#include <signal.h>
#include <unistd.h>

extern "C" int fsync(int)
{
    kill(getpid(), SIGKILL);
    return -1;
}
