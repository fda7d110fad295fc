// The derived counts and their four start-up lines.
#include "frame/rti_fixture.h"

namespace {

struct CountsCase {
    const char* name;
    const char* ini;
    int64_t vmax, vsync, vdisp, dot, cd;
    const char* lines;
};

class RtiCounts : public rtitest::Machine, public ::testing::WithParamInterface<CountsCase> {
protected:
    std::string ini_text() override { return GetParam().ini; }
};

TEST_P(RtiCounts, DerivesCountsAndPrintsFourLines) {
    const CountsCase& c = GetParam();
    con.capture_begin();
    rti.init();
    EXPECT_EQ(con.capture_end(), c.lines);
    EXPECT_EQ(rti.c_Vmax, c.vmax);
    EXPECT_EQ(rti.c_Vsync, c.vsync);
    EXPECT_EQ(rti.c_Vdisp, c.vdisp);
    EXPECT_EQ(rti.c_dot, c.dot);
    EXPECT_EQ(rti.c_cd, c.cd);
    EXPECT_EQ(rti.c_Hmax, 0);
    EXPECT_EQ(rti.c_Hsync, 0);
    EXPECT_EQ(rti.VSR.load(), 0x4080);  // running, CD command log on
}

INSTANTIATE_TEST_SUITE_P(
    Ini, RtiCounts,
    ::testing::Values(
        CountsCase{"Defaults", "", 382861, 6029, 376832, 4, 6029,
                   "count_of_Vmax =000000000005D78D\ncount_of_Vsync=000000000000178D\n"
                   "count_of_dot  =0000000000000004\ncount_of_cd   =000000000000178D\n"},
        // A long sync part: the CD period is capped at 0x240000.
        CountsCase{"LongSyncCapsTheCdPeriod", "[rti]\nrate_of_Vsync=7000\n", 3014656, 2637824, 376832, 4, 0x240000,
                   "count_of_Vmax =00000000002E0000\ncount_of_Vsync=0000000000284000\n"
                   "count_of_dot  =0000000000000004\ncount_of_cd   =0000000000240000\n"},
        CountsCase{"DotOfEightAnyCase", "[RTI]\nCount_Of_Dot=8\n", 765722, 12058, 753664, 8, 12058,
                   "count_of_Vmax =00000000000BAF1A\ncount_of_Vsync=0000000000002F1A\n"
                   "count_of_dot  =0000000000000008\ncount_of_cd   =0000000000002F1A\n"},
        CountsCase{"DotOfZero", "[rti]\ncount_of_dot=0\n", 0, 0, 0, 0, 0,
                   "count_of_Vmax =0000000000000000\ncount_of_Vsync=0000000000000000\n"
                   "count_of_dot  =0000000000000000\ncount_of_cd   =0000000000000000\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Huge ini values wrap in 64 bits instead of overflowing (the sanitizer build checks
// that nothing signed overflows); the parts still add up.
class RtiHugeIni : public rtitest::Machine {
protected:
    std::string ini_text() override { return "[rti]\ncount_of_dot=4294967295\nrate_of_Vsync=4294967295\n"; }
};

TEST_F(RtiHugeIni, CountsWrapWithoutOverflow) {
    EXPECT_EQ(rti.c_dot, 4294967295LL);
    EXPECT_EQ(rti.c_Vdisp, rti.c_Vmax - rti.c_Vsync);
    EXPECT_LE(rti.c_cd, 0x240000);
    // Passes with such counts and a large timer 1 delay stay defined too.
    scu.TIMER1_SDR = 0xFFFFFFFF;
    for (int i = 0; i < 300; ++i) rti.pass(INT64_MAX - 1000 + i);
    SUCCEED();
}

}  // namespace
