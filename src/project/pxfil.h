// pxfil — the PX file: the payloads of the marked objects packed into one container, and the
// info text beside it. Entry points: gSavePXFil, gSkrivPXFil, gSkrivPXInfo, gPXInfoNamn. Calls project/prjhant, project/projekt,
// files/safefile, files/hostname, ui/dialog, display/mouse, edit/ritkmd (the undo buffer).
#pragma once
#include <cstdint>

#include "project/prjhant.h"

// What became of one marked object while the PX file was written.
struct PXFilStatusStruct {
    uint16_t bytes;  // payload length copied (the entry's length word)
    uint8_t error;   // 0 copied, 1 the object file cannot be opened, 2 payload too large
};

extern PXFilStatusStruct PXFilStatus[kPrjhMaxObj];  // per marked object, in mark order

// Writes the PX file gFilhName from the marked objects, then its info file "<name>.TXT".
// 0 = the PX file stands (even without its info file); 1 it could not be created, 2 not
// written; the user has been told and no partial file is left.
int gSavePXFil();

// The two files of gSavePXFil once, without a dialog. The PX file path from the marked
// objects, whose files are the project's (objFiler none) or objFiler[k]: 0, 1 cannot be
// created, 2 a write failed (the previous file stays as it was).
int gSkrivPXFil(const char* path, const char* const* objFiler);
// The info file infoPath of the PX file pxPath (its name part heads the text) from the marked
// objects and PXFilStatus: 0, 1 cannot be created (also when it would be the PX file itself),
// 2 a write failed.
int gSkrivPXInfo(const char* infoPath, const char* pxPath);
// The name of the info file of the PX file pxPath: its extension dropped, ".TXT" added.
void gPXInfoNamn(char* dst, int dstLen, const char* pxPath);
