// Refresh counters, free-running timers, sound timers, the CD period and pausing.
#include "frame/rti_fixture.h"

#include <thread>

#include "host/threads.h"
#include "support/eventually.h"

namespace {

using Rti = rtitest::Machine;

// With a compare value of 5 and control bit 6 set, firings one to four each add one to the count
// and move the deadline 4 counts on. The fifth firing reaches 5, so it clears the count, turns
// 0x40 into 0xC0 and raises bit 27 of ISR1. It leaves the deadline where it is, so a pass at the
// same count fires again at once.
TEST_F(Rti, RefreshCounterMatchesOnFifthFiringAndCountsAgainAtOnce) {
    sh2a.BSC_RTCOR = 5;
    sh2a.BSC_RTCSR = 0x40;
    int64_t t = 0;
    for (int firing = 1; firing <= 4; ++firing) {
        rti.pass(t);
        EXPECT_EQ(sh2a.BSC_RTCNT, firing);
        EXPECT_EQ(rti.t_bsca, t + 4);  // c_dot << 0
        t = rti.t_bsca;
        // A pass one count before the deadline changes nothing, because the block fires only once
        // the pass count reaches t_bsca.
        rti.pass(t - 1);  // not yet due
        EXPECT_EQ(sh2a.BSC_RTCNT, firing);
    }
    rti.pass(t);
    EXPECT_EQ(sh2a.BSC_RTCNT, 0);
    EXPECT_EQ(sh2a.BSC_RTCSR, 0xC0);
    EXPECT_EQ(sh2a.ISR1.load(), 0x08000000u);
    EXPECT_EQ(rti.t_bsca, t);  // deadline kept
    rti.pass(t);
    EXPECT_EQ(sh2a.BSC_RTCNT, 1);
    EXPECT_EQ(rti.t_bsca, t + 4);
}

TEST_F(Rti, RefreshPeriodFromBitsOneAndThree) {
    // The values 0x48 and 0x38 carry bits 4 to 6 yet give the same 1024 counts as 0x08. So only
    // bits 1 and 3 pick among 4, 16, 1024 and 4096.
    struct { uint8_t csr; int64_t period; } cases[] = {{0x00, 4}, {0x02, 16}, {0x08, 1024}, {0x48, 1024}, {0x0A, 4096}, {0x38, 1024}};
    for (auto c : cases) {
        SCOPED_TRACE(c.csr);
        sh2b.BSC_RTCSR = c.csr;
        sh2b.BSC_RTCOR = 0;
        sh2b.BSC_RTCNT = 0;
        // The deadline is reset to 0 so that the pass at 100 is due and sets the new deadline to
        // 100 plus one period.
        rti.t_bscb = 0;
        rti.pass(100);
        EXPECT_EQ(rti.t_bscb, 100 + c.period);
        EXPECT_EQ(sh2b.BSC_RTCNT, 1);
    }
    // No request without bit 6.
    sh2b.BSC_RTCSR = 0x00;
    // The count is left at 1 by the last case, so this pass reaches the compare value 2. Bit 7 of
    // the control is set as usual, but with bit 6 clear no ISR1 bit is raised.
    sh2b.BSC_RTCOR = 2;
    rti.pass(rti.t_bscb);
    EXPECT_EQ(sh2b.BSC_RTCSR, 0x80);
    EXPECT_EQ(sh2b.ISR1.load(), 0u);
}

TEST_F(Rti, FreeRunningTimerClearsOnCompareMatchA) {
    sh2a.FRT_OCRA = 0x10;
    sh2a.FRT_FTCSR = 0x01;
    sh2a.FRT_TIER = 0x08;
    int64_t t = 0;
    // These are sixteen passes 8 counts apart. Passes one to fifteen leave FRC at 1 to 15 with no
    // request. The sixteenth reaches OCRA: with FTCSR bit 0 set, FRC goes back to 0, FTCSR bit 3
    // is set, and TIER bit 3 lets bit 25 of ISR1 through.
    for (int n = 1; n <= 0x10; ++n) {
        rti.pass(t);
        t += 8;
        if (n < 0x10) {
            EXPECT_EQ(sh2a.FRT_FRC, n);
            EXPECT_EQ(sh2a.ISR1.load(), 0u);
        }
    }
    EXPECT_EQ(sh2a.FRT_FRC, 0);
    EXPECT_EQ(sh2a.FRT_FTCSR.load(), 0x09);
    // The exchange empties ISR1, so the request seen after the second round is a new one.
    EXPECT_EQ(sh2a.ISR1.exchange(0), 0x02000000u);
    for (int n = 1; n <= 0x10; ++n, t += 8) rti.pass(t);
    EXPECT_EQ(sh2a.FRT_FRC, 0);
    EXPECT_EQ(sh2a.ISR1.load(), 0x02000000u);  // again at the next match
}

TEST_F(Rti, FreeRunningTimerOverflowAndCompareB) {
    sh2b.FRT_FRC = 0xFFFE;
    sh2b.FRT_TIER = 0x02;
    rti.pass(0);
    EXPECT_EQ(sh2b.FRT_FRC, 0xFFFF);  // the flag comes at 0xFFFF
    EXPECT_EQ(sh2b.FRT_FTCSR.load(), 0x02);
    EXPECT_EQ(sh2b.ISR1.exchange(0), 0x04000000u);
    // The next step wraps FRC from 0xFFFF to 0 and raises no second request.
    rti.pass(8);
    EXPECT_EQ(sh2b.FRT_FRC, 0);
    EXPECT_EQ(sh2b.ISR1.load(), 0u);

    // FRC steps from 2 to OCRB's 3 while OCRA is far off, so nothing is cleared. FTCSR bit 2 is
    // set, and TIER bit 2 raises the same ISR1 bit 25 that match A uses.
    sh2b.FRT_OCRB = 0x0003;
    sh2b.FRT_OCRA = 0x1000;
    sh2b.FRT_FRC = 0x0002;
    sh2b.FRT_FTCSR = 0;
    sh2b.FRT_TIER = 0x04;
    rti.pass(16);
    EXPECT_EQ(sh2b.FRT_FTCSR.load(), 0x04);
    EXPECT_EQ(sh2b.ISR1.load(), 0x02000000u);
}

// Clock selects 0 to 3 give periods of 8, 32, 128 and 256 counts.
TEST_F(Rti, FreeRunningTimerPeriodFromClockSelect) {
    const int64_t periods[4] = {8, 32, 128, 256};
    for (int tcr = 0; tcr < 4; ++tcr) {
        sh2a.FRT_TCR = static_cast<uint8_t>(tcr | 0x80);  // only bits 0-1 count
        rti.t_frta = 0;
        rti.pass(1000);
        EXPECT_EQ(rti.t_frta, 1000 + periods[tcr]);
    }
}

TEST_F(Rti, SoundTimerCountsToFFThenFiresEveryPassUntilRewritten) {
    scsp.reg[0x419] = 0xFE;  // timer A, prescale 0
    scsp.reg[0x42B] = 0x40;  // timer A enabled for the main CPU
    rti.pass(0);
    EXPECT_EQ(scsp.reg[0x419], 0xFF);
    EXPECT_EQ(rti.t_sta, 81);
    take_isr2();
    rti.pass(80);
    EXPECT_EQ(scsp.reg[0x421], 0);
    // While the count is held at 0xFF, the timer fires at every pass at 81. Each time it sets bit
    // 6 in both pending registers and ISR2. The bits are cleared by hand so that each firing is
    // seen on its own.
    for (int i = 0; i < 3; ++i) {
        rti.pass(81);
        EXPECT_EQ(scsp.reg[0x421], 0x40);
        EXPECT_EQ(scsp.reg[0x42D], 0x40);
        EXPECT_EQ(take_isr2() & 0x40, 0x40u);
        scsp.reg[0x421] = scsp.reg[0x42D] = 0;
    }
    // Writing a count below 0xFF restarts counting. The next pass steps the count to 1, moves the
    // deadline another 81 on, and sets no pending bit.
    scsp.reg[0x419] = 0x00;  // rewritten: counting again
    rti.pass(81);
    EXPECT_EQ(scsp.reg[0x419], 0x01);
    EXPECT_EQ(rti.t_sta, 162);
    EXPECT_EQ(scsp.reg[0x421], 0);
}

TEST_F(Rti, SoundTimersPrescaleAndPendingBits) {
    struct { int timer; uint16_t ctl, count, lo, hi, en; uint8_t bit; } timers[] = {
        {0, 0x418, 0x419, 0x421, 0x42D, 0x42B, 0x40},
        {1, 0x41A, 0x41B, 0x421, 0x42D, 0x42B, 0x80},
        {2, 0x41C, 0x41D, 0x420, 0x42C, 0x42A, 0x01},
    };
    // Each prescale from 0 to 7 about doubles the deadline step. The control writes add 0xF8 to
    // show that only the low three bits count.
    const int64_t period[8] = {81, 162, 325, 651, 1302, 2604, 5208, 10417};
    for (auto& tm : timers) {
        SCOPED_TRACE(tm.timer);
        int64_t* deadline = tm.timer == 0 ? &rti.t_sta : tm.timer == 1 ? &rti.t_stb : &rti.t_stc;
        for (int p = 0; p < 8; ++p) {
            scsp.reg[tm.ctl] = static_cast<uint8_t>(p | 0xF8);
            *deadline = 0;
            rti.pass(50000);
            EXPECT_EQ(*deadline, 50000 + period[p]);
        }
        // Disabled: pending bits only.
        scsp.reg[tm.count] = 0xFF;
        *deadline = 0;
        take_isr2();
        // With the count at 0xFF and its enable bit clear, a due pass sets the timer's bit in both
        // pending registers but no ISR2 bit 6. Once the timer is enabled, the same pass raises
        // ISR2 bit 6, for timer C's bit 0x01 as well.
        rti.pass(60000);
        EXPECT_EQ(scsp.reg[tm.lo] & tm.bit, tm.bit);
        EXPECT_EQ(scsp.reg[tm.hi] & tm.bit, tm.bit);
        EXPECT_EQ(take_isr2() & 0x40, 0u);
        scsp.reg[tm.en] = tm.bit;
        rti.pass(60000);
        EXPECT_EQ(take_isr2() & 0x40, 0x40u);
        // Without this reset the timer, still at 0xFF and enabled, would raise ISR2 bit 6 on the
        // next timer's passes and spoil that timer's disabled check.
        scsp.reg[tm.count] = 0;
    }
}

TEST_F(Rti, CdPeriodPollsTheDriveWhileAnswered) {
    cd.hi_reg = 0x0001;
    // With hi_reg bit 0 set, a due pass sets cr1 bit 13, adds bit 10 to hi_reg, raises ISR3 bit 26
    // and puts the next poll 6029 counts on.
    rti.pass(0);
    EXPECT_EQ(cd.cr1 & 0x2000, 0x2000);
    EXPECT_EQ(cd.hi_reg & 0x0401, 0x0401);
    EXPECT_EQ(sh2a.ISR3.exchange(0), 0x04000000u);
    EXPECT_EQ(rti.t_cd, 6029);
    // hi_reg is reset so it shows whether a pass polls again; at 6028 the next poll is not yet
    // due.
    cd.hi_reg = 0x0001;
    rti.pass(6028);
    EXPECT_EQ(cd.hi_reg, 0x0001);
    rti.pass(6029);
    EXPECT_EQ(cd.hi_reg & 0x0400, 0x0400);
    EXPECT_EQ(rti.t_cd, 12058);
    // While a command waits (bit 0 clear) the interpreter runs instead: no poll request.
    cd.hi_reg = 0;
    rti.pass(12058);
    EXPECT_EQ(rti.t_cd, 18087);
}

TEST_F(Rti, PausedPassDoesNothingAndResumeCatchesUpInOneStep) {
    rti.pass(0);
    const int64_t frt = rti.t_frta, sib = rti.t_sib;
    const uint16_t frc = sh2a.FRT_FRC;
    // Clearing VSR bit 14 pauses the block. The pass then returns false and leaves every counter
    // and deadline as it was, however far the count has moved.
    rti.VSR.fetch_and(static_cast<uint16_t>(~0x4000));
    EXPECT_FALSE(rti.pass(10000000));
    EXPECT_EQ(sh2a.FRT_FRC, frc);
    EXPECT_EQ(rti.t_frta, frt);
    EXPECT_EQ(rti.t_sib, sib);

    rti.VSR.fetch_or(0x4000);
    const int64_t now = 10000000;
    // After resuming, each overdue block fires once and sets its deadline one period from now: 8,
    // 4, 6029, 6029 and 81 counts. It does not count from its old deadline.
    EXPECT_TRUE(rti.pass(now));
    EXPECT_EQ(sh2a.FRT_FRC, frc + 1);  // once, not once per missed period
    EXPECT_EQ(rti.t_frta, now + 8);
    EXPECT_EQ(rti.t_bsca, now + 4);
    EXPECT_EQ(rti.t_sib, now + 6029);
    EXPECT_EQ(rti.t_cd, now + 6029);
    EXPECT_EQ(rti.t_sta, now + 81);
    // A second pass at the same count finds the FRT not yet due.
    rti.pass(now);
    EXPECT_EQ(sh2a.FRT_FRC, frc + 1);
}

// The deadlines start at zero, so the first pass is due for both refresh counters, both FRTs, all
// three sound timers and the video step.
TEST_F(Rti, FirstPassAtCountZeroRunsEveryBlockOnce) {
    EXPECT_TRUE(rti.pass(0));
    EXPECT_EQ(sh2a.BSC_RTCNT, 1);
    EXPECT_EQ(sh2b.BSC_RTCNT, 1);
    EXPECT_EQ(sh2a.FRT_FRC, 1);
    EXPECT_EQ(sh2b.FRT_FRC, 1);
    EXPECT_EQ(scsp.reg[0x419], 1);
    EXPECT_EQ(scsp.reg[0x41B], 1);
    EXPECT_EQ(scsp.reg[0x41D], 1);
    EXPECT_EQ(rti.VSR.load() & 0x8000, 0x8000);  // one frame drawn
    EXPECT_EQ(rti.c_vstep, 1);
}

class RtiZeroDot : public rtitest::Machine {
protected:
    std::string ini_text() override { return "[rti]\ncount_of_dot=0\n"; }
};

TEST_F(RtiZeroDot, EveryBlockButTheFreeRunningTimerFiresEveryPass) {
    scu.INTC_IMR = 0x10;  // no timer 1 steps
    // With count_of_dot at 0, the refresh counter and sound timer A step on every pass at the same
    // count, while FRC stays at 1. With timer 1 masked, the video state goes from 0 to 1 and then
    // stays in 2.
    const uint16_t states[] = {1, 2, 2, 2};
    for (int i = 0; i < 4; ++i) {
        rti.pass(0);
        EXPECT_EQ(sh2a.BSC_RTCNT, i + 1);
        EXPECT_EQ(scsp.reg[0x419], i + 1);
        EXPECT_EQ(sh2a.FRT_FRC, 1);
        EXPECT_EQ(rti.c_vstep, states[i]);
    }
}

TEST_F(Rti, LoopRunsPassesUntilStoppedAndSleepsWhilePaused) {
    thread_reset_stops();
    // Bit 15 is cleared as well, so a frame flag that appears later can only come from the loop.
    rti.VSR.fetch_and(static_cast<uint16_t>(~0xC000));  // paused
    std::thread loop([] { rti.interrupt_loop(); });
    usleep(20000);  // time for a pass that must not run
    EXPECT_EQ(rti.VSR.load() & 0x8000, 0);  // nothing ran while paused
    rti.VSR.fetch_or(0x4000);
    EXPECT_TRUE(support::eventually([] { return rti.VSR.load() & 0x8000; }));
    // The loop returns only on a stop request for its role. Stops are reset before and after so
    // that other tests start with none.
    thread_request_stop(ROLE_RTI);
    loop.join();
    thread_reset_stops();
}

}  // namespace
