// pxconv convert: a picture or a palette into another format, through the program's own
// loaders and writers. Two forms: "convert IN OUT", OUT's format from --to or its extension,
// and "convert --to FMT FILE..." (batch.cpp), each output named after its input. Owns
// kmdConvert, konverteraFil, utFormat, kontrolleraConvert.
#include <cstdio>
#include <cstring>
#include <string>

#include "edit/ritkmd.h"
#include "files/bmp.h"
#include "files/disk.h"
#include "files/palfmt.h"
#include "files/png.h"
#include "files/textexp.h"
#include "pxconv.h"
#include "settings/diverse.h"

namespace {

// The format that an extension stands for among those with a file format of their own; -1.
int extFormat(const std::string& ext)
{
    if (ext == "img") return UT_IMG;
    if (ext == "pxb") return UT_PXB;
    if (ext == "bmp") return UT_BMP;
    if (ext == "png") return UT_PNG;
    if (ext == "pal") return UT_PAL;
    if (ext == "rgb") return UT_RGB;
    if (ext == "gpl") return UT_GPL;
    if (ext == "act") return UT_ACT;
    if (ext == "hex") return UT_HEX;
    return -1;
}

bool textFormat(int fmt) { return fmt >= UT_IMGTEXT && fmt <= UT_RGBTEXT; }

int dialektAvExt(const char* ut)
{
    const std::string ext = filExt(ut);
    return ext == "c" ? 1 : ext == "pas" ? 2 : ext == "asm" ? 3 : 0;
}

// Writes the clip or the palette as format fmt. 0, or 1 after the message.
int sparaUt(const argStruct& a, const char* ut, int fmt)
{
    int fel = 0;
    satDialogText(ut, 514, "cannot be written: the disk may be full");
    switch (fmt) {
        case UT_IMG: fel = gSaveIMG(ut); break;
        case UT_PXB: {
            const rektStruct r = visaClip();
            fel = gSavePXB(gReadPXBitmap(r.x1, r.y1, r.x2, r.y2), ut);
            break;
        }
        case UT_BMP: {
            const rektStruct r = visaClip();
            fel = saveBMP(r.x1, r.y1, r.x2, r.y2);
            break;
        }
        case UT_PNG: {
            const rektStruct r = visaClip();
            fel = savePNG(r.x1, r.y1, r.x2, r.y2, a.genomskinlig);
            break;
        }
        case UT_IMGTEXT: fel = saveIMGText(); break;
        case UT_PXBTEXT: {
            const rektStruct r = visaClip();
            fel = savePXBText(gReadPXBitmap(r.x1, r.y1, r.x2, r.y2));
            break;
        }
        case UT_RGBTEXT: fel = saveRGBTxt(); break;
        case UT_PAL: fel = gSavePAL(ut); break;
        case UT_RGB: fel = gSaveRGB(ut); break;
        // As many colours as the palette read holds.
        default: fel = gSavePalFmt(PALFMT_GPL + (fmt - UT_GPL), ut, palettAnt); break;
    }
    if (fel == 1)
        return vagra(ut, 513, "cannot be created");
    if (fel != 0)
        return vagra(ut, 514, "cannot be written: the disk may be full");
    return 0;
}

}  // namespace

int utFormat(const argStruct& a, const char* ut, bool palettIn)
{
    if (a.to >= 0)
        return a.to;
    const std::string ext = filExt(ut);
    if (extFormat(ext) >= 0)
        return extFormat(ext);
    if ((ext == "txt" || ext == "c" || ext == "pas" || ext == "asm") && palettIn)
        return UT_RGBTEXT;
    return -1;
}

int kontrolleraConvert(const argStruct& a, int fmt)
{
    if ((a.scan >= 0 || a.noHeader) && fmt != UT_PXB && fmt != UT_PXBTEXT)
        return felArg("--scan and --no-header apply to pxb and pxbtext only");
    if (a.dialekt >= 0 && !textFormat(fmt))
        return felArg("--dialect applies to the text exports only");
    if (a.kompilerbar && !textFormat(fmt))
        return felArg("--compilable applies to imgtext, pxbtext and rgbtext only");
    if (a.genomskinlig >= 0 && fmt != UT_PNG)
        return felArg("--transparent applies to png only");
    return kOk;
}

