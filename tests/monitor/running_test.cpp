// Register writes and exception entries the monitor makes while a processor's own loop
// runs on its thread: each is made by that thread, before its next step while it runs
// and at once while it waits, and none is lost to the loop.
#include <chrono>
#include <cstdio>
#include <future>
#include <string>
#include <thread>

#include "monitor_fixture.h"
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
    static bool until(bool (*cond)()) {
        for (int i = 0; i < 2000 && !cond(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return cond();
    }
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
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    auto r = std::async(std::launch::async, [] { return run("r pc 40"); });
    if (r.wait_for(std::chrono::seconds(2)) != std::future_status::ready) {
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
