// oppna — pictures that come from outside the program: the files named on its command line
// and those dropped on its window, each opened in an image window of its own exactly as the
// file menu would bring it in: a BMP or PNG file imported, an IMG or PXB file fetched as the
// clip and pasted at the window's top-left corner.
// Entry point: gOpenFiles. Calls display/, ui/dialog, palette/, edit/ (windows, clip, undo,
// view), files/ (bmp, png, disk, arkiv, hostname), tools/ritval (the paste method).
#pragma once

// Opens each of the n files (host paths, relative to the current directory) in a window: the
// current one while it is empty (nothing but colour 0), else a new one after the last. The
// kind of picture is told by the file's first bytes, else by its extension. A refused file is
// told with the program's numbered message, the same one the file menu gives, and the next
// file follows; when all twelve windows are in use (message 533), or the user keeps the
// current window, the remaining files are not opened. Returns how many were opened.
int gOpenFiles(int n, const char* const* filer);
