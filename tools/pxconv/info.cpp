// pxconv info: what each file is and its key fields, one line (or a few) per file for a
// person, or with --json one JSON object per line for a script: "file", "kind" and the
// fields of the kind, or "error" (and "message", the program's message number) when the
// program would refuse the file. A refused file is also reported on stderr; the others are
// read all the same. Owns kmdInfo.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "edit/ritkmd.h"
#include "files/disk.h"
#include "files/palfmt.h"
#include "files/png.h"
#include "palette/palette.h"
#include "project/prjhant.h"
#include "project/projekt.h"
#include "pxconv.h"
#include "settings/config.h"
#include "settings/diverse.h"

namespace {

// Describes files one at a time, as text or as JSON, with this flag choosing the form for every
// function below. infoFil finds the kind, restores the start state and lets infoKind pick the
// function for it; that function loads or parses the file and reads the results from the program's
// globals. In text form it prints its own lines, while in JSON form it only adds members to a
// jsonStruct, which infoFil joins to "file" and "kind" and prints. A refusal comes back as a
// nonzero value, with its text in senasteFel. kmdInfo sets the flag and starts the host before the
// first file.
int json = 0;  // --json

// The members of one JSON object as they are added.
struct jsonStruct {
    // The members without the braces around them, so that infoFil can append one set to another
    // and infoKRT can wrap its own.
    std::string s;
    // Puts the comma before every member but the first. The key is written without escaping, so it
    // has to be a plain literal, and a value has to follow at once.
    void nyckel(const char* k)
    {
        if (!s.empty())
            s += ',';
        s += '"';
        s += k;
        s += "\":";
    }
    // No quotes are added here; they come from jsonText, together with the escaping.
    void text(const char* k, const std::string& v) { nyckel(k); s += jsonText(v.c_str()); }
    void tal(const char* k, long v) { nyckel(k); s += std::to_string(v); }
    void sant(const char* k, bool v) { nyckel(k); s += v ? "true" : "false"; }
    // For a value that is JSON already, such as a list or a nested object; it goes in unchecked.
    void ra(const char* k, const std::string& v) { nyckel(k); s += v; }
};

std::string jsonLista(const std::vector<std::string>& delar)
{
    std::string s = "[";
    // The parts have to be JSON values already: 16 and 32 give [16,32], and no parts give [].
    for (size_t i = 0; i < delar.size(); i++)
        s += (i > 0 ? "," : "") + delar[i];
    return s + "]";
}

std::string blockLista()
{
    std::vector<std::string> v;
    // Reads the globals that the latest load left, so it has to be called after the loader and
    // before the next aterStartlage.
    for (int b = 0; b < gAntPalUsedBlock; b++)
        v.push_back(std::to_string(gPalUsedBlock[b].antPal));
    return jsonLista(v);
}

std::string blockText()
{
    std::string s;
    // The same numbers for a person, as in "16, 32".
    for (int b = 0; b < gAntPalUsedBlock; b++)
        s += (b > 0 ? ", " : "") + std::to_string(gPalUsedBlock[b].antPal);
    return s;
}

// Takes word endings as well as words: plural(1, "y", "ies") gives "y", and 0 takes the plural.
const char* plural(long n, const char* en, const char* flera) { return n == 1 ? en : flera; }

// ==== [SECTION] One function per kind: 0 and the fields in j (or the lines printed), or 1
// after the message

// The clip that a picture became.
void infoBild(const char* path, const char* vad, jsonStruct& j)
{
    // Needs the clip of this very file, so it is called only after a load that succeeded. The
    // count is made in both forms of output.
    const int farger = raknaFarger();
    if (json) {
        // The size after any cut to the window; the size in the file is given separately as
        // stored_width and stored_height for BMP and PNG. vad is for the text form only.
        j.tal("width", gClipImage.xLen);
        j.tal("height", gClipImage.yLen);
        j.tal("colours_used", farger);
        j.tal("image_block_bytes", gClipImage.size);
        return;
    }
    printf("%s: %s, %ux%u pixels, %d colours used, image block of %u bytes\n",
           visa(path).c_str(), vad, gClipImage.xLen, gClipImage.yLen, farger, gClipImage.size);
}

int infoIMG(const char* path, jsonStruct& j)
{
    // laddaBild has already reported the refusal, so only the result is passed on.
    if (laddaBild(path, FIL_IMG) != 0)
        return kVagrad;
    infoBild(path, "IMG", j);
    return 0;
}

int infoPXB(const char* path, jsonStruct& j)
{
    // Indexed by the scan order byte of the extra header.
    static const char* const ordning[4] = {"rows top to bottom", "rows bottom to top",
                                           "columns left to right", "columns right to left"};
    uint8_t h[15] = {};
    const long langd = filLangd(path);
    // A PXB without the extra header is caught before the loader, which would refuse it, so that
    // info can still describe it. The ten bytes are the magic, the colour count at 5, the data
    // size at 7 and the flag at 9. Files that fail this test go on to the loader, which gives the
    // reason if it refuses them.
    if (langd >= 10 && lasBytes(path, 0, h, 10) && h[9] == 0 && lasWord(h + 5) == 256) {
        const unsigned size = lasWord(h + 7);
        int nr;
        // The data begins after the ten bytes: in a file of 110 bytes a size of 100 fits and 101
        // is refused, with the text that the loader's code 4 would give.
        if ((long)size > langd - 10) {
            const std::string text = laddFelText(FIL_PXB, 4, &nr);
            return vagra(path, nr, "%s", text.c_str());
        }
        if (json) {
            j.sant("extra_header", false);
            j.tal("pixel_bytes", size);
            return 0;
        }
        printf("%s: PXB without extra header, %u pixel bytes (size and scan order not stored; "
               "the program cannot read it back)\n", visa(path).c_str(), size);
        return 0;
    }
    if (laddaBild(path, FIL_PXB) != 0)
        return kVagrad;
    // Read again, now 15 bytes, to reach the scan order at offset 14, since the first read stopped
    // at 10 or was skipped.
    lasBytes(path, 0, h, sizeof h);
    // No return here, unlike above: infoBild adds the size and colours of the clip to the same
    // object.
    if (json) {
        j.sant("extra_header", true);
        j.tal("scan_order", h[14]);
        j.tal("data_bytes", lasWord(h + 7));
    }
    char vad[120];
    // The mask keeps the index inside the four names whatever the byte holds.
    snprintf(vad, sizeof vad, "PXB with extra header, scan order %u (%s), %u data bytes",
             h[14], ordning[h[14] & 3], lasWord(h + 7));
    infoBild(path, vad, j);
    return 0;
}

int infoPAL(const char* path, jsonStruct& j)
{
    if (laddaPalett(path, FIL_PAL) != 0)
        return kVagrad;
    uint8_t h[7];
    // The colour count is taken from the file's header; the blocks, current block and background
    // come from the globals that the load has set.
    lasBytes(path, 0, h, sizeof h);
    if (json) {
        j.tal("colours", lasWord(h + 5));
        j.ra("blocks", blockLista());
        j.tal("current_block", gPalUsedBlockNr);
        j.tal("background", gBCol);
        return 0;
    }
    printf("%s: PAL, %u colours, %d colour block%s (%s colours), current block %d, "
           "background colour %d\n", visa(path).c_str(), lasWord(h + 5), gAntPalUsedBlock,
           plural(gAntPalUsedBlock, "", "s"), blockText().c_str(), gPalUsedBlockNr, gBCol);
    return 0;
}

int infoRGB(const char* path, jsonStruct& j)
{
    // Loaded in full and not just read for its header, so that a file with missing colours is
    // refused here as it would be elsewhere.
    if (laddaPalett(path, FIL_RGB) != 0)
        return kVagrad;
    uint8_t h[7];
    lasBytes(path, 0, h, sizeof h);
    if (json) {
        j.tal("colours", lasWord(h + 5));
        return 0;
    }
    printf("%s: RGB, %u colours\n", visa(path).c_str(), lasWord(h + 5));
    return 0;
}

// A palette of another program: its colours, of which the first 256 are read.
int infoPalFmt(const char* path, int typ, jsonStruct& j)
{
    int ant = 0;
    // Calls the reader directly because laddaPalett would limit the count: a file of 300 colours
    // is reported as 300, with the remark that the first 256 are read.
    const int fel = gLoadPalFmt(palFmtAv(typ), path, &ant);
    if (fel != 0)
        return vagra(path, fel, "%s", importFelText(fel));
    if (json) {
        j.tal("colours", ant);
        return 0;
    }
    printf("%s: %s, %d colour%s%s\n", visa(path).c_str(), gPalFmtNamn(palFmtAv(typ)), ant,
           plural(ant, "", "s"), ant > 256 ? " (the first 256 are read)" : "");
    return 0;
}

int infoPX(const char* path, jsonStruct& j)
{
    std::vector<pxPostStruct> poster;
    // Checks the chain of lengths only; what the entries contain is not looked at.
    if (lasPX(path, &poster) != 0)
        return kVagrad;
    if (json) {
        std::vector<std::string> v;
        // No number is stored, since the place in the list gives it, counted from 0 as in the text
        // form and in the messages of lasPX.
        for (const pxPostStruct& p : poster)
            v.push_back("{\"bytes\":" + std::to_string(p.size) + "}");
        j.ra("entries", jsonLista(v));
        return 0;
    }
    printf("%s: PX container, %zu entr%s\n", visa(path).c_str(), poster.size(),
           plural((long)poster.size(), "y", "ies"));
    for (size_t k = 0; k < poster.size(); k++)
        printf("  %3zu: %u bytes%s\n", k, poster[k].size, poster[k].size == 0 ? " (empty)" : "");
    return 0;
}

int infoPRJ(const char* path, jsonStruct& j)
{
    projektStruct p;
    const int fel = lasProjektFil(path, &p);
    // lasProjektFil returns only a code, so the message is given here, unlike with the picture and
    // palette loaders.
    switch (fel) {
        case 0: break;
        case 1608: return vagra(path, fel, "the project cannot be opened");
        case 1609:
            return vagra(path, fel, "the project cannot be read: shorter than %d bytes, or its "
                                    "settings are out of range", kPrjFilLen);
        case 1610:
            return vagra(path, fel, "the project is damaged: its magic is wrong, or its record "
                                    "names a file that is not a plain name of at most 12 "
                                    "characters or a directory that is not absolute");
        default:
            return vagra(path, fel, "the project's directory has moved, and the directory it "
                                    "is in now is too long for the record (at most 79 "
                                    "characters)");
    }
    // In the order of p.filter. nextNr has the box first and so lies one step further on: IMG is
    // filter[0] but nextNr[1].
    static const char* const typ[4] = {"IMG", "PXB", "RGB", "PAL"};
    static const char* const typKod[4] = {"img", "pxb", "rgb", "pal"};
    std::string filter;
    std::vector<std::string> filterJson;
    for (int t = 0; t < 4; t++)
        if (p.filter[t] != 0) {
            // The space goes before every name but the first, as in "IMG PAL". The std::string is
            // there because two char pointers cannot be added.
            filter += std::string(filter.empty() ? "" : " ") + typ[t];
            filterJson.push_back(std::string("\"") + typKod[t] + "\"");
        }
    if (json) {
        // Only the project's name is converted from CP437; the file and directory are passed on as
        // stored.
        j.text("name", tillUTF8(p.name));
        j.text("project_file", p.fName);
        j.text("directory", p.path);
        char nr[120];
        // Braces, keys and commas take 36 characters, and five numbers of at most ten digits take
        // 50, so 120 is enough.
        snprintf(nr, sizeof nr, "{\"box\":%u,\"img\":%u,\"pxb\":%u,\"rgb\":%u,\"pal\":%u}",
                 p.nextNr[0], p.nextNr[1], p.nextNr[2], p.nextNr[3], p.nextNr[4]);
        j.ra("next_numbers", nr);
        j.ra("shown_types", jsonLista(filterJson));
        j.ra("blocks", blockLista());
        j.tal("background", gBCol);
        return 0;
    }
    printf("%s: project \"%s\", file %s, directory %s\n", visa(path).c_str(),
           tillTerminal(p.name).c_str(), visa(p.fName).c_str(), visa(p.path).c_str());
    printf("  next numbers: box %u, IMG %u, PXB %u, RGB %u, PAL %u; shown types: %s\n",
           p.nextNr[0], p.nextNr[1], p.nextNr[2], p.nextNr[3], p.nextNr[4],
           filter.empty() ? "none" : filter.c_str());
    printf("  settings: %d colour block%s, background colour %d\n", gAntPalUsedBlock,
           plural(gAntPalUsedBlock, "", "s"), gBCol);
    return 0;
}

int infoKRT(const char* path, jsonStruct& j)
{
    const long langd = filLangd(path);
    // A box file has no magic, so the length is the first thing that can show a wrong one. An
    // empty file passes as a box without entries, and the -1 of a failed filLangd is refused.
    if (langd < 0 || langd % kObjectRecLen != 0)
        return vagra(path, 0, "a box file of %ld bytes is not a whole number of %d-byte entries",
                     langd, kObjectRecLen);
    const long ant = langd / kObjectRecLen;
    if (ant > kPrjhMaxObj)
        return vagra(path, 0, "a box file with %ld entries; a box holds at most %d", ant,
                     kPrjhMaxObj);
    std::vector<uint8_t> rec((size_t)langd);
    // The read is skipped for an empty file, where rec.data() may be null.
    if (langd > 0 && !lasBytes(path, 0, rec.data(), rec.size()))
        return vagra(path, 0, "cannot be read");
    // All types are checked before the first line is printed: they index typExt and gPrjTyperTxt
    // below, and a refused file should not leave half a listing. The type is at byte 17 of each
    // entry.
    for (long k = 0; k < ant; k++)
        if (rec[(size_t)k * kObjectRecLen + 17] >= PRJ_TYPER)
            return vagra(path, 0, "entry %ld of the box file has the unknown type %u", k,
                         rec[(size_t)k * kObjectRecLen + 17]);
    if (!json)
        printf("%s: box file, %ld entr%s\n", visa(path).c_str(), ant, plural(ant, "y", "ies"));
    std::vector<std::string> v;
    for (long k = 0; k < ant; k++) {
        objectStruct obj;
        unpackObject(&obj, &rec[(size_t)k * kObjectRecLen]);
        // The name comes from the file and may fill its whole field, so the terminator is put in
        // by force.
        obj.name[sizeof obj.name - 1] = '\0';
        char fil[20];
        // The file name is made from the number, padded to five digits: 42 gives "PX00042." and
        // the extension of the type.
        snprintf(fil, sizeof fil, "PX%05u.%s", obj.nr, typExt[obj.typ]);
        // Text lines go out at once, while the JSON entries are gathered, as they belong in one
        // list.
        if (!json) {
            printf("  %-16s %-10s %s\n", tillTerminal(obj.name).c_str(), gPrjTyperTxt[obj.typ], fil);
            continue;
        }
        jsonStruct post;
        post.text("name", tillUTF8(obj.name));
        post.text("type", tillUTF8(gPrjTyperTxt[obj.typ]));
        post.text("file", fil);
        v.push_back("{" + post.s + "}");
    }
    if (json)
        j.ra("entries", jsonLista(v));
    return 0;
}

int infoCFG(const char* path, jsonStruct& j)
{
    FILE* f = gOpenFile(path);
    if (f == nullptr)
        return vagra(path, 1504, "cannot be opened");
    // Loads into the program's own settings, and the fields below are read from there. The
    // aterStartlage before the next file undoes it.
    if (gLoadConfig(f) != 0)
        return vagra(path, 1505, "a configuration shorter than %d bytes or with values out of "
                                 "range", kConfigBytes);
    const long langd = filLangd(path);
    if (json) {
        j.ra("blocks", blockLista());
        j.tal("current_block", gPalUsedBlockNr);
        j.tal("background", gBCol);
        j.ra("mouse_colours", jsonLista({std::to_string(gPalBtn[0]), std::to_string(gPalBtn[1]),
                                         std::to_string(gPalBtn[2])}));
        j.text("text_dialect", dialektNamn[gOptions.textFil]);
        j.tal("pxb_scan_order", gOptions.PXBitmap.typ);
        j.sant("pxb_extra_header", gOptions.PXBitmap.header != 0);
        // A longer file is accepted, and the surplus reported: 20 bytes beyond kConfigBytes give
        // 20. A shorter or unmeasured length gives 0 and never a negative number.
        j.tal("bytes_not_read", langd > kConfigBytes ? langd - kConfigBytes : 0);
        return 0;
    }
    printf("%s: configuration, %d colour block%s, current block %d, background colour %d, "
           "mouse colours %d %d %d, text dialect %s, PX-Bitmap scan order %d %s extra header\n",
           visa(path).c_str(), gAntPalUsedBlock, plural(gAntPalUsedBlock, "", "s"),
           gPalUsedBlockNr, gBCol, gPalBtn[0], gPalBtn[1], gPalBtn[2],
           dialektNamn[gOptions.textFil], gOptions.PXBitmap.typ,
           gOptions.PXBitmap.header ? "with" : "without");
    if (langd > kConfigBytes)
        printf("  %ld bytes after the block are not read\n", langd - kConfigBytes);
    return 0;
}

// A text export or the info file of a PX container: its kind from the second line, its
// dialect from the line that opens the values. One written ready to compile has its heading
// lines as comments, in UTF-8.
int infoText(const char* path, jsonStruct& j)
{
    FILE* f = gOpenFile(path);
    if (f == nullptr)
        return vagra(path, 506, "cannot be opened");
    char rad[512];
    std::vector<std::string> rader;
    // Ten lines are enough for the heading and the line that opens the values. A line over 511
    // characters is split by fgets and counts as several.
    while (rader.size() < 10 && fgets(rad, sizeof rad, f) != nullptr)
        rader.push_back(rad);
    fclose(f);
    struct kommentarStruct {
        const char *fore, *efter;
    };
    // The openers and closers of C, Pascal and assembler comments; the assembler one ends with the
    // line. At most one opener can match, as their first characters differ.
    static const kommentarStruct kommentar[3] = {{"/* ", " */\n"}, {"{ ", " }\n"}, {"; ", "\n"}};
    int komp = -1;
    for (int k = 0; k < 3; k++)
        if (!rader.empty() && rader[0].compare(0, strlen(kommentar[k].fore), kommentar[k].fore) == 0)
            komp = k;
    // A file with a single line gives an empty string, which matches no kind and ends in the
    // refusal at the bottom.
    std::string andra = rader.size() > 1 ? rader[1] : "";
    if (komp >= 0) {
        const std::string fore = kommentar[komp].fore, efter = kommentar[komp].efter;
        if (andra.compare(0, fore.size(), fore) == 0 && andra.size() >= fore.size() + efter.size() &&
            andra.compare(andra.size() - efter.size(), efter.size(), efter) == 0)
            andra = andra.substr(fore.size(), andra.size() - fore.size() - efter.size()) + "\n";
    }
    // For each kind the end of the second line, the name for a person and the word for JSON.
    static const char* const sort[4][3] = {{"   BGI-Image\n", "BGI-Image Text", "imgtext"},
                                           {"   PX-Bitmap\n", "PX-Bitmap Text", "pxbtext"},
                                           {"   RGB-Palett\n", "RGB-Text", "rgbtext"},
                                           {"   PX-Fil Info\n", "info file of a PX container",
                                            "pxinfo"}};
    for (int k = 0; k < 4; k++) {
        const char* const* s = sort[k];
        const size_t n = strlen(s[0]);
        if (andra.size() < n || andra.compare(andra.size() - n, n, s[0]) != 0)
            continue;
        // What stands before the ending is the name: "LOGO   BGI-Image" gives "LOGO".
        const std::string namn = andra.substr(0, andra.size() - n);
        // A heading written as a comment is in UTF-8 already, and converting it as CP437 would
        // garble its accented letters.
        const std::string namnUTF8 = komp >= 0 ? namn : tillUTF8(namn.c_str());
        int dialekt = 0;
        // Looks through all the lines kept; when none opens an array or a DB line the dialect
        // stays 0, plain text. The numbers index both dialektText and dialektNamn.
        for (const std::string& r : rader) {
            if (r.compare(0, 14, "unsigned char ") == 0 || r.compare(0, 20, "const unsigned char ") == 0)
                dialekt = 1;
            else if (r.find(": array[") != std::string::npos)
                dialekt = 2;
            else if (r.compare(0, 5, "  DB ") == 0)
                dialekt = 3;
        }
        static const char* const dialektText[4] = {"plain text", "C", "Pascal", "assembler"};
        if (json) {
            j.text("text_kind", s[2]);
            j.text("name", namnUTF8);
            // The info file of a container has no array of values, so neither member applies to
            // it.
            if (k != 3) {
                j.text("dialect", dialektNamn[dialekt]);
                j.sant("compilable", komp >= 0);
            }
            return 0;
        }
        if (k == 3)
            printf("%s: %s \"%s\"\n", visa(path).c_str(), s[1], visa(namnUTF8.c_str()).c_str());
        else
            printf("%s: %s, %s%s, named \"%s\"\n", visa(path).c_str(), s[1], dialektText[dialekt],
                   komp >= 0 ? ", ready to compile" : "", visa(namnUTF8.c_str()).c_str());
        return 0;
    }
    return vagra(path, 0, "a text file of the program of an unknown kind");
}

int infoBMP(const char* path, jsonStruct& j)
{
    int w, h, bits;
    if (laddaBMP(path, &w, &h, &bits) != 0)
        return kVagrad;
    // The size in the file goes beside that of the clip, which infoBild adds: for a picture larger
    // than the window the two differ.
    if (json) {
        j.tal("stored_width", w);
        j.tal("stored_height", h);
        j.tal("bits_per_pixel", bits);
    }
    char vad[80];
    snprintf(vad, sizeof vad, "BMP %dx%d, %d bit%s per pixel", w, h, bits, plural(bits, "", "s"));
    infoBild(path, vad, j);
    return 0;
}

int infoPNG(const char* path, jsonStruct& j)
{
    pngInfoStruct b;
    if (laddaPNG(path, &b) != 0)
        return kVagrad;
    // The PNG colour types: bit 1 colour, bit 2 alpha, 3 indexed.
    const char* sort = b.colorType == 3 ? "indexed"
                     : b.colorType & 2  ? (b.colorType & 4 ? "truecolour with alpha" : "truecolour")
                                        : (b.colorType & 4 ? "grey with alpha" : "grey");
    if (json) {
        j.tal("stored_width", b.width);
        j.tal("stored_height", b.height);
        j.text("colour_type", sort);
        j.tal("bit_depth", b.bitDepth);
        j.sant("interlaced", b.interlaced != 0);
        // The key follows the colour type because the number does: entries in the palette for an
        // indexed PNG, colours found in the picture for the others.
        j.tal(b.colorType == 3 ? "palette_entries" : "distinct_colours", b.antFarger);
        j.tal("transparent_pixels", b.antGenomskinliga);
    }
    char vad[200];
    // Types 0 and 3 have one sample per pixel, so their depth is per pixel; the others have
    // several, and it is per channel.
    snprintf(vad, sizeof vad, "PNG %dx%d, %s%s, %d bit%s per %s, %d %s", b.width, b.height, sort,
             b.interlaced ? ", interlaced" : "", b.bitDepth, plural(b.bitDepth, "", "s"),
             b.colorType == 0 || b.colorType == 3 ? "pixel" : "channel", b.antFarger,
             b.colorType == 3 ? "palette entries" : "distinct colours");
    std::string text = vad;
    // Mentioned only when there are such pixels, together with the colour number they were given.
    if (b.antGenomskinliga > 0)
        text += ", " + std::to_string(b.antGenomskinliga) + " transparent pixels as colour " +
                std::to_string(pngLas.bakgrund);
    infoBild(path, text.c_str(), j);
    return 0;
}

int infoKind(const char* path, int typ, jsonStruct& j)
{
    switch (typ) {
        // These three have no contents to describe, so vagraIn words the refusal.
        case FIL_SAKNAS:
        case FIL_KATALOG:
        case FIL_SPECIELL: return vagraIn(path, typ);
        case FIL_IMG: return infoIMG(path, j);
        case FIL_PXB: return infoPXB(path, j);
        case FIL_PAL: return infoPAL(path, j);
        case FIL_RGB: return infoRGB(path, j);
        case FIL_PX: return infoPX(path, j);
        case FIL_PRJ: return infoPRJ(path, j);
        case FIL_KRT: return infoKRT(path, j);
        case FIL_CFG: return infoCFG(path, j);
        case FIL_TEXT: return infoText(path, j);
        case FIL_BMP: return infoBMP(path, j);
        case FIL_PNG: return infoPNG(path, j);
        case FIL_GPL:
        case FIL_JASC:
        case FIL_ACT:
        case FIL_HEX: return infoPalFmt(path, typ, j);
        default:
            return vagra(path, 0, "not a file of the program (no known magic, and neither a .KRT "
                                  "box nor a .CFG configuration)");
    }
}

// One file: its line, or its JSON object; 0, or 1 when it was refused.
int infoFil(const char* path)
{
    const int typ = lasFilTyp(path);
    jsonStruct j;
    int fel;
    // Before the load and not after it, so that the file starts clean even when the one before was
    // cut short by an exception.
    aterStartlage();
    try {
        // The catch is per file: a load stopped by dialogStruct becomes an ordinary refusal, and
        // the batch goes on.
        fel = infoKind(path, typ, j);
    } catch (const dialogStruct&) {
        fel = vagraDialog();
    }
    if (json) {
        jsonStruct ut;
        ut.text("file", path);
        ut.text("kind", filTypKod[typ]);
        // Members that were added before a refusal are dropped, so an object holds either the
        // error or the fields and never a mixture.
        if (fel != 0) {
            ut.text("error", senasteFel.text);
            if (senasteFel.nr != 0)
                ut.tal("message", senasteFel.nr);
        } else if (!j.s.empty()) {
            // The test avoids a stray comma when no member was added. A palette gives, for
            // instance, {"file":"a.rgb","kind":"rgb","colours":256}.
            ut.s += "," + j.s;
        }
        printf("{%s}\n", ut.s.c_str());
    }
    return fel;
}

}  // namespace

int kmdInfo(const argStruct& a)
{
    if (a.filer.empty())
        return felArg("info takes one or more files");
    json = a.json;
    // After the check of the arguments, so a wrong command line is answered without starting the
    // host, and before infoFil, whose aterStartlage needs the snapshot.
    startaVard();
    tystaNotiser = 1;
    int result = kOk;
    for (const char* fil : a.filer) {
        // One refused file decides the result for the whole batch; later ones that succeed do not
        // set it back to kOk.
        if (infoFil(fil) != 0)
            result = kVagrad;
        // Each file's line reaches a pipe as soon as it is known.
        fflush(stdout);
    }
    return result;
}
