// The instruction interpreter: each group as a table of cases.
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "bus/ipl.h"
#include "sh2_fixture.h"

namespace {

// Each test starts from the fixture's fresh machine, but the table-driven tests below run every
// case on one machine, so registers, SR and memory carry over from case to case unless a case sets
// them itself.
class InstrTest : public Sh2Fixture {
protected:
    // One instruction placed at BASE and stepped from there.
    void step_one(uint16_t op) {
        // The new word overwrites whatever sat at BASE. Resetting PC is what lets a table run many
        // cases in a row, because each step has moved PC past BASE.
        code({op});
        sh.PC = BASE;
        sh.step();
    }
};

// ---- register-to-register arithmetic, logic, shifts: Rn = R1, Rm = R2 -------------
struct AluCase {
    // The case's label, shown through SCOPED_TRACE when a check fails.
    const char* name;
    uint16_t code;
    // rn and rm go into R1 and R2. t_in is written as the whole SR, so T (bit 0) is the only bit
    // that can be set and every other SR bit is cleared.
    uint32_t rn, rm, t_in;
    // rn_out is the expected R1 and t_out the expected T. For a compare or a test, rn_out equals
    // rn because only T changes.
    uint32_t rn_out, t_out;
};

// Worked rows: "ADD #-1" adds the sign-extended immediate, 5 + (-1) = 4, and leaves T at 1. "SHAR"
// shifts 0x80000002 right and keeps the sign, giving 0xC0000001, with the 0 shifted out going to
// T. "ROTCR" moves T=1 into bit 31 and bit 0 of 2 (a 0) into T, giving 0x80000001. "CMP/STR" sets
// T because both words hold 0x34 in the same byte.
const AluCase kAlu[] = {
    {"ADD", 0x312C, 5, 7, 0, 12, 0},
    {"ADD #-1", 0x71FF, 5, 0, 1, 4, 1},
    {"MOV #0x80", 0xE180, 5, 0, 0, 0xFFFFFF80, 0},
    {"ADDC carry out", 0x312E, 0xFFFFFFFF, 1, 0, 0, 1},
    {"ADDC carry in", 0x312E, 1, 1, 1, 3, 0},
    {"ADDC carry through T", 0x312E, 0xFFFFFFFF, 0, 1, 0, 1},
    {"ADDV overflow", 0x312F, 0x7FFFFFFF, 1, 0, 0x80000000, 1},
    {"ADDV none", 0x312F, 0xFFFFFFFF, 1, 1, 0, 0},
    {"SUB", 0x3128, 5, 7, 1, 0xFFFFFFFE, 1},
    {"SUBC borrow", 0x312A, 0, 1, 0, 0xFFFFFFFF, 1},
    {"SUBC borrow in", 0x312A, 1, 0, 1, 0, 0},
    {"SUBC borrow through T", 0x312A, 0, 0, 1, 0xFFFFFFFF, 1},
    {"SUBV overflow", 0x312B, 0x80000000, 1, 0, 0x7FFFFFFF, 1},
    {"SUBV none", 0x312B, 5, 1, 1, 4, 0},
    {"NEG", 0x612B, 9, 5, 0, 0xFFFFFFFB, 0},
    {"NEGC zero", 0x612A, 9, 0, 0, 0, 0},
    {"NEGC borrow", 0x612A, 9, 1, 0, 0xFFFFFFFF, 1},
    {"NEGC with T", 0x612A, 9, 0, 1, 0xFFFFFFFF, 1},
    {"DT to zero", 0x4110, 1, 0, 0, 0, 1},
    {"DT not zero", 0x4110, 0, 0, 1, 0xFFFFFFFF, 0},
    {"CMP/EQ", 0x3120, 3, 3, 0, 3, 1},
    {"CMP/HS unsigned", 0x3122, 0xFFFFFFFF, 1, 0, 0xFFFFFFFF, 1},
    {"CMP/GE signed", 0x3123, 0xFFFFFFFF, 1, 1, 0xFFFFFFFF, 0},
    {"CMP/HI equal", 0x3126, 4, 4, 1, 4, 0},
    {"CMP/GT", 0x3127, 5, 0xFFFFFFFF, 0, 5, 1},
    {"CMP/PZ zero", 0x4111, 0, 0, 0, 0, 1},
    {"CMP/PL zero", 0x4115, 0, 0, 1, 0, 0},
    {"CMP/STR one byte equal", 0x212C, 0x12345678, 0xAB34CDEF, 0, 0x12345678, 1},
    {"CMP/STR none equal", 0x212C, 0x12345678, 0x21436587, 1, 0x12345678, 0},
    {"TST zero", 0x2128, 0xF0, 0x0F, 0, 0xF0, 1},
    {"AND", 0x2129, 0xF0F0, 0xFF00, 0, 0xF000, 0},
    {"XOR", 0x212A, 0xF0F0, 0xFF00, 0, 0x0FF0, 0},
    {"OR", 0x212B, 0xF0F0, 0xFF00, 1, 0xFFF0, 1},
    {"NOT", 0x6127, 0, 0x0F0F0F0F, 0, 0xF0F0F0F0, 0},
    {"EXTS.B", 0x612E, 0, 0x1280, 0, 0xFFFFFF80, 0},
    {"EXTS.W", 0x612F, 0, 0x18000, 0, 0xFFFF8000, 0},
    {"EXTU.B", 0x612C, 0, 0xFFFFFF80, 0, 0x80, 0},
    {"EXTU.W", 0x612D, 0, 0xFFFF8000, 0, 0x8000, 0},
    {"SWAP.B", 0x6128, 0, 0x11223344, 0, 0x11224433, 0},
    {"SWAP.W", 0x6129, 0, 0x11223344, 0, 0x33441122, 0},
    {"XTRCT", 0x212D, 0x11223344, 0x55667788, 0, 0x77881122, 0},
    {"MOV", 0x6123, 0, 42, 0, 42, 0},
    {"MOVT", 0x0129, 7, 0, 1, 1, 1},
    {"SHLL", 0x4100, 0x80000001, 0, 0, 2, 1},
    {"SHAL", 0x4120, 0x40000000, 0, 1, 0x80000000, 0},
    {"SHLR", 0x4101, 0x80000001, 0, 0, 0x40000000, 1},
    {"SHAR", 0x4121, 0x80000002, 0, 1, 0xC0000001, 0},
    {"ROTL", 0x4104, 0x80000000, 0, 0, 1, 1},
    {"ROTR", 0x4105, 1, 0, 0, 0x80000000, 1},
    {"ROTCL", 0x4124, 0x80000000, 0, 1, 1, 1},
    {"ROTCR", 0x4125, 2, 0, 1, 0x80000001, 0},
    {"SHLL2", 0x4108, 0xC0000001, 0, 1, 4, 1},
    {"SHLL8", 0x4118, 0x12345678, 0, 0, 0x34567800, 0},
    {"SHLL16", 0x4128, 0x12345678, 0, 0, 0x56780000, 0},
    {"SHLR2", 0x4109, 0x13, 0, 0, 4, 0},
    {"SHLR8", 0x4119, 0x12345678, 0, 0, 0x00123456, 0},
    {"SHLR16", 0x4129, 0x12345678, 0, 0, 0x00001234, 0},
};

TEST_F(InstrTest, ArithmeticLogicAndShiftsSetRegisterAndT) {
    for (const AluCase& c : kAlu) {
        SCOPED_TRACE(c.name);
        sh.R[1] = c.rn;
        sh.R[2] = c.rm;
        sh.SR = c.t_in;
        step_one(c.code);
        EXPECT_EQ(sh.R[1], c.rn_out);
        EXPECT_EQ(sh.SR & 1, c.t_out);
        // Every row is expected to move PC on by exactly one instruction, so no code in the table
        // may branch.
        EXPECT_EQ(sh.PC, BASE + 2);
    }
}

TEST_F(InstrTest, ImmediateFormsOnR0) {
    // The immediate is sign-extended only for CMP/EQ: 0x80 becomes 0xFFFFFF80 and matches R0. The
    // logic forms act on the zero-extended byte, and OR keeps the incoming T=1 because the logic
    // forms do not write T.
    struct Case { uint16_t code; uint32_t r0, t_in, r0_out, t_out; } cases[] = {
        {0x8880, 0xFFFFFF80, 0, 0xFFFFFF80, 1},  // CMP/EQ #imm is sign-extended
        {0xC80F, 0xF0, 0, 0xF0, 1},              // TST #imm
        {0xC90F, 0xFF, 0, 0x0F, 0},              // AND #imm
        {0xCAFF, 0x0F, 0, 0xF0, 0},              // XOR #imm
        {0xCB80, 0x01, 1, 0x81, 1},              // OR #imm
    };
    for (const Case& c : cases) {
        sh.R[0] = c.r0;
        sh.SR = c.t_in;
        step_one(c.code);
        // This table has no SCOPED_TRACE, so the hex code is what identifies a failing case.
        EXPECT_EQ(sh.R[0], c.r0_out) << std::hex << c.code;
        EXPECT_EQ(sh.SR & 1, c.t_out) << std::hex << c.code;
    }
}

// ---- multiply and multiply-accumulate ----------------------------------------------
TEST_F(InstrTest, MultipliesFillMacWithTheFullProduct) {
    // Rows whose expected MACH is 0xAAAA check that the single-length products write only MACL.
    // For example, MULS.W treats 0xFFFF as -1, and -1 × 2 = 0xFFFFFFFE. The double-length rows
    // fill both halves: 0xFFFFFFFF² = 0xFFFFFFFE_00000001, and 0x80000000 × 0x80000000 signed =
    // 2^62 = 0x40000000_00000000.
    struct Case { const char* name; uint16_t code; uint32_t rn, rm, mach, macl; } cases[] = {
        {"MUL.L", 0x0127, 0x10001, 0x10001, 0xAAAA, 0x00020001},
        {"MULS.W", 0x212F, 0xFFFF, 0x0002, 0xAAAA, 0xFFFFFFFE},
        {"MULU.W", 0x212E, 0xFFFF, 0xFFFF, 0xAAAA, 0xFFFE0001},
        {"DMULU.L 2^16 x 2^16", 0x3125, 0x10000, 0x10000, 1, 0},
        {"DMULU.L max", 0x3125, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFE, 1},
        {"DMULS.L -1 x 1", 0x312D, 0xFFFFFFFF, 1, 0xFFFFFFFF, 0xFFFFFFFF},
        {"DMULS.L min x min", 0x312D, 0x80000000, 0x80000000, 0x40000000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sh.R[1] = c.rn;
        sh.R[2] = c.rm;
        // These presets are fixed for every case, which is why the table's mach column can state
        // 0xAAAA for the forms that leave MACH alone.
        sh.MACH = 0xAAAA;
        sh.MACL = 0x5555;
        step_one(c.code);
        EXPECT_EQ(sh.MACH, c.mach);
        EXPECT_EQ(sh.MACL, c.macl);
    }
}

struct MacCase {
    const char* name;
    uint16_t code;  // MAC.W @R2+,@R1+ (0x412F) or MAC.L @R2+,@R1+ (0x012F)
    uint32_t a, b;  // operands at R2 and R1
    // The S flag, placed at SR bit 1 by the loop below.
    uint32_t s;
    uint32_t mach, macl;
    uint32_t mach_out, macl_out;
};

// MACH:MACL acts as one accumulator. In "MAC.W plain borrow", -1 × 1 added to 1:0 gives
// 0:0xFFFFFFFF. With S=1, MAC.W clamps MACL alone to 0x7FFFFFFF or 0x80000000 and leaves MACH as
// it was (0x1234). MAC.L clamps the pair to 0x7FFF:FFFFFFFF or 0xFFFF8000:00000000. "MAC.L in
// range with S" shows S has no effect when the sum fits: 3 × 4 + 1 = 13.
const MacCase kMac[] = {
    {"MAC.W plain", 0x412F, 0xFFFD, 1, 0, 0, 10, 0, 7},
    {"MAC.W plain borrow", 0x412F, 0xFFFF, 1, 0, 1, 0, 0, 0xFFFFFFFF},
    {"MAC.W saturate up", 0x412F, 0x100, 1, 1, 0x1234, 0x7FFFFFF0, 0x1234, 0x7FFFFFFF},
    {"MAC.W saturate down", 0x412F, 0xFF00, 1, 1, 0x1234, 0x80000010, 0x1234, 0x80000000},
    {"MAC.W -1 + -1", 0x412F, 0xFFFF, 1, 1, 0, 0xFFFFFFFF, 0, 0xFFFFFFFE},
    {"MAC.L full product", 0x012F, 0x10000, 0x10000, 0, 0, 0, 1, 0},
    {"MAC.L negative", 0x012F, 0xFFFFFFFF, 2, 0, 0, 1, 0xFFFFFFFF, 0xFFFFFFFF},
    {"MAC.L saturate up", 0x012F, 0x100, 1, 1, 0x7FFF, 0xFFFFFFF0, 0x7FFF, 0xFFFFFFFF},
    {"MAC.L saturate down", 0x012F, 0xFFFFFF00, 1, 1, 0xFFFF8000, 0x10, 0xFFFF8000, 0},
    {"MAC.L in range with S", 0x012F, 3, 4, 1, 0, 1, 0, 13},
};

TEST_F(InstrTest, MacAccumulatesAndSaturates) {
    for (const MacCase& c : kMac) {
        SCOPED_TRACE(c.name);
        // The width of the operands written and the size of the pointer step both follow from
        // which of the two codes the case carries.
        bool word = c.code == 0x412F;
        sh.R[2] = DATA;
        sh.R[1] = DATA + 0x100;
        if (word) {
            put16(DATA, uint16_t(c.a));
            put16(DATA + 0x100, uint16_t(c.b));
        } else {
            put32(DATA, c.a);
            put32(DATA + 0x100, c.b);
        }
        sh.SR = c.s << 1;
        sh.MACH = c.mach;
        sh.MACL = c.macl;
        step_one(c.code);
        EXPECT_EQ(sh.MACH, c.mach_out);
        EXPECT_EQ(sh.MACL, c.macl_out);
        // Both operand pointers advance by the operand size: 2 for MAC.W, 4 for MAC.L.
        EXPECT_EQ(sh.R[2], DATA + (word ? 2u : 4u));
        EXPECT_EQ(sh.R[1], DATA + 0x100 + (word ? 2u : 4u));
    }
}

// ---- division step: the published sequence against host division ---------------------
TEST_F(InstrTest, Div1SequenceMatchesHostDivision) {
    std::vector<uint16_t> prog = load_rom("sh2_divu.bin");
    // 68 words are expected. A missing or unreadable file yields zero words and stops the test
    // here instead of running stale memory.
    ASSERT_EQ(prog.size(), 1u + 64 + 1 + 2);
    for (size_t i = 0; i < prog.size(); ++i) put16(BASE + 2 * uint32_t(i), prog[i]);
    // A case ends when PC reaches halt, the address placed in PR. An address that the program
    // never reaches on its own makes the assertion below fail.
    const uint32_t halt = BASE + 0x1000;
    // A fixed seed gives the same 200 random cases on every run.
    std::mt19937 rng(7);
    struct Case { uint32_t hi, lo, d; } fixed[] = {
        {0, 100, 7}, {0, 0xFFFFFFFF, 1}, {0, 0xFFFFFFFF, 0xFFFFFFFF}, {0x7FFFFFFF, 0, 0x80000000},
        {1, 0, 3}, {0, 0x80000000, 0x40000001}, {0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFF},
    };
    std::vector<Case> cases(std::begin(fixed), std::end(fixed));
    for (int i = 0; i < 200; ++i) {
        // The divisor is forced odd, so it is never zero. Taking hi = rng % d keeps hi < d, so
        // (hi:lo) / d is below 2^32 and the quotient fits in R2. The fixed cases keep the same
        // rule, for example 0xFFFFFFFE:FFFFFFFF / 0xFFFFFFFF = 0xFFFFFFFF.
        uint32_t d = rng() | 1;
        cases.push_back({uint32_t(rng() % d), uint32_t(rng()), d});
    }
    for (const Case& c : cases) {
        sh.PC = BASE;
        sh.PR = halt;
        // The divisor goes in R0 and the 64-bit dividend in R1:R2. The quotient is read back from
        // R2.
        sh.R[0] = c.d;
        sh.R[1] = c.hi;
        sh.R[2] = c.lo;
        sh.SR = 0;
        // 100 steps bounds a run, so a program that never reaches halt ends the case at the
        // assertion instead of looping forever.
        for (int i = 0; i < 100 && sh.PC != halt; ++i) sh.step();
        ASSERT_EQ(sh.PC, halt);
        uint64_t dividend = uint64_t(c.hi) << 32 | c.lo;
        EXPECT_EQ(sh.R[2], uint32_t(dividend / c.d)) << c.hi << ":" << c.lo << " / " << c.d;
    }
}

// Signed 32-bit division R1 / R0 by the published DIV0S/DIV1 sequence: the dividend
// is sign-extended into R2:R1 and taken to one's complement, 32 ROTCL/DIV1 steps, and
// the quotient back to two's complement with ADDC. Quotient in R1.
TEST_F(InstrTest, Div0sSequenceMatchesHostSignedDivision) {
    // The six setup words take the sign of R1 into R2 and into the carry: SUBC R2,R2 yields 0 or
    // -1 from T. They then subtract that carry from R1 to make a negative dividend one's
    // complement.
    std::vector<uint16_t> prog = {0x6313, 0x4324, 0x322A, 0x233A, 0x313A, 0x2207};
    // MOV R1,R3; ROTCL R3; SUBC R2,R2; XOR R3,R3; SUBC R3,R1; DIV0S R0,R2
    for (int i = 0; i < 32; ++i) prog.insert(prog.end(), {0x4124, 0x3204});  // ROTCL R1; DIV1 R0,R2
    // The final ROTCL shifts in the last quotient bit. ADDC R3,R1 adds T back to return to two's
    // complement, and RTS lands on PR, which is halt.
    prog.insert(prog.end(), {0x4124, 0x313E, 0x000B, 0x0009});  // ROTCL R1; ADDC R3,R1; RTS; NOP
    for (size_t i = 0; i < prog.size(); ++i) put16(BASE + 2 * uint32_t(i), prog[i]);
    const uint32_t halt = BASE + 0x1000;
    std::vector<std::pair<int32_t, int32_t>> cases = {
        {100, 7}, {-100, 7}, {100, -7}, {-100, -7}, {7, 100}, {-7, 100}, {-6, 3}, {6, -3},
        {-6, -3}, {INT32_MIN, 1}, {INT32_MIN, 3}, {INT32_MAX, -1}, {INT32_MAX, INT32_MIN}, {-1, 1},
    };
    std::mt19937 rng(5);
    for (int i = 0; i < 200; ++i) {
        // Shifting arithmetically by 0 to 30 bits spreads the values over many magnitudes and both
        // signs. A zero divisor is replaced by 1.
        int32_t d = int32_t(rng()) >> (rng() % 31);
        cases.push_back({int32_t(rng()) >> (rng() % 31), d ? d : 1});
    }
    for (auto [n, d] : cases) {
        // INT32_MIN / -1 overflows int32_t, so the host reference itself is undefined. Such a
        // pair, fixed or random, is skipped.
        if (n == INT32_MIN && d == -1) continue;
        sh.PC = BASE;
        sh.PR = halt;
        sh.R[0] = uint32_t(d);
        sh.R[1] = uint32_t(n);
        sh.SR = 0;
        // The program is 6 + 64 + 4 = 74 words and runs straight through once, so 100 steps is
        // enough for every case.
        for (int i = 0; i < 100 && sh.PC != halt; ++i) sh.step();
        ASSERT_EQ(sh.PC, halt);
        // C++ division truncates toward zero, so the sequence must match, for example -100 / 7 =
        // -14 and -6 / 3 = -2.
        EXPECT_EQ(int32_t(sh.R[1]), n / d) << n << " / " << d;
    }
}

// One division step each. Rn and Rm come from the code's n and m fields; when they
// name the same register it holds rn.
TEST_F(InstrTest, DivisionStepsSetQMAndT) {
    // sr_in 0x301 sets Q (0x100), M (0x200) and T (bit 0). DIV0S copies the sign of Rn into Q and
    // the sign of Rm into M, and sets T to Q xor M. This is why "Q=1 M=1" ends at 0x300 with T
    // clear.
    struct Case { const char* name; uint16_t code; uint32_t rn, rm, sr_in, rn_out, sr_out; } cases[] = {
        {"DIV0S Q=1 M=0", 0x2127, 0x80000000, 0, 0x301, 0x80000000, 0x100 | 1},
        {"DIV0S Q=0 M=1", 0x2127, 0, 0x80000000, 0x301, 0, 0x200 | 1},
        {"DIV0S Q=1 M=1", 0x2127, 0x80000000, 0x80000000, 0x301, 0x80000000, 0x300},
        {"DIV0U clears M, Q, T", 0x0019, 0, 0, 0x301, 0, 0},
        {"DIV1 subtract, borrow", 0x3124, 0x80000001, 3, 0x000, 0xFFFFFFFF, 0x001},
        {"DIV1 old Q=1 M=0 adds", 0x3124, 0x7FFFFFFF, 5, 0x100, 3, 0x100},
        {"DIV1 old Q=1 M=1 subtracts", 0x3124, 0x12345678, 0x9ABCDEF0, 0x301, 0x89ABCE01, 0x200},
        // Rm = Rn: the divisor is the register as the shift has left it
        {"DIV1 R4,R4 M=1 T=1 adds the shifted R4", 0x3444, 0xB1E12951, 0, 0x201, 0xC784A546, 0x200},
        {"DIV1 R1,R1 M=0 subtracts the shifted R1", 0x3114, 0x40000000, 0, 0x000, 0, 0x001},
        {"DIV1 R1,R1 old Q=1 adds the shifted R1", 0x3114, 0xC0000001, 0, 0x101, 6, 0x001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The n field is bits 11 to 8 and the m field is bits 7 to 4. For 0x3444 both fields name
        // R4.
        const unsigned n = (c.code >> 8) & 15, m = (c.code >> 4) & 15;
        sh.R[m] = c.rm;
        sh.R[n] = c.rn;
        sh.SR = c.sr_in;
        step_one(c.code);
        EXPECT_EQ(sh.R[n], c.rn_out);
        // The whole SR is compared, so a stray change to Q, M or T in any case fails.
        EXPECT_EQ(sh.SR, c.sr_out);
    }
}

// ---- data transfer --------------------------------------------------------------------
TEST_F(InstrTest, LoadsSignExtendAndPostIncrementRules) {
    // The long is read back in big-endian order: the byte at DATA is 0x80, the byte at DATA+1 is
    // 0xF0, and the word at DATA+2 is 0x8001. Every signed load below is checked against these
    // bytes.
    put32(DATA, 0x80F08001);
    struct Case { const char* name; uint16_t code; uint32_t r1, r2; uint32_t r1_out, r2_out; } cases[] = {
        {"MOV.B @R2,R1", 0x6120, 0, DATA, 0xFFFFFF80, DATA},
        {"MOV.W @R2,R1", 0x6121, 0, DATA + 2, 0xFFFF8001, DATA + 2},
        {"MOV.L @R2,R1", 0x6122, 0, DATA, 0x80F08001, DATA},
        {"MOV.B @R2+,R1", 0x6124, 0, DATA + 1, 0xFFFFFFF0, DATA + 2},
        {"MOV.W @R2+,R1", 0x6125, 0, DATA, 0xFFFF80F0, DATA + 2},
        {"MOV.L @R2+,R1", 0x6126, 0, DATA, 0x80F08001, DATA + 4},
        {"MOV.L @R1+,R1 keeps the load", 0x6116, DATA, 0, 0x80F08001, 0},
        {"MOV.B @R1+,R1 keeps the load", 0x6114, DATA, 0, 0xFFFFFF80, 0},
        {"MOV.W @R1+,R1 keeps the load", 0x6115, DATA, 0, 0xFFFF80F0, 0},
        {"MOV.L @(4,R2),R1", 0x5121, 0, DATA - 4, 0x80F08001, DATA - 4},
        {"MOV.W @(2,R2),R0", 0x8521, 0, DATA, 0, DATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // R0 is cleared each time because only the last case writes it and the final check reads
        // it.
        sh.R[0] = 0;
        sh.R[1] = c.r1;
        sh.R[2] = c.r2;
        step_one(c.code);
        EXPECT_EQ(sh.R[1], c.r1_out);
        EXPECT_EQ(sh.R[2], c.r2_out);
    }
    // With R2 = DATA, displacement 2 reads the word 0x8001 at DATA+2 and sign-extends it. R1 stays
    // 0.
    EXPECT_EQ(sh.R[0], 0xFFFF8001u);  // the last case loads R0
}

TEST_F(InstrTest, StoresAndPreDecrement) {
    sh.R[1] = DATA + 8;
    sh.R[2] = 0x11223344;
    // Only the first three stores run now. The fourth runs after R1 is reset.
    code({0x2126, 0x2125, 0x2124, 0x2116});  // MOV.L R2,@-R1; MOV.W; MOV.B; MOV.L R1,@-R1
    steps(3);
    // Starting from DATA+8, the pre-decrements go back 4, 2 and 1 bytes, ending at DATA+1. Each
    // store writes the low part of R2 (0x3344, then 0x44).
    EXPECT_EQ(sh.R[1], DATA + 1);
    EXPECT_EQ(get32(DATA + 4), 0x11223344u);
    EXPECT_EQ(mem.read2ba(1, DATA + 2), 0x3344);
    EXPECT_EQ(mem.read1(1, DATA + 1), 0x44);
    // The store with R1 as both source and address, run from DATA+0x20, must write the
    // already-decremented DATA+0x1C.
    sh.R[1] = DATA + 0x20;
    sh.step();
    EXPECT_EQ(get32(DATA + 0x1C), DATA + 0x1C);  // the lowered value is stored
}

TEST_F(InstrTest, GbrAndIndexedForms) {
    sh.GBR = DATA;
    sh.R[0] = 0x1234ABCD;
    // Displacements are scaled by 4 for longs: 0x05 becomes 0x14 and 0x0A becomes 0x28.
    code({0xC205, 0xC60A, 0x0126, 0x021E});  // MOV.L R0,@(0x14,GBR); MOV.L @(0x28,GBR),R0;
                                             // MOV.L R2,@(R0,R1); MOV.L @(R0,R1),R2
    sh.step();
    EXPECT_EQ(get32(DATA + 0x14), 0x1234ABCDu);
    // The value loaded here becomes R0, the index of the last two instructions, so they address R1
    // + 8 = DATA+8.
    put32(DATA + 0x28, 0x8);
    sh.step();
    EXPECT_EQ(sh.R[0], 8u);
    sh.R[1] = DATA;
    sh.R[2] = 0xCAFEF00D;
    sh.step();
    EXPECT_EQ(get32(DATA + 8), 0xCAFEF00Du);
    sh.R[2] = 0;
    sh.step();
    EXPECT_EQ(sh.R[2], 0xCAFEF00Du);
}

TEST_F(InstrTest, ByteOperationsOnGbrIndexedMemory) {
    sh.GBR = DATA;
    // R0 = 3 selects the byte at GBR + 3.
    sh.R[0] = 3;
    mem.write1(1, DATA + 3, 0x5A);
    code({0xCD0F, 0xCFF0, 0xCEFF, 0xCC80});  // AND.B, OR.B, XOR.B, TST.B
    // The three read-modify-write steps take 0x5A to 0x0A, then 0xFA, then 0x05.
    steps(3);
    EXPECT_EQ(mem.read1(1, DATA + 3), uint8_t(~((0x5A & 0x0F) | 0xF0)));
    sh.step();
    EXPECT_EQ(sh.SR & 1, 1u);  // 0x05 & 0x80 == 0
}

TEST_F(InstrTest, TasSetsBitSevenAndReportsAFreeByte) {
    sh.R[1] = DATA;
    // Both runs act on the byte at DATA. The first expects it to read zero on the fresh machine,
    // and the second then finds the 0x80 the first left there.
    code({0x411B, 0x411B});
    sh.step();
    EXPECT_EQ(sh.SR & 1, 1u);
    EXPECT_EQ(mem.read1(1, DATA), 0x80);
    sh.step();
    EXPECT_EQ(sh.SR & 1, 0u);
}

TEST_F(InstrTest, PcRelativeOperands) {
    // MOV.W @(0xFF,PC),R1 at A reads the word at A + 4 + 0x1FE
    code({0x91FF});
    // The 8-bit displacement is scaled by 2: 0xFF becomes 0x1FE. 0x8123 is sign-extended to
    // 0xFFFF8123.
    put16(BASE + 4 + 0x1FE, 0x8123);
    sh.step();
    EXPECT_EQ(sh.R[1], 0xFFFF8123u);
    // MOV.L @(0,PC),R1 at A with A & 3 = 2 reads the long at A + 2; MOVA the same address
    code({0x0009, 0xD100, 0x1111, 0x2222}, BASE + 0x100);
    code({0xC700}, BASE + 0x10A);
    // At BASE+0x102 the long address is (PC & ~3) + 4 = BASE+0x104, which holds the words 0x1111
    // and 0x2222.
    sh.PC = BASE + 0x102;
    sh.step();
    EXPECT_EQ(sh.R[1], 0x11112222u);
    sh.PC = BASE + 0x10A;
    // MOVA at BASE+0x10A gives (0x10A & ~3) + 4 = 0x10C.
    sh.step();
    EXPECT_EQ(sh.R[0], BASE + 0x10C);
}

// ---- system control ---------------------------------------------------------------------
TEST_F(InstrTest, ControlRegisterMovesMaskSr) {
    sh.R[1] = 0xFFFFFFFF;
    code({0x410E, 0x0202, 0x411E, 0x0312, 0x001B, 0x0028, 0x0018});
    // LDC R1,SR; STC SR,R2; LDC R1,GBR; STC GBR,R3; SLEEP; CLRMAC; SETT
    steps(4);
    // Loading all ones into SR keeps only 0x3F3, while GBR takes all 32 bits.
    EXPECT_EQ(sh.SR, 0x3F3u);
    EXPECT_EQ(sh.R[2], 0x3F3u);
    EXPECT_EQ(sh.R[3], 0xFFFFFFFFu);
    sh.MACH = sh.MACL = 5;
    // SR is cleared here so that SETT is the only bit expected at the end.
    sh.SR = 0;
    steps(3);
    EXPECT_EQ(sh.PC, BASE + 14);  // SLEEP runs on
    EXPECT_EQ(sh.MACH | sh.MACL, 0u);
    EXPECT_EQ(sh.SR, 1u);
}

TEST_F(InstrTest, StackedControlRegisters) {
    sh.R[1] = DATA + 0x10;
    sh.PR = 0x1111;
    sh.MACH = 0x2222;
    sh.MACL = 0x3333;
    sh.GBR = 0x4444;
    sh.VBR = 0x5555;
    sh.SR = 0x3F3;
    code({0x4122, 0x4102, 0x4112, 0x4113, 0x4123, 0x4103,    // push PR, MACH, MACL, GBR, VBR, SR
          0x4107, 0x4127, 0x4117, 0x4116, 0x4106, 0x4126});  // pop SR, VBR, GBR, MACL, MACH, PR
    steps(6);
    // Six 4-byte pushes from DATA+0x10 end at DATA+0x10 - 24 = DATA-8, where SR is the last one
    // stacked.
    EXPECT_EQ(sh.R[1], DATA - 8);
    sh.PR = sh.MACH = sh.MACL = sh.GBR = sh.VBR = sh.SR = 0;
    // Overwriting the stacked SR with all ones shows that the pop masks it. Without the mask, SR
    // would not read back as 0x3F3.
    put32(DATA - 8, 0xFFFFFFFF);  // the stacked SR, masked when loaded
    steps(6);
    EXPECT_EQ(sh.SR, 0x3F3u);
    EXPECT_EQ(sh.VBR, 0x5555u);
    EXPECT_EQ(sh.GBR, 0x4444u);
    EXPECT_EQ(sh.MACL, 0x3333u);
    EXPECT_EQ(sh.MACH, 0x2222u);
    EXPECT_EQ(sh.PR, 0x1111u);
    EXPECT_EQ(sh.R[1], DATA + 0x10);
}

TEST_F(InstrTest, IllegalCodesEnterVectorFour) {
    const uint16_t illegal[] = {0x0000, 0x0001, 0x0109, 0x0119, 0x0108, 0x010B, 0x0032, 0x0013,
                                0x2003, 0x3001, 0x3009, 0x400C, 0x400D, 0x4030, 0x8200, 0xF000, 0xFFFF};
    // Entry 4 of the table sits at VBR + 4 × 4 = VEC+0x10.
    put32(VEC + 0x10, BASE + 0x800);
    for (uint16_t c : illegal) {
        code({c});
        sh.PC = BASE;
        // PC, R15 and SR are reset for each code, so every entry stacks at the same place.
        sh.R[15] = STACK;
        sh.SR = 0x31;
        sh.step();
        EXPECT_EQ(sh.PC, BASE + 0x800) << std::hex << c;
        EXPECT_EQ(sh.R[15], STACK - 8);
        // The stacked PC is the address of the illegal code itself, not the next word.
        EXPECT_EQ(get32(STACK - 8), BASE);
        EXPECT_EQ(get32(STACK - 4), 0x31u);
        EXPECT_EQ(sh.SR, 0x31u);
    }
}

TEST_F(InstrTest, TrapaAndRteRoundTrip) {
    // TRAPA #0x20 reads its entry at VBR + 0x20 × 4 = VEC+0x80.
    put32(VEC + 0x80, BASE + 0x400);
    code({0xC320, 0x0009});  // TRAPA #0x20
    code({0x002B, 0x0009}, BASE + 0x400);  // RTE; NOP
    sh.SR = 0x101;
    sh.step();
    EXPECT_EQ(sh.PC, BASE + 0x400);
    EXPECT_EQ(sh.R[15], STACK - 8);
    // TRAPA stacks the address of the word after it.
    EXPECT_EQ(get32(STACK - 8), BASE + 2);
    EXPECT_EQ(get32(STACK - 4), 0x101u);
    // SR is changed before the return so the check below can only pass if SR is restored from the
    // stack.
    sh.SR = 0xF0;
    sh.step();
    EXPECT_EQ(sh.PC, BASE + 2);
    EXPECT_EQ(sh.SR, 0x101u);
    EXPECT_EQ(sh.R[15], STACK);
}

TEST_F(InstrTest, ExceptionEntriesStackTheirAddresses) {
    // The entries are called directly, without a step. pc_delta is what each one adds to PC when
    // it stacks it: 0, -2 or +2.
    struct Case { void (*entry)(SH&); uint32_t offset; int32_t pc_delta; } cases[] = {
        {[](SH& s) { s.i_gic(); }, 0x10, 0},
        {[](SH& s) { s.i_sic(); }, 0x18, -2},
        {[](SH& s) { s.i_cae(); }, 0x24, 2},
        {[](SH& s) { s.i_dae(); }, 0x28, 2},
    };
    for (const Case& c : cases) {
        put32(VEC + c.offset, 0x06005000 + c.offset);
        sh.PC = BASE + 0x20;
        sh.R[15] = STACK;
        sh.SR = 0x20;
        c.entry(sh);
        EXPECT_EQ(sh.PC, 0x06005000 + c.offset);
        EXPECT_EQ(get32(STACK - 8), BASE + 0x20 + uint32_t(c.pc_delta));
        EXPECT_EQ(get32(STACK - 4), 0x20u);
        EXPECT_EQ(sh.SR, 0x20u);  // no entry raises the mask
    }
}

// With VBR 0 the vector table is the boot ROM's, which no page of the table holds: the
// entries read their vector through the bus, as the processor does, and stack below R15.
TEST_F(InstrTest, ExceptionEntriesReadTheirVectorFromTheBootRom) {
    struct Case { const char* name; void (*enter)(SH&); uint32_t offset; int32_t pc_delta; } cases[] = {
        {"i_gic", [](SH& s) { s.i_gic(); }, 0x10, 0},
        {"i_sic", [](SH& s) { s.i_sic(); }, 0x18, -2},
        {"i_cae", [](SH& s) { s.i_cae(); }, 0x24, 2},
        {"i_dae", [](SH& s) { s.i_dae(); }, 0x28, 2},
        {"illegal code", [](SH& s) { s.step(); }, 0x10, 0},
    };
    // The boot ROM is shared by every test, so its bytes are saved here and written back at the
    // end.
    std::vector<uint8_t> rom(ipl.mem, ipl.mem + IPL::SIZE);
    for (const Case& c : cases) {
        const uint32_t handler = 0x500 + c.offset;
        // The handler is written most significant byte first. Offset 0x24 gives handler 0x524,
        // stored as 00 00 05 24.
        for (int i = 0; i < 4; ++i) ipl.mem[c.offset + i] = uint8_t(handler >> (24 - 8 * i));
        // 0xFFFF is among the illegal codes above. Only the "illegal code" case steps it; the
        // direct entries never fetch it.
        code({0xFFFF});  // no instruction
        sh.PC = BASE;
        sh.R[15] = STACK;
        sh.VBR = 0;
        sh.SR = 0x20;
        c.enter(sh);
        EXPECT_EQ(sh.PC, handler) << c.name;
        EXPECT_EQ(sh.R[15], STACK - 8) << c.name;
        EXPECT_EQ(get32(STACK - 8), BASE + uint32_t(c.pc_delta)) << c.name;
        EXPECT_EQ(get32(STACK - 4), 0x20u) << c.name;
    }
    // All checks in the loop are EXPECTs, so the loop always reaches this restore, even when a
    // case fails.
    std::copy(rom.begin(), rom.end(), ipl.mem);
}

}  // namespace
