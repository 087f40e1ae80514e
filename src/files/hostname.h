// hostname — file names between the host's file system (UTF-8) and the program's text (code
// page 437). Names and paths are kept in memory in host form; what is drawn on the screen or
// typed by the user is code page 437 and is converted here, at the file-system boundary.
// Entry points: gCP437TillHost, gHostTillCP437, gKortaNamn. Calls host/keymap (the code page).
#pragma once

constexpr int kHostNamnLen = 256;   // bytes of a buffer for one host name, NUL included
constexpr int kHostPathLen = 4096;  // bytes of a buffer for a host path, NUL included

// Code page 437 text to a UTF-8 host name in dst (dstLen bytes, NUL included). A character
// that does not fit is dropped whole. Returns 0, or 1 when the text was cut short.
int gCP437TillHost(char* dst, int dstLen, const char* src);

// A UTF-8 host name to code page 437 for the screen: a character that code page 437 lacks,
// and a byte that is not valid UTF-8, become "?". Returns 0, or 1 when cut short.
int gHostTillCP437(char* dst, int dstLen, const char* src);

// Shortens code page 437 text in place to at most maxLen characters, the last one "~".
void gKortaNamn(char* text, int maxLen);
