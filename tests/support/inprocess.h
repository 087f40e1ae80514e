// In-process test support: the headless host opened with no script, with the BGI device, the
// font, the mouse and the line editor started as the program starts them; the end of a script
// turned into an exception the test catches; scripts played one per wait; whole-file helpers.
// Calls host/, display/, ui/knapp, ui/pxdata.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Thrown by an end hook when the script has been played and the program has settled.
struct SkriptSlut {};

// The plain end hook: throws SkriptSlut.
void slutaSkript();

// Opens the headless host with hook as its end hook, then initgraph, gSetNyFont, gInitMouse and
// gInitKnappEdit; the steps below start empty. A host that cannot open fails the test fatally
// (call it inside ASSERT_NO_FATAL_FAILURE).
void oppnaInprocess(void (*hook)() = slutaSkript);

// Closes the BGI device and the host.
void stangInprocess();

// Feeds script, runs fn (which may wait for the mouse), then lets the mouse poll until the
// script ends; true if fn came back. The end hook must throw SkriptSlut.
bool spelaUnder(const std::string& script, const std::function<void()>& fn);

// Whether the screen s shows text at (x, y) in colour col over width characters (the text
// padded with blanks; -1: its own length): the pixels of that colour match the same text drawn
// at the bottom of the screen, which is overwritten.
bool visarText(const std::vector<uint8_t>& s, int x, int y, const std::string& text, int col = 0,
               int width = -1);

// [SECTION] Scripts played one per wait
// With spelaNastaSteg as the end hook, each time the program settles it is fed the next script.

// A script played when the program waits for the user; fore runs just before it is fed.
struct StegStruct {
    std::string script;
    std::function<void()> fore;
    StegStruct(std::string s, std::function<void()> f = nullptr)
        : script(std::move(s)), fore(std::move(f)) {}
};

extern std::vector<StegStruct> stegKvar;                  // still to be played
extern std::vector<std::vector<uint8_t>> skarmarVidVantan;  // the screen at each wait
extern std::function<void()> vidVarjeVantan;              // run at each wait after the screen

// An end hook: takes the screen without the cursor, runs vidVarjeVantan when set, then takes
// the next of stegKvar, runs its fore and feeds its script; with none left it throws SkriptSlut.
void spelaNastaSteg();

// [SECTION] Files

// The whole content of a file, "<missing>" when it cannot be opened.
std::string lasHelFil(const std::string& path);
// Writes b as the whole content of a file; fails the test fatally when it cannot.
void skrivHelFil(const std::string& path, const std::string& b);
// The names in directory dir, without "." and "..", sorted.
std::vector<std::string> namnIKatalog(const std::string& dir);
