// Shared set-up of the file-reader fuzz targets: the headless host with nothing to play, the
// graphics device, the palette and the window, clip and undo buffers as the program has them
// at start-up; and one scratch file per process that every input is written to.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "host/host.h"
#include "palette/palette.h"
#include "shell/shell.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace fuzz {

inline char gFuzzDir[64];   // the scratch directory
inline char gFuzzFil[128];  // the file each input is written to

// A dialog would wait for the user; in a fuzz run nobody answers, so its loop is left.
struct Slut {};
inline void slutHook() { throw Slut{}; }

inline void raderaScratch()
{
    unlink(gFuzzFil);
    rmdir(gFuzzDir);
}

inline void starta(const char* filNamn)
{
    HostOptions opt;
    opt.headless = true;
    char why[200];
    if (!hostOpen(opt, why, sizeof why)) {
        fprintf(stderr, "hostOpen: %s\n", why);
        abort();
    }
    hostHeadlessSetEndHook(slutHook);
    int gd = installuserdriver("PXBGI256", nullptr), gm = 2;
    initgraph(&gd, &gm, "");
    gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
    gSetNyFont();
    gInitMouse();
    gInitKnappEdit();
    gSetStartPalette();
    gInitPal();
    gInitWinVar();
    gInitRKVar();
    strcpy(gFuzzDir, "/tmp/pxfuzz-XXXXXX");
    if (mkdtemp(gFuzzDir) == nullptr)
        abort();
    snprintf(gFuzzFil, sizeof gFuzzFil, "%s/%s", gFuzzDir, filNamn);
    atexit(raderaScratch);
}

inline void skriv(const uint8_t* data, size_t size)
{
    FILE* f = fopen(gFuzzFil, "wb");
    if (f == nullptr || fwrite(data, 1, size, f) != size || fclose(f) != 0)
        abort();
}

inline void krav(bool villkor, const char* vad)
{
    if (!villkor) {
        fprintf(stderr, "broken invariant: %s\n", vad);
        abort();
    }
}

// What every clip loader must leave behind on success.
inline void kollaClip()
{
    krav(gClipImage.xLen >= 1 && gClipImage.xLen <= kWinSize, "clip width 1..255");
    krav(gClipImage.yLen >= 1 && gClipImage.yLen <= kWinSize, "clip height 1..255");
    krav(gClipImage.size <= gWindowImageSize, "clip size within its buffer");
    krav(4u + (unsigned)gClipImage.xLen * gClipImage.yLen <= gClipImage.size, "block holds its pixels");
    const uint8_t* p = gClipImage.ptr;
    krav((p[0] | p[1] << 8) + 1 == gClipImage.xLen && (p[2] | p[3] << 8) + 1 == gClipImage.yLen,
         "block words match the clip");
}

// What every palette loader must leave behind, success or not.
inline void kollaPal()
{
    krav(gAntPalUsedBlock >= 1 && gAntPalUsedBlock <= 16, "1..16 blocks");
    krav(gPalUsedBlockNr < gAntPalUsedBlock, "current block exists");
    krav(gBCol >= 0 && gBCol <= 255, "background colour 0..255");
    for (int b = 0; b < 16; b++)
        krav(gPalUsedBlock[b].antPal >= 0 && gPalUsedBlock[b].antPal <= 256, "block size 0..256");
    for (int i = 0; i < 256; i++)
        krav(gPal[i].r < 64 && gPal[i].g < 64 && gPal[i].b < 64, "colours 0..63");
}

}  // namespace fuzz
