// Set-up, the run loop on its thread, and interrupt acceptance.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "bus/ipl.h"
#include "sh2_fixture.h"
#include "smpc/smpc.h"

namespace {

using CoreTest = Sh2Fixture;

TEST_F(CoreTest, InitTakesResetVectorsAndStopsTheProcessor) {
    put32(0x06000000, 0);  // irrelevant: the vectors come from the boot ROM window
    sh2a.init(1);
    sh2b.init(2);
    EXPECT_EQ(sh2a.PC, mem.read4ba(1, 0));
    EXPECT_EQ(sh2a.R[15], mem.read4ba(1, 4));
    EXPECT_EQ(sh2a.VBR, 0u);
    EXPECT_EQ(sh2a.SR, 0xF0u);
    EXPECT_EQ(sh2a.VSR.load(), 0x0290);
    EXPECT_EQ(sh2a.CN, 1);
    EXPECT_EQ(sh2b.CN, 2);
    EXPECT_EQ(sh2a.BSC_BCR1, 0x02F0);
    EXPECT_EQ(sh2b.BSC_BCR1, 0x82F0);
    for (SH* s : {&sh2a, &sh2b}) {
        EXPECT_EQ(s->BSC_BCR2, 0x00FC);
        EXPECT_EQ(s->BSC_WCR, 0xAAFF);
        EXPECT_EQ(s->BSC_RTCSR.load(), 0x80);
        EXPECT_EQ(s->SCI_SSR, 0x84);
        EXPECT_EQ(s->cycle_time_count.load(), 0);
    }
}

TEST_F(CoreTest, ManualResetReadsAddressesEightAndTwelve) {
    sh.i_mr();
    EXPECT_EQ(sh.PC, mem.read4ba(1, 8));
    EXPECT_EQ(sh.R[15], mem.read4ba(1, 12));
    EXPECT_EQ(sh.SR, 0xF0u);
}

// The loop on its own thread. Registers are read only once the thread has ended: a
// processor that another thread switched off publishes nothing when it parks.
class LoopThreadTest : public Sh2Fixture {
protected:
    void TearDown() override {
        stop_loop(ROLE_SH2A, a);
        stop_loop(ROLE_SH2B, b);
        thread_reset_stops();
    }
    // Starts the loop of s on thread t with its run switch on; whether it then made a
    // thousand steps.
    static bool run_on_thread(SH& s, std::thread& t) {
        t = std::thread([&s] { s.main_loop(); });
        s.VSR.fetch_or(vsr::CPU_ACTIVE);
        s.control_changed();
        return wait_for([&s] { return s.cycle_time_count.load() > 1000; });
    }
    std::thread a, b;
};

TEST_F(LoopThreadTest, RunsWhileActiveAndResumesWhereItStopped) {
    code({0x7101, 0xAFFD, 0x0009});  // ADD #1,R1; BRA back; NOP
    EXPECT_TRUE(run_on_thread(sh2a, a));
    sh.VSR.fetch_and(uint16_t(~vsr::CPU_ACTIVE));
    sh.control_changed();
    const int64_t stopped = count_after_switch_off(sh, ROLE_SH2A, a);
    // The registers agree with the count (ADD and BRA+slot steps).
    EXPECT_EQ(uint64_t(stopped), 2ull * sh.R[1] - (sh.PC == BASE ? 0 : 1));

    thread_reset_stops();
    a = std::thread([] { sh2a.main_loop(); });
    sh.VSR.fetch_or(vsr::CPU_ACTIVE);  // started again (no wake: the loop polls the switch too)
    EXPECT_TRUE(wait_for([&] { return sh2a.cycle_time_count.load() > stopped + 1000; }));
    stop_loop(ROLE_SH2A, a);
    EXPECT_NE(sh.VSR.load() & vsr::CPU_ACTIVE, 0);
    EXPECT_EQ(uint64_t(sh.cycle_time_count.load()), 2ull * sh.R[1] - (sh.PC == BASE ? 0 : 1));
}

// An accepted race (tests/tsan.supp): the two processors share work RAM without a lock,
// as a user expects.

TEST_F(LoopThreadTest, RegisterDumpOfARunningProcessorComesOutWhole) {
    code({0x7101, 0xAFFD, 0x0009});  // ADD #1,R1; BRA back; NOP
    EXPECT_TRUE(run_on_thread(sh2a, a));
    con.capture_begin();
    sh.hand_over([&] { sh.stat(); });  // what r prints while the processor runs
    const std::string dump = con.capture_end();
    EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'), 6) << dump;
    EXPECT_EQ(dump.rfind("R0  =", 0), 0u) << dump;
    EXPECT_NE(dump.find("R15 =0600F000"), std::string::npos) << dump;
    EXPECT_NE(dump.find("VSR =4290\n"), std::string::npos) << dump;
}

TEST_F(LoopThreadTest, MasterAndSlaveShareWorkRam) {
    constexpr uint32_t SLAVE_CODE = BASE + 0x100, COUNTER = DATA, COPY = DATA + 0x10;
    code({0x6042, 0x2502, 0xAFFC, 0x0009});              // master: MOV.L @R4,R0; MOV.L R0,@R5; BRA back
    code({0x7101, 0x2412, 0xAFFC, 0x0009}, SLAVE_CODE);  // slave: ADD #1,R1; MOV.L R1,@R4; BRA back
    put32(COUNTER, 0);
    put32(COPY, 0);
    sh2a.R[4] = sh2b.R[4] = COUNTER;
    sh2a.R[5] = COPY;
    sh2b.PC = SLAVE_CODE;
    EXPECT_TRUE(run_on_thread(sh2b, b));
    EXPECT_TRUE(run_on_thread(sh2a, a));
    stop_loop(ROLE_SH2A, a);
    stop_loop(ROLE_SH2B, b);
    EXPECT_NE(get32(COUNTER), 0u);
    EXPECT_NE(get32(COPY), 0u) << "the master read what the slave wrote";
}

// The SMPC switches the slave on while it is stopped, then switches the running slave
// off and on again many times, from another thread.
// Each time the slave takes its reset on its own thread, before its next instruction,
// and starts over at its reset vector: a breakpoint there stops it (and publishes its
// registers) on its first pass. Between rounds the slave is sent back to a loop of its
// own elsewhere, with a stack pointer the reset must replace.
// Each round needs the slave's thread to get on twice, which a starved machine grants
// a few times a second: the rounds stop after ten seconds, and the test waits asleep
// once a short spin has not seen the slave, leaving the slave the time it needs.
TEST_F(LoopThreadTest, SlaveRestartedWhileRunningStartsAtItsResetVectorEachTime) {
    constexpr uint32_t RESET_PC = BASE, RESET_SP = STACK, ELSEWHERE = BASE + 0x100;
    uint8_t saved[8];
    std::copy(ipl.mem, ipl.mem + 8, saved);
    for (int i = 0; i < 4; ++i) {
        ipl.mem[i] = uint8_t(RESET_PC >> (24 - 8 * i));
        ipl.mem[4 + i] = uint8_t(RESET_SP >> (24 - 8 * i));
    }
    code({0xAFFE, 0x0009}, RESET_PC);  // BRA to itself; NOP
    code({0x7101, 0xAFFD, 0x0009}, ELSEWHERE);  // ADD #1,R1; BRA back; NOP
    con.capture_begin();
    smpc.init();
    SH& s = sh2b;
    s.VSR.store(0x0200);  // breakpoints on, device traces off
    s.BPL[0] = RESET_PC;
    b = std::thread([] { sh2b.main_loop(); });
    auto command = [](uint8_t code) { smpc.write1(1, 0x1F, code, 0); };
    auto parked = [&s] { return !(s.VSR.load(std::memory_order_acquire) & vsr::CPU_ACTIVE); };

    // A stopped slave takes the reset before its first instruction. (One step first,
    // so that its loop is surely waiting.)
    s.TTC = 1;
    s.VSR.fetch_or(vsr::CPU_ACTIVE);
    s.control_changed();
    EXPECT_TRUE(wait_for(parked));
    s.PC = ELSEWHERE;
    command(0x02);
    EXPECT_TRUE(wait_for(parked));
    EXPECT_EQ(s.PC, RESET_PC);
    EXPECT_EQ(s.R[15], RESET_SP);

    const auto wait_asleep = [](auto cond) {
        for (int spin = 0; spin < 1000; ++spin) {
            if (cond()) return true;
            std::this_thread::yield();
        }
        return support::eventually(cond);
    };
    const auto stop_after = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int wrong = 0, rounds = 0;
    bool stuck = false;
    for (; rounds < 2000 && wrong < 5 && (rounds < 10 || std::chrono::steady_clock::now() < stop_after); ++rounds) {
        // The slave is stopped (at its breakpoint, or not yet started): send it elsewhere.
        s.PC = ELSEWHERE;
        s.R[15] = 0x0600FFF0;
        s.SR = 0;
        const int64_t before = s.cycle_time_count.load();
        s.TTC = SH::TTC_FREE;
        s.VSR.fetch_or(vsr::CPU_ACTIVE);
        s.control_changed();
        if ((stuck = !wait_asleep([&] { return s.cycle_time_count.load() > before + 20; }))) break;
        command(0x03);  // slave off
        command(0x02);  // slave on: reset, budget, run switch
        if ((stuck = !wait_asleep(parked))) break;
        if (s.PC != RESET_PC || s.R[15] != RESET_SP || s.SR != 0xF0) ++wrong;
    }
    con.capture_end();
    std::copy(saved, saved + 8, ipl.mem);
    EXPECT_FALSE(stuck) << "the slave stopped being restarted in round " << rounds;
    EXPECT_EQ(wrong, 0) << "restarts that did not start at the reset vector, of " << rounds;
}

// ---- interrupt acceptance ------------------------------------------------------------

class InterruptTest : public Sh2Fixture {
protected:
    void SetUp() override {
        Sh2Fixture::SetUp();
        for (uint32_t v = 0; v < 0x80; ++v) put32(VEC + 4 * v, 0x06020000 + 4 * v);  // handler = vector
        put32(0x2C, 0);  // (boot ROM: not writable; the NMI vector reads as the ROM says)
        code({0x7101, 0x7101, 0x7101});
    }
    // Vector number whose handler the processor entered.
    uint32_t vector() const { return (sh.PC - 0x06020000) / 4; }
};

TEST_F(InterruptTest, AcceptedRequestStacksPcAndSrAndDropsTheInstruction) {
    sh.ti2 = 5;
    sh.DMAC_VCRDMA0 = 0x4500;
    sh.ISR1.store(1u << 17);
    sh.SR = 0x31;
    sh.VSR.store(0x4000);
    EXPECT_EQ(sh.run(1), 1u);
    EXPECT_EQ(sh.cycle_time_count.load(), 1);
    EXPECT_EQ(vector(), 0x45u);
    EXPECT_EQ(sh.R[1], 0u);
    EXPECT_EQ(sh.SR, 0x51u);
    EXPECT_EQ(sh.R[15], STACK - 8);
    EXPECT_EQ(get32(STACK - 8), BASE);
    EXPECT_EQ(get32(STACK - 4), 0x31u);
    EXPECT_EQ(sh.ISR1.load(), 0u);
    // RTE from the handler returns to the interrupted instruction with the old SR
    code({0x002B, 0x0009}, sh.PC);
    sh.step();
    EXPECT_EQ(sh.PC, BASE);
    EXPECT_EQ(sh.SR, 0x31u);
}

TEST_F(InterruptTest, NmiIsTakenAtMaskFifteenAndScuLevelFifteenWaits) {
    sh.SR = 0xF0;
    sh.ISR1.store(1);
    sh.ISR2.store(1);
    sh.step();
    EXPECT_EQ(sh.PC, mem.read4ba(1, 0x2C));
    EXPECT_EQ(sh.SR & 0xF0, 0xF0u);
    EXPECT_EQ(get32(STACK - 4), 0xF0u);
    EXPECT_EQ(sh.ISR1.load(), 0u);
    EXPECT_EQ(sh.ISR2.load(), 1u);
}

TEST_F(InterruptTest, ResetComesBeforeNmi) {
    sh.ISR1.store(0x80000001u);
    sh.step();
    EXPECT_EQ(sh.PC, mem.read4ba(1, 0));
    EXPECT_EQ(sh.SR, 0xF0u);
    EXPECT_EQ(sh.VBR, 0u);
    EXPECT_EQ(sh.ISR1.load(), 1u);
    sh.R[15] = STACK;
    sh.PC = BASE;
    sh.step();
    EXPECT_EQ(sh.ISR1.load(), 0u);
    EXPECT_EQ(get32(STACK - 8), BASE);
}

struct OrderCase {
    const char* name;
    int cpu;
    uint32_t isr1, isr2, isr3;
    uint32_t mask;
    uint32_t vector;     // taken vector, 0 = none
    uint32_t level;      // mask afterwards
    uint32_t isr1_after, isr2_after, isr3_after;
};

// On-chip set-up: ti2 (DMA) 8, ti6 (timer) 8, ti3 (divider) 15, ti1 0.
const OrderCase kOrder[] = {
    {"DMA channels tie: channel 0 first", 1, 3u << 17, 0, 0, 0, 0x45, 8, 1u << 18, 0, 0},
    {"on-chip beats SCU at the same level", 1, 1u << 17, 1u << 7, 0, 3, 0x45, 8, 0, 1u << 7, 0},
    {"SCU above on-chip", 1, 1u << 17, 1u << 6, 0, 3, 0x46, 9, 1u << 17, 0, 0},
    {"ISR2 bit 8 at mask 7", 1, 0, 1u << 8, 0, 7, 0x48, 8, 0, 0, 0},
    {"ISR3 bit 21", 1, 0, 0, 1u << 21, 0, 0x55, 4, 0, 0, 0},
    {"ISR3 bit 16 before ISR2 bit 9", 1, 0, 1u << 9, 1u << 16, 0, 0x50, 7, 0, 1u << 9, 0},
    {"ISR2 bit 0 before the on-chip scan", 1, 1u << 16, 1, 0, 0, 0x40, 15, 1u << 16, 0, 0},
    {"divider at level 15 when ISR2 bit 0 is masked", 1, 1u << 16, 1, 0, 15, 0, 15, 1u << 16, 1, 0},
    {"below the mask", 1, 1u << 17, 1u << 13, 1u << 31, 8, 0, 8, 1u << 17, 1u << 13, 1u << 31},
    {"level 0 source never taken", 1, 1u << 19, 0, 0, 0, 0, 0, 1u << 19, 0, 0},
    {"user break never taken", 1, 2, 0, 0, 0, 0, 0, 2, 0, 0},
    {"slave ignores ISR2 and ISR3", 2, 0, 1, 1u << 16, 0, 0, 0, 0, 1, 1u << 16},
    {"slave takes its on-chip request", 2, 1u << 26, 1, 0, 0, 0x47, 8, 0, 1, 0},
};

TEST_F(InterruptTest, FixedOrderMaskAndVector) {
    for (const OrderCase& c : kOrder) {
        SCOPED_TRACE(c.name);
        SH& s = c.cpu == 1 ? sh2a : sh2b;
        s.PC = BASE;
        s.R[15] = STACK;
        s.R[1] = 0;
        s.VBR = VEC;
        s.SR = c.mask << 4;
        s.ti2 = 8;
        s.ti6 = 8;
        s.ti3 = 15;
        s.ti1 = 0;
        s.DMAC_VCRDMA0 = 0x4500;
        s.DMAC_VCRDMA1 = 0x4600;
        s.DIVU_VCRDIV = 0x4400;
        s.INTC_VCRD = 0x4700;
        s.ISR1.store(c.isr1);
        s.ISR2.store(c.isr2);
        s.ISR3.store(c.isr3);
        s.step();
        if (c.vector) {
            EXPECT_EQ((s.PC - 0x06020000) / 4, c.vector);
            EXPECT_EQ(s.R[1], 0u);
        } else {
            EXPECT_EQ(s.PC, BASE + 2);
            EXPECT_EQ(s.R[1], 1u);
        }
        EXPECT_EQ((s.SR >> 4) & 15, c.level);
        EXPECT_EQ(s.ISR1.load(), c.isr1_after);
        EXPECT_EQ(s.ISR2.load(), c.isr2_after);
        EXPECT_EQ(s.ISR3.load(), c.isr3_after);
    }
}

// Each on-chip source alone: its own priority field gives the level and its own
// vector field (the high or low half of a shared register, bits 0-6) the vector.
TEST_F(InterruptTest, EachOnChipSourceTakesItsOwnLevelAndVectorFields) {
    struct Case {
        int bit;
        uint32_t vector, level;
    };
    const Case cases[] = {
        {16, 0x21, 5}, {17, 0x22, 4}, {18, 0x23, 4}, {19, 0x24, 3}, {20, 0x26, 7}, {21, 0x27, 7},
        {22, 0x28, 7}, {23, 0x29, 7}, {24, 0x2A, 6}, {25, 0x2B, 6}, {26, 0x2C, 6}, {27, 0x25, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        sh.PC = BASE;
        sh.R[15] = STACK;
        sh.VBR = VEC;
        sh.SR = 0;
        sh.ti0 = sh.ti4 = sh.ti5 = 15;  // fields of no on-chip source
        sh.ti1 = 3;
        sh.ti2 = 4;
        sh.ti3 = 5;
        sh.ti6 = 6;
        sh.ti7 = 7;
        sh.DIVU_VCRDIV = 0x2100;
        sh.DMAC_VCRDMA0 = 0x2200;
        sh.DMAC_VCRDMA1 = 0xA300;  // bit 15 is no part of the vector
        sh.INTC_VCRWDT = 0xA425;
        sh.INTC_VCRA = 0x2627;
        sh.INTC_VCRB = 0x2829;
        sh.INTC_VCRC = 0x2A2B;
        sh.INTC_VCRD = 0x2C00;
        sh.ISR1.store(1u << c.bit);
        sh.step();
        EXPECT_EQ(vector(), c.vector);
        EXPECT_EQ((sh.SR >> 4) & 15, c.level);
        EXPECT_EQ(sh.ISR1.load(), 0u);
    }
}

// A request pending from the start, masked (level 8 under mask 15) when the step
// begins; the branch or its slot lowers the mask to 0. Nothing is taken inside the
// step, neither between the branch and its slot nor between the slot and the target:
// the request waits, and is taken at the start of the next step, at the target.
TEST_F(InterruptTest, NoRequestIsTakenBetweenABranchAndItsSlot) {
    const uint32_t target = BASE + 0x24;
    struct Case {
        const char* name;
        uint16_t branch, slot;
        uint32_t r15;  // stack pointer before the step; it is STACK after it
    } cases[] = {
        // RTE pops the target and an SR with mask 0 before its slot runs.
        {"RTE lowers the mask before its slot", 0x002B, 0x0009, STACK - 8},
        // The slot itself lowers the mask.
        {"BRA with LDC R0,SR in its slot", 0xA010, 0x400E, STACK},
        {"JMP @R2 with LDC R0,SR in its slot", 0x422B, 0x400E, STACK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        code({c.branch, c.slot});
        code({0x0009, 0x0009}, target);
        put32(STACK - 8, target);  // the frame RTE pops
        put32(STACK - 4, 0x000);
        sh.PC = BASE;
        sh.R[15] = c.r15;
        sh.R[0] = 0;  // the SR that LDC loads
        sh.R[2] = target;
        sh.ti2 = 8;
        sh.DMAC_VCRDMA0 = 0x4500;
        sh.ISR1.store(1u << 17);
        sh.SR = 0xF0;
        sh.step();
        EXPECT_EQ(sh.PC, target);
        EXPECT_EQ(sh.SR & 0xF0, 0u);
        EXPECT_EQ(sh.ISR1.load(), 1u << 17);  // still pending
        EXPECT_EQ(sh.R[15], STACK);
        EXPECT_EQ(get32(STACK - 8), target);  // no frame stacked
        EXPECT_EQ(get32(STACK - 4), 0u);
        sh.step();  // taken at the start of the next step, at the branch target
        EXPECT_EQ(vector(), 0x45u);
        EXPECT_EQ(sh.ISR1.load(), 0u);
        EXPECT_EQ(sh.R[15], STACK - 8);
        EXPECT_EQ(get32(STACK - 8), target);
        EXPECT_EQ(sh.SR & 0xF0, 0x80u);
    }
}

}  // namespace
