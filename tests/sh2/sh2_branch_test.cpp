// Branches, delay slots and the step count.
#include <vector>

#include "sh2_fixture.h"

namespace {

using BranchTest = Sh2Fixture;

TEST_F(BranchTest, BsrAndRtsReturnAfterTheSlotAndPrHoldsTheReturnAddress) {
    code({0xB008, 0x7101, 0x7110});          // BSR +0x10; ADD #1,R1 (slot); ADD #0x10,R1
    code({0x032A, 0x000B, 0x7201}, BASE + 0x14);  // STS PR,R3; RTS; ADD #1,R2 (slot)
    sh.step();
    EXPECT_EQ(sh.PC, BASE + 0x14);
    EXPECT_EQ(sh.R[1], 1u);
    sh.step();
    EXPECT_EQ(sh.R[3], BASE + 4);
    sh.step();
    EXPECT_EQ(sh.PC, BASE + 4);
    EXPECT_EQ(sh.R[2], 1u);
    sh.step();
    EXPECT_EQ(sh.R[1], 0x11u);
}

TEST_F(BranchTest, JsrBsrfAndCodeThatLoadsPr) {
    sh.R[4] = BASE + 0x40;
    code({0x440B, 0x0009});                   // JSR @R4
    code({0x000B, 0x0009}, BASE + 0x40);      // RTS
    sh.step();
    EXPECT_EQ(sh.PR, BASE + 4);
    EXPECT_EQ(sh.PC, BASE + 0x40);
    sh.step();
    EXPECT_EQ(sh.PC, BASE + 4);
    // BSRF R4: target PC + 4 + R4
    sh.R[4] = 0x20;
    code({0x0403, 0x0009}, BASE + 0x100);
    sh.PC = BASE + 0x100;
    sh.step();
    EXPECT_EQ(sh.PC, BASE + 0x124);
    EXPECT_EQ(sh.PR, BASE + 0x104);
    // a return address loaded by the program itself is where RTS goes
    sh.R[5] = BASE + 0x200;
    code({0x452A, 0x000B, 0x0009}, BASE + 0x300);  // LDS R5,PR; RTS
    sh.PC = BASE + 0x300;
    steps(2);
    EXPECT_EQ(sh.PC, BASE + 0x200);
}

TEST_F(BranchTest, ConditionalBranches) {
    struct Case { const char* name; uint16_t code; uint32_t t; uint32_t pc_out; uint32_t slot_ran; } cases[] = {
        {"BT taken", 0x8904, 1, BASE + 4 + 8, 0},
        {"BT not taken", 0x8904, 0, BASE + 2, 0},
        {"BF taken backwards", 0x8BFE, 0, BASE, 0},
        {"BF not taken", 0x8BFE, 1, BASE + 2, 0},
        {"BT/S taken", 0x8D04, 1, BASE + 12, 1},
        {"BT/S not taken", 0x8D04, 0, BASE + 4, 1},
        {"BF/S taken", 0x8F04, 0, BASE + 12, 1},
        {"BF/S not taken", 0x8F04, 1, BASE + 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        code({c.code, 0x7101});
        sh.PC = BASE;
        sh.R[1] = 0;
        sh.SR = c.t;
        sh.step();
        EXPECT_EQ(sh.PC, c.pc_out);
        EXPECT_EQ(sh.R[1], c.slot_ran);
    }
}

TEST_F(BranchTest, BraBrafJmp) {
    code({0xAFFE, 0x0009});  // BRA to itself
    sh.step();
    EXPECT_EQ(sh.PC, BASE);
    sh.R[3] = 0x100;
    code({0x0323, 0x0009});  // BRAF R3
    sh.step();
    EXPECT_EQ(sh.PC, BASE + 0x104);
    sh.R[3] = 0x06001230;
    code({0x432B, 0x0009});  // JMP @R3
    sh.PC = BASE;
    sh.step();
    EXPECT_EQ(sh.PC, 0x06001230u);
}

TEST_F(BranchTest, BranchInSlotContinuesAtTheInnerTarget) {
    // BRA +0x20; BRA (to BASE+0x40); ADD #1,R1 (the inner slot)
    code({0xA010, 0xA01D, 0x7101, 0x7110});
    sh.step();
    EXPECT_EQ(sh.PC, BASE + 0x40);
    EXPECT_EQ(sh.R[1], 1u);
    EXPECT_EQ(sh.VSR.load() & 0x8000, 0);
}

TEST_F(BranchTest, SlotSeesItsOwnAddressForPcRelativeLoads) {
    code({0xA010, 0x9101, 0x0000, 0x0000, 0x5678});  // BRA; slot MOV.W @(1,PC),R1
    sh.step();
    EXPECT_EQ(sh.R[1], 0x5678u);  // BASE + 2 + 4 + 2
}

TEST_F(BranchTest, IllegalCodeInSlotLeavesItsFrameAndTheBranchWins) {
    put32(VEC + 0x10, BASE + 0x800);
    code({0xA010, 0xFFFF});
    sh.step();
    EXPECT_EQ(sh.PC, BASE + 0x24);
    EXPECT_EQ(sh.R[15], STACK - 8);
    EXPECT_EQ(get32(STACK - 8), BASE + 2);
}

TEST_F(BranchTest, TenThousandChainedBranchCodesRunWithoutACrash) {
    const uint32_t n = 10000;
    for (uint32_t i = 0; i < n; ++i) put16(BASE + 2 * i, 0xA000);  // BRA +0 (to its address + 4)
    put16(BASE + 2 * n, 0x7101);
    sh.VSR.store(0x4000);
    EXPECT_EQ(sh.run(1), 1u);  // the whole chain is one step
    EXPECT_EQ(sh.cycle_time_count.load(), 1);
    EXPECT_EQ(sh.R[1], 1u);
    EXPECT_EQ(sh.PC, BASE + 2 * (n - 1) + 4);
    EXPECT_EQ(sh.VSR.load(), 0x4000);
}

TEST_F(BranchTest, StepCountAddsOnePerBranchWithItsSlot) {
    code({0x0009, 0xA000, 0x0009, 0x0009});
    sh.VSR.store(0x4000);
    EXPECT_EQ(sh.run(2), 2u);
    EXPECT_EQ(sh.PC, BASE + 6);
    EXPECT_EQ(sh.cycle_time_count.load(), 2);
    sh.VSR.store(0x0290);
    EXPECT_EQ(sh.run(5), 0u);  // run switch off: nothing runs
}

}  // namespace
