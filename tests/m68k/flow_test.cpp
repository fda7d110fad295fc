// Branches, DBcc, jumps, subroutine calls and returns, LINK and UNLK.
#include "m68k_fixture.h"

namespace {

// Each test starts from fresh_machine: supervisor state, PC 0x1000, A7 0x8000, sound RAM cleared.
class FlowTest : public M68kTest {};

// The sixteen conditions against their definitions, over every combination of N Z V C.
TEST_F(FlowTest, BccTakesExactlyItsCondition) {
    // Starting at 2 skips 0x60 and 0x61, BRA and BSR, which the tests below cover; want keeps
    // entries 0 and 1 so that cc indexes it directly.
    for (unsigned cc = 2; cc < 16; ++cc) {
        for (unsigned f = 0; f < 16; ++f) {
            // f follows the condition code layout, C in bit 0 up to N in bit 3, so it can be or-ed
            // straight into SR.
            bool C = f & 1, V = f & 2, Z = f & 4, N = f & 8;
            bool want[16] = {true, false, !C && !Z, C || Z, !C, C, !Z, Z, !V, V, !N, N, N == V, N != V,
                             !Z && N == V, Z || N != V};
            m68k.PC = 0x1000;
            m68k.SR = uint16_t(0x2000 | f);
            // The displacement 0x10 counts from PC + 2: a taken branch lands at 0x1012, one not
            // taken at the next word, 0x1002.
            code({uint16_t(0x6000 | cc << 8 | 0x10)});
            step();
            ASSERT_EQ(m68k.PC, want[cc] ? 0x1012u : 0x1002u) << cc << " " << f;
            ASSERT_EQ(m68k.SR, 0x2000 | f);
        }
    }
}

TEST_F(FlowTest, BranchDisplacements) {
    code({0x6000, 0xFFFE});  // BRA.W -2: itself
    step();
    EXPECT_EQ(m68k.PC, 0x1000u);
    code({0x60FE});  // BRA.S -2
    step();
    EXPECT_EQ(m68k.PC, 0x1000u);
    m68k.SR = 0x2004;
    code({0x67FF});  // BEQ with d8 = 0xFF: the odd address PC + 1
    step();
    // 0xFF is taken as -1 from PC + 2, with no further word fetched: 0x1002 - 1 = 0x1001.
    EXPECT_EQ(m68k.PC, 0x1001u);
    m68k.PC = 0x1000;
    m68k.SR = 0x2000;
    code({0x6700, 0x0100});  // BEQ.W not taken: 4 bytes
    step();
    EXPECT_EQ(m68k.PC, 0x1004u);
}

TEST_F(FlowTest, BsrPushesTheReturnAddress) {
    m68k.PC = 0x2000;
    code({0x6110});
    step();
    EXPECT_EQ(m68k.A[7], 0x7FFCu);
    EXPECT_EQ(r32(0x7FFC), 0x2002u);
    EXPECT_EQ(m68k.PC, 0x2012u);
    m68k.PC = 0x2000;
    // The word form also counts from its displacement word, so the target is again 0x2012, but it
    // returns to 0x2004; A7 was not reset, so this push goes to 0x7FF8.
    code({0x6100, 0x0010});
    step();
    EXPECT_EQ(r32(0x7FF8), 0x2004u);
    EXPECT_EQ(m68k.PC, 0x2012u);
}

TEST_F(FlowTest, DbccCountsTheLowWord) {
    struct {
        uint16_t op;
        uint16_t sr;
        // want_pc is 0x0FFE when the loop branches (0x1002 + 0xFFFC) and 0x1004 when it falls
        // through.
        uint32_t d0, want_d0, want_pc;
    } cases[] = {
        {0x51C8, 0x2000, 0x00010000, 0x0001FFFF, 0x1004},  // DBF: wraps to -1, falls through
        {0x51C8, 0x2000, 5, 4, 0x0FFE},                    // DBF: branches
        {0x56C8, 0x2000, 5, 5, 0x1004},                    // DBNE with Z = 0: condition true
        {0x50C8, 0x2000, 0, 0, 0x1004},                    // DBT never touches Dn
        {0x57C8, 0x2000, 1, 0, 0x0FFE},                    // DBEQ with Z = 0: counts
    };
    for (auto& k : cases) {
        m68k.PC = 0x1000;
        m68k.SR = k.sr;
        m68k.D[0] = k.d0;
        code({k.op, 0xFFFC});
        step();
        EXPECT_EQ(m68k.D[0], k.want_d0) << std::hex << k.op;
        EXPECT_EQ(m68k.PC, k.want_pc) << std::hex << k.op;
    }
}

TEST_F(FlowTest, JumpsAndCalls) {
    code({0x4EBA, 0x0100});  // JSR $0100(PC)
    step();
    // The PC-relative base is the extension word at 0x1002, so the target is 0x1102 and the return
    // address is 0x1004.
    EXPECT_EQ(r32(0x7FFC), 0x1004u);
    EXPECT_EQ(m68k.PC, 0x1102u);

    code_at(0x1102, {0x4E75});  // RTS
    step();
    EXPECT_EQ(m68k.PC, 0x1004u);
    EXPECT_EQ(m68k.A[7], 0x8000u);

    m68k.PC = 0x1000;
    code({0x4EF8, 0x8000});  // JMP $8000.W
    step();
    EXPECT_EQ(m68k.PC, 0xFFFF8000u);

    m68k.PC = 0x1000;
    m68k.A[0] = 0x1000;
    m68k.D[1] = 0x1FFFE;
    // Extension 0x1004 adds the low word of D1, 0xFFFE = -2: 0x1000 + 4 - 2 = 0x1002. The 0x1804
    // form below adds all of D1.
    code({0x4EF0, 0x1004});  // JMP $04(A0,D1.W)
    step();
    EXPECT_EQ(m68k.PC, 0x1002u);
    m68k.PC = 0x1000;
    code({0x4EF0, 0x1804});  // JMP $04(A0,D1.L)
    step();
    EXPECT_EQ(m68k.PC, 0x1000u + 4 + 0x1FFFE);

    m68k.PC = 0x1000;
    m68k.A[7] = 0x1000;
    code({0x4E97});  // JSR (A7): the target is the lowered A7
    step();
    EXPECT_EQ(r32(0x0FFC), 0x1002u);
    // A7 is lowered before the address is taken, so the return slot and the new PC are both
    // 0x0FFC.
    EXPECT_EQ(m68k.PC, 0x0FFCu);
}

TEST_F(FlowTest, RtrRestoresOnlyTheConditionCodes) {
    m68k.A[7] = 0x3000;
    // The stacked word 0xFF15 changes only the condition codes: its upper byte does not reach the
    // 0x27 of SR, so SR becomes 0x2715. The long after it is the new PC.
    w16(0x3000, 0xFF15);
    w32(0x3002, 0x00002468);
    m68k.SR = 0x2700;
    code({0x4E77});
    step();
    EXPECT_EQ(m68k.SR, 0x2715);
    EXPECT_EQ(m68k.PC, 0x2468u);
    EXPECT_EQ(m68k.A[7], 0x3006u);
}

TEST_F(FlowTest, LinkAndUnlk) {
    m68k.A[6] = 0x2000;
    m68k.A[7] = 0x1000;
    code({0x4E56, 0xFFF8});  // LINK A6,#-8
    step();
    // LINK pushes A6 at 0x0FFC, copies A7 into A6, then adds -8, leaving A7 at 0x0FF4.
    EXPECT_EQ(r32(0x0FFC), 0x2000u);
    EXPECT_EQ(m68k.A[6], 0x0FFCu);
    EXPECT_EQ(m68k.A[7], 0x0FF4u);
    EXPECT_EQ(m68k.PC, 0x1004u);
    code_at(0x1004, {0x4E5E});  // UNLK A6
    step();
    EXPECT_EQ(m68k.A[6], 0x2000u);
    EXPECT_EQ(m68k.A[7], 0x1000u);
    EXPECT_EQ(m68k.PC, 0x1006u);
}

// Each row gives the address, the words and the mnemonic. Branches add their raw displacement
// after a tab, and DBcc shows only its target (0x202 - 4 = 0x1FE). An index register prints as X
// followed by the top four bits of the extension word in decimal, so 0xA004 gives X10.
TEST_F(FlowTest, TraceRows) {
    struct {
        uint32_t pc;
        std::initializer_list<uint16_t> words;
        const char* line;
    } cases[] = {
        {0x100, {0x60FE}, "00000100 60FE                     BRA $00000100\t($FE)\n"},
        {0x100, {0x6100, 0x0010}, "00000100 6100 0010                BSR $00000112\t($0010)\n"},
        {0x100, {0x6E04}, "00000100 6E04                     BGT $00000106\t($04)\n"},
        {0x200, {0x51C8, 0xFFFC}, "00000200 51C8 FFFC                DBF D0,$000001FE\n"},
        {0x200, {0x5EC9, 0xFFFC}, "00000200 5EC9 FFFC                DBGT D1,$000001FE\n"},
        {0x200, {0x4EB9, 0x0000, 0x3000}, "00000200 4EB9 0000 3000           JSR $00003000\n"},
        {0x200, {0x4EFB, 0xA004}, "00000200 4EFB A004                JMP $04(PC,X10)\n"},
        {0x200, {0x4E56, 0xFFF8}, "00000200 4E56 FFF8                LINK A6,#FFF8d\n"},
        {0x200, {0x4E5E}, "00000200 4E5E                     UNLK A6\n"},
        {0x200, {0x4E75}, "00000200 4E75                     RTS\n"},
    };
    for (auto& k : cases) {
        m68k.PC = k.pc;
        m68k.D[0] = 5;
        code(k.words);
        EXPECT_EQ(traced_step(), k.line);
    }
}

}  // namespace
