// The run loop, its counts and breakpoints, the NMI, reset and the register dump.
#include <atomic>
#include <chrono>
#include <thread>

#include "m68k_fixture.h"
#include "support/eventually.h"
#include "support/loop_thread.h"

namespace {

class LoopTest : public M68kTest {};

TEST_F(LoopTest, InitLoadsTheVectorsAndStartsStopped) {
    w32(0, 0x00007F00);
    w32(4, 0x00000400);
    con.capture_begin();
    m68k.init();
    con.capture_end();
    EXPECT_EQ(m68k.PC, 0x400u);
    EXPECT_EQ(m68k.A[7], 0x7F00u);
    EXPECT_EQ(m68k.SR, 0x2000);
    EXPECT_EQ(m68k.VSR.load(), 0x4210);
    EXPECT_EQ(m68k.TTC.load(), 0u);
    EXPECT_EQ(m68k.IDS, 256u);
    // The loop's first pass finds TTC = 0: nothing runs and "CPU Active" clears.
    EXPECT_TRUE(m68k.run());
    EXPECT_EQ(m68k.PC, 0x400u);
    EXPECT_EQ(m68k.VSR.load(), 0x0210);
}

TEST_F(LoopTest, CountedRunStopsWithTheCountSpent) {
    code({0x7001, 0x7202, 0x7403, 0x7604});  // MOVEQ x4
    m68k.TTC = 3;
    m68k.VSR |= 0x4000;
    EXPECT_TRUE(m68k.run());
    EXPECT_EQ(m68k.PC, 0x1006u);
    EXPECT_EQ(m68k.D[2], 3u);
    EXPECT_EQ(m68k.D[3], 0u);
    EXPECT_EQ(m68k.TTC.load(), 0u);
    EXPECT_FALSE(m68k.VSR.load() & 0x4000);
}

TEST_F(LoopTest, IllegalCodeUnderGoStopsAfterThatStep) {
    code({0x7001, 0x4AFC, 0x7202});
    m68k.TTC = 0xFFFFFFFF;
    m68k.VSR |= 0x4000;
    EXPECT_TRUE(m68k.run());
    EXPECT_EQ(m68k.PC, 0x1004u);
    EXPECT_EQ(m68k.D[1], 0u);
    EXPECT_EQ(m68k.TTC.load(), 0u);
}

// Free steps end at once when a step raises the attention word, at any place in the
// run: the steps made are what the delay count was lowered by.
TEST_F(LoopTest, IllegalCodeEndsAFreeRunWithEveryStepCounted) {
    for (uint32_t nops = 0; nops <= 6; ++nops) {
        SCOPED_TRACE(nops);
        fresh_machine();
        for (uint32_t i = 0; i < nops; ++i) w16(0x1000 + 2 * i, 0x4E71);  // NOP
        w16(0x1000 + 2 * nops, 0x4AFC);
        m68k.VSR |= 0x4000;
        m68k.ICR = 1000;
        m68k.TTC = MC68K::TTC_FREE;
        EXPECT_TRUE(m68k.run());
        EXPECT_EQ(m68k.PC, 0x1002u + 2 * nops);
        EXPECT_EQ(m68k.ICR, 1000u - (nops + 1));
        EXPECT_EQ(m68k.TTC.load(), 0u);
    }
}

TEST_F(LoopTest, BreakpointStopsBeforeTheInstruction) {
    code({0x7001, 0x7202, 0x60FC});  // MOVEQ, MOVEQ, BRA back to the second
    m68k.BPL[1] = 0x1004;
    m68k.TTC = 0xFFFFFFFF;
    m68k.VSR |= 0x4000;
    con.capture_begin();
    EXPECT_TRUE(m68k.run());
    EXPECT_EQ(con.capture_end(), "M68K>Break=00001004\n");
    EXPECT_EQ(m68k.PC, 0x1004u);
    EXPECT_EQ(m68k.TTC.load(), 0u);
    EXPECT_FALSE(m68k.VSR.load() & 0x4000);
    // A start at the breakpoint stops again at once; with breakpoints off it runs.
    m68k.TTC = 0xFFFFFFFF;
    m68k.VSR |= 0x4000;
    con.capture_begin();
    m68k.run();
    EXPECT_EQ(con.capture_end(), "M68K>Break=00001004\n");
    m68k.VSR &= uint16_t(~0x0200);
    m68k.TTC = 4;
    m68k.VSR |= 0x4000;
    m68k.run();
    EXPECT_EQ(m68k.PC, 0x1002u + 2);
}

TEST_F(LoopTest, FreeBreakpointSlotNeverMatches) {
    m68k.PC = 0;
    code_at(0, {0x7001, 0x7202});
    m68k.BPL[0] = 0;
    m68k.BPL[1] = 0;
    m68k.TTC = 2;
    m68k.VSR |= 0x4000;
    con.capture_begin();
    m68k.run();
    EXPECT_EQ(con.capture_end(), "");
    EXPECT_EQ(m68k.PC, 4u);
}

TEST_F(LoopTest, BreakpointComparesTheWholePc) {
    m68k.PC = 0x00201000;  // fetches from 0x001000
    code_at(0x1000, {0x7001});
    m68k.BPL[0] = 0x1000;
    m68k.TTC = 1;
    m68k.VSR |= 0x4000;
    m68k.run();
    EXPECT_EQ(m68k.D[0], 1u);
}

TEST_F(LoopTest, CountSetToZeroByAnotherThreadIsNeverLoweredPastZero) {
    // An endless loop; another thread lowers the count to 0 while it runs.
    code({0x60FE});
    m68k.TTC = 0xFFFFFFF0;
    m68k.VSR |= 0x4000;
    std::thread stopper([] {
        while (m68k.TTC.load() == 0xFFFFFFF0) std::this_thread::yield();
        m68k.run_switch.budget(0);
    });
    // The loop publishes its count every few steps; the write above wins.
    EXPECT_TRUE(m68k.run());
    stopper.join();
    EXPECT_EQ(m68k.TTC.load(), 0u);
}

// The go command's budget (and the SMPC's sound-on) is not a count: lowered once per
// step it would stop the sound CPU by itself after 2^32 - 1 instructions. Here the run
// goes on, on the 68000's own thread, until that thread is told to stop, as the
// teardown does; the switch stays set, so the budget did not end it.
TEST_F(LoopTest, FreeBudgetIsNeverLoweredAnyOtherCountsDownExactly) {
    code({0x5280, 0x60FC});  // ADDQ.L #1,D0; BRA back to it
    for (uint32_t budget : {0xFFFFFFFFu, 0xFFFFFFFEu}) {
        SCOPED_TRACE(budget);
        m68k.PC = 0x1000;
        m68k.D[0] = 0;
        m68k.VSR &= uint16_t(~0x4000);  // stopped until the start below
        {
            support::LoopThread loop(ROLE_MC68K, [] { m68k.main_loop(); });
            m68k.run_switch.start(budget);
            m68k.control_changed();
            EXPECT_TRUE(support::eventually([] { return support::read_on_thread(m68k, [] { return m68k.D[0]; }) > 1000; }));
        }
        EXPECT_TRUE(m68k.VSR.load() & 0x4000);
        const uint32_t steps = 2 * m68k.D[0] - (m68k.PC == 0x1000 ? 0 : 1);
        EXPECT_EQ(m68k.TTC.load(), budget == 0xFFFFFFFFu ? budget : budget - steps);
    }
}

TEST_F(LoopTest, NmiRunsTheExceptionSequenceThenRaisesTheMask) {
    w32(0x2C, 0x00003000);
    code({0x7001});
    m68k.SR = 0x0004;  // user state
    m68k.A[7] = 0x1F00;
    m68k.SSP = 0x8000;
    m68k.VSR = 0x0290;
    m68k.ISR1 |= 1;
    m68k.IDS = 3;
    con.capture_begin();
    step();
    EXPECT_EQ(con.capture_end(), "Non Maskable Interrupt\n");
    EXPECT_EQ(m68k.D[0], 0u);  // the fetched word did not run
    EXPECT_EQ(m68k.PC, 0x3000u);
    EXPECT_EQ(m68k.USP, 0x1F00u);
    EXPECT_EQ(m68k.A[7], 0x7FFAu);
    EXPECT_EQ(r16(0x7FFA), 0x0004);
    EXPECT_EQ(r32(0x7FFC), 0x1000u);
    EXPECT_EQ(m68k.SR, 0x2704);
    EXPECT_EQ(m68k.ISR1.load(), 0u);
    EXPECT_EQ(m68k.ICR, 3u);
}

TEST_F(LoopTest, InterruptCalledOnItsOwnReadsTheSwitchWord) {
    w32(0x2C, 0x00003000);
    m68k.ISR1 |= 1;
    m68k.IDS = 0;
    m68k.VSR = 0x0200;  // acceptance off
    EXPECT_EQ(m68k.interrupt(), 0);
    EXPECT_EQ(m68k.PC, 0x1000u);
    m68k.VSR = 0x0290;  // acceptance and the device-access trace on
    con.capture_begin();
    EXPECT_EQ(m68k.interrupt(), 0xFF);
    EXPECT_EQ(con.capture_end(), "Non Maskable Interrupt\n");
    EXPECT_EQ(m68k.PC, 0x3000u);
    EXPECT_EQ(m68k.SR, 0x2700);
    EXPECT_EQ(m68k.ISR1.load(), 0u);
}

TEST_F(LoopTest, NmiWaitsForTheDelayCountAndTheAcceptanceBit) {
    w32(0x2C, 0x00003000);
    code({0x7001, 0x7001, 0x7001});
    m68k.VSR = 0x0210;
    m68k.ICR = 2;
    m68k.ISR1 |= 1;
    step();
    step();
    EXPECT_EQ(m68k.PC, 0x1004u);  // two steps counted ICR down
    m68k.VSR = 0x0200;            // acceptance off: the request waits
    step();
    EXPECT_EQ(m68k.PC, 0x1006u);
    EXPECT_EQ(m68k.ISR1.load(), 1u);
    m68k.VSR = 0x0210;
    m68k.IDS = 0;
    step();
    EXPECT_EQ(m68k.PC, 0x3000u);
}

TEST_F(LoopTest, RegisterDumpAfterEveryStep) {
    code({0x7001});
    m68k.VSR |= 0x4100;
    m68k.TTC = 1;
    m68k.SR = 0x2700;
    for (int i = 0; i < 8; ++i) m68k.A[i] = 0x100 * i;
    m68k.A[7] = 0x7000;
    m68k.SSP = 0x12345678;
    m68k.USP = 0x9ABCDEF0;
    con.capture_begin();
    m68k.run();
    EXPECT_EQ(con.capture_end(),
              "D0  =00000001 D1  =00000000 D2  =00000000 D3  =00000000 PC  =00001002\n"
              "D4  =00000000 D5  =00000000 D6  =00000000 D7  =00000000\n"
              "A0  =00000000 A1  =00000100 A2  =00000200 A3  =00000300 SSP =12345678\n"
              "A4  =00000400 A5  =00000500 A6  =00000600 A7  =00007000 USP =9ABCDEF0\n"
              "          T S  <I>   XNZVC\n"
              "SR  =2700 0010011100000000                              VSR =4300\n");
}

TEST_F(LoopTest, ResetFromAnotherThreadIsTakenByTheRunningLoop) {
    w32(0, 0x00007F00);
    w32(4, 0x00000400);
    code_at(0x400, {0x4AFC});  // the reset target is an illegal code: the loop stops itself
    code({0x60FE});            // the code it runs now loops
    m68k.VSR = 0x0200;
    m68k.TTC = 0x7FFFFFFF;     // counted, so the running loop shows itself lowering it
    m68k.VSR |= 0x4000;
    thread_reset_stops();
    std::thread loop([] { m68k.main_loop(); });
    auto wait_for = [](auto cond) {
        for (int i = 0; i < 2000 && !cond(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return cond();
    };
    EXPECT_TRUE(wait_for([] { return m68k.TTC.load() != 0x7FFFFFFF; }));  // it is counting
    m68k.i_rst();
    EXPECT_TRUE(wait_for([] { return m68k.TTC.load() == 0; }));  // reset, then the illegal code
    thread_request_stop(ROLE_MC68K);
    loop.join();
    thread_reset_stops();
    // Read once the loop has ended: the registers are the loop thread's.
    EXPECT_EQ(m68k.PC, 0x402u);
    EXPECT_EQ(m68k.A[7], 0x7F00u);
}

// The reset loads PC and A7 and leaves the run switch to whoever asked for it: with no
// loop the entry clears and sets it itself; a waiting loop takes the reset at once and
// stays waiting (sound on sets the switch itself, and a sound off right after it keeps
// it off, however late the loop gets to the reset).
TEST_F(LoopTest, ResetLeavesTheRunSwitchOfAWaitingLoopOff) {
    w32(0, 0x00007F00);
    w32(4, 0x00000400);
    m68k.VSR = 0x0210;
    m68k.i_rst();
    EXPECT_EQ(m68k.VSR.load(), 0x4210);
    EXPECT_EQ(m68k.PC, 0x400u);
    EXPECT_EQ(m68k.A[7], 0x7F00u);

    code_at(0x400, {0x5280, 0x60FC});  // ADDQ.L #1,D0; BRA back to it
    m68k.PC = 0x1000;
    m68k.A[7] = 0x1234;
    m68k.TTC = 0;  // the loop's first pass clears the switch: from then on it waits
    support::LoopThread loop(ROLE_MC68K, [] { m68k.main_loop(); });
    for (int i = 0; i < 2000 && (m68k.VSR.load() & 0x4000); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(m68k.VSR.load(), 0x0210);
    m68k.TTC = MC68K::TTC_FREE;
    m68k.i_rst();
    // The first read may be taken just before the reset (a loop awake from its poll
    // between the two), the next one surely after it.
    support::read_on_thread(m68k, [] { return 0; });
    EXPECT_EQ(support::read_on_thread(m68k, [] { return m68k.PC; }), 0x400u);
    EXPECT_EQ(support::read_on_thread(m68k, [] { return m68k.A[7]; }), 0x7F00u);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(m68k.VSR.load(), 0x0210);
    EXPECT_EQ(support::read_on_thread(m68k, [] { return m68k.D[0]; }), 0u);  // nothing ran
}

TEST_F(LoopTest, ActiveWithZeroCountRunsNothingInTheThread) {
    code({0x7001});
    m68k.TTC = 0;
    m68k.VSR = 0x4200;
    thread_reset_stops();
    std::thread loop([] { m68k.main_loop(); });
    for (int i = 0; i < 2000 && (m68k.VSR.load() & 0x4000); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(m68k.VSR.load() & 0x4000);
    EXPECT_EQ(m68k.D[0], 0u);
    thread_request_stop(ROLE_MC68K);
    loop.join();
    thread_reset_stops();
}

// Runs m68k.run() on a thread of its own and gives its result; the stop request ends a
// run that does not end by itself within two seconds (the test then fails on it).
struct RunOnThread {
    std::atomic<int> result{-1};
    std::thread t;
    RunOnThread() {
        thread_reset_stops();
        t = std::thread([this] { result = m68k.run() ? 1 : 0; });
    }
    int join() {
        for (int i = 0; i < 2000 && result.load() < 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (result.load() < 0) thread_request_stop(ROLE_MC68K);
        t.join();
        thread_reset_stops();
        return result.load();
    }
};

// The steps that run freely between two watched ones count ICR down exactly: a pending
// NMI is taken at the step where it runs out, however far that lies.
TEST_F(LoopTest, PendingNmiIsTakenWhenTheDelayRunsOutInAFreeRun) {
    w32(0x2C, 0x00003000);
    code_at(0x3000, {0x4AFC});  // the NMI handler stops the run
    code({0x5280, 0x60FC});     // ADDQ.L #1,D0; BRA back to it
    for (uint32_t delay : {0u, 1u, 300u, 1001u}) {
        SCOPED_TRACE(delay);
        m68k.PC = 0x1000;
        m68k.A[7] = 0x8000;
        m68k.SR = 0x2000;
        m68k.D[0] = 0;
        m68k.VSR = 0x4210;
        m68k.ICR = delay;
        m68k.IDS = 7;
        m68k.ISR1 |= 1;
        m68k.TTC = MC68K::TTC_FREE;
        EXPECT_TRUE(m68k.run());
        EXPECT_EQ(m68k.D[0], (delay + 1) / 2);                   // the ADDQs among the delayed steps
        EXPECT_EQ(r32(0x7FFC), delay % 2 ? 0x1002u : 0x1000u);  // the instruction not run
        EXPECT_EQ(m68k.PC, 0x3002u);
        EXPECT_EQ(m68k.ICR, 6u);  // reloaded, then the handler's step
        EXPECT_EQ(m68k.ISR1.load(), 0u);
    }
}

// Requests from other threads while the loop runs freely: each is looked at before the
// next step.
TEST_F(LoopTest, NmiRequestedWhileRunningFreelyIsTaken) {
    w32(0x2C, 0x00003000);
    code_at(0x3000, {0x7E2A, 0x4AFC});  // MOVEQ #42,D7, then stop the run
    code({0x5280, 0x60FC});
    m68k.VSR = 0x4210;
    m68k.IDS = 0;
    m68k.TTC = MC68K::TTC_FREE;
    RunOnThread run;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    m68k.request_nmi();  // what the monitor's i B does
    ASSERT_EQ(run.join(), 1);
    EXPECT_EQ(m68k.D[7], 42u);
    EXPECT_EQ(m68k.PC, 0x3004u);
    EXPECT_EQ(m68k.SR & 0x0700, 0x0700);
    const uint32_t back = r32(0x7FFC);
    EXPECT_TRUE(back == 0x1000 || back == 0x1002) << std::hex << back;
    EXPECT_EQ(m68k.TTC.load(), 0u);
}

// An entry handed to the running loop (the monitor's i 4) is made between two steps;
// its count of 1 ends the run after the next one.
TEST_F(LoopTest, EntryHandedOverWhileRunningFreelyIsTaken) {
    code({0x5280, 0x60FC});
    m68k.VSR = 0x4200;
    m68k.TTC = MC68K::TTC_FREE;
    support::LoopThread loop(ROLE_MC68K, [] { m68k.main_loop(); });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    m68k.hand_over([] { m68k.i_gic(); });
    for (int i = 0; i < 2000 && (m68k.VSR.load() & 0x4000); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    loop.stop();
    EXPECT_FALSE(m68k.VSR.load() & 0x4000);
    EXPECT_EQ(m68k.TTC.load(), 0u);
    // The entry skips the word at PC and the step after it runs the word after that: the
    // BRA back, or after a skipped BRA the ORI.B #0,D0 that the cleared RAM holds.
    EXPECT_TRUE(m68k.PC == 0x1000 || m68k.PC == 0x1008) << std::hex << m68k.PC;
}

// A budget written by another thread during the run replaces the loop's own: a count
// ends the run, TTC_FREE is never lowered.
TEST_F(LoopTest, BudgetWrittenByAnotherThreadDuringTheRunWins) {
    code({0x5280, 0x60FC});
    for (uint32_t written : {5u, MC68K::TTC_FREE}) {
        SCOPED_TRACE(written);
        m68k.PC = 0x1000;
        m68k.VSR = 0x4200;
        m68k.TTC = 0x7FFFFFFF;
        RunOnThread run;
        for (int i = 0; i < 2000 && m68k.TTC.load() == 0x7FFFFFFF; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        m68k.run_switch.budget(written);  // as the monitor and the SMPC write it
        m68k.control_changed();
        if (written == MC68K::TTC_FREE) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            EXPECT_EQ(m68k.TTC.load(), MC68K::TTC_FREE);
            EXPECT_EQ(run.join(), 0);  // ended by the stop request alone
            EXPECT_EQ(m68k.TTC.load(), MC68K::TTC_FREE);
        } else {
            EXPECT_EQ(run.join(), 1);
            EXPECT_EQ(m68k.TTC.load(), 0u);
            EXPECT_FALSE(m68k.VSR.load() & 0x4000);
        }
    }
}

// With one breakpoint set, a free slot (0) is never a breakpoint, and a counted run
// through address 0 keeps its count exactly.
TEST_F(LoopTest, CountedRunThroughAddressZeroWithOneBreakpointSet) {
    m68k.PC = 0;
    code_at(0, {0x7001, 0x5281, 0x60FA});  // MOVEQ #1,D0; ADDQ.L #1,D1; BRA back to 0
    m68k.BPL[0] = 0;
    m68k.BPL[1] = 0x5000;
    m68k.TTC = 3000;
    m68k.VSR |= 0x4000;
    con.capture_begin();
    EXPECT_TRUE(m68k.run());
    EXPECT_EQ(con.capture_end(), "");
    EXPECT_EQ(m68k.D[1], 1000u);
    EXPECT_EQ(m68k.PC, 0u);
    EXPECT_EQ(m68k.TTC.load(), 0u);
}

TEST_F(LoopTest, ExceptionEntriesPrintUnderTheTraceBit) {
    m68k.VSR = 0x0220;
    w32(0x18, 0x5000);
    con.capture_begin();
    m68k.i_ae();
    m68k.i_chk();
    m68k.i_gic();
    EXPECT_EQ(con.capture_end(), "Cpu Address Error\nCHK interrupt\n0000                     General Invalid Code\n");
    EXPECT_EQ(m68k.PC, 0x5002u);
    EXPECT_EQ(m68k.A[7], 0x7FFAu);
    EXPECT_EQ(r32(0x7FFC), 0x1000u);
}

}  // namespace
