// prjhant — the project manager: the list panel of the open project's boxes and objects, the
// box files (PX#####.KRT), the object file names and the list of objects marked for a PX file.
// Entry points: gFirstInitPrjhanterare, gInitNyPrjhanterare, gInitPrjhanterare,
// gReInitPrjhanterare, gRitaPrjhanterare, gRitaNyPrjhanterare, gCheckPrjhanterare,
// gGetKartongName, gPrevKartong, gBytKartong, gGetAntObjects, gSetPrjhPath, gCheckNameExist,
// gAddObject, gBeginObjectFile, gEndObjectFile, gRaderaObject, gRaderaObjectShown,
// gMarkToggelObj, gMarkShown, gUnMarkShown, gUnMarkAll. Calls display/, ui/, files/safefile,
// files/hostname, project/projekt, host/.
#pragma once
#include <cstdint>

#include "ui/knapp.h"

// Object types (the typ byte of an entry).
enum { PRJ_KARTONG = 0, PRJ_IMG = 1, PRJ_PXB = 2, PRJ_RGB = 3, PRJ_PAL = 4, PRJ_TYPER = 5 };
constexpr uint8_t kPrjIngenTyp = 0xFF;  // a typed name, not yet looked up

constexpr int kPrjhMaxObj = 300;     // entries a box holds; marks at most
constexpr int kPrjhRader = 15;       // visible rows of the list
constexpr int kPrjhMaxDjup = 16;     // box levels below the root
constexpr int kPrjhEditLen = 34;     // characters of the name field
constexpr int kPrjhPathLen = 96;     // bytes of gPrjhPath: directory (80) + PX#####.EXT
constexpr int kObjectRecLen = 20;    // bytes of one box-file record

// One list entry, in memory. On disk it is a 20-byte record: name (17 bytes, zero-terminated),
// typ (1 byte), nr (2 bytes, little-endian); packObject/unpackObject convert byte by byte.
struct objectStruct {
    char name[17];  // up to 16 characters of code page 437, never empty, never a backslash
    uint8_t typ;    // PRJ_KARTONG .. PRJ_PAL, or kPrjIngenTyp
    uint16_t nr;    // the number in the entry's file name
};

// The list state of the current box.
struct prjhStruct {
    int maxNr;       // largest top index: antShown - 15, not below 0
    int topNr;       // index into showLista of the first visible row
    int antShown;    // entries shown
    int barYPos;     // top edge of the scroll thumb, 66..174
    int antObjects;  // entries of the current box
    unsigned int showLista[kPrjhMaxObj];     // indices into objectLista, in display order
    objectStruct objectLista[kPrjhMaxObj];   // the box's entries, in box-file order
};

// One level of the way from the root box to the current box.
struct kartongPathStruct {
    char name[17];  // the box entered here, spelled as clicked or typed
    uint16_t plac;  // number of the box that was current before
};

enum { PRJH_UPP, PRJH_NER, PRJH_FILT_IMG, PRJH_FILT_PXB, PRJH_FILT_RGB, PRJH_FILT_PAL,
       PRJH_FOREG, PRJH_NY_KARTONG, PRJH_KNAPPAR };

extern char typExt[PRJ_TYPER][4];          // file extension per type: "KRT", "IMG", ...
extern char gPrjTyperTxt[PRJ_TYPER][11];   // type text per type: "Kartong", "BGI-Image", ...
extern prjhStruct prjh;                    // the list state
extern kartongPathStruct kartongPath[kPrjhMaxDjup];  // the way down to the current box
extern int antKartongPath;                 // levels in use (0 = at the root)
extern uint16_t gKartongNr;                // number of the current box (root 0)
extern objectStruct gPrjhObject;           // the object named in the name field
extern char gPrjhPath[kPrjhPathLen];        // host file name set by gSetPrjhPath
extern objectStruct objMarkList[kPrjhMaxObj];  // marked objects, in marking order
extern int antObjMark;                     // marks in use
extern int gAntObjShown;                   // shown entries that are objects
extern long prjhOldClock;                  // clock last seen by the double-click timer
extern int prjhDbClickCnt;                 // a double click is possible while above 0
extern int prjhRetVal;                     // the result of the current poll
extern knappStruct prjhKnapp[PRJH_KNAPPAR];  // arrows, filters, "Föregående", "Ny Kartong"
extern editStruct prjhEdit[1];             // the name field

// A 20-byte box-file record from / into an entry (name bytes after its zero copied as held).
void packObject(uint8_t* rec, const objectStruct* obj);
void unpackObject(objectStruct* obj, const uint8_t* rec);

void gFirstInitPrjhanterare();  // once at start: the manager's state for the run
void gInitNyPrjhanterare();     // a project was opened or created: root box, no marks
void gInitPrjhanterare(objectStruct objInfo);    // start of an object dialog; draws nothing
void gReInitPrjhanterare(objectStruct objInfo);  // after the box changed; keeps the scroll
void gRitaPrjhanterare();       // the whole panel
void gRitaNyPrjhanterare();     // rows, arrows, thumb and path line
int gCheckPrjhanterare();       // 0 nothing, 1 object accepted by double click, 2 Esc, 3 F
void gGetKartongName(char* name);   // the current box's name, "" at the root (17 bytes)
void gPrevKartong();                // up one level
int gBytKartong(const char* path);  // enter boxes by a path of names; 0 done, 1 refused
int gGetAntObjects();               // reads the current box again: its entry count
void gSetPrjhPath(objectStruct obj);  // gPrjhPath = the object's file name
int gCheckNameExist();              // looks gPrjhObject up by name and completes it; 1 found
// Adds gPrjhObject (name, typ set) to the current box, as the box file now holds it. A box is
// added at once (its empty box file, then its entry). An object is prepared only: name, the
// overwrite warning, a number (nr and gPrjhPath); its file is written between
// gBeginObjectFile and gEndObjectFile, which then gives it its entry. 0, -1 overwrite
// refused, 1 no free number, 2 box file not written, 3 box full, 4 backslash in name, 5 empty.
int gAddObject();
// Before the prepared object's file is written: the project is locked against the other
// programs that have it open, and a new object gets the first number that no entry and no file
// of the project holds; its file is created there, empty and exclusively (gPrjhPath). 0 (the
// lock is held until gEndObjectFile), 1 no free number, 2 the file cannot be created.
int gBeginObjectFile();
// After it: a written file gets its entry in the box file, re-read so that what others added
// stays; a new object's file that was not written or got no entry is removed. The lock goes.
// 0, 2 box file not written, 3 box full.
int gEndObjectFile(int written);
// Removes gPrjhObject's entry (by type, number and name) from the box file, and the entry's
// file unless another entry of the project names it: 0, 1 create, 2 write, 3 none, 4 a box
// that is not empty.
int gRaderaObject();
int gRaderaObjectShown();   // removes the shown objects and their files: 0, 1, 2
int gMarkToggelObj();       // 1 when a message was shown
int gMarkShown();           // 1 when a message was shown
void gUnMarkShown();
void gUnMarkAll();
