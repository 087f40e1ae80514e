// config — the configuration block (palette, colour blocks, mouse-button colours, background
// colour, tool records, options) on streams, and PX.CFG beside the program at start and exit.
// Owns the option bits gOptions, which the file formats and the dialogs read and the settings
// menu sets. Entry points: gSaveConfig, gLoadConfig, gPackConfig, gUnpackConfig,
// gSetStartConfig, gLoadStartConfig, gSaveSlutConfig, gSaveSlutConfigTyst. Calls palette/,
// tools/ritval, ui/dialog, files/safefile, common/misc (gCfgPath, gProgPath, gMakeCfgDir).
#pragma once
#include <cstdint>
#include <cstdio>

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

// The block: 8418 bytes, no magic, little-endian, the parts in this order.
constexpr int kCfgPal = 0;         // 256 colours r, g, b
constexpr int kCfgBlock = 768;     // 16 blocks of 258 bytes: 16-bit antPal, 256 colNr
constexpr int kCfgBlockBytes = 258;
constexpr int kCfgAntBlock = 4896; // number of blocks
constexpr int kCfgBlockNr = 4897;  // current block
constexpr int kCfgPalBtn = 4898;   // three 16-bit signed mouse-button colours
constexpr int kCfgBCol = 4904;     // background colour
constexpr int kCfgRitval = 4906;   // the six tool records, gPackRitval's layout
constexpr int kCfgOptions = 8415;  // the option word and the PX-Bitmap byte
constexpr int kConfigBytes = 8418;

// Writes the block to a stream from gCreateFile and ends it with gCommitFile, so that the
// file is replaced only when all of it was written. 0 done, 1 a write came short.
int gSaveConfig(FILE* cfgStream);
// Reads a block from the stream and closes it; only a complete block whose palette values are
// in range is applied. 0 done, 1 short or refused (nothing changed).
int gLoadConfig(FILE* cfgStream);

// The block as gSaveConfig writes it (the picture's own colours in the shared entries).
void gPackConfig(uint8_t* dst);
// Applies a block of kConfigBytes bytes; 1 when its values would put the palette model out of
// its limits (nothing changed then).
int gUnpackConfig(const uint8_t* src);
// The values the program starts with when no configuration could be read.
void gSetStartConfig();

// Reads PX.CFG, or gives notice 903 and sets the start values. An installed program whose
// user has no PX.CFG yet reads the default one of the installation instead, without a word.
void gLoadStartConfig();
int gSaveSlutConfig();    // at exit with autoSaveCfg: writes PX.CFG; 2 may end, 0 stay
// The same save when there is nobody to ask: tried once, no dialog, nothing drawn. 0 written,
// else the number of the message a dialog would have shown (901, 902).
int gSaveSlutConfigTyst();
