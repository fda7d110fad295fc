// Processor control: selection, run switches, go and trace, breakpoints, listings,
// registers, switch toggles, the switch table and interrupt injection.
#include <chrono>
#include <thread>

#include "monitor_fixture.h"
#include "support/eventually.h"
#include "support/loop_thread.h"

namespace {

using CpuCmdTest = MonitorTest;

uint16_t vsr_of(int cn) {
    switch (cn) {
    case 1: return sh2a.VSR.load();
    case 2: return sh2b.VSR.load();
    case 3: return m68k.VSR.load();
    case 4: return scu_dsp.VSR.load();
    case 6: return rti.VSR.load();
    default: return 0;
    }
}
uint32_t ttc_of(int cn) {
    switch (cn) {
    case 1: return sh2a.TTC;
    case 2: return sh2b.TTC;
    case 3: return m68k.TTC.load();
    case 4: return scu_dsp.TTC.load();
    default: return 0;
    }
}

TEST_F(CpuCmdTest, SelectCpu) {
    const struct {
        const char* line;
        int ccn;
    } cases[] = {{"c2", 2}, {"c6", 6}, {"c3", 3}, {"c 2", 1}, {"c4", 4}, {"c7", 1}, {"c5", 5}, {"c", 1}, {"cx", 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.line), "") << c.line;
        EXPECT_EQ(mon.CCN, c.ccn) << c.line;
    }
}

TEST_F(CpuCmdTest, RunSwitchByDigit) {
    for (int n : {1, 2, 3, 4}) {
        const uint16_t before = vsr_of(n);
        run(numbered("p", n));
        EXPECT_EQ(vsr_of(n), before ^ 0x4000) << n;
        EXPECT_EQ(ttc_of(n), 1u) << n;
        run(numbered("p", n));
        EXPECT_EQ(vsr_of(n), before) << n;
    }
    run("c3");  // p names its target itself
    run("p1");
    EXPECT_EQ(sh2a.VSR.load() & 0x4000, 0x4000);
    EXPECT_EQ(m68k.VSR.load() & 0x4000, 0);
    rti.VSR = 0x4000;
    run("p6");
    EXPECT_EQ(rti.VSR.load(), 0);
    EXPECT_EQ(run("p5"), "");
    EXPECT_EQ(run("p9"), "unknown command p9 (? lists the commands)\n");
}

TEST_F(CpuCmdTest, GoAndTraceOnEachCpu) {
    struct Case {
        const char* line;
        uint32_t ttc;
    };
    const Case cases[] = {{"g", 0xFFFFFFFF}, {"t", 1}, {"t 0", 1}, {"t 10", 0x10}, {"t1234", 0x1234}};
    for (const Case& c : cases) {
        for (int n = 1; n <= 6; ++n) {
            fresh_machine();
            run(numbered("c", n));
            const uint16_t before = vsr_of(n);
            EXPECT_EQ(run(c.line), "");
            if (n <= 4) {
                EXPECT_EQ(ttc_of(n), c.ttc) << c.line << " cpu " << n;
                EXPECT_EQ(vsr_of(n), before | 0x4000) << c.line << " cpu " << n;
            } else {
                EXPECT_EQ(vsr_of(n), before) << c.line << " cpu " << n;
            }
        }
    }
}

TEST_F(CpuCmdTest, BreakpointSequence) {
    for (int n = 1; n <= 3; ++n) {
        run(numbered("c", n));
        EXPECT_EQ(run("bs 6000100"), "set break point No.0 = 06000100\n");
        EXPECT_EQ(run("bs 06000100"), "already exists break point\n");
        EXPECT_EQ(run("bs 6000200"), "set break point No.1 = 06000200\n");
        EXPECT_EQ(run("bs 6000300"), "break point list size is over\n");
        EXPECT_EQ(run("bl"), "No.00 = 06000100\nNo.01 = 06000200\n");
        EXPECT_EQ(run("bc 0"), "");
        EXPECT_EQ(run("bl"), "No.01 = 06000200\n");
        EXPECT_EQ(run("bs 0"), "already exists break point\n");  // 0 marks a free slot
        EXPECT_EQ(run("bs 6000300"), "set break point No.0 = 06000300\n");
        EXPECT_EQ(run("bc 2"), "no break point No.2: the slots are 0 and 1\n");
        EXPECT_EQ(run("bc"), "usage: bc 4X (nothing done)\n");
        EXPECT_EQ(run("bs"), "usage: bs 8X (nothing done)\n");
        EXPECT_EQ(run("bl"), "No.00 = 06000300\nNo.01 = 06000200\n");
    }
    EXPECT_EQ(sh2a.BPL[0], 0x06000300u);
    EXPECT_EQ(sh2b.BPL[1], 0x06000200u);
    EXPECT_EQ(m68k.BPL[0].load(), 0x06000300u);
    for (int n = 4; n <= 6; ++n) {  // no breakpoints there
        run(numbered("c", n));
        EXPECT_EQ(run("bs 100"), "");
        EXPECT_EQ(run("bc 0"), "");
        EXPECT_EQ(run("bl"), "");
    }
}

