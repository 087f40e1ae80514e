// The program's entry point; everything else lives in the shell module. Only the program has
// the window backend: pxconv, the tools and the tests are built without SDL.
#include "host/host.h"
#include "shell/shell.h"

int main(int argc, char** argv) {
    hostAttachWindow();
    return pixoraMain(argc, argv);
}
