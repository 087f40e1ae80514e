// ritval — the settings of every drawing tool: brush, spray can, fill pattern, cut method,
// paste method and text, with their file layouts and start values. The menu "Ritval" and its
// dialogs that edit them are tools/ritval_dlg.
// Entry points: gSetStartRitval, gSetStandardPatterns, gPackRitval, gUnpackRitval.
// Calls display/graph, ui/pxdata (the standard patterns).
#pragma once
#include <cstdint>

// Bit fields are allocated from bit 0 upwards (the compilers the program is built with do so);
// the byte images of the records are produced by gPackRitval, never by copying the structs.

struct penselStruct {               // the brush
    uint16_t typ : 1;               // 0 ellipse, 1 rectangle
    uint16_t xLen : 6;              // width: ellipse 3..39, rectangle 1..40
    uint16_t yLen : 6;              // height, same limits
    uint16_t kontur : 1;            // 1 = outline shown in the magnified view
};
static_assert(sizeof(penselStruct) == 2, "the brush is one 16-bit word");

struct chrPointStruct {             // one spray dot, offset from the centre
    int8_t x, y;
};

constexpr int kSprayKoorMax = 1600;  // dots of a 40x40 rectangle

struct sprayburkStruct {            // the spray can
    uint16_t kontur : 1;            // 1 = outline shown
    uint16_t typ : 1;               // 0 ellipse, 1 rectangle
    uint16_t xLen : 6;              // width, brush limits
    uint16_t yLen : 6;              // height, brush limits
    uint16_t intensitet : 2;        // 0 low, 1 normal, 2 high
    uint16_t size;                  // valid entries of koor, 0..1600
    chrPointStruct koor[kSprayKoorMax];
};
static_assert(sizeof(sprayburkStruct) == 3204, "spray record layout");

struct fillPatternStruct {          // the fill pattern
    uint8_t nr;                     // pattern in use 0..31
    uint8_t pattern[32][8];         // byte r = row r of the 8x8 tile, bit 7 leftmost
};
static_assert(sizeof(fillPatternStruct) == 257, "fill pattern record layout");

struct klippMetodStruct {           // the cut method (5 bytes in files)
    uint8_t mode;                   // 0 as dragged, 1 trimmed to the content, 2 fixed size
    int16_t xLen, yLen;             // the punch size 1..255
};

struct klistraMetodStruct {         // the paste method (3 bytes in files)
    int16_t mode;                   // raster operation + 8 * colour choice, 0..23
    uint8_t kontur;                 // 1 = the clip's outline shown while placing it
};

constexpr int kTextMaxLen = 31;

struct textStyleStruct {            // the text tool
    uint16_t mode;                  // raster operation + 8 * colour choice, 0..23
    int16_t xLen, yLen;             // size of the text's outline rectangle
    char txt[kTextMaxLen + 1];      // NUL-terminated
};
static_assert(sizeof(textStyleStruct) == 38, "text record layout");

// Byte sizes of the records in configuration and project files, stored one after the other
// in this order.
constexpr int kPenselBytes = 2, kSprayburkBytes = 3204, kFillPatternBytes = 257,
              kKlippMetodBytes = 5, kKlistraMetodBytes = 3, kTextStyleBytes = 38;
constexpr int kRitvalBytes = kPenselBytes + kSprayburkBytes + kFillPatternBytes +
                             kKlippMetodBytes + kKlistraMetodBytes + kTextStyleBytes;  // 3509

extern penselStruct gPensel;              // the brush
extern sprayburkStruct gSprayburk;        // the spray can with its dot table
extern fillPatternStruct gFillPattern;    // the fill patterns
extern klippMetodStruct gKlippMetod;      // the cut method
extern klistraMetodStruct gKlistraMetod;  // the paste method
extern textStyleStruct gTextStyle;        // the text tool
extern const uint16_t gSprayInts[3];      // 50, 25, 4: dots per step = size / this + 1
extern int penselIVal, sprayIVal, stansIVal;  // "Identiska Värden" of three dialogs


void gSetStartRitval();  // the six records' start values (no configuration read)
// The fill-pattern record's start value: pattern 0 in use and a copy of the standard patterns.
void gSetStandardPatterns();
// The six records as kRitvalBytes bytes, little-endian, in file order.
void gPackRitval(uint8_t* dst);
// Takes the six records from kRitvalBytes bytes of a file; values a file may hold that the
// program cannot use (spray table longer than 1600, an unterminated text, sizes or modes out
// of range) are brought into range.
void gUnpackRitval(const uint8_t* src);
