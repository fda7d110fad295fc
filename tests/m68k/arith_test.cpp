// Addition, subtraction, negation and compare: exhaustive byte sweeps of the condition
// codes against the published formulas, and the forms with their lengths.
#include "m68k_fixture.h"

namespace {

class ArithTest : public M68kTest {};

// The X forms take X into the result and keep Z only while results stay zero; CMP computes as SUB
// but keeps both X and the destination.
enum Kind { ADD, SUB, CMP, NEG, ADDX, SUBX, NEGX };

// The published definition, bit by bit (Sm, Dm, Rm the sign bits), at any width (8, 16, 32).
uint16_t expected_ccr_at(int bits, Kind k, uint32_t d, uint32_t s, bool x, bool z, uint32_t* result) {
    // 64-bit arithmetic lets bits be 32 without the shift overflowing; at 8 bits m is 0xFF and top
    // 0x80.
    const uint64_t m = (uint64_t(1) << bits) - 1, top = uint64_t(1) << (bits - 1);
    const uint64_t D = d & m, S = s & m;
    uint64_t r = 0;
    switch (k) {
    case ADD: r = D + S; break;
    case ADDX: r = D + S + x; break;
    case SUB: case CMP: r = D - S; break;
    case SUBX: r = D - S - x; break;
    case NEG: r = 0 - D; break;
    case NEGX: r = 0 - D - x; break;
    }
    // Masking turns a wrapped difference into the width's result, so 0 - 1 at 8 bits gives 0xFF,
    // and it drops an addition's carry, so 0xFF + 1 gives 0.
    r &= m;
    *result = uint32_t(r);
    const bool Sm = S & top, Dm = D & top, Rm = r & top;
    bool V, C;
    if (k == ADD || k == ADDX) {
        // Overflow when both operands share a sign the result lacks: 0x80 + 0x80 at 8 bits gives r
        // = 0, V = 1 and C = 1.
        V = (Sm && Dm && !Rm) || (!Sm && !Dm && Rm);
        C = (Sm && Dm) || (!Rm && Dm) || (Sm && !Rm);
    } else if (k == NEG || k == NEGX) {
        // For 0 - D, V needs both D and the result to have the sign bit, as for 0x80 at 8 bits; C
        // needs either one, so NEG of 0 leaves C clear while NEGX of 0 with X in gives 0xFF and
        // sets C.
        V = Dm && Rm;
        C = Dm || Rm;
    } else {
        // D = 0, S = 1 at 8 bits gives r = 0xFF, C = 1 for the borrow, and V = 0.
        V = (!Sm && Dm && !Rm) || (Sm && !Dm && Rm);
        C = (Sm && !Dm) || (Rm && !Dm) || (Sm && Rm);
    }
    // The X forms can only clear Z: a zero result keeps the incoming Z, so a chain of parts
    // reports zero only if every part was zero.
    const bool Z = (k == ADDX || k == SUBX || k == NEGX) ? (z && r == 0) : r == 0;
    const bool X = k == CMP ? x : C;
    // Bits go in CCR order, X 0x10, N 0x08, Z 0x04, V 0x02, C 0x01, with N the result's sign bit.
    return uint16_t((X ? 0x10 : 0) | (Rm ? 8 : 0) | (Z ? 4 : 0) | (V ? 2 : 0) | (C ? 1 : 0));
}

TEST_F(ArithTest, ByteFlagSweepsAgainstThePublishedFormulas) {
    // Each opcode works at byte size with D1 as source and D0 as destination, or on D0 alone for
    // NEG and NEGX.
    struct {
        Kind k;
        uint16_t op;
    } forms[] = {{ADD, 0xD001}, {SUB, 0x9001}, {CMP, 0xB001}, {NEG, 0x4400},
                 {ADDX, 0xD101}, {SUBX, 0x9101}, {NEGX, 0x4000}};
    // Two-operand forms run 256 × 256 × 4 steps each; NEG and NEGX skip every nonzero s and so run
    // 256 × 4.
    for (auto& f : forms) {
        code_at(0x1000, {f.op});
        for (uint32_t d = 0; d < 256; ++d)
            for (uint32_t s = 0; s < 256; ++s)
                for (uint32_t xz = 0; xz < 4; ++xz) {
                    if ((f.k == NEG || f.k == NEGX) && s) continue;  // single operand
                    bool x = xz & 1, z = xz & 2;
                    m68k.PC = 0x1000;
                    // Filled upper bytes expose a byte operation that reads or writes past its
                    // byte.
                    m68k.D[0] = 0xA5A5A500 | d;
                    m68k.D[1] = 0x5A5A5A00 | s;
                    // 0x2700 is supervisor state with interrupt mask 7; N, V and C start set
                    // (0x0B), so a flag the instruction fails to compute shows up as a mismatch.
                    m68k.SR = uint16_t(0x2700 | (x ? 0x10 : 0) | (z ? 4 : 0) | 0x0B);
                    step();
                    uint32_t r;
                    uint16_t want = expected_ccr_at(8, f.k, d, s, x, z, &r);
                    ASSERT_EQ(ccr(), want) << f.op << " d=" << d << " s=" << s << " x=" << x << " z=" << z;
                    ASSERT_EQ(m68k.SR & 0xFFE0, 0x2700);
                    // CMP must leave D0 as it was; the others write r into its low byte.
                    ASSERT_EQ(m68k.D[0], 0xA5A5A500 | (f.k == CMP ? d : r));
                    ASSERT_EQ(m68k.PC, 0x1002u);
                }
    }
}


// The word and long condition codes are worked on operands moved to the top of a host
// word: every pair of edge operands against the definition.
TEST_F(ArithTest, WordAndLongFlagsOverEdgeOperands) {
    const uint32_t edges[] = {0,          1,          2,          0x7F,       0x80,       0xFF,       0x7FFF,
                              0x8000,     0x8001,     0xFFFF,     0x10000,    0x12345678, 0x7FFFFFFF, 0x80000000,
                              0x80000001, 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFF8000, 0x00017FFF};
    struct {
        Kind k;
        uint16_t op;  // D1 into D0, or on D0
    } forms[] = {{ADD, 0xD041}, {SUB, 0x9041}, {CMP, 0xB041}, {NEG, 0x4440}, {ADDX, 0xD141}, {SUBX, 0x9141},
                 {NEGX, 0x4040}};
    for (int sz = 1; sz <= 2; ++sz) {
        const int bits = 8 << sz;
        const uint32_t mask = bits == 32 ? 0xFFFFFFFF : 0xFFFF;
        for (auto& f : forms) {
            // The size field is swapped in, so ADD.W D1,D0 (0xD041) becomes ADD.L D1,D0 (0xD081)
            // when sz is 2.
            code_at(0x1000, {uint16_t((f.op & ~0x00C0) | (sz << 6))});
            for (uint32_t d : edges)
                for (uint32_t s : edges)
                    for (uint32_t xz = 0; xz < 4; ++xz) {
                        const bool x = xz & 1, z = xz & 2;
                        m68k.PC = 0x1000;
                        m68k.D[0] = d;
                        m68k.D[1] = s;
                        m68k.SR = uint16_t(0x2700 | (x ? 0x10 : 0) | (z ? 4 : 0) | 0x0B);
                        step();
                        uint32_t r;
                        const uint16_t want = expected_ccr_at(bits, f.k, d, f.k == NEG || f.k == NEGX ? 0 : s, x, z, &r);
                        ASSERT_EQ(ccr(), want) << std::hex << f.op << " size " << sz << " d=" << d << " s=" << s
                                               << " x=" << x << " z=" << z;
                        // A word result replaces only the low half, so D0's upper 16 bits must
                        // survive it.
                        ASSERT_EQ(m68k.D[0], f.k == CMP ? d : (d & ~mask) | r) << std::hex << f.op << " d=" << d;
                    }
        }
    }
}

// One instruction run from PC 0x1000: the registers and SR it starts with, those expected after
// it, and its length in bytes, checked as PC's advance.
struct Case {
    const char* name;
    std::initializer_list<uint16_t> words;
    uint32_t d0, d1, a0, a1;
    uint16_t sr;
    uint32_t want_d0, want_a0, want_a1;
    uint16_t want_sr;
    uint32_t length;
};

TEST_F(ArithTest, FormsFromTheEdgeLists) {
    // ADDA.W sign-extends $8000 to 0xFFFF8000, so A0 0x10000 becomes 0x8000 and SR stays 0x201F;
    // ADD.W's carry leaves 0x1234 above a zero word.
    const Case cases[] = {
        {"ADD.W D1,D0 carries out of the word only", {0xD041}, 0x1234FFFF, 1, 0, 0, 0x2000, 0x12340000, 0, 0, 0x2015, 2},
        {"ADD.L #1,D0 overflows", {0xD0BC, 0, 1}, 0x7FFFFFFF, 0, 0, 0, 0x2000, 0x80000000, 0, 0, 0x200A, 6},
        {"ADDA.W #$8000,A0", {0xD0FC, 0x8000}, 0, 0, 0x10000, 0, 0x201F, 0, 0x8000, 0, 0x201F, 4},
        {"ADDA.W D1,A0 takes -1", {0xD0C1}, 0, 0x1FFFF, 0x10000, 0, 0x2000, 0, 0xFFFF, 0, 0x2000, 2},
        {"SUBA.W #$8000,A0", {0x90FC, 0x8000}, 0, 0, 0x10000, 0, 0x2000, 0, 0x18000, 0, 0x2000, 4},
        {"ADDQ.W #1,A0 on all 32 bits", {0x5248}, 0, 0, 0x1FFFF, 0, 0x2000, 0, 0x20000, 0, 0x2000, 2},
        {"SUBQ.W #1,A0", {0x5348}, 0, 0, 0x10000, 0, 0x2000, 0, 0xFFFF, 0, 0x2000, 2},
        {"SUBQ.L #8,A0", {0x5188}, 0, 0, 0x10, 0, 0x2000, 0, 0x8, 0, 0x2000, 2},
        {"ADDQ.B #8,D0", {0x5000}, 0xFF, 0, 0, 0, 0x2000, 0x07, 0, 0, 0x2011, 2},
        {"SUBQ.B #8,D0", {0x5100}, 0x05, 0, 0, 0, 0x2000, 0xFD, 0, 0, 0x2019, 2},
        {"ADDI.B ignores the high byte", {0x0600, 0xAB12}, 0x01, 0, 0, 0, 0x2000, 0x13, 0, 0, 0x2000, 4},
        {"SUB.L #1,D0", {0x90BC, 0, 1}, 0x80000000, 0, 0, 0, 0x2000, 0x7FFFFFFF, 0, 0, 0x2002, 6},
        {"NEG.W D0", {0x4440}, 0xABCD0001, 0, 0, 0, 0x2000, 0xABCDFFFF, 0, 0, 0x2019, 2},
        {"CMP.L #1,D0", {0xB0BC, 0, 1}, 0, 0, 0, 0, 0x2010, 0, 0, 0, 0x2019, 6},
        {"CMPA.W #$8000,A0 on 32 bits", {0xB0FC, 0x8000}, 0, 0, 0x8000, 0, 0x2000, 0, 0x8000, 0, 0x2001, 4},
        {"CMPA.W #$FFFF,A0", {0xB0FC, 0xFFFF}, 0, 0, 0xFFFFFFFF, 0, 0x2000, 0, 0xFFFFFFFF, 0, 0x2004, 4},
        {"TST.W D0 negative", {0x4A40}, 0x8000, 0, 0, 0, 0x2013, 0x8000, 0, 0, 0x2018, 2},
        {"TST.B D0 zero byte", {0x4A00}, 0xFF00, 0, 0, 0, 0x2000, 0xFF00, 0, 0, 0x2004, 2},
    };
    for (const Case& k : cases) {
        fresh_machine();
        code(k.words);
        m68k.D[0] = k.d0;
        m68k.D[1] = k.d1;
        m68k.A[0] = k.a0;
        m68k.A[1] = k.a1;
        m68k.SR = k.sr;
        step();
        EXPECT_EQ(m68k.D[0], k.want_d0) << k.name;
        EXPECT_EQ(m68k.A[0], k.want_a0) << k.name;
        EXPECT_EQ(m68k.SR, k.want_sr) << k.name;
        EXPECT_EQ(m68k.PC, 0x1000 + k.length) << k.name;
    }
}

TEST_F(ArithTest, MemoryForms) {
    // ADDX.L -(A0),-(A0): source at 0x1004, destination at 0x1000.
    w32(0x3004, 5);
    // A0 drops to 0x3004 for the source 5, then to 0x3000 for the destination 7; X from SR 0x2014
    // makes 7 + 5 + 1 = 13, and the nonzero result clears Z.
    w32(0x3000, 7);
    m68k.A[0] = 0x3008;
    m68k.SR = 0x2014;
    code({0xD188});
    step();
    EXPECT_EQ(r32(0x3000), 13u);
    EXPECT_EQ(m68k.A[0], 0x3000u);
    EXPECT_EQ(ccr(), 0);

    // SUBX.W -(A1),-(A2)
    m68k.PC = 0x1000;
    m68k.A[1] = 0x3102;
    m68k.A[2] = 0x3202;
    w16(0x3100, 1);
    w16(0x3200, 0);
    m68k.SR = 0x2004;
    // 0 - 1 - 0, X being clear in 0x2004, gives 0xFFFF with X, N and C set and the incoming Z
    // cleared: 0x19.
    code({0x9549});
    step();
    EXPECT_EQ(r16(0x3200), 0xFFFF);
    EXPECT_EQ(ccr(), 0x19);

    // SUBI.L #$00010000,$0010(A0): the displacement follows the immediate.
    m68k.PC = 0x1000;
    m68k.A[0] = 0x3000;
    w32(0x3010, 5);
    // The operand lies at 0x3000 + 0x0010; 5 - 0x10000 gives 0xFFFF0005, and the four words move
    // PC by 8.
    code({0x04A8, 0x0001, 0x0000, 0x0010});
    step();
    EXPECT_EQ(r32(0x3010), 0xFFFF0005u);
    EXPECT_EQ(m68k.PC, 0x1008u);

    // ADDQ.W #1,$04(A0,D1.W) with D1 = -2.
    m68k.PC = 0x1000;
    m68k.D[1] = 0xFFFFFFFE;
    w16(0x3002, 0x00FF);
    // Extension 0x1004 names D1 as a word index with displacement 4, and A0 is still 0x3000:
    // 0x3000 + 4 - 2 = 0x3002.
    code({0x5270, 0x1004});
    step();
    EXPECT_EQ(r16(0x3002), 0x0100);

    // ADD.B D0,(A0)+ and ADDA.L (A1)+,A0.
    m68k.PC = 0x1000;
    m68k.A[0] = 0x3000;
    m68k.D[0] = 1;
    w8(0x3000, 0xFF);
    // 0xFF + 1 wraps the byte to 0, giving X, Z and C (0x15), and A0 steps by one for the byte.
    code({0xD118});
    step();
    EXPECT_EQ(r8(0x3000), 0);
    EXPECT_EQ(m68k.A[0], 0x3001u);
    EXPECT_EQ(ccr(), 0x15);

    m68k.PC = 0x1000;
    m68k.A[1] = 0x3000;
    m68k.A[0] = 0;
    w32(0x3000, 0x100);
    code({0xD1D9});
    step();
    EXPECT_EQ(m68k.A[0], 0x100u);
    EXPECT_EQ(m68k.A[1], 0x3004u);

    // CMPM.B (A0)+,(A0)+ compares the byte at 0x1001 with the one at 0x1000.
    m68k.PC = 0x1000;
    m68k.A[0] = 0x3000;
    w8(0x3000, 2);
    w8(0x3001, 1);
    code({0xB108});
    step();
    // Two byte reads through the one register step it by 2 in all.
    EXPECT_EQ(m68k.A[0], 0x3002u);
    EXPECT_EQ(ccr() & 0xF, 0x9);  // 1 - 2: N, C
}

// Each line is the address, the words and the mnemonic; ADDQ's quick field of 0 (0x5088) shows as
// #$8.
TEST_F(ArithTest, TraceRows) {
    struct {
        std::initializer_list<uint16_t> words;
        const char* line;
    } cases[] = {
        {{0x5088}, "00001000 5088                     ADDQ.L #$8,A0\n"},
        {{0x5B4B}, "00001000 5B4B                     SUBQ.W #$5,A3\n"},
        {{0x52B9, 0x0000, 0x3000}, "00001000 52B9 0000 3000           ADDQ.L #$1,$00003000\n"},
        {{0xD0A8, 0x0010}, "00001000 D0A8 0010                ADD.L 0010(A0),D0\n"},
        {{0x0668, 0x1234, 0x0010}, "00001000 0668 1234 0010           ADDI.W #$1234,$0010(A0)\n"},
        {{0xD308}, "00001000 D308                     ADDX.B -(A0),-(A1)\n"},
        {{0xB308}, "00001000 B308                     CMPM.B (A0)+,(A1)+\n"},
        {{0x4AB9, 0x0000, 0x3000}, "00001000 4AB9 0000 3000           TST.L $00003000\n"},
        {{0x90BB, 0x1004}, "00001000 90BB 1004                SUB.L 04(PC,X1),D0\n"},
    };
    for (auto& k : cases) {
        fresh_machine();
        m68k.A[0] = m68k.A[1] = 0x3000;
        code(k.words);
        EXPECT_EQ(traced_step(), k.line);
    }
}

}  // namespace