TEST_F(CpuCmdTest, ListingMovesCursor) {
    sh2a.TUC = 0x06000000;
    run("u");
    EXPECT_EQ(sh2a.TUC, 0x06000000u + 2 * 24);
    run("u 6001001 3");  // odd start: the even address below
    EXPECT_EQ(sh2a.TUC, 0x06001006u);
    run("u 6002000 0");  // lists nothing, still moves the cursor
    EXPECT_EQ(sh2a.TUC, 0x06002000u);
    run("c2");
    run("u 200 1");
    EXPECT_EQ(sh2b.TUC, 0x202u);
    EXPECT_EQ(sh2a.TUC, 0x06002000u);
}

TEST_F(CpuCmdTest, ListingOn68000AndDsp) {
    mem.write4ba(3, 0x05A00100, 0xA000F123);  // line A and line F: no instruction
    run("c3");
    EXPECT_EQ(run("u 5a00101 2"),
              "05A00100 A000                     ???\n"
              "05A00102 F123                     ???\n");
    EXPECT_EQ(m68k.TUC, 0x05A00104u);
    run("c4");
    EXPECT_EQ(run("u 10 2"), "SCU_DSP disassemble\nSCU_DSP disassemble\n");
    EXPECT_EQ(scu_dsp.TUC, 0x10u);
    run("c5");
    EXPECT_EQ(run("u 10 2"), "");
}

// ---- registers --------------------------------------------------------------------------

struct ShRegCase {
    const char* line;
    uint32_t SH::*field;
    uint32_t value;
};

TEST_F(CpuCmdTest, ShRegisterStore) {
    const ShRegCase cases[] = {
        {"r pr 6000010", &SH::PR, 0x06000010},  {"r sr f0", &SH::SR, 0xF0},
        {"r pc6000000", &SH::PC, 0x06000000},   {"r gbr 1234", &SH::GBR, 0x1234},
        {"r vbr 6000400", &SH::VBR, 0x06000400}, {"r mach ffffffff", &SH::MACH, 0xFFFFFFFF},
        {"r macl 5", &SH::MACL, 5},
    };
    for (int n = 1; n <= 2; ++n) {
        SH& sh = n == 1 ? sh2a : sh2b;
        run(numbered("c", n));
        for (const ShRegCase& c : cases) {
            EXPECT_EQ(run(c.line), "") << c.line;
            EXPECT_EQ(sh.*c.field, c.value) << c.line;
        }
        EXPECT_EQ(run("r r15 6000000"), "");
        EXPECT_EQ(sh.R[15], 0x06000000u);
        EXPECT_EQ(run("r  r0 1"), "");
        EXPECT_EQ(sh.R[0], 1u);
        run("r vsr 12345");
        EXPECT_EQ(sh.VSR.load(), 0x2345);
    }
    EXPECT_EQ(run("r r16 5"), "no register R16\n");
    EXPECT_EQ(run("r r65536 5"), "no register R65536\n");
    EXPECT_EQ(sh2b.R[0], 1u);
    // A named register with no value writes nothing, whatever the fields hold.
    EXPECT_EQ(run("r pc"), "usage: r pc 8X (nothing done)\n");
    EXPECT_EQ(sh2b.PC, 0x06000000u);
    EXPECT_EQ(run("r r3"), "usage: r rN 8X (nothing done)\n");
    EXPECT_EQ(run("r r3 "), "usage: r rN 8X (nothing done)\n");
    EXPECT_EQ(run("r r1x 1"), "usage: r rN 8X (nothing done)\n");
    EXPECT_EQ(sh2b.R[1], 0u);
    // Names are in lower case: any other shows the dump.
    con.capture_begin();
    sh2b.stat();
    const std::string dump = con.capture_end();
    EXPECT_EQ(run("r R16 1"), dump);
}

