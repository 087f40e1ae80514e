// window — the twelve image windows A-L, their swap files, the window frame, the letter
// buttons and the position indicator of the magnified view.
// Owns gInitWinVar, gCheckWinThings, gInitNewWindow, gCloseWindow, gCloseAllWindows,
// gCheckWinSave, gGetWindow, gRitaWindow, gMoveWinPosInd, gRitaWinPosInd, gLoadSessionWindows,
// gSparaSessionPost.
// Calls display/graph, display/mouse, display/divasm, ui/knapp, ui/dialog, palette/, edit/ritkmd,
// edit/magnify (the outline), edit/session, host/ (input count and clock: the pause before the
// current window's record is written).
#include "edit/window.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "common/layout.h"
#include "common/misc.h"
#include "display/divasm.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/magnify.h"
#include "edit/ritkmd.h"
#include "edit/session.h"
#include "host/host.h"
#include "palette/palette.h"
#include "palette/palpanel.h"
#include "ui/dialog.h"

uint8_t gWinNr = 255;
uint8_t gAntWin = 0;
uint8_t* gWinPtr = nullptr;
winDataStruct winData[kMaxWin];
int16_t gWinX = 0, gWinY = 0;

knappStruct winNrKnapp[kMaxWin] = {
    // x   y    len text just typ ned ena mark akt auto
    {622, 17,  1, "A", 1, 0, 0, 1, 0, 0, 0},
    {622, 32,  1, "B", 1, 0, 0, 1, 0, 0, 0},
    {622, 47,  1, "C", 1, 0, 0, 1, 0, 0, 0},
    {622, 62,  1, "D", 1, 0, 0, 1, 0, 0, 0},
    {622, 77,  1, "E", 1, 0, 0, 1, 0, 0, 0},
    {622, 92,  1, "F", 1, 0, 0, 1, 0, 0, 0},
    {622, 107, 1, "G", 1, 0, 0, 1, 0, 0, 0},
    {622, 122, 1, "H", 1, 0, 0, 1, 0, 0, 0},
    {622, 137, 1, "I", 1, 0, 0, 1, 0, 0, 0},
    {622, 152, 1, "J", 1, 0, 0, 1, 0, 0, 0},
    {622, 167, 1, "K", 1, 0, 0, 1, 0, 0, 0},
    {622, 182, 1, "L", 1, 0, 0, 1, 0, 0, 0},
};
static_assert(sizeof winNrKnapp / sizeof winNrKnapp[0] == kMaxWin);

