// Register writes, exception entries and register dumps the monitor makes while a
// processor's own loop runs on its thread: each is made by that thread, before its next
// step while it runs and at once while it waits, so none is lost to the loop and every
// dump shows the registers between two steps.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "bus/ipl.h"

#include "monitor_fixture.h"
#include "support/eventually.h"
#include "support/loop_thread.h"

namespace {

using support::LoopThread;
using support::read_on_thread;

std::string line(const char* format, uint32_t value) {
    char text[48];
    std::snprintf(text, sizeof text, format, unsigned(value));
    return text;
}

class RunningTest : public MonitorTest {
protected:
    // ADD #1,R1; BRA at; NOP: the master stays at `at` or `at` + 2 between its steps.
    static void sh_loop(uint32_t at) {
        mem.write2ba(1, at, 0x7101);
        mem.write2ba(1, at + 2, 0xAFFD);
        mem.write2ba(1, at + 4, 0x0009);
    }
    // ADDQ.L #1,D0; BRA.S back, at a 68000 address.
    static void m68k_loop(uint32_t at) {
        mem.write2ba(3, 0x05A00000 + at, 0x5280);
        mem.write2ba(3, 0x05A00000 + at + 2, 0x60FC);
    }
    static bool until(bool (*cond)()) { return support::eventually(cond); }
};

constexpr uint32_t SH_A = 0x06000100, SH_B = 0x06000200, SH_HANDLER = 0x06000300;

TEST_F(RunningTest, WritesIntoARunningShAreNeverLost) {
    sh_loop(SH_A);
    sh_loop(SH_B);
    sh_loop(SH_HANDLER);
    sh2a.PC = SH_A;
    sh2a.VBR = 0x06000000;
    sh2a.R[15] = 0x06004000;
    mem.write4ba(1, 0x06000010, SH_HANDLER);  // general illegal instruction
    mem.write4ba(1, 0x06000018, SH_HANDLER);  // slot illegal instruction
    LoopThread loop(ROLE_SH2A, [] { sh2a.main_loop(); });
    run("xm");
    run("g");
    for (int i = 0; i < 20; ++i) {
        const uint32_t to = i % 2 ? SH_A : SH_B;
        EXPECT_EQ(run(line("r pc %X", to)), "");
        const uint32_t pc = read_on_thread(sh2a, [] { return sh2a.PC; });
        EXPECT_TRUE(pc == to || pc == to + 2) << i << ": " << std::hex << pc;
        run("r r1 C0000000");
        EXPECT_GE(read_on_thread(sh2a, [] { return sh2a.R[1]; }), 0xC0000000u) << i;
        run(line("r gbr %X", i));
        EXPECT_EQ(read_on_thread(sh2a, [] { return sh2a.GBR; }), uint32_t(i));
    }
    EXPECT_EQ(run("i 4"), "");
    const uint32_t pc = read_on_thread(sh2a, [] { return sh2a.PC; });
    EXPECT_TRUE(pc == SH_HANDLER || pc == SH_HANDLER + 2) << std::hex << pc;
    EXPECT_EQ(read_on_thread(sh2a, [] { return sh2a.R[15]; }), 0x06003FF8u);
    const uint32_t saved = mem.read4ba(1, 0x06003FF8);
    EXPECT_TRUE(saved == SH_A || saved == SH_A + 2) << std::hex << saved;
    EXPECT_TRUE(sh2a.VSR.load() & vsr::CPU_ACTIVE);  // it runs on

    // Stopped, its loop waiting: the write is made at once.
    run("p1");
    ASSERT_TRUE(until([] { return !(sh2a.VSR.load() & vsr::CPU_ACTIVE); }));
    run("r pc 6000200");
    EXPECT_EQ(sh2a.PC, SH_B);
    run("i 6");
    EXPECT_EQ(sh2a.PC, SH_HANDLER);
    EXPECT_EQ(sh2a.R[15], 0x06003FF0u);
    EXPECT_EQ(mem.read4ba(1, 0x06003FF0), SH_B - 2);
}

TEST_F(RunningTest, WritesIntoARunning68000AreNeverLost) {
    m68k_loop(0x1000);
    m68k_loop(0x2000);
    m68k.PC = 0x1000;
    m68k.A[7] = 0x8000;  // supervisor state: A7 is the supervisor stack pointer
    LoopThread loop(ROLE_MC68K, [] { m68k.main_loop(); });
    run("c3");
    run("g");
    for (int i = 0; i < 20; ++i) {
        const uint32_t to = i % 2 ? 0x1000 : 0x2000;
        EXPECT_EQ(run(line("r pc %X", to)), "");
        const uint32_t pc = read_on_thread(m68k, [] { return m68k.PC; });
        EXPECT_TRUE(pc == to || pc == to + 2) << i << ": " << std::hex << pc;
        run("r d0 C0000000");
        EXPECT_GE(read_on_thread(m68k, [] { return m68k.D[0]; }), 0xC0000000u) << i;
        run(line("r ssp %X", 0x7000 + i));
        EXPECT_EQ(read_on_thread(m68k, [] { return m68k.A[7]; }), uint32_t(0x7000 + i));
        run(line("r usp %X", 0x6000 + i));
        EXPECT_EQ(read_on_thread(m68k, [] { return m68k.USP; }), uint32_t(0x6000 + i));
        run("r sr 2700");  // the loop's ADDQ changes the flags alone
        EXPECT_EQ(read_on_thread(m68k, [] { return uint16_t(m68k.SR & 0xFF00); }), 0x2700);
    }
    EXPECT_TRUE(m68k.VSR.load() & vsr::CPU_ACTIVE);  // it runs on

    // i 4 skips a word and stops the 68000 after one more step.
    EXPECT_EQ(run("i 4"), "");
    ASSERT_TRUE(until([] { return !(m68k.VSR.load() & vsr::CPU_ACTIVE); }));
    EXPECT_EQ(read_on_thread(m68k, [] { return m68k.TTC.load(); }), 0u);

    // Stopped, its loop waiting: at once.
    run("r pc 3000");
    EXPECT_EQ(m68k.PC, 0x3000u);
    run("r a8 1234");
    EXPECT_EQ(m68k.USP, 0x1234u);
}

TEST_F(RunningTest, ProgramCounterOfARunningDspIsNeverLost) {
    // Word 0: NOP, word 1: JMP 00; the same at 0x80.
    auto load = [](uint8_t at) {
        scu_dsp.pcp_write(0x8000u | at);
        scu_dsp.prdp_write(0x00000000);
        scu_dsp.prdp_write(0xD0000000u | at);
    };
    load(0x00);
    load(0x80);
    scu_dsp.pcp_write(0x8000u);
    scu_dsp.VSR = 0;  // no trace of every word
    LoopThread loop(ROLE_DSP1, [] { scu_dsp.main_loop(); });
    scu_dsp.pcp_write(SCU_DSP::PCP_EX);
    run("c4");
    for (int i = 0; i < 20; ++i) {
        const uint8_t to = i % 2 ? 0x00 : 0x80;
        EXPECT_EQ(run(line("r pc %X", to)), "");
        const uint8_t pc = read_on_thread(scu_dsp, [] { return scu_dsp.PC.load(); });
        EXPECT_TRUE(pc == to || pc == to + 1) << i << ": " << std::hex << unsigned(pc);
    }
    scu_dsp.pcp_write(0);  // execute bit off
    loop.stop();
}

// The hex number after `label` in a dump, or -1 when the label is missing.
long field(const std::string& dump, const char* label) {
    const size_t at = dump.find(label);
    if (at == std::string::npos) return -1;
    return std::strtol(dump.c_str() + at + std::strlen(label), nullptr, 16);
}

// A processor in a tight loop whose registers, between two of its steps, keep a rule
// that holds at no point inside a step; the dump of r (and of r with a name that is
// no register's, which falls back to it) must keep it every time.
struct DumpCase {
    const char* what;
    const char* select;  // the monitor command that selects the processor
    int role;
    void (*load)();      // program and registers, the processor stopped
    void (*loop)();      // its own loop
    void (*start)();     // sets it running
    void (*stop)();      // and stops it again
    bool (*stopped)();
    // Empty when the dump shows one step boundary, else what is wrong with it.
    std::string (*check)(const std::string& dump);
};

// SH-2: BRA to itself; NOP, at 0x400 (the boot ROM) for the master, in work RAM for the
// slave. The slot is made in the same step as its branch, so between steps PC is the
// branch's address, never the slot's.
constexpr uint32_t SH_SELF = 0x400, SLAVE_SELF = 0x06000400;

// 68000: MOVEQ #1,D4; MOVEQ #0,D4; BRA.S back, at 0x1000. Between steps D4 is 1
// exactly when PC is 0x1002; a dump read across several steps would mix them.
constexpr uint32_t M68K_LOOP = 0x1000;
constexpr uint16_t M68K_PROGRAM[] = {0x7801, 0x7800, 0x60FA};
// DSP: word 0 MVI #1,RX; word 1 MVI #0,RX; word 2 JMP 00. Between words RX is 1
// exactly when PC is 1; a dump read across several words would mix them.
constexpr uint32_t DSP_PROGRAM[] = {0x90000001, 0x90000000, 0xD0000000};

std::string expect_pc(const std::string& dump, const char* label, long pc) {
    const long got = field(dump, label);
    if (got == pc) return "";
    char text[64];
    std::snprintf(text, sizeof text, "PC %lX, not %lX", got, pc);
    return text;
}

const DumpCase dump_cases[] = {
    {"master", "c1", ROLE_SH2A,
     [] {
         const uint8_t words[4] = {0xAF, 0xFE, 0x00, 0x09};  // BRA to itself; NOP
         std::copy(words, words + 4, ipl.mem + SH_SELF);
         sh2a.PC = SH_SELF;
     },
     [] { sh2a.main_loop(); }, [] { mon.execute("g"); }, [] { mon.execute("p1"); },
     [] { return !(sh2a.VSR.load() & vsr::CPU_ACTIVE); },
     [](const std::string& dump) { return expect_pc(dump, "PC  =", SH_SELF); }},
    {"slave", "c2", ROLE_SH2B,
     [] {
         mem.write2ba(2, SLAVE_SELF, 0xAFFE);
         mem.write2ba(2, SLAVE_SELF + 2, 0x0009);
         sh2b.PC = SLAVE_SELF;
     },
     [] { sh2b.main_loop(); }, [] { mon.execute("g"); }, [] { mon.execute("p2"); },
     [] { return !(sh2b.VSR.load() & vsr::CPU_ACTIVE); },
     [](const std::string& dump) { return expect_pc(dump, "PC  =", SLAVE_SELF); }},
    {"68000", "c3", ROLE_MC68K,
     [] {
         for (uint32_t k = 0; k < 3; ++k) mem.write2ba(3, 0x05A00000 + M68K_LOOP + 2 * k, M68K_PROGRAM[k]);
         m68k.PC = M68K_LOOP;
     },
     [] { m68k.main_loop(); }, [] { mon.execute("g"); }, [] { mon.execute("p3"); },
     [] { return !(m68k.VSR.load() & vsr::CPU_ACTIVE); },
     [](const std::string& dump) -> std::string {
         const long pc = field(dump, "PC  =") - long(M68K_LOOP), d4 = field(dump, "D4  =");
         if (pc < 0 || pc > 4 || pc % 2 || (d4 == 1) != (pc == 2))
             return "PC offset " + std::to_string(pc) + " with D4 " + std::to_string(d4);
         return "";
     }},
    {"DSP", "c4", ROLE_DSP1,
     [] {
         scu_dsp.pcp_write(0x8000u);  // program RAM from word 0
         for (uint32_t w : DSP_PROGRAM) scu_dsp.prdp_write(w);
         scu_dsp.pcp_write(0x8000u);  // PC 0
         scu_dsp.RX = 0;
         scu_dsp.VSR = 0;  // no trace of every word
     },
     [] { scu_dsp.main_loop(); }, [] { scu_dsp.pcp_write(SCU_DSP::PCP_EX); }, [] { scu_dsp.pcp_write(0); },
     [] { return !(scu_dsp.PCP.load() & SCU_DSP::PCP_EX); },
     [](const std::string& dump) -> std::string {
         const long pc = field(dump, "PC="), rx = field(dump, "RX=");
         if (pc < 0 || pc > 2 || (rx == 1) != (pc == 1))
             return "PC " + std::to_string(pc) + " with RX " + std::to_string(rx);
         return "";
     }},
};

TEST_F(RunningTest, DumpOfARunningProcessorIsOneStepBoundary) {
    struct RomKept {  // the boot ROM's words that the master's case replaces
        uint8_t saved[4];
        RomKept() { std::copy(ipl.mem + SH_SELF, ipl.mem + SH_SELF + 4, saved); }
        ~RomKept() { std::copy(saved, saved + 4, ipl.mem + SH_SELF); }
    } rom;
    for (const DumpCase& c : dump_cases) {
        SCOPED_TRACE(c.what);
        fresh_machine();
        c.load();
        run(c.select);
        std::vector<std::string> running;
        std::string waiting;
        {
            LoopThread loop(c.role, c.loop);
            c.start();
            for (int i = 0; i < 40; ++i) {
                // The loop runs on its own between two commands, as between two typed lines.
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                running.push_back(run(i % 2 ? "r" : "r zz"));
                EXPECT_EQ(c.check(running.back()), "") << i << ":\n" << running.back();
            }
            // Stopped, its loop waiting: the dump is made at once.
            c.stop();
            ASSERT_TRUE(until(c.stopped));
            waiting = run("r");
            EXPECT_EQ(c.check(waiting), "") << waiting;
        }
        // The same text as with no loop at all, made on this thread; every dump made
        // while it ran was out whole when its command returned.
        EXPECT_EQ(run("r"), waiting);
        for (const std::string& dump : running)
            EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), std::count(waiting.begin(), waiting.end(), '\n'))
                << dump;
    }
}

