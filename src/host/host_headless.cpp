// host_headless — the script host: no display, input played from a script one command per
// settle, a virtual clock that moves only when told, screenshots as indexed PNG files.
// Entry points: hostHeadlessFeed, hostHeadlessSetEndHook, hostSetScriptEndStatus, hostScriptEnd
// and the hostScript* half of host_internal.h. Calls host.cpp's key queue and keymap; never SDL.
//
// Script errors: every line is parsed when it is read (the whole file at open), so a bad line
// stops the run before anything happens: "script line N: ..." on stderr, exit status 2.
// A screenshot that cannot be written is reported the same way and makes the end status 2.
#include "host/host_internal.h"
#include "host/keymap.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// [SECTION] State

constexpr int kSettlePolls = 300;       // idle polls in a row before the next step
constexpr long kStuckPolls = 200000;    // polls with keys left unread that count as settled
constexpr uint64_t kUnitsPerTick = 10000000;  // 18.2 ticks a second ...
constexpr uint64_t kUnitsPerMicro = 182;      // ... so a microsecond is exactly 182 units

enum { CMD_MOVE, CMD_PRESS, CMD_RELEASE, CMD_CLICK, CMD_KEY, CMD_TYPE, CMD_HOLD, CMD_FREE,
       CMD_TICK, CMD_SCREENSHOT };

struct scriptCmdStruct {
    int kind = 0;
    int line = 0;         // line number in the script, for messages
    int x = 0, y = 0;     // move, click
    int bits = 0;         // press, release, click: button bits; hold, free: shift-state bits
    long n = 0;           // tick
    std::string text;     // key: the key; screenshot: the path
    std::vector<int> keys;  // type: one entry a character, 256 + n for 0 followed by n
};

static std::vector<scriptCmdStruct> scriptCmds;  // every command read so far
static size_t scriptNext;         // the command whose step comes next
static size_t scriptSub;          // the next sub-step of it (click, type)
static int scriptLines;           // lines read so far
static int scriptIdle;            // polls in a row that saw nothing new
static long scriptKeyWait;        // polls in a row with keys waiting in the queue
static int scriptStatus;          // exit status at the end of the script
static bool scriptEnding;         // the process is ending because the script has been played
static void (*scriptEndHook)();   // called instead of exiting
static int scriptMx = 320, scriptMy = 240, scriptButtons;
static uint16_t scriptHeld;       // modifiers held, shift-state bits
static uint64_t scriptUnits;      // virtual time

// [SECTION] Parsing

static bool badLine(int line, const char* what, const std::string& arg) {
    std::fprintf(stderr, "script line %d: %s%s%s\n", line, what, arg.empty() ? "" : ": ",
                 arg.c_str());
    std::exit(2);
    return false;
}

static bool readInt(const std::string& s, long lo, long hi, long* v) {
    if (s.empty() || s.size() > 12) return false;
    char* end = nullptr;
    errno = 0;
    long r = std::strtol(s.c_str(), &end, 10);
    if (errno || *end || r < lo || r > hi) return false;
    *v = r;
    return true;
}

static int buttonBits(const std::string& s) {
    if (s == "left") return 1;
    if (s == "right") return 2;
    if (s == "middle") return 4;
    return 0;
}

static int modifierBits(const std::string& s) {
    if (s == "shift") return 0x0002;
    if (s == "ctrl") return 0x0100;
    if (s == "alt") return 0x0200;
    if (s == "caps") return kCapsBit;
    return 0;
}

static std::vector<int> typeKeys(const std::string& text, int line) {
    std::vector<int> keys;
    const char* s = text.c_str();
    while (*s) {
        int32_t c = hostReadUtf8(&s);
        if (c < 0) badLine(line, "not UTF-8", text);
        if (c == '\t') { keys.push_back(9); continue; }
        int code = hostToCp437(uint32_t(c));
        if (code > 0) { keys.push_back(code); continue; }
        int scan = hostMissingCharScan(uint32_t(c));
        if (scan) keys.push_back(256 + scan);
    }
    return keys;
}

// Splits at runs of spaces and tabs.
static std::vector<std::string> splitWords(const std::string& s) {
    std::vector<std::string> w;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) i++;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') j++;
        if (j > i) w.push_back(s.substr(i, j - i));
        i = j;
    }
    return w;
}

