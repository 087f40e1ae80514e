// session — the program's session directory: the windows' swap records kept as named files
// that a clean end removes and a kill, a crash or a lost display leaves for the next start to
// bring back. Knows directories, files and the index; the windows themselves are edit/window's.
// Entry points: gStartSession, gSessionSkrivPost, gSessionOppnaPost, gSessionTaBortPost,
// gSessionSkrivIndex, gGeUppSession, gSlutaSession, gBehallSession, gArSessionernasKatalog.
// Calls files/safefile, files/hostname, ui/dialog.
//
// Under the base directory (beside PX.CFG, or the user's state directory; shell chooses) each
// running program has a directory session-<n>/ of its own:
//   PX.LCK        locked with flock for as long as the program runs: a session whose lock is
//                 free belongs to a program that died
//   PX.IDX        the index, a text file: "PXSES", "antal N", "aktuellt L", then one line
//                 per window "L PX#####.SWP" (L its letter A..L)
//   PX#####.SWP   one window's swap record (70186 bytes), each written through the safe
//                 replace, so a record on disk is always a whole one
// A new directory is made as a hidden ".ny-XXXXXX", locked, and then renamed to the first free
// session-<n>, so another program never sees one that is not locked yet.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int kSessionMaxFonster = 12;  // windows A-L

struct sessionIndexStruct {
    uint8_t antal;                        // windows 0..12
    uint8_t aktuell;                      // the current window, below antal (0 when none)
    int32_t nr[kSessionMaxFonster];       // per window its record file PX#####.SWP, 1..99999
};

extern char gSessionDir[4160];            // this run's session directory ending with "/";
                                          // "" when recovery is off
extern sessionIndexStruct gSessionHamtad; // the windows of the session brought back at start

// At start, once the screen is shown: removes sessions older than 30 days and unusable
// leftovers, asks whether to bring back the pictures of a session that ended without being
// closed ("Avbryt" keeps it, "Radera" removes it, "Hämta" takes it over and fills
// gSessionHamtad), and otherwise makes a session of this program's own. bas is the directory
// of the sessions, ending with "/". Returns 1 when recovery is on; 0 when no session could be
// made, which is told once.
int gStartSession(const char* bas);

// Whether the entry namn (inode ino) of the open directory dirFd is the directory of the
// sessions, which is the program's own and is not offered in the file manager: a picture
// saved into it would be left behind there, or a session taken away from under the program.
bool gArSessionernasKatalog(int dirFd, const char* namn, uint64_t ino);

// Record file nr gets the kSwapRecordSize bytes of post through the safe replace. Returns a
// read/write stream on the new file, or none when it failed (the previous file, if any, is as
// it was).
FILE* gSessionSkrivPost(int32_t nr, const uint8_t* post);
// A read/write stream on record file nr as it is, or none.
FILE* gSessionOppnaPost(int32_t nr);
// Record file nr goes.
void gSessionTaBortPost(int32_t nr);
// The index through the safe replace. Returns 0 when it was written.
int gSessionSkrivIndex(const sessionIndexStruct* ix);

// Recovery ends for this run: the session's names are removed (open streams on its records
// live on as anonymous files), and the user is told once.
void gGeUppSession();

// The two ends of a run. gSlutaSession is the normal, confirmed end: the session directory and
// everything in it are removed. gBehallSession is every other end (a signal, a lost display, a
// fatal screen): the files stay as they are and the lock is given up, so the next start offers
// to bring the pictures back. Either may be called more than once; after the first nothing is
// left to do.
void gSlutaSession();
void gBehallSession();