// in into ut as format fmt (-1: from ut's extension, for "convert IN OUT"). A mismatch of the
// input and the format is bad usage in that form, and a refused file in a batch.
int konverteraFil(const argStruct& a, const char* in, const char* ut, int fmt)
{
    const bool batch = fmt >= 0;
    const int typ = lasFilTyp(in);
    const bool palettIn = arPalett(typ);
    const bool bildIn = typ == FIL_IMG || typ == FIL_PXB || typ == FIL_BMP || typ == FIL_PNG;
    if (!kanLasas(typ))
        return vagraIn(in, typ);
    if (!palettIn && !bildIn)
        return vagra(in, 0, "is %s; convert reads pictures (IMG, PXB, BMP, PNG) and palettes "
                            "(PAL, RGB, GPL, JASC, ACT, HEX)", filTypMed[typ]);
    if (!batch) {
        fmt = utFormat(a, ut, palettIn);
        if (fmt < 0)
            return felArg("%s: the output format does not follow from its extension: give --to",
                          ut);
        if (kontrolleraConvert(a, fmt) != kOk)
            return kFelArg;
    }
    const bool bildUt = fmt <= UT_PXBTEXT;
    if (bildUt && palettIn)
        return batch ? vagra(in, 0, "is a palette; %s needs a picture", utNamn[fmt])
                     : felArg("%s is a palette; %s needs a picture", in, utNamn[fmt]);
    if (!bildUt && (typ == FIL_IMG || typ == FIL_PXB) && a.palett == nullptr)
        return batch ? vagra(in, 0, "holds no palette; give --palette for %s", utNamn[fmt])
                     : felArg("%s holds no palette: give --palette", in);
    const int dialekt = a.dialekt >= 0 ? a.dialekt : batch ? 0 : dialektAvExt(ut);
    if (a.kompilerbar && dialekt == 0)
        return felArg("--compilable needs the c, pascal or asm dialect");
    if (!satFilhName(ut))
        return batch ? vagra(ut, 0, "the path is too long") : felArg("%s: path too long", ut);

    startaVard();
    if (!kanSkapas(ut))
        return vagra(ut, 513, "cannot be created");
    // A palette is taken from a palette file or from a BMP or PNG picture; an IMG or PXB is
    // read all the same, so that a damaged one is refused.
    const bool somBild = bildUt || typ == FIL_IMG || typ == FIL_PXB;
    if ((somBild ? laddaBild(in, typ) : laddaPalett(in, typ)) != 0)
        return kVagrad;
    if (a.palett != nullptr && laddaPalett(a.palett, lasFilTyp(a.palett)) != 0)
        return kVagrad;
    gOptions.PXBitmap.typ = a.scan >= 0 ? a.scan : 0;
    gOptions.PXBitmap.header = a.noHeader ? 0 : 1;
    gOptions.textFil = dialekt;
    gTextKompilerbar = a.kompilerbar;
    // The loaders may have used the name; the writers take it from there.
    satFilhName(ut);
    return sparaUt(a, ut, fmt);
}

int kmdConvert(const argStruct& a)
{
    if (a.filer.size() != 2 || a.utKatalog != nullptr || a.jobb > 0)
        return konverteraManga(a);
    const char* in = a.filer[0];
    const char* ut = a.filer[1];
    // With --to, an OUT named for another format is more likely a second input than the
    // output: two pictures to convert, whose second one would be overwritten.
    const int extFmt = extFormat(filExt(ut));
    if (a.to >= 0 && extFmt >= 0 && extFmt != a.to && !(a.to == UT_JASC && extFmt == UT_PAL))
        return felArg("convert %s %s --to %s would write %s under the extension of %s; to "
                      "convert both files give --out-dir", in, ut, utNamn[a.to], utNamn[a.to],
                      utNamn[extFmt]);
    try {
        return konverteraFil(a, in, ut, -1);
    } catch (const dialogStruct&) {
        return vagraDialog();
    }
}