namespace {

constexpr int kKnappX1 = 622, kKnappX2 = 637, kKnappY2 = 197;  // column of letter buttons
constexpr int kViewMax = kWinSize - kMagCells;                 // 215: last view position
constexpr int kPalBytes = 768, kBlockBytes = 258, kAntBlock = 16;
constexpr int kBildBytes = kSwapRecordSize - kPalBytes - kAntBlock * kBlockBytes - 4;  // 65286
constexpr int kBlockBitar = 4 + kWinSize * kWinSize;  // the image block's own bytes
constexpr long kSessionPaus = 18;                     // ticks without a press or a key (1 s)
enum { DLG_AVBRYT = 0, DLG_NYTT = 1, DLG_FORTSATT = 2 };  // answers of the three-button messages

const char kNyttForsok[] = "Nytt F\x94rs\x94k";
const char kFortsatt[] = "Forts\x84tt";

// The current window's swap data; before the first window a record without a stream, so that
// nothing is saved or loaded.
winDataStruct& aktuellWin()
{
    static winDataStruct ingen;
    ingen = {nullptr, 0, 0};
    return gWinNr < kMaxWin ? winData[gWinNr] : ingen;
}

int clampView(int v) { return v < 0 ? 0 : (v > kViewMax ? kViewMax : v); }

// What the work dialog calls when it closes over the magnified view. Handed over as the program
// is loaded, not at start-up: a work dialog may close before start-up has run (module tests
// drive the dialogs alone), and the view is then drawn as always from gWinX, gWinY.
void ritaVyn() { gRitaMagnify(gWinX, gWinY); }
const bool vynAnmald = (gSetWorkDialogVy(ritaVyn), true);

void fillWinArea()
{
    setfillstyle(SOLID_FILL, 0);
    bar(kWinX1, kWinY1, kWinX2, kWinY2);
}

void ritaWindowRam()
{
    gHideMouse();
    setcolor(255);
    rectangle(kWinFrameX1, kWinFrameY1, kWinFrameX2, kWinFrameY2);
    gShowMouse();
}

// The graphics device draws the clear bits of patterns and the background of text and of
// foreground-only images in the background colour it was handed last; it must be the current
// window's.
void satBCol()
{
    setcolor(gBCol);
    setwritemode(0xF8);
    setwritemode(0x98);
}

void ritaPosIndLinjer(int col)
{
    setcolor(col);
    static const int xs[4] = {360, 358, 618, 620}, ys[4] = {18, 16, 276, 278};
    for (int x : xs) line(x, gWinY + 20, x, gWinY + 59);
    for (int y : ys) line(gWinX + 362, y, gWinX + 401, y);
}

// [SECTION] Swap files: skapaSwapFil, skrivSwapPost, lasSwapPost

// An anonymous file in the temporary directory ($TMPDIR, else /tmp): it has no name from the
// start, or loses it at once, so the system deletes it on close and whenever the process ends.
FILE* skapaSwapFil()
{
    const char* dir = getenv("TMPDIR");
    if (dir == nullptr || dir[0] == '\0')
        dir = "/tmp";
    int fd = open(dir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        char namn[4096];
        if (snprintf(namn, sizeof namn, "%s/pixora-swap-XXXXXX", dir) >= (int)sizeof namn)
            return nullptr;
        fd = mkostemp(namn, O_CLOEXEC);
        if (fd < 0)
            return nullptr;
        unlink(namn);
    }
    FILE* f = fdopen(fd, "w+b");
    if (f == nullptr)
        close(fd);
    return f;
}

// Packs the swap record field by field in its own byte order: the image block of bild, then
// the palette model as it stands. The buffer bytes past the image block are written as zeros,
// so that two records of the same picture are the same bytes.
void packaSwapPost(uint8_t* post, const uint8_t* bild)
{
    memcpy(post, bild, kBlockBitar);
    memset(post + kBlockBitar, 0, kBildBytes - kBlockBitar);
    uint8_t* p = post + kBildBytes;
    for (int i = 0; i < 256; i++) {
        *p++ = gPal[i].r;
        *p++ = gPal[i].g;
        *p++ = gPal[i].b;
    }
    for (int b = 0; b < kAntBlock; b++) {
        const uint16_t ant = static_cast<uint16_t>(gPalUsedBlock[b].antPal);
        *p++ = static_cast<uint8_t>(ant & 0xFF);
        *p++ = static_cast<uint8_t>(ant >> 8);
        memcpy(p, gPalUsedBlock[b].colNr, 256);
        p += 256;
    }
    const uint16_t bcol = static_cast<uint16_t>(gBCol);
    *p++ = gAntPalUsedBlock;
    *p++ = gPalUsedBlockNr;
    *p++ = static_cast<uint8_t>(bcol & 0xFF);
    *p = static_cast<uint8_t>(bcol >> 8);
}

// The record of the current window with picture bild: the palette with the picture's own
// colours in the shared entries, whatever "PX Färger" shows.
void packaAktuellPost(uint8_t* post, const uint8_t* bild)
{
    const int pxFunc = gPXBildColFunc;
    gSetPXBildColFunc(0, 0);
    packaSwapPost(post, bild);
    gSetPXBildColFunc(pxFunc, 0);
}

// Writes a packed record from the start of an anonymous swap file. Returns 1 when every byte
// reached the file.
int skrivSwapPost(FILE* f, const uint8_t* post)
{
    rewind(f);
    const bool ok = fwrite(post, 1, kSwapRecordSize, f) == (size_t)kSwapRecordSize;
    // The last bytes sit in the stream's buffer until here; a failure may show up only now.
    return fflush(f) == 0 && ok ? 1 : 0;
}

struct swapPostStruct {
    palStruct pal[256];
    palUsedBlockStruct block[kAntBlock];
    uint8_t antBlock, blockNr;
    int16_t bcol;
};

uint8_t lasPost[kSwapRecordSize];  // the record last read, as its bytes

// Reads the swap record into lasPost, the image block into the window buffer and the rest into
// p. Returns 1 when the record is complete and every value is one the program can work with.
int lasSwapPost(FILE* f, swapPostStruct* p)
{
    rewind(f);
    if (fread(lasPost, 1, kSwapRecordSize, f) != (size_t)kSwapRecordSize)
        return 0;
    const uint8_t* q = lasPost;
    if (q[0] != kWinSize - 1 || q[1] != 0 || q[2] != kWinSize - 1 || q[3] != 0)
        return 0;
    q += kBildBytes;
    for (int i = 0; i < 256; i++, q += 3) p->pal[i] = {q[0], q[1], q[2]};
    for (int b = 0; b < kAntBlock; b++, q += kBlockBytes) {
        const int ant = q[0] | q[1] << 8;
        if (ant > 256)
            return 0;
        p->block[b].antPal = static_cast<int16_t>(ant);
        memcpy(p->block[b].colNr, q + 2, 256);
    }
    p->antBlock = q[0];
    p->blockNr = q[1];
    const int bcol = q[2] | q[3] << 8;
    if (p->antBlock < 1 || p->antBlock > kAntBlock || p->blockNr >= p->antBlock || bcol > 255)
        return 0;
    p->bcol = static_cast<int16_t>(bcol);
    memcpy(gWinPtr, lasPost, kBildBytes);
    return 1;
}

// [SECTION] The session: sessionPa, geUppSession, skrivSessionIndex, skrivSessionPost,
// sessionAndrad, checkWinSession
//
// While the session runs every window has a record file in it, and the index names them.
// The current window's file is brought up to date from the screen once the user has pressed
// nothing for a second (kSessionPaus) with no button held; a pass of the main loop looks only
// at the host's input count then, and reads the clock only while a write is due, so an idle
// program stays asleep. sessionPost holds what the current window's file holds, so that an
// unchanged picture is never written again.

uint8_t sessionPost[kSwapRecordSize];  // the record in the current window's file
uint8_t nyPost[kSwapRecordSize];       // a record being written
uint8_t* sessionBild;                  // the window area as the pause found it
uint8_t* tomBild;                      // the image block of an empty window
bool sessionKand;                      // sessionPost is known
bool sessionVantar = true;             // the current window may have changed since its write
unsigned long sessionInput;            // the host's input count at the last look
long sessionTid;                       // the clock when the pause began

bool sessionPa() { return gSessionDir[0] != '\0'; }

// Recovery ends for the run: every window keeps its stream, now an anonymous file.
void geUppSession()
{
    gGeUppSession();
    for (winDataStruct& w : winData) w.postNr = 0;
    sessionKand = false;
}

void skrivSessionIndex()
{
    if (!sessionPa())
        return;
    sessionIndexStruct ix = {};
    ix.antal = gAntWin;
    ix.aktuell = gWinNr < gAntWin ? gWinNr : 0;
    bool ok = true;
    for (int i = 0; i < gAntWin; i++) {
        ix.nr[i] = winData[i].postNr;
        ok = ok && ix.nr[i] != 0;
    }
    if (!ok || gSessionSkrivIndex(&ix) != 0)
        geUppSession();
}

// A record file number no open window uses.
int32_t nyttPostNr()
{
    for (int32_t nr = 1;; nr++) {
        bool ledigt = true;
        for (int i = 0; i < gAntWin; i++) ledigt = ledigt && winData[i].postNr != nr;
        if (ledigt)
            return nr;
    }
}

// Record post of the current window w to its session file (nr when it has none yet); nothing
// is written when the file holds it already. Returns 1 when the file holds post; else the
// session is given up and w keeps its stream as it was.
int skrivSessionPost(winDataStruct& w, int32_t nr, const uint8_t* post)
{
    if (sessionKand && w.postNr == nr && memcmp(post, sessionPost, kSwapRecordSize) == 0)
        return 1;
    FILE* f = gSessionSkrivPost(nr, post);
    if (f == nullptr) {
        geUppSession();
        return 0;
    }
    if (w.stream != nullptr)
        fclose(w.stream);  // the file it was open on has been replaced
    w.stream = f;
    w.postNr = nr;
    memcpy(sessionPost, post, kSwapRecordSize);
    sessionKand = true;
    return 1;
}

// The current window changed without a press or a key of its own (opened, switched to,
// brought back): its pause starts now.
void sessionAndrad()
{
    sessionVantar = true;
    sessionInput = hostInputCount();
    sessionTid = hostClock();
}

void checkWinSession()
{
    if (!sessionPa() || gWinNr >= gAntWin || winData[gWinNr].postNr == 0)
        return;
    if (!sessionVantar && hostInputCount() == sessionInput)
        return;
    // The button is read first: its poll may itself bring a press or a release.
    const bool knapp = gGetMouseBtn() != 0;
    const unsigned long n = hostInputCount();
    if (n != sessionInput) {
        sessionInput = n;
        sessionVantar = true;
        sessionTid = hostClock();
        return;
    }
    if (knapp || hostClock() - sessionTid < kSessionPaus)
        return;
    sessionVantar = false;
    gSparaSessionPost();
}

}  // namespace

