// mkdefcfg — writes the start values as a configuration block: the default PX.CFG that an
// installed program reads at its first start, before the user has one of their own. The
// program's own start-up code makes it (the mouse, the start configuration, the palette with
// its shared entries), so it is byte for byte what the program writes when it is ended
// straight after a start without a configuration.
// Usage: mkdefcfg OUT
#include <cstdio>

#include "display/graph.h"
#include "display/mouse.h"
#include "palette/palette.h"
#include "settings/config.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkdefcfg OUT\n");
        return 2;
    }
    // No display: the start-up draws into video memory, which nobody looks at.
    int gd = installuserdriver("PXBGI256", nullptr), gm = 2;
    initgraph(&gd, &gm, "");
    gSetNyFont();
    gInitKnappEdit();
    gInitMouse();
    gSetStartConfig();
    gInitPal();
    static uint8_t block[kConfigBytes];
    gPackConfig(block);
    FILE* f = std::fopen(argv[1], "wb");
    bool ok = f != nullptr && std::fwrite(block, 1, sizeof block, f) == sizeof block;
    if (f != nullptr) ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::fprintf(stderr, "mkdefcfg: cannot write %s\n", argv[1]);
        std::remove(argv[1]);
        return 1;
    }
    return 0;
}
