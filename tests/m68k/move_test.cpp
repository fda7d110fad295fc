// MOVE, MOVEA and MOVEQ, and the addressing modes through the bus window.
#include "m68k_fixture.h"

namespace {

class MoveTest : public M68kTest {};

TEST_F(MoveTest, ByteMoveReplacesLowByteAndFlagsFollowTheByte) {
    // Every byte value, with X set and clear: N and Z from the byte, V = C = 0, X kept.
    for (uint32_t x = 0; x < 2; ++x) {
        for (uint32_t v = 0; v < 256; ++v) {
            m68k.PC = 0x1000;
            code({0x1200});  // MOVE.B D0,D1
            // The upper bytes of D0 are non-zero and D1 holds a marker, so a move that touches
            // more than the low byte shows up.
            m68k.D[0] = 0xABCDEF00 | v;
            m68k.D[1] = 0x11223344;
            // The flags start with N, Z, V and C all set (0x0F) and X as x gives it, so every flag
            // the move clears is seen.
            m68k.SR = uint16_t(0x2000 | (x ? 0x1F : 0x0F));
            step();
            ASSERT_EQ(m68k.D[1], 0x11223300u | v);
            // For v = 0x80 with X set: 0x10 | 8 = 0x18, with Z, V and C clear.
            uint16_t want = uint16_t((x ? 0x10 : 0) | (v == 0 ? 4 : 0) | (v & 0x80 ? 8 : 0));
            ASSERT_EQ(ccr(), want) << v;
            ASSERT_EQ(m68k.PC, 0x1002u);
        }
    }
}

// One row of RegisterAndMemoryForms: the instruction words, D0, D1, A0 and A7 before and after,
// the instruction's length in bytes and the expected XNZVC.
struct MoveCase {
    const char* name;
    std::initializer_list<uint16_t> words;
    uint32_t d0, d1, a0, a7;
    uint32_t want_d0, want_d1, want_a0, want_a7;
    uint32_t length;
    // Checked against a start of 0x1F: 0x1F means left untouched, 0x18 is X and N, 0x14 is X and
    // Z, and 0x10 is X alone.
    uint16_t want_ccr;
};

TEST_F(MoveTest, RegisterAndMemoryForms) {
    const MoveCase cases[] = {
        {"MOVE.W #$8000,D0 keeps X and the upper word", {0x303C, 0x8000}, 0x12340000, 0, 0, 0x8000,
         0x12348000, 0, 0, 0x8000, 4, 0x18},
        {"MOVEA.W #$8000,A0 sign-extends, SR untouched", {0x307C, 0x8000}, 0, 0, 0, 0x8000, 0, 0, 0xFFFF8000,
         0x8000, 4, 0x1F},
        {"MOVEQ #$80,D0 sign-extends", {0x7080}, 5, 0, 0, 0x8000, 0xFFFFFF80, 0, 0, 0x8000, 2,
         0x18},
        {"MOVEQ with bit 8 set runs as MOVEQ #0,D0", {0x7100}, 5, 0, 0, 0x8000, 0, 0, 0, 0x8000, 2, 0x14},
        {"MOVE.B A0,D0 runs as MOVE.L A0,D0", {0x1008}, 0, 0, 0x80000001, 0x8000, 0x80000001, 0, 0x80000001,
         0x8000, 2, 0x18},
        {"MOVE.B D0,A0 runs as MOVEA.L D0,A0", {0x1040}, 0x12345678, 0, 0, 0x8000, 0x12345678, 0, 0x12345678,
         0x8000, 2, 0x1F},
        {"MOVEA.L (A0)+,A0 keeps the loaded long", {0x2058}, 0, 0, 0x3000, 0x8000, 0, 0, 0xCAFEF00D, 0x8000, 2,
         0x1F},
        {"MOVE.B (A7)+,D0 steps A7 by 2", {0x101F}, 0, 0, 0, 0x3000, 0xCA, 0, 0, 0x3002, 2, 0x18},
        {"MOVE.B (A0)+,D0 steps by 1", {0x1018}, 0, 0, 0x3000, 0x8000, 0xCA, 0, 0x3001, 0x8000, 2, 0x18},
        {"MOVE.W $8000,D0 reads the sound chip register 0", {0x3038, 0x8000}, 0, 0, 0, 0x8000, 0x1234, 0, 0,
         0x8000, 4, 0x10},
        {"MOVE.L $07FFFC,D0 reads the last long of sound RAM", {0x2039, 0x0007, 0xFFFC}, 0, 0, 0, 0x8000,
         0x55667788, 0, 0, 0x8000, 6, 0x10},
        {"MOVE.L $0010(PC),D0 reads PC + 2 + 0x10", {0x203A, 0x0010}, 0, 0, 0, 0x8000, 0x0BADBEEF, 0, 0, 0x8000,
         4, 0x10},
    };
    // Calling fresh_machine for each row clears RAM and registers, so the data below is rewritten
    // and no row sees another row's stores.
    for (const MoveCase& k : cases) {
        fresh_machine();
        w32(0x3000, 0xCAFEF00D);
        w32(0x7FFFC, 0x55667788);
        // The PC-relative row reads from its extension word at 0x1002 plus 0x10, that is 0x1012.
        w32(0x1012, 0x0BADBEEF);
        scsp.reg[0] = 0x12;
        // The two register bytes read high byte first, giving the word 0x1234 that the $8000 row
        // expects.
        scsp.reg[1] = 0x34;
        code(k.words);
        m68k.D[0] = k.d0;
        m68k.D[1] = k.d1;
        m68k.A[0] = k.a0;
        m68k.A[7] = k.a7;
        m68k.SR = 0x201F;
        step();
        EXPECT_EQ(m68k.D[0], k.want_d0) << k.name;
        EXPECT_EQ(m68k.D[1], k.want_d1) << k.name;
        EXPECT_EQ(m68k.A[0], k.want_a0) << k.name;
        EXPECT_EQ(m68k.A[7], k.want_a7) << k.name;
        EXPECT_EQ(m68k.PC, 0x1000 + k.length) << k.name;
        EXPECT_EQ(ccr(), k.want_ccr) << k.name;
    }
}

TEST_F(MoveTest, StackAndPostIncrementOrder) {
    w32(0x3000, 0x11111111);
    w32(0x3004, 0x22222222);
    m68k.A[7] = 0x3000;
    // The source is read before the destination's decrement, so the long at 0x3000 is copied down
    // to 0x2FFC.
    code({0x2F17});  // MOVE.L (A7),-(A7)
    step();
    EXPECT_EQ(m68k.A[7], 0x2FFCu);
    EXPECT_EQ(r32(0x2FFC), 0x11111111u);

    m68k.PC = 0x1000;
    m68k.A[0] = 0x3000;
    // The source increment comes first: the long read at 0x3000 is written at 0x3004, and A0 ends
    // 8 higher.
    code({0x20D8});  // MOVE.L (A0)+,(A0)+
    step();
    EXPECT_EQ(r32(0x3004), 0x11111111u);
    EXPECT_EQ(m68k.A[0], 0x3008u);

    m68k.PC = 0x1000;
    m68k.A[0] = 0x3008;
    w32(0x3004, 0x33333333);
    // The source decrement comes first, so 0x33333333, read at 0x3004, is written at 0x3000.
    code({0x2120});  // MOVE.L -(A0),-(A0)
    step();
    EXPECT_EQ(r32(0x3000), 0x33333333u);
    EXPECT_EQ(m68k.A[0], 0x3000u);

    m68k.PC = 0x1000;
    m68k.A[0] = 0x3010;
    code({0x3108});  // MOVE.W A0,-(A0): the value before the decrement
    step();
    EXPECT_EQ(r16(0x300E), 0x3010);

    m68k.PC = 0x1000;
    m68k.A[7] = 0x3000;
    w16(0x3004, 0xBEEF);
    // 4(A7) is formed from A7 before the push lowers it, so the word at 0x3004 goes to 0x2FFE.
    code({0x3F2F, 0x0004});  // MOVE.W 4(A7),-(A7)
    step();
    EXPECT_EQ(r16(0x2FFE), 0xBEEF);
    EXPECT_EQ(m68k.A[7], 0x2FFEu);

    m68k.PC = 0x1000;
    m68k.A[7] = 0x3000;
    m68k.D[0] = 0x5A;
    code({0x1F00});  // MOVE.B D0,-(A7)
    step();
    // A byte pushed through A7 still lowers it by 2 and lands in the high byte of the word at
    // 0x2FFE.
    EXPECT_EQ(m68k.A[7], 0x2FFEu);
    EXPECT_EQ(r8(0x2FFE), 0x5A);
}

TEST_F(MoveTest, IndexedAndLongForms) {
    m68k.A[0] = 0x3000;
    m68k.D[1] = 0x0001FFFE;  // low word -2
    // Extension 0x1010 is D1.W with displacement 0x10: 0x3000 + 0x10 - 2 = 0x300E. The opcode, the
    // immediate long and the extension make 8 bytes.
    code({0x21BC, 0x1234, 0x5678, 0x1010});  // MOVE.L #$12345678,$10(A0,D1.W)
    step();
    EXPECT_EQ(r32(0x300E), 0x12345678u);
    EXPECT_EQ(m68k.PC, 0x1008u);

    m68k.PC = 0x1000;
    code({0x23FC, 0xAAAA, 0xBBBB, 0x0000, 0x4000});  // MOVE.L #imm,$00004000
    step();
    EXPECT_EQ(r32(0x4000), 0xAAAABBBBu);
    EXPECT_EQ(m68k.PC, 0x100Au);

    // Index forms: 0x9800 A1 whole, 0x9000 A1's low word, 0x1000 D1; bits 10-8 ignored.
    struct {
        uint16_t ext;
        uint32_t want;
    } ix[] = {{0x9800, 0x3000 + 0x00010000}, {0x9000, 0x3000u - 0x10}, {0x1000, 0x3000 + 5}, {0x1700, 0x3000 + 5}};
    for (auto& k : ix) {
        m68k.PC = 0x1000;
        m68k.A[0] = 0x3000;
        // Worked addresses: 0x9800 uses all of A1, giving 0x3000 + 0x10000; 0x9000 uses the low
        // word of A1, 0xFFF0 = -16, giving 0x2FF0; 0x1000 and 0x1700 use D1 = 5, giving 0x3005.
        m68k.A[1] = k.ext == 0x9000 ? 0x0001FFF0 : 0x00010000;  // low word -16, or 0x10000 whole
        m68k.D[1] = 5;
        m68k.D[2] = 0;
        // 0x77 is written only at the expected address, so reading it back shows the address was
        // formed as worked out.
        w8(k.want, 0x77);
        code({0x1430, k.ext});  // MOVE.B 0(A0,Xn),D2
        step();
        EXPECT_EQ(m68k.D[2], 0x77u) << std::hex << k.ext;
    }
}

TEST_F(MoveTest, EmptyRangeAndByteReadOfSoundChipGiveAllOnes) {
    code({0x1039, 0x0010, 0x0000});  // MOVE.B $100000,D0
    con.capture_begin();
    step();
    // The access is echoed as an R1 device read at BUS + 0x100000 = 0x05B00000.
    EXPECT_EQ(con.capture_end(), "\t<DEVICE>\tR1\t05B00000\n");
    EXPECT_EQ(m68k.D[0] & 0xFF, 0xFFu);

    m68k.PC = 0x1000;
    // 0x080000 is the first address past the 0x80000 bytes of sound RAM that fresh_machine clears;
    // a word read there gives 0xFFFF.
    code({0x3039, 0x0008, 0x0000});  // MOVE.W $080000,D0
    con.capture_begin();
    step();
    EXPECT_EQ(con.capture_end(), "\t<DEVICE>\tR2\t05A80000\n");
    EXPECT_EQ(m68k.D[0] & 0xFFFF, 0xFFFFu);
}

TEST_F(MoveTest, LongAtTheEndOfSoundRamStaysInsideTheBus) {
    m68k.D[0] = 0x11223344;
    code({0x23C0, 0x0007, 0xFFFE});  // MOVE.L D0,$07FFFE
    con.capture_begin();
    step();
    con.capture_end();
    EXPECT_EQ(r16(0x7FFFE), 0x1122);
    m68k.PC = 0x1000;
    code({0x2239, 0x0007, 0xFFFE});  // MOVE.L $07FFFE,D1
    con.capture_begin();
    step();
    con.capture_end();
    // The high word 0x1122 comes from the last word of sound RAM, and the low word comes from past
    // its end, which reads all ones.
    EXPECT_EQ(m68k.D[1], 0x1122FFFFu);
}

// Word and long N and Z are taken from the operand moved to the top of a host word.
TEST_F(MoveTest, WordAndLongFlagsFollowTheirSize) {
    // The values straddle both sign bits: 0x18000 is negative as a word but positive as a long,
    // and 0xFFFF0000 is zero as a word but negative as a long.
    const uint32_t values[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 0x10000, 0x18000, 0x7FFFFFFF, 0x80000000, 0xFFFF0000,
                               0xFFFFFFFF};
    for (uint16_t op : {uint16_t(0x3200), uint16_t(0x2200)}) {  // MOVE.W D0,D1 and MOVE.L D0,D1
        const bool word = op == 0x3200;
        for (uint32_t v : values)
            for (uint32_t x = 0; x < 2; ++x) {
                m68k.PC = 0x1000;
                code({op});
                m68k.D[0] = v;
                m68k.D[1] = 0x11223344;
                m68k.SR = uint16_t(0x2000 | (x ? 0x1F : 0x0F));
                step();
                const uint32_t r = word ? v & 0xFFFF : v;
                EXPECT_EQ(m68k.D[1], word ? 0x11220000u | r : r);
                const bool n = word ? (r & 0x8000) : (r & 0x80000000);
                EXPECT_EQ(ccr(), uint16_t((x ? 0x10 : 0) | (r == 0 ? 4 : 0) | (n ? 8 : 0))) << std::hex << op << " " << v;
            }
    }
}

// Sound RAM is reached directly only below its end; addresses above the 2 MB window
// reach it through the window's mirrors, for data and for code alike.
TEST_F(MoveTest, WindowMirrorsReachSoundRam) {
    w32(0x3000, 0xCAFEF00D);
    struct {
        const char* name;
        uint32_t address;
    } cases[] = {{"plain", 0x00003000}, {"next 2 MB", 0x00203000}, {"top bits", 0xFF003000}, {"odd mirror", 0x7FE03000}};
    for (auto& k : cases) {
        fresh_machine();
        w32(0x3000, 0xCAFEF00D);
        code({0x2039, uint16_t(k.address >> 16), uint16_t(k.address)});  // MOVE.L abs.L,D0
        step();
        EXPECT_EQ(m68k.D[0], 0xCAFEF00Du) << k.name;
        m68k.PC = 0x1000;
        m68k.D[1] = 0x12345678;
        // The store goes 4 bytes higher, to 0x3004, so the long that the load just read stays
        // intact.
        code({0x23C1, uint16_t(k.address >> 16), uint16_t(k.address + 4)});  // MOVE.L D1,abs.L
        step();
        EXPECT_EQ(r32(0x3004), 0x12345678u) << k.name;
    }
    // Code under a mirrored PC runs from the same sound RAM, in a run too.
    fresh_machine();
    code_at(0x2000, {0x7005, 0x7206, 0x4AFC});  // MOVEQ #5,D0; MOVEQ #6,D1; illegal
    // The low 21 bits are 0x2000: the run fetches the code placed there, while PC keeps its upper
    // bits through to 0xFFE02006.
    m68k.PC = 0xFFE02000;
    m68k.TTC = MC68K::TTC_FREE;
    m68k.VSR |= vsr::CPU_ACTIVE;
    EXPECT_TRUE(m68k.run());
    EXPECT_EQ(m68k.D[0], 5u);
    EXPECT_EQ(m68k.D[1], 6u);
    EXPECT_EQ(m68k.PC, 0xFFE02006u);
}

// Absolute words print with four digits and longs with eight. An index register prints as X
// followed by the top four bits of the extension word, so 0x9010 gives X9 and 0x1810 gives X1,
// with no size shown.
TEST_F(MoveTest, TraceRows) {
    struct {
        uint32_t pc;
        std::initializer_list<uint16_t> words;
        const char* line;
    } cases[] = {
        {0x400, {0x303C, 0x1234}, "00000400 303C 1234                MOVE.W #$1234,D0\n"},
        {0x1000, {0x1430, 0x9010}, "00001000 1430 9010                MOVE.B $10(A0,X9),D2\n"},
        {0x1000, {0x1430, 0x1810}, "00001000 1430 1810                MOVE.B $10(A0,X1),D2\n"},
        {0x1000, {0x1008}, "00001000 1008                     MOVE.L A0,D0\n"},
        {0x1000, {0x7E80}, "00001000 7E80                     MOVEQ #$80,D7\n"},
        {0x1000, {0x20BC, 0x1234, 0x5678}, "00001000 20BC 1234 5678           MOVE.L #$12345678,(A0)\n"},
        {0x1000, {0x23F0, 0x0004, 0x0000, 0x4000}, "00001000 23F0 0004 0000 4000      MOVE.L $04(A0,X0),$4000\n"},
        {0x1000, {0x23F9, 0x0000, 0x3000, 0x0000, 0x4000},
         "00001000 23F9 0000 3000 0000 4000 MOVE.L $00003000,$00004000\n"},
        {0x1000, {0x3E7C, 0x8000}, "00001000 3E7C 8000                MOVEA.W #$8000,A7\n"},
    };
    for (auto& k : cases) {
        m68k.PC = k.pc;
        m68k.A[0] = 0x3000;
        code(k.words);
        EXPECT_EQ(traced_step(), k.line);
    }
}

}  // namespace
