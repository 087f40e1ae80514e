// shell — the program's spine: the command line, the graphics start, the start-up order of
// every subsystem, where the icon file and PX.CFG are, the logo box, the polling main loop with
// the main menu and the keyboard dispatcher, and the orderly end.
// Owns pixoraMain, gSetProgFiles, gSetSessionPath, gEndPrgNow, gCheckKeyb, gCheckMainKeyb,
// gRitaScreen, setMenyNr, doEndPrg. Calls every subsystem.
#include "shell/shell.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/magnify.h"
#include "edit/ritkmd.h"
#include "edit/session.h"
#include "edit/window.h"
#include "files/arkiv.h"
#include "files/disk.h"
#include "files/oppna.h"
#include "host/host.h"
#include "imagefuncs/bildfunc.h"
#include "palette/palette.h"
#include "palette/palpanel.h"
#include "project/prjhant.h"
#include "project/projekt.h"
#include "settings/config.h"
#include "settings/diverse.h"
#include "tools/ritval.h"
#include "tools/ritval_dlg.h"
#include "ui/dialog.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

// The installed program's directories, named by the build; a build that names none (the fuzz
// targets) assumes the default prefix.
#ifndef PIXORA_DATADIR
#define PIXORA_DATADIR "/usr/local/share/pixora"
#endif
#ifndef PIXORA_BINDIR
#define PIXORA_BINDIR "/usr/local/bin"
#endif
#ifndef PIXORA_VERSION
#define PIXORA_VERSION "unreleased"
#endif

// [SECTION] State

char gSessionPath[4128];
char startPath[4096];
int16_t startDisk;
int16_t prgSlut;
uint16_t gVesaGranMul, gReadSegment, gWriteSegment;

namespace {

constexpr const char* kProgName = "Pixora Pro";
constexpr int kDiskC = 2;            // drive numbers count from A: = 0
constexpr int kDriveC = 1 << kDiskC; // the one drive of the host: its root is C:
constexpr int kKeyEsc = 27;
constexpr int kScanTangent4 = 5;  // PC scan code of the top row's 4 key
constexpr uint16_t kSkiftBitar = 0x0003, kCtrlBitar = 0x0500, kAltBitar = 0x0A00;

enum { INT_ERR_WINSIZE = 9, INT_ERR_MENYNR = 98 };

// The main menu. The button of the current sub-menu is disabled: that shows which menu is
// current and keeps a second click on it from doing anything.
enum { MAIN_ARKIV, MAIN_PROJEKT, MAIN_RITVAL, MAIN_DIVERSE, MAIN_BILDFUNC, MAIN_AVSLUTA,
       MAIN_KNAPPAR };
knappStruct mainKnapp[] = {
    // x    y   len text              just typ ned ena mark akt auto
    {365, 420, 14, "Arkiv",           0,   0,  0,  1,  0,   0,  0},
    {494, 420, 14, "Projekt",         0,   0,  0,  1,  0,   0,  0},
    {365, 440, 14, "Ritval",          0,   0,  0,  1,  0,   0,  0},
    {494, 440, 14, "Diverse",         0,   0,  0,  1,  0,   0,  0},
    {365, 460, 14, "Bildfunktioner",  0,   0,  0,  1,  0,   0,  0},
    {494, 460, 14, "Avsluta",         0,   0,  0,  1,  0,   0,  0},
};
static_assert(sizeof mainKnapp / sizeof mainKnapp[0] == MAIN_KNAPPAR);

}  // namespace

// [SECTION] Command line: lasArgument, skrivUsage

