// keymap — the host's keyboard tables: code page 437 against Unicode, UTF-8 decoding, USB HID
// key usages (what SDL's scancodes are, and what a browser's key codes name) to PC scan codes,
// and the DOS getch codes of the named keys with their modifiers. One table for the window, the
// browser page and the script host alike. Free of SDL and of the browser.
// Entry points: hostToCp437, hostFromCp437, hostReadUtf8, hostPcScanOfHid, hostHidOfDomCode,
// hostShiftBitOfHid, hostNamedKeyOfHid, hostKeyDownCodes, hostTextCodes, hostNamedKeyCodes,
// hostAltKeyCodes, hostMissingCharScan, hostScriptKeyCodes, hostScriptKeyScan. Calls nothing.
#pragma once
#include <cstdint>

// Named keys, as the script names them (F11 and F12 exist only on a real keyboard).
enum {
    HOSTKEY_NONE = 0, HOSTKEY_ESC, HOSTKEY_ENTER, HOSTKEY_TAB, HOSTKEY_BACKSPACE, HOSTKEY_SPACE,
    HOSTKEY_UP, HOSTKEY_DOWN, HOSTKEY_LEFT, HOSTKEY_RIGHT, HOSTKEY_HOME, HOSTKEY_END,
    HOSTKEY_PGUP, HOSTKEY_PGDN, HOSTKEY_INS, HOSTKEY_DEL,
    HOSTKEY_F1, HOSTKEY_F10 = HOSTKEY_F1 + 9, HOSTKEY_F11, HOSTKEY_F12, HOSTKEY_COUNT
};

// Modifier groups in the PC shift-state word.
constexpr uint16_t kShiftBits = 0x0003;  // right, left Shift
constexpr uint16_t kCtrlBits = 0x0500;   // left, right Ctrl
constexpr uint16_t kAltBits = 0x0A00;    // left, right Alt
constexpr uint16_t kCapsBit = 0x0040;

// The code page 437 code of a Unicode character (ASCII as itself, the symbols of 1..31 and 127
// too), or -1 when it has none.
int hostToCp437(uint32_t cp);
// The Unicode character of a code page 437 code (0..127 as ASCII).
uint32_t hostFromCp437(uint8_t c);
// Decodes the next UTF-8 character at *s and advances past it; returns -1 (and skips one byte)
// on a malformed sequence, 0 at the end of the string.
int32_t hostReadUtf8(const char** s);

// PC (set 1) scan code of a USB HID keyboard usage, 0 when the PC keyboard has no such key.
int hostPcScanOfHid(int usage);
// USB HID usage of a browser key code (KeyboardEvent.code: "KeyA", "ArrowUp", "ShiftLeft"),
// 0 when unknown.
int hostHidOfDomCode(const char* code);
// The shift-state bit of a modifier key's usage (left and right Shift, Ctrl, Alt), else 0.
uint16_t hostShiftBitOfHid(int usage);
// The named key of a usage; the keypad's keys count as moving keys while Num Lock is off.
int hostNamedKeyOfHid(int usage, bool numLock);

// The codes of a key going down that makes codes of its own, whatever text it types: a named
// key, Ctrl with a letter (letter: the lower-case letter the layout puts on the key, else 0),
// left Alt with a key of the letter block. Returns the count; 0 means the key's text is wanted.
int hostKeyDownCodes(int usage, uint16_t mods, bool numLock, uint32_t letter, int codes[2]);
// The codes of one typed character: its code page 437 code, else 0 and scan, the PC scan code
// of the key that typed it (none when scan is 0). Returns the count.
int hostTextCodes(uint32_t cp, int scan, int codes[2]);

// getch codes of a named key with the modifiers of a shift-state word; returns how many (1 or 2).
int hostNamedKeyCodes(int key, uint16_t mods, int codes[2]);
// getch codes of Alt with the key of PC scan code scan (letters, digits, punctuation);
// returns 0 when Alt does not make an extended key of it.
int hostAltKeyCodes(int scan, int codes[2]);
// The PC scan code of the key that types a character code page 437 lacks on a Swedish
// keyboard (the currency sign is Shift+4), 0 when unknown.
int hostMissingCharScan(uint32_t cp);

// getch codes of a script key: a single character or a name, with prefixes shift+ ctrl+ alt+,
// and the modifiers held (shift-state bits) on top. Returns the count (1 or 2), 0 when the text
// names no key.
int hostScriptKeyCodes(const char* text, uint16_t held, int codes[2]);
// The key a script key is typed with: the PC scan code of a character's key on the PC
// keyboard's letter block, by its unshifted character ("4" and "shift+4" are the top row's 4
// key), 0 for other characters and names; shift gets the modifiers, held ones included.
int hostScriptKeyScan(const char* text, uint16_t held, uint16_t* shift);
