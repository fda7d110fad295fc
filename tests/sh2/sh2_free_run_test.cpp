// The free-running loop: it keeps the page of the code it runs between fetches and
// looks at nothing but its bound, which attention lowers, between steps. The page
// must be given up when the page table changes and when the code leaves it, the bytes
// must be read again at every fetch, and a request raised by the processor's own step
// must be taken at the next step as the single step takes it.
#include <thread>

#include "sh2_fixture.h"

namespace {

constexpr uint16_t NOP = 0x0009;
constexpr uint16_t ADD1_R1 = 0x7101;  // ADD #1,R1
constexpr uint16_t ADD2_R2 = 0x7202;  // ADD #2,R2
constexpr uint16_t ADD5_R1 = 0x7105;  // ADD #5,R1
constexpr uint16_t ADD7_R2 = 0x7207;  // ADD #7,R2
constexpr uint16_t ADD1_R3 = 0x7301;  // ADD #1,R3
constexpr uint16_t BRA_SELF = 0xAFFE;  // BRA to itself
constexpr uint16_t JMP_R3 = 0x432B;    // JMP @R3
constexpr uint16_t MOVW_R0_R4 = 0x2401;  // MOV.W R0,@R4
constexpr uint16_t MOVW_R0_R5 = 0x2501;  // MOV.W R0,@R5
constexpr uint16_t LDC_R6_SR = 0x460E;   // LDC R6,SR

class FreeRunTest : public Sh2Fixture {
protected:
    void fresh_machine() override {
        Sh2Fixture::fresh_machine();
        sh.VSR.store(vsr::CPU_ACTIVE);  // every switch off: the loop runs free from its second step
    }
    void TearDown() override {
        stop_loop(ROLE_SH2A, loop);
        thread_reset_stops();
    }
    std::thread loop;
};

// The last word of high work RAM's last page and the first word of the next page,
// which is a repeat of the block's first page: the two are not next to each other in
// host memory.
constexpr uint32_t LAST_WORD = 0x060FFFFE;
constexpr uint32_t NEXT_PAGE = 0x06100000;  // repeats BASE

TEST_F(FreeRunTest, CodeRunsOnIntoTheNextPageThroughItsOwnEntry) {
    code({ADD1_R1, ADD1_R1, ADD1_R1}, LAST_WORD - 4);
    code({ADD2_R2, BRA_SELF, NOP}, BASE);
    sh.PC = LAST_WORD - 4;
    EXPECT_EQ(sh.run(5), 5u);
    EXPECT_EQ(sh.R[1], 3u);
    EXPECT_EQ(sh.R[2], 2u);
    EXPECT_EQ(sh.PC, NEXT_PAGE + 2);
}

TEST_F(FreeRunTest, ACodeWordAcrossAPageEndTakesEachByteFromItsOwnPage) {
    // JMP to the page's last byte: the word there is 0x71 from that page and 0x05 from
    // the first byte of the next one, ADD #5,R1.
    mem.write1(1, LAST_WORD + 1, uint8_t(ADD5_R1 >> 8));
    mem.write1(1, BASE, uint8_t(ADD5_R1));
    code({JMP_R3, NOP}, BASE + 0x100);
    sh.PC = BASE + 0x100;
    sh.R[3] = LAST_WORD + 1;
    EXPECT_EQ(sh.run(2), 2u);
    EXPECT_EQ(sh.R[1], 5u);
}

TEST_F(FreeRunTest, CodeThatRewritesAnInstructionOfItsPageRunsTheNewOne) {
    // The first word runs once, is rewritten by the second, and runs again as written.
    code({ADD1_R1, MOVW_R0_R4, 0xAFFC /* BRA BASE */, NOP});
    sh.R[0] = ADD7_R2;
    sh.R[4] = BASE;
    EXPECT_EQ(sh.run(7), 7u);
    EXPECT_EQ(sh.R[1], 1u);
    EXPECT_EQ(sh.R[2], 14u);
}

TEST_F(FreeRunTest, ARunningLoopLeavesItsCodePageWhenThePageTableChanges) {
    // The code runs on an extra page; another thread puts a new, zeroed page in its place.
    // The loop must fetch from the new page: its zero code is illegal, and the entry's
    // handler counts in R3. Kept on the old page, the loop would count in R1 forever.
    constexpr uint32_t EXTRA = 0xA0000000;
    ASSERT_EQ(mem.mnew(EXTRA >> 16), 1);
    code({ADD1_R1, 0xAFFD /* BRA back to the ADD */, NOP}, EXTRA);
    put32(VEC + 0x10, BASE + 0x200);  // general illegal instruction
    code({ADD1_R3, 0xAFFD, NOP}, BASE + 0x200);
    sh.PC = EXTRA;
    sh.TTC = SH::TTC_FREE;
    loop = std::thread([this] { sh.main_loop(); });
    sh.control_changed();
    ASSERT_TRUE(wait_for([this] { return sh.cycle_time_count.load() > 10'000; }));
    ASSERT_EQ(mem.mnew(EXTRA >> 16), 1);
    const int64_t changed = sh.cycle_time_count.load();
    EXPECT_TRUE(wait_for([&] { return sh.cycle_time_count.load() > changed + 10'000; }));
    stop_loop(ROLE_SH2A, loop);
    EXPECT_GT(sh.R[3], 0u) << "the loop kept running the page that was taken out";
}

// A request that an instruction of the processor raises (here the master's write that
// latches its timer's input capture) is taken at the next step, as the single step
// takes it: the instruction after the write does not run.
class FreeRunRequestTest : public FreeRunTest {
protected:
    void fresh_machine() override {
        FreeRunTest::fresh_machine();
        for (uint32_t v = 0; v < 0x80; ++v) put32(VEC + 4 * v, 0x06020000 + 4 * v);  // handler = vector
        sh.FRT_TIER = 0x80;      // input capture interrupt enabled
        sh.ti6 = 5;              // at level 5
        sh.INTC_VCRC = 0x4500;   // through vector 0x45
        sh.R[5] = 0x01800000;    // the master's input capture latch
    }
    uint32_t handler() const { return 0x06020000 + 4 * 0x45; }
};

TEST_F(FreeRunRequestTest, ARequestRaisedByAStepIsTakenAtTheNextStep) {
    code({NOP, MOVW_R0_R5, ADD1_R1, ADD1_R1});
    EXPECT_EQ(sh.run(3), 3u);
    EXPECT_EQ(sh.PC, handler());
    EXPECT_EQ(sh.R[1], 0u);
    EXPECT_EQ(get32(STACK - 8), BASE + 4);
    EXPECT_EQ(sh.cycle_time_count.load(), 3);
    EXPECT_EQ(sh.ISR1.load(), 0u);
}

TEST_F(FreeRunRequestTest, AMaskedRequestIsTakenAtTheStepAfterTheMaskIsLowered) {
    sh.SR = 0xF0;
    sh.R[6] = 0;
    code({NOP, MOVW_R0_R5, ADD1_R1, LDC_R6_SR, ADD1_R1, ADD1_R1});
    EXPECT_EQ(sh.run(5), 5u);
    EXPECT_EQ(sh.PC, handler());
    EXPECT_EQ(sh.R[1], 1u);  // the ADD under the mask ran, the one after LDC did not
    EXPECT_EQ(get32(STACK - 8), BASE + 8);
    EXPECT_EQ(sh.ISR1.load(), 0u);
}

}  // namespace
