// config — the configuration at start and at exit: PX.CFG beside the program.
// Entry points: gLoadStartConfig, gSaveSlutConfig. Calls palette/, ui/, settings/diverse.
#pragma once

void gLoadStartConfig();  // reads the configuration, or sets the start values
int gSaveSlutConfig();    // at exit with autoSaveCfg: writes it; 0 = stay in the program
