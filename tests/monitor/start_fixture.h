// Starts that reach a running processor: the monitor's t and g, the SMPC's sound on (the
// 68000) and slave on (the slave SH-2). Each processor's reset vectors lead to loop A,
// which counts in one register; loop B, beside it, counts in another, so that a
// processor that took its reset is seen to have left B. Each loop is two steps a turn.
#pragma once
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "bus/ipl.h"
#include "monitor_fixture.h"
#include "smpc/smpc.h"
#include "support/loop_thread.h"

namespace start_fixture {

enum class Cpu : uint8_t { sound, master, slave };

struct CpuCase {
    const char* name;
    Cpu cpu;
};

inline void PrintTo(const CpuCase& c, std::ostream* os) { *os << c.name; }

inline std::string case_name(const ::testing::TestParamInfo<CpuCase>& info) { return info.param.name; }

class StartFixture : public MonitorTest {
protected:
    static constexpr uint32_t SOUND_PC = 0x1000, SOUND_SP = 0x8000;          // the 68000's own addresses
    static constexpr uint32_t SH_PC = 0x06000000, SH_SP = 0x0600F000;        // both SH-2s
    static constexpr uint32_t LOOP_B = 0x100;                                // loop B, after loop A

    void SetUp() override {
        MonitorTest::SetUp();
        con.capture_begin();
        smpc.init();
        con.capture_end();
        std::copy(ipl.mem, ipl.mem + 8, saved_vectors_);
        mem.write4ba(3, 0x05A00000, SOUND_SP);
        mem.write4ba(3, 0x05A00004, SOUND_PC);
        for (uint32_t b : {0u, LOOP_B}) {
            mem.write2ba(3, 0x05A00000 + SOUND_PC + b, b ? 0x5281 : 0x5280);  // ADDQ.L #1,D1 / D0
            mem.write2ba(3, 0x05A00000 + SOUND_PC + b + 2, 0x60FC);          // BRA.S back to it
            mem.write2ba(2, SH_PC + b, b ? 0x7201 : 0x7101);                 // ADD #1,R2 / R1
            mem.write2ba(2, SH_PC + b + 2, 0xAFFD);                          // BRA back to it
            mem.write2ba(2, SH_PC + b + 4, 0x0009);                          // NOP
        }
        for (int i = 0; i < 4; ++i) {
            ipl.mem[i] = uint8_t(SH_PC >> (24 - 8 * i));
            ipl.mem[4 + i] = uint8_t(SH_SP >> (24 - 8 * i));
        }
        sh2a.VSR.store(0x0200);  // breakpoints on, no device trace
        sh2b.VSR.store(0x0200);
    }
    void TearDown() override {
        loop_.reset();
        std::copy(saved_vectors_, saved_vectors_ + 8, ipl.mem);
        MonitorTest::TearDown();
    }

    // The processor of the case, its loop running on a thread of its own and selected
    // in the monitor.
    void start_loop(Cpu cpu) {
        cpu_ = cpu;
        void (*body)() = cpu == Cpu::sound    ? +[] { m68k.main_loop(); }
                         : cpu == Cpu::master ? +[] { sh2a.main_loop(); }
                                              : +[] { sh2b.main_loop(); };
        loop_.emplace(role(), body);
        run(cpu == Cpu::sound ? "c3" : cpu == Cpu::master ? "c1" : "c2");
    }
    int role() const { return cpu_ == Cpu::sound ? ROLE_MC68K : cpu_ == Cpu::master ? ROLE_SH2A : ROLE_SH2B; }
    std::atomic<uint16_t>& vsr() const { return cpu_ == Cpu::sound ? m68k.VSR : sh_().VSR; }
    std::atomic<uint32_t>& ttc() const { return cpu_ == Cpu::sound ? m68k.TTC : sh_().TTC; }
    RunSwitch& run_switch() const { return cpu_ == Cpu::sound ? m68k.run_switch : sh_().run_switch; }
    bool active() const { return vsr().load() & vsr::CPU_ACTIVE; }
    bool runs_free() const { return active() && ttc().load() == 0xFFFFFFFFu; }

    // Tells the loop that its words changed, as every writer does.
    void wake() {
        if (cpu_ == Cpu::sound)
            m68k.control_changed();
        else
            sh_().control_changed();
    }
    // Work on the processor's own thread: between two of its steps, or at once when stopped.
    template <class Work>
    void on_thread(Work&& work) {
        if (cpu_ == Cpu::sound)
            m68k.hand_over(work);
        else
            sh_().hand_over(work);
    }
    // Called on the processor's thread: its PC, and the steps made in loop A or B since
    // its counter was 0 (each turn is two steps; at the branch, one of them is made).
    uint32_t pc() const { return cpu_ == Cpu::sound ? m68k.PC : sh_().PC; }
    uint32_t loop_pc(uint32_t b) const { return (cpu_ == Cpu::sound ? SOUND_PC : SH_PC) + b; }
    uint32_t& counter(uint32_t b) const {
        if (cpu_ == Cpu::sound) return m68k.D[b ? 1 : 0];
        return sh_().R[b ? 2 : 1];
    }
    uint32_t steps_in(uint32_t b) const { return 2 * counter(b) - (pc() == loop_pc(b) + 2 ? 1 : 0); }
    // Called on the processor's thread: PC at the start of loop b, its counter 0.
    void enter(uint32_t b) const {
        counter(b) = 0;
        if (cpu_ == Cpu::sound)
            m68k.PC = loop_pc(b);
        else
            sh_().PC = loop_pc(b);
    }
    // The SMPC's command that starts the case's processor from its reset vectors.
    void switch_on() const { smpc.write1(1, 0x1F, cpu_ == Cpu::sound ? 0x06 : 0x02, 0); }

private:
    SH& sh_() const { return cpu_ == Cpu::master ? sh2a : sh2b; }

    Cpu cpu_ = Cpu::sound;
    std::optional<support::LoopThread> loop_;
    uint8_t saved_vectors_[8] = {};
};

}  // namespace start_fixture
