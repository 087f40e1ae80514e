// pxconv unpack IN.PX DIR --types T,T,...: the entries of a PX container back as the object
// files they came from. A PX file does not record what its entries are, so --types names one
// for each; every entry is checked against its type before any file is written. Owns
// kmdUnpack.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "edit/ritkmd.h"
#include "files/disk.h"
#include "files/hostname.h"
#include "palette/palette.h"
#include "pxconv.h"
#include "settings/diverse.h"
#include "shell/shell.h"

namespace {

enum { TYP_SKIP, TYP_IMG, TYP_PXB, TYP_PXBRAW, TYP_RGB, TYP_ANT };
const char* const typNamn[TYP_ANT] = {"skip", "img", "pxb", "pxbraw", "rgb"};
const char* const typFilExt[TYP_ANT] = {"", "img", "pxb", "pxb", "rgb"};

// One entry's bytes, read into the clip buffer and checked as the program's loader checks the
// data of its kind. 0, or 1 after the message.
int kollaPost(const char* in, unsigned k, const pxPostStruct& p, int typ)
{
    if (p.size > gWindowImageSize)
        return vagra(in, 0, "entry %u (%u bytes) is larger than any object of the program", k,
                     p.size);
    if (!lasBytes(in, p.pos, gClipImage.ptr, p.size))
        return vagra(in, 0, "entry %u cannot be read", k);
    const int kontroll = typ == TYP_IMG ? gCheckIMGData(gClipImage.ptr, p.size)
                         : typ == TYP_PXB ? gCheckPXBData(gClipImage.ptr, p.size)
                                          : 0;
    if (kontroll != 0) {
        int nr;
        const std::string text = laddFelText(typ == TYP_IMG ? FIL_IMG : FIL_PXB, kontroll, &nr);
        return vagra(in, nr, "entry %u is not %s: %s", k,
                     typ == TYP_IMG ? "an image block (img)" : "PXB data with extra header (pxb)",
                     text.c_str());
    }
    if (typ == TYP_RGB && p.size != 3 * 256)
        return vagra(in, 0, "entry %u has %u bytes; an RGB palette has 768", k, p.size);
    return 0;
}

// A checked entry written back as the object file it came from.
int skrivPost(const char* in, unsigned k, const pxPostStruct& p, int typ, const char* ut)
{
    if (kollaPost(in, k, p, typ) != 0)
        return kVagrad;
    if (!kanSkapas(ut))
        return vagra(ut, 513, "cannot be created");
    int fel = 0;
    switch (typ) {
        case TYP_IMG:
            gClipImage.size = (uint16_t)p.size;
            fel = gSaveIMG(ut);
            break;
        case TYP_PXB:
        case TYP_PXBRAW:
            gOptions.PXBitmap.header = typ == TYP_PXB ? 1 : 0;
            fel = gSavePXB((int)p.size, ut);
            break;
        default:
            for (int i = 0; i < 256; i++)
                gPal[i] = {gClipImage.ptr[3 * i], gClipImage.ptr[3 * i + 1], gClipImage.ptr[3 * i + 2]};
            fel = gSaveRGB(ut);
            break;
    }
    if (fel != 0)
        return fel == 1 ? vagra(ut, 513, "cannot be created")
                        : vagra(ut, 514, "cannot be written: the disk may be full");
    printf("%s\n", visa(ut).c_str());
    return 0;
}

}  // namespace

int kmdUnpack(const argStruct& a)
{
    if (a.filer.size() != 2)
        return felArg("unpack takes IN.PX and DIR");
    if (a.typer == nullptr)
        return felArg("unpack needs --types: the PX file does not say what its entries are");
    std::vector<int> typer;
    for (const char* s = a.typer;;) {
        const char* komma = strchr(s, ',');
        const std::string t = komma != nullptr ? std::string(s, komma) : std::string(s);
        const int i = t == "-" ? TYP_SKIP : hittaNamn(t.c_str(), typNamn, TYP_ANT);
        if (i < 0)
            return felArg("--types: %s is not one of img pxb pxbraw rgb skip -", t.c_str());
        typer.push_back(i);
        if (komma == nullptr)
            break;
        s = komma + 1;
    }
    const char* in = a.filer[0];
    const char* kat = a.filer[1];
    const int typ = lasFilTyp(in);
    if (!kanLasas(typ))
        return vagraIn(in, typ);
    if (typ != FIL_PX)
        return vagra(in, 0, "is not a PX container");
    std::vector<pxPostStruct> poster;
    if (lasPX(in, &poster) != 0)
        return kVagrad;
    if (poster.size() != typer.size())
        return vagra(in, 0, "has %zu entries, --types names %zu", poster.size(), typer.size());

    startaVard();
    // Every entry is checked before any file is written: a wrong --types leaves the
    // directory as it was.
    for (size_t k = 0; k < poster.size(); k++)
        if (typer[k] != TYP_SKIP && poster[k].size > 0 &&
            kollaPost(in, (unsigned)k, poster[k], typer[k]) != 0)
            return kVagrad;
    struct stat st;
    if (stat(kat, &st) != 0 && mkdir(kat, 0777) != 0)
        return vagra(kat, 523, "cannot be created");
    if (stat(kat, &st) != 0 || !S_ISDIR(st.st_mode))
        return vagra(kat, 0, "is not a directory");
    for (size_t k = 0; k < poster.size(); k++) {
        if (typer[k] == TYP_SKIP)
            continue;
        if (poster[k].size == 0) {
            notis(in, "entry %zu is empty (its object was missing when the PX file was made)", k);
            continue;
        }
        char ut[kHostPathLen];
        snprintf(ut, sizeof ut, "%s/%03zu.%s", kat, k, typFilExt[typer[k]]);
        if (skrivPost(in, (unsigned)k, poster[k], typer[k], ut) != 0)
            return kVagrad;
    }
    return kOk;
}
