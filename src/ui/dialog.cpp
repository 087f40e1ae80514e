// dialog — panel frames, the work dialog every sub-function runs in, the numbered message
// dialogs with one, two or three buttons, the start-up notice and the three fatal screens.
// Entry points: gRitaDialog, gRitaDownDialog, gRitaLowDialog, gSuddaLowDialogInne,
// gRitaWorkDialog, gSuddaWorkDialog, gSetWorkDialogVy, gTypDialog, g1ValDialog, g2ValDialog,
// g3ValDialog, gInitDialog, gDoInitGraphError, gDoInitError, gDoIntError. The texts are in
// dialog_texts.cpp. Calls display/, ui/knapp, ui/pxdata, palette/, host/ (keys); the view's
// redraw through the function the image windows hand over.
#include "ui/dialog.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "host/host.h"
#include "host/keymap.h"
#include "palette/palette.h"
#include "ui/dialog_texts.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

// [SECTION] Model dialog
//
// The shape of a sub-function's work dialog; a new dialog starts as a copy of this one.
// The button table is plain data with an index enum that ends in a count, the poll is a
// switch on the returned index, and Esc acts as "Avbryt" (gCheckWDKeyb, common/misc.h).
//
//   enum { EX_AVBRYT, EX_OKEJ, EX_KNAPPAR };
//   static knappStruct exKnapp[] = {
//       // x    y   len  text      just typ ned ena mark akt auto
//       {231, 321, 6, "Avbryt",   1,   0,  0,  1,  0,   0,  0},
//       {292, 321, 4, "Okej",     1,   0,  0,  1,  0,   0,  0},
//   };
//   static_assert(sizeof exKnapp / sizeof exKnapp[0] == EX_KNAPPAR);
//
//   // Returns 1 when the user chose "Okej", 0 for "Avbryt" or Esc.
//   int exempelDialog()
//   {
//       gHideMouse();
//       gRitaWorkDialog("Exempel");
//       // ... the dialog's own controls, inside (29,17)-(353,341) ...
//       gRitaKnappar(exKnapp, EX_KNAPPAR);
//       gShowMouse();
//       int val = -1;
//       while (val < 0) {
//           switch (gCheckKnappar(exKnapp, EX_KNAPPAR)) {
//           case EX_AVBRYT: val = 0; break;
//           case EX_OKEJ:
//               if (sparaExempel() != 0 &&
//                   g2ValDialog(513, "Nytt F\x94rs\x94k", gFilhName, DLG_ERROR) == 1) {
//                   // the message dialog overdrew this one: draw it again and go on
//                   ritaExempelIgen();
//                   break;
//               }
//               val = 1;
//               break;
//           }
//           if (val < 0 && gCheckWDKeyb() == 1)
//               val = 0;
//       }
//       gSuddaWorkDialog();
//       return val;
//   }

