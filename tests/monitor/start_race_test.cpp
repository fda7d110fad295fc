// A start that the SMPC gives while the monitor's counted run comes to its end. The
// loop lowers its budget to 0 and clears its run switch; sound on (the 68000) and
// slave on (the slave SH-2) write the free budget and set the switch. Whichever of the
// two comes later wins: a start that lands as the count runs out leaves the processor
// running on with the free budget, never stopped with it.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "bus/ipl.h"
#include "monitor_fixture.h"
#include "smpc/smpc.h"
#include "support/eventually.h"
#include "support/loop_thread.h"

namespace {

struct StartCase {
    const char* name;
    bool sound;  // the 68000 (c3, sound on 06), or the slave SH-2 (c2, slave on 02)
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.name; }

class StartRace : public MonitorTest, public ::testing::WithParamInterface<StartCase> {
protected:
    static constexpr uint32_t SOUND_PC = 0x1000, SOUND_SP = 0x8000;
    static constexpr uint32_t SLAVE_PC = 0x06000000, SLAVE_SP = 0x0600F000;

    void SetUp() override {
        MonitorTest::SetUp();
        con.capture_begin();
        smpc.init();
        con.capture_end();
        std::copy(ipl.mem, ipl.mem + 8, saved_vectors_);
        // Each processor's reset vectors lead to a loop that counts.
        mem.write4ba(3, 0x05A00000, SOUND_SP);
        mem.write4ba(3, 0x05A00004, SOUND_PC);
        mem.write2ba(3, 0x05A00000 + SOUND_PC, 0x5280);      // ADDQ.L #1,D0
        mem.write2ba(3, 0x05A00000 + SOUND_PC + 2, 0x60FC);  // BRA.S back to it
        for (int i = 0; i < 4; ++i) {
            ipl.mem[i] = uint8_t(SLAVE_PC >> (24 - 8 * i));
            ipl.mem[4 + i] = uint8_t(SLAVE_SP >> (24 - 8 * i));
        }
        mem.write2ba(2, SLAVE_PC, 0x7101);      // ADD #1,R1
        mem.write2ba(2, SLAVE_PC + 2, 0xAFFD);  // BRA back to it
        mem.write2ba(2, SLAVE_PC + 4, 0x0009);  // NOP
        sh2b.VSR.store(0x0200);                 // no device trace
    }
    void TearDown() override {
        std::copy(saved_vectors_, saved_vectors_ + 8, ipl.mem);
        MonitorTest::TearDown();
    }

private:
    uint8_t saved_vectors_[8] = {};
};

// Many counted runs of one step (t 1), each given to the running processor and followed
// by the start after a delay that sweeps across the moment the step's count runs out.
// The start's two words are final the moment it returns, so each is checked at once; a
// loop that cleared its switch after the start would leave it clear until the next
// t 1, and the last round is checked again once the loop has looked at everything.
TEST_P(StartRace, AStartAsACountedRunEndsKeepsTheProcessorRunning) {
    const StartCase& c = GetParam();
    const uint8_t on = c.sound ? 0x06 : 0x02;
    std::atomic<uint16_t>& vsr = c.sound ? m68k.VSR : sh2b.VSR;
    std::atomic<uint32_t>& ttc = c.sound ? m68k.TTC : sh2b.TTC;
    // The count, read on the processor's own thread: once its loop lives, the loop has
    // taken everything sent to it before.
    const auto count = [&] {
        if (c.sound) return support::read_on_thread(m68k, [] { return m68k.D[0]; });
        return support::read_on_thread(sh2b, [] { return sh2b.R[1]; });
    };
    const auto runs_free = [&] { return (vsr.load() & vsr::CPU_ACTIVE) && ttc.load() == 0xFFFFFFFFu; };

    support::LoopThread loop(c.sound ? ROLE_MC68K : ROLE_SH2B,
                             c.sound ? +[] { m68k.main_loop(); } : +[] { sh2b.main_loop(); });
    run(c.sound ? "c3" : "c2");
    smpc.write1(1, 0x1F, on, 0);
    ASSERT_TRUE(support::eventually([&] { return count() > 1000; })) << "its loop does not run";

    // The rounds run for at most a few seconds: a starved machine makes fewer of them.
    constexpr int ROUNDS = 30000;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    int round = 0;
    bool lost = false;
    for (; round < ROUNDS && (round < 20 || std::chrono::steady_clock::now() < until); ++round) {
        run("t 1");
        for (int spin = round % 120; spin > 0; --spin) asm volatile("");
        smpc.write1(1, 0x1F, on, 0);
        if ((lost = !runs_free())) break;
    }
    if (!lost) {
        count();
        lost = !runs_free();
    }
    const bool stopped = !(vsr.load() & vsr::CPU_ACTIVE);
    EXPECT_FALSE(lost) << "the start of round " << round << " was lost" << (stopped ? ": stopped" : "")
                       << " with budget " << std::hex << ttc.load();
}

INSTANTIATE_TEST_SUITE_P(Cpus, StartRace,
                         ::testing::Values(StartCase{"Sound", true}, StartCase{"Slave", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
