// safefile — how every writer of the program replaces a file: the new contents go to a
// temporary file beside the target, which takes the target's name only once it has been
// written, flushed to the disk and closed. A failed save leaves the previous file as it was
// and no partial file behind; and how every reader opens one that is a file at all.
// Entry points: gCreateFile, gCommitFile, gOpenFile. Calls the C library.
//
// Use:   FILE* f = gCreateFile(path);          // none -> "cannot create" (result 1)
//        int ok = fwrite(...) == n && ...;     // stop at the first short write if you like
//        if (gCommitFile(f, ok) != 0) ...      // -> "short write" (result 2)
#pragma once
#include <cstdio>

// Opens a read/write binary stream ("w+b") for a new version of the file path. Returns none
// when the file could not be created: the directory is not writable, path is a directory, or
// an existing file may not be written.
FILE* gCreateFile(const char* path);

// Opens the file path for reading ("rb"), if it is a regular file. Returns none otherwise: a
// named pipe or a device typed as the name would make a reader wait, or read, for ever.
FILE* gOpenFile(const char* path);

// Ends a stream from gCreateFile. With ok non-zero and every byte flushed to the disk and the
// stream closed, the new file replaces path (0 is returned). Otherwise, or with ok 0, the new
// file is removed, path stays as it was, and 1 is returned. The stream is closed either way.
int gCommitFile(FILE* f, int ok);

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
