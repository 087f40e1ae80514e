// pxconv — the program's file formats from the command line. One file for each command
// (info.cpp, convert.cpp with batch.cpp, pack.cpp, unpack.cpp) and the parts they share:
// the options (args.cpp), the messages (messages.cpp), the program's code started on the
// headless host, what a file is and how a picture or a palette is read (files.cpp). main.cpp
// picks the command.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/png.h"

constexpr int kOk = 0, kVagrad = 1, kFelArg = 2;  // the exit statuses

// ==== [SECTION] Messages (messages.cpp)

// Text from a file or a file name for the terminal: a control character, a byte that is not
// UTF-8 and the backslash itself are written as \xNN and \\, so that nothing a file holds
// can steer the terminal.
std::string visa(const char* s);
// The same text as a JSON string, quoted: a byte that is not UTF-8 as \udcNN, the way such
// bytes are read back into a file name (Python's surrogateescape).
std::string jsonText(const char* s);

// A refused input or output: the line "FILE: what is wrong (nr)" on stderr (nr 0: none), and
// status 1. The last one is kept for info --json.
int vagra(const char* fil, int nr, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
struct felStruct {
    std::string text;  // what is wrong, as the line says it
    int nr = 0;        // the program's message, 0 none
};
extern felStruct senasteFel;
// Bad usage: "pxconv: what is wrong (see pxconv --help)" on stderr, status 2.
int felArg(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Something worth knowing that is not a refusal: "FILE: note: ..." (not while tystaNotiser).
void notis(const char* fil, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
extern int tystaNotiser;

// A dialog of the program's code asks the user, which the run cannot answer: the step under
// way has set what to say (satDialogText), the host's end hook throws dialogStruct, and the
// file is refused with that text.
struct dialogStruct {};
void satDialogText(const char* fil, int nr, const char* vad);
int vagraDialog();  // the refusal of the step that raised the dialog

// ==== [SECTION] Options (args.cpp)

// The output formats: pictures up to UT_PXBTEXT, then palettes; the text exports between.
enum { UT_IMG, UT_PXB, UT_BMP, UT_PNG, UT_IMGTEXT, UT_PXBTEXT, UT_RGBTEXT, UT_PAL, UT_RGB,
       UT_GPL, UT_JASC, UT_ACT, UT_HEX, UT_ANT };
extern const char* const utNamn[UT_ANT];
extern const char* const dialektNamn[4];

struct argStruct {
    int to = -1;             // UT_*, -1 not given
    int scan = -1;           // PX-Bitmap scan order, -1 not given
    int noHeader = 0;
    int dialekt = -1;        // textFil, -1 not given
    int kompilerbar = 0;
    int genomskinlig = -1;   // --transparent, -1 not given
    int bakgrund = -1;       // --background, -1 not given
    int json = 0;
    int jobb = 0;            // --jobs, 0 not given
    const char* palett = nullptr;
    const char* utKatalog = nullptr;
    const char* typer = nullptr;
    std::vector<const char*> filer;
};

// The command's options and its files from argv[1..] (argv[0] the command); 0 or 2 after the
// message. Every command takes --help, which prints the help and ends the run.
int lasArg(int argc, char** argv, const char* cmd, argStruct* a);
int hittaNamn(const char* s, const char* const* namn, int ant);

// ==== [SECTION] The program's code (files.cpp)

// Starts the headless host and the program's modules once, as the program's start-up does
// (start values instead of PX.CFG, no icons); stoppaVard ends them.
void startaVard();
void stoppaVard();
extern int vardStartad;
// The palette, colour blocks and options as startaVard left them, back again: each file of a
// batch is converted as if it were the only one.
void aterStartlage();
// How PNG inputs are read: interlaced pictures of any size, pixels less than half opaque as
// --background.
extern pngLasStruct pngLas;

// ==== [SECTION] Files (files.cpp)

enum { FIL_SAKNAS, FIL_KATALOG, FIL_SPECIELL, FIL_OKAND, FIL_IMG, FIL_PXB, FIL_PAL, FIL_RGB,
       FIL_PX, FIL_PRJ, FIL_KRT, FIL_CFG, FIL_BMP, FIL_PNG, FIL_TEXT, FIL_GPL, FIL_JASC,
       FIL_ACT, FIL_HEX, FIL_ANT };
extern const char* const filTypNamn[FIL_ANT];  // for a person: "PX container"
extern const char* const filTypMed[FIL_ANT];   // with its article: "a PX container"
extern const char* const filTypKod[FIL_ANT];   // for a script: "px"

// What a file is by its first bytes; without a magic by its extension (.KRT box, .CFG
// configuration, the other programs' palettes .gpl, .act, .hex) or, for the configuration,
// by its length. FIL_SAKNAS, FIL_KATALOG and FIL_SPECIELL for an input that cannot be read
// (vagraIn says why).
int lasFilTyp(const char* path);
int vagraIn(const char* path, int typ);
bool kanLasas(int typ);  // not one of those three
bool arPalett(int typ);  // PAL, RGB or another program's palette
int palFmtAv(int typ);   // the PALFMT_ format of another program's palette, PALFMT_INGET
// The colours the palette read last holds (1..256): what another program's palette format
// writes.
extern int palettAnt;

long filLangd(const char* path);   // -1 when it cannot be opened
const char* filNamn(const char* path);  // the part after the last "/"
std::string filExt(const char* path);   // of the name part, lower case, no dot, "" none
bool lasBytes(const char* path, long pos, uint8_t* dst, size_t n);
unsigned lasWord(const uint8_t* p);
std::string tillTerminal(const char* cp437);  // code page 437 text, UTF-8 and escaped
std::string tillUTF8(const char* cp437);      // code page 437 text as UTF-8
bool satFilhName(const char* path);  // into gFilhName, which the writers take the name from
// Whether OUT is written straight into rather than replaced: -, a named pipe, a device.
bool rakt(const char* path);
// Whether path can be written: a new version is created and thrown away again, so that a
// save that would fail here never reaches the program's retry dialogs.
bool kanSkapas(const char* path);

// The clip, shown alone in the window area: its screen rectangle; the colours it uses.
struct rektStruct {
    int x1, y1, x2, y2;
};
rektStruct visaClip();
int raknaFarger();

// Why a loader of the program refused a file (its result fel), in words, and the number of
// the message the program shows for it.
std::string laddFelText(int typ, int fel, int* nr);
// Why the BMP or PNG import or the reader of another program's palette refused a file (the
// number of its message), in words.
const char* importFelText(int nr);
// The program's BMP and PNG imports, the picture becoming the clip: 0, or 1 after the
// message.
int laddaBMP(const char* path, int* w, int* h, int* bits);
int laddaPNG(const char* path, pngInfoStruct* info);
// A picture (IMG, PXB, BMP, PNG) into the clip, and a BMP's or PNG's colours into the
// palette; a palette from a PAL (with its blocks), RGB, another program's palette, BMP or
// PNG. 0, or 1 after the message.
int laddaBild(const char* path, int typ);
int laddaPalett(const char* path, int typ);

// A PX container: "PX", a word count, then per entry a word length and its bytes.
struct pxPostStruct {
    long pos;       // where the entry's bytes start
    unsigned size;  // its length word
};
int lasPX(const char* path, std::vector<pxPostStruct>* poster);  // 0, or 1 after the message

// ==== [SECTION] The commands

int visaHjalp();  // main.cpp: the help on stdout, 0

int kmdInfo(const argStruct& a);
int kmdConvert(const argStruct& a);
int kmdPack(const argStruct& a);
int kmdUnpack(const argStruct& a);

// convert.cpp: one input into one output of format fmt; the program's code is started. 0, or
// 1 after the message. batch.cpp: the batch form.
int konverteraFil(const argStruct& a, const char* in, const char* ut, int fmt);
int utFormat(const argStruct& a, const char* ut, bool palettIn);
int kontrolleraConvert(const argStruct& a, int fmt);
int konverteraManga(const argStruct& a);
