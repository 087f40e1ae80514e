// monkey — the soak test's two halves: a seeded generator of random headless sessions and
// the wrapper that plays one of them in a sandbox and checks how the program ended.
//
//   pixora-monkey gen SEED SEGMENT COMMANDS [MARKDIR]
//       writes a script of COMMANDS commands to stdout, the same for the same SEED and
//       SEGMENT; with MARKDIR every kMarkSteg-th command is followed by a screenshot
//       MARKDIR/mNNNNNNN.png and the last one by MARKDIR/end.png, so that the runner can
//       tell how far a session came that the program ended early. MONKEY_NO_EXIT=1 leaves
//       out Esc and "Avsluta", so that a session seldom ends before its script.
//   pixora-monkey run DIR LOG TIMEOUT PROGRAM ARGS...
//       runs PROGRAM in DIR/work with TMPDIR=DIR/tmp, stdout and stderr to LOG (best outside
//       DIR, where the program cannot delete it), allowed to write beneath DIR only (Landlock;
//       MONKEY_ALLOW may name one more directory), killed after TIMEOUT seconds. At its exit
//       it is stopped (ptrace) and every descriptor it still holds beyond 0-2 is reported;
//       with MONKEY_LEAKS=1 it runs untraced instead, with LeakSanitizer on.
//       Prints "status N" (or "signal N", "timeout") and "fd N -> TARGET" lines; exits 0
//       when the program ended with status 0 and held nothing else.
//   pixora-monkey bmp OUT.BMP
//       writes a small 8-bit sample picture, from which the runner makes sample files.
#include <dirent.h>
#include <fcntl.h>
#include <linux/landlock.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Rights of later Landlock versions that an older kernel header may lack.
#ifndef LANDLOCK_ACCESS_FS_REFER
#define LANDLOCK_ACCESS_FS_REFER (1ULL << 13)
#endif
#ifndef LANDLOCK_ACCESS_FS_TRUNCATE
#define LANDLOCK_ACCESS_FS_TRUNCATE (1ULL << 14)
#endif