// [SECTION] Window buffer and indicator: gGetWindow, gRitaWindow, gRitaWinPosInd,
// suddaWinPosInd, gMoveWinPosInd

void gGetWindow()
{
    gHideMouse();
    getimage(kWinX1, kWinY1, kWinX2, kWinY2, gWinPtr);
    gShowMouse();
}

void gRitaWindow()
{
    gHideMouse();
    putimage(kWinX1, kWinY1, gWinPtr, COPY_PUT);
    gShowMouse();
}

void gRitaWinPosInd()
{
    gHideMouse();
    ritaPosIndLinjer(255);
    gShowMouse();
}

void suddaWinPosInd()
{
    gHideMouse();
    ritaPosIndLinjer(0);
    gShowMouse();
}

void gMoveWinPosInd(int x, int y)
{
    gHideMouse();
    suddaWinPosInd();
    gWinX = static_cast<int16_t>(x);
    gWinY = static_cast<int16_t>(y);
    gRitaWinPosInd();
    gRitaMagnify(gWinX, gWinY);
    gShowMouse();
}

// [SECTION] Saving and loading: saveWindow, loadWindow, gCheckWinSave

int saveWindow()
{
    gGetWindow();
    int result = 2;
    winDataStruct& w = aktuellWin();
    if (w.stream != nullptr)
        packaAktuellPost(nyPost, gWinPtr);
    while (w.stream != nullptr) {
        // In the session through the safe replace; without it, or once it is given up, in the
        // anonymous file.
        if ((sessionPa() && w.postNr != 0 && skrivSessionPost(w, w.postNr, nyPost) == 1) ||
            skrivSwapPost(w.stream, nyPost) == 1) {
            w.forlorad = 0;
            break;
        }
        const int val = g3ValDialog(202, kNyttForsok, kFortsatt, "", DLG_ERROR);
        gSuddaWorkDialog();
        if (val == DLG_NYTT)
            continue;
        if (val == DLG_FORTSATT)
            w.forlorad = 1;  // part of the record may be new: it must never come back
        else
            result = 0;
        break;
    }
    return result;
}