namespace {

struct argStruct {
    HostOptions host;
    const char* progDir = nullptr;
    std::vector<const char*> filer;  // pictures to open, each in a window of its own
};

void skrivUsage(FILE* f) {
    std::fprintf(f,
                 "Usage: pixora [options] [FILE...]\n"
                 "  FILE...           BMP, PNG, IMG or PXB pictures to open, one window each\n"
                 "  --headless        run without a window; input comes from the script\n"
                 "  --script FILE     the script to play in headless mode\n"
                 "  --progdir DIR     the program's own directory (PX.CFG, PXICONER.PX)\n"
                 "  --scale N         scale the window by the whole factor N (1-16)\n"
                 "  --fullscreen      start in full screen\n"
                 "  --help            show this text\n"
                 "  --version         show the release and interface versions\n");
}

// Fills a from the command line. Returns -1 to go on, else the exit status (help, version,
// a bad option).
int lasArgument(int argc, char** argv, argStruct* a) {
    bool baraFiler = false;  // after "--" every word is a file
    for (int i = 1; i < argc; i++) {
        const char* s = argv[i];
        const bool harVarde = i + 1 < argc;
        if (baraFiler || s[0] != '-') {
            a->filer.push_back(s);
        } else if (std::strcmp(s, "--") == 0) {
            baraFiler = true;
        } else if (std::strcmp(s, "--headless") == 0) {
            a->host.headless = true;
        } else if (std::strcmp(s, "--fullscreen") == 0) {
            a->host.fullscreen = true;
        } else if (std::strcmp(s, "--script") == 0 && harVarde) {
            a->host.scriptPath = argv[++i];
        } else if (std::strcmp(s, "--progdir") == 0 && harVarde && argv[i + 1][0] != '\0') {
            a->progDir = argv[++i];
        } else if (std::strcmp(s, "--scale") == 0 && harVarde) {
            char* slut = nullptr;
            long n = std::strtol(argv[++i], &slut, 10);
            if (*argv[i] == '\0' || *slut != '\0' || n < 1 || n > 16) {
                std::fprintf(stderr, "pixora: bad scale factor: %s\n", argv[i]);
                skrivUsage(stderr);
                return 2;
            }
            a->host.scale = static_cast<int>(n);
        } else if (std::strcmp(s, "--help") == 0) {
            skrivUsage(stdout);
            return 0;
        } else if (std::strcmp(s, "--version") == 0) {
            std::printf("%s %s (interface %s)\nLicence GPL-2.0-or-later\n", kProgName,
                        PIXORA_VERSION, kPXVer);
            return 0;
        } else {
            std::fprintf(stderr, "pixora: unknown option or missing value: %s\n", s);
            skrivUsage(stderr);
            return 2;
        }
    }
    if (a->host.scriptPath != nullptr && !a->host.headless) {
        std::fprintf(stderr, "pixora: --script needs --headless\n");
        skrivUsage(stderr);
        return 2;
    }
    // Without a script a headless run would have nothing to do.
    if (a->host.headless && a->host.scriptPath == nullptr) {
        std::fprintf(stderr, "pixora: --headless needs --script FILE\n");
        return 2;
    }
    return -1;
}

}  // namespace

// [SECTION] Program files: gSetProgFiles, gSetSessionPath

namespace {

constexpr char kIconNamn[] = "PXICONER.PX";
constexpr char kCfgNamn[] = "PX.CFG";
constexpr char kSessionNamn[] = "SESSION/";

bool arSammaKatalog(const char* a, const char* b) {
    char ra[PATH_MAX], rb[PATH_MAX];
    return realpath(a, ra) != nullptr && realpath(b, rb) != nullptr && std::strcmp(ra, rb) == 0;
}

// Where dataDir would be for an installation whose bin directory is gProgPath rather than
// binDir (one installed under another prefix, or moved): the same path relative to the
// prefix, the parent of the bin directory. False unless the program's directory has binDir's
// name and that data directory is there.
bool hittaFlyttadData(const char* dataDir, const char* binDir, char* dst, size_t len) {
    if (dataDir == nullptr || binDir == nullptr)
        return false;
    const char* binNamn = std::strrchr(binDir, '/');
    if (binNamn == nullptr || binNamn == binDir || binNamn[1] == '\0')
        return false;
    const size_t prefixLen = static_cast<size_t>(binNamn - binDir);
    if (std::strncmp(dataDir, binDir, prefixLen) != 0 || dataDir[prefixLen] != '/')
        return false;
    const char* relData = dataDir + prefixLen;  // "/share/pixora"

    char prog[sizeof gProgPath];
    std::snprintf(prog, sizeof prog, "%s", gProgPath);
    size_t n = std::strlen(prog);
    while (n > 1 && prog[n - 1] == '/')
        prog[--n] = '\0';
    char* progNamn = std::strrchr(prog, '/');
    if (progNamn == nullptr || std::strcmp(progNamn, binNamn) != 0)
        return false;
    *progNamn = '\0';
    const int m = std::snprintf(dst, len, "%s%s", prog, relData);
    struct stat st;
    return m > 0 && static_cast<size_t>(m) < len && stat(dst, &st) == 0 && S_ISDIR(st.st_mode);
}

// The program's directory in one of the user's XDG directories, ending with "/": $env/pixora/,
// else ~/standard/pixora/; false when there is no home to put it in. A relative $env is
// ignored, as the XDG rules ask.
bool hittaXdgKatalog(const char* env, const char* standard, char* dst, size_t len) {
    const char* xdg = std::getenv(env);
    int n;
    if (xdg != nullptr && xdg[0] == '/') {
        n = std::snprintf(dst, len, "%s/pixora/", xdg);
    } else {
        const char* hem = std::getenv("HOME");
        if (hem == nullptr || hem[0] != '/') {
            const passwd* pw = getpwuid(getuid());
            hem = pw != nullptr ? pw->pw_dir : nullptr;
        }
        if (hem == nullptr || hem[0] != '/')
            return false;
        n = std::snprintf(dst, len, "%s/%s/pixora/", hem, standard);
    }
    return n > 0 && static_cast<size_t>(n) < len;
}

bool hittaCfgKatalog(char* dst, size_t len) {
    return hittaXdgKatalog("XDG_CONFIG_HOME", ".config", dst, len);
}

}  // namespace

