// Video timing: the frame ready flag, VDP2's status bit and SCU sources 0-4.
#include "frame/rti_fixture.h"

namespace {

class RtiVideo : public rtitest::Machine {
protected:
    // Counts of each SCU source (bits 0-4 of ISR2) raised over a run of passes, each
    // pass's requests taken at once as an SH-2 would accept them.
    uint32_t raised[5] = {};
    void tally() {
        uint32_t isr = take_isr2();
        for (int n = 0; n < 5; ++n)
            if (isr & (1u << n)) ++raised[n];
    }
    // Passes at count t until the video state is `state`; returns the passes made.
    int run_until_state(int64_t t, uint16_t state, int limit = 100000) {
        int passes = 0;
        while (rti.c_vstep != state && passes < limit) {
            rti.pass(t);
            tally();
            ++passes;
        }
        return passes;
    }
    bool status_bit() const { return vdp2.reg[2] & 0x0008; }
    bool frame_ready() const { return rti.VSR.load() & 0x8000; }
};

TEST_F(RtiVideo, WholeFrameAt224Lines) {
    scu.TIMER1_MR = 0x100;   // timer 1 only at its line
    scu.TIMER0_CR = 0x1000;  // which never comes
    rti.pass(0);             // state 0: frame ready, status bit, source 1
    EXPECT_TRUE(frame_ready());
    EXPECT_TRUE(status_bit());
    EXPECT_EQ(take_isr2() & 0x1F, 0x02u);
    rti.VSR.fetch_and(static_cast<uint16_t>(~0x8000));
    const int64_t vdisp = rti.c_Vdisp;
    EXPECT_EQ(rti.t_vsync, vdisp);
    rti.pass(vdisp - 1);
    EXPECT_EQ(rti.c_vstep, 1);

    // State 1 and lines 0-224 of state 2, one step per pass, then state 4.
    int passes = run_until_state(vdisp, 4);
    EXPECT_EQ(passes, 226);
    EXPECT_EQ(raised[2], 226u);
    EXPECT_EQ(raised[0] + raised[1] + raised[3] + raised[4], 0u);
    EXPECT_EQ(rti.c_ystep, 224);
    EXPECT_TRUE(status_bit());

    // State 4: status bit cleared, source 0; then after the sync part, state 0.
    rti.pass(vdisp);
    EXPECT_FALSE(status_bit());
    EXPECT_EQ(take_isr2() & 0x1F, 0x01u);
    EXPECT_EQ(rti.t_vsync, vdisp + rti.c_Vsync);
    rti.pass(vdisp + rti.c_Vsync - 1);
    EXPECT_FALSE(frame_ready());
    EXPECT_EQ(take_isr2() & 0x1F, 0u);
    rti.pass(vdisp + rti.c_Vsync);
    EXPECT_TRUE(frame_ready());
    EXPECT_TRUE(status_bit());
    EXPECT_EQ(take_isr2() & 0x1F, 0x02u);
}

TEST_F(RtiVideo, MaskBlocksEveryRequestButKeepsFlagAndStatusBit) {
    scu.INTC_IMR = 0xFFFF;
    rti.pass(0);
    EXPECT_TRUE(frame_ready());
    int64_t t = rti.t_vsync;
    bool saw_state3 = false;
    for (int i = 0; i < 240; ++i) {
        rti.pass(t);
        saw_state3 |= rti.c_vstep == 3;
        tally();
    }
    EXPECT_EQ(rti.c_vstep, 0);  // the frame has ended
    EXPECT_FALSE(status_bit());
    EXPECT_FALSE(saw_state3);
    for (uint32_t n : raised) EXPECT_EQ(n, 0u);
}

TEST_F(RtiVideo, Timer0LineRaisesSource3) {
    scu.TIMER1_MR = 0x100;
    scu.TIMER0_CR = 100;
    scu.INTC_IMR = 0x10;
    rti.pass(0);
    run_until_state(rti.t_vsync, 4);
    EXPECT_EQ(raised[3], 1u);
}

struct Timer1Case {
    const char* name;
    uint32_t mode;
    uint32_t compare;
    uint32_t expect_source4;
};

class RtiTimer1 : public RtiVideo, public ::testing::WithParamInterface<Timer1Case> {};

TEST_P(RtiTimer1, Source4AfterItsLines) {
    scu.TIMER1_MR = GetParam().mode;
    scu.TIMER0_CR = GetParam().compare;
    rti.pass(0);
    int64_t t = rti.t_vsync;
    uint16_t line_at_source4 = 0xFFFF;
    for (int passes = 0; rti.c_vstep != 4 && passes < 1000; ++passes) {
        uint16_t state = rti.c_vstep;
        rti.pass(t);
        if (state == 3) line_at_source4 = rti.c_ystep;
        tally();
    }
    EXPECT_EQ(raised[4], GetParam().expect_source4);
    EXPECT_EQ(raised[2], 226u);
    if (GetParam().mode == 0x100 && GetParam().compare == 100) {
        EXPECT_EQ(line_at_source4, 101);  // after line 100
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, RtiTimer1,
                         ::testing::Values(Timer1Case{"AtTheCompareLine", 0x100, 100, 1},
                                           Timer1Case{"AfterEveryLine", 0x000, 100, 224},
                                           Timer1Case{"LineThatNeverComes", 0x100, 5000, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RtiVideo, Timer1DelayIsDotsTimesCountOfDot) {
    scu.TIMER1_SDR = 5;
    scu.TIMER0_CR = 0;
    scu.TIMER1_MR = 0x100;
    rti.pass(0);
    const int64_t t = rti.t_vsync;
    rti.pass(t);  // state 1
    rti.pass(t);  // line 0: timer 1 line
    EXPECT_EQ(rti.c_vstep, 3);
    EXPECT_EQ(rti.t_vsync, t + 20);
    take_isr2();
    rti.pass(t + 19);
    EXPECT_EQ(take_isr2() & 0x10, 0u);
    rti.pass(t + 20);
    EXPECT_EQ(take_isr2() & 0x10, 0x10u);
    EXPECT_EQ(rti.t_vsync, t);  // back to the end of the line
    EXPECT_EQ(rti.c_vstep, 2);
}

TEST_F(RtiVideo, ScreenShrinkingMidFrameEndsTheFrame) {
    scu.INTC_IMR = 0x10;
    rti.pass(0);
    const int64_t t = rti.t_vsync;
    for (int i = 0; i < 102; ++i) rti.pass(t);  // state 1 and lines 0-100
    EXPECT_EQ(rti.c_ystep, 101);
    SMX[0].size_y = 50;  // a TV mode change to a smaller screen
    rti.pass(t);
    EXPECT_EQ(rti.c_vstep, 4);
    EXPECT_EQ(rti.c_ystep, 101);
}

TEST_F(RtiVideo, UnknownStateGoesBackToZero) {
    rti.c_vstep = 9;
    const int64_t before = rti.t_vsync;
    rti.pass(0);
    EXPECT_EQ(rti.c_vstep, 0);
    EXPECT_EQ(rti.t_vsync, before);
    EXPECT_FALSE(frame_ready() && status_bit());
}

}  // namespace
