// keymap — keyboard tables of the host: code page 437, UTF-8, PC scan codes, browser key codes
// and the DOS getch codes of named keys, used by the window, the browser page and the script
// host alike.
// Entry points: hostToCp437, hostFromCp437, hostReadUtf8, hostPcScanOfHid, hostHidOfDomCode,
// hostShiftBitOfHid, hostNamedKeyOfHid, hostKeyDownCodes, hostTextCodes, hostNamedKeyCodes,
// hostAltKeyCodes, hostMissingCharScan, hostScriptKeyCodes, hostScriptKeyScan. Calls nothing.
#include "host/keymap.h"

#include <cstring>
#include <strings.h>

// [SECTION] Code page 437

// Unicode of the codes 0x80..0xFF.
static const uint16_t cp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The symbols the display shows for the codes 0x01..0x1F.
static const uint16_t cp437Low[32] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// Characters that look the same as a code page 437 glyph.
static const uint16_t cp437Alias[][2] = {
    {0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}, {0x2211, 0xE4},
    {0x2205, 0xED}, {0x03D5, 0xED}, {0x2208, 0xEE}, {0x2302, 0x7F}};

int hostToCp437(uint32_t cp) {
    if (cp >= 0x20 && cp < 0x7F) return int(cp);
    if (cp < 0x80) return -1;
    for (int i = 0; i < 128; i++)
        if (cp437High[i] == cp) return 0x80 + i;
    for (int i = 1; i < 32; i++)
        if (cp437Low[i] == cp) return i;
    for (const auto& a : cp437Alias)
        if (a[0] == cp) return a[1];
    return -1;
}

uint32_t hostFromCp437(uint8_t c) { return c < 0x80 ? c : cp437High[c - 0x80]; }

int32_t hostReadUtf8(const char** s) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(*s);
    unsigned c = p[0];
    if (c == 0) return 0;
    int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (len == 0) { (*s)++; return -1; }
    uint32_t cp = len == 1 ? c : len == 2 ? c & 0x1F : len == 3 ? c & 0x0F : c & 0x07;
    for (int i = 1; i < len; i++) {
        if ((p[i] & 0xC0) != 0x80) { (*s)++; return -1; }
        cp = cp << 6 | (p[i] & 0x3F);
    }
    static const uint32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000)) { (*s)++; return -1; }
    *s += len;
    return int32_t(cp);
}

// [SECTION] PC scan codes

// Set-1 scan codes of the USB HID usages 0..100 (SDL's scancodes are these usages).
static const uint8_t pcScanOfHid[101] = {
    0, 0, 0, 0,
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,   // a..m
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,   // n..z
    2, 3, 4, 5, 6, 7, 8, 9, 10, 11,                       // 1..9 0
    28, 1, 14, 15, 57, 12, 13, 26, 27, 43, 43, 39, 40, 41, 51, 52, 53, 58,
    59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 87, 88,       // F1..F12
    0, 70, 0,                                             // print screen, scroll lock, pause
    82, 71, 73, 83, 79, 81, 77, 75, 80, 72,               // ins home pgup del end pgdn right left down up
    69, 53, 55, 74, 78, 28,                               // num lock, keypad / * - + enter
    79, 80, 81, 75, 76, 77, 71, 72, 73, 82, 83,           // keypad 1..9 0 .
    86};                                                  // the key beside left Shift

int hostPcScanOfHid(int usage) {
    if (usage >= 0 && usage < int(sizeof pcScanOfHid)) return pcScanOfHid[usage];
    switch (usage) {
    case 224: case 228: return 29;  // Ctrl
    case 225: return 42;
    case 229: return 54;
    case 226: case 230: return 56;  // Alt
    default: return 0;
    }
}