void gSetProgFiles(bool progDirGiven, const char* dataDir, const char* binDir) {
    std::snprintf(gIconPath, sizeof gIconPath, "%s%s", gProgPath, kIconNamn);
    std::snprintf(gCfgPath, sizeof gCfgPath, "%s%s", gProgPath, kCfgNamn);
    gDefCfgPath[0] = '\0';
    if (progDirGiven)
        return;

    char flyttad[sizeof gIconPath];
    const bool arFlyttad = hittaFlyttadData(dataDir, binDir, flyttad, sizeof flyttad);
    if (arFlyttad)
        dataDir = flyttad;
    char path[sizeof gIconPath];
    const bool harData = dataDir != nullptr && dataDir[0] != '\0';
    if (access(gIconPath, R_OK) != 0 && harData) {
        const int n = std::snprintf(path, sizeof path, "%s/%s", dataDir, kIconNamn);
        if (n > 0 && static_cast<size_t>(n) < sizeof path)
            std::strcpy(gIconPath, path);
    }

    // An installed program's directory is not the user's: root may write there, and so may a
    // user who installed into a prefix of their own.
    const bool egen = faccessat(AT_FDCWD, gProgPath, W_OK, AT_EACCESS) == 0 && !arFlyttad &&
                      (binDir == nullptr || !arSammaKatalog(gProgPath, binDir));
    if (egen)
        return;
    if (hittaCfgKatalog(path, sizeof path - sizeof kCfgNamn)) {
        std::strcat(path, kCfgNamn);
        std::strcpy(gCfgPath, path);
    }
    if (harData) {
        const int n = std::snprintf(path, sizeof path, "%s/%s", dataDir, kCfgNamn);
        if (n > 0 && static_cast<size_t>(n) < sizeof path)
            std::strcpy(gDefCfgPath, path);
    }
}

void gSetSessionPath() {
    char bredvid[sizeof gCfgPath];
    std::snprintf(bredvid, sizeof bredvid, "%s%s", gProgPath, kCfgNamn);
    gSessionPath[0] = '\0';
    if (std::strcmp(gCfgPath, bredvid) == 0) {
        if (std::strlen(gProgPath) + sizeof kSessionNamn <= sizeof gSessionPath)
            std::snprintf(gSessionPath, sizeof gSessionPath, "%s%s", gProgPath, kSessionNamn);
    } else if (!hittaXdgKatalog("XDG_STATE_HOME", ".local/state", gSessionPath,
                                sizeof gSessionPath)) {
        gSessionPath[0] = '\0';
    }
}

// [SECTION] Start-up: initVesaSvga, exitFunc, getProgPath, initVar, initMainVar

