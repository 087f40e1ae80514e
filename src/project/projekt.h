// projekt — the project menu "Projekt" and the project file (PXPRJ, the record, the
// configuration block): creating, opening, saving and closing the one open project, and the
// object dialogs that move clips and palettes between the editor and the open project.
// Entry points: gFirstInitProjektThings, gInitProjektThings, gCheckProjektThings,
// gCheckProjektKeyb, gSaveSlutProjekt, gSaveSlutProjektTyst, gEnDisProjektClip; the record
// gProjekt.
// Calls display/, ui/, palette/, edit/, files/, settings/config, project/prjhant, project/pxfil.
#pragma once
#include <cstdint>

#include "files/hostname.h"
#include "project/prjhant.h"
#include "ui/knapp.h"

// The open project, stored byte for byte (126 bytes) after the five letters "PXPRJ".
struct __attribute__((packed)) projektStruct {
    char name[17];       // display name, up to 16 characters (code page 437)
    char fName[13];      // the project file's name, without directory (host form)
    char path[81];       // the project directory in host form, ending with "/"
    uint8_t filter[4];   // project manager's list filter per object type 1..4: 1 show, 0 hide
    uint16_t nextNr[5];  // next number to try: [0] boxes, [1] IMG, [2] PXB, [3] RGB, [4] PAL
    uint8_t projekt : 1; // 1 while a project is open
    uint8_t : 7;
};
static_assert(sizeof(projektStruct) == 126, "the project record is 126 bytes on disk");

constexpr int kPrjHeadLen = 5;                        // "PXPRJ"
constexpr int kPrjFilLen = kPrjHeadLen + 126 + 8418;  // the whole file, 8549 bytes
constexpr int kPrjMenyNr = 1;                         // the menu's number in the main menu

// The menu's buttons, in the order of their table.
enum { PRJ_OPPNA, PRJ_STANG, PRJ_NYTT, PRJ_RADERA_OBJ, PRJ_HAMTA_OBJ, PRJ_SPARA_URKLIPP,
       PRJ_SPARA_PALETT, PRJ_SKAPA_PXFIL, PRJ_KNAPPAR };

extern projektStruct gProjekt;                 // the open project (projekt = 0: none)
// The file the open project was opened from or created as, with its directory: the one file
// that saving the project writes.
extern char gProjektFil[kHostPathLen];
extern objectStruct vldObj;                    // the object fetched or saved last; typ 0xFF none
extern char PXFilName[kHostNamnLen];           // the PX file written last, host form
extern knappStruct projektKnapp[PRJ_KNAPPAR];  // the eight buttons of the menu panel

void gFirstInitProjektThings();          // once at start
void gInitProjektThings();               // the menu becomes current: draws its buttons
void gCheckProjektThings();              // each pass: polls its buttons
void gCheckProjektKeyb(int ext, int ch); // each key: its hot keys, either case

// At exit with autoSavePrj: saves the open project; 0 = the exit may go on, else stay.
int gSaveSlutProjekt();
// The same save when there is nobody to ask: tried once, no dialog, nothing drawn. 0 saved or
// no project open, else the number of the message a dialog would have shown (1612, 1613).
int gSaveSlutProjektTyst();

// Whether a clip image exists (1) or not (0): "Spara Urklipp" follows it while a project is open.
void gEnDisProjektClip(int enable);

// Runs button nr as if it had been clicked; a disabled button does nothing.
void doProjektKnapp(int nr);

// Writes the project file gProjektFil; valTyp chooses the failure question: 0 "Avbryt" /
// "Nytt Försök", 1 and 2 also "Fortsätt" / "Avsluta" (result 0 without saving). 0 saved,
// 1 cannot be created, 2 not completely written.
int saveProjekt(int valTyp);
// Reads the project file gFilhName of the current directory into gProjekt and the settings,
// and makes it gProjektFil, with a message on failure: 0, or the message number (1608, 1609,
// 1610, 1632, 1633, 1634: a file name too long for the record).
int loadProjekt();
// The reading alone, without messages or display: the file's record into prj and its settings
// applied. A record whose file name is not a plain name of at most 12 characters, or whose
// directory is not absolute, is damaged (1610). prj takes the name of the file fName (when it
// fits) and, where its directory does not exist, that file's directory. 0, or the message
// number. Nothing changes on failure.
int lasProjektFil(const char* fName, projektStruct* prj);