void loadWindow()
{
    static swapPostStruct post;
    const winDataStruct& w = aktuellWin();
    sessionKand = false;
    sessionAndrad();
    if (w.stream != nullptr && w.forlorad == 0) {
        if (lasSwapPost(w.stream, &post) == 1) {
            if (w.postNr != 0) {
                memcpy(sessionPost, lasPost, kSwapRecordSize);
                sessionKand = true;
            }
            gHideMouse();
            fillWinArea();
            bar(kMagX1, kMagY1, 350, 338);
            const int pxFunc = gPXBildColFunc;
            gSetPXBildColFunc(0, 0);
            gBCol = post.bcol;
            gAntPalUsedBlock = post.antBlock;
            gPalUsedBlockNr = post.blockNr;
            memcpy(gPalUsedBlock, post.block, sizeof gPalUsedBlock);
            for (int i = 0; i < 256; i++) {
                const palStruct& c = post.pal[i];
                if (c.r != gPal[i].r || c.g != gPal[i].g || c.b != gPal[i].b)
                    gSetRGB(i, c);
                gPal[i] = c;
            }
            gSetPXBildColFunc(pxFunc, 1);
            gRitaWindow();
            gRitaNyPalUsed();
            gSetBlockNr(gPalUsedBlockNr);
            satBCol();
            gShowMouse();
            return;
        }
        g1ValDialog(201, "Jag F\x94rl\x86ter", "", DLG_ERROR);
        gSuddaWorkDialog();
    }
    gHideMouse();
    fillWinArea();
    gGetWindow();
    satBCol();
    gShowMouse();
}