namespace {

// Opens the display and starts the graphics device on it with the whole palette black.
void initVesaSvga(const HostOptions& opt) {
    gSetNyFont();

    char why[512];
    if (!hostOpen(opt, why, sizeof why)) {
        // The script could not be read: a mistake on the command line, not a missing display.
        if (opt.headless) {
            std::fprintf(stderr, "pixora: %s\n", why);
            std::exit(2);
        }
        std::fprintf(stderr, "pixora: no display (%s); use --headless --script FILE to run "
                     "without one\n", why);
        gDoInitGraphError(1, why);
    }

    // The device's driver is linked into the program; it is only named here.
    int gd = installuserdriver("PXBGI256", nullptr);
    int gm = 2;
    setgraphbufsize(0x8000);
    initgraph(&gd, &gm, "");
    int fel = graphresult();
    if (fel != grOk) {
        hostClose();
        if (isatty(STDOUT_FILENO))
            std::fputs("\x1b[2J\x1b[H", stdout);
        std::printf("Borland Graphics error: %i, %s\n", fel, grapherrormsg(fel));
        std::fflush(stdout);
        std::exit(1);
    }

    gResetAllRGB();
    const int skrivModer[] = {0xE0, 0xE2, 0x00, 0x20, 0x40, 0x60, 0x88, 0xC0};
    for (int m : skrivModer)
        setwritemode(m);
    settextstyle(0, HORIZ_DIR, 1);
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

// Runs at every end of the program once registered: the swap files are closed and the
// display is given back. The session stays for the next start unless this is the normal end
// (pixoraMain has removed it then) or a headless script that has been played to its end.
void exitFunc() {
    if (hostScriptEnd() == 0)
        gSlutaSession();
    else
        gBehallSession();
    gCloseAllWindows();
    closegraph();
    hostClose();
}

// Copies dir into gProgPath with exactly one "/" at its end; false if it does not fit.
bool setProgPath(const char* dir) {
    size_t n = std::strlen(dir);
    while (n > 1 && dir[n - 1] == '/')
        n--;
    const bool rot = n == 1 && dir[0] == '/';
    if (n + 2 > sizeof gProgPath)
        return false;
    std::memcpy(gProgPath, dir, n);
    gProgPath[n] = '\0';
    if (!rot)
        std::strcat(gProgPath, "/");
    return true;
}

// gProgPath: the directory of the executable, or the one given on the command line (taken
// relative to the start directory); startPath and startDisk: where the user started it.
void getProgPath(const char* progDir) {
    if (getcwd(startPath, sizeof startPath) == nullptr)
        std::strcpy(startPath, "/");
    startDisk = kDiskC;

    char dir[PATH_MAX + 4096];
    dir[0] = '\0';
    if (progDir != nullptr) {
        if (progDir[0] == '/')
            std::snprintf(dir, sizeof dir, "%s", progDir);
        else
            std::snprintf(dir, sizeof dir, "%s/%s", startPath, progDir);
    } else {
        ssize_t n = readlink("/proc/self/exe", dir, PATH_MAX);
        if (n > 0) {
            dir[n] = '\0';
            char* snedstreck = std::strrchr(dir, '/');
            if (snedstreck == dir)
                snedstreck[1] = '\0';
            else if (snedstreck != nullptr)
                *snedstreck = '\0';
            else
                dir[0] = '\0';
        } else {
            dir[0] = '\0';
        }
    }
    if (dir[0] == '\0' || !setProgPath(dir))
        setProgPath(startPath);
}

// The separator above the main menu and its six buttons.
void initMainVar() {
    gHideMouse();
    setcolor(254);
    line(kSepX1, kSepY, kSepX2, kSepY);
    gRitaKnappar(mainKnapp, MAIN_KNAPPAR);
    gShowMouse();
}

void initVar() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));

    std::strcpy(gPXVer, kPXVer);
    std::strcpy(gPXDatum, "1996.03.22");
    gWinX = gWinY = 0;
    prgSlut = 0;
    gMenyNr = -1;

    // Video memory is linear on the host: one 64 KB unit per bank, the segments fixed.
    gVesaGranMul = 1;
    gReadSegment = gWriteSegment = 0xA000;

    unsigned storlek = imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
    if (storlek >= 0xFFFF)
        gDoIntError(INT_ERR_WINSIZE);
    gWindowImageSize = static_cast<uint16_t>(storlek);

    gDriveInfo = kDriveC;

    gInitKnappEdit();
    gInitMouse();
    gLoadStartConfig();
    gLoadPXIconer();
    gInitPal();
    gFirstInitArkivThings();
    gFirstInitProjektThings();
    gFirstInitRitvalThings();
    gFirstInitDiverseThings();
    gFirstInitBildfuncThings();
    gFirstInitPrjhanterare();
    gInitMagVar();
    gInitWinVar();
    gInitRKVar();
    initMainVar();
}

}  // namespace

