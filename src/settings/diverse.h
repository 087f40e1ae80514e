// diverse — the settings menu "Diverse": options, configuration files, the about dialog.
// Entry points: gFirstInitDiverseThings, gInitDiverseThings, gCheckDiverseThings, gCheckDiverseKeyb.
// Calls display/, ui/, files/filhant, palette/, edit/ (outline, undo), settings/config, shell/.
#pragma once
#include <cstdint>

#include "files/hostname.h"

// PX-Bitmap save options: the extra header and the scan order 0..3.
struct PXBitmapStruct {
    uint8_t header : 1;
    uint8_t typ : 2;
    uint8_t : 5;
};

// The option bits, 3 bytes as stored: a little-endian word of flags and the PX-Bitmap byte.
struct optionsStruct {
    uint8_t autoSaveCfg : 1;   // save the configuration at exit
    uint8_t autoSavePrj : 1;   // save the open project at exit
    uint8_t closeWinWarn : 1;  // confirm closing a window
    uint8_t importWarn : 1;    // confirm a BMP import
    uint8_t getPalWarn : 1;    // confirm loading a palette
    uint8_t avslutaWarn : 1;   // confirm leaving the program
    uint8_t getCfgWarn : 1;    // confirm loading a configuration
    uint8_t openPrjWarn : 1;   // confirm opening a project
    uint8_t textFil : 2;       // text dialect: 0 text, 1 C, 2 Pascal, 3 assembler
    uint8_t : 6;
    PXBitmapStruct PXBitmap;
};
static_assert(sizeof(optionsStruct) == 3, "the options are stored as 3 bytes");

extern optionsStruct gOptions;  // the option bits in force
// The configuration file last loaded or saved through the menu, host form; empty at start.
extern char configName[kHostNamnLen];

void gFirstInitDiverseThings();          // once at start
void gInitDiverseThings();               // the menu becomes current: draws its buttons
void gCheckDiverseThings();              // each pass: polls its buttons
void gCheckDiverseKeyb(int ext, int ch); // each key: its hot keys, either case