int gCheckWinSave()
{
    if (gWinNr >= kMaxWin || winData[gWinNr].stream != nullptr)
        return 1;
    const int val = g2ValDialog(203, kFortsatt, "", DLG_INFO);
    gSuddaWorkDialog();
    return val;
}

// [SECTION] Opening and closing: gInitWinVar, gInitNewWindow, gCloseWindow, gCloseAllWindows,
// gLoadSessionWindows, gSparaSessionPost

void gInitWinVar()
{
    if (gWinPtr == nullptr) {
        gWinPtr = static_cast<uint8_t*>(calloc(kBildBytes, 1));
        sessionBild = static_cast<uint8_t*>(calloc(kBildBytes, 1));
        tomBild = static_cast<uint8_t*>(calloc(kBildBytes, 1));
        if (gWinPtr == nullptr || sessionBild == nullptr || tomBild == nullptr)
            gDoInitError(2);
        tomBild[0] = tomBild[2] = kWinSize - 1;
    }
    for (int i = 0; i < kMaxWin; i++) {
        winData[i] = {nullptr, 0, 0};
        winNrKnapp[i].enabled = 1;
    }
    sessionKand = false;
    gWinX = gWinY = 0;
    ritaWindowRam();
    gRitaWinPosInd();
    gWinNr = 255;
    gAntWin = 0;
}

int gInitNewWindow()
{
    if (gAntWin >= kMaxWin)
        return 0;
    const uint8_t forra = gWinNr;
    if (gAntWin > 0 && saveWindow() == 0)
        return 0;
    gWinNr = gAntWin;
    winDataStruct& w = winData[gWinNr];
    w = {nullptr, 0, 0};
    // The first record is the new window as it starts: empty, with the palette it inherits.
    packaAktuellPost(nyPost, tomBild);
    for (;;) {
        if (sessionPa() && skrivSessionPost(w, nyttPostNr(), nyPost) == 1)
            break;
        int felTyp = 0;
        w.stream = skapaSwapFil();
        if (w.stream == nullptr) {
            felTyp = 1;
        } else if (skrivSwapPost(w.stream, nyPost) == 0) {
            fclose(w.stream);
            w.stream = nullptr;
            felTyp = 2;
        }
        if (felTyp == 0)
            break;
        const int val = g3ValDialog(felTyp == 1 ? 204 : 205, kNyttForsok, kFortsatt, "", DLG_ERROR);
        gSuddaWorkDialog();
        if (val == DLG_NYTT)
            continue;
        if (val == DLG_AVBRYT) {
            gWinNr = forra;
            return 0;
        }
        break;
    }
    gDisableUndo();  // the undo image belongs to the window that was left
    gHideMouse();
    if (gAntWin > 0)
        winNrKnapp[forra].enabled = 1;
    winNrKnapp[gWinNr].enabled = 0;
    gAntWin++;
    gRitaKnappar(winNrKnapp, gAntWin);
    fillWinArea();
    gGetWindow();
    gRitaMagnify(gWinX, gWinY);
    satBCol();
    gShowMouse();
    skrivSessionIndex();
    sessionAndrad();
    return 1;
}

