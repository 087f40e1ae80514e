// The keyboard table that the window and the browser page share: a browser's key code names
// the same key as SDL's scancode (both are USB HID usages), and a key going down gives the same
// getch codes either way.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/keymap.h"

namespace {

std::vector<int> codesOf(int n, const int codes[2]) { return std::vector<int>(codes, codes + n); }

TEST(Keymap, BrowserKeyCodesNameTheUsagesOfSdlScancodes) {
    // SDL_Scancode's values, which are the usages: A 4, Return 40, F1 58, keypad 1 89, left Ctrl 224.
    struct { const char* dom; int usage; } cases[] = {
        {"KeyA", 4},          {"KeyZ", 29},           {"Digit1", 30},       {"Digit0", 39},
        {"Enter", 40},        {"Escape", 41},         {"Space", 44},        {"Backslash", 49},
        {"IntlHash", 50},     {"Slash", 56},          {"CapsLock", 57},     {"F1", 58},
        {"F12", 69},          {"Insert", 73},         {"ArrowUp", 82},      {"NumLock", 83},
        {"NumpadEnter", 88},  {"Numpad1", 89},        {"Numpad0", 98},      {"NumpadDecimal", 99},
        {"IntlBackslash", 100}, {"ControlLeft", 224}, {"ShiftRight", 229},  {"AltRight", 230},
        {"MetaRight", 231},   {"Lang1", 0},           {"", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(hostHidOfDomCode(c.dom), c.usage) << c.dom;
}

TEST(Keymap, ModifierKeysGiveTheirShiftStateBits) {
    struct { const char* dom; uint16_t bit; } cases[] = {
        {"ShiftRight", 0x0001}, {"ShiftLeft", 0x0002}, {"ControlLeft", 0x0100},
        {"AltLeft", 0x0200},    {"ControlRight", 0x0400}, {"AltRight", 0x0800},
        {"MetaLeft", 0},        {"KeyA", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(hostShiftBitOfHid(hostHidOfDomCode(c.dom)), c.bit) << c.dom;
}

// A key going down as the browser reports it: its code, the modifiers held, Num Lock, the
// layout's letter on it, and then the character it types when it makes no codes of its own.
TEST(Keymap, KeyDownGivesTheDosGetchCodes) {
    struct {
        const char* dom;
        uint16_t mods;
        bool numLock;
        uint32_t letter, text;
        std::vector<int> codes;
    } cases[] = {
        {"ArrowUp", 0, false, 0, 0, {0, 72}},
        {"ArrowUp", 0x0100, false, 0, 0, {0, 141}},       // Ctrl
        {"Numpad8", 0, false, 0, 0, {0, 72}},             // Num Lock off: a moving key
        {"Numpad8", 0, true, 0, '8', {'8'}},              // on: it types
        {"NumpadEnter", 0, true, 0, 0, {13}},
        {"Escape", 0, false, 0, 0, {27}},
        {"F1", 0x0002, false, 0, 0, {0, 84}},
        {"F10", 0x0200, false, 0, 0, {0, 113}},
        {"Tab", 0x0001, false, 0, 0, {0, 15}},            // right Shift
        {"KeyA", 0x0100, false, 'a', 'a', {1}},
        {"KeyQ", 0x0400, false, 'a', 'a', {1}},           // a layout with A where Q is
        {"KeyA", 0x0200, false, 'a', 'a', {0, 30}},       // left Alt
        {"KeyE", 0x0800, false, 'e', 0x20AC, {0, 18}},    // AltGr types the euro sign
        {"Digit4", 0x0002, false, 0, 0xA4, {0, 5}},       // Shift+4: the currency sign
        {"Semicolon", 0, false, 0, 0xF6, {0x94}},         // ö
        {"KeyB", 0, false, 'b', 'b', {'b'}},
        {"Lang1", 0, false, 0, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.dom) + " mods " + std::to_string(c.mods));
        int usage = hostHidOfDomCode(c.dom);
        int codes[2] = {-1, -1};
        int n = hostKeyDownCodes(usage, c.mods, c.numLock, c.letter, codes);
        if (n == 0 && c.text) n = hostTextCodes(c.text, hostPcScanOfHid(usage), codes);
        EXPECT_EQ(codesOf(n, codes), c.codes);
    }
}

}  // namespace
