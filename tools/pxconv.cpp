// pxconv — the program's file formats from the command line.
int main() { return 0; }
