// Fuzzes the box file reader: the input is the root box PX00000.KRT of a project. Whatever it
// holds, the box reads as at most 300 whole records with terminated names, the shown list
// holds boxes first and then only objects of the four known types, every shown entry can be
// drawn, found by its name, and (a box) entered and left again, and a record rewritten from
// memory is the record read, its name's 17th byte aside.
#include "fuzz_common.h"
#include "project/prjhant.h"
#include "project/projekt.h"

namespace {

// A message would wait for a key: answer it.
void svaraHook() { hostHeadlessFeed("key a\n"); }

// Names compare ignoring the case of a-z only.
bool likaNamn(const char* a, const char* b)
{
    for (;; a++, b++) {
        int ca = (unsigned char)*a, cb = (unsigned char)*b;
        if (ca >= 'a' && ca <= 'z') ca -= 32;
        if (cb >= 'a' && cb <= 'z') cb -= 32;
        if (ca != cb) return false;
        if (ca == 0) return true;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::starta("PX00000.KRT");
    hostHeadlessSetEndHook(svaraHook);
    gFirstInitPrjhanterare();
    snprintf(gProjekt.path, sizeof gProjekt.path, "%s/", fuzz::gFuzzDir);
    gProjekt.projekt = 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::skriv(data, size);
    for (int t = 0; t < 4; t++)
        gProjekt.filter[t] = size > 0 ? (data[0] >> t & 1) : 1;
    gInitNyPrjhanterare();
    objectStruct tom{};
    tom.typ = kPrjIngenTyp;
    gInitPrjhanterare(tom);
    gRitaPrjhanterare();

    const int ant = prjh.antObjects;
    fuzz::krav(ant == (int)(size / kObjectRecLen < 300 ? size / kObjectRecLen : 300),
               "every whole record up to 300 is read");
    for (int i = 0; i < ant; i++) {
        fuzz::krav(memchr(prjh.objectLista[i].name, 0, 17) != nullptr, "names are terminated");
        uint8_t rec[kObjectRecLen];
        packObject(rec, &prjh.objectLista[i]);
        const uint8_t* in = data + i * kObjectRecLen;
        fuzz::krav(memcmp(rec, in, 16) == 0 && rec[16] == 0 && memcmp(rec + 17, in + 17, 3) == 0,
                   "a record rewritten is the record read");
    }
    fuzz::krav(prjh.antShown <= ant && gAntObjShown <= prjh.antShown, "shown counts");
    fuzz::krav(prjh.topNr == 0 && prjh.maxNr == (prjh.antShown > 15 ? prjh.antShown - 15 : 0),
               "scroll range");
    bool objekt = false;
    for (int s = 0; s < prjh.antShown; s++) {
        fuzz::krav(prjh.showLista[s] < (unsigned)ant, "shown index inside the box");
        const objectStruct o = prjh.objectLista[prjh.showLista[s]];
        fuzz::krav(o.typ <= PRJ_PAL, "only known types are shown");
        fuzz::krav(o.typ == PRJ_KARTONG || gProjekt.filter[o.typ - 1], "the filter holds");
        fuzz::krav(!(objekt && o.typ == PRJ_KARTONG), "boxes come first");
        objekt = o.typ != PRJ_KARTONG;
    }

    // Every shown entry is found by its name; looking up never yields an unknown type.
    for (int s = 0; s < prjh.antShown; s++) {
        const objectStruct o = prjh.objectLista[prjh.showLista[s]];
        gPrjhObject = o;
        gPrjhObject.typ = kPrjIngenTyp;
        fuzz::krav(gCheckNameExist() == 1, "a shown entry is found by its name");
        fuzz::krav(gPrjhObject.typ <= PRJ_PAL, "a found entry has a known type");
        fuzz::krav(likaNamn(gPrjhObject.name, o.name), "the entry found has that name");
    }

    // Boxes are entered and left; a box that is its own root may be entered 16 times deep.
    for (int s = 0; s < prjh.antShown && s < 20; s++) {
        const objectStruct o = prjh.objectLista[prjh.showLista[s]];
        if (o.typ != PRJ_KARTONG)
            break;
        char path[17 * 17 + 1] = "";
        for (int d = 0; d < 17; d++) {
            strcat(path, o.name);
            strcat(path, "\\");
        }
        const int r = gBytKartong(path);
        fuzz::krav(antKartongPath == 0 && gKartongNr == 0, "a path too deep is refused whole");
        fuzz::krav(r == 1, "seventeen levels are refused");
        if (gBytKartong(o.name) == 0) {
            fuzz::krav(antKartongPath >= 1, "entered");
            gRitaNyPrjhanterare();
            while (antKartongPath > 0)
                gPrevKartong();
        }
        fuzz::krav(antKartongPath == 0 && gKartongNr == 0, "back at the root");
        if (prjh.antObjects != ant)
            gGetAntObjects();
    }

    // Marking the shown objects marks each at most once and never a box or a PX palette.
    gUnMarkAll();
    gMarkShown();
    gMarkShown();
    fuzz::krav(antObjMark <= gAntObjShown && antObjMark <= 300, "marks");
    for (int i = 0; i < antObjMark; i++) {
        fuzz::krav(objMarkList[i].typ >= PRJ_IMG && objMarkList[i].typ <= PRJ_RGB, "marked type");
        for (int j = 0; j < i; j++)
            fuzz::krav(objMarkList[i].typ != objMarkList[j].typ || objMarkList[i].nr != objMarkList[j].nr,
                       "marked once");
    }
    gUnMarkShown();
    fuzz::krav(antObjMark == 0, "unmarked");
    return 0;
}
