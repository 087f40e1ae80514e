// ritval — the drawing-tool menu "Ritval" and the settings of every tool.
// Entry points: gFirstInitRitvalThings, gInitRitvalThings, gCheckRitvalThings, gCheckRitvalKeyb.
// Calls display/, ui/.
#pragma once

void gFirstInitRitvalThings();          // once at start
void gInitRitvalThings();               // the menu becomes current: draws its buttons
void gCheckRitvalThings();              // each pass: polls its buttons
void gCheckRitvalKeyb(int ext, int ch); // each key: its hot keys, either case