// A traced NOP leaves its line open on the DSP's thread for the next word's trace; the
// dump of r, made between two words, comes out on lines of its own all the same.
TEST_F(RunningTest, DumpOfARunningTracedDspKeepsItsLinesWhole) {
    scu_dsp.pcp_write(0x8000u);
    scu_dsp.prdp_write(0x40000000);  // NOP
    scu_dsp.prdp_write(0xD0000000);  // JMP 00
    scu_dsp.pcp_write(0x8000u);
    scu_dsp.VSR = vsr::DISP_CODE;
    run("c4");
    constexpr int dumps = 20;
    con.capture_begin();
    {
        LoopThread loop(ROLE_DSP1, [] { scu_dsp.main_loop(); });
        scu_dsp.pcp_write(SCU_DSP::PCP_EX);
        for (int i = 0; i < dumps; ++i) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            mon.execute("r");
        }
        scu_dsp.pcp_write(0);
    }
    const std::string out = con.capture_end();
    int first = 0, second = 0, joined = 0;
    for (size_t at = 0; at < out.size();) {
        const size_t end = out.find('\n', at);
        const std::string line = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.rfind("AC=", 0) == 0) ++first;
        else if (line.rfind("P =", 0) == 0) ++second;
        else if (line.find("AC=") != std::string::npos || line.find("P =") != std::string::npos) {
            if (++joined == 1) ADD_FAILURE() << "a dump line joined to another: " << line;
        }
        at = end == std::string::npos ? out.size() : end + 1;
    }
    EXPECT_EQ(first, dumps);
    EXPECT_EQ(second, dumps);
    EXPECT_EQ(joined, 0);
}

