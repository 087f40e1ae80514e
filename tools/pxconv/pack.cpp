// pxconv pack OUT.PX FILE...: a PX container of IMG, PXB and RGB files and its info file, as
// the program's own PX writer writes them for the same objects. Both files are complete
// before either replaces anything. Owns kmdPack.
#include <cstdio>
#include <cstring>
#include <string>

#include "edit/ritkmd.h"
#include "files/disk.h"
#include "files/hostname.h"
#include "files/safefile.h"
#include "project/prjhant.h"
#include "project/pxfil.h"
#include "pxconv.h"

namespace {

// The object name of a file: its name part without extension, in code page 437, at most 16
// characters.
void objektNamn(char* dst, const char* path)
{
    std::string namn = filNamn(path);
    const size_t punkt = namn.rfind('.');
    if (punkt != std::string::npos && punkt > 0)
        namn.resize(punkt);
    char cp[kHostNamnLen];
    gHostTillCP437(cp, sizeof cp, namn.c_str());
    const size_t n = strnlen(cp, 16);
    memcpy(dst, cp, n);
    dst[n] = '\0';
}

// One file into objMarkList[k]; 0, or 1 after the message.
int taObjekt(const char* fil, size_t k)
{
    const int typ = lasFilTyp(fil);
    int fel = 0;
    objectStruct& obj = objMarkList[k];
    obj = {};
    objektNamn(obj.name, fil);
    obj.nr = (uint16_t)k;
    switch (typ) {
        case FIL_IMG: fel = gLoadIMG(fil); obj.typ = PRJ_IMG; break;
        case FIL_PXB: {
            fel = gLoadPXB(fil, 0);
            obj.typ = PRJ_PXB;
            // Pixels without the extra header go into a PX file as they are.
            uint8_t h[10];
            if (fel == 5 && lasBytes(fil, 0, h, sizeof h) &&
                filLangd(fil) >= 10 + (long)lasWord(h + 7))
                fel = 0;
            break;
        }
        case FIL_RGB: fel = gLoadRGB(fil); obj.typ = PRJ_RGB; break;
        case FIL_PAL: return vagra(fil, 1702, "a PX palette cannot go into a PX file");
        default:
            if (!kanLasas(typ))
                return vagraIn(fil, typ);
            return vagra(fil, 0, "is %s; a PX file packs IMG, PXB and RGB files",
                         filTypMed[typ]);
    }
    if (fel == 0)
        return 0;
    int nr;
    const std::string text = laddFelText(typ, fel, &nr);
    return vagra(fil, nr, "%s", text.c_str());
}

}  // namespace

// The files become the marked objects, in the order given, and the program's own PX writer
// writes OUT from them and its info file beside it (OUT's name part + ".TXT").
int kmdPack(const argStruct& a)
{
    if (a.filer.size() < 2)
        return felArg("pack takes OUT.PX and one or more files to pack");
    const size_t ant = a.filer.size() - 1;
    if (ant > (size_t)kPrjhMaxObj)
        return felArg("pack takes at most %d files", kPrjhMaxObj);
    const char* ut = a.filer[0];
    char info[kHostPathLen + 4];
    gPXInfoNamn(info, sizeof info, ut);
    if (strlen(ut) >= (size_t)kHostPathLen)
        return felArg("%s: path too long", ut);

    startaVard();
    for (size_t k = 0; k < ant; k++)
        if (taObjekt(a.filer[k + 1], k) != 0)
            return kVagrad;
    antObjMark = (int)ant;

    // Standard output, a pipe or a device takes the container alone.
    const bool utanInfo = rakt(ut);
    if (!kanSkapas(ut))
        return vagra(ut, 1703, "cannot be created");
    if (!utanInfo && (strcmp(info, ut) == 0 || !kanSkapas(info)))
        return vagra(ut, 1705, "its info file (the name part + .TXT) cannot be created beside it");
    gSafeFileHold = 1;
    int fel = gSkrivPXFil(ut, &a.filer[1]);
    if (fel == 0 && !utanInfo)
        fel = gSkrivPXInfo(info, ut);
    gSafeFileHold = 0;
    // An object that changed since it was checked leaves both files as they were.
    int saknas = -1;
    for (size_t k = 0; fel == 0 && saknas < 0 && k < ant; k++)
        if (PXFilStatus[k].error != 0)
            saknas = (int)k;
    if (gSafeFileRelease(fel == 0 && saknas < 0) != 0 && fel == 0 && saknas < 0)
        fel = 2;
    if (saknas >= 0)
        return vagra(a.filer[saknas + 1], 0, "was not packed (%s); nothing was written",
                     PXFilStatus[saknas].error == 1 ? "it cannot be opened" : "it is too large");
    if (fel == 1)
        return vagra(ut, 1703, "cannot be created");
    if (fel != 0)
        return utanInfo ? vagra(ut, 1704, "cannot be written")
                        : vagra(ut, 1704, "the PX file or its info file cannot be written (the "
                                          "disk may be full); neither was replaced");
    if (utanInfo)
        notis(ut, "not a regular file: the info file is not written");
    return kOk;
}
