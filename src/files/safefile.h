// safefile — how every writer of the program replaces a file: the new contents go to a
// temporary file beside the target, which takes the target's place only once it has been
// written, flushed to the disk and closed. A failed or killed save leaves the previous file as
// it was and nothing behind; and how every reader opens one that is a file at all.
// Entry points: gCreateFile, gCommitFile, gOpenFile, gSafeFileRelease. Calls the C library.
//
// Use:   FILE* f = gCreateFile(path);          // none -> "cannot create" (result 1)
//        int ok = fwrite(...) == n && ...;     // stop at the first short write if you like
//        if (gCommitFile(f, ok) != 0) ...      // -> "short write" (result 2)
#pragma once
#include <cstdio>

// Opens a read/write binary stream ("w+b") for a new version of the file path. Returns none
// when the file could not be created: the directory is not writable, path is a directory or
// an existing file that is not a regular one (a named pipe, a device), an existing file may
// not be written, or the way to it goes through a symbolic link that the saver may not follow
// (in a directory that everyone may write to and that is sticky, such as /tmp, only a link of
// the saver's own or of the directory's owner is followed, as the kernel's protection of such
// links has it).
// The new file gets the owner, group and mode of the one it replaces where the saver may set
// them. A file with more than one name (hard links) keeps its place: the new contents are
// written into it once they are complete in the temporary file, so that every name sees them.
FILE* gCreateFile(const char* path);

// Opens the file path for reading ("rb"), if it is a regular file. Returns none otherwise: a
// named pipe or a device typed as the name would make a reader wait, or read, for ever.
FILE* gOpenFile(const char* path);

// Ends a stream from gCreateFile. With ok non-zero and every byte flushed to the disk and the
// stream closed, the new file replaces path (0 is returned). Otherwise, or with ok 0, the new
// file is thrown away, path stays as it was, and 1 is returned. The stream is closed either
// way.
int gCommitFile(FILE* f, int ok);

// Non-zero: gCommitFile keeps each complete new file waiting (it returns 0) until
// gSafeFileRelease, so that a writer of several files replaces all of them or none.
extern int gSafeFileHold;
// The files kept waiting take their places (ok non-zero), or are thrown away (ok 0). With ok,
// each is first given a name beside its target and only then are the targets replaced, so that
// a full disk replaces none of them. 0 when every one took its place.
int gSafeFileRelease(int ok);

// The command-line tool's rules: "-" is standard input for gOpenFile (read once, whole) and
// standard output for gCreateFile; and gCreateFile writes straight into an existing target
// that is not a regular file or a directory (a named pipe, a device, the terminal), as such
// tools do. 0 in the program, whose dialogs refuse those.
extern int gSafeFileDirect;

// Tests only: non-zero makes the streams that gCreateFile hands out write as to a full
// device once gSafeFileFullAfter bytes have reached the file (0: the first write comes
// short); the write that crosses the limit comes short.
extern int gSafeFileFull;
extern long gSafeFileFullAfter;
// Tests only: non-zero makes gCreateFile fail, as on a locked disk.
extern int gSafeFileNoCreate;
// Tests only: the two faults above spare this many calls of gCreateFile first (a writer of two
// files whose second one fails); each call counts it down.
extern int gSafeFileSpare;
// Tests only: non-zero makes gCreateFile use a named temporary file, as on a file system that
// has no unnamed ones.
extern int gSafeFileNamed;