// Browser key codes in the order of their HID usages from 4 on (the key's place on the
// keyboard, whatever the layout types with it).
static const char* const domCodes[] = {
    "KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH", "KeyI", "KeyJ", "KeyK",
    "KeyL", "KeyM", "KeyN", "KeyO", "KeyP", "KeyQ", "KeyR", "KeyS", "KeyT", "KeyU", "KeyV",
    "KeyW", "KeyX", "KeyY", "KeyZ",
    "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Digit0", "Enter", "Escape", "Backspace", "Tab", "Space", "Minus", "Equal", "BracketLeft",
    "BracketRight", "Backslash", "IntlHash", "Semicolon", "Quote", "Backquote", "Comma",
    "Period", "Slash", "CapsLock",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "PrintScreen", "ScrollLock", "Pause", "Insert", "Home", "PageUp", "Delete", "End",
    "PageDown", "ArrowRight", "ArrowLeft", "ArrowDown", "ArrowUp", "NumLock", "NumpadDivide",
    "NumpadMultiply", "NumpadSubtract", "NumpadAdd", "NumpadEnter", "Numpad1", "Numpad2",
    "Numpad3", "Numpad4", "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9", "Numpad0",
    "NumpadDecimal", "IntlBackslash"};
static_assert(sizeof domCodes / sizeof domCodes[0] == 101 - 4);

// The modifier keys from usage 224 on: left Ctrl, Shift, Alt, GUI, then the right ones.
static const char* const domModCodes[8] = {"ControlLeft", "ShiftLeft", "AltLeft", "MetaLeft",
                                           "ControlRight", "ShiftRight", "AltRight", "MetaRight"};

int hostHidOfDomCode(const char* code) {
    if (!code) return 0;
    for (int i = 0; i < int(sizeof domCodes / sizeof domCodes[0]); i++)
        if (std::strcmp(code, domCodes[i]) == 0) return 4 + i;
    for (int i = 0; i < 8; i++)
        if (std::strcmp(code, domModCodes[i]) == 0) return 224 + i;
    return 0;
}

uint16_t hostShiftBitOfHid(int usage) {
    switch (usage) {
    case 224: return 0x0100;  // left Ctrl
    case 225: return 0x0002;  // left Shift
    case 226: return 0x0200;  // left Alt
    case 228: return 0x0400;  // right Ctrl
    case 229: return 0x0001;  // right Shift
    case 230: return 0x0800;  // right Alt
    default: return 0;
    }
}

int hostNamedKeyOfHid(int usage, bool numLock) {
    switch (usage) {
    case 41: return HOSTKEY_ESC;
    case 40: case 88: return HOSTKEY_ENTER;  // and the keypad's
    case 43: return HOSTKEY_TAB;
    case 42: return HOSTKEY_BACKSPACE;
    case 82: return HOSTKEY_UP;
    case 81: return HOSTKEY_DOWN;
    case 80: return HOSTKEY_LEFT;
    case 79: return HOSTKEY_RIGHT;
    case 74: return HOSTKEY_HOME;
    case 77: return HOSTKEY_END;
    case 75: return HOSTKEY_PGUP;
    case 78: return HOSTKEY_PGDN;
    case 73: return HOSTKEY_INS;
    case 76: return HOSTKEY_DEL;
    case 69: return HOSTKEY_F12;
    default: break;
    }
    if (usage >= 58 && usage <= 67) return HOSTKEY_F1 + (usage - 58);
    if (numLock) return HOSTKEY_NONE;
    switch (usage) {
    case 96: return HOSTKEY_UP;      // keypad 8
    case 90: return HOSTKEY_DOWN;    // 2
    case 92: return HOSTKEY_LEFT;    // 4
    case 94: return HOSTKEY_RIGHT;   // 6
    case 95: return HOSTKEY_HOME;    // 7
    case 89: return HOSTKEY_END;     // 1
    case 97: return HOSTKEY_PGUP;    // 9
    case 91: return HOSTKEY_PGDN;    // 3
    case 98: return HOSTKEY_INS;     // 0
    case 99: return HOSTKEY_DEL;     // .
    default: return HOSTKEY_NONE;
    }
}

int hostKeyDownCodes(int usage, uint16_t mods, bool numLock, uint32_t letter, int codes[2]) {
    int named = hostNamedKeyOfHid(usage, numLock);
    if (named) return hostNamedKeyCodes(named, mods, codes);
    if ((mods & kCtrlBits) && !(mods & kAltBits) && letter >= 'a' && letter <= 'z') {
        codes[0] = int(letter - 'a' + 1);
        return 1;
    }
    // Right Alt is AltGr on the layouts that type with it, so only left Alt makes Alt keys.
    if ((mods & 0x0200) && !(mods & kCtrlBits)) return hostAltKeyCodes(hostPcScanOfHid(usage), codes);
    return 0;
}

