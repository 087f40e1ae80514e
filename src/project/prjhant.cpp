// prjhant — the project manager: the boxes and objects of the open project.
// Owns gFirstInitPrjhanterare. Calls display/, ui/, files/.
#include "project/prjhant.h"

// Will set the manager's start state: no project, root box, nothing marked.
void gFirstInitPrjhanterare() {}