namespace {

constexpr int kTitelY = kWorkY1 + 5;               // top row of the work dialog's title
constexpr int kPanelX1 = 44, kPanelY1 = 42, kPanelX2 = 338;  // message panel; bottom by rows
constexpr int kMeddelandeRader = 8;                // rows the message dialogs ask for
constexpr int kRubrikY = 47;                       // subject line of a message dialog
constexpr int kTextX = 51, kTextY = 57, kRadAvstand = 10;
constexpr int kKnappY = 147;                       // the message dialogs' button row
constexpr int kBoxTextX = kBoxX1 + 10;             // text column of the centred box
constexpr int kBoxRubrikY = 190, kBoxTextY = 205;  // fatal screens: number line, first line
constexpr int kBoxTangentY = 280;                  // fatal screens: "press a key" lines
constexpr int kInitKnappX = 275, kInitKnappY = 280;
constexpr unsigned kVesaMode = 0x101;

enum { KEY_ENTER = 13, KEY_ESC = 27, KEY_SPACE = 32 };

// Internal errors of this module.
enum { INT_ERR_TYP = 16, INT_ERR_2VAL = 34, INT_ERR_1VAL = 37, INT_ERR_3VAL = 38,
       INT_ERR_INITDIALOG = 95 };

void ritaLinje(int color, int x1, int y1, int x2, int y2)
{
    setcolor(color);
    line(x1, y1, x2, y2);
}

void ritaBar(int color, int x1, int y1, int x2, int y2)
{
    setfillstyle(SOLID_FILL, color);
    bar(x1, y1, x2, y2);
}

// Characters of a label, bounded so that it fits a button's length field.
int textLangd(const char* s)
{
    if (s == nullptr)
        return 0;
    size_t n = strlen(s);
    return n > 127 ? 127 : static_cast<int>(n);
}

void skrivText(int x, int y, const char* s)
{
    if (s == nullptr || s[0] == '\0')
        return;
    setcolor(0);
    outtextxy(x, y, s);
}

// Takes a pending key off the queue, both bytes of an extended key, so that its scan code is
// never seen later as an ordinary key. Returns the key's code, 0 for an extended key.
int lasTangent()
{
    int ch = hostGetch();
    if (ch == 0 && hostKbhit())
        hostGetch();
    return ch;
}

// A push button of the message dialogs and the start-up notice.
knappStruct skapaKnapp(int x, int y, const char* text)
{
    knappStruct k{};
    k.x = static_cast<int16_t>(x);
    k.y = static_cast<int16_t>(y);
    k.len = static_cast<int8_t>(textLangd(text));
    k.text = text != nullptr ? text : "";
    k.justering = 1;
    k.typ = 0;
    k.enabled = 1;
    return k;
}

// The subject line and the message lines of a message dialog; false if txtNr has no text in
// the table.
bool ritaMeddelande(const dialogTextStruct* tab, int ant, int txtNr, const char* rubrik)
{
    skrivText(kWorkCenterX - textLangd(rubrik) * 4, kRubrikY, rubrik);
    const dialogTextStruct* t = hittaDialogText(tab, ant, txtNr);
    if (t == nullptr)
        return false;
    for (int k = 0; k < kDialogRader && t->rad[k] != nullptr; k++)
        skrivText(kTextX, kTextY + kRadAvstand * k, t->rad[k]);
    return true;
}

// Draws a message dialog and polls it until a choice; knappAnt 1, 2 or 3 buttons, the last
// one being the default of Enter and Space.
int visaValDialog(knappStruct* knapp, int knappAnt, const dialogTextStruct* tab, int ant,
                  int txtNr, const char* rubrik, int dTyp, int intErr)
{
    gHideMouse();
    gTypDialog(kMeddelandeRader, dTyp);
    bool finns = ritaMeddelande(tab, ant, txtNr, rubrik);
    if (!finns)
        gDoIntError(intErr);
    gRitaKnappar(knapp, knappAnt);
    gShowMouse();

    for (;;) {
        int val = gCheckKnappar(knapp, knappAnt);
        if (val >= 0)
            return val;
        if (!hostKbhit())
            continue;
        int ch = lasTangent();
        if (knappAnt == 1)
            return 0;
        if (ch == KEY_ENTER || ch == KEY_SPACE)
            return knappAnt - 1;
        if (ch == KEY_ESC)
            return 0;
    }
}

// Puts the fatal screens on a known device state: the whole screen, no clipping, copy mode,
// no cursor over the box, the program's font and left/top text.
void forberedFelSkarm()
{
    while (mouseShowFlag >= 0)
        gHideMouse();
    setviewport(0, 0, kScreenW - 1, kScreenH - 1, 0);
    setwritemode(COPY_PUT);
    gSetNyFont();
    settextjustify(LEFT_TEXT, TOP_TEXT);
}

// The box of the graphics-mode fatal screens, the numbered first line, the lines of t from
// row 205 and the "press a key" lines; then the palette is shown, a key awaited and the
// program ended through the registered exit handling.
[[noreturn]] void visaFelRuta(const char* rubrikFmt, int errNr, const dialogTextStruct* t)
{
    char rad[64];
    gRitaDialog(kBoxX1, kBoxY1, kBoxX2, kBoxY2);
    snprintf(rad, sizeof rad, rubrikFmt, errNr);
    skrivText(kBoxTextX, kBoxRubrikY, rad);
    for (int k = 0; k < kDialogRader && t->rad[k] != nullptr; k++)
        skrivText(kBoxTextX, kBoxTextY + kRadAvstand * k, t->rad[k]);
    skrivText(kBoxTextX, kBoxTangentY, errorTangentRad[0]);
    skrivText(kBoxTextX, kBoxTangentY + kRadAvstand, errorTangentRad[1]);
    gSetAllRGB();

    // A headless run whose script ends here still ends with the fatal status; closing the
    // window counts as the key, since control never gets back to the main loop.
    if (hostIsHeadless())
        hostSetScriptEndStatus(1);
    while (!hostKbhit() && !hostTakeQuitRequest()) {
    }
    std::exit(1);
}

// Writes a code-page-437 line to stdout as UTF-8, followed by a new line.
void skrivTerminalRad(const char* s)
{
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(s); *p != 0; p++) {
        unsigned c = hostFromCp437(*p);
        if (c < 0x80) {
            fputc(static_cast<int>(c), stdout);
        } else if (c < 0x800) {
            fputc(static_cast<int>(0xC0 | (c >> 6)), stdout);
            fputc(static_cast<int>(0x80 | (c & 0x3F)), stdout);
        } else {
            fputc(static_cast<int>(0xE0 | (c >> 12)), stdout);
            fputc(static_cast<int>(0x80 | ((c >> 6) & 0x3F)), stdout);
            fputc(static_cast<int>(0x80 | (c & 0x3F)), stdout);
        }
    }
    fputc('\n', stdout);
}

