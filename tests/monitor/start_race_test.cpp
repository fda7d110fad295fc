// A start that the SMPC gives while the monitor's counted run comes to its end. The
// loop lowers its budget to 0 and clears its run switch; sound on (the 68000) and
// slave on (the slave SH-2) write the free budget and set the switch. Whichever of the
// two comes later wins: a start that lands as the count runs out leaves the processor
// running on with the free budget, never stopped with it.
#include <chrono>
#include <cstdint>
#include <string>

#include "start_fixture.h"
#include "support/eventually.h"

namespace {

using namespace start_fixture;

class StartRace : public StartFixture, public ::testing::WithParamInterface<CpuCase> {};

// Many counted runs of one step (t 1), each given to the running processor and followed
// by the start after a delay that sweeps across the moment the step's count runs out.
// The start's two words are final the moment it returns, so each is checked at once; a
// loop that cleared its switch after the start would leave it clear until the next
// t 1, and the last round is checked again once the loop has looked at everything.
TEST_P(StartRace, AStartAsACountedRunEndsKeepsTheProcessorRunning) {
    start_loop(GetParam().cpu);
    // The count, read on the processor's own thread: once its loop lives, the loop has
    // taken everything sent to it before.
    const auto count = [&] {
        uint32_t n = 0;
        on_thread([&] { n = counter(0); });
        return n;
    };
    switch_on();
    ASSERT_TRUE(support::eventually([&] { return count() > 1000; })) << "its loop does not run";

    // The rounds run for at most a few seconds: a starved machine makes fewer of them.
    constexpr int ROUNDS = 30000;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int round = 0;
    bool lost = false;
    for (; round < ROUNDS && (round < 20 || std::chrono::steady_clock::now() < until); ++round) {
        run("t 1");
        for (int spin = round % 120; spin > 0; --spin) asm volatile("");
        switch_on();
        if ((lost = !runs_free())) break;
    }
    if (!lost) {
        count();
        lost = !runs_free();
    }
    EXPECT_FALSE(lost) << "the start of round " << round << " was lost" << (active() ? "" : ": stopped")
                       << " with budget " << std::hex << ttc().load();
}

INSTANTIATE_TEST_SUITE_P(Cpus, StartRace,
                         ::testing::Values(CpuCase{"Sound", Cpu::sound}, CpuCase{"Slave", Cpu::slave}), case_name);

}  // namespace
