// The program's entry point; everything else lives in the shell module. Only the program has
// the window backend: pxconv, the tools and the tests are built without SDL.
#include <cstdlib>

#include "host/host.h"
#include "shell/shell.h"

// Ended through exit rather than a return: in the browser, once the program has slept, a
// return from main no longer ends the program there (its exit handlers would never run).
int main(int argc, char** argv) {
    hostAttachWindow();
    std::exit(pixoraMain(argc, argv));
}
