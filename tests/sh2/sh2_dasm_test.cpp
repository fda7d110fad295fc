// Disassembler lines and the register dump.
#include <algorithm>
#include <string>

#include "sh2_fixture.h"

namespace {

// Fixture helpers that capture console output from the disassembler and from the register dump, so
// each test can compare whole printed lines.
class DasmTest : public Sh2Fixture {
protected:
    // Points the listing cursor TUC at `at` (BASE unless given), disassembles one code word and
    // returns the captured text. The text includes the address and hex code prefix.
    std::string line(uint16_t code, uint32_t at = BASE) {
        sh.TUC = at;
        con.capture_begin();
        sh.disasm(code);
        std::string s = con.capture_end();
        EXPECT_EQ(sh.TUC, at);  // the cursor is the caller's to move
        return s;
    }
    // The register dump with the switch word vsr.
    std::string dump(uint16_t vsr) {
        // Stores the whole switch word before stat() runs, so the layout chosen depends only on
        // `vsr`.
        sh.VSR.store(vsr);
        con.capture_begin();
        sh.stat();
        return con.capture_end();
    }
};

// One golden row: a code word and the exact listing text expected after the address and code
// columns.
struct DasmCase {
    uint16_t code;
    const char* text;  // after "06000000 CODE "
};

// Branch targets are PC + 4 + displacement × 2. For example, 0x8F80 has displacement -128, so
// 0x06000000 + 4 - 0x100 = 05FFFF04. For 0xB123 it is 0x246 + 4, giving 0600024A. For 0xAFFE, the
// 12-bit displacement -2 gives 06000000.
const DasmCase kGolden[] = {
    // group 0
    {0x0009, "NOP\n"}, {0x0109, "???\n"}, {0x0A03, "BSRF R10\n"}, {0x0A23, "BRAF R10\n"},
    {0x0302, "STC SR,R3\n"}, {0x0312, "STC GBR,R3\n"}, {0x0322, "STC VBR,R3\n"},
    {0x0124, "MOV.B R2,@(R0,R1)\n"}, {0x0127, "MUL.L R2,R1\n"}, {0x0008, "CLRT\n"},
    {0x0018, "SETT\n"}, {0x0028, "CLRMAC\n"}, {0x0019, "DIV0U\n"}, {0x0119, "???\n"},
    {0x0529, "MOVT R5\n"}, {0x050A, "STS MACH,R5\n"}, {0x052A, "STS PR,R5\n"}, {0x000B, "RTS\n"},
    {0x001B, "SLEEP\n"}, {0x002B, "RTE\n"}, {0x003B, "???\n"}, {0x012E, "MOV.L @(R0,R2),R1\n"},
    {0x0FFF, "MAC.L @R15+,@R15+\n"}, {0x0000, "???\n"},
    // groups 1-7
    {0x1234, "MOV.L R3,@(0x4,R2)\n"}, {0x2126, "MOV.L R2,@-R1\n"}, {0x2127, "DIV0S R2,R1\n"},
    {0x212C, "CMP/STR R2,R1\n"}, {0x212F, "MULS.W R2,R1\n"}, {0x2123, "???\n"},
    {0x3124, "DIV1 R2,R1\n"}, {0x312D, "DMULS.L R2,R1\n"}, {0x312F, "ADDV R2,R1\n"}, {0x3129, "???\n"},
    {0x4110, "DT R1\n"}, {0x4122, "STS.L PR,@-R1\n"}, {0x4107, "LDC.L @R1+,SR\n"},
    {0x4128, "SHLL16 R1\n"}, {0x412A, "LDS R1,PR\n"}, {0x411B, "TAS.B @R1\n"}, {0x402B, "JMP @R0\n"},
    {0x412E, "LDC R1,VBR\n"}, {0x4D0F, "MAC.W @R0+,R13+\n"}, {0x410C, "???\n"},
    {0x5234, "MOV.L @(0x4,R3),R2\n"}, {0x6123, "MOV R2,R1\n"}, {0x6126, "MOV.L @R2+,R1\n"},
    {0x612F, "EXTS.W R2,R1\n"}, {0x7FFF, "ADD #0xFF,R15\n"},
    // group 8
    {0x8123, "MOV.W R0,@(0x3,R2)\n"}, {0x8523, "MOV.W @(0x3,R2),R0\n"}, {0x8845, "CMP/EQ #0x45,R0\n"},
    {0x89FF, "BT #FF\n"}, {0x8BFF, "BF #FF > 06000002\n"}, {0x8D02, "BT/S #02 > 06000008\n"},
    {0x8F80, "BF/S #80 > 05FFFF04\n"}, {0x8A00, "???\n"},
    // groups A-F
    {0xAFFE, "BRA #FFFFFFFE > 06000000\n"}, {0xA001, "BRA #000001 > 06000006\n"},
    {0xB123, "BSR #123 > 0600024A\n"}, {0xC1FF, "MOV.W R0,@(0xFF,GBR)\n"}, {0xC3FF, "TRAPA #0xFF\n"},
    {0xC605, "MOV.L @(0x05,GBR),R0\n"}, {0xC7FF, "MOVA @(0xFF,PC),R0\n"}, {0xC880, "TST #0x80,R0\n"},
    {0xCDFF, "AND.B #0xFF,@(R0,GBR)\n"}, {0xCF01, "OR.B #0x01,@(R0,GBR)\n"}, {0xE080, "MOV #0x80,R0\n"},
    {0xF000, "???\n"}, {0xFFFF, "???\n"},
    // one line for each remaining encoding: m = 5, n = 10, displacement 7, byte 0xA5
    {0x0A55, "MOV.W R5,@(R0,R10)\n"}, {0x0A56, "MOV.L R5,@(R0,R10)\n"}, {0x0A1A, "STS MACL,R10\n"},
    {0x0A5C, "MOV.B @(R0,R5),R10\n"}, {0x0A5D, "MOV.W @(R0,R5),R10\n"}, {0x2A50, "MOV.B R5,@R10\n"},
    {0x2A51, "MOV.W R5,@R10\n"}, {0x2A52, "MOV.L R5,@R10\n"}, {0x2A54, "MOV.B R5,@-R10\n"},
    {0x2A55, "MOV.W R5,@-R10\n"}, {0x2A58, "TST R5,R10\n"}, {0x2A59, "AND R5,R10\n"},
    {0x2A5A, "XOR R5,R10\n"}, {0x2A5B, "OR R5,R10\n"}, {0x2A5D, "XTRCT R5,R10\n"},
    {0x2A5E, "MULU.W R5,R10\n"}, {0x3A50, "CMP/EQ R5,R10\n"}, {0x3A52, "CMP/HS R5,R10\n"},
    {0x3A53, "CMP/GE R5,R10\n"}, {0x3A55, "DMULU.L R5,R10\n"}, {0x3A56, "CMP/HI R5,R10\n"},
    {0x3A57, "CMP/GT R5,R10\n"}, {0x3A58, "SUB R5,R10\n"}, {0x3A5A, "SUBC R5,R10\n"},
    {0x3A5B, "SUBV R5,R10\n"}, {0x3A5C, "ADD R5,R10\n"}, {0x3A5E, "ADDC R5,R10\n"},
    {0x4A00, "SHLL R10\n"}, {0x4A20, "SHAL R10\n"}, {0x4A01, "SHLR R10\n"},
    {0x4A11, "CMP/PZ R10\n"}, {0x4A21, "SHAR R10\n"}, {0x4A02, "STS.L MACH,@-R10\n"},
    {0x4A12, "STS.L MACL,@-R10\n"}, {0x4A03, "STC.L SR,@-R10\n"}, {0x4A13, "STC.L GBR,@-R10\n"},
    {0x4A23, "STC.L VBR,@-R10\n"}, {0x4A04, "ROTL R10\n"}, {0x4A24, "ROTCL R10\n"},
    {0x4A05, "ROTR R10\n"}, {0x4A15, "CMP/PL R10\n"}, {0x4A25, "ROTCR R10\n"},
    {0x4A06, "LDS.L @R10+,MACH\n"}, {0x4A16, "LDS.L @R10+,MACL\n"}, {0x4A26, "LDS.L @R10+,PR\n"},
    {0x4A17, "LDC.L @R10+,GBR\n"}, {0x4A27, "LDC.L @R10+,VBR\n"}, {0x4A08, "SHLL2 R10\n"},
    {0x4A18, "SHLL8 R10\n"}, {0x4A09, "SHLR2 R10\n"}, {0x4A19, "SHLR8 R10\n"},
    {0x4A29, "SHLR16 R10\n"}, {0x4A0A, "LDS R10,MACH\n"}, {0x4A1A, "LDS R10,MACL\n"},
    {0x4A0B, "JSR @R10\n"}, {0x4A0E, "LDC R10,SR\n"}, {0x4A1E, "LDC R10,GBR\n"},
    {0x6A50, "MOV.B @R5,R10\n"}, {0x6A51, "MOV.W @R5,R10\n"}, {0x6A52, "MOV.L @R5,R10\n"},
    {0x6A54, "MOV.B @R5+,R10\n"}, {0x6A55, "MOV.W @R5+,R10\n"}, {0x6A57, "NOT R5,R10\n"},
    {0x6A58, "SWAP.B R5,R10\n"}, {0x6A59, "SWAP.W R5,R10\n"}, {0x6A5A, "NEGC R5,R10\n"},
    {0x6A5B, "NEG R5,R10\n"}, {0x6A5C, "EXTU.B R5,R10\n"}, {0x6A5D, "EXTU.W R5,R10\n"},
    {0x6A5E, "EXTS.B R5,R10\n"}, {0x8057, "MOV.B R0,@(0x7,R5)\n"}, {0x8457, "MOV.B @(0x7,R5),R0\n"},
    {0xC0A5, "MOV.B R0,@(0xA5,GBR)\n"}, {0xC2A5, "MOV.L R0,@(0xA5,GBR)\n"}, {0xC4A5, "MOV.B @(0xA5,GBR),R0\n"},
    {0xC5A5, "MOV.W @(0xA5,GBR),R0\n"}, {0xC9A5, "AND #0xA5,R0\n"}, {0xCAA5, "XOR #0xA5,R0\n"},
    {0xCBA5, "OR #0xA5,R0\n"}, {0xCCA5, "TST.B #0xA5,@(R0,GBR)\n"}, {0xCEA5, "XOR.B #0xA5,@(R0,GBR)\n"},
};

// Every row is disassembled at BASE, so the expected prefix is the fixed address 06000000 followed
// by the four-digit code.
TEST_F(DasmTest, GoldenLinesPerGroup) {
    for (const DasmCase& c : kGolden) {
        char head[32];
        std::snprintf(head, sizeof head, "06000000 %04X ", c.code);
        EXPECT_EQ(line(c.code), std::string(head) + c.text);
    }
}

// MOV.W reads at PC + 4 + disp × 2, here BASE + 4 + 0x1FE. MOV.L first clears the low two bits of
// PC: (BASE + 2) & ~3 = BASE, then adds 4 + 0xFF × 4 = 0x400. The value read is appended after
// '<'.
TEST_F(DasmTest, PcRelativeLoadsShowTheValueRead) {
    put16(BASE + 4 + 0x1FE, 0xBEEF);
    EXPECT_EQ(line(0x90FF), "06000000 90FF MOV.W @(0xFF,PC),R0 <BEEF\n");
    put32(BASE + 4 + 0x3FC, 0x12345678);
    EXPECT_EQ(line(0xD1FF, BASE + 2), "06000002 D1FF MOV.L @(0xFF,PC),R1 <12345678\n");
    // Fetching the shown operand must leave JAD at zero.
    EXPECT_EQ(sh.JAD, 0u);
}

TEST_F(DasmTest, EveryCodeIsIllegalToTheDisassemblerExactlyWhenTheInterpreterSaysSo) {
    const uint32_t magic = 0x06030000;
    // Every other vector leads to 0x06040000, so another exception can never reach `magic` and be
    // counted as an illegal-code entry.
    for (uint32_t v = 0; v < 0x40; ++v) put32(VEC + 4 * v, 0x06040000);
    put32(VEC + 0x10, magic);
    sh.VSR.store(0x0210);
    int illegal = 0;
    for (uint32_t c = 0; c < 0x10000; ++c) {
        const uint16_t code = uint16_t(c);
        sh.TUC = BASE;
        con.capture_begin();
        sh.disasm(code);
        const std::string text = con.capture_end();
        const bool dasm_illegal = text.size() >= 4 && text.compare(text.size() - 4, 4, "???\n") == 0;

        // Registers are reset on every pass so the previous code cannot leak state. Base registers
        // point near DATA, and R0 = 0x40 keeps indexed accesses there too.
        for (int r = 0; r < 15; ++r) sh.R[r] = DATA + 0x40;
        sh.R[0] = 0x40;
        sh.R[15] = STACK;
        sh.PC = BASE;
        sh.PR = BASE + 0x100;
        sh.GBR = DATA;
        sh.VBR = VEC;
        sh.SR = 0;
        // Clearing the stack longs means a saved PC left by an earlier pass cannot satisfy the
        // `entered` check.
        put32(STACK - 8, 0);
        put32(STACK, 0);
        put16(BASE, code);
        // A NOP follows the code, so any delay slot executes harmlessly.
        put16(BASE + 2, 0x0009);
        sh.exec(code);
        // An illegal-code entry means three things: the exception pushed two longs, it saved the
        // faulting instruction's own address BASE, and it jumped through the 0x10 vector.
        const bool entered = sh.PC == magic && sh.R[15] == STACK - 8 && get32(STACK - 8) == BASE;
        ASSERT_EQ(dasm_illegal, entered) << std::hex << c << " " << text;
        illegal += entered;
        // Bit 15 of the switch word must still be clear after every executed code.
        ASSERT_EQ(sh.VSR.load() & 0x8000, 0);
    }
    // group F alone is 4096 codes; every code of it is illegal
    EXPECT_GT(illegal, 4096);
}

// `counting(0x11111111)` yields R[i] = i × 0x11111111, as the dump shows. SR appears both in hex
// and as 32 binary digits. Low nibble 0 selects the six-line layout.
TEST_F(DasmTest, RegisterDumpNormalLayout) {
    set_registers(sh, {.r = counting(0x11111111), .gbr = 0x0000A000, .vbr = 0x0000B000, .mach = 0x0000C000,
                       .macl = 0x0000D000, .pr = 0x0600E000, .pc = 0x0600F000, .sr = 0xF0});
    EXPECT_EQ(dump(0x0290),
              "R0  =00000000 R1  =11111111 R2  =22222222 R3  =33333333 GBR =0000A000\n"
              "R4  =44444444 R5  =55555555 R6  =66666666 R7  =77777777 VBR =0000B000\n"
              "R8  =88888888 R9  =99999999 R10 =AAAAAAAA R11 =BBBBBBBB MACH=0000C000\n"
              "R12 =CCCCCCCC R13 =DDDDDDDD R14 =EEEEEEEE R15 =FFFFFFFF MACL=0000D000\n"
              "PR  =0600E000 PC  =0600F000         MQ<WM>  ST\n"
              "SR  =000000F0 00000000000000000000000011110000          VSR =0290\n");
}

// Low nibbles 0–2 give the six-line layout labelled "R0". Values 3–15 give the eight-line banked
// layout labelled "R0A".
TEST_F(DasmTest, RegisterDumpLayoutFollowsTheLowNibbleOfVsr) {
    for (uint16_t low = 0; low < 16; ++low) {
        const std::string text = dump(uint16_t(0x0290 | low));
        EXPECT_EQ(text.compare(0, 4, low < 3 ? "R0  " : "R0A "), 0) << low;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), low < 3 ? 6 : 8) << low;
    }
}

