// The later start wins by the order of the writes, whatever their values: a start that
// writes the count already in the budget, or that lands while a step runs, or as a
// breakpoint stops the run, is a new run of its whole budget from then on; the step
// already begun belongs to the run before.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "start_fixture.h"
#include "support/eventually.h"

namespace {

using namespace start_fixture;

// A run of many counted steps, or a long DMA, on a starved machine in a sanitizer build.
constexpr std::chrono::minutes LONG_RUN{5};

class StartOrder : public StartFixture, public ::testing::WithParamInterface<CpuCase> {};

// A counted run is given, between two of its steps, a start of exactly the count its
// budget word shows then (the 68000 writes its count out only every so many steps, an
// SH-2 at every step). The processor counts that budget whole from there on: switched
// off later, its budget word holds that count less the steps made since the start.
TEST_P(StartOrder, AStartOfTheCountInTheBudgetRunsThatCountWhole) {
    start_loop(GetParam().cpu);
    on_thread([&] { enter(0); });
    run("t 7FFFFFFF");  // counted, and longer than the test
    uint32_t made = 0, given = 0;
    bool landed = false;
    const auto until = std::chrono::steady_clock::now() + support::kDeadline;
    while (!landed) {
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "the run made no step";
        on_thread([&] {
            if (steps_in(0) == 0) return;
            made = steps_in(0);
            given = ttc().load();
            run_switch().start(given);  // as the monitor's t writes it
            landed = true;
        });
    }
    run_switch().stop();  // as the SMPC's off does: the count is written out as it stands
    wake();
    on_thread([] {});  // the loop has seen the switch off (this work may come just before)
    uint32_t steps = 0, left = 0;
    on_thread([&] {
        steps = steps_in(0);
        left = ttc().load();
    });
    EXPECT_EQ(left, given - (steps - made)) << "made " << made << " before a start of " << given << ", "
                                            << steps << " in all";
}

// A start comes while a breakpoint stops the run: the start is sent, as a program's
// SMPC command is, by another thread, between the loop's look at the reset and at the
// breakpoint, where work handed to the processor's thread runs. The processor takes
// its reset and runs on from its reset vectors, never stopped there.
class OnAtABreak : public StartFixture, public ::testing::WithParamInterface<CpuCase> {};

TEST_P(OnAtABreak, TheProcessorRunsFromItsResetVectors) {
    start_loop(GetParam().cpu);
    on_thread([&] { enter(LOOP_B); });
    run("g");
    bool landed = false;
    con.capture_begin();
    while (!landed) {
        on_thread([&] {
            if (!active() || steps_in(LOOP_B) == 0) return;
            (GetParam().cpu == Cpu::sound ? m68k.BPL : sh2b.BPL)[0].store(pc());
            std::thread([this] { switch_on(); }).join();
            landed = true;
        });
    }
    on_thread([] {});  // the loop has looked at everything sent before
    const std::string out = con.capture_end();
    ASSERT_TRUE(runs_free()) << (active() ? "" : "stopped ") << "with budget " << std::hex << ttc().load();
    EXPECT_EQ(out.find("Break="), std::string::npos) << out;
    uint32_t a = 0;
    EXPECT_TRUE(support::eventually([&] {
        on_thread([&] { a = counter(0); });
        return a > 100;
    })) << "it does not run loop A from its reset vector";
}

INSTANTIATE_TEST_SUITE_P(Cpus, StartOrder,
                         ::testing::Values(CpuCase{"Sound", Cpu::sound}, CpuCase{"Master", Cpu::master},
                                           CpuCase{"Slave", Cpu::slave}),
                         case_name);

INSTANTIATE_TEST_SUITE_P(Cpus, OnAtABreak,
                         ::testing::Values(CpuCase{"Sound", Cpu::sound}, CpuCase{"Slave", Cpu::slave}), case_name);

// An SH-2 step that runs long: the store that starts a DMA of 4 M units, all of them
// moved inside the step. A second t of the same count, typed while it runs, is a run
// of that count after it: two t 1 make two steps, and a t 2 that comes during the
// first step of a t 2 makes three in all. (Once the first run is over, the second is a
// run of its own, with the same outcome for t 1; for t 2 only a start that came before
// the second step tells.)
class StepInFlight : public StartFixture, public ::testing::WithParamInterface<CpuCase> {};

TEST_P(StepInFlight, ASecondStartDuringTheStepRunsAfterIt) {
    static constexpr uint32_t PROGRAM = 0x00200000;  // low work RAM
    mem.write2ba(2, PROGRAM, 0x2212);                 // MOV.L R1,@R2: CHCR0, which starts channel 0
    for (uint32_t a = PROGRAM + 2; a < PROGRAM + 16; a += 2) mem.write2ba(2, a, 0x0009);  // NOP
    start_loop(GetParam().cpu);
    SH& sh = GetParam().cpu == Cpu::master ? sh2a : sh2b;
    for (const uint32_t count : {1u, 2u}) {
        SCOPED_TRACE(count);
        const std::string t = "t " + std::to_string(count);
        const auto until = std::chrono::steady_clock::now() + support::kDeadline;
        for (bool told = false; !told;) {  // until the second t came before a second step
            ASSERT_LT(std::chrono::steady_clock::now(), until) << "the second t never came during the first step";
            on_thread([&] {
                sh.PC = PROGRAM;
                sh.R[1] = 0x1001;      // byte units, the source counting up, the destination fixed; enable
                sh.R[2] = 0xFFFFFF8C;  // CHCR0
                sh.DMAC_SAR0 = 0x06000000;  // through the mirrors of high work RAM
                sh.DMAC_DAR0 = PROGRAM + 0x100;
                sh.DMAC_TCR0 = 0x400000;
                sh.DMAC_CHCR0 = 0;
                sh.DMAC_DMAOR = 1;
            });
            const int64_t before = sh.cycle_time_count.load();
            run(t);
            while (sh.cycle_time_count.load() == before) {  // until the store's step began
                ASSERT_LT(std::chrono::steady_clock::now(), until) << "the processor does not step";
                std::this_thread::yield();
            }
            run(t);
            told = sh.cycle_time_count.load() == before + 1;
            ASSERT_TRUE(support::eventually([&] { return !active(); }, LONG_RUN));
        }
        uint32_t steps = 0;
        on_thread([&] { steps = (sh.PC - PROGRAM) / 2; });
        EXPECT_EQ(steps, 1 + count);
    }
}

INSTANTIATE_TEST_SUITE_P(Cpus, StepInFlight,
                         ::testing::Values(CpuCase{"Master", Cpu::master}, CpuCase{"Slave", Cpu::slave}), case_name);

}  // namespace
