// SMPC registers and commands.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "bus/ipl.h"
#include "frame/rti_fixture.h"
#include "support/eventually.h"
#include "support/loop_thread.h"

namespace {

constexpr uint16_t TRACE = 0x80;

class Smpc : public rtitest::Machine {
protected:
    void command(uint8_t code, uint16_t vsr = 0) { smpc.write1(1, 0x1F, code, vsr); }
    uint8_t oreg(int n) { return smpc.read1(1, 0x21 + 2 * n, 0); }
};

struct CommandCase {
    uint8_t code;
    const char* line;        // with the trace bit set
    uint32_t vcf_set, vcf_clear;
    uint32_t isr1_master, isr1_slave;
    bool handled;            // output register 31 and the status flag are written
};

class SmpcCommand : public Smpc, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(SmpcCommand, LineFlagsAndRequests) {
    const CommandCase& c = GetParam();
    sh2a.PC = 0x06004000;
    smpc.mem[SMPC::OREG + 31].store(0xEE);
    smpc.mem[SMPC::STATUS_FLAG].store(0x01);
    const uint32_t before = smpc.VCF.load();
    con.capture_begin();
    command(c.code, TRACE);
    EXPECT_EQ(con.capture_end(), c.line);
    EXPECT_EQ(smpc.VCF.load(), (before | c.vcf_set) & ~c.vcf_clear);
    EXPECT_EQ(sh2a.ISR1.load(), c.isr1_master);
    EXPECT_EQ(sh2b.ISR1.load(), c.isr1_slave);
    EXPECT_EQ(oreg(31), c.handled ? c.code : 0xEE);
    EXPECT_EQ(smpc.read1(1, 0x63, 0), c.handled ? 0x00 : 0x01);
    EXPECT_EQ(smpc.read1(1, 0x1F, 0), c.code);  // the command register keeps the code
    // No line without the trace bit.
    con.capture_begin();
    command(c.code, 0);
    EXPECT_EQ(con.capture_end(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SmpcCommand,
    ::testing::Values(
        CommandCase{0x00, "0x00 - Master SH2 ON\n", 0x1, 0, 0, 0, true},
        CommandCase{0x01, "0x01 - Master SH2 OFF\n", 0, 0x1, 0, 0, true},
        CommandCase{0x02, "0x02 - Slave SH2 ON\n", 0x2, 0, 0, 0, true},
        CommandCase{0x03, "0x03 - Slave SH2 OFF\n", 0, 0x2, 0, 0, true},
        CommandCase{0x06, "0x06 - Sound ON PC=06004000\n", 0x4, 0x10000, 0, 0, true},
        CommandCase{0x07, "0x07 - Sound OFF\n", 0x10000, 0x4, 0, 0, true},
        CommandCase{0x08, "0x08 - CD ON\n", 0x8, 0x40000000, 0, 0, true},
        CommandCase{0x09, "0x09 - CD OFF\n", 0x40000000, 0x8, 0, 0, true},
        CommandCase{0x0D, "0x0d - System Reset\n", 0x20000, 0, 0x80000000, 0, true},
        CommandCase{0x0E, "0x0e - Clock change 25MHz\n", 0, 0x400000, 0x1, 0, true},
        CommandCase{0x0F, "0x0f - Clock change 28MHz\n", 0x400000, 0, 0x1, 0, true},
        CommandCase{0x16, "0x16 - date/time set\n", 0x8000, 0, 0, 0, true},
        CommandCase{0x17, "0x17 - SMPC memory set\n", 0, 0, 0, 0, true},
        CommandCase{0x18, "0x18 - NMI request\n", 0x80000, 0, 0x1, 0x1, true},
        CommandCase{0x19, "0x19 - Hot reset enable\n", 0x4000, 0, 0, 0, true},
        CommandCase{0x1A, "0x1a - Hot reset disable\n", 0, 0x4000, 0, 0, true},
        CommandCase{0x04, "0x04 - Unknown\n", 0, 0, 0, 0, false},
        CommandCase{0x0A, "0x0A - Unknown\n", 0, 0, 0, 0, false},
        CommandCase{0x1B, "0x1B - Unknown\n", 0, 0, 0, 0, false},
        CommandCase{0xFF, "0xFF - Unknown\n", 0, 0, 0, 0, false}),
    [](const auto& info) {
        char name[8];
        std::snprintf(name, sizeof name, "c%02X", info.param.code);
        return std::string(name);
    });

TEST_F(Smpc, SlaveAndSoundCpuSwitched) {
    command(0x02);
    EXPECT_EQ(sh2b.TTC, 0xFFFFFFFFu);
    EXPECT_EQ(sh2b.VSR.load() & 0x4000, 0x4000);
    command(0x03);
    EXPECT_EQ(sh2b.VSR.load() & 0x4000, 0);
    EXPECT_EQ(sh2b.VSR.load(), 0x0290);  // other switches untouched

    command(0x06);
    EXPECT_EQ(m68k.TTC, 0xFFFFFFFFu);
    EXPECT_EQ(m68k.VSR.load() & 0x4000, 0x4000);
    command(0x07);
    EXPECT_EQ(m68k.VSR.load(), 0x0210);
}

// Sound off ends a running 68000's run (its registers as they stand), so that a new
// sound program can be loaded; sound on starts it again from its reset vectors.
TEST_F(Smpc, SoundOffStopsTheRunningSoundCpu) {
    mem.write4ba(3, 0x05A00000, 0x8000);  // initial stack pointer
    mem.write4ba(3, 0x05A00004, 0x1000);  // initial PC
    mem.write2ba(3, 0x05A01000, 0x5280);  // ADDQ.L #1,D0
    mem.write2ba(3, 0x05A01002, 0x60FC);  // BRA.S back to it
    con.capture_begin();
    m68k.init();
    con.capture_end();
    support::LoopThread loop(ROLE_MC68K, [] { m68k.main_loop(); });
    const auto d0 = [] { return support::read_on_thread(m68k, [] { return m68k.D[0]; }); };
    const auto counting = [&] {
        const uint32_t from = d0();
        for (int i = 0; i < 2000; ++i) {
            if (d0() > from + 1000) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        command(0x06);
        ASSERT_TRUE(counting());
        command(0x07);
        const uint32_t stopped_at = d0();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(d0(), stopped_at);
        EXPECT_EQ(m68k.VSR.load() & 0x4000, 0);
        EXPECT_EQ(m68k.TTC.load(), MC68K::TTC_FREE);  // the budget as it stood
    }
}

// ---- on and off in quick succession -------------------------------------------------

// The slave SH-2 and the 68000 as the SMPC switches them, each with its own loop on a
// thread of its own: at its reset vector a program that sets a mark (D1 or R2 = 1),
// then counts (D0 or R1) in a loop. Registers are read on the processor's own thread.
class SwitchedCpu {
public:
    struct Regs {
        uint32_t mark, count, sp, pc;
    };
    static constexpr uint32_t ELSEWHERE_SP = 0x1234;  // a stack pointer the reset must replace

    explicit SwitchedCpu(bool sound) : sound_(sound) {
        if (sound_) {
            mem.write4ba(3, 0x05A00000, SOUND_SP);
            mem.write4ba(3, 0x05A00004, SOUND_PC);
            mem.write2ba(3, 0x05A00000 + SOUND_PC, 0x7201);      // MOVEQ #1,D1
            mem.write2ba(3, 0x05A00000 + SOUND_PC + 2, 0x5280);  // ADDQ.L #1,D0
            mem.write2ba(3, 0x05A00000 + SOUND_PC + 4, 0x60FC);  // BRA.S back to it
            con.capture_begin();
            m68k.init();
            con.capture_end();
        } else {
            std::copy(ipl.mem, ipl.mem + 8, saved_vectors_);
            for (int i = 0; i < 4; ++i) {
                ipl.mem[i] = uint8_t(SLAVE_PC >> (24 - 8 * i));
                ipl.mem[4 + i] = uint8_t(SLAVE_SP >> (24 - 8 * i));
            }
            mem.write2ba(2, SLAVE_PC, 0xE201);      // MOV #1,R2
            mem.write2ba(2, SLAVE_PC + 2, 0x7101);  // ADD #1,R1
            mem.write2ba(2, SLAVE_PC + 4, 0xAFFD);  // BRA back to it
            mem.write2ba(2, SLAVE_PC + 6, 0x0009);  // NOP
            sh2b.VSR.store(0x0200);
        }
        begin_loop();
    }
    ~SwitchedCpu() {
        loop_.reset();
        if (!sound_) std::copy(saved_vectors_, saved_vectors_ + 8, ipl.mem);
    }

    uint8_t on() const { return sound_ ? 0x06 : 0x02; }
    uint8_t off() const { return sound_ ? 0x07 : 0x03; }
    uint32_t reset_sp() const { return sound_ ? SOUND_SP : SLAVE_SP; }
    uint32_t reset_pc() const { return sound_ ? SOUND_PC : SLAVE_PC; }

    // The processor's loop begins on its thread, or ends and its thread is joined.
    void begin_loop() {
        if (sound_) loop_.emplace(ROLE_MC68K, [] { m68k.main_loop(); });
        else loop_.emplace(ROLE_SH2B, [] { sh2b.main_loop(); });
    }
    void end_loop() { loop_.reset(); }

    Regs regs() {
        if (sound_) return support::read_on_thread(m68k, [] { return Regs{m68k.D[1], m68k.D[0], m68k.A[7], m68k.PC}; });
        return support::read_on_thread(sh2b, [] { return Regs{sh2b.R[2], sh2b.R[1], sh2b.R[15], sh2b.PC}; });
    }
    bool active() const { return (sound_ ? m68k.VSR : sh2b.VSR).load() & vsr::CPU_ACTIVE; }

    // Mark and stack pointer cleared, so that only a reset sets them again.
    void clear_mark() {
        if (sound_)
            m68k.hand_over([] { m68k.D[1] = 0, m68k.A[7] = ELSEWHERE_SP; });
        else
            sh2b.hand_over([] { sh2b.R[2] = 0, sh2b.R[15] = ELSEWHERE_SP; });
    }
    // Running in its counting loop or stopped, switched by hand (not through the SMPC).
    bool run_by_hand() {
        if (sound_) {
            m68k.hand_over([] { m68k.PC = SOUND_PC + 2, m68k.TTC.store(MC68K::TTC_FREE); });
            m68k.VSR.fetch_or(vsr::CPU_ACTIVE);
            m68k.control_changed();
        } else {
            sh2b.hand_over([] { sh2b.PC = SLAVE_PC + 2, sh2b.SR = 0xF0, sh2b.TTC.store(SH::TTC_FREE); });
            sh2b.VSR.fetch_or(vsr::CPU_ACTIVE);
            sh2b.control_changed();
        }
        return counting();
    }
    void stop_by_hand() {
        if (sound_) {
            m68k.VSR.fetch_and(uint16_t(~vsr::CPU_ACTIVE));
            m68k.control_changed();
        } else {
            sh2b.VSR.fetch_and(uint16_t(~vsr::CPU_ACTIVE));
            sh2b.control_changed();
        }
        settle();
    }
    // Work handed over before this call has been taken: the first read may be taken
    // just before a reset handed over with it, the second surely comes after.
    void settle() {
        regs();
        regs();
    }
    // Whether the count goes on (the deadline only ends a hang).
    bool counting() {
        const uint32_t from = regs().count;
        return support::eventually([&] { return regs().count - from > 100; });
    }

private:
    static constexpr uint32_t SOUND_SP = 0x8000, SOUND_PC = 0x1000;
    static constexpr uint32_t SLAVE_SP = 0x0600F000, SLAVE_PC = 0x06000000;
    bool sound_;
    uint8_t saved_vectors_[8] = {};
    std::optional<support::LoopThread> loop_;
};

struct OnOffCase {
    const char* name;
    bool sound;          // the 68000 (06, 07), or the slave SH-2 (02, 03)
    bool running;        // before the pair: running in its loop, or stopped
    bool on_first;       // on then off, or off then on
    int gap_us;          // between the two commands
};

void PrintTo(const OnOffCase& c, std::ostream* os) { *os << c.name; }

class SmpcOnOff : public Smpc, public ::testing::WithParamInterface<OnOffCase> {};

// The later command wins, whatever the processor was doing and however close the two
// commands come: after off it stays stopped (a reset that on handed over may be taken,
// the run switch stays off); after on it runs from its reset vector. Fifty times each
// (fewer on a starved machine).
TEST_P(SmpcOnOff, TheLaterCommandWins) {
    const OnOffCase& c = GetParam();
    SwitchedCpu cpu(c.sound);
    const uint8_t first = c.on_first ? cpu.on() : cpu.off(), second = c.on_first ? cpu.off() : cpu.on();
    // A round needs the processor's thread to get on several times, which a starved
    // machine grants a few times a second: the rounds stop after ten seconds.
    const auto stop_after = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int wrong = 0, round = 0;
    std::string first_wrong;
    for (; round < 50 && (round < 3 || std::chrono::steady_clock::now() < stop_after); ++round) {
        if (c.running)
            ASSERT_TRUE(cpu.run_by_hand()) << "round " << round;
        else
            cpu.stop_by_hand();
        cpu.clear_mark();
        command(first);
        if (c.gap_us) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(c.gap_us);
            while (std::chrono::steady_clock::now() < until) {
            }
        }
        command(second);
        cpu.settle();
        std::string fault;
        if (c.on_first) {  // off last: stopped, and it stays so
            const SwitchedCpu::Regs at = cpu.regs();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            const SwitchedCpu::Regs later = cpu.regs();
            if (cpu.active()) fault = "the run switch is on";
            else if (later.count != at.count || later.pc != at.pc) fault = "it still runs";
        } else {  // on last: running, from its reset vector
            if (!cpu.counting()) fault = "it does not run";
            else if (!cpu.active()) fault = "the run switch is off";
            else if (cpu.regs().mark != 1) fault = "it did not start at its reset vector";
            else if (cpu.regs().sp != cpu.reset_sp()) fault = "its stack pointer is not the reset one";
        }
        if (!fault.empty() && wrong++ == 0) first_wrong = "round " + std::to_string(round) + ": " + fault;
    }
    EXPECT_EQ(wrong, 0) << "of " << round << "; first " << first_wrong;
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, SmpcOnOff,
    ::testing::Values(
        OnOffCase{"SoundOnOffFromStopped", true, false, true, 0},
        OnOffCase{"SoundOnOffFromStoppedAfter50us", true, false, true, 50},
        OnOffCase{"SoundOnOffFromStoppedAfter1ms", true, false, true, 1000},
        OnOffCase{"SoundOnOffFromRunning", true, true, true, 0},
        OnOffCase{"SoundOnOffFromRunningAfter50us", true, true, true, 50},
        OnOffCase{"SoundOnOffFromRunningAfter1ms", true, true, true, 1000},
        OnOffCase{"SoundOffOnFromStopped", true, false, false, 0},
        OnOffCase{"SoundOffOnFromStoppedAfter50us", true, false, false, 50},
        OnOffCase{"SoundOffOnFromStoppedAfter1ms", true, false, false, 1000},
        OnOffCase{"SoundOffOnFromRunning", true, true, false, 0},
        OnOffCase{"SoundOffOnFromRunningAfter50us", true, true, false, 50},
        OnOffCase{"SoundOffOnFromRunningAfter1ms", true, true, false, 1000},
        OnOffCase{"SlaveOnOffFromStopped", false, false, true, 0},
        OnOffCase{"SlaveOnOffFromStoppedAfter50us", false, false, true, 50},
        OnOffCase{"SlaveOnOffFromRunning", false, true, true, 0},
        OnOffCase{"SlaveOffOnFromStopped", false, false, false, 0},
        OnOffCase{"SlaveOffOnFromRunning", false, true, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Sound on and slave on, sent without a pause from another thread while the
// processor's loop ends and begins again: a reset handed to the loop as it ends is
// taken by the loop before it is gone, one that finds no loop by the sender, never the
// two at once (the ThreadSanitizer build reports any overlap of their register writes).
// Once the sender is done, with no loop, the processor stands at its reset vector.
class SmpcOnAtLoopEnd : public Smpc, public ::testing::WithParamInterface<bool> {};

TEST_P(SmpcOnAtLoopEnd, ResetsSentAsTheLoopEndsAreTakenOneAtATime) {
    SwitchedCpu cpu(GetParam());
    std::atomic<bool> sending{true};
    std::atomic<int> sent{0};
    std::thread sender([&] {
        while (sending.load()) {
            command(cpu.on());
            ++sent;
        }
    });
    const auto more_sent = [&](int n) {
        const int from = sent.load();
        return support::eventually([&] { return sent.load() >= from + n; });
    };
    for (int round = 0; round < 20; ++round) {
        ASSERT_TRUE(more_sent(3)) << "round " << round;
        cpu.end_loop();
        ASSERT_TRUE(more_sent(3)) << "round " << round;
        cpu.begin_loop();
    }
    cpu.end_loop();
    ASSERT_TRUE(more_sent(2));
    sending.store(false);
    sender.join();
    const SwitchedCpu::Regs at = cpu.regs();  // no loop: read here
    EXPECT_EQ(at.pc, cpu.reset_pc());
    EXPECT_EQ(at.sp, cpu.reset_sp());
}

INSTANTIATE_TEST_SUITE_P(Cpus, SmpcOnAtLoopEnd, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Sound" : "Slave"); });

TEST_F(Smpc, SmpcMemorySetFromInputRegisters) {
    const uint8_t in[4] = {0x12, 0x34, 0x56, 0x78};
    for (int i = 0; i < 4; ++i) smpc.write1(1, 0x01 + 2 * i, in[i], 0);
    command(0x17);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(smpc.SMEM[i].load(), in[i]);
}

TEST_F(Smpc, InterruptBackSetsStateAndWantedBits) {
    struct { uint8_t i0, i1; uint32_t vsr; } cases[] = {
        {0x00, 0x00, 0x00000001}, {0x01, 0x00, 0x10000001}, {0x00, 0x08, 0x20000001},
        {0x80, 0xF8, 0x30000001}, {0x01, 0xF7, 0x10000001}};
    for (auto c : cases) {
        smpc.VSR = 0x20000002;  // a second interrupt-back replaces the pending one
        smpc.write1(1, 0x01, c.i0, 0);  // (a continue first: state 3)
        smpc.write1(1, 0x03, c.i1, 0);
        smpc.mem[SMPC::OREG + 31].store(0xEE);
        smpc.mem[SMPC::STATUS_FLAG].store(0x01);
        con.capture_begin();
        command(0x10, TRACE);
        char line[64];
        std::snprintf(line, sizeof line, "0x10 - Intrupt Back (%02X,%02X,00)\n", c.i0, c.i1);
        EXPECT_EQ(con.capture_end(), line);
        EXPECT_EQ(smpc.VSR.load(), c.vsr);
        EXPECT_EQ(oreg(31), 0xEE);  // left alone
        EXPECT_EQ(smpc.read1(1, 0x63, 0), 0x01);
    }
}

TEST_F(Smpc, ContinueOnlyFromStateTwoBreakFromAny) {
    struct { uint32_t before; uint8_t write; uint32_t after; } cases[] = {
        {0x20000002, 0x80, 0x20000003}, {0x20000002, 0x00, 0x20000003}, {0x20000001, 0x80, 0x20000001},
        {0x00000000, 0x80, 0x00000000}, {0x30000001, 0x40, 0x00000000}, {0x20000002, 0x40, 0x00000000},
        {0x20000003, 0x40, 0x00000000}};
    for (auto c : cases) {
        smpc.VSR = c.before;
        smpc.write1(1, 0x01, c.write, 0);
        EXPECT_EQ(smpc.VSR.load(), c.after) << std::hex << c.before << " " << int(c.write);
        EXPECT_EQ(smpc.read1(1, 0x01, 0), c.write);  // input register 0 stored
    }
    // Address 0x00 reaches input register 0 too, but is neither continue nor break.
    smpc.VSR = 0x20000002;
    smpc.write1(1, 0x00, 0x40, 0);
    EXPECT_EQ(smpc.VSR.load(), 0x20000002u);
}

TEST_F(Smpc, RegisterTraces) {
    struct { bool write; uint32_t addr; uint8_t data; const char* line; } cases[] = {
        {true, 0x63, 0x5A, "\tSMPC_STATUS_FLUG < 5A\n"},
        {false, 0x63, 0x5A, "\tSMPC_STATUS_FLUG > 5A\n"},
        {true, 0x79, 0x03, "\tSMPC_DDRA < 03\n"},
        {true, 0x7B, 0xFE, "\tSMPC_DDRB < FE\n"},
        {true, 0x7D, 0x11, "\tSMPC_IOSEL < 11\n"},
        {true, 0x7F, 0x22, "\tSMPC_EXLE < 22\n"},
        {true, 0x21, 0x33, "\tSMPC_unknown(21) < 33\n"},
        {false, 0x21, 0x33, ""},
        {false, 0x5E, 0x00, ""},
        {false, 0x61, 0x00, ""},
        {true, 0x03, 0x44, ""},
        {false, 0x03, 0x44, "\tSMPC_unknown(03) > 44\n"},
        {true, 0x65, 0x55, "\tSMPC_unknown(65) < 55\n"},
        {false, 0x65, 0x55, "\tSMPC_unknown(65) > 55\n"},
        {false, 0x20, 0x33, "\tSMPC_unknown(20) > 33\n"},  // the same entry as 0x21
    };
    for (auto c : cases) {
        con.capture_begin();
        if (c.write) smpc.write1(1, c.addr, c.data, TRACE);
        else EXPECT_EQ(smpc.read1(1, c.addr, TRACE), c.data) << std::hex << c.addr;
        EXPECT_EQ(con.capture_end(), c.line) << std::hex << c.addr;
    }
    con.capture_begin();
    smpc.write1(1, 0x21, 0x01, 0);
    smpc.read1(1, 0x65, 0);
    EXPECT_EQ(con.capture_end(), "");  // bit 7 clear: silent
}

TEST_F(Smpc, PortDataRegistersAndDirections) {
    smpc.write1(1, 0x75, 0x12, 0);
    EXPECT_EQ(smpc.read1(1, 0x75, 0), 0xFF);  // reads `test` whatever was written
    EXPECT_EQ(smpc.read1(1, 0x77, 0), 0xFF);
    smpc.write1(1, 0x79, 0xFF, 0);
    EXPECT_EQ(smpc.mem[SMPC::DDRA].load(), 1);
    smpc.write1(1, 0x75, 0x12, 0);
    EXPECT_EQ(smpc.mem[SMPC::PDR1].load(), 0x12);
    smpc.write1(1, 0x77, 0x34, 0);  // DDRB = 0: ignored
    EXPECT_EQ(smpc.mem[SMPC::PDR2].load(), 0xFF);
    smpc.write1(1, 0x7B, 0x01, 0);
    smpc.write1(1, 0x77, 0x34, 0);
    EXPECT_EQ(smpc.mem[SMPC::PDR2].load(), 0x34);
}

TEST_F(Smpc, EvenAddressReachesTheOddRegister) {
    smpc.write1(1, 0x2A, 0x77, 0);
    EXPECT_EQ(smpc.read1(1, 0x2B, 0), 0x77);
    smpc.write1(1, 0x1E, 0x19, 0);  // not the command register's address: no command
    EXPECT_EQ(smpc.VCF.load() & 0x4000, 0u);
}

}  // namespace
