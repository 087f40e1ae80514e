// The drawing-tool records as configuration and project files hold them: their start values
// byte for byte, the round trip through the file layout, and values from a damaged file.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/graph.h"
#include "host/host.h"
#include "tools/ritval.h"
#include "ui/pxdata.h"

namespace {

// Offsets of the records inside the packed tools block.
constexpr int kOffSpray = 2, kOffFill = 3206, kOffKlipp = 3463, kOffKlistra = 3468, kOffText = 3471;

class RitvalRecords : public ::testing::Test {
protected:
    void SetUp() override {
        HostOptions opt;
        opt.headless = true;
        char why[200];
        ASSERT_TRUE(hostOpen(opt, why, sizeof why)) << why;
        int gd = installuserdriver("PXBGI256", nullptr), gm = 2;
        initgraph(&gd, &gm, "");
        gSetStartRitval();
    }
    void TearDown() override {
        closegraph();
        hostClose();
    }
    static std::vector<uint8_t> packa() {
        std::vector<uint8_t> b(kRitvalBytes + 1, 0xEE);
        gPackRitval(b.data());
        EXPECT_EQ(0xEE, b[kRitvalBytes]) << "written past the block";
        b.pop_back();
        return b;
    }
    static int ord(const std::vector<uint8_t>& b, int off) { return b[off] | b[off + 1] << 8; }
};

TEST_F(RitvalRecords, StartValuesByteForByte) {
    ASSERT_EQ(3509, kRitvalBytes);
    std::vector<uint8_t> b = packa();
    EXPECT_EQ(9 << 1 | 9 << 7 | 1 << 13, ord(b, 0));  // ellipse 9x9 with outline
    EXPECT_EQ(1 | 1 << 1 | 9 << 2 | 9 << 8 | 1 << 14, ord(b, kOffSpray));  // rectangle, normal
    EXPECT_EQ(81, ord(b, kOffSpray + 2));
    const int dots = kOffSpray + 4;
    EXPECT_EQ(0xFC, b[dots]);      // (-4,-4) first
    EXPECT_EQ(0xFC, b[dots + 1]);
    EXPECT_EQ(0xFD, b[dots + 2]);  // then (-3,-4): x runs inside y
    EXPECT_EQ(0xFC, b[dots + 3]);
    EXPECT_EQ(4, b[dots + 160]);   // (4,4) last
    EXPECT_EQ(4, b[dots + 161]);
    EXPECT_EQ(0, b[dots + 162]);
    EXPECT_EQ(0, b[kOffFill]);
    EXPECT_EQ(0, std::memcmp(&b[kOffFill + 1], standardPatterns, 256));
    const uint8_t klipp[] = {0, 10, 0, 10, 0}, klistra[] = {0, 0, 1};
    EXPECT_EQ(0, std::memcmp(&b[kOffKlipp], klipp, 5));
    EXPECT_EQ(0, std::memcmp(&b[kOffKlistra], klistra, 3));
    EXPECT_EQ(8, ord(b, kOffText));
    EXPECT_EQ(0xFFFF, ord(b, kOffText + 2));  // width of the empty text - 1
    EXPECT_EQ(7, ord(b, kOffText + 4));       // the font's height - 1
    EXPECT_EQ(std::vector<uint8_t>(32, 0), std::vector<uint8_t>(b.begin() + kOffText + 6, b.end()));
}

TEST_F(RitvalRecords, RoundTripKeepsEveryField) {
    gPensel = {1, 40, 1, 0};
    gSprayburk.kontur = 0;
    gSprayburk.typ = 0;
    gSprayburk.xLen = 39;
    gSprayburk.yLen = 3;
    gSprayburk.intensitet = 2;
    gSprayburk.size = 1600;
    gSprayburk.koor[1599] = {-20, 19};
    gFillPattern.nr = 31;
    gFillPattern.pattern[31][7] = 0x5A;
    gKlippMetod = {2, 255, 1};
    gKlistraMetod = {17, 0};
    gTextStyle.mode = 23;
    gTextStyle.xLen = 247;
    gTextStyle.yLen = 8;
    std::strcpy(gTextStyle.txt, "P\x86 en rad med trettioett tecken");
    std::vector<uint8_t> b = packa();
    gSetStartRitval();
    gUnpackRitval(b.data());
    EXPECT_EQ(b, packa());
    EXPECT_EQ(40, gPensel.xLen);
    EXPECT_EQ(-20, gSprayburk.koor[1599].x);
    EXPECT_EQ(2, gKlippMetod.mode);
    EXPECT_EQ(17, gKlistraMetod.mode);
    EXPECT_STREQ("P\x86 en rad med trettioett tecken", gTextStyle.txt);
}

TEST_F(RitvalRecords, DamagedValuesComeInRange) {
    std::vector<uint8_t> b(kRitvalBytes, 0xFF);
    gUnpackRitval(b.data());
    EXPECT_EQ(1, gPensel.typ);
    EXPECT_EQ(40, gPensel.xLen);
    EXPECT_EQ(40, gSprayburk.yLen);
    EXPECT_EQ(2, gSprayburk.intensitet);
    EXPECT_EQ(1600, gSprayburk.size);  // never more dots than the table holds
    EXPECT_EQ(31, gFillPattern.nr);
    EXPECT_EQ(0, gKlippMetod.mode);
    EXPECT_EQ(1, gKlippMetod.xLen);    // -1 in the file
    EXPECT_EQ(0, gKlistraMetod.mode);
    EXPECT_EQ(8, gTextStyle.mode);
    EXPECT_EQ(31u, std::strlen(gTextStyle.txt));  // terminated inside its buffer

    std::fill(b.begin(), b.end(), 0);
    b[0] = 1 << 1;  // an ellipse brush of width 1
    gUnpackRitval(b.data());
    EXPECT_EQ(3, gPensel.xLen);
    EXPECT_EQ(3, gPensel.yLen);
    EXPECT_EQ(1, gKlippMetod.yLen);
    EXPECT_EQ(0, gSprayburk.size);
}

}  // namespace