static void parseLine(std::string s, int line) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n')) s.pop_back();
    size_t start = s.find_first_not_of(" \t");
    if (start == std::string::npos || s[start] == '#') return;
    s.erase(0, start);
    size_t sp = s.find_first_of(" \t");
    std::string word = s.substr(0, sp);
    std::string rest = sp == std::string::npos ? "" : s.substr(sp + 1);
    std::vector<std::string> args = splitWords(rest);

    scriptCmdStruct c;
    c.line = line;
    long v1 = 0, v2 = 0;
    if (word == "move" || word == "click") {
        c.kind = word == "move" ? CMD_MOVE : CMD_CLICK;
        size_t want = c.kind == CMD_MOVE ? 2 : 3;
        if (args.size() < 2 || args.size() > want || !readInt(args[0], -99999, 99999, &v1) ||
            !readInt(args[1], -99999, 99999, &v2))
            badLine(line, c.kind == CMD_MOVE ? "expected move X Y" : "expected click X Y [button]", rest);
        c.x = int(v1);
        c.y = int(v2);
        c.bits = args.size() == 3 ? buttonBits(args[2]) : 1;
        if (!c.bits) badLine(line, "unknown button", args[2]);
    } else if (word == "press" || word == "release") {
        c.kind = word == "press" ? CMD_PRESS : CMD_RELEASE;
        c.bits = args.empty() ? 1 : args.size() == 1 ? buttonBits(args[0]) : 0;
        if (!c.bits) badLine(line, "expected left, right or middle", rest);
    } else if (word == "key") {
        c.kind = CMD_KEY;
        // The key is the rest of the line, so that a space or a "#" can be named too.
        std::string k = rest;
        if (k.find_first_not_of(' ') != std::string::npos)
            while (!k.empty() && (k.back() == ' ' || k.back() == '\t')) k.pop_back();
        int codes[2];
        if (k.empty() || hostScriptKeyCodes(k.c_str(), 0, codes) == 0) badLine(line, "unknown key", k);
        c.text = k;
    } else if (word == "type") {
        c.kind = CMD_TYPE;
        c.keys = typeKeys(rest, line);
    } else if (word == "hold" || word == "free") {
        c.kind = word == "hold" ? CMD_HOLD : CMD_FREE;
        c.bits = args.size() == 1 ? modifierBits(args[0]) : 0;
        if (!c.bits) badLine(line, "expected shift, ctrl, alt or caps", rest);
    } else if (word == "tick") {
        c.kind = CMD_TICK;
        if (args.size() != 1 || !readInt(args[0], 0, 100000000, &v1))
            badLine(line, "expected tick N", rest);
        c.n = v1;
    } else if (word == "screenshot") {
        c.kind = CMD_SCREENSHOT;
        c.text = rest;
        while (!c.text.empty() && (c.text.back() == ' ' || c.text.back() == '\t')) c.text.pop_back();
        if (c.text.empty()) badLine(line, "expected screenshot PATH", "");
    } else {
        badLine(line, "unknown command", word);
    }
    scriptCmds.push_back(std::move(c));
}

static void parseText(const char* text) {
    const char* p = text;
    while (*p) {
        const char* e = std::strchr(p, '\n');
        size_t len = e ? size_t(e - p) : std::strlen(p);
        parseLine(std::string(p, len), ++scriptLines);
        p += len;
        if (*p == '\n') p++;
    }
}

// [SECTION] Playing

static void pushKey(int key) {
    int codes[2] = {0, key - 256};
    if (key < 256) codes[0] = key;
    hostPushCodes(codes, key < 256 ? 1 : 2);
}