int hostTextCodes(uint32_t cp, int scan, int codes[2]) {
    int code = hostToCp437(cp);
    if (code > 0) {
        codes[0] = code;
        return 1;
    }
    if (scan == 0) return 0;
    codes[0] = 0;
    codes[1] = scan;
    return 2;
}

// Scan code of the key of an unshifted character on the PC keyboard's letter block.
static int pcScanOfChar(uint32_t c) {
    static const char keys[] = "1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./";
    static const uint8_t scans[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13,
                                    16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,
                                    30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 43,
                                    44, 45, 46, 47, 48, 49, 50, 51, 52, 53};
    static_assert(sizeof keys - 1 == sizeof scans);
    if (c >= 'A' && c <= 'Z') c += 'a' - 'A';
    for (unsigned i = 0; i < sizeof scans; i++)
        if (uint32_t(keys[i]) == c) return scans[i];
    return 0;
}

int hostAltKeyCodes(int scan, int codes[2]) {
    codes[0] = 0;
    if (scan >= 2 && scan <= 13) { codes[1] = scan + 118; return 2; }  // Alt+1 .. Alt+= : 120..131
    if ((scan >= 16 && scan <= 27) || (scan >= 30 && scan <= 41) || (scan >= 43 && scan <= 53)) {
        codes[1] = scan;
        return 2;
    }
    return 0;
}

int hostMissingCharScan(uint32_t cp) {
    switch (cp) {
    case 0x00A4: return 5;   // currency sign: Shift+4
    case 0x20AC: return 18;  // euro sign: AltGr+E
    case 0x00B4: return 13;  // acute accent: the key left of Backspace
    case 0x00A8: return 27;  // diaeresis: the key right of Å
    default: return 0;
    }
}

// [SECTION] Named keys

// Extended codes of the named keys: plain, with Shift, with Ctrl, with Alt; a code below 256
// is an ordinary key, 256 + n is 0 followed by n.
static const uint16_t namedKeyTable[HOSTKEY_COUNT][4] = {
    {0, 0, 0, 0},
    {27, 27, 27, 256 + 1},            // esc
    {13, 13, 10, 256 + 28},           // enter
    {9, 256 + 15, 256 + 148, 256 + 165},
    {8, 8, 127, 256 + 14},            // backspace
    {32, 32, 32, 32},
    {256 + 72, 256 + 72, 256 + 141, 256 + 152},  // up
    {256 + 80, 256 + 80, 256 + 145, 256 + 160},  // down
    {256 + 75, 256 + 75, 256 + 115, 256 + 155},  // left
    {256 + 77, 256 + 77, 256 + 116, 256 + 157},  // right
    {256 + 71, 256 + 71, 256 + 119, 256 + 151},  // home
    {256 + 79, 256 + 79, 256 + 117, 256 + 159},  // end
    {256 + 73, 256 + 73, 256 + 132, 256 + 153},  // pgup
    {256 + 81, 256 + 81, 256 + 118, 256 + 161},  // pgdn
    {256 + 82, 256 + 82, 256 + 146, 256 + 162},  // ins
    {256 + 83, 256 + 83, 256 + 147, 256 + 163},  // del
    {256 + 59, 256 + 84, 256 + 94, 256 + 104},   // f1 .. f10
    {256 + 60, 256 + 85, 256 + 95, 256 + 105},
    {256 + 61, 256 + 86, 256 + 96, 256 + 106},
    {256 + 62, 256 + 87, 256 + 97, 256 + 107},
    {256 + 63, 256 + 88, 256 + 98, 256 + 108},
    {256 + 64, 256 + 89, 256 + 99, 256 + 109},
    {256 + 65, 256 + 90, 256 + 100, 256 + 110},
    {256 + 66, 256 + 91, 256 + 101, 256 + 111},
    {256 + 67, 256 + 92, 256 + 102, 256 + 112},
    {256 + 68, 256 + 93, 256 + 103, 256 + 113},
    {256 + 133, 256 + 135, 256 + 137, 256 + 139},  // f11
    {256 + 134, 256 + 136, 256 + 138, 256 + 140},  // f12
};