void gCloseWindow()
{
    if (gAntWin <= 1)
        return;
    gDisableUndo();  // the undo image belongs to the closed window
    if (sessionPa() && winData[gWinNr].postNr != 0)
        gSessionTaBortPost(winData[gWinNr].postNr);
    if (winData[gWinNr].stream != nullptr)
        fclose(winData[gWinNr].stream);
    for (int i = gWinNr; i + 1 < gAntWin; i++) winData[i] = winData[i + 1];
    winData[gAntWin - 1] = {nullptr, 0, 0};
    winNrKnapp[gWinNr].enabled = 1;
    gAntWin--;
    if (gWinNr >= gAntWin)
        gWinNr = static_cast<uint8_t>(gAntWin - 1);
    winNrKnapp[gWinNr].enabled = 0;
    ritaWinNrKnappar();
    skrivSessionIndex();
    loadWindow();
    gHideMouse();
    gRitaWindow();
    gRitaNyPalUsed();
    gRitaMagnify(gWinX, gWinY);
    gShowMouse();
}

void gCloseAllWindows()
{
    for (int i = 0; i < kMaxWin; i++) {
        if (winData[i].stream != nullptr)
            fclose(winData[i].stream);
        winData[i] = {nullptr, 0, 0};
        winNrKnapp[i].enabled = 1;
    }
    gAntWin = 0;
    gWinNr = 255;
    sessionKand = false;
}

int gLoadSessionWindows()
{
    const sessionIndexStruct ix = gSessionHamtad;
    gSessionHamtad = {};
    if (!sessionPa() || ix.antal == 0 || gAntWin != 0)
        return gAntWin;
    static swapPostStruct post;
    int n = 0, aktuell = 0;
    for (int i = 0; i < ix.antal && i < kMaxWin; i++) {
        FILE* f = gSessionOppnaPost(ix.nr[i]);
        if (f != nullptr && lasSwapPost(f, &post) == 1) {
            if (i == ix.aktuell)
                aktuell = n;
            winData[n++] = {f, 0, ix.nr[i]};
            continue;
        }
        if (f != nullptr)
            fclose(f);
        gSessionTaBortPost(ix.nr[i]);
        g1ValDialog(201, "Jag F\x94rl\x86ter", "", DLG_ERROR);
        gSuddaWorkDialog();
    }
    gAntWin = static_cast<uint8_t>(n);
    if (n > 0) {
        gWinNr = static_cast<uint8_t>(aktuell);
        for (int k = 0; k < kMaxWin; k++) winNrKnapp[k].enabled = k != aktuell;
        ritaWinNrKnappar();
        loadWindow();
        gHideMouse();
        gRitaMagnify(gWinX, gWinY);
        gShowMouse();
    }
    skrivSessionIndex();
    return n;
}

int gSparaSessionPost()
{
    if (!sessionPa() || gWinNr >= gAntWin || winData[gWinNr].postNr == 0)
        return 0;
    // The outline under a pointer resting over the view is not part of the picture; the
    // view's poll draws it again.
    gSuddaRKBkFuncs();
    gHideMouse();
    getimage(kWinX1, kWinY1, kWinX2, kWinY2, sessionBild);
    gShowMouse();
    packaAktuellPost(nyPost, sessionBild);
    if (sessionKand && memcmp(nyPost, sessionPost, kSwapRecordSize) == 0)
        return 0;
    winDataStruct& w = winData[gWinNr];
    if (skrivSessionPost(w, w.postNr, nyPost) == 0)
        return 0;
    w.forlorad = 0;
    return 1;
}

