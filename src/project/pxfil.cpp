// pxfil — the PX file: "PX", a 16-bit count, then per marked object a 16-bit length and the
// object file's bytes after its info header; and the info text "<name>.TXT" beside it.
// Owns gSavePXFil, gSkrivPXFil, gSkrivPXInfo, gPXInfoNamn and PXFilStatus. Calls
// project/prjhant (marks, file names), files/safefile, files/filhant (gFilhName),
// files/hostname, ui/dialog, display/mouse, edit/ritkmd (the undo buffer, free while a
// project dialog runs), common/ (version, buffer size).
#include "project/pxfil.h"

#include <cstdio>
#include <cstring>

#include "common/misc.h"
#include "display/mouse.h"
#include "edit/ritkmd.h"
#include "files/filhant.h"
#include "files/hostname.h"
#include "files/safefile.h"
#include "ui/dialog.h"

PXFilStatusStruct PXFilStatus[kPrjhMaxObj];

namespace {

constexpr int INT_ERR_PX_TYP = 90;
constexpr int kRubrikTecken = 36;  // a message dialog's subject line

// Bytes of each object file's info header, which the container leaves out.
int infoHeaderLangd(int typ)
{
    switch (typ) {
    case PRJ_IMG:
        return 9;
    case PRJ_PXB:
        return 10;
    case PRJ_RGB:
        return 7;
    default:
        gDoIntError(INT_ERR_PX_TYP);
    }
}

bool skrivOrd(std::FILE* f, unsigned v)
{
    const uint8_t b[2] = {static_cast<uint8_t>(v & 0xFF), static_cast<uint8_t>(v >> 8 & 0xFF)};
    return std::fwrite(b, 1, 2, f) == 2;
}

// The payload of a marked object, read from fil, into the staging buffer; its status says
// what came of it.
void lasPayload(const objectStruct& obj, const char* fil, PXFilStatusStruct* st)
{
    const int hoppa = infoHeaderLangd(obj.typ);
    *st = {0, 0};
    std::FILE* f = gOpenFile(fil);
    if (f == nullptr) {
        st->error = 1;
        return;
    }
    size_t n = 0;
    if (std::fseek(f, hoppa, SEEK_SET) == 0) {
        n = std::fread(gUndoImagePtr, 1, gWindowImageSize, f);
        if (n == gWindowImageSize && std::fgetc(f) != EOF)
            st->error = 2;
    }
    std::fclose(f);
    st->bytes = st->error != 0 ? 0 : static_cast<uint16_t>(n);
}

// "DIR/BILD.PX" -> "BILD.PX": the name without its directory.
const char* utanKatalog(const char* path)
{
    const char* snedstreck = std::strrchr(path, '/');
    return snedstreck != nullptr ? snedstreck + 1 : path;
}

// The name without the extension of its last part ("BILD.PX" -> "BILD").
void utanExt(char* dst, int dstLen, const char* path)
{
    std::snprintf(dst, dstLen, "%s", path);
    char* punkt = std::strrchr(dst, '.');
    if (punkt != nullptr && punkt >= utanKatalog(dst))
        *punkt = 0;
}

}  // namespace

int gSkrivPXFil(const char* path, const char* const* objFiler)
{
    gHideMouse();
    std::FILE* f = gCreateFile(path);
    if (f == nullptr) {
        gShowMouse();
        return 1;
    }
    int ok = std::fwrite("PX", 1, 2, f) == 2 && skrivOrd(f, static_cast<unsigned>(antObjMark));
    for (int k = 0; k < antObjMark && ok; k++) {
        PXFilStatusStruct* st = &PXFilStatus[k];
        gSetPrjhPath(objMarkList[k]);
        lasPayload(objMarkList[k], objFiler != nullptr ? objFiler[k] : gPrjhPath, st);
        ok = skrivOrd(f, st->bytes);
        if (ok && st->error == 0 && st->bytes > 0)
            ok = std::fwrite(gUndoImagePtr, 1, st->bytes, f) == st->bytes;
    }
    int fel = gCommitFile(f, ok) != 0 ? 2 : 0;
    gShowMouse();
    return fel;
}

void gPXInfoNamn(char* dst, int dstLen, const char* pxPath)
{
    char namn[kHostPathLen];
    utanExt(namn, sizeof namn, pxPath);
    std::snprintf(dst, dstLen, "%s.TXT", namn);
}

int gSkrivPXInfo(const char* infoPath, const char* pxPath)
{
    // An info name that is the PX file's own ("X.TXT") is one that cannot be created: the PX
    // file is never replaced by its info.
    if (std::strcmp(infoPath, pxPath) == 0)
        return 1;
    gHideMouse();
    std::FILE* f = gCreateFile(infoPath);
    if (f == nullptr) {
        gShowMouse();
        return 1;
    }
    static const char* const statusText[3] = {
        "Status: OK\n", "Status: Kunde ej \x94ppna objektet\n",
        "Status: Objektet f\x94r stort f\x94r inl\x84sning\n"};
    char namn[kHostNamnLen], visat[kHostNamnLen];
    utanExt(namn, sizeof namn, utanKatalog(pxPath));
    gHostTillCP437(visat, sizeof visat, namn);
    int ok = std::fprintf(f, "   * Pixora Pro - %s *\n", gPXVer) >= 0 &&
             std::fprintf(f, "%s   PX-Fil Info\n", visat) >= 0 &&
             std::fprintf(f, " - Antal Objekt: %u.\n\n", static_cast<unsigned>(antObjMark)) >= 0;
    for (int k = 0; k < antObjMark && ok; k++) {
        const objectStruct& o = objMarkList[k];
        const PXFilStatusStruct& st = PXFilStatus[k];
        ok = std::fprintf(f, "%3u - %s (%s)\n", static_cast<unsigned>(k), o.name,
                          gPrjTyperTxt[o.typ]) >= 0 &&
             std::fprintf(f, "      Storlek: %u bytes. ", static_cast<unsigned>(st.bytes)) >= 0 &&
             std::fputs(statusText[st.error <= 2 ? st.error : 1], f) >= 0;
    }
    int fel = gCommitFile(f, ok) != 0 ? 2 : 0;
    gShowMouse();
    return fel;
}

namespace {

void visatNamn(char* dst, int dstLen, const char* hostNamn)
{
    gHostTillCP437(dst, dstLen, hostNamn);
    gKortaNamn(dst, kRubrikTecken);
}

}  // namespace

int gSavePXFil()
{
    char rubrik[kHostNamnLen];
    visatNamn(rubrik, sizeof rubrik, gFilhName);
    for (;;) {
        int fel = gSkrivPXFil(gFilhName, nullptr);
        if (fel == 0)
            break;
        if (g2ValDialog(fel == 1 ? 1703 : 1704, "Nytt F\x94rs\x94k", rubrik, DLG_ERROR) != 1)
            return fel;
    }
    char infoNamn[kHostPathLen + 4];
    gPXInfoNamn(infoNamn, sizeof infoNamn, gFilhName);
    visatNamn(rubrik, sizeof rubrik, infoNamn);
    for (;;) {
        int fel = gSkrivPXInfo(infoNamn, gFilhName);
        if (fel == 0)
            break;
        if (g2ValDialog(fel == 1 ? 1705 : 1706, "Nytt F\x94rs\x94k", rubrik, DLG_ERROR) != 1)
            break;
    }
    return 0;
}