int hostNamedKeyCodes(int key, uint16_t mods, int codes[2]) {
    if (key <= HOSTKEY_NONE || key >= HOSTKEY_COUNT) return 0;
    int col = (mods & kAltBits) ? 3 : (mods & kCtrlBits) ? 2 : (mods & kShiftBits) ? 1 : 0;
    int v = namedKeyTable[key][col];
    if (v < 256) { codes[0] = v; return 1; }
    codes[0] = 0;
    codes[1] = v - 256;
    return 2;
}

// [SECTION] Script keys

static int findKeyName(const char* s) {
    static const char* const names[] = {"", "esc", "enter", "tab", "backspace", "space",
                                        "up", "down", "left", "right", "home", "end",
                                        "pgup", "pgdn", "ins", "del"};
    for (int i = 1; i < int(sizeof names / sizeof names[0]); i++)
        if (strcasecmp(s, names[i]) == 0) return i;
    if ((s[0] == 'f' || s[0] == 'F') && s[1] >= '1' && s[1] <= '9') {
        if (s[2] == 0) return HOSTKEY_F1 + s[1] - '1';
        if (s[1] == '1' && s[2] == '0' && s[3] == 0) return HOSTKEY_F10;
    }
    return HOSTKEY_NONE;
}

// Upper-case partner of a lower-case letter (ASCII and Latin-1), or 0.
static uint32_t upperOf(uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    return 0;
}

static uint32_t lowerOf(uint32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    return 0;
}

// Takes the prefixes shift+ ctrl+ alt+ off a script key, adding their shift-state bits.
static const char* scriptKeyMods(const char* s, uint16_t* mods) {
    for (;;) {
        if (strncasecmp(s, "shift+", 6) == 0 && s[6]) { *mods |= 0x0002; s += 6; }
        else if (strncasecmp(s, "ctrl+", 5) == 0 && s[5]) { *mods |= 0x0100; s += 5; }
        else if (strncasecmp(s, "alt+", 4) == 0 && s[4]) { *mods |= 0x0200; s += 4; }
        else return s;
    }
}

int hostScriptKeyScan(const char* text, uint16_t held, uint16_t* shift) {
    uint16_t mods = held;
    const char* s = scriptKeyMods(text, &mods);
    if (shift) *shift = mods;
    const char* rest = s;
    const int32_t c = hostReadUtf8(&rest);
    return c > 0 && *rest == 0 ? pcScanOfChar(uint32_t(c)) : 0;
}

int hostScriptKeyCodes(const char* text, uint16_t held, int codes[2]) {
    uint16_t mods = held;
    const char* s = scriptKeyMods(text, &mods);
    const char* rest = s;
    int32_t c = hostReadUtf8(&rest);
    if (c <= 0 || *rest != 0) return hostNamedKeyCodes(findKeyName(s), mods, codes);
    if (c < 0x20 || c == 0x7F) return 0;
    if (c == ' ') return hostNamedKeyCodes(HOSTKEY_SPACE, mods, codes);

    uint32_t lower = lowerOf(uint32_t(c));
    uint32_t upper = upperOf(uint32_t(c));
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (mods & kAltBits) {
        if (hostAltKeyCodes(pcScanOfChar(uint32_t(c)), codes)) return 2;
    } else if ((mods & kCtrlBits) && letter) {
        codes[0] = int((lower ? lower : uint32_t(c)) - 'a' + 1);
        return 1;
    }
    if (lower || upper) {
        // Shift or an upper-case letter asks for the capital; Caps Lock turns it round.
        bool wantUpper = (lower != 0 || (mods & kShiftBits)) != ((mods & kCapsBit) != 0);
        uint32_t base = lower ? uint32_t(c) : upper;   // the capital
        uint32_t small = lower ? lower : uint32_t(c);
        uint32_t pick = wantUpper ? base : small;
        if (hostToCp437(pick) < 0) pick = pick == base ? small : base;
        c = int32_t(pick);
    }
    int code = hostToCp437(uint32_t(c));
    if (code > 0) { codes[0] = code; return 1; }
    int scan = hostMissingCharScan(uint32_t(c));
    if (scan == 0) return 0;
    codes[0] = 0;
    codes[1] = scan;
    return 2;
}