namespace {

// ==== [SECTION] random numbers

uint64_t slumpTillstand;

// splitmix64: the same stream on every machine and library.
uint64_t slump64()
{
    uint64_t z = (slumpTillstand += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int slump(int n) { return n <= 1 ? 0 : static_cast<int>(slump64() % static_cast<uint64_t>(n)); }
int mellan(int lo, int hi) { return lo + slump(hi - lo + 1); }
bool chans(int promille) { return slump(1000) < promille; }

// ==== [SECTION] the script being written

constexpr int kMarkSteg = 200;

std::string skript;
long antKmd;          // commands written
long maxKmd;          // commands to write
std::string markDir;  // where the progress screenshots go, empty for none
int hallna;           // modifiers held: bit 0 shift, 1 ctrl, 2 alt, 3 caps
bool utanSlut;        // MONKEY_NO_EXIT=1: no Esc and no "Avsluta", for long sessions

void kmd(const std::string& rad)
{
    if (antKmd >= maxKmd) return;
    skript += rad;
    skript += '\n';
    antKmd++;
    if (!markDir.empty() && antKmd % kMarkSteg == 0 && antKmd < maxKmd) {
        char namn[64];
        std::snprintf(namn, sizeof namn, "/m%07ld.png", antKmd);
        skript += "screenshot " + markDir + namn + "\n";
    }
}

std::string tal(int v) { return std::to_string(v); }

void flytta(int x, int y) { kmd("move " + tal(x) + " " + tal(y)); }

const char* knappNamn(int b) { return b == 0 ? "left" : b == 1 ? "right" : "middle"; }

// Mostly the left button, now and then the right, seldom the middle one.
int valjKnapp()
{
    const int r = slump(100);
    return r < 80 ? 0 : r < 96 ? 1 : 2;
}

void klicka(int x, int y, int b = 0)
{
    kmd("click " + tal(x) + " " + tal(y) + (b == 0 ? "" : std::string(" ") + knappNamn(b)));
}

// A point inside a rectangle, inclusive.
void klickaI(int x1, int y1, int x2, int y2, int b = 0)
{
    klicka(mellan(x1, x2), mellan(y1, y2), b);
}

// Within a button of len characters at (x, y): its body is (x, y)..(x + len*8 + 8, y + 14).
void klickaKnapp(int x, int y, int len, int b = 0)
{
    klickaI(x + 1, y + 1, x + len * 8 + 7, y + 13, b);
}

void dubbelklick(int x, int y)
{
    klicka(x, y);
    if (chans(300)) kmd("tick " + tal(mellan(0, 6)));
    klicka(x, y);
}

// Holds a modifier key down, or lets go of one held.
void vaxlaModifierare()
{
    const char* namn[] = {"shift", "ctrl", "alt", "caps"};
    const int m = slump(4);
    if (hallna & (1 << m)) {
        kmd(std::string("free ") + namn[m]);
        hallna &= ~(1 << m);
    } else {
        kmd(std::string("hold ") + namn[m]);
        hallna |= 1 << m;
    }
}

// Press, a few moves, release: a stroke, a drag of a thumb, a held arrow. Now and then a
// modifier or a second button comes in while the button is down.
void dra(int x1, int y1, int x2, int y2, int b = 0)
{
    flytta(mellan(x1, x2), mellan(y1, y2));
    kmd(std::string("press ") + knappNamn(b));
    int andra = -1;
    const int steg = mellan(0, 8);
    for (int i = 0; i < steg; i++) {
        const int r = slump(100);
        // No keys: one that nobody reads while the button is down holds the script up for a
        // long time (the spray can goes on spraying meanwhile).
        if (r < 18) kmd("tick " + tal(mellan(1, 12)));
        else if (r < 23) vaxlaModifierare();
        else if (r < 26 && andra < 0) {
            andra = (b + 1 + slump(2)) % 3;
            kmd(std::string("press ") + knappNamn(andra));
        } else flytta(mellan(x1 - 4, x2 + 4), mellan(y1 - 4, y2 + 4));
    }
    if (andra >= 0 && chans(500)) kmd(std::string("release ") + knappNamn(andra));
    kmd(std::string("release ") + knappNamn(b));
    if (andra >= 0) kmd(std::string("release ") + knappNamn(andra));
}

// ==== [SECTION] keys and text

void tangent(const std::string& namn) { kmd("key " + namn); }

const char* const kNamnTangenter[] = {"enter", "tab", "backspace", "space", "up", "down", "left",
                                      "right", "home", "end", "pgup", "pgdn", "ins", "del"};

std::string fTangent() { return "f" + tal(mellan(1, 10)); }

std::string prefix()
{
    switch (slump(8)) {
    case 0: return "shift+";
    case 1: return "ctrl+";
    case 2: return "alt+";
    default: return "";
    }
}

// Every hot key of the menus and commands, and the digits and letters typed in fields.
const char kBokstaver[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
const char kTecken[] = ".,-_*?!+()[]=;:'\"/\\<>|#&%";

void slumpTangent()
{
    const int r = slump(100);
    if (r < 30) {
        tangent(std::string(1, kBokstaver[slump(sizeof kBokstaver - 1)]));
    } else if (r < 62) {
        tangent(prefix() + kNamnTangenter[slump(sizeof kNamnTangenter / sizeof kNamnTangenter[0])]);
    } else if (r < 72) {
        tangent(prefix() + fTangent());
    } else if (r < 80) {
        tangent(std::string(1, kTecken[slump(sizeof kTecken - 1)]));
    } else if (r < 86) {
        tangent(std::string(chans(500) ? "ctrl+" : "alt+") + static_cast<char>('a' + slump(26)));
    } else if (r < 90) {
        const char* svenska[] = {"\xc3\xa5", "\xc3\xa4", "\xc3\xb6",
                                 "\xc3\x85", "\xc3\x84", "\xc3\x96"};
        tangent(svenska[slump(6)]);
    } else {
        tangent("enter");
    }
}

const char* const kExt[] = {".IMG", ".PXB", ".PAL", ".RGB", ".BMP", ".TXT", ".C",  ".PAS",
                            ".ASM", ".PRJ", ".PX",  ".CFG", ".KRT", ".img", ".*",  ""};

// A name as a user types it into the name field, now and then a strange one.
std::string slumpNamn()
{
    std::string s;
    const int r = slump(100);
    if (r < 8) {
        const char* udda[] = {"..", ".", "*.*", "C:", "C:\\", "/", "\\", " ", "a b", "??",
                              "PX.CFG", "PXICONER.PX", "\xc3\xa5\xc3\xa4\xc3\xb6.IMG", "A.B.C",
                              "NAME.TOOLONG", "PX00001.IMG", "PX00001.KRT", "con", "..\\X",
                              "/dev/zero", "/dev/urandom", "/proc/self/mem"};
        return udda[slump(sizeof udda / sizeof udda[0])];
    }
    if (r < 20) {
        // The sample files tools/soak.sh puts in the session's directory, pipes among them.
        const char* prov[] = {"BILD.IMG", "BILD.PXB", "BILD.BMP", "BILD.PNG", "PALETT.PAL",
                              "PALETT.RGB", "PACK.PX", "KORT.IMG", "KORT.PAL", "FEL.PXB",
                              "STOR.BMP", "TOM.PXB", "PX.CFG", "KORT.CFG", "MAPP/BILD.IMG",
                              "ROR.IMG", "ROR.PAL", "ROR.BMP", "ROR.CFG", "ROR.PRJ"};
        return prov[slump(sizeof prov / sizeof prov[0])];
    }
    const int len = r < 24 ? mellan(9, 40) : mellan(1, 8);
    for (int i = 0; i < len; i++)
        s += kBokstaver[chans(150) ? slump(62) : slump(26) + (chans(500) ? 26 : 0)];
    if (chans(750)) s += kExt[slump(sizeof kExt / sizeof kExt[0])];
    return s;
}

// Empties the line editor that a click has just opened: Esc would do it, but where the click
// missed it would ask to end the program.
void tomFalt()
{
    tangent("end");
    for (int i = 0; i < 16; i++) tangent("backspace");
}

void skrivText(const std::string& t)
{
    if (t.empty()) return;
    kmd("type " + t);
}

// ==== [SECTION] the screen's areas

// The main menu: (365|494, 420|440|460) 14 characters wide; the last one is "Avsluta".
void huvudMeny()
{
    const int nr = slump(5);
    klickaKnapp(nr % 2 == 0 ? 365 : 494, 420 + 20 * (nr / 2), 14);
}

// Two columns of sub-menu buttons, six rows.
void underMeny()
{
    if (chans(150)) {
        klickaI(365, 287, 614, 407, valjKnapp());
        return;
    }
    klickaKnapp(chans(500) ? 365 : 494, 287 + 20 * slump(6), 14);
}

void underMenyTangent()
{
    const char hot[] = "ESMCKLTIHOVNPRUAB";
    tangent(std::string(1, hot[slump(sizeof hot - 1)]));
}

// The work dialog over the magnified view, with its usual places.
void arbetsDialog()
{
    const int r = slump(100);
    if (r < 30) klickaI(29, 17, 353, 341, valjKnapp());
    else if (r < 42) klickaKnapp(292, 321, 6);                          // Okej
    else if (r < 52) klickaKnapp(231, 321, 6);                          // Avbryt
    else if (r < 60) klickaI(60, 148, 330, 160);                        // message dialog buttons
    else if (r < 66) klickaKnapp(37, 242 + 20 * slump(4), 16);          // left-hand button column
    else if (r < 72) klickaKnapp(210, 57 + 20 * slump(6), 12);          // format radios
    else if (r < 78) klickaKnapp(236, 321, 13);                         // "Skapa Projekt"
    else if (r < 84) klickaKnapp(mellan(40, 200), mellan(42, 142), 12); // check boxes, radios
    else if (r < 90) klickaI(45, 42, 333, 114);                         // palette editor grid
    else if (r < 95) klickaI(40, 150, 340, 316);                        // sliders, fields, info
    else dra(40, 42, 340, 316);
}

// The file manager: list, arrows, thumb, drives, name field.
void filhanterare()
{
    const int r = slump(100);
    if (r < 30) klickaI(43, 51, 161, 199);
    else if (r < 45) {
        dubbelklick(mellan(47, 150), 52 + 10 * slump(slump(15) + 1) + mellan(0, 8));
    } else if (r < 55) klickaKnapp(164, chans(500) ? 47 : 189, 1);
    else if (r < 60) dra(164, 47, 180, 203);
    else if (r < 66) klickaI(164, 63, 180, 187);
    else if (r < 69) klickaKnapp(185, 47 + 20 * slump(4), 1);
    else if (r < 80) klickaI(43, 220, 200, 232);
    else {
        klickaI(43, 220, 200, 232);
        if (chans(500)) for (int i = mellan(1, 12); i > 0; i--) tangent("backspace");
        skrivText(slumpNamn());
        if (chans(600)) tangent("enter");
    }
}

// The project manager's own list and buttons (to the right of its arrows).
void projektHanterare()
{
    const int r = slump(100);
    if (r < 35) klickaI(60, 51, 230, 199);
    else if (r < 50) dubbelklick(mellan(60, 220), 52 + 10 * slump(15) + mellan(0, 8));
    else if (r < 60) klickaKnapp(42, chans(500) ? 47 : 189, 1);
    else if (r < 80) klickaKnapp(242, 47 + 20 * slump(4), 9);
    else if (r < 90) klickaKnapp(242, chans(500) ? 169 : 189, 11);
    else {
        klickaI(43, 220, 200, 232);
        skrivText(slumpNamn());
        if (chans(500)) tangent("enter");
    }
}

void magVy()
{
    const int r = slump(100);
    if (r < 35) klickaI(32, 20, 351, 339, valjKnapp());
    else if (r < 80) dra(32, 20, 351, 339, valjKnapp());
    else if (r < 88) {
        kmd("hold alt");
        dra(32, 20, 351, 339);
        kmd("free alt");
        hallna &= ~4;
    } else if (r < 94) dra(10, 10, 370, 350, valjKnapp());  // out of the view and back
    else flytta(mellan(32, 351), mellan(20, 339));
}

void ritKommandon()
{
    if (chans(150)) dubbelklick(mellan(48, 333), mellan(394, 469));
    else klickaI(47, 393, 334, 470, valjKnapp());
}

void palettPanel()
{
    const int r = slump(100);
    if (r < 45) klickaI(54, 344, 328, 363, valjKnapp());
    else if (r < 58) klickaKnapp(chans(500) ? 36 : 330, 346, 1);
    else if (r < 64) klickaKnapp(94, 368, 9);
    else if (r < 74) klickaI(36, 366, 89, 385, valjKnapp());
    else if (r < 82) klickaKnapp(chans(500) ? 278 : 330, 368, 1);
    else if (r < 90) dra(36, 344, 345, 363);
    else {
        klickaI(297, 369, 327, 381);
        if (chans(700)) tangent("backspace");
        skrivText(tal(mellan(0, 20)));
        tangent(chans(800) ? "enter" : "tab");
    }
}

void fonsterBokstav()
{
    const int y = 17 + 15 * slump(12);
    klickaI(623, y + 1, 637, y + 13, chans(100) ? 1 : 0);
}

void fonsterYta()
{
    if (chans(500)) klickaI(359, 17, 619, 277, valjKnapp());
    else dra(359, 17, 619, 277);
}

void varsomhelst()
{
    if (chans(800)) klickaI(0, 0, 639, 479, valjKnapp());
    else dra(0, 0, 639, 479, valjKnapp());
}

// Esc leaves a dialog, but in the main menu it asks whether to end the program: most times the
// question is answered "Avbryt" at once (a click there that lands in the magnified view when
// no question came), so that a session seldom ends before its script does.
void avbrytMedEsc()
{
    tangent("esc");
    if (chans(900)) klickaI(126, 149, 176, 159);
}

// Random steps leave the program inside some dialog most of the time; an errand mostly starts
// from the main menu: Esc out of up to three dialogs, each time with the question of the main
// menu answered "Avbryt" (without Esc, only "Avbryt" buttons are clicked).
void tillHuvudmenyn()
{
    if (chans(200)) return;
    for (int i = 0; i < 3; i++) {
        if (utanSlut) {
            klickaKnapp(231, 321, 6);
        } else {
            tangent("esc");
            klickaI(126, 149, 176, 159);
        }
    }
}

// The dialog of "Nytt Projekt": the project file's name in the file manager, now and then a
// project name of its own, then "Skapa Projekt".
void nyttProjekt()
{
    klickaI(43, 220, 200, 232);
    tomFalt();
    std::string namn = slumpNamn();
    if (chans(700)) namn = namn.substr(0, namn.find('.')) + ".PRJ";
    skrivText(namn);
    tangent("enter");
    if (chans(400)) {
        klickaI(141, 258, 270, 270);
        tomFalt();
        skrivText(slumpNamn());
        tangent("enter");
    }
    klickaKnapp(236, 321, 13);
}

// A whole errand: a menu, one of its buttons that opens a file dialog or a project dialog, a
// format, then a file picked from the list or a name typed, and the answer to whatever
// question follows. Random clicks seldom get that far.
struct arendeStruct {
    int meny;    // main-menu button, 0..4
    int x, y;    // the sub-menu button
    int typ;     // 0 a file dialog, 1 "Nytt Projekt", 2 the project manager's object list
};
const arendeStruct kArenden[] = {
    {0, 494, 287, 0}, {0, 494, 307, 0}, {0, 494, 327, 0}, {0, 494, 347, 0}, {0, 494, 367, 0},
    {0, 494, 387, 0}, {0, 365, 347, 0},
    {1, 365, 287, 0}, {1, 365, 327, 1}, {1, 365, 327, 1}, {1, 494, 287, 2}, {1, 494, 307, 2},
    {1, 494, 327, 2}, {1, 494, 367, 2}, {1, 365, 367, 2},
    {3, 494, 287, 0}, {3, 494, 307, 0},
};

void arende()
{
    skript += "# errand\n";
    tillHuvudmenyn();
    // Saving the clip needs one: copy (or cut) a rectangle of the view first.
    if (chans(300)) {
        const int y = chans(800) ? 400 : 436;  // copy above cut
        klickaI(264, y, 290, y + 26);
        dra(32, 20, 351, 339);
    }
    const arendeStruct& a = kArenden[slump(sizeof kArenden / sizeof kArenden[0])];
    klickaKnapp(a.meny % 2 == 0 ? 365 : 494, 420 + 20 * (a.meny / 2), 14);
    klickaKnapp(a.x, a.y, 14);
    for (int i = slump(3); i > 0; i--) {
        if (a.typ == 2) projektHanterare();
        else if (chans(600)) klickaKnapp(210, 57 + 20 * slump(6), 12);
        else arbetsDialog();
    }
    if (a.typ == 1) {
        nyttProjekt();
    } else if (a.typ == 2) {
        for (int i = slump(4); i > 0; i--) projektHanterare();
        klickaKnapp(chans(500) ? 292 : 37, chans(500) ? 321 : 242, 6);
    } else if (chans(450)) {
        // The rows at the top: few directories have more than a handful of entries.
        dubbelklick(mellan(47, 150), 52 + 10 * slump(slump(10) + 1) + mellan(0, 8));
    } else {
        klickaI(43, 220, 200, 232);
        tomFalt();
        skrivText(slumpNamn());
        tangent("enter");
        if (chans(600)) klickaKnapp(292, 321, 6);
    }
    if (chans(700)) tangent("enter");
    if (chans(300)) klickaKnapp(292, 321, 6);
}

// A long name of letters, for directories and boxes nested deep.
std::string langtNamn()
{
    std::string t;
    for (int i = mellan(8, 60); i > 0; i--) t += kBokstaver[slump(26) + (chans(300) ? 26 : 0)];
    return t;
}

// Down a chain of new directories ("Skapa Katalog" enters the one it made) until the paths
// grow long, in the file manager of the file menu.
void djupKatalog()
{
    tillHuvudmenyn();
    klickaKnapp(365, 420, 14);
    klickaKnapp(365, 347, 14);
    for (int i = mellan(3, 40); i > 0; i--) {
        klickaI(43, 220, 200, 232);
        tomFalt();
        skrivText(langtNamn());
        tangent("enter");
        klickaKnapp(37, 247, 16);
        if (chans(100)) filhanterare();
    }
    for (int i = slump(6); i > 0; i--) filhanterare();
    klickaKnapp(292, 321, 6);
}

// New boxes inside new boxes in the project manager of "Spara Urklipp", after "Nytt Projekt".
void djupKartong()
{
    tillHuvudmenyn();
    klickaKnapp(494, 420, 14);
    if (chans(500)) {
        klickaKnapp(365, 327, 14);
        nyttProjekt();
    }
    klickaKnapp(494, chans(500) ? 307 : 327, 14);
    for (int i = mellan(2, 20); i > 0; i--) {
        klickaI(43, 220, 200, 232);
        tomFalt();
        skrivText(chans(800) ? langtNamn().substr(0, 16) : slumpNamn());
        tangent("enter");
        klickaKnapp(242, 169, 11);
        if (chans(200)) klickaKnapp(153, 219, 8);  // a box message's "Okej"
        dubbelklick(mellan(60, 220), 52 + 10 * slump(3) + mellan(0, 8));
        if (chans(150)) projektHanterare();
    }
    for (int i = slump(4); i > 0; i--) projektHanterare();
    klickaKnapp(chans(500) ? 231 : 292, 321, 6);
}

// A long stay in one dialog: a menu button, then many steps inside the work dialog only.
void langtBesok()
{
    tillHuvudmenyn();
    huvudMeny();
    klickaKnapp(chans(500) ? 365 : 494, 287 + 20 * slump(6), 14);
    for (int i = mellan(10, 60); i > 0; i--) {
        const int r = slump(100);
        if (r < 45) arbetsDialog();
        else if (r < 60) filhanterare();
        else if (r < 68) projektHanterare();
        else if (r < 82) slumpTangent();
        else if (r < 88) skrivText(chans(500) ? slumpNamn() : tal(mellan(0, 300)));
        else if (r < 94) kmd("tick " + tal(mellan(1, 12)));
        else dra(29, 17, 353, 341, valjKnapp());
    }
    klickaKnapp(chans(500) ? 231 : 292, 321, 6);
}

// ==== [SECTION] one session

void enHandling()
{
    const int r = slump(1000);
    if (r < 45) huvudMeny();
    else if (r < 60) tangent(std::string(1, "aprdbAPRDB"[slump(10)]));
    else if (r < 61 && utanSlut) arbetsDialog();
    else if (r < 61) {
        klickaKnapp(494, 460, 14);  // "Avsluta"
        if (chans(500)) klickaI(126, 149, 176, 159);
    }
    else if (r < 150) underMeny();
    else if (r < 175) underMenyTangent();
    else if (r < 390) arbetsDialog();
    else if (r < 480) filhanterare();
    else if (r < 510) projektHanterare();
    else if (r < 585) slumpTangent();
    else if (r < 600) skrivText(slumpNamn());
    else if (r < 603 && utanSlut) klickaKnapp(231, 321, 6);
    else if (r < 603) avbrytMedEsc();
    else if (r < 680) magVy();
    else if (r < 730) ritKommandon();
    else if (r < 790) palettPanel();
    else if (r < 815) fonsterBokstav();
    else if (r < 840) fonsterYta();
    else if (r < 855) varsomhelst();
    else if (r < 865) vaxlaModifierare();
    else if (r < 900) kmd("tick " + tal(mellan(1, 12)));
    else if (r < 903) kmd("tick " + tal(mellan(50, 500)));
    else if (r < 925) tangent("enter");
    else if (r < 940) tangent(prefix() + kNamnTangenter[4 + slump(4)]);
    else if (r < 950) flytta(mellan(0, 639), mellan(0, 479));
    else if (r < 990) arende();
    else if (r < 996) langtBesok();
    else if (r < 998) djupKatalog();
    else djupKartong();
}

int generera(uint64_t seed, uint64_t segment, long n, const char* marks)
{
    slumpTillstand = seed * 0x100000001B3ull ^ (segment + 1) * 0xC2B2AE3D27D4EB4Full;
    slump64();
    maxKmd = n;
    markDir = marks != nullptr ? marks : "";
    const char* utan = getenv("MONKEY_NO_EXIT");
    utanSlut = utan != nullptr && std::strcmp(utan, "1") == 0;
    std::printf("# monkey seed %llu segment %llu, %ld commands\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(segment), n);
    while (antKmd < maxKmd) {
        enHandling();
        if (skript.size() > (1u << 20)) {
            std::fputs(skript.c_str(), stdout);
            skript.clear();
        }
    }
    if (!markDir.empty()) skript += "screenshot " + markDir + "/end.png\n";
    std::fputs(skript.c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// ==== [SECTION] a sample picture

void skrivLE(std::FILE* f, uint32_t v, int n)
{
    for (int i = 0; i < n; i++) std::fputc(static_cast<int>((v >> (8 * i)) & 0xFF), f);
}

// An 8-bit BMP of 120x90 pixels with stripes, rings and a 256-colour palette: pxconv makes
// the session's sample files of every format from it.
int skrivProvbild(const char* path)
{
    constexpr int w = 120, h = 90, rad = (w + 3) & ~3;
    std::FILE* f = std::fopen(path, "wb");
    if (f == nullptr) return 1;
    const uint32_t data = 14 + 40 + 256 * 4;
    std::fputs("BM", f);
    skrivLE(f, data + rad * h, 4);
    skrivLE(f, 0, 4);
    skrivLE(f, data, 4);
    skrivLE(f, 40, 4);
    skrivLE(f, w, 4);
    skrivLE(f, h, 4);
    skrivLE(f, 1, 2);
    skrivLE(f, 8, 2);
    skrivLE(f, 0, 4);
    skrivLE(f, rad * h, 4);
    skrivLE(f, 2835, 4);
    skrivLE(f, 2835, 4);
    skrivLE(f, 256, 4);
    skrivLE(f, 0, 4);
    for (int i = 0; i < 256; i++) {
        std::fputc((i * 7) & 0xFF, f);
        std::fputc((i * 3 + 40) & 0xFF, f);
        std::fputc((255 - i) & 0xFF, f);
        std::fputc(0, f);
    }
    for (int y = 0; y < h; y++)
        for (int x = 0; x < rad; x++) {
            const int dx = x - w / 2, dy = y - h / 2;
            std::fputc(x < w ? ((dx * dx + dy * dy) / 40 + (x / 8) * 16) & 0xFF : 0, f);
        }
    return std::fclose(f) == 0 ? 0 : 1;
}

// ==== [SECTION] the sandboxed run

volatile sig_atomic_t tidenSlut;

void larm(int) { tidenSlut = 1; }

// Allows writing, creating and removing beneath dir only (and writing /dev/null); reading
// stays free. Returns false when the kernel has no Landlock.
bool begransaSkrivning(const char* dir)
{
    const long abi =
        syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1) return false;
    uint64_t skriv = LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_REMOVE_DIR |
                     LANDLOCK_ACCESS_FS_REMOVE_FILE | LANDLOCK_ACCESS_FS_MAKE_CHAR |
                     LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                     LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO |
                     LANDLOCK_ACCESS_FS_MAKE_BLOCK | LANDLOCK_ACCESS_FS_MAKE_SYM;
    if (abi >= 2) skriv |= LANDLOCK_ACCESS_FS_REFER;
    if (abi >= 3) skriv |= LANDLOCK_ACCESS_FS_TRUNCATE;
    landlock_ruleset_attr attr{};
    attr.handled_access_fs = skriv;
    const int rfd = static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
    if (rfd < 0) return false;
    // MONKEY_ALLOW names one more such directory: a coverage build writes its counts there.
    const char* extra = getenv("MONKEY_ALLOW");
    for (const char* d : {dir, extra}) {
        if (d == nullptr || d[0] == '\0') continue;
        landlock_path_beneath_attr under{};
        under.allowed_access = skriv;
        under.parent_fd = open(d, O_PATH | O_CLOEXEC);
        if (under.parent_fd < 0 ||
            syscall(SYS_landlock_add_rule, rfd, LANDLOCK_RULE_PATH_BENEATH, &under, 0) != 0)
            return false;
        close(under.parent_fd);
    }
    landlock_path_beneath_attr noll{};
    noll.allowed_access =
        LANDLOCK_ACCESS_FS_WRITE_FILE | (abi >= 3 ? LANDLOCK_ACCESS_FS_TRUNCATE : 0);
    noll.parent_fd = open("/dev/null", O_PATH | O_CLOEXEC);
    if (noll.parent_fd >= 0) {
        syscall(SYS_landlock_add_rule, rfd, LANDLOCK_RULE_PATH_BENEATH, &noll, 0);
        close(noll.parent_fd);
    }
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) return false;
    const bool ok = syscall(SYS_landlock_restrict_self, rfd, 0) == 0;
    close(rfd);
    return ok;
}

// The descriptors of pid beyond 0-2, as "fd N -> target" lines.
std::vector<std::string> oppnaFiler(pid_t pid)
{
    std::vector<std::string> rader;
    const std::string katalog = "/proc/" + std::to_string(pid) + "/fd";
    DIR* d = opendir(katalog.c_str());
    if (d == nullptr) return rader;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        const int fd = std::atoi(e->d_name);
        if (fd <= 2) continue;
        char mal[4096];
        const ssize_t n = readlink((katalog + "/" + e->d_name).c_str(), mal, sizeof mal - 1);
        mal[n > 0 ? n : 0] = '\0';
        rader.push_back("fd " + std::to_string(fd) + " -> " + mal);
    }
    closedir(d);
    return rader;
}

int kor(const char* dir, const char* logg, int timeout, char** argv)
{
    const std::string work = std::string(dir) + "/work", tmp = std::string(dir) + "/tmp";
    const char* lackor = getenv("MONKEY_LEAKS");
    const bool folj = lackor == nullptr || std::strcmp(lackor, "1") != 0;  // trace the exit
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 3;
    }
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int ut = open(logg, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || ut < 0 || chdir(work.c_str()) != 0) _exit(125);
        dup2(in, 0);
        dup2(ut, 1);
        dup2(ut, 2);
        close(in);
        close(ut);
        setenv("TMPDIR", tmp.c_str(), 1);
        // LeakSanitizer stops the world with ptrace, which a traced process cannot: with
        // MONKEY_LEAKS=1 the run goes untraced (no descriptor check) and leaks are looked for.
        const char* asan = getenv("ASAN_OPTIONS");
        std::string asanOpt = asan != nullptr ? asan : "";
        setenv("ASAN_OPTIONS", (asanOpt + (asanOpt.empty() ? "" : ":") +
                                (folj ? "detect_leaks=0" : "detect_leaks=1")).c_str(), 1);
        if (folj && ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(124);
        if (!begransaSkrivning(dir)) {
            std::fputs("monkey: no Landlock, refusing to run unconfined\n", stderr);
            _exit(123);
        }
        // Whatever the runner itself was handed is no business of the program's.
        syscall(SYS_close_range, 3u, ~0u, 0u);
        execv(argv[0], argv);
        _exit(122);
    }
    struct sigaction sa{};
    sa.sa_handler = larm;
    sigaction(SIGALRM, &sa, nullptr);
    alarm(static_cast<unsigned>(timeout));

    std::vector<std::string> kvar;
    bool forsta = true, dodad = false;
    int status = 0;
    for (;;) {
        const pid_t w = waitpid(pid, &status, 0);
        if (w < 0) {
            if (errno == EINTR && tidenSlut && !dodad) {
                kill(pid, SIGKILL);
                dodad = true;
            }
            if (errno == EINTR) continue;
            std::perror("waitpid");
            return 3;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) break;
        if (!WIFSTOPPED(status)) continue;
        const int sig = WSTOPSIG(status);
        int skicka = 0;
        if (!folj) {
            skicka = sig;
        } else if (forsta && sig == SIGTRAP) {
            forsta = false;
            ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
        } else if (sig == SIGTRAP && (status >> 16) == PTRACE_EVENT_EXIT) {
            kvar = oppnaFiler(pid);
        } else {
            skicka = sig;
        }
        ptrace(PTRACE_CONT, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(skicka)));
    }
    alarm(0);
    int fel = 0;
    if (dodad) {
        std::printf("timeout\n");
        fel = 1;
    } else if (WIFSIGNALED(status)) {
        std::printf("signal %d\n", WTERMSIG(status));
        fel = 1;
    } else {
        std::printf("status %d\n", WEXITSTATUS(status));
        fel = WEXITSTATUS(status) != 0;
    }
    for (const std::string& r : kvar) std::printf("%s\n", r.c_str());
    return fel || !kvar.empty() ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc >= 5 && std::strcmp(argv[1], "gen") == 0)
        return generera(std::strtoull(argv[2], nullptr, 10), std::strtoull(argv[3], nullptr, 10),
                        std::atol(argv[4]), argc >= 6 ? argv[5] : nullptr);
    if (argc == 3 && std::strcmp(argv[1], "bmp") == 0)
        return skrivProvbild(argv[2]);
    if (argc >= 6 && std::strcmp(argv[1], "run") == 0)
        return kor(argv[2], argv[3], std::atoi(argv[4]), argv + 5);
    std::fprintf(stderr,
                 "usage: pixora-monkey gen SEED SEGMENT COMMANDS [MARKDIR]\n"
                 "       pixora-monkey run DIR LOG TIMEOUT PROGRAM ARGS...\n"
                 "       pixora-monkey bmp OUT.BMP\n");
    return 2;
}