// One key from the terminal, without waiting for Enter.
void vantaTerminalTangent()
{
    termios gammal;
    bool raw = tcgetattr(STDIN_FILENO, &gammal) == 0;
    if (raw) {
        termios ny = gammal;
        ny.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        ny.c_cc[VMIN] = 1;
        ny.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &ny);
    }
    unsigned char c;
    ssize_t n = read(STDIN_FILENO, &c, 1);
    (void)n;
    if (raw)
        tcsetattr(STDIN_FILENO, TCSANOW, &gammal);
}

}  // namespace

// [SECTION] Frames: gRitaDialog, gRitaDownDialog, gRitaLowDialog, gSuddaLowDialogInne

void gRitaDialog(int x1, int y1, int x2, int y2)
{
    gHideMouse();
    ritaLinje(255, x1, y1, x2, y1);
    ritaLinje(255, x1, y1, x1, y2);
    ritaLinje(253, x1 + 1, y2, x2, y2);
    ritaLinje(253, x2, y2, x2, y1 + 1);
    ritaBar(254, x1 + 1, y1 + 1, x2 - 1, y2 - 1);
    gShowMouse();
}

void gRitaDownDialog(int x1, int y1, int x2, int y2)
{
    gHideMouse();
    ritaLinje(253, x1, y1, x2, y1);
    ritaLinje(253, x1, y1, x1, y2);
    ritaBar(254, x1 + 1, y1 + 1, x2, y2);
    gShowMouse();
}

void gRitaLowDialog(int x1, int y1, int x2, int y2)
{
    gHideMouse();
    setcolor(0);
    rectangle(x1, y1, x2, y2);
    ritaLinje(254, x2 - 1, y1 + 1, x2 - 1, y2 - 1);
    ritaLinje(254, x1 + 1, y2 - 1, x2 - 1, y2 - 1);
    ritaLinje(253, x1 + 1, y1 + 1, x2 - 1, y1 + 1);
    ritaLinje(253, x1 + 1, y1 + 1, x1 + 1, y2 - 1);
    gSuddaLowDialogInne(x1, y1, x2, y2);
    gShowMouse();
}

void gSuddaLowDialogInne(int x1, int y1, int x2, int y2)
{
    gHideMouse();
    ritaBar(0, x1 + 2, y1 + 2, x2 - 2, y2 - 2);
    gShowMouse();
}

// [SECTION] Work dialog: gRitaWorkDialog, gSuddaWorkDialog, gTypDialog

void gRitaWorkDialog(const char* rubrik)
{
    gHideMouse();
    gRitaDialog(kWorkX1, kWorkY1, kWorkX2, kWorkY2);
    if (rubrik != nullptr && rubrik[0] != '\0') {
        settextjustify(CENTER_TEXT, TOP_TEXT);
        skrivText(kWorkCenterX, kTitelY, rubrik);
        settextjustify(LEFT_TEXT, TOP_TEXT);
    }
    gShowMouse();
}

namespace {
void (*workDialogVy)() = nullptr;  // draws the magnified view again
}  // namespace

void gSetWorkDialogVy(void (*ritaVy)()) { workDialogVy = ritaVy; }

void gSuddaWorkDialog()
{
    gHideMouse();
    ritaBar(0, kWorkX1, kWorkY1, kWorkX2, kWorkY2);
    setcolor(255);
    rectangle(kWorkX1, kWorkY1, kWorkX2, kWorkY2);
    if (workDialogVy != nullptr)
        workDialogVy();
    gShowMouse();
}

void gTypDialog(int rader, int typ)
{
    if (typ < DLG_ERROR || typ > DLG_WARNING)
        gDoIntError(INT_ERR_TYP);
    gHideMouse();
    gRitaWorkDialog(dialogTypRubrik[typ]);
    gRitaDialog(kPanelX1, kPanelY1, kPanelX2, rader * kRadAvstand + 52);
    gShowMouse();
}

// [SECTION] Message dialogs: g1ValDialog, g2ValDialog, g3ValDialog

int g1ValDialog(int txtNr, const char* txt1, const char* rubrik, int dTyp)
{
    int l1 = textLangd(txt1);
    knappStruct knapp[1] = {skapaKnapp(kWorkCenterX - (l1 * 8 + 10) / 2, kKnappY, txt1)};
    return visaValDialog(knapp, 1, dialog1ValTexter, dialog1ValAnt, txtNr, rubrik, dTyp,
                         INT_ERR_1VAL);
}