// In the banked layout, PR and PC move to the right-hand column, leaving the flag row without
// them. The expected B-bank rows repeat, in order, the GBR, VBR, MACH, MACL, PR, SR, PC and
// switch-word values set here.
TEST_F(DasmTest, RegisterDumpBankedLayout) {
    set_registers(sh, {.r = counting(1), .gbr = 0x10, .vbr = 0x11, .mach = 0x12, .macl = 0x13, .pr = 0x14,
                       .pc = 0x16, .sr = 0x301});
    EXPECT_EQ(dump(0x0293),
              "R0A =00000000 R1A =00000001 R2A =00000002 R3A =00000003 GBR =00000010\n"
              "R4A =00000004 R5A =00000005 R6A =00000006 R7A =00000007 VBR =00000011\n"
              "R0B =00000010 R1B =00000011 R2B =00000012 R3B =00000013 PR  =00000014\n"
              "R4B =00000014 R5B =00000301 R6B =00000016 R7B =00000293 PC  =00000016\n"
              "R8  =00000008 R9  =00000009 R10 =0000000A R11 =0000000B MACH=00000012\n"
              "R12 =0000000C R13 =0000000D R14 =0000000E R15 =0000000F MACL=00000013\n"
              "                                    MQ<WM>  ST\n"
              "SR  =00000301 00000000000000000000001100000001          VSR =0293\n");
}

}  // namespace
