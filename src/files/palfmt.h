// palfmt — palettes of other programs beside the program's own PAL and RGB files: GIMP
// palettes (.gpl), JASC palettes (.pal as text), Adobe colour tables (.act) and hex lists
// (.hex). They carry colours only; the colour blocks, the current block and the background
// colour stay as they are.
// Entry points: gLoadGPL, gSaveGPL, gLoadJASC, gSaveJASC, gLoadACT, gSaveACT, gLoadHEX,
// gSaveHEX, gLoadPalFmt, gSavePalFmt, gPalFmtExt, gPalFmtFil, gPalFmtNamn.
// Calls display/mouse, palette/, files/safefile.
//
// Colours: an 8-bit component c becomes c >> 2 (as BMP import does), a palette component v is
// written as 4v + (v mod 4), so 63 becomes 255 (as BMP export does). A file of fewer than 256
// colours replaces that many entries from 0 and leaves the rest; of more, the first 256 are
// taken and the loader's caller tells the user (message PALFMT_KAPAD).
#pragma once

enum { PALFMT_INGET, PALFMT_GPL, PALFMT_JASC, PALFMT_ACT, PALFMT_HEX, PALFMT_ANTAL };

// The messages of the loaders beside 526 (no name), 506 (cannot open) and 517 (the file ends
// before its colours); PALFMT_KAPAD is the note after a palette that was cut.
enum {
    PALFMT_EJ_GPL = 540,       // the first line is not "GIMP Palette"
    PALFMT_EJ_JASC = 541,      // the first lines are not "JASC-PAL" and "0100"
    PALFMT_FEL_FARG = 542,     // a colour line is not three numbers 0..255
    PALFMT_FEL_HEX = 543,      // a line of a hex list is not rrggbb
    PALFMT_EJ_ACT = 544,       // a colour table is neither 768 nor 772 bytes long
    PALFMT_FEL_ANTAL = 545,    // the stated number of colours is 0, not a number or too large
    PALFMT_INGA_FARGER = 546,  // the file holds no colour at all
    PALFMT_OKANT = 547,        // a name whose extension names no palette format (dialogs)
    PALFMT_KAPAD = 548,        // information: more than 256 colours, the first 256 taken
};

// Loaders: the file fPath into the first colours of gPal and the display; 0 done, or the
// number of the message that refuses it, the palette then as it was. *antFarger (when not
// null) is the number of colours the file holds, above 256 when it was cut.
int gLoadGPL(const char* fPath, int* antFarger);
int gLoadJASC(const char* fPath, int* antFarger);
int gLoadACT(const char* fPath, int* antFarger);
int gLoadHEX(const char* fPath, int* antFarger);

// Writers: gPal[0 .. antFarger-1] (1..256) as a new version of fPath; 0 done, 1 cannot
// create, 2 a write came short (the previous file is kept either way).
int gSaveGPL(const char* fPath, int antFarger);   // GIMP's layout, "Index n" names, LF
int gSaveJASC(const char* fPath, int antFarger);  // "JASC-PAL", "0100", count, CR LF
int gSaveACT(const char* fPath, int antFarger);   // 768 bytes; fewer colours: 772 with count
int gSaveHEX(const char* fPath, int antFarger);   // rrggbb in lower case, LF

// The loader or writer of format fmt (PALFMT_GPL .. PALFMT_HEX); PALFMT_INGET refuses with
// PALFMT_OKANT (loader) or 1 (writer).
int gLoadPalFmt(int fmt, const char* fPath, int* antFarger);
int gSavePalFmt(int fmt, const char* fPath, int antFarger);

// The format a name's extension stands for, in any case: .gpl, .pal (JASC text), .act, .hex;
// PALFMT_INGET for any other. The writers' choice.
int gPalFmtExt(const char* namn);
// The format of the file path for reading: a first line "GIMP Palette" or "JASC-PAL" tells
// it whatever the name; otherwise the extension .gpl, .act or .hex. A .pal file whose first
// line is not "JASC-PAL" is the program's own PAL file (or a damaged one, which its own
// reader refuses) and gives PALFMT_INGET, like a file of any other name.
int gPalFmtFil(const char* path);

// The format's name for a person reading a terminal: "GIMP palette", "JASC palette",
// "Adobe colour table", "hex list"; "" for PALFMT_INGET.
const char* gPalFmtNamn(int fmt);
