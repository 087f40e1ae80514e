// projekt — the project menu "Projekt" and the project file.
// Entry points: gFirstInitProjektThings, gInitProjektThings, gCheckProjektThings,
// gCheckProjektKeyb, gSaveSlutProjekt.
// Calls display/, ui/, files/, project/prjhant.
#pragma once

void gFirstInitProjektThings();          // once at start
void gInitProjektThings();               // the menu becomes current: draws its buttons
void gCheckProjektThings();              // each pass: polls its buttons
void gCheckProjektKeyb(int ext, int ch); // each key: its hot keys, either case

// At exit with autoSavePrj: saves the open project; 0 = the exit may go on, else stay.
int gSaveSlutProjekt();

// Whether a clip image exists (1) or not (0): the clip functions are enabled or disabled.
void gEnDisProjektClip(int enable);