TEST_F(CpuCmdTest, M68kRegisterStore) {
    run("c3");
    run("r d7 12345678");
    EXPECT_EQ(m68k.D[7], 0x12345678u);
    run("r a 3 100");
    EXPECT_EQ(m68k.A[3], 0x100u);
    run("r a8 200");  // the USP field
    EXPECT_EQ(m68k.USP, 0x200u);
    run("r sr 12700");
    EXPECT_EQ(m68k.SR, 0x2700);
    run("r pc 5a00000");
    EXPECT_EQ(m68k.PC, 0x05A00000u);
    run("r vsr 4210");
    EXPECT_EQ(m68k.VSR.load(), 0x4210);
    EXPECT_EQ(run("r d8 1"), "no register D8\n");
    EXPECT_EQ(run("r a9 1"), "no register A9\n");
    EXPECT_EQ(run("r d1x 1"), "usage: r dN 8X (nothing done)\n");
    EXPECT_EQ(run("r ax 1"), "usage: r aN 8X (nothing done)\n");

    // Supervisor state: A7 is the supervisor stack pointer.
    m68k.SR = 0x2000;
    run("r usp 1000");
    run("r ssp 2000");
    EXPECT_EQ(m68k.USP, 0x1000u);
    EXPECT_EQ(m68k.A[7], 0x2000u);
    // User state: A7 is the user stack pointer.
    m68k.SR = 0x0000;
    run("r usp 3000");
    run("r ssp 4000");
    EXPECT_EQ(m68k.A[7], 0x3000u);
    EXPECT_EQ(m68k.SSP, 0x4000u);
    EXPECT_EQ(run("r usp"), "usage: r usp 8X (nothing done)\n");
    EXPECT_EQ(m68k.A[7], 0x3000u);
}

TEST_F(CpuCmdTest, DspRegisterStoreAndDump) {
    run("c4");
    run("r pc 1ff");
    EXPECT_EQ(scu_dsp.PC.load(), 0xFF);
    run("r vsr 30");
    EXPECT_EQ(scu_dsp.VSR.load(), 0x30);
    con.capture_begin();
    scu_dsp.stat();
    const std::string dump = con.capture_end();
    EXPECT_FALSE(dump.empty());
    EXPECT_EQ(run("r"), dump);
    EXPECT_EQ(run("r xyz"), dump);
    for (int n : {5, 6}) {
        run(numbered("c", n));
        EXPECT_EQ(run("r pc 5"), "");
        EXPECT_EQ(run("r"), "");
    }
    EXPECT_EQ(scu_dsp.PC.load(), 0xFF);
}

// ---- switches -----------------------------------------------------------------------------

TEST_F(CpuCmdTest, SwitchToggles) {
    const struct {
        char letter;
        uint16_t mask;
        int last_cpu;
    } rows[] = {{'b', 0x200, 3}, {'d', 0x20, 4}, {'i', 0x10, 3}, {'j', 0x40, 3}, {'m', 0x80, 4}, {'r', 0x100, 4}};
    for (const auto& row : rows) {
        for (int n = 1; n <= 6; ++n) {
            run(numbered("c", n));
            const uint16_t before = vsr_of(n);
            EXPECT_EQ(run(std::string("x") + row.letter), "");
            const bool acts = n <= row.last_cpu || (n == 6 && row.letter == 'm');
            EXPECT_EQ(vsr_of(n), acts ? uint16_t(before ^ row.mask) : before) << row.letter << n;
        }
    }
}

// The 68000's loop runs freely under the switch word it last looked at: every command
// that writes the word tells the loop, which looks again before its next step.
TEST_F(CpuCmdTest, M68kSwitchWritesRaiseTheLoopsAttention) {
    run("c3");
    for (const char* line : {"xb", "xd", "xi", "xj", "xm", "xr", "r vsr 210"}) {
        m68k.attention = 0;
        run(line);
        EXPECT_TRUE(m68k.attention.load() & MC68K::LOOK) << line;
    }
}

