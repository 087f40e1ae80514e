// Every writer of the program against a failing disk, in process: creating the file fails, or
// a write fails at the first byte, half-way or at the last byte. Each writer must report the
// failure with its own numbered dialog (the format and box writers with their result, which
// their callers turn into a dialog), leave neither a partial nor a temporary file behind and
// keep a previous file of the same name as it was; after "Nytt Försök" on a mended disk the
// whole file is written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "common/layout.h"
#include "display/graph.h"
#include "display/mouse.h"
#include "edit/magnify.h"
#include "edit/ritkmd.h"
#include "edit/window.h"
#include "files/bmp.h"
#include "files/disk.h"
#include "files/filhant.h"
#include "files/png.h"
#include "files/safefile.h"
#include "files/textexp.h"
#include "host/host.h"
#include "palette/palette.h"
#include "project/prjhant.h"
#include "project/projekt.h"
#include "project/pxfil.h"
#include "settings/config.h"
#include "settings/diverse.h"
#include "shell/shell.h"
#include "support/harness.h"
#include "support/inprocess.h"
#include "ui/dialog.h"
#include "ui/knapp.h"
#include "ui/pxdata.h"

namespace {

using Skarm = std::vector<uint8_t>;
using Bytes = std::string;

int skillnadWork(const Skarm& a, const Skarm& b)
{
    int n = 0;
    for (int y = kWorkY1; y <= kWorkY2; y++)
        for (int x = kWorkX1; x <= kWorkX2; x++)
            n += a[y * kScreenW + x] != b[y * kScreenW + x];
    return n;
}

const char kNyttForsok[] = "Nytt F\x94rs\x94k";

// The writers, each with the file it writes and how it reports a failure.
enum { W_IMG, W_PXB, W_PAL, W_RGB, W_IMG_TEXT, W_PXB_TEXT, W_RGB_TEXT, W_BMP, W_PNG,
       W_CFG_SLUT, W_CFG_FIL, W_PROJEKT, W_KARTONG, W_PXFIL, W_PXINFO };

struct SkrivareStruct {
    int nr;
    const char* fil;     // the file the fault meets, in the scratch directory
    int dlgSkapa;        // the dialog when the file cannot be created; 0: the result tells
    int dlgSkriv;        // the dialog when a write fails
    const char* knapp2;  // a three-button dialog's last button, else nullptr
    const char* rubrik;  // the dialog's subject line
    int resSkapa, resSkriv;  // the result after "Avbryt" (kIngetResultat: not returned)
    int resOk;               // the result of a save that worked
    int spara;               // files written soundly before the one the fault meets
    int fragor;              // questions answered "Fortsätt" before the file is written
};

constexpr int kIngetResultat = -99;

const SkrivareStruct kSkrivare[] = {
    {W_IMG, "F.IMG", 0, 0, nullptr, "", 1, 2, 0, 0, 0},
    {W_PXB, "F.PXB", 0, 0, nullptr, "", 1, 2, 0, 0, 0},
    {W_PAL, "F.PAL", 0, 0, nullptr, "", 1, 2, 0, 0, 0},
    {W_RGB, "F.RGB", 0, 0, nullptr, "", 1, 2, 0, 0, 0},
    {W_IMG_TEXT, "T.TXT", 513, 514, nullptr, "T.TXT", 1, 2, 0, 0, 0},
    {W_PXB_TEXT, "T.TXT", 513, 514, nullptr, "T.TXT", 1, 2, 0, 0, 0},
    {W_RGB_TEXT, "T.ASM", 513, 514, nullptr, "T.ASM", 1, 2, 0, 0, 0},
    {W_BMP, "B.BMP", 513, 514, nullptr, "B.BMP", 1, 2, 0, 0, 0},
    {W_PNG, "B.PNG", 513, 514, nullptr, "B.PNG", 1, 2, 0, 0, 0},
    {W_CFG_SLUT, "PX.CFG", 901, 902, "Avsluta", "", 0, 0, 2, 0, 0},
    {W_CFG_FIL, "C.CFG", 1501, 1502, nullptr, "C.CFG", kIngetResultat, kIngetResultat,
     kIngetResultat, 0, 1},
    {W_PROJEKT, "P.PRJ", 1601, 1602, nullptr, "P.PRJ", 1, 2, 0, 0, 0},
    {W_KARTONG, "PX00000.KRT", 0, 0, nullptr, "", 2, 2, 0, 1, 0},
    {W_PXFIL, "UT.PX", 1703, 1704, nullptr, "UT.PX", 1, 2, 0, 0, 0},
    {W_PXINFO, "UT.TXT", 1705, 1706, nullptr, "UT.TXT", 0, 0, 0, 1, 0},
};

// Where the pictures stand on the screen: a 9x5 clip inside the window area.
constexpr int kKlippX = 400, kKlippY = 100, kKlippW = 9, kKlippH = 5;

class Faults : public ::testing::Test {
protected:
    TempDir dir;
    std::string start, hem;
    optionsStruct sparadeOptions{};

