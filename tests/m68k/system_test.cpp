// Exceptions and privileged instructions, multiply/divide/bound check, MOVEM.
#include "m68k_fixture.h"

namespace {

class SystemTest : public M68kTest {};

TEST_F(SystemTest, TrapFromUserStateAndRteBack) {
    // TRAP #3 takes vector 35, at 35 * 4 = 0x8C.
    w32(0x8C, 0x3000);
    code_at(0x3000, {0x4E73});  // RTE
    m68k.PC = 0x2000;
    code({0x4E43});  // TRAP #3
    m68k.SR = 0x0004;
    m68k.A[7] = 0x1000;
    m68k.SSP = 0x8000;
    // From user state, A7 is saved to USP and SSP is loaded. The next PC and the old SR are then
    // pushed, six bytes below 0x8000. S is set in the new SR and Z is kept.
    step();
    EXPECT_EQ(m68k.USP, 0x1000u);
    EXPECT_EQ(m68k.A[7], 0x7FFAu);
    EXPECT_EQ(r32(0x7FFC), 0x2002u);
    EXPECT_EQ(r16(0x7FFA), 0x0004);
    EXPECT_EQ(m68k.SR, 0x2004);
    EXPECT_EQ(m68k.PC, 0x3000u);
    // RTE pops SR and PC. Because the popped SR has S clear, the supervisor A7 returns to SSP and
    // A7 is reloaded from USP.
    step();
    EXPECT_EQ(m68k.SR, 0x0004);
    EXPECT_EQ(m68k.PC, 0x2002u);
    EXPECT_EQ(m68k.SSP, 0x8000u);
    EXPECT_EQ(m68k.A[7], 0x1000u);
}

TEST_F(SystemTest, NmiRoundTripThroughRte) {
    w32(0x2C, 0x3000);
    code_at(0x3000, {0x7005, 0x4E73});  // MOVEQ #5,D0; RTE
    code({0x7201});                     // MOVEQ #1,D1 (interrupted, then run)
    m68k.SR = 0x2000;
    m68k.VSR = 0x4210;
    m68k.ISR1 |= 1;
    m68k.IDS = 8;
    m68k.TTC = 4;
    // The checks expect the handler's MOVEQ, its RTE, and the interrupted MOVEQ all to have run.
    // SR and A7 must be back as they were.
    m68k.run();
    EXPECT_EQ(m68k.D[0], 5u);
    EXPECT_EQ(m68k.D[1], 1u);
    EXPECT_EQ(m68k.PC, 0x1002u);
    EXPECT_EQ(m68k.SR, 0x2000);
    EXPECT_EQ(m68k.A[7], 0x8000u);
}

TEST_F(SystemTest, PrivilegeViolationPrintsWhateverTheSwitch) {
    // Privilege violation uses vector 8, at 0x20.
    w32(0x20, 0x3000);
    struct {
        std::initializer_list<uint16_t> words;
        const char* line;
    } cases[] = {
        {{0x46C3}, "46C3                     MOVE D3,SR <User State! TRAP!>\n"},
        {{0x4E70}, "4E70                     RESET <User State! TRAP!>\n"},
        {{0x4E72, 0x2700}, "4E72 2700                STOP #$2700 <User State! TRAP!>\n"},
        {{0x4E73}, "4E73                     RTE <User State! TRAP!>\n"},
        {{0x4E61}, "4E61                     MOVE A1,USP <User State! TRAP!>\n"},
        {{0x007C, 0x0700}, "007C 0700                ORI #$0700,SR <User State! TRAP!>\n"},
        {{0x46FC, 0x2700}, "46FC 2700                MOVE #$2700,SR <User State! TRAP!>\n"},
    };
    for (auto& k : cases) {
        // Each case starts from a fresh machine, so the vector is written again after the reset.
        fresh_machine();
        w32(0x20, 0x3000);
        code(k.words);
        m68k.SR = 0x0000;
        m68k.A[7] = 0x1F00;
        m68k.SSP = 0x8000;
        m68k.TSR = 0x1234;
        con.capture_begin();
        step();
        EXPECT_EQ(con.capture_end(), k.line);
        EXPECT_EQ(m68k.PC, 0x3000u);
        // Unlike TRAP, the pushed PC is the privileged instruction's own address, not the next
        // one.
        EXPECT_EQ(r32(0x7FFC), 0x1000u);  // the privileged instruction's own address
        EXPECT_EQ(m68k.SR, 0x2000);
        EXPECT_EQ(m68k.TSR, 0x1234u);
        EXPECT_EQ(m68k.USP, 0x1F00u);
    }
}

TEST_F(SystemTest, StatusRegisterMovesAndStackSwitch) {
    m68k.SR = 0x2700;
    m68k.A[7] = 0x8000;
    m68k.USP = 0x1000;
    code({0x46FC, 0x0000});  // MOVE #$0000,SR
    // Clearing S stores the supervisor A7 into SSP and loads A7 from USP.
    step();
    EXPECT_EQ(m68k.TSR, 0x2700u);
    EXPECT_EQ(m68k.SSP, 0x8000u);
    EXPECT_EQ(m68k.A[7], 0x1000u);
    EXPECT_EQ(m68k.SR, 0);

    // MOVE (A7)+,SR that clears S: SSP keeps the raised A7.
    fresh_machine();
    m68k.A[7] = 0x7000;
    m68k.USP = 0x1000;
    w16(0x7000, 0x0000);
    code({0x46DF});
    step();
    // The pop happens before the switch, so SSP holds A7 after its increment.
    EXPECT_EQ(m68k.SSP, 0x7002u);
    EXPECT_EQ(m68k.A[7], 0x1000u);

    // STOP #$2000 goes on at once; STOP #$0000 leaves supervisor state.
    fresh_machine();
    m68k.USP = 0x1000;
    code({0x4E72, 0x2000});
    step();
    // STOP does not hold PC here; it moves past the four-byte instruction.
    EXPECT_EQ(m68k.PC, 0x1004u);
    EXPECT_EQ(m68k.SR, 0x2000);
    m68k.PC = 0x1000;
    code({0x4E72, 0x0000});
    step();
    EXPECT_EQ(m68k.A[7], 0x1000u);

    fresh_machine();
    m68k.SR = 0x2700;
    m68k.D[0] = 0x12340000;
    code({0x40C0});  // MOVE SR,D0
    step();
    // MOVE SR,D0 writes only D0's low word.
    EXPECT_EQ(m68k.D[0], 0x12342700u);
    m68k.PC = 0x1000;
    m68k.D[0] = 0xFFFF;
    code({0x44C0});  // MOVE D0,CCR
    step();
    // MOVE to CCR loads only SR's low byte, here all eight bits of it. The MOVE #$FF00 below
    // clears that byte again.
    EXPECT_EQ(m68k.SR, 0x27FF);
    m68k.PC = 0x1000;
    code({0x44FC, 0xFF00});  // MOVE #$FF00,CCR
    step();
    EXPECT_EQ(m68k.SR, 0x2700);

    m68k.PC = 0x1000;
    m68k.A[0] = 0x1234;
    code({0x4E60, 0x4E6F});  // MOVE A0,USP; MOVE USP,A7
    step();
    step();
    EXPECT_EQ(m68k.USP, 0x1234u);
    EXPECT_EQ(m68k.A[7], 0x1234u);

    // TRAPV, RESET, NOP
    fresh_machine();
    w32(0x1C, 0x3000);
    code({0x4E76, 0x4E70, 0x4E71, 0x4E76});
    // TRAPV with V clear, RESET and NOP each just move on.
    step();
    step();
    step();
    EXPECT_EQ(m68k.PC, 0x1006u);
    m68k.SR |= 2;
    // With V set, TRAPV takes vector 7 (0x1C) and pushes the next address, 0x1008.
    step();
    EXPECT_EQ(m68k.PC, 0x3000u);
    EXPECT_EQ(r32(0x7FFC), 0x1008u);
}

// want is D0 after the step, and length is the instruction's byte length. Worked rows: 0xFFFF *
// 0xFFFF = 0xFFFE0001 sets N and keeps X. 100 / 3 leaves remainder 1 in the high word and quotient
// 0x21 in the low word. A quotient that does not fit leaves D0 alone and sets V. A DIVS remainder
// takes the dividend's sign. Division by zero leaves D0 and SR unchanged, and PC still moves past
// the instruction.
TEST_F(SystemTest, MultiplyAndDivide) {
    struct {
        const char* name;
        std::initializer_list<uint16_t> words;
        uint32_t d0, d1;
        uint16_t sr;
        uint32_t want;
        uint16_t want_sr;
        uint32_t length;
    } cases[] = {
        {"MULU -1*-1 words", {0xC0C1}, 0x1234FFFF, 0xABCDFFFF, 0x2010, 0xFFFE0001, 0x2018, 2},
        {"MULS -1*-1", {0xC1C1}, 0xFFFF, 0xFFFF, 0x2000, 1, 0x2000, 2},
        {"MULS 7FFF*8000", {0xC1C1}, 0x7FFF, 0x8000, 0x2000, 0xC0008000, 0x2008, 2},
        {"MULS 8000*8000", {0xC1C1}, 0x8000, 0x8000, 0x2000, 0x40000000, 0x2000, 2},
        {"MULU #0", {0xC0FC, 0}, 5, 0, 0x2000, 0, 0x2004, 4},
        {"DIVU #3 of 100", {0x80FC, 3}, 100, 0, 0x200F, 0x00010021, 0x2000, 4},
        {"DIVU #3 of 0x10000", {0x80FC, 3}, 0x10000, 0, 0x2000, 0x00015555, 0x2000, 4},
        {"DIVU #1 overflow", {0x80FC, 1}, 0x10000, 0, 0x201F, 0x10000, 0x2012, 4},
        {"DIVS #-2 of 7", {0x81FC, 0xFFFE}, 7, 0, 0x2000, 0x0001FFFD, 0x2008, 4},
        {"DIVS #2 of -7", {0x81FC, 2}, 0xFFFFFFF9, 0, 0x2000, 0xFFFFFFFD, 0x2008, 4},
        {"DIVS #1 of 0x8000 overflows", {0x81FC, 1}, 0x8000, 0, 0x2000, 0x8000, 0x2002, 4},
        {"DIVS #1 of -32768 fits", {0x81FC, 1}, 0xFFFF8000, 0, 0x2000, 0x00008000, 0x2008, 4},
        {"DIVS #-1 of 0x80000000", {0x81FC, 0xFFFF}, 0x80000000, 0, 0x2010, 0x80000000, 0x2012, 4},
        {"DIVU by zero changes nothing", {0x80FC, 0}, 1234, 0, 0x201F, 1234, 0x201F, 4},
        {"DIVS by zero changes nothing", {0x81C1}, 0x80000000, 0x10000, 0x2004, 0x80000000, 0x2004, 2},
    };
    for (auto& k : cases) {
        fresh_machine();
        code(k.words);
        m68k.D[0] = k.d0;
        m68k.D[1] = k.d1;
        m68k.SR = k.sr;
        step();
        EXPECT_EQ(m68k.D[0], k.want) << k.name;
        EXPECT_EQ(m68k.SR, k.want_sr) << k.name;
        EXPECT_EQ(m68k.PC, 0x1000 + k.length) << k.name;
    }
}

// CHK uses vector 6, at 0x18. The word operands compare signed. 0xFFFF is -1 and traps with N set.
// 11 > 10 traps with N cleared. In-range values leave SR as it was.
TEST_F(SystemTest, ChkBounds) {
    w32(0x18, 0x3000);
    struct {
        uint16_t d0, d1, sr;
        bool traps;
        uint16_t want_sr;
    } cases[] = {
        {5, 10, 0x2000, false, 0x2000},   {10, 10, 0x2017, false, 0x2017},
        {0xFFFF, 10, 0x2000, true, 0x2008}, {11, 10, 0x201F, true, 0x2017},
    };
    for (auto& k : cases) {
        fresh_machine();
        w32(0x18, 0x3000);
        code({0x4181});  // CHK D1,D0
        m68k.D[0] = k.d0;
        m68k.D[1] = k.d1;
        m68k.SR = k.sr;
        step();
        if (k.traps) {
            EXPECT_EQ(m68k.PC, 0x3000u);
            EXPECT_EQ(r32(0x7FFC), 0x1002u);
            EXPECT_EQ(r16(0x7FFA), k.want_sr);
        } else {
            EXPECT_EQ(m68k.PC, 0x1002u);
            EXPECT_EQ(m68k.SR, k.want_sr);
        }
    }
    // In user state, through the immediate: switches stacks and pushes the next address.
    fresh_machine();
    w32(0x18, 0x3000);
    code({0x41BC, 0x000A});  // CHK #$000A,D0
    m68k.D[0] = 0x20;
    m68k.SR = 0;
    m68k.A[7] = 0x1F00;
    m68k.SSP = 0x8000;
    // With this VSR bit set, the capture must carry a CHK line after the trace line. The pushed PC
    // is the address after the immediate.
    m68k.VSR |= 0x20;
    con.capture_begin();
    step();
    EXPECT_EQ(con.capture_end(), "00001000 41BC 000A                CHK #$000A,D0\nCHK interrupt\n");
    EXPECT_EQ(r32(0x7FFC), 0x1004u);
    EXPECT_EQ(m68k.SR & 0x2000, 0x2000);
    EXPECT_EQ(m68k.USP, 0x1F00u);
    // (A0)+ steps even when the register is negative and the bound is not read.
    fresh_machine();
    w32(0x18, 0x3000);
    code({0x4198});  // CHK (A0)+,D0
    m68k.A[0] = 0x4000;
    m68k.D[0] = 0x8000;
    step();
    // D0 as a word is negative, yet the postincrement on A0 still happens.
    EXPECT_EQ(m68k.A[0], 0x4002u);
}

TEST_F(SystemTest, MovemEveryModeAndOrder) {
    for (int i = 0; i < 8; ++i) {
        m68k.D[i] = 0xD0 + i;
        m68k.A[i] = 0xA0 + i;
    }
    // In predecrement mode the mask is reversed, with bit 0 for A7, so 0xFFFE selects D0-A6.
    // Fifteen longs take 60 bytes, with A6 highest and D0 lowest.
    m68k.A[7] = 0x4000;
    code({0x48E7, 0xFFFE});  // MOVEM.L D0-D7/A0-A6,-(A7)
    step();
    EXPECT_EQ(m68k.A[7], 0x4000u - 60);
    EXPECT_EQ(r32(0x4000 - 4), 0xA6u);
    EXPECT_EQ(r32(0x4000 - 60), 0xD0u);
    for (int i = 0; i < 8; ++i) m68k.D[i] = 0;
    m68k.PC = 0x1000;
    // In postincrement mode bit 0 is D0, and 0x7FFF selects D0-A6.
    code({0x4CDF, 0x7FFF});  // MOVEM.L (A7)+,D0-D7/A0-A6
    step();
    EXPECT_EQ(m68k.A[7], 0x4000u);
    EXPECT_EQ(m68k.D[0], 0xD0u);
    EXPECT_EQ(m68k.D[7], 0xD7u);
    EXPECT_EQ(m68k.A[6], 0xA6u);

    // MOVEM.L A0,-(A0) writes A0 as it was.
    m68k.PC = 0x1000;
    m68k.A[0] = 0x5000;
    code({0x48E0, 0x0080});
    step();
    EXPECT_EQ(r32(0x4FFC), 0x5000u);
    EXPECT_EQ(m68k.A[0], 0x4FFCu);

    // MOVEM.W (A0)+,D0/A0: A0 ends old + 4 whatever was loaded.
    m68k.PC = 0x1000;
    m68k.A[0] = 0x5000;
    w16(0x5000, 0x8000);
    w16(0x5002, 0x1234);
    code({0x4C98, 0x0101});
    step();
    EXPECT_EQ(m68k.D[0], 0xFFFF8000u);
    EXPECT_EQ(m68k.A[0], 0x5004u);

    // Register to memory with d16(An), abs.W, abs.L; memory to registers with d16(PC).
    m68k.PC = 0x1000;
    m68k.A[1] = 0x5000;
    m68k.D[2] = 0x11112222;
    m68k.D[3] = 0x33334444;
    // Mask 0x000C selects D2 and D3, whose low words are stored at consecutive addresses.
    code({0x48A9, 0x000C, 0x0010});  // MOVEM.W D2/D3,$0010(A1)
    step();
    EXPECT_EQ(r16(0x5010), 0x2222);
    EXPECT_EQ(r16(0x5012), 0x4444);
    EXPECT_EQ(m68k.PC, 0x1006u);
    m68k.PC = 0x1000;
    code({0x48F9, 0x000C, 0x0000, 0x5020});  // MOVEM.L D2/D3,$00005020
    step();
    EXPECT_EQ(r32(0x5024), 0x33334444u);
    EXPECT_EQ(m68k.PC, 0x1008u);
    m68k.PC = 0x1000;
    code({0x4CFA, 0x0001, 0x0000});  // MOVEM.L $0000(PC),D0: the long at PC + 4
    step();
    EXPECT_EQ(m68k.D[0], 0x00000000u | r32(0x1004));
    // An empty mask moves nothing and still takes the full length.
    m68k.PC = 0x1000;
    m68k.A[0] = 0x5000;
    code({0x48E0, 0x0000});
    step();
    EXPECT_EQ(m68k.A[0], 0x5000u);
    EXPECT_EQ(m68k.PC, 0x1004u);
}

// The lister walks mask bits from 15 down and names each bit in the mode's order. Predecrement
// 0xC002 therefore prints D0/D1/A6, and 0x0003 prints D1/D0. Heads and list texts stay exactly as
// the row table holds them.
TEST_F(SystemTest, MovemTrace) {
    struct {
        std::initializer_list<uint16_t> words;
        const char* line;
    } cases[] = {
        {{0x48E7, 0xC002}, "00001000 48E7 C002                MOVEM.L D0/D1/A6/,-(A7)\n"},
        {{0x4C98, 0x0001}, "00001000 4C98 0001                MOVEM.W (A0)+,D0\n"},
        {{0x4890, 0x0000}, "00001000 4890 0000                MOVEM.W ,(A0)\n"},
        {{0x4CB8, 0x0003, 0x1234}, "00001000 4CB8 0003 1234           MOVEM.W $1234D1/D0\n"},
        {{0x48F9, 0x8001, 0x0000, 0x5000}, "00001000 48F9 8001 0000 5000      MOVEM.L A7/D0,$00005000\n"},
    };
    for (auto& k : cases) {
        fresh_machine();
        code(k.words);
        EXPECT_EQ(traced_step(), k.line);
    }
}

}  // namespace
