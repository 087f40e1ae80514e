// filhant — the file manager: the one file-selection panel in the left part of a work dialog.
// The list of the current directory (sub-directories first, then files matching a pattern)
// with its scroll bar, the drive buttons, the path line and the name field. Names and paths
// are kept in host form (UTF-8, "/"); the screen shows them in code page 437 (files/hostname).
// Entry points: gSetAutoExt, gInitFilhanterare, gReInitFilhanterare, gRitaFilhanterare,
// gRitaNyFilhanterare, gCheckFilhanterare, gCheckFilnamnOk, gLaddaFilhFil, gSparaFilhFil.
// Calls display/, ui/, common/, host/, edit/session (its directory is not offered).
#pragma once
#include <cstdint>

#include "files/hostname.h"
#include "ui/knapp.h"

constexpr int kFilhRader = 15;    // visible rows of the list
constexpr int kFilhLista = 45;    // entries held around the visible rows
constexpr int kFilhMaxAnt = 32766;  // most entries a directory offers
constexpr int kFilhEditLen = 17;  // characters of the name field

struct filListaStruct {
    uint8_t dirFlag : 1;      // 1 sub-directory, 0 file
    char name[kHostNamnLen];  // the host's name, UTF-8
};

struct filhantStruct {
    int antFiles;  // entries offered: sub-directories plus matching files
    int maxNr;     // largest top index: antFiles - 15, not below 0
    int loadNr;    // index of the entry in filLista[0]
    int topNr;     // index of the entry in the first visible row
    char filter[kHostNamnLen];  // pattern for the files ("*.PRJ"), host form
    int barYPos;   // top edge of the scroll thumb, 66..174
    filListaStruct filLista[kFilhLista];  // entries loadNr .. loadNr + 44
};

enum { FILH_UPP, FILH_NER, FILH_DRIVE_A, FILH_DRIVE_B, FILH_DRIVE_C, FILH_DRIVE_D, FILH_KNAPPAR };

extern filhantStruct filhant;              // the list state
// The chosen name, no directory, in host form: open it as it stands relative to the current
// directory, show it through gHostTillCP437.
extern char gFilhName[kHostNamnLen];
extern char autoExt[5];                    // extension given to a typed name without one
extern long filhOldClock;                  // clock last seen by the double-click timer
extern int filhDbClickCnt;                 // a double click is possible while above 0
extern int filhRetVal;                     // the result of the current poll
extern knappStruct filhKnapp[FILH_KNAPPAR];  // arrows and drive buttons
extern editStruct filhEdit[1];             // the name field

void gSetAutoExt(const char* ext);
// filter and fName in host form; the panel shows the current directory from the top.
void gInitFilhanterare(const char* filter, const char* fName);
void gReInitFilhanterare(const char* filter, const char* fName);
void gRitaFilhanterare();
void gRitaNyFilhanterare();
int gCheckFilhanterare();                  // 0 nothing, 1 file accepted, 2 Esc
// Before fName (host form) is written (typ 0, may overwrite after asking) or created new
// (typ 1) in the current directory; 0 = refused, with a message shown. medNamn: a second
// file that is written beside fName (a PX file's info file); the overwrite question then
// comes when either exists, and names both.
int gCheckFilnamnOk(const char* fName, int typ, const char* medNamn = nullptr);

// The steps of the import and export dialogs around a reader or a writer of gFilhName, whose
// name their messages show; both return the last result. gLaddaFilhFil: an empty name is
// message 526; otherwise the reader gives 0 or the number of the message that refuses the
// file, which is shown. gSparaFilhFil: the writer writes the screen rectangle x1..x2 x y1..y2
// (at most the window area, else 2) once with the pointer hidden (0, 1 cannot create, 2 a
// write came short), and again while the user answers its message (513, 514) "Nytt Försök".
int gLaddaFilhFil(int (*las)(const char* path));
int gSparaFilhFil(int (*skriv)(int x1, int y1, int x2, int y2), int x1, int y1, int x2, int y2);