    void SetUp() override
    {
        char b[4096];
        start = getcwd(b, sizeof b) != nullptr ? b : "";
        ASSERT_EQ(chdir(dir.path.c_str()), 0);
        hem = getcwd(b, sizeof b) != nullptr ? b : "";
        ASSERT_NO_FATAL_FAILURE(oppnaInprocess(spelaNastaSteg));
        gWindowImageSize = (uint16_t)imagesize(kWinX1, kWinY1, kWinX2, kWinY2);
        gSetStartPalette();
        gInitPal();
        gSetAllRGB();
        gFirstInitDiverseThings();
        gInitMagVar();
        gInitWinVar();
        gInitRKVar();
        gInitNewWindow();
        gDriveInfo = 4;
        sparadeOptions = gOptions;
        gOptions.textFil = 0;
        strcpy(gPXVer, "v1.14");
        snprintf(gCfgPath, sizeof gCfgPath, "%s/PX.CFG", hem.c_str());
        gProjekt = {};
        snprintf(gProjekt.path, sizeof gProjekt.path, "%s/", hem.c_str());
        strcpy(gProjekt.fName, "P.PRJ");
        snprintf(gProjektFil, sizeof gProjektFil, "%s/P.PRJ", hem.c_str());
        strcpy(gProjekt.name, "Prov");
        for (uint8_t& f : gProjekt.filter) f = 1;
        gProjekt.projekt = 1;
        gFirstInitPrjhanterare();
        gMoveMousePos(600, 450);
        gShowMouse();
        utanFel();
    }

    void TearDown() override
    {
        utanFel();
        gSafeFileNamed = 0;
        gOptions = sparadeOptions;
        gProjekt = {};
        gCfgPath[0] = '\0';
        gMenyNr = -1;
        gCloseAllWindows();
        while (mouseShowFlag >= 0)
            gHideMouse();
        stangInprocess();
        EXPECT_EQ(chdir(start.c_str()), 0);
    }

    static void utanFel()
    {
        gSafeFileFull = 0;
        gSafeFileFullAfter = 0;
        gSafeFileNoCreate = 0;
        gSafeFileSpare = 0;
    }

    std::string fil(const char* namn) const { return hem + "/" + namn; }

    // A clip of distinct colours, drawn in the window area where the exports take it from.
    static void gorKlipp()
    {
        gHideMouse();
        setviewport(0, 0, getmaxx(), getmaxy(), 0);
        for (int y = 0; y < kKlippH; y++)
            for (int x = 0; x < kKlippW; x++)
                putpixel(kKlippX + x, kKlippY + y, 1 + x + kKlippW * y);
        const int x2 = kKlippX + kKlippW - 1, y2 = kKlippY + kKlippH - 1;
        gClipImage.size = (uint16_t)imagesize(kKlippX, kKlippY, x2, y2);
        getimage(kKlippX, kKlippY, x2, y2, gClipImage.ptr);
        gClipImage.xLen = kKlippW;
        gClipImage.yLen = kKlippH;
        gShowMouse();
    }