// [SECTION] Screen: gRitaScreen

void gRitaScreen() {
    gHideMouse();
    gRitaPXRuta(kMenyX1, kMenyY1);
    gFadeUpAllRGB();
    gShowMouse();
}

// [SECTION] Main menu: checkMainThings, checkMenyn, setMenyNr, doEndPrg

namespace {

void checkMainThings() {
    const int nr = gCheckKnappar(mainKnapp, MAIN_KNAPPAR);
    switch (nr) {
    case MAIN_ARKIV:
    case MAIN_PROJEKT:
    case MAIN_RITVAL:
    case MAIN_DIVERSE:
    case MAIN_BILDFUNC:
    case MAIN_AVSLUTA:
        setMenyNr(nr);
        break;
    default:
        break;
    }
}

void checkMenyn() {
    switch (gMenyNr) {
    case MAIN_ARKIV: gCheckArkivThings(); break;
    case MAIN_PROJEKT: gCheckProjektThings(); break;
    case MAIN_RITVAL: gCheckRitvalThings(); break;
    case MAIN_DIVERSE: gCheckDiverseThings(); break;
    case MAIN_BILDFUNC: gCheckBildfuncThings(); break;
    default: break;
    }
}

}  // namespace

void setMenyNr(int n) {
    // A number outside the table is a fault of the caller; it must not be looked up.
    if (n < 0 || n >= MAIN_KNAPPAR)
        gDoIntError(INT_ERR_MENYNR);
    if (!mainKnapp[n].enabled)
        return;
    if (n == MAIN_AVSLUTA) {
        doEndPrg();
        return;
    }

    gHideMouse();
    setfillstyle(SOLID_FILL, 0);
    bar(kMenyX1, kMenyY1, kMenyX2, kMenyY2);
    if (gMenyNr >= 0) {
        mainKnapp[gMenyNr].enabled = 1;
        ritaKnapp(&mainKnapp[gMenyNr]);
    }
    gMenyNr = static_cast<int8_t>(n);
    mainKnapp[n].enabled = 0;
    ritaKnapp(&mainKnapp[n]);
    gShowMouse();

    switch (n) {
    case MAIN_ARKIV: gInitArkivThings(); break;
    case MAIN_PROJEKT: gInitProjektThings(); break;
    case MAIN_RITVAL: gInitRitvalThings(); break;
    case MAIN_DIVERSE: gInitDiverseThings(); break;
    case MAIN_BILDFUNC: gInitBildfuncThings(); break;
    default: gDoIntError(INT_ERR_MENYNR);
    }
}

// A signal or a lost display leaves nobody to answer: every save is tried once and a failure
// goes to stderr. The windows' swap files are closed; their session stays for the next start.
void gEndPrgNow(int status) {
    if (gOptions.autoSaveCfg && gSaveSlutConfigTyst() != 0)
        std::fprintf(stderr, "pixora: the settings could not be saved in %s\n", gCfgPath);
    if (gOptions.autoSavePrj && gSaveSlutProjektTyst() != 0)
        std::fprintf(stderr, "pixora: the project %s%s could not be saved\n", gProjekt.path,
                     gProjekt.fName);
    // Nobody confirmed this end: the pictures stay for the next start to offer back.
    gBehallSession();
    gCloseAllWindows();
    std::exit(status);
}

void doEndPrg() {
    prgSlut = 1;
    if (!gOptions.avslutaWarn)
        return;
    if (gMouseTyp != MOUSE_NORMAL)
        gSetMouseTyp(MOUSE_NORMAL);
    if (g2ValDialog(101, "Avsluta", "", DLG_WARNING) == 0)
        prgSlut = 0;
    gSuddaWorkDialog();
}

// [SECTION] Keyboard: gCheckKeyb, gCheckMainKeyb

