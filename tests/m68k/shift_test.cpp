// Shifts and rotates against a reference model over counts 0-63, and the memory forms.
#include "m68k_fixture.h"

namespace {

class ShiftTest : public M68kTest {};

// The reference result, holding the operand bits and the expected CCR with X N Z V C in bits 4-0.
struct Out {
    uint32_t r;
    uint16_t ccr;
};

// Reference built from whole-width arithmetic (no single steps): type 0 AS, 1 LS,
// 2 ROX, 3 RO; left 1; bits 8, 16, 32.
Out reference(int type, int left, int bits, uint32_t v, unsigned k, bool x) {
    // Working in 64 bits keeps shifts by up to 32 defined for long operands.
    const uint64_t mask = (uint64_t(1) << bits) - 1;
    const uint64_t top = uint64_t(1) << (bits - 1);
    // r starts as the operand, so a zero count leaves the value unchanged.
    uint64_t val = v & mask, r = val;
    bool C = false, X = x, V = false;
    if (type == 0 || type == 1) {
        // A zero shift count clears C, leaves X as it came in, and leaves V false.
        if (k == 0) {
            C = false;
        } else if (left) {
            r = k < unsigned(bits) ? (val << k) & mask : 0;
            // C is the last bit shifted out, bit bits - k. A count equal to the width takes bit 0,
            // and a larger count leaves C clear. For ASL.B #2 of 0xC0, C is bit 6 = 1 and r is
            // 0x00.
            C = k <= unsigned(bits) ? (val >> (bits - k)) & 1 : false;
            X = C;
            if (type == 0) {
                if (k >= unsigned(bits)) V = val != 0;
                else {
                    uint64_t hi = val >> (bits - 1 - k);  // the top k + 1 bits
                    // V is set when the top k + 1 bits are not all equal, which means the sign
                    // changed somewhere during the shift. For 0xC0 with k 2, hi is 0b110, so V is
                    // set. With X, Z and C also set, this gives the 0x17 expected in the edge-case
                    // table.
                    V = hi != 0 && hi != ((uint64_t(1) << (k + 1)) - 1);
                }
            }
        } else {
            // ASR shifts a sign-extended copy, so ones come in from the top.
            int64_t sv = (type == 0 && (val & top)) ? int64_t(val | ~mask) : int64_t(val);
            if (k >= unsigned(bits)) {
                r = type == 0 && (val & top) ? mask : 0;
                // At k >= width, ASR fills with the sign and takes C from it. LSR takes C from the
                // top bit only when k equals the width, and clears it past that. LSR.B #8 of 0x80
                // gives 0 with C and X set: 0x15.
                C = type == 0 ? (val & top) != 0 : (k == unsigned(bits) ? (val & top) != 0 : false);
            } else {
                r = uint64_t(sv >> k) & mask;
                // C is bit k - 1 of the sign-extended value, the last bit to leave.
                C = (sv >> (k - 1)) & 1;
            }
            X = C;
        }
    } else if (type == 3) {
        // A plain rotate only uses the count modulo the width and leaves X untouched.
        unsigned s = k % bits;
        r = left ? ((val << s) | (val >> (bits - s))) & mask : ((val >> s) | (val << (bits - s))) & mask;
        if (s == 0) r = val;
        // After a nonzero count, C is the bit that wrapped last: bit 0 for left and the top bit
        // for right. This holds even when the count is a multiple of the width.
        C = k == 0 ? false : left ? (r & 1) : (r & top) != 0;
    } else {
        // ROX rotates width + 1 bits with X on top, so the count is taken modulo width + 1. When
        // the remainder is zero, both X and C come out as the X that went in.
        unsigned s = k % (bits + 1);
        uint64_t wide = (uint64_t(x) << bits) | val;  // bits + 1 bits, X on top
        const uint64_t wmask = (uint64_t(1) << (bits + 1)) - 1;
        if (s) wide = left ? ((wide << s) | (wide >> (bits + 1 - s))) & wmask
                           : ((wide >> s) | (wide << (bits + 1 - s))) & wmask;
        r = wide & mask;
        X = (wide >> bits) & 1;
        C = X;
    }
    uint16_t ccr = uint16_t((X ? 0x10 : 0) | ((r & top) ? 8 : 0) | (r == 0 ? 4 : 0) | (V ? 2 : 0) | (C ? 1 : 0));
    return {uint32_t(r), ccr};
}

TEST_F(ShiftTest, RegisterCountsZeroToSixtyThreeInEverySize) {
    const uint32_t values[] = {0, 1, 0x80, 0x81, 0x40, 0xC0, 0xE0, 0x7F, 0xFF, 0x8000, 0x4000, 0xFFFF, 0x12345678,
                               0x80000000, 0x40000001, 0xFFFFFFFF, 0x00010000, 0xA5A5A5A5};
    for (int type = 0; type < 4; ++type)
        for (int left = 0; left < 2; ++left)
            for (int sz = 0; sz < 3; ++sz) {
                int bits = 8 << sz;
                // The opcode puts D1 as the count register in bits 11-9, the direction in bit 8
                // and the size in bits 7-6. Bit 5 set selects a register count, the type goes in
                // bits 4-3, and D0 is the destination.
                uint16_t op = uint16_t(0xE000 | 1 << 9 | left << 8 | sz << 6 | 1 << 5 | type << 3 | 0);
                code_at(0x1000, {op});  // xxx.s D1,D0
                for (uint32_t v : values)
                    for (unsigned k = 0; k < 64; ++k)
                        for (int x = 0; x < 2; ++x) {
                            m68k.PC = 0x1000;
                            m68k.D[0] = v;
                            // Bits 6 and 7 alternate and bits 8-31 are all set, so the result is
                            // wrong if the count is not taken modulo 64. For k = 3 the register
                            // holds 0xFFFFFF43.
                            m68k.D[1] = 0xFFFFFF00 | k | (k & 1 ? 0x40 : 0x80);  // only bits 5-0 count
                            // Supervisor state with mask 7 plus either every CCR flag set or every
                            // flag but X, so each flag the instruction must write is seen to
                            // change.
                            m68k.SR = uint16_t(0x2700 | (x ? 0x1F : 0x0F));
                            step();
                            Out want = reference(type, left, bits, v, k, x);
                            uint32_t mask = bits == 32 ? 0xFFFFFFFF : (1u << bits) - 1;
                            // Bits above the operand width must come through untouched.
                            ASSERT_EQ(m68k.D[0], (v & ~mask) | want.r)
                                << "type " << type << " left " << left << " bits " << bits << " v " << v << " k " << k;
                            ASSERT_EQ(ccr(), want.ccr)
                                << "type " << type << " left " << left << " bits " << bits << " v " << v << " k " << k
                                << " x " << x;
                            // The shift must leave SR's system byte and bits 7-5 as set.
                            ASSERT_EQ(m68k.SR & 0xFFE0, 0x2700);
                        }
            }
}

// The count in the opcode (1-8, 0 standing for 8) takes a path of its own.
TEST_F(ShiftTest, OpcodeCountsOneToEightInEverySize) {
    const uint32_t values[] = {0, 1, 0x80, 0x81, 0x40, 0xC0, 0x7F, 0xFF, 0x8000, 0x4000, 0xC000, 0xFFFF, 0x12345678,
                               0x80000000, 0x40000001, 0xC0000000, 0xFFFFFFFF, 0x00010000, 0xA5A5A5A5};
    for (int type = 0; type < 4; ++type)
        for (int left = 0; left < 2; ++left)
            for (int sz = 0; sz < 3; ++sz)
                for (unsigned k = 1; k <= 8; ++k) {
                    const int bits = 8 << sz;
                    // The three-bit field cannot hold 8, so k & 7 writes 0 for a count of 8.
                    code_at(0x1000, {uint16_t(0xE000 | (k & 7) << 9 | left << 8 | sz << 6 | type << 3)});  // xxx.s #k,D0
                    for (uint32_t v : values)
                        for (int x = 0; x < 2; ++x) {
                            m68k.PC = 0x1000;
                            m68k.D[0] = v;
                            m68k.SR = uint16_t(0x2700 | (x ? 0x1F : 0x0F));
                            step();
                            const Out want = reference(type, left, bits, v, k, x);
                            const uint32_t mask = bits == 32 ? 0xFFFFFFFF : (1u << bits) - 1;
                            ASSERT_EQ(m68k.D[0], (v & ~mask) | want.r)
                                << "type " << type << " left " << left << " bits " << bits << " v " << v << " k " << k;
                            ASSERT_EQ(ccr(), want.ccr)
                                << "type " << type << " left " << left << " bits " << bits << " v " << v << " k " << k
                                << " x " << x;
                        }
                }
}

// ROR.B on 0x0100 sees a zero byte, so Z is set and bit 8 stays. ROL.B keeps the incoming X while
// C takes the wrapped bit.
TEST_F(ShiftTest, ImmediateCountsAndEdgeCases) {
    struct {
        const char* name;
        uint16_t op;
        uint32_t d0;
        uint16_t sr;
        uint32_t want;
        uint16_t want_ccr;
    } cases[] = {
        {"ASL.B #1 0x40", 0xE300, 0x40, 0x2000, 0x80, 0x0A},
        {"ASL.W #2 0x4000", 0xE540, 0x4000, 0x2000, 0x0000, 0x17},
        {"ASL.B #2 0xC0", 0xE500, 0xC0, 0x2000, 0x00, 0x17},
        {"ASL.B #2 0xE0", 0xE500, 0xE0, 0x2000, 0x80, 0x19},
        {"LSR.B #8 0x80", 0xE008, 0x80, 0x2000, 0x00, 0x15},
        {"ASR.B #3 0x80", 0xE600, 0x80, 0x2000, 0xF0, 0x08},
        {"ROL.B #1 0x81 keeps X", 0xE318, 0x81, 0x2010, 0x03, 0x11},
        {"ROR.B #1 leaves bit 8", 0xE218, 0x0100, 0x2000, 0x0100, 0x04},
        {"ROXL.W #1 X in", 0xE350, 0x8000, 0x2010, 0x0001, 0x11},
        {"ROXR.B #1 X out", 0xE210, 0x01, 0x2000, 0x00, 0x15},
    };
    for (auto& k : cases) {
        m68k.PC = 0x1000;
        m68k.D[0] = k.d0;
        m68k.SR = k.sr;
        code({k.op});
        step();
        EXPECT_EQ(m68k.D[0], k.want) << k.name;
        EXPECT_EQ(ccr(), k.want_ccr) << k.name;
        EXPECT_EQ(m68k.PC, 0x1002u) << k.name;
    }
}

// Memory forms shift a word by exactly one bit. ASL.W of 0x4001 gives 0x8002 with N and V set
// (0x0A), and (A0)+ steps by two.
TEST_F(ShiftTest, MemoryFormsShiftOneBitOfAWord) {
    m68k.A[0] = 0x3000;
    w16(0x3000, 0x4001);
    code({0xE1D8});  // ASL.W (A0)+
    step();
    EXPECT_EQ(r16(0x3000), 0x8002);
    EXPECT_EQ(m68k.A[0], 0x3002u);
    EXPECT_EQ(ccr(), 0x0A);

    m68k.PC = 0x1000;
    m68k.A[7] = 0x3004;
    w16(0x3002, 0x0003);
    // -(A7) steps down by two for a word. 3 shifted right gives 1 with C and X set (0x11).
    code({0xE2E7});  // LSR.W -(A7)
    step();
    EXPECT_EQ(m68k.A[7], 0x3002u);
    EXPECT_EQ(r16(0x3002), 0x0001);
    EXPECT_EQ(ccr(), 0x11);

    // A full abs.L address above 0xFFFF reaches the sound chip register.
    scsp.reg[0x10] = 0x00;
    scsp.reg[0x11] = 0x02;
    m68k.PC = 0x1000;
    // The operand word is read from reg[0x10] as the high byte and reg[0x11] as the low byte, so
    // 0x0002 becomes 0x0001. The two address words make the instruction six bytes long.
    code({0xE2F9, 0x0010, 0x0010});  // LSR.W $00100010
    step();
    EXPECT_EQ(scsp.reg[0x11], 0x01);
    EXPECT_EQ(m68k.PC, 0x1006u);
}

// The count field is printed as encoded, so a count of 8 appears as "#$0". The right-hand rotate
// through X is printed as "ROX".
TEST_F(ShiftTest, TraceRows) {
    struct {
        std::initializer_list<uint16_t> words;
        const char* line;
    } cases[] = {
        {{0xE100}, "00001000 E100                     ASL.B #$0,D0\n"},
        {{0xE645}, "00001000 E645                     ASR.W #$3,D5\n"},
        {{0xE745}, "00001000 E745                     ASL.W #$3,D5\n"},
        {{0xE3A8}, "00001000 E3A8                     LSL.L D1,D0\n"},
        {{0xE2B0}, "00001000 E2B0                     ROX.L D1,D0\n"},
        {{0xE4D8}, "00001000 E4D8                     ROX.W (A0)+\n"},
        {{0xE7F0, 0x1002}, "00001000 E7F0 1002                ROL.W $02(A0,X1)\n"},
    };
    for (auto& k : cases) {
        m68k.PC = 0x1000;
        m68k.A[0] = 0x3000;
        code(k.words);
        EXPECT_EQ(traced_step(), k.line);
    }
}

}  // namespace