    // What each writer needs before it runs: the clip, the chosen name, the project's box
    // and marked object.
    void forbered(int nr)
    {
        gorKlipp();
        strcpy(gFilhName, kSkrivare[nr].fil);
        switch (nr) {
        case W_KARTONG: {
            uint8_t rec[kObjectRecLen];
            const objectStruct gammalt = {"GAMMAL", PRJ_IMG, 7};
            packObject(rec, &gammalt);
            skrivHelFil(fil("PX00000.KRT"), Bytes((const char*)rec, sizeof rec));
            gInitNyPrjhanterare();
            gInitPrjhanterare(objectStruct{"", kPrjIngenTyp, 0});
            gPrjhObject = {"NYTT", PRJ_IMG, 0};
            break;
        }
        case W_PXFIL:
        case W_PXINFO: {
            strcpy(gFilhName, "UT.PX");
            const objectStruct obj = {"BILD", PRJ_IMG, 1};
            gSetPrjhPath(obj);
            ASSERT_EQ(gSaveIMG(gPrjhPath), 0);
            gInitNyPrjhanterare();
            objMarkList[0] = obj;
            antObjMark = 1;
            break;
        }
        default:
            break;
        }
    }

    // The writer itself; its result, or kIngetResultat when the call does not return one.
    static int skriv(int nr)
    {
        const int x2 = kKlippX + kKlippW - 1, y2 = kKlippY + kKlippH - 1;
        switch (nr) {
        case W_IMG: return gSaveIMG(kSkrivare[nr].fil);
        case W_PXB: return gSavePXB(gReadPXBitmap(kKlippX, kKlippY, x2, y2), kSkrivare[nr].fil);
        case W_PAL: return gSavePAL(kSkrivare[nr].fil);
        case W_RGB: return gSaveRGB(kSkrivare[nr].fil);
        case W_IMG_TEXT: return saveIMGText();
        case W_PXB_TEXT: return savePXBText(gReadPXBitmap(kKlippX, kKlippY, x2, y2));
        case W_RGB_TEXT: return saveRGBTxt();
        case W_BMP: return saveBMP(kKlippX, kKlippY, x2, y2);
        case W_PNG: return savePNG(kKlippX, kKlippY, x2, y2);
        case W_CFG_SLUT: return gSaveSlutConfig();
        case W_CFG_FIL:
            // "Spara config" of the settings menu, the name typed into its file manager; the
            // menu is polled until the script has been played.
            gMenyNr = 3;
            gInitDiverseThings();
            hostHeadlessFeed("click 502 314\nclick 50 226\nkey esc\ntype C.CFG\nkey enter\n"
                             "click 300 328\n");
            for (;;)
                gCheckDiverseThings();
        case W_PROJEKT: return saveProjekt(0);
        case W_KARTONG: {
            // The object's file first, then its entry in the box file, which the fault meets.
            int r = gAddObject();
            if (r == 0)
                r = gBeginObjectFile();
            if (r == 0)
                r = gEndObjectFile(gSaveIMG(gPrjhPath) == 0);
            return r;
        }
        default: return gSavePXFil();
        }
    }

    struct Utfall {
        int result = kIngetResultat;
        std::vector<Skarm> skarmar;
        bool vantadeForMycket = false;  // the writer waited for more than the steps gave
    };

    static Utfall kor(int nr, std::vector<StegStruct> steps)
    {
        Utfall u;
        stegKvar = std::move(steps);
        skarmarVidVantan.clear();
        try {
            u.result = skriv(nr);
        } catch (const SkriptSlut&) {
            u.vantadeForMycket = nr != W_CFG_FIL;
        }
        u.skarmar = skarmarVidVantan;
        return u;
    }

    // The message dialog nr as the dialog module draws it by itself.
    static Skarm meddelande(int nr, const char* knapp2, const char* rubrik)
    {
        stegKvar = {StegStruct("key esc\n")};
        skarmarVidVantan.clear();
        if (knapp2 == nullptr)
            g2ValDialog(nr, kNyttForsok, rubrik, DLG_ERROR);
        else
            g3ValDialog(nr, kNyttForsok, knapp2, rubrik, DLG_ERROR);
        gSuddaWorkDialog();
        return skarmarVidVantan.at(0);
    }

