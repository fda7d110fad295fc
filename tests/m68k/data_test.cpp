// Logical operations, other data movement, bit operations and TAS.
#include "m68k_fixture.h"

namespace {

class DataTest : public M68kTest {};

// One instruction run for a single step from the given D0, D1 and SR; the want_ fields are the
// state after it, and length is the number of bytes PC must advance.
struct Case {
    const char* name;
    std::initializer_list<uint16_t> words;
    uint32_t d0, d1;
    uint16_t sr;
    uint32_t want_d0, want_d1;
    uint16_t want_sr;
    uint32_t length;
};

TEST_F(DataTest, RegisterForms) {
    const Case cases[] = {
        {"AND.B D1,D0", {0xC001}, 0xFFFFFFFF, 0x0F, 0x2013, 0xFFFFFF0F, 0x0F, 0x2010, 2},
        {"ANDI.W #$00FF,D0", {0x0240, 0x00FF}, 0xFFFFFFFF, 0, 0x2000, 0xFFFF00FF, 0, 0x2000, 4},
        {"ANDI.B #$0F,D0 gives zero", {0x0200, 0x000F}, 0x123456F0, 0, 0x2000, 0x12345600, 0, 0x2004, 4},
        {"EOR.L D1,D1", {0xB381}, 0, 0x12345678, 0x2013, 0, 0, 0x2014, 2},
        {"NOT.W D0", {0x4640}, 0x1234FFFF, 0, 0x2000, 0x12340000, 0, 0x2004, 2},
        {"OR.L #imm,D0", {0x80BC, 0x8000, 0x0000}, 1, 0, 0x2003, 0x80000001, 0, 0x2008, 6},
        {"ORI.B #$80,D0", {0x0000, 0x0080}, 0, 0, 0x2000, 0x80, 0, 0x2008, 4},
        {"EORI.L #-1,D0", {0x0A80, 0xFFFF, 0xFFFF}, 0x0F0F0F0F, 0, 0x2000, 0xF0F0F0F0, 0, 0x2008, 6},
        {"CLR.W D0", {0x4240}, 0x12345678, 0, 0x201B, 0x12340000, 0, 0x2014, 2},
        {"EXT.W of 0x80", {0x4880}, 0x12340080, 0, 0x2000, 0x1234FF80, 0, 0x2008, 2},
        {"EXT.L of 0x8000", {0x48C0}, 0x00008000, 0, 0x2000, 0xFFFF8000, 0, 0x2008, 2},
        {"EXT.W of a zero low word", {0x4880}, 0x12340000, 0, 0x2000, 0x12340000, 0, 0x2004, 2},
        {"SWAP", {0x4840}, 0x0000FFFF, 0, 0x2000, 0xFFFF0000, 0, 0x2008, 2},
        {"EXG D0,D1", {0xC141}, 1, 2, 0x2000, 2, 1, 0x2000, 2},
        {"BTST D1,D0 bit 33 = 1", {0x0300}, 0x2, 33, 0x2004, 0x2, 33, 0x2000, 2},
        {"BSET #31,D0", {0x08C0, 0x001F}, 0, 0, 0x2000, 0x80000000, 0, 0x2004, 4},
        {"BCLR #3,D0", {0x0880, 0x0003}, 0xFFFFFFFF, 0, 0x2004, 0xFFFFFFF7, 0, 0x2000, 4},
        {"BCHG D1,D0", {0x0340}, 0, 4, 0x2000, 0x10, 4, 0x2004, 2},
        {"BTST with byte 5C tests bit 28", {0x0800, 0xAB5C}, 0x10000000, 0, 0x2004, 0x10000000, 0, 0x2000, 4},
        {"BTST D0,#$81", {0x013C, 0x0081}, 7, 0, 0x2004, 7, 0, 0x2000, 4},
        {"TAS D0", {0x4AC0}, 0xFFFFFF00, 0, 0x2003, 0xFFFFFF80, 0, 0x2004, 2},
    };
    // A fresh machine per case, so no register or memory state carries over from the case before.
    for (const Case& k : cases) {
        fresh_machine();
        code(k.words);
        m68k.D[0] = k.d0;
        m68k.D[1] = k.d1;
        // The low byte of SR is the CCR; in "AND.B D1,D0" 0x2013 becomes 0x2010, because AND
        // clears V and C, the result 0x0F sets neither N nor Z, and X stays.
        m68k.SR = k.sr;
        step();
        EXPECT_EQ(m68k.D[0], k.want_d0) << k.name;
        EXPECT_EQ(m68k.D[1], k.want_d1) << k.name;
        EXPECT_EQ(m68k.SR, k.want_sr) << k.name;
        // PC lands after the opcode and its extension words, for example 0x1006 for the six-byte
        // OR.L #imm.
        EXPECT_EQ(m68k.PC, 0x1000 + k.length) << k.name;
    }
}

TEST_F(DataTest, MemoryForms) {
    m68k.A[0] = 0x3000;
    w8(0x3000, 0x01);
    code({0x0010, 0x0080});  // ORI.B #$80,(A0)
    step();
    EXPECT_EQ(r8(0x3000), 0x81);
    // The result 0x81 has bit 7 set, so only N is on: CCR 0x08.
    EXPECT_EQ(ccr(), 0x08);

    m68k.PC = 0x1000;
    m68k.D[1] = 0x80000000;
    w32(0x3000, 0);
    code({0x8398});  // OR.L D1,(A0)+
    step();
    EXPECT_EQ(r32(0x3000), 0x80000000u);
    // A long operand moves (A0)+ on by 4.
    EXPECT_EQ(m68k.A[0], 0x3004u);

    // ANDI.B #$0F to a sound-chip byte: the byte read gives 0xFF, 0x0F is written.
    m68k.PC = 0x1000;
    // The register holds 0x55, yet the traced device read returns 0xFF, so 0xFF & 0x0F = 0x0F is
    // written back; the access to 0x00100020 is traced as 05B00020 and lands in reg[0x20].
    scsp.reg[0x20] = 0x55;
    code({0x0239, 0x000F, 0x0010, 0x0020});
    con.capture_begin();
    step();
    EXPECT_EQ(con.capture_end(), "\t<DEVICE>\tR1\t05B00020\n");
    EXPECT_EQ(scsp.reg[0x20], 0x0F);

    // CLR.L -(A0) and CLR.L (A0)+
    m68k.PC = 0x1000;
    // The predecrement takes A0 from 0x3004 to 0x3000 and clears the long there.
    m68k.A[0] = 0x3004;
    w32(0x3000, 0xFFFFFFFF);
    code({0x42A0});
    step();
    EXPECT_EQ(r32(0x3000), 0u);
    EXPECT_EQ(m68k.A[0], 0x3000u);

    // BCHG #0,(A0)+ and BCHG #0,-(A0)
    m68k.PC = 0x1000;
    w8(0x3000, 0x10);
    // A byte operand moves (A0)+ on by 1, and -(A0) brings it back; toggling bit 0 twice restores
    // 0x10.
    code({0x0858, 0x0000});
    step();
    EXPECT_EQ(r8(0x3000), 0x11);
    EXPECT_EQ(m68k.A[0], 0x3001u);
    m68k.PC = 0x1000;
    code({0x0860, 0x0000});
    step();
    EXPECT_EQ(r8(0x3000), 0x10);
    EXPECT_EQ(m68k.A[0], 0x3000u);

    // BCLR D1,(A0) with D1 = 7
    m68k.PC = 0x1000;
    m68k.D[1] = 7;
    w8(0x3000, 0xFF);
    code({0x0390});
    step();
    EXPECT_EQ(r8(0x3000), 0x7F);
    // Bit 7 was set before the clear, so Z stays off.
    EXPECT_EQ(ccr() & 4, 0);

    // BSET D0,$0010(PC) works on the PC-relative byte.
    m68k.PC = 0x1000;
    m68k.D[0] = 2;
    w8(0x1012, 0);
    // The base is the address of the extension word, 0x1002, plus 0x10 = 0x1012; D0 = 2 sets the
    // bit with value 0x04.
    code({0x01FA, 0x0010});
    step();
    EXPECT_EQ(r8(0x1012), 0x04);
    EXPECT_EQ(m68k.PC, 0x1004u);

    // BTST #3,d16(PC): the base is the second extension word, at PC + 4.
    m68k.PC = 0x1000;
    // The displacement is the second extension word, at 0x1004, so the byte tested is 0x1004 + 2 =
    // 0x1006; 0x08 has bit 3 set, so Z is off.
    code({0x083A, 0x0003, 0x0002});
    w8(0x1006, 0x08);
    step();
    EXPECT_EQ(ccr() & 4, 0);
    EXPECT_EQ(m68k.PC, 0x1006u);

    // TAS (A0): 0x00 -> Z, writes 0x80.
    m68k.PC = 0x1000;
    w8(0x3000, 0);
    code({0x4AD0});
    step();
    EXPECT_EQ(r8(0x3000), 0x80);
    // TAS sets Z from the old byte 0 and then writes it with bit 7 set.
    EXPECT_EQ(ccr(), 0x04);
}

TEST_F(DataTest, AddressForms) {
    m68k.A[0] = 0x3000;
    m68k.A[1] = 0x0100;
    // 0x3000 + 0x0100 = 0x3100.
    code({0x45F0, 0x9800});  // LEA 0(A0,A1.L),A2
    step();
    EXPECT_EQ(m68k.A[2], 0x3100u);
    m68k.PC = 0x1000;
    // The base is the extension word at 0x1002: 0x1002 + 0x10 = 0x1012.
    code({0x41FA, 0x0010});  // LEA $0010(PC),A0
    step();
    EXPECT_EQ(m68k.A[0], 0x1012u);
    m68k.PC = 0x1000;
    // An absolute short address is sign-extended: 0x8000 gives 0xFFFF8000.
    code({0x41F8, 0x8000});  // LEA $8000,A0
    step();
    EXPECT_EQ(m68k.A[0], 0xFFFF8000u);

    m68k.PC = 0x1000;
    // The address is taken before the push lowers A7, so 0x3000 lands at 0x2FFC.
    m68k.A[7] = 0x3000;
    code({0x4857});  // PEA (A7): the old A7
    step();
    EXPECT_EQ(r32(0x2FFC), 0x3000u);
    EXPECT_EQ(m68k.A[7], 0x2FFCu);

    m68k.PC = 0x1000;
    m68k.D[1] = 1;
    m68k.A[2] = 2;
    code({0xC38A});  // EXG D1,A2
    // The trace lists the operands as A2,D1, the other order from the comment on the code line.
    std::string line = traced_step();
    EXPECT_EQ(line, "00001000 C38A                     EXG A2,D1\n");
    EXPECT_EQ(m68k.D[1], 2u);
    EXPECT_EQ(m68k.A[2], 1u);
}

TEST_F(DataTest, Movep) {
    m68k.A[0] = 0x3000;
    m68k.D[0] = 0x11223344;
    for (uint32_t a = 0x3000; a < 0x3008; ++a) w8(a, 0xEE);
    // The four bytes of D0 go, high byte first, to 0x3000, 0x3002, 0x3004 and 0x3006; the bytes
    // between keep 0xEE.
    code({0x01C8, 0x0000});  // MOVEP.L D0,0(A0)
    step();
    EXPECT_EQ(r32(0x3000), 0x11EE22EEu);
    EXPECT_EQ(r32(0x3004), 0x33EE44EEu);
    m68k.PC = 0x1000;
    m68k.D[1] = 0xAAAAAAAA;
    // Reads 0x3001 and 0x3003, both 0xEE, into the low word; the high word of D1 stays 0xAAAA.
    code({0x0308, 0x0001});  // MOVEP.W 1(A0),D1
    step();
    EXPECT_EQ(m68k.D[1], 0xAAAAEEEEu);
    EXPECT_EQ(m68k.PC, 0x1004u);
}

TEST_F(DataTest, CcrAndSrImmediates) {
    struct {
        uint16_t op, imm, sr, want;
    } cases[] = {
        {0x003C, 0x0010, 0x2000, 0x2010}, {0x003C, 0x00FF, 0x2700, 0x27FF}, {0x023C, 0x0000, 0x27FF, 0x2700},
        {0x0A3C, 0x0004, 0x2004, 0x2000}, {0x0A3C, 0x00E0, 0x2000, 0x20E0}, {0x007C, 0x8000, 0x2000, 0xA000},
    };
    // Each case writes the immediate to CCR or SR; ANDI #0 to CCR clears only the low byte, 0x27FF
    // to 0x2700, and ORI #$8000 to SR gives 0x2000 | 0x8000 = 0xA000.
    for (auto& k : cases) {
        m68k.PC = 0x1000;
        m68k.SR = k.sr;
        code({k.op, k.imm});
        step();
        EXPECT_EQ(m68k.SR, k.want) << std::hex << k.op;
        EXPECT_EQ(m68k.PC, 0x1004u);
    }
    // ANDI #$DFFF,SR leaves supervisor state and switches stacks.
    m68k.PC = 0x1000;
    // 0x2700 & 0xDFFF = 0x0700 clears bit 13; the A7 of 0x8000 is kept in SSP, USP 0x1000 becomes
    // A7, and TSR holds the SR from before the instruction.
    m68k.SR = 0x2700;
    m68k.A[7] = 0x8000;
    m68k.USP = 0x1000;
    code({0x027C, 0xDFFF});
    step();
    EXPECT_EQ(m68k.SR, 0x0700);
    EXPECT_EQ(m68k.TSR, 0x2700u);
    EXPECT_EQ(m68k.SSP, 0x8000u);
    EXPECT_EQ(m68k.A[7], 0x1000u);
}

TEST_F(DataTest, TraceRows) {
    struct {
        std::initializer_list<uint16_t> words;
        const char* line;
    } cases[] = {
        {{0x803C, 0x0012}, "00001000 803C 0012                OR.B #12,D0\n"},
        {{0x0800, 0x005C}, "00001000 0800 005C                BTST #$5C,D0\n"},
        {{0x013C, 0x0081}, "00001000 013C 0081                BTST D0,#$81\n"},
        {{0x4230, 0x3002}, "00001000 4230 3002                CLR.B $02(A0,X3)\n"},
        {{0x003C, 0x0010}, "00001000 003C 0010                ORI #$10,CCR\n"},
        {{0x0188, 0x0004}, "00001000 0188 0004                MOVEP.W D0,$0004(A0)\n"},
        {{0x49FA, 0x0010}, "00001000 49FA 0010                LEA $0010(PC),A4\n"},
        {{0x4AF9, 0x0010, 0x0000}, "00001000 4AF9 0010 0000           TAS $00100000\n"},
    };
    for (auto& k : cases) {
        m68k.PC = 0x1000;
        m68k.A[0] = 0x3000;
        code(k.words);
        std::string line = traced_step();
        // Only the first line of the traced output is compared, up to and including its newline.
        EXPECT_EQ(line.substr(0, line.find('\n') + 1), k.line);
    }
}

}  // namespace
