// diverse — the settings menu "Diverse": options, configuration files, the about dialog. The
// option bits themselves, gOptions, are part of the configuration block (settings/config).
// Entry points: gFirstInitDiverseThings, gInitDiverseThings, gCheckDiverseThings, gCheckDiverseKeyb.
// Calls display/, ui/, files/filhant, files/disk (the logo box), palette/, edit/ (outline,
// undo), settings/config.
#pragma once
#include <cstdint>

#include "files/hostname.h"
#include "settings/config.h"

// The configuration file last loaded or saved through the menu, host form; empty at start.
extern char configName[kHostNamnLen];

void gFirstInitDiverseThings();          // once at start
void gInitDiverseThings();               // the menu becomes current: draws its buttons
void gCheckDiverseThings();              // each pass: polls its buttons
void gCheckDiverseKeyb(int ext, int ch); // each key: its hot keys, either case