    // "Nytt Försök": Enter picks the last of two buttons; of three it is the middle one.
    static std::string nyttForsok(const char* knapp2)
    {
        if (knapp2 == nullptr)
            return "key enter\n";
        const int l1 = (int)strlen(kNyttForsok), l2 = (int)strlen(knapp2);
        const int x = kWorkCenterX - (l1 * 8 + l2 * 8 + 98) / 2 + 68;
        return "click " + std::to_string(x + 8) + " 154\n";
    }
};

// ==== The table: every writer, every place a fault can strike

TEST_F(Faults, EveryWriterSurvivesAFailingDisk)
{
    const Bytes kGammal = "the previous file, which must survive";
    // The new contents in an unnamed file, and in a named one as on a file system without
    // unnamed files.
    for (int namngiven : {0, 1})
    for (const SkrivareStruct& w : kSkrivare) {
        SCOPED_TRACE(namngiven ? "named temporary file" : "unnamed temporary file");
        gSafeFileNamed = namngiven;
        SCOPED_TRACE(w.fil);
        SCOPED_TRACE(w.nr);
        // A sound save first: the file and its size.
        forbered(w.nr);
        const Utfall ok = kor(w.nr, {});
        ASSERT_EQ(ok.result, w.resOk);
        ASSERT_FALSE(ok.vantadeForMycket);
        const Bytes hel = lasHelFil(fil(w.fil));
        ASSERT_GT(hel.size(), 1u);
        const Bytes helPX = w.nr == W_PXINFO ? lasHelFil(fil("UT.PX")) : "";

        struct FelFall {
            const char* namn;
            bool skapa;
            long efter;  // bytes that reach the disk before it is full
        };
        const FelFall fall[] = {{"create", true, 0},
                                {"first byte", false, 0},
                                {"half-way", false, (long)hel.size() / 2},
                                {"last byte", false, (long)hel.size() - 1}};
        for (const FelFall& f : fall) {
            SCOPED_TRACE(f.namn);
            forbered(w.nr);
            skrivHelFil(fil(w.fil), kGammal);
            const std::vector<std::string> fore = namnIKatalog(hem);
            gSafeFileNoCreate = f.skapa;
            gSafeFileFull = !f.skapa;
            gSafeFileFullAfter = f.efter;
            gSafeFileSpare = w.spara;
            const int dlg = f.skapa ? w.dlgSkapa : w.dlgSkriv;
            std::vector<StegStruct> svar(w.fragor, StegStruct("key enter\n"));
            if (dlg != 0)
                svar.emplace_back("key esc\n");
            if (w.nr == W_CFG_FIL)
                svar.emplace_back("key esc\n");  // and leave the file dialog
            const Utfall u = kor(w.nr, svar);
            utanFel();

            EXPECT_FALSE(u.vantadeForMycket);
            if (w.resSkapa != kIngetResultat) {
                EXPECT_EQ(u.result, f.skapa ? w.resSkapa : w.resSkriv);
            }
            if (dlg == 0) {
                EXPECT_TRUE(u.skarmar.empty()) << "a dialog where the caller reports";
            } else {
                ASSERT_GT(u.skarmar.size(), (size_t)w.fragor) << "no dialog " << dlg;
                EXPECT_EQ(0, skillnadWork(meddelande(dlg, w.knapp2, w.rubrik), u.skarmar[w.fragor]))
                    << "not dialog " << dlg;
            }
            EXPECT_EQ(lasHelFil(fil(w.fil)), kGammal) << "the previous file was touched";
            EXPECT_EQ(namnIKatalog(hem), fore) << "a partial or temporary file was left";
            if (w.nr == W_PXINFO) {
                EXPECT_EQ(lasHelFil(fil("UT.PX")), helPX) << "the PX file itself is whole";
            }
        }

        // The disk mended while the dialog stands: "Nytt Försök" writes the whole file.
        if (w.dlgSkriv != 0) {
            forbered(w.nr);
            skrivHelFil(fil(w.fil), kGammal);
            gSafeFileFull = 1;
            gSafeFileFullAfter = (long)hel.size() / 2;
            gSafeFileSpare = w.spara;
            std::vector<StegStruct> svar(w.fragor, StegStruct("key enter\n"));
            svar.emplace_back(nyttForsok(w.knapp2), utanFel);
            const Utfall u = kor(w.nr, svar);
            utanFel();
            EXPECT_FALSE(u.vantadeForMycket);
            EXPECT_EQ(u.result, w.resOk);
            // The settings menu is polled on until the script ends: one screen more.
            EXPECT_EQ(u.skarmar.size(), w.fragor + (w.nr == W_CFG_FIL ? 2u : 1u));
            EXPECT_EQ(lasHelFil(fil(w.fil)), hel) << "the retry did not write the whole file";
        }
    }
}

}  // namespace