int g2ValDialog(int txtNr, const char* txt1, const char* rubrik, int dTyp)
{
    int x0 = kWorkCenterX - (textLangd(txt1) * 8 + 83) / 2;
    knappStruct knapp[2] = {skapaKnapp(x0, kKnappY, "Avbryt"),
                            skapaKnapp(x0 + 73, kKnappY, txt1)};
    return visaValDialog(knapp, 2, dialog2ValTexter, dialog2ValAnt, txtNr, rubrik, dTyp,
                         INT_ERR_2VAL);
}

int g3ValDialog(int txtNr, const char* txt1, const char* txt2, const char* rubrik, int dTyp)
{
    int l1 = textLangd(txt1), l2 = textLangd(txt2);
    int x0 = kWorkCenterX - (l1 * 8 + l2 * 8 + 98) / 2;
    knappStruct knapp[3] = {skapaKnapp(x0, kKnappY, "Avbryt"),
                            skapaKnapp(x0 + 68, kKnappY, txt1),
                            skapaKnapp(x0 + 68 + l1 * 8 + 20, kKnappY, txt2)};
    return visaValDialog(knapp, 3, dialog3ValTexter, dialog3ValAnt, txtNr, rubrik, dTyp,
                         INT_ERR_3VAL);
}

// [SECTION] Start-up notice: gInitDialog

void gInitDialog(int txtNr)
{
    const dialogTextStruct* t = hittaDialogText(initDialogTexter, initDialogAnt, txtNr);
    if (t == nullptr)
        gDoIntError(INT_ERR_INITDIALOG);
    knappStruct knapp[1] = {skapaKnapp(kInitKnappX, kInitKnappY, initDialogKnappText)};

    gHideMouse();
    gRitaDialog(kBoxX1, kBoxY1, kBoxX2, kBoxY2);
    for (int k = 0; k < kDialogRader && t->rad[k] != nullptr; k++)
        skrivText(kBoxTextX, initDialogRadY[k], t->rad[k]);
    gRitaKnappar(knapp, 1);
    gShowMouse();

    // The notice's own show: the pointer must reach the button even while start-up has it
    // hidden; the matching hide follows the wait.
    gShowMouse();
    gSetAllRGB();
    // Before the palette has started, the shared entries of gPal hold the picture's own colours
    // from PX.CFG, light ones too; the notice is drawn in them, so they show the interface's.
    for (const fargerStruct& f : pxFarger) bytRGB(f.colNum, f.RGB.r, f.RGB.g, f.RGB.b);
    for (;;) {
        if (gCheckKnappar(knapp, 1) == 0)
            break;
        if (hostKbhit()) {
            lasTangent();
            break;
        }
    }
    gHideMouse();

    gHideMouse();
    gResetAllRGB();
    ritaBar(0, kBoxX1, kBoxY1, kBoxX2, kBoxY2);
    gShowMouse();
}

// [SECTION] Fatal screens: gDoInitGraphError, gDoInitError, gDoIntError

void gDoInitGraphError(int errNr, const char* hostReason)
{
    char rad[160];
    if (isatty(STDOUT_FILENO))
        fputs("\x1b[2J\x1b[H", stdout);
    snprintf(rad, sizeof rad, initGraphErrorRubrik, errNr);
    skrivTerminalRad(rad);
    const dialogTextStruct* t = hittaDialogText(initGraphErrorTexter, initGraphErrorAnt, errNr);
    if (t == nullptr)
        t = &initGraphErrorOkand;
    for (int k = 0; k < kDialogRader && t->rad[k] != nullptr; k++) {
        snprintf(rad, sizeof rad, t->rad[k], kVesaMode);
        skrivTerminalRad(rad);
    }
    if (hostReason != nullptr && hostReason[0] != '\0') {
        fputs(hostReason, stdout);
        fputc('\n', stdout);
    }
    skrivTerminalRad(initGraphErrorTangent);
    fflush(stdout);
    if (isatty(STDIN_FILENO))
        vantaTerminalTangent();
    std::exit(1);
}

void gDoInitError(int errNr)
{
    forberedFelSkarm();
    ritaBar(0, 0, 0, kScreenW - 1, kScreenH - 1);
    const dialogTextStruct* t = hittaDialogText(initErrorTexter, initErrorAnt, errNr);
    visaFelRuta(initErrorRubrik, errNr, t != nullptr ? t : &initErrorOkand);
}

void gDoIntError(int errNr)
{
    forberedFelSkarm();
    visaFelRuta(intErrorRubrik, errNr, &intErrorText);
}
