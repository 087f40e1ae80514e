// Test harness: run the real program headless with a script, read its screenshots, and
// temporary directories that clean up after themselves.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Shot {
    int w = 0, h = 0;
    std::vector<uint8_t> px;       // palette indices, row by row
    uint8_t pal[256][3] = {};      // 8-bit RGB from the PNG palette
    int at(int x, int y) const { return px[y * w + x]; }
};

// Reads an 8-bit indexed PNG; false if it is not one.
bool readShot(const std::string& path, Shot& shot);

struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    std::string file(const std::string& name) const { return path + "/" + name; }
};

struct RunResult {
    int status = -1;
    std::string output;  // stdout and stderr together
};

// Copies the icon file built beside build/pixora into dir, unless dir has one of its own.
void copyIconFile(const std::string& dir);

// Runs build/pixora --headless --script with the given script text, in directory cwd, with
// --progdir progdir (cwd when empty) and any extra arguments. A program directory without an
// icon file first gets a copy of the one built beside build/pixora, unless withIcons is false
// (the program then starts with the notice that it has no icons); one without PX.CFG gets
// startConfigFile(), unless withConfig is false (the notice that it has no configuration).
RunResult runPixora(const std::string& script, const std::string& cwd,
                    const std::string& progdir = "", const std::string& extraArgs = "",
                    bool withIcons = true, bool withConfig = true);

// The PX.CFG the program writes when it starts in an empty directory and is ended at once:
// the start values. Made once per test run; empty when that run did not give one.
const std::string& startConfigFile();
// A copy of startConfigFile() into dir, unless dir has a PX.CFG of its own.
void copyStartConfig(const std::string& dir);

// Runs a script and loads the screenshot it must end with ("screenshot" is appended).
Shot runAndShoot(const std::string& script, const TempDir& dir);