TEST_F(CpuCmdTest, BreakpointSwitchedOnDuringAFreeRunStopsTheLoop) {
    for (uint32_t a = 0x1000; uint16_t w : {0x5280, 0x60FC}) {  // ADDQ.L #1,D0; BRA back to it
        mem.write2ba(3, 0x05A00000 + a, w);
        a += 2;
    }
    run("c3");
    m68k.PC = 0x1000;
    m68k.A[7] = 0x8000;
    m68k.BPL[0] = 0x1002;
    m68k.VSR = 0x4000;  // running, breakpoints off
    m68k.TTC = MC68K::TTC_FREE;
    std::atomic<int> result{-1};
    std::thread loop([&result] { result = m68k.run() ? 1 : 0; });
    // Time for the run to get going; on a slow start the switch comes before it, which
    // ends the same way.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    run("xb");
    if (!support::eventually([&result] { return result.load() >= 0; })) thread_request_stop(ROLE_MC68K);
    loop.join();
    EXPECT_EQ(result.load(), 1);  // ended by the breakpoint, not by the stop request
    EXPECT_EQ(m68k.PC, 0x1002u);
    EXPECT_EQ(m68k.TTC.load(), 0u);
    EXPECT_FALSE(m68k.VSR.load() & 0x4000);
}