// [SECTION] Polls: gCheckWinThings, ritaWinNrKnappar, checkWinNrKnapp, checkWinMouse

void ritaWinNrKnappar()
{
    gHideMouse();
    gRitaKnappar(winNrKnapp, gAntWin);
    if (gAntWin < kMaxWin) {
        setfillstyle(SOLID_FILL, 0);
        bar(kKnappX1, winNrKnapp[gAntWin].y, kKnappX2, kKnappY2);
    }
    gShowMouse();
}

void checkWinNrKnapp()
{
    const int k = gCheckKnappar(winNrKnapp, gAntWin);
    if (k < 0)
        return;
    if (gCheckWinSave() == 0 || saveWindow() == 0)
        return;
    gDisableUndo();
    winNrKnapp[gWinNr].enabled = 1;
    gWinNr = static_cast<uint8_t>(k);
    winNrKnapp[gWinNr].enabled = 0;
    ritaWinNrKnappar();
    skrivSessionIndex();
    loadWindow();
    gHideMouse();
    gRitaMagnify(gWinX, gWinY);
    gShowMouse();
}

// A drag follows the pointer until the button is released; the view stays within 0..215.
void checkWinMouse()
{
    gDoMouseThing();

    if (gMx >= kWinX1 && gMx <= kWinX2 && gMy >= kWinY1 && gMy <= kWinY2) {
        if (gMouseTyp != MOUSE_WINDOW)
            gSetMouseTyp(MOUSE_WINDOW);
        if (gGetMouseBtn() != 0) {
            gSetMinMaxMousePos(kWinX1, kWinX2, kWinY1, kWinY2);
            while (gGetMouseBtn() != 0) {
                gDoMouseThing();
                const int x = clampView(gMx - (kWinX1 + kMagCells / 2));
                const int y = clampView(gMy - (kWinY1 + kMagCells / 2));
                if (x != gWinX || y != gWinY)
                    gMoveWinPosInd(x, y);
            }
            gSetMinMaxMousePos(0, 639, 0, 479);
        }
    } else if (gMouseTyp == MOUSE_WINDOW) {
        gSetMouseTyp(MOUSE_NORMAL);
    }

    if (gMy >= gWinY + 20 && gMy <= gWinY + 59 &&
        ((gMx >= 357 && gMx <= 361) || (gMx >= 617 && gMx <= 621))) {
        if (gMouseTyp != MOUSE_SCROLL_UPDOWN)
            gSetMouseTyp(MOUSE_SCROLL_UPDOWN);
        const int d = gMy - gWinY;
        while (gGetMouseBtn() != 0) {
            gDoMouseThing();
            const int y = clampView(gMy - d);
            if (y != gWinY)
                gMoveWinPosInd(gWinX, y);
        }
    } else if (gMouseTyp == MOUSE_SCROLL_UPDOWN) {
        gSetMouseTyp(MOUSE_NORMAL);
    }

    if (gMx >= gWinX + 362 && gMx <= gWinX + 401 &&
        ((gMy >= 15 && gMy <= 19) || (gMy >= 275 && gMy <= 279))) {
        if (gMouseTyp != MOUSE_SCROLL_LEFTRIGHT)
            gSetMouseTyp(MOUSE_SCROLL_LEFTRIGHT);
        const int d = gMx - gWinX;
        while (gGetMouseBtn() != 0) {
            gDoMouseThing();
            const int x = clampView(gMx - d);
            if (x != gWinX)
                gMoveWinPosInd(x, gWinY);
        }
    } else if (gMouseTyp == MOUSE_SCROLL_LEFTRIGHT) {
        gSetMouseTyp(MOUSE_NORMAL);
    }
}

void gCheckWinThings()
{
    checkWinMouse();
    checkWinNrKnapp();
    checkWinSession();
}
