// dialog_texts — the Swedish texts of the dialog module as plain data, keyed by number, in
// code page 437. Only ui/dialog.cpp (and its tests) read them.
// Owns no entry points; defined in ui/dialog_texts.cpp. Calls nothing.
#pragma once
#include <cstdint>

constexpr int kDialogRader = 7;  // text slots of a message; "" is a blank slot

struct dialogTextStruct {
    int16_t nr;                   // message number
    const char* rad[kDialogRader];  // slot k at row 57 + 10k; nullptr ends the message
};

// Message dialogs with one, two and three buttons.
extern const dialogTextStruct dialog1ValTexter[];
extern const int dialog1ValAnt;  // entries of dialog1ValTexter
extern const dialogTextStruct dialog2ValTexter[];
extern const int dialog2ValAnt;  // entries of dialog2ValTexter
extern const dialogTextStruct dialog3ValTexter[];
extern const int dialog3ValAnt;  // entries of dialog3ValTexter

extern const char* const dialogTypRubrik[3];  // work-dialog titles of kinds 0, 1, 2

// Start-up notices 401 and 903; slot k at row initDialogRadY[k].
extern const dialogTextStruct initDialogTexter[];
extern const int initDialogAnt;                   // entries of initDialogTexter
extern const int16_t initDialogRadY[kDialogRader];  // rows of the notice's slots
extern const char* const initDialogKnappText;     // "Uppfattat!"

// Text-mode display start-up report; "%X" stands for the mode number.
extern const char* const initGraphErrorRubrik;      // "Grafik Init Error nr: %i"
extern const dialogTextStruct initGraphErrorTexter[];
extern const int initGraphErrorAnt;                 // entries of initGraphErrorTexter
extern const dialogTextStruct initGraphErrorOkand;  // any other number
extern const char* const initGraphErrorTangent;     // the closing "press a key" line

// Graphics-mode start-up error and internal error screens; slots at rows 205, 215, ...
extern const char* const initErrorRubrik;         // "Init error nr: %i"
extern const dialogTextStruct initErrorTexter[];
extern const int initErrorAnt;                    // entries of initErrorTexter
extern const dialogTextStruct initErrorOkand;     // any other number
extern const char* const intErrorRubrik;          // "Internt error nr: %i"
extern const dialogTextStruct intErrorText;       // the fixed explanation (nr 0)
extern const char* const errorTangentRad[2];      // rows 280 and 290 of both screens

// The entry of table tab (ant entries) with number nr, or nullptr.
const dialogTextStruct* hittaDialogText(const dialogTextStruct* tab, int ant, int nr);
