// The run loop as the monitor drives it: the step budget (go, trace, the activity
// switch), breakpoints, the listing line before each step and the register dump after
// it. The program is roms/sh2_debug.sh2.s: from BASE its steps run at offsets 00, then
// 02 04 0C 08 over and over (04, 08 and 0C are delayed branches with their slots).
#include <chrono>
#include <string>
#include <thread>

#include "bus/ipl.h"
#include "sh2_fixture.h"

namespace {

constexpr uint16_t FRESH = 0x0290;  // the switches SH::init gives
constexpr uint64_t BOUND = 1'000'000;  // no test needs more steps than this

class DebugTest : public Sh2Fixture {
protected:
    void fresh_machine() override {
        Sh2Fixture::fresh_machine();
        ASSERT_EQ(place_rom("sh2_debug.bin"), 8u);
        for (SH* s : {&sh2a, &sh2b}) {
            s->VSR.store(FRESH);
            s->TTC = 0;
        }
    }
    // The monitor's go and trace: the budget, then the run switch.
    static void start(SH& s, uint32_t budget) {
        s.TTC = budget;
        s.VSR.fetch_or(vsr::CPU_ACTIVE);
        s.control_changed();
    }
    // The monitor's activity switch (p1, p2).
    static void toggle(SH& s) {
        s.TTC = 1;
        s.VSR.fetch_xor(vsr::CPU_ACTIVE);
        s.control_changed();
    }
    // One run of the loop on this thread, its console lines captured.
    std::string run(SH& s, uint64_t bound = BOUND) {
        con.capture_begin();
        made = s.run(bound);
        return con.capture_end();
    }
    uint64_t made = 0;
};

// Where the program stands after `steps` steps from BASE: PC and the three counters.
struct ProgramState {
    uint32_t pc, r1, r2, r3;
};
ProgramState after(uint64_t steps) {
    ProgramState s{0, 0, 0, 0};
    for (uint64_t k = 0; k < steps; ++k) {
        switch (s.pc) {
        case 0x00: s.pc = 0x02; break;
        case 0x02: s.r1 += 1; s.pc = 0x04; break;
        case 0x04: s.pc = 0x0C; break;
        case 0x0C: s.r3 += 4; s.pc = 0x08; break;
        case 0x08: s.r2 += 2; s.pc = 0x02; break;
        }
    }
    return s;
}

void expect_at(const SH& s, uint64_t steps) {
    const ProgramState want = after(steps);
    EXPECT_EQ(s.PC, 0x06000000 + want.pc) << steps << " steps";
    EXPECT_EQ(s.R[1], want.r1) << steps << " steps";
    EXPECT_EQ(s.R[2], want.r2) << steps << " steps";
    EXPECT_EQ(s.R[3], want.r3) << steps << " steps";
}

// ---- budget -----------------------------------------------------------------------------

TEST_F(DebugTest, BudgetRunsExactlyThatManyStepsThenClearsTheRunSwitch) {
    for (uint32_t n : {1u, 2u, 3u, 4u, 5u, 9u, 0x10u}) {
        SCOPED_TRACE(n);
        fresh_machine();
        start(sh, n);
        EXPECT_EQ(run(sh), "");
        EXPECT_EQ(made, n);
        EXPECT_EQ(sh.cycle_time_count.load(), int64_t(n));
        expect_at(sh, n);
        EXPECT_EQ(sh.TTC.load(), 0u);
        EXPECT_EQ(sh.VSR.load(), FRESH) << "run switch cleared, every other switch kept";
        EXPECT_EQ(sh.run(BOUND), 0u) << "stopped: nothing more runs";
    }
}

TEST_F(DebugTest, StartWithAnEmptyBudgetRunsNothingAndClearsTheRunSwitch) {
    sh.TTC = 0;
    sh.VSR.fetch_or(vsr::CPU_ACTIVE);
    EXPECT_EQ(sh.run(BOUND), 0u);
    EXPECT_EQ(sh.PC, BASE);
    EXPECT_EQ(sh.VSR.load(), FRESH);
}

struct FreeCase {
    const char* name;
    uint16_t vsr;
    uint32_t breakpoint;  // one that is never met, 0 = none
};

TEST_F(DebugTest, FreeBudgetIsNeverLoweredAnyOtherCountsDownExactly) {
    const FreeCase cases[] = {
        {"every switch off", vsr::CPU_ACTIVE, 0},
        {"fresh switches", FRESH | vsr::CPU_ACTIVE, 0},
        {"a breakpoint elsewhere", FRESH | vsr::CPU_ACTIVE, BASE + 0x100},
    };
    for (const FreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_machine();
        sh.BPL[0] = c.breakpoint;
        sh.TTC = SH::TTC_FREE;
        sh.VSR.store(c.vsr);
        EXPECT_EQ(run(sh, 100'000), "");
        EXPECT_EQ(made, 100'000u);
        EXPECT_EQ(sh.TTC.load(), SH::TTC_FREE);
        EXPECT_TRUE(sh.VSR.load() & vsr::CPU_ACTIVE);
        sh.TTC = SH::TTC_FREE - 1;
        EXPECT_EQ(sh.run(10), 10u);
        EXPECT_EQ(sh.TTC.load(), SH::TTC_FREE - 11);
    }
}

// ---- the loop on its own thread: trace (t N) and the activity switch (p1) ----------------

class ThreadedDebugTest : public DebugTest {
protected:
    void TearDown() override {
        stop_loop(ROLE_SH2A, loop);
        thread_reset_stops();
    }
    void start_loop() {
        thread_reset_stops();
        loop = std::thread([] { sh2a.main_loop(); });
    }
    // Whether the processor has stopped itself (budget spent, breakpoint): the loop
    // clears the run switch after its last step, so what it wrote is visible now.
    static bool stopped() { return !(sh2a.VSR.load(std::memory_order_acquire) & vsr::CPU_ACTIVE); }
    std::thread loop;
};

TEST_F(ThreadedDebugTest, TraceRunsNStepsAndTheActivitySwitchSingleStepsAndStops) {
    start_loop();
    start(sh, 5);  // t 5
    ASSERT_TRUE(wait_for(stopped));
    EXPECT_EQ(sh.cycle_time_count.load(), 5);
    expect_at(sh, 5);
    EXPECT_EQ(sh.TTC.load(), 0u);

    toggle(sh);  // p1 on a stopped processor: one step
    ASSERT_TRUE(wait_for(stopped));
    EXPECT_EQ(sh.cycle_time_count.load(), 6);
    expect_at(sh, 6);

    start(sh, SH::TTC_FREE);  // g, then p1 on the running processor stops it
    ASSERT_TRUE(wait_for([] { return sh2a.cycle_time_count.load() > 10'000; }));
    toggle(sh);
    EXPECT_TRUE(stopped());
    const int64_t count = count_after_switch_off(sh, ROLE_SH2A, loop);
    expect_at(sh, uint64_t(count));
    EXPECT_TRUE(stopped());
}

// ---- breakpoints ------------------------------------------------------------------------------

TEST_F(DebugTest, BreakpointStopsBeforeTheInstructionAndGoLeavesIt) {
    const struct {
        SH* s;
        const char* line;
    } cpus[] = {{&sh2a, "SH2A>Break=0600000C\n"}, {&sh2b, "SH2B>Break=0600000C\n"}};
    for (const auto& c : cpus) {
        SCOPED_TRACE(c.line);
        fresh_machine();
        SH& s = *c.s;
        s.BPL[1] = BASE + 0x0C;  // the subroutine; slot 0 stays free
        start(s, SH::TTC_FREE);
        EXPECT_EQ(run(s), c.line);
        EXPECT_EQ(made, 3u);
        expect_at(s, 3);
        EXPECT_EQ(s.R[3], 0u) << "the instruction at the breakpoint did not run";
        EXPECT_EQ(s.TTC.load(), 0u);
        EXPECT_EQ(s.VSR.load(), FRESH);

        // go from the breakpoint runs it and stops there again, one turn later
        start(s, SH::TTC_FREE);
        EXPECT_EQ(run(s), c.line);
        EXPECT_EQ(made, 4u);
        expect_at(s, 7);

        // so does a counted trace; with the switch off (xb) it runs past
        start(s, 2);
        EXPECT_EQ(run(s), "");
        expect_at(s, 9);
        s.VSR.fetch_and(uint16_t(~vsr::BREAK_POINT));
        start(s, 8);
        EXPECT_EQ(run(s), "");
        EXPECT_EQ(made, 8u);
    }
}

TEST_F(DebugTest, BreakpointSetWhileRunningIsMet) {
    start(sh, SH::TTC_FREE);
    EXPECT_EQ(sh.run(1000), 1000u);  // free running, nothing to watch
    sh.BPL[0] = BASE + 0x08;
    sh.control_changed();  // what the monitor's bs does
    EXPECT_EQ(run(sh), "SH2A>Break=06000008\n");
    EXPECT_EQ(sh.PC, BASE + 0x08);
}

TEST_F(DebugTest, DelaySlotAddressIsNeverMet) {
    sh.BPL[0] = BASE + 0x06;  // the slot of BSR
    sh.BPL[1] = BASE + 0x0E;  // the slot of RTS
    start(sh, 40);
    EXPECT_EQ(run(sh), "");
    EXPECT_EQ(made, 40u);
    expect_at(sh, 40);
}

TEST_F(DebugTest, FreeSlotNeverMatchesAddressZero) {
    uint8_t saved[8];
    std::copy(ipl.mem, ipl.mem + 8, saved);
    const uint8_t loop_at_zero[] = {0x71, 0x01, 0xAF, 0xFD, 0x00, 0x09};  // ADD #1,R1; BRA 0; NOP
    std::copy(std::begin(loop_at_zero), std::end(loop_at_zero), ipl.mem);
    sh.PC = 0;
    sh.BPL[0] = 0;               // free
    sh.BPL[1] = BASE + 0x100;    // set, so breakpoints are watched
    start(sh, 5);
    EXPECT_EQ(run(sh), "");
    EXPECT_EQ(made, 5u);
    EXPECT_EQ(sh.R[1], 3u);
    std::copy(saved, saved + 8, ipl.mem);
}

// ---- listing line and register dump -----------------------------------------------------

TEST_F(DebugTest, ListingLineBeforeEachStepAsTheMonitorListsIt) {
    sh.PC = BASE + 0x02;
    sh.VSR.fetch_or(vsr::DISP_CODE);
    start(sh, 4);
    const std::string traced = run(sh);
    EXPECT_EQ(traced,
              "06000002 7101 ADD #0x01,R1\n"
              "06000004 B002 BSR #002 > 0600000C\n"
              "06000006 0009 NOP\n"
              "0600000C 000B RTS\n"
              "0600000E 7304 ADD #0x04,R3\n"
              "06000008 AFFB BRA #FFFFFFFB > 06000002\n"
              "0600000A 7202 ADD #0x02,R2\n");
    // The monitor's listing (u) of the same addresses prints the same lines.
    con.capture_begin();
    for (uint32_t at : {0x02u, 0x04u, 0x06u, 0x0Cu, 0x0Eu, 0x08u, 0x0Au}) {
        sh.TUC = BASE + at;
        sh.disasm(mem.read2ba(1, sh.TUC));
    }
    EXPECT_EQ(con.capture_end(), traced);
}

TEST_F(DebugTest, RegisterDumpAfterEachStepAsTheRegisterCommandShowsIt) {
    Registers regs{.r = counting(0x11111111), .gbr = 0x06001000, .vbr = VEC, .mach = 0x12, .macl = 0x34,
                   .pr = 0x06000123, .pc = BASE + 0x02, .sr = 0x000000F1};
    regs.r[1] = 0;
    set_registers(sh, regs);
    sh.VSR.fetch_or(vsr::DISP_REGISTERS | vsr::DISP_CODE);
    start(sh, 1);
    EXPECT_EQ(run(sh),
              "06000002 7101 ADD #0x01,R1\n"
              "R0  =00000000 R1  =00000001 R2  =22222222 R3  =33333333 GBR =06001000\n"
              "R4  =44444444 R5  =55555555 R6  =66666666 R7  =77777777 VBR =06008000\n"
              "R8  =88888888 R9  =99999999 R10 =AAAAAAAA R11 =BBBBBBBB MACH=00000012\n"
              "R12 =CCCCCCCC R13 =DDDDDDDD R14 =EEEEEEEE R15 =FFFFFFFF MACL=00000034\n"
              "PR  =06000123 PC  =06000004         MQ<WM>  ST\n"
              "SR  =000000F1 00000000000000000000000011110001          VSR =43B0\n");
    // After the step the run switch is off again: r shows the same registers.
    con.capture_begin();
    sh.stat();
    const std::string after_step = con.capture_end();
    EXPECT_NE(after_step.find("PR  =06000123 PC  =06000004"), std::string::npos);
    EXPECT_NE(after_step.find("VSR =03B0\n"), std::string::npos);
}

TEST_F(DebugTest, StepThatTakesAnInterruptListsNothing) {
    put32(VEC + 0x45 * 4, BASE + 0x0C);
    sh.ti2 = 5;
    sh.DMAC_VCRDMA0 = 0x4500;
    sh.ISR1.store(1u << 17);
    sh.VSR.fetch_or(vsr::DISP_CODE);
    start(sh, 1);
    EXPECT_EQ(run(sh), "");
    EXPECT_EQ(sh.PC, BASE + 0x0C);
    EXPECT_EQ(sh.R[1], 0u);
}

}  // namespace