TEST_F(RunningTest, ProgramCounterReachesADspInAnEndlessLoop) {
    // MVI 5,LOP; LPS; MVI 5,LOP; JMP 02: the repeated words reload LOP, so the loop
    // never runs down. At 0x40: END; MVI 1,LOP, which end the count.
    scu_dsp.pcp_write(0x8040u);
    for (uint32_t w : {0xF0000000u, 0xA8000001u}) scu_dsp.prdp_write(w);
    scu_dsp.pcp_write(0x8000u);
    for (uint32_t w : {0xA8000005u, 0xE8000000u, 0xA8000005u, 0xD0000002u}) scu_dsp.prdp_write(w);
    scu_dsp.VSR = 0;
    LoopThread loop(ROLE_DSP1, [] { scu_dsp.main_loop(); });
    scu_dsp.pcp_write(SCU_DSP::PCP_EX);
    run("c4");
    // Words 2 and 3 run only inside the loop.
    ASSERT_TRUE(until([] { return read_on_thread(scu_dsp, [] { return scu_dsp.PC.load(); }) >= 2; }));
    auto r = std::async(std::launch::async, [] { return run("r pc 40"); });
    if (r.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        loop.stop();  // the stop request ends the loop, and the write with it
        FAIL() << "r pc 40 did not return";
    }
    EXPECT_EQ(r.get(), "");
    ASSERT_TRUE(until([] { return read_on_thread(scu_dsp, [] { return scu_dsp.PC.load(); }) == 0x42; }));
    EXPECT_EQ(run("r"),
              "AC=00000000:00000000 RX=00000000 RY=00000000 CT=00:00:00:00 TOP=000 TSZCVI-X\n"
              "P =00000000:00000000 RA=00000000 WA=00000000 TN=00   PC=042 LOP=000 00000000\n");
    loop.stop();
}

}  // namespace