// Applies one step of the current command and moves on when the command is done.
static void applyStep() {
    scriptCmdStruct& c = scriptCmds[scriptNext];
    bool done = true;
    switch (c.kind) {
    case CMD_MOVE:
        scriptMx = hostClampX(c.x);
        scriptMy = hostClampY(c.y);
        break;
    case CMD_PRESS: scriptButtons |= c.bits; break;
    case CMD_RELEASE: scriptButtons &= ~c.bits; break;
    case CMD_CLICK:
        if (scriptSub == 0) { scriptMx = hostClampX(c.x); scriptMy = hostClampY(c.y); }
        if (scriptSub == 1) scriptButtons |= c.bits;
        if (scriptSub == 2) scriptButtons &= ~c.bits;
        done = ++scriptSub == 3;
        break;
    case CMD_KEY: {
        int codes[2];
        int n = hostScriptKeyCodes(c.text.c_str(), scriptHeld, codes);
        uint16_t shift = 0;
        const int scan = hostScriptKeyScan(c.text.c_str(), scriptHeld, &shift);
        hostSetKeyOrigin(scan, shift);
        hostPushCodes(codes, n);
        break;
    }
    case CMD_TYPE:
        if (scriptSub < c.keys.size()) pushKey(c.keys[scriptSub]);
        done = ++scriptSub >= c.keys.size();
        break;
    case CMD_HOLD: scriptHeld |= uint16_t(c.bits); break;
    case CMD_FREE: scriptHeld &= uint16_t(~c.bits); break;
    case CMD_TICK: scriptUnits += uint64_t(c.n) * kUnitsPerTick; break;
    case CMD_SCREENSHOT:
        if (!hostScreenshot(c.text.c_str())) {
            std::fprintf(stderr, "script line %d: cannot write screenshot %s\n", c.line, c.text.c_str());
            if (scriptStatus == 0) scriptStatus = 2;
        }
        break;
    }
    if (done) {
        scriptNext++;
        scriptSub = 0;
    }
}

// One poll of the program: when it has settled, the next step is applied, or the script ends.
static void pollScript() {
    hostCheckTerminate();
    scriptIdle++;
    scriptKeyWait = hostKeyCount() > 0 ? scriptKeyWait + 1 : 0;
    bool settled = (scriptIdle >= kSettlePolls && hostKeyCount() == 0) || scriptKeyWait >= kStuckPolls;
    if (!settled) return;
    scriptIdle = 0;
    scriptKeyWait = 0;
    if (scriptNext < scriptCmds.size()) {
        applyStep();
        return;
    }
    if (scriptEndHook) {
        scriptEndHook();
        return;
    }
    std::fflush(stdout);
    scriptEnding = true;
    std::exit(scriptStatus);
}

// [SECTION] Backend

bool hostScriptOpen(const HostOptions& opt, char* why, int whyLen) {
    hostScriptClose();
    if (!opt.scriptPath) return true;
    auto fail = [&](int err) {
        if (why && whyLen > 0)
            std::snprintf(why, size_t(whyLen), "cannot read script %s: %s", opt.scriptPath,
                          std::strerror(err));
        return false;
    };
    FILE* f = std::fopen(opt.scriptPath, "rb");
    if (!f) return fail(errno);
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    // A directory opens, and only the reading fails.
    const int err = std::ferror(f) ? errno : 0;
    std::fclose(f);
    if (err) return fail(err);
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    parseText(text.c_str());
    return true;
}

void hostScriptClose() {
    scriptCmds.clear();
    scriptNext = scriptSub = 0;
    scriptLines = 0;
    scriptIdle = 0;
    scriptKeyWait = 0;
    scriptStatus = 0;
    scriptMx = kScreenW / 2;
    scriptMy = kScreenH / 2;
    scriptButtons = 0;
    scriptHeld = 0;
    scriptUnits = 0;
}

int hostScriptMouseRead(int* x, int* y) {
    pollScript();
    *x = scriptMx;
    *y = scriptMy;
    return scriptButtons;
}

void hostScriptMouseWarp(int x, int y) {
    scriptMx = hostClampX(x);
    scriptMy = hostClampY(y);
}

void hostScriptRangeChanged() { hostScriptMouseWarp(scriptMx, scriptMy); }

bool hostScriptKbhit() {
    pollScript();
    if (hostKeyCount() == 0) return false;
    scriptIdle = 0;
    return true;
}

int hostScriptGetch() {
    while (hostKeyCount() == 0) pollScript();
    scriptIdle = 0;
    return hostPopKey();
}

uint16_t hostScriptShiftState() { return scriptHeld; }

long hostScriptClock() { return long(scriptUnits / kUnitsPerTick); }

void hostScriptWaitTicks(int n) { scriptUnits = (scriptUnits / kUnitsPerTick + uint64_t(n)) * kUnitsPerTick; }

void hostScriptWaitMicros(unsigned us) { scriptUnits += uint64_t(us) * kUnitsPerMicro; }

// [SECTION] Entry points

void hostHeadlessFeed(const char* scriptText) {
    if (scriptText) parseText(scriptText);
}

void hostHeadlessSetEndHook(void (*hook)()) { scriptEndHook = hook; }

void hostSetScriptEndStatus(int status) { scriptStatus = status; }

int hostScriptEnd() { return scriptEnding ? scriptStatus : -1; }
