// The shared helpers moved to the ground floor, common/misc.h; this name is kept for the
// sources outside src/ that still include it (the command-line tool's).
#pragma once
#include "common/misc.h"