void gCheckKeyb() {
    if (!hostKbhit())
        return;
    int ext = 0;
    int ch = hostGetch();
    if (ch == 0) {
        ext = 1;
        ch = hostGetch();
    }
    // The filled ellipse's key is Shift with the top row's 4 on every layout: one that types a
    // character there ("$" on a US or German keyboard) still chooses it, and that character
    // can still be typed into an edit field, whose line editor reads its own keys.
    uint16_t skift = 0;
    if (!ext && hostKeyScan(&skift) == kScanTangent4 && (skift & kSkiftBitar) != 0 &&
        (skift & (kCtrlBitar | kAltBitar)) == 0) {
        ext = 1;
        ch = kScanTangent4;
    }
    gCheckMainKeyb(ext, ch);
    gCheckPalKeyb(ext, ch);
    gCheckRitkmdKeyb(ext, ch);
    switch (gMenyNr) {
    case MAIN_ARKIV: gCheckArkivKeyb(ext, ch); break;
    case MAIN_PROJEKT: gCheckProjektKeyb(ext, ch); break;
    case MAIN_RITVAL: gCheckRitvalKeyb(ext, ch); break;
    case MAIN_DIVERSE: gCheckDiverseKeyb(ext, ch); break;
    case MAIN_BILDFUNC: gCheckBildfuncKeyb(ext, ch); break;
    default: break;
    }
}

void gCheckMainKeyb(int ext, int ch) {
    if (ext)
        return;
    switch (ch) {
    case kKeyEsc: doEndPrg(); break;
    case 'A': case 'a': setMenyNr(MAIN_ARKIV); break;
    case 'P': case 'p': setMenyNr(MAIN_PROJEKT); break;
    case 'R': case 'r': setMenyNr(MAIN_RITVAL); break;
    case 'D': case 'd': setMenyNr(MAIN_DIVERSE); break;
    case 'B': case 'b': setMenyNr(MAIN_BILDFUNC); break;
    default: break;
    }
}

// [SECTION] The program: pixoraMain

namespace {

// Files dropped on the window open as those named on the command line do.
void oppnaSlapptaFiler() {
    char fil[4096];
    while (prgSlut == 0 && hostTakeDroppedFile(fil, sizeof fil)) {
        const char* filer[1] = {fil};
        gOpenFiles(1, filer);
    }
}

// One pass after another until the user has asked to end and neither automatic save sent
// him back.
void mainLoop() {
    do {
        while (prgSlut == 0) {
            gCheckPalThings();
            gCheckWinThings();
            gCheckMagThings();
            gCheckRKThings();
            checkMainThings();
            checkMenyn();
            gCheckKeyb();
            // Closing the window asks exactly as "Avsluta" does.
            if (hostTakeQuitRequest() && prgSlut == 0)
                doEndPrg();
            oppnaSlapptaFiler();
        }
        if (gOptions.autoSaveCfg)
            prgSlut = gSaveSlutConfig() != 0 ? 1 : 0;
        if (prgSlut == 1 && gOptions.autoSavePrj)
            prgSlut = gSaveSlutProjekt() == 0 ? 1 : 0;
    } while (prgSlut == 0);
}

}  // namespace

int pixoraMain(int argc, char** argv) {
    argStruct arg;
    int status = lasArgument(argc, argv, &arg);
    if (status >= 0)
        return status;

    initVesaSvga(arg.host);
    std::atexit(exitFunc);
    hostSetTerminateHook(gEndPrgNow);
    getProgPath(arg.progDir);
    gSetProgFiles(arg.progDir != nullptr, PIXORA_DATADIR, PIXORA_BINDIR);
    gSetSessionPath();
    initVar();

    gRitaScreen();
    gShowMouse();

    // The pictures of a session that ended without being closed come back first, if the user
    // wants them; a start without them opens window A.
    gStartSession(gSessionPath);
    if (gLoadSessionWindows() == 0 && gInitNewWindow() == 0) {
        prgSlut = 1;
    } else {
        if (!arg.filer.empty())
            gOpenFiles(static_cast<int>(arg.filer.size()), arg.filer.data());
        mainLoop();
    }
    gSlutaSession();

    if (chdir(startPath) != 0)
        std::fprintf(stderr, "pixora: cannot return to %s\n", startPath);
    return 0;
}
