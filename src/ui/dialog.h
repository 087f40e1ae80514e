// dialog — panel frames, the work dialog, the numbered message dialogs with one, two or three
// buttons, the start-up notices and the fatal error screens, with all their Swedish texts.
// Entry points: gRitaDialog, gRitaDownDialog, gRitaLowDialog, gSuddaLowDialogInne,
// gRitaWorkDialog, gSuddaWorkDialog, gSetWorkDialogVy, gTypDialog, g1ValDialog, g2ValDialog,
// g3ValDialog, gInitDialog, gDoInitGraphError, gDoInitError, gDoIntError. Calls display/,
// ui/knapp, ui/pxdata, palette/, host/ (keys); the view's redraw through the function the
// image windows hand over. Texts: ui/dialog_texts.
#pragma once

enum { DLG_ERROR = 0, DLG_INFO = 1, DLG_WARNING = 2 };

void gRitaDialog(int x1, int y1, int x2, int y2);
void gRitaDownDialog(int x1, int y1, int x2, int y2);
void gRitaLowDialog(int x1, int y1, int x2, int y2);
void gSuddaLowDialogInne(int x1, int y1, int x2, int y2);

void gRitaWorkDialog(const char* rubrik);
void gSuddaWorkDialog();
// The work dialog covers the magnified view, which the edit level above draws: the image
// windows hand over the function that draws the view again (as the program is loaded), and
// gSuddaWorkDialog calls it after clearing the dialog; with none handed over, the view area is
// left empty.
void gSetWorkDialogVy(void (*ritaVy)());
void gTypDialog(int rader, int typ);

int g1ValDialog(int txtNr, const char* txt1, const char* rubrik, int dTyp);
int g2ValDialog(int txtNr, const char* txt1, const char* rubrik, int dTyp);
int g3ValDialog(int txtNr, const char* txt1, const char* txt2, const char* rubrik, int dTyp);

void gInitDialog(int txtNr);
[[noreturn]] void gDoInitGraphError(int errNr, const char* hostReason);
[[noreturn]] void gDoInitError(int errNr);
[[noreturn]] void gDoIntError(int errNr);