// A master running free on its own thread takes a switch the monitor turns, and a run
// switch cleared by `r vsr`, before its next steps: the count read once the command is
// done is the count of the stop. It is published without ordering, so the reading may
// lag the loop by a few steps; a loop that missed the change would run on by millions.
TEST_F(CpuCmdTest, SwitchesTurnedWhileAnShRunsTakeEffectAtOnce) {
    constexpr uint32_t LOOP = 0x06000100;
    mem.write2ba(1, LOOP, 0x7101);      // ADD #1,R1
    mem.write2ba(1, LOOP + 2, 0xAFFD);  // BRA LOOP
    mem.write2ba(1, LOOP + 4, 0x0009);  // NOP
    sh2a.PC = LOOP;
    const auto until = [](auto cond) { return support::eventually(cond); };
    const auto count = [] { return sh2a.cycle_time_count.load(); };
    const auto runs_on_from = [&](int64_t from) { return until([&] { return count() > from + 10'000; }); };
    support::LoopThread loop(ROLE_SH2A, [] { sh2a.main_loop(); });

    // xb: the breakpoint the switch held off is met on the next pass.
    run("xb");
    run("bs 6000102");
    run("g");
    ASSERT_TRUE(runs_on_from(0));
    run("xb");
    const int64_t at_toggle = count();
    EXPECT_TRUE(until([] { return !(sh2a.VSR.load(std::memory_order_acquire) & 0x4000); }));
    EXPECT_LE(count(), at_toggle + 16);
    EXPECT_EQ(sh2a.PC, LOOP + 2);

    // r vsr without the run switch: the loop stops.
    run("bc 0");
    run("g");
    EXPECT_TRUE(runs_on_from(count()));
    run("r vsr 0290");
    const int64_t at_clear = count();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // time for steps that must not come
    loop.stop();
    EXPECT_LE(count(), at_clear + 16);
    EXPECT_EQ(sh2a.VSR.load(), 0x0290);
}

TEST_F(CpuCmdTest, SwitchTable) {
    sh2a.VSR = 0x4290;
    sh2b.VSR = 0x0200;
    m68k.VSR = 0x0310;
    scu_dsp.VSR = 0x4030;
    rti.VSR = 0x4080;
    EXPECT_EQ(run("!"),
              "\t\t\t\tSH2A\tSH2B\tMC68K\tDSP1\tDSP2\tRTI\n"
              "xb\tBreak Point\t\t1\t1\t1\t0\t0\n"
              "xr\tDisp Registers\t\t0\t0\t1\t0\t0\n"
              "xm\tDisp MemErr,DevAccess\t1\t0\t0\t0\t0\t1\n"
              "xj\tDisp Code about jump\t0\t0\t0\t0\t0\n"
              "xd\tDisp Code\t\t0\t0\t0\t1\t0\n"
              "xi\tInterrupt Accept\t1\t0\t1\t1\t0\n"
              "\tCPU Active\t\t1\t0\t0\t1\t0\t1\n");
}

// ---- interrupts and exceptions ----------------------------------------------------------------

struct IrqCase {
    int cpu;
    const char* line;
    int word;  // 1 ISR1, 2 ISR2, 3 ISR3
    uint32_t bits;
};

TEST_F(CpuCmdTest, InterruptRequests) {
    const IrqCase cases[] = {
        {1, "i b", 1, 0x1},          {1, "i c", 1, 0x2},          {1, "i 40", 2, 0x1},
        {1, "i 140", 2, 0x1},        {1, "i 4d", 2, 1u << 13},    {1, "i 50", 3, 1u << 16},
        {1, "i 5f", 3, 1u << 31},    {1, "i 60", 1, 1u << 20},    {1, "i 63", 1, 1u << 23},
        {1, "i 64", 1, 1u << 24},    {1, "i 66", 1, 1u << 26},    {1, "i 68", 1, 1u << 19},
        {1, "i 69", 1, 1u << 27},    {1, "i 6c", 1, 1u << 17},    {1, "i 6d", 1, 1u << 18},
        {1, "i 6e", 1, 1u << 16},    {2, "i b", 1, 0x1},          {2, "i 60", 1, 1u << 20},
        {2, "i 6e", 1, 1u << 16},    {3, "i b", 1, 0x1},
    };
    for (const IrqCase& c : cases) {
        fresh_machine();
        run(numbered("c", c.cpu));
        EXPECT_EQ(run(c.line), "") << c.line;
        if (c.cpu == 3) {
            EXPECT_EQ(m68k.ISR1.load(), c.bits) << c.line;
        } else {
            SH& sh = c.cpu == 1 ? sh2a : sh2b;
            const uint32_t got[4] = {0, sh.ISR1.load(), sh.ISR2.load(), sh.ISR3.load()};
            for (int w = 1; w <= 3; ++w) EXPECT_EQ(got[w], w == c.word ? c.bits : 0u) << c.line << " ISR" << w;
        }
    }
}

TEST_F(CpuCmdTest, InterruptNumbersWithoutRow) {
    EXPECT_EQ(run("i 4f"), "i 4F: no such interrupt or exception on SH2A\n");
    EXPECT_EQ(run("i 67"), "i 67: no such interrupt or exception on SH2A\n");
    run("c2");
    EXPECT_EQ(run("i 40"), "i 40: no such interrupt or exception on SH2B\n");
    EXPECT_EQ(run("i 50"), "i 50: no such interrupt or exception on SH2B\n");
    run("c3");
    EXPECT_EQ(run("i 6"), "i 06: no such interrupt or exception on M68K\n");
    EXPECT_EQ(run("i"), "usage: i 2X (nothing done)\n");
    run("c4");
    EXPECT_EQ(run("i b"), "");
    EXPECT_EQ(sh2a.ISR1.load() | sh2a.ISR2.load() | sh2a.ISR3.load() | sh2b.ISR1.load() | sh2b.ISR2.load() |
                  sh2b.ISR3.load() | m68k.ISR1.load(),
              0u);
}

// The exception entries stack PC and SR through the page table and load the vector.
class ShEntryTest : public MonitorTest {
protected:
    // The master at 0x06000100 with its stack, and the vectors of the four entries.
    void fresh_machine() override {
        MonitorTest::fresh_machine();
        sh2a.VBR = 0x06000000;
        sh2a.R[15] = 0x06004000;
        sh2a.PC = 0x06000100;
        sh2a.SR = 0xF0;
        for (uint32_t off : {0x10u, 0x18u, 0x24u, 0x28u}) mem.write4ba(1, 0x06000000 + off, 0x06001000 + off);
    }
};

TEST_F(ShEntryTest, EntriesRunAtOnceOnStoppedProcessor) {
    const struct {
        const char* line;
        uint32_t vector, saved_pc;
    } cases[] = {{"i 4", 0x10, 0x06000100}, {"i 6", 0x18, 0x060000FE}, {"i 9", 0x24, 0x06000102},
                 {"i a", 0x28, 0x06000102}};
    for (const auto& c : cases) {
        fresh_machine();
        EXPECT_EQ(run(c.line), "");
        EXPECT_EQ(sh2a.PC, 0x06001000u + c.vector) << c.line;
        EXPECT_EQ(sh2a.R[15], 0x06003FF8u) << c.line;
        EXPECT_EQ(mem.read4ba(1, 0x06003FF8), c.saved_pc) << c.line;
        EXPECT_EQ(mem.read4ba(1, 0x06003FFC), 0xF0u) << c.line;
    }
}

TEST_F(CpuCmdTest, M68kEntries) {
    m68k.PC = 0x100;
    mem.write2ba(3, 0x05A00100, 0x4AFC);
    m68k.VSR = 0x0230;
    run("c3");
    EXPECT_EQ(run("i 4"), "4AFC                     General Invalid Code\n");
    EXPECT_EQ(m68k.PC, 0x102u);
    EXPECT_EQ(m68k.TTC.load(), 1u);
    EXPECT_EQ(run("i 9"), "Cpu Address Error\n");
}

}  // namespace
