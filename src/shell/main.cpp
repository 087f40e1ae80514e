// The program's entry point; everything else lives in the shell module.
#include "shell/shell.h"

int main(int argc, char** argv) { return pixoraMain(argc, argv); }
