// pxconv — the program's file formats from the command line: what a file is (info), pictures
// and palettes between BMP, PNG, the program's own formats and the text exports (convert), and
// PX containers from object files and back (pack, unpack). It runs the program's own format
// code on the headless host without a window; a dialog that would wait for the user refuses
// the file instead. Inputs are regular files or "-" (standard input); an output is replaced
// through the program's safe replace once its new contents are complete, and a named pipe, a
// device or "-" (standard output) is written straight into.
// Owns main, visaHjalp. Calls the commands (info.cpp, convert.cpp, pack.cpp, unpack.cpp).
#include <getopt.h>

#include <cstdio>
#include <cstring>

#include "files/safefile.h"
#include "pxconv.h"
#include "shell/shell.h"

// The release version, named by the build (see CMakeLists.txt).
#ifndef PIXORA_VERSION
#define PIXORA_VERSION "unreleased"
#endif

namespace {

// Turns the command line into one command and its result into the exit status. A first argument
// that starts with a dash is answered here, as is the word help; the four commands go through
// lasArg first, which fills the argStruct they are handed. Before a command starts, the settings
// for reading PNG files are put into the shared pngLas. A dialogStruct thrown by the program's
// code ends in main, which turns it into a refusal and then stops the host if a command started
// it. The help text below goes out through fputs, so a percent sign in it would need no doubling.
const char kHjalp[] =
    "usage: pxconv info [--json] FILE...\n"
    "       pxconv convert IN OUT [--to FMT] [OPTION...]\n"
    "       pxconv convert --to FMT [--out-dir DIR] [--jobs N] [OPTION...] FILE...\n"
    "       pxconv pack OUT.PX FILE...\n"
    "       pxconv unpack IN.PX DIR --types T,T,...\n"
    "       pxconv --help | --version\n"
    "\n"
    "Reads and writes the file formats of Pixora Pro with the program's own format code.\n"
    "Files are recognised by their contents (PXIMG, PXPXB, PXPAL, PXRGB, PXPRJ, PX, BM, PNG,\n"
    "the first line of a GIMP or JASC palette); box files by the extension .KRT,\n"
    "configurations by .CFG or a length of 8418 bytes, Adobe colour tables by .act and hex\n"
    "lists by .hex.\n"
    "Inputs are regular files, or - for standard input. An output that exists is replaced\n"
    "only once its new contents are complete, keeping its owner, group and mode; one of\n"
    "several names (hard links) is written into, so that every name sees it. A named pipe,\n"
    "a device or - (standard output) as an output is written straight into.\n"
    "Options take their value as the next argument or after = (--to=png), may be shortened\n"
    "while they stay unambiguous (--pal), and may stand before or after the files; -- ends\n"
    "them, for files whose names begin with -.\n"
    "\n"
    "info [--json] FILE...\n"
    "  One line per file (IMG, PXB, PAL, RGB, PX container, project, box file,\n"
    "  configuration, BMP, PNG, text export, GIMP, JASC, Adobe or hex palette) with its key\n"
    "  fields: size, colours used, colour blocks, scan order, entries. A file the program\n"
    "  would refuse is reported on stderr with the reason.\n"
    "  --json        one JSON object per line and file instead: \"file\", \"kind\" and the\n"
    "                kind's fields, or \"error\" and \"message\" (the program's message\n"
    "                number) for a refused file; bytes of a name that are not UTF-8 as\n"
    "                \\udcNN\n"
    "\n"
    "convert IN OUT\n"
    "  IN: a picture (IMG, PXB with extra header, BMP of 1, 4 or 8 bits, PNG indexed or of\n"
    "  at most 256 grey or true colours, interlaced or not) or a palette (PAL, RGB, or of\n"
    "  another program: GPL, JASC, ACT, HEX; more than 256 colours are cut, with a note).\n"
    "  Pictures above 255x255 are cut to their top-left 255x255, and only those rows of a\n"
    "  PNG are decoded. Colours become the palette's 0..63 (byte / 4); a PNG without a\n"
    "  palette numbers its colours in order of first appearance.\n"
    "  OUT's format follows its extension or --to FMT:\n"
    "    img      .img   BGI-Image, the picture as an image block\n"
    "    pxb      .pxb   PX-Bitmap, raw pixels in a scan order\n"
    "    bmp      .bmp   8-bit Windows bitmap with the whole palette\n"
    "    png      .png   8-bit indexed PNG with the whole palette\n"
    "    imgtext         BGI-Image Text (picture; needs --to)\n"
    "    pxbtext         PX-Bitmap Text (picture; needs --to)\n"
    "    rgbtext  .txt .c .pas .asm from a palette: RGB-Text\n"
    "    pal      .pal   PX-Palett: colours, colour blocks, background colour\n"
    "    rgb      .rgb   RGB palette, colours only\n"
    "    gpl      .gpl   GIMP palette         \\  as many colours as the palette\n"
    "    jasc            JASC palette (.pal)   | read holds (256 from a picture,\n"
    "    act      .act   Adobe colour table    | PAL or RGB); .pal without --to is\n"
    "    hex      .hex   hex list (rrggbb)    /  the program's own PAL\n"
    "  With --to, an OUT whose extension names another of these formats is refused: it\n"
    "  is more likely a second picture to convert (give --out-dir for that).\n"
    "\n"
    "convert --to FMT [--out-dir DIR] [--jobs N] FILE...\n"
    "  Converts every FILE in one run. Each output is named after its input with the\n"
    "  format's extension (.img .pxb .bmp .png .pal .rgb .gpl .act .hex, jasc .pal; a text\n"
    "  export .txt, .c, .pas or .asm after --dialect), beside the input or in DIR, which is\n"
    "  created if missing; - as FILE is converted to standard output. A file that is\n"
    "  refused is reported and the others are still converted. An output that would be\n"
    "  its own input, or the output of another FILE too, is not written.\n"
    "  --jobs N      convert in N processes at once (default 1)\n"
    "\n"
    "Options of both forms:\n"
    "  --scan N      PXB scan order: 0 rows top to bottom, 1 rows bottom to top,\n"
    "                2 columns left to right, 3 columns right to left (default 0)\n"
    "  --no-header   PXB without the extra header (width, height, scan order); the\n"
    "                program cannot read such a file back\n"
    "  --dialect D   text export dialect: text, c, pascal or asm (default from OUT's\n"
    "                extension: .c c, .pas pascal, .asm asm, else text); the array is\n"
    "                named after OUT's name part\n"
    "  --compilable  a text export in the c, pascal or asm dialect that compiles as it\n"
    "                is: the heading lines as comments, the array named by a valid\n"
    "                identifier made from OUT's name (letters, digits and _; a Latin letter\n"
    "                with a mark as its plain letter, other characters as _, a leading\n"
    "                digit after a _, a reserved word with a _ after it), const in C, a\n"
    "                length constant NAME_len, UTF-8 for letters outside ASCII\n"
    "  --palette F   the palette from F (PAL with its blocks, RGB, BMP, PNG or another\n"
    "                program's palette) instead of the picture's. IMG and PXB hold no\n"
    "                palette: without --palette they are written with the program's\n"
    "                start palette. A palette written from anything but a PAL has the\n"
    "                start blocks (one block of colours 0-15).\n"
    "  --transparent I  a PNG output with palette entry I (0-255) fully transparent\n"
    "  --background I   PNG input: pixels less than half opaque take palette entry I\n"
    "                (default 0); in a PNG without a palette the picture's colours leave\n"
    "                that entry to them\n"
    "\n"
    "pack OUT.PX FILE...\n"
    "  A PX container of IMG, PXB and RGB files in the order given, and its info file\n"
    "  (OUT's name part + .TXT, beside OUT), exactly as \"Skapa PX-Fil\" writes them for\n"
    "  the same objects. An object's name is its file name without extension (16\n"
    "  characters at most). One to 300 files; PAL files cannot be packed. Both files are\n"
    "  written complete before either is replaced: a failure leaves both as they were.\n"
    "  A named pipe, a device or - as OUT takes the container alone, without info file.\n"
    "\n"
    "unpack IN.PX DIR --types T,T,...\n"
    "  Writes entry k back as the file DIR/kkk.EXT (DIR is created if missing). The PX\n"
    "  file does not record types, so --types names one per entry:\n"
    "    img     an IMG file                     rgb   an RGB file (768 bytes)\n"
    "    pxb     a PXB file with extra header    pxbraw  a PXB file of pixels only\n"
    "    skip or -  not written\n"
    "  Empty entries (objects that were missing when the PX file was made) are skipped\n"
    "  with a note. Every entry is checked against its type before any file is written.\n"
    "\n"
    "Every problem is one line on stderr, \"FILE: what is wrong\", with the number of the\n"
    "program's own message for it in parentheses at the end when it has one. Names that\n"
    "files hold, and file names, are printed with control characters and bytes that are\n"
    "not UTF-8 as \\xNN (a backslash as \\\\).\n"
    "\n"
    "Exit status: 0 done; 1 an input was refused or an output could not be written (one\n"
    "line on stderr says why); 2 bad usage.\n";

// Reached through --version and its shortened forms only: the bare word version is no command and
// ends as bad usage with status 2. Without a version from the build, the line begins "pxconv
// unreleased".
int visaVersion()
{
    printf("pxconv %s (Pixora Pro, interface %s)\nLicence GPL-2.0-or-later\n", PIXORA_VERSION,
           kPXVer);
    return kOk;
}

// The options before a command: --help and --version, shortened as any long option.
int allmannaVal(int argc, char** argv)
{
    // The last field is what getopt_long returns for a match, since the flag pointer is null. The
    // row of zeros ends the table, and getopt_long reads on until it finds it.
    static const option lista[] = {{"help", no_argument, nullptr, 'h'},
                                   {"version", no_argument, nullptr, 'V'},
                                   {nullptr, 0, nullptr, 0}};
    // With the GNU getopt, 0 instead of the usual 1 restarts the scan completely, so that the
    // leading signs of the option string are read anew.
    optind = 0;
    // Silences getopt's own message; a wrong option then gives just the one line from felArg.
    opterr = 0;
    // One call is enough, because the caller has made sure that argv[1] starts with a dash and is
    // longer than that. The + stops the scan at the first argument that is no option instead of
    // reordering argv. A prefix such as --ver is matched to version and gives 'V'. What follows a
    // recognised option is not looked at: "--help x" still prints the help.
    const int c = getopt_long(argc, argv, "+:h", lista, nullptr);
    if (c == 'h')
        return visaHjalp();
    // V stands in the long table but not in the short option string, so -V is refused while -h
    // works.
    if (c == 'V')
        return visaVersion();
    // Also reached for a lone "--", where getopt_long returns -1, and for a value given to an
    // option that takes none, as in --help=x.
    return felArg("unknown or ambiguous option %s", argv[1]);
}

// Picks what to run and returns its exit status. It may be left by a dialogStruct instead of a
// return, which main catches.
int pxconvMain(int argc, char** argv)
{
    // Must come before the first use of argv[1], which is a null pointer when no argument was
    // given.
    if (argc < 2)
        return felArg("no command");
    const char* cmd = argv[1];
    // A lone "-" is not taken as an option; it goes on to the command names and is refused there
    // as unknown.
    if (cmd[0] == '-' && cmd[1] != '\0')
        return allmannaVal(argc, argv);
    // Arguments after the word help are ignored.
    if (strcmp(cmd, "help") == 0)
        return visaHjalp();
    // Checked before the options are read, so that lasArg is only called with one of these four
    // names. Command names must be written out in full, unlike long options: "conv" is refused.
    if (strcmp(cmd, "info") != 0 && strcmp(cmd, "convert") != 0 && strcmp(cmd, "pack") != 0 &&
        strcmp(cmd, "unpack") != 0)
        return felArg("unknown command %s", cmd);
    argStruct a;
    // Shifting by one puts the command at argv[0], where lasArg expects it. For "pxconv info
    // a.img" it gets argc 2 and argv {"info", "a.img"}. Its message is already written when it
    // returns non-zero, so only the status is passed on.
    if (lasArg(argc - 1, argv + 1, cmd, &a) != 0)
        return kFelArg;
    pngLas.allaInterlace = 1;
    // An option not given is -1 and becomes entry 0 here; --background 5 gives 5. The field in a
    // keeps its -1, so a command can still tell a missing option from an explicit 0.
    pngLas.bakgrund = a.bakgrund >= 0 ? a.bakgrund : 0;
    if (strcmp(cmd, "info") == 0)
        return kmdInfo(a);
    if (strcmp(cmd, "convert") == 0)
        return kmdConvert(a);
    if (strcmp(cmd, "pack") == 0)
        return kmdPack(a);
    // Needs no test: the check of the names above leaves only unpack. A new command must be added
    // to that check and get its own branch before this line, or it would run as unpack.
    return kmdUnpack(a);
}

}  // namespace

// Stands outside the unnamed namespace because pxconv.h declares it for the other source files
// too. It returns the success status, so that a caller can end with its result directly.
int visaHjalp()
{
    fputs(kHjalp, stdout);
    return kOk;
}

int main(int argc, char** argv)
{
    // Set before a command is chosen, so that it already holds when the first output is opened.
    gSafeFileDirect = 1;
    int result;
    try {
        result = pxconvMain(argc, argv);
    } catch (const dialogStruct&) {
        // The exception has unwound the whole command by now, so none of its remaining steps run.
        // The line is built from what satDialogText stored last; if no step stored anything, it
        // reads "-: a dialog of the program was raised". The result is status 1.
        result = vagraDialog();
    }
    // Placed after the try block so that a normal return and a raised dialog both pass here.
    // Commands return early without stopping the host themselves, as kmdPack does for a refused
    // file. Help, version and an unknown command never start it, hence the test.
    if (vardStartad)
        stoppaVard();
    return result;
}
