// prjhant — the project manager: the boxes and objects of the open project.
// Entry points: gFirstInitPrjhanterare. Calls display/, ui/, files/.
#pragma once

void gFirstInitPrjhanterare();  // once at start: the manager's state for the run
