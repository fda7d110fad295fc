// The 68000 lister against a golden table: for each instruction, the words in memory,
// the exact row, and how far the cursor moves. The line is the bus address, the
// opcode-word column (as many words as the cursor moves over, 25 characters) and the row.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "bus/ipl.h"
#include "m68k_fixture.h"

namespace {

// Lists one instruction at a time and builds the expected line from its parts; the branch tests
// below derive from it.
class DasmGolden : public M68kTest {
protected:
    // The bus address of sound RAM offset 0x1000, where the tests write with w16; it lists as
    // 05A01000, BUS being 0x05A00000 as the byte-exact lines show.
    static constexpr uint32_t AT = BUS + 0x1000;

    // Lists one instruction at bus address `at` as the monitor does: the caller reads
    // the opcode word, the lister reads the rest.
    static std::string list_at(uint32_t at) {
        // The lister reads the operand words from the cursor and moves TUC past them, so the tests
        // read TUC afterward for the length.
        m68k.TUC = at;
        con.capture_begin();
        // The opcode is read through the bus with CPU number 3, as the monitor reads it, and
        // handed over as the word the lister decodes.
        m68k.disasm(mem.read2ba(3, at));
        return con.capture_end();
    }

    // The line that `words` (opcode first) listed at `at` give with `row`, the column
    // showing advance / 2 of them.
    static std::string line(uint32_t at, const std::vector<uint16_t>& words, unsigned advance,
                            const std::string& row) {
        // Room for eight hex digits, a space and the terminator.
        char b[16];
        std::snprintf(b, sizeof b, "%08X ", unsigned(at));
        std::string out = b, col;
        for (unsigned i = 0; i < advance / 2; ++i) {
            // Words an entry lacks are shown as 0, matching the zeros the golden test writes after
            // them; only the first word goes without a leading space.
            std::snprintf(b, sizeof b, i ? " %04X" : "%04X", unsigned(i < words.size() ? words[i] : 0));
            col += b;
        }
        // Five words take 24 characters, so padding to 25 always leaves a space and the row starts
        // after 34 characters; for advance 6 with 0x0680, 0x0000, 0x0001 the column is 14
        // characters and 11 spaces.
        col.resize(25, ' ');
        return out + col + row + "\n";
    }
};

// The opcode is written first with the after words behind it, and advance fixes both how far TUC
// moves and how many words the column shows.
struct Golden {
    uint16_t op;
    std::vector<uint16_t> after;  // the words after the opcode
    const char* row;              // "???" for the invalid-code line
    unsigned advance;             // bytes the cursor moves
};

// Each form takes only the words it needs, so ORI.B reads 0x1234 and shows #$34, while an 8-byte
// form shows 0x1234, 0x5678 and 0x9ABC.
const std::vector<uint16_t> W = {0x1234, 0x5678, 0x9ABC, 0xDEF0};

const Golden golden[] = {
    // Frame: lines A and F, the fixed codes, codes no family lists
    {0xA000, W, "???", 2}, {0xF123, W, "???", 2}, {0x4E71, W, "NOP", 2}, {0x4E75, W, "RTS", 2},
    {0x4AFC, W, "???", 2}, {0x4E74, W, "???", 2}, {0x50C0, W, "???", 2}, {0xC100, W, "???", 2},
    {0x8100, W, "???", 2}, {0x4800, W, "???", 2},
    {0x1030, {0xA4FE}, "MOVE.B $FE(A0,X10),D0", 4},
    {0x00B9, W, "ORI.L #$12345678,$9ABCDEF0", 10},

    // Immediate instructions
    {0x0000, W, "ORI.B #$34,D0", 4},
    {0x0030, W, "ORI.B #$34,$78(A0,X5)", 6},
    {0x007C, W, "ORI #$1234,SR", 4},
    {0x023C, W, "ANDI #$34,CCR", 4},
    {0x0468, W, "SUBI.W #$1234,$5678(A0)", 6},
    {0x06B0, W, "ADDI.L #$12345678,$BC(A0,X9)", 8},
    {0x0A79, W, "EORI.W #$1234,$56789ABC", 8},
    {0x0C68, W, "CMPI.W #$1234,$5678(A0)", 6},
    {0x0CB9, W, "CMPI.L #$12345678,$9ABCDEF0", 10},
    {0x0200, {0xAB12}, "ANDI.B #$12,D0", 4},
    {0x003C, {0x00FF}, "ORI #$FF,CCR", 4},
    {0x0A3C, {0x0011}, "EORI #$11,CCR", 4},
    {0x0A7C, {0x2700}, "EORI #$2700,SR", 4},
    {0x0680, {0x0000, 0x0001}, "ADDI.L #$00000001,D0", 6},
    {0x042B, {0x0012, 0xFFFE}, "SUBI.B #$12,$FFFE(A3)", 6},
    {0x0C3A, W, "???", 2}, {0x0C3C, W, "???", 2}, {0x043C, W, "???", 2}, {0x00BC, W, "???", 2},
    {0x02BC, W, "???", 2}, {0x0ABC, W, "???", 2}, {0x00C0, W, "???", 2}, {0x0008, W, "???", 2},
    {0x0E00, W, "???", 2},

    // Bit operations and MOVEP
    {0x0100, W, "BTST D0,D0", 2},
    {0x0F3C, {0x00A5}, "BTST D7,#$A5", 4},
    {0x013D, W, "???", 2}, {0x013E, W, "???", 2}, {0x013F, W, "???", 2},
    {0x0800, {0x0005}, "BTST #$5,D0", 4},
    {0x0800, {0x0021}, "BTST #$21,D0", 4},
    {0x0800, {0xFF07}, "BTST #$7,D0", 4},
    {0x0839, {0x0003, 0x00FF, 0x8000}, "BTST #$3,$00FF8000", 8},
    {0x05B0, {0xA0FE}, "BCLR D2,$FE(A0,X10)", 4},
    {0x0870, {0x0003, 0x20FE}, "BCHG #$3,$FE(A0,X2)", 6},
    {0x083A, {0x0001, 0x0010}, "BTST #$1,$0010(PC)", 6},
    {0x083B, {0x0001, 0x9810}, "BTST #$1,$10(PC,X9)", 6},
    {0x083C, W, "???", 2}, {0x083D, W, "???", 2}, {0x083E, W, "???", 2}, {0x083F, W, "???", 2},
    {0x017A, {0x1234}, "BCHG D0,$1234(PC)", 4},
    {0x08FA, {0x0002, 0x1234}, "BSET #$2,$1234(PC)", 6},
    {0x017B, W, "???", 2}, {0x08BB, W, "???", 2}, {0x0808, W, "???", 2},
    {0x0108, {0xFFFE}, "MOVEP.W $FFFE(A0),D0", 4},
    {0x03C9, {0x0010}, "MOVEP.L D1,$0010(A1)", 4},
    {0x0F8F, {0x0004}, "MOVEP.W D7,$0004(A7)", 4},
    {0x0F88, {0x0004}, "MOVEP.W D7,$0004(A0)", 4},
    {0x0FC8, {0x0004}, "MOVEP.L D7,$0004(A0)", 4},
    {0x0F08, {0x0004}, "MOVEP.W $0004(A0),D7", 4},
    {0x0F48, {0x0004}, "MOVEP.L $0004(A0),D7", 4},
    {0x01F9, {0x0001, 0x2345}, "BSET D0,$00012345", 6},

    // MOVE, MOVEA, MOVEQ
    {0x1E03, W, "MOVE.B D3,D7", 2},
    {0x103C, W, "MOVE.B #$34,D0", 4},
    {0x11BC, W, "MOVE.B #$34,$78(A0,X5)", 6},
    {0x21A8, W, "MOVE.L $1234(A0),$78(A0,X5)", 6},
    {0x307B, W, "MOVEA.W $34(PC,X1),A0", 4},
    {0x207C, W, "MOVEA.L #$12345678,A0", 6},
    {0x33FC, W, "MOVE.W #$1234,$56789ABC", 8},
    {0x23F9, W, "MOVE.L $12345678,$9ABCDEF0", 10},
    {0x23FC, W, "MOVE.L #$12345678,$9ABCDEF0", 10},
    {0x7EFF, W, "MOVEQ #$FF,D7", 2},
    {0x71FF, W, "MOVEQ #$FF,D0", 2},
    {0x1008, W, "???", 2}, {0x1040, W, "???", 2}, {0x1048, W, "???", 2}, {0x107C, W, "???", 2},
    {0x2008, W, "MOVE.L A0,D0", 2},
    {0x2040, W, "MOVEA.L D0,A0", 2},
    {0x3048, W, "MOVEA.W A0,A0", 2},
    {0x307C, W, "MOVEA.W #$1234,A0", 4},
    {0x15C0, W, "???", 2}, {0x19FC, W, "???", 2}, {0x103D, W, "???", 2},
    {0x13F0, {0x1234, 0x0000, 0x1234}, "MOVE.B $34(A0,X1),$1234", 8},
    {0x13FB, {0x1234, 0x0000, 0x1234}, "MOVE.B $34(PC,X1),$00001234", 8},
    {0x20BC, {0x0000, 0x0001}, "MOVE.L #$0001,(A0)", 6},
    {0x20BC, {0x1234, 0x5678}, "MOVE.L #$12345678,(A0)", 6},

    // Single-operand instructions
    {0x4000, W, "NEGX.B D0", 2},
    {0x44A0, W, "NEG.L -(A0)", 2},
    {0x4678, {0x8000}, "NOT.W $8000", 4},
    {0x4230, {0x1234}, "CLR.B $34(A0,X1)", 4},
    {0x4A30, {0xA0FE}, "TST.B $FE(A0,X10)", 4},
    {0x4470, {0xE79C}, "NEG.W $9C(A0,X14)", 4},
    {0x4AF9, {0x00FF, 0x8000}, "TAS $00FF8000", 6},
    {0x4AC0, W, "TAS D0", 2},
    {0x4A3A, W, "???", 2}, {0x4A3C, W, "???", 2}, {0x4AFA, W, "???", 2}, {0x4008, W, "???", 2},
    {0x42C0, W, "???", 2},
    {0x4100, W, "???", 2}, {0x4B00, W, "???", 2}, {0x4940, W, "???", 2}, {0x4D10, W, "???", 2},

    // Status register moves, CHK, LEA, PEA, SWAP, EXT
    {0x40C5, W, "MOVE SR,D5", 2},
    {0x40C8, W, "???", 2}, {0x40FA, W, "???", 2},
    {0x44D2, W, "MOVE (A2),CCR", 2},
    {0x44FC, {0x0015}, "MOVE #$0015,CCR", 4},
    {0x46FB, {0xA0F0}, "MOVE $F0(PC,X10),SR", 4},
    {0x4DB0, {0x1004}, "CHK $04(A0,X1),D6", 4},
    {0x43FA, {0x0010}, "LEA $0010(PC),A1", 4},
    {0x41D8, W, "???", 2}, {0x41FC, W, "???", 2},
    {0x4879, {0x0001, 0x2345}, "PEA $00012345", 6},
    {0x4840, W, "SWAP D0", 2},
    {0x4848, W, "???", 2},
    {0x48C3, W, "EXT.L D3", 2},
    {0x4880, W, "EXT.W D0", 2},
    {0x4888, W, "???", 2},

    // MOVEM
    {0x48E7, {0x3F3E}, "MOVEM.L D2/D3/D4/D5/D6/D7/A2/A3/A4/A5/A6/,-(A7)", 4},
    {0x4CDF, {0x7CFC}, "MOVEM.L (A7)+,A6/A5/A4/A3/A2/D7/D6/D5/D4/D3/D2/", 4},
    {0x48A0, {0x8001}, "MOVEM.W D0/A7,-(A0)", 4},
    {0x48A0, {0x0001}, "MOVEM.W A7,-(A0)", 4},
    {0x4890, {0x8000}, "MOVEM.W A7/,(A0)", 4},
    {0x4890, {0x0000}, "MOVEM.W ,(A0)", 4},
    {0x4C98, {0x0001}, "MOVEM.W (A0)+,D0", 4},
    {0x4CB8, {0x0101, 0x1000}, "MOVEM.W $1000,A0/D0", 6},
    {0x4CB0, {0x0001, 0x2004}, "MOVEM.W $04(A0,X2),D0", 6},
    {0x4CFB, {0xFFFF, 0x9080}, "MOVEM.L $80(PC,X9),A7/A6/A5/A4/A3/A2/A1/A0/D7/D6/D5/D4/D3/D2/D1/D0", 6},
    {0x48B9, {0x0003, 0x0001, 0x2345}, "MOVEM.W D1/D0,$00012345", 8},
    {0x48AB, {0x0001, 0xFFF0}, "MOVEM.W D0,$FFF0(A3)", 6},
    {0x4CFA, {0x8000, 0x0020}, "MOVEM.L $0020(PC),A7/", 6},
    {0x4898, W, "???", 2}, {0x48BA, W, "???", 2}, {0x4CA0, W, "???", 2}, {0x4CBC, W, "???", 2},

    // Trap, link, stack and jump instructions
    {0x4E4F, W, "TRAP #F", 2},
    {0x4E4A, W, "TRAP #A", 2},
    {0x4E56, {0xFFF8}, "LINK A6,#FFF8d", 4},
    {0x4E5E, W, "UNLK A6", 2},
    {0x4E63, W, "MOVE A3,USP", 2},
    {0x4E6B, W, "MOVE USP,A3", 2},
    {0x4E70, W, "RESET", 2}, {0x4E73, W, "RTE", 2}, {0x4E76, W, "TRAPV", 2}, {0x4E77, W, "RTR", 2},
    {0x4E72, {0x2700}, "STOP #$2700", 4},
    {0x4E78, W, "???", 2},
    {0x4EB9, {0x0001, 0x2345}, "JSR $00012345", 6},
    {0x4EBC, W, "???", 2}, {0x4E98, W, "???", 2},
    {0x4ED0, W, "JMP (A0)", 2},
    {0x4EFB, {0x1004}, "JMP $04(PC,X1)", 4},
    {0x4EA8, {0x0100}, "JSR $0100(A0)", 4},

    // Quick arithmetic and DBcc (branches: DasmBranch below)
    {0x5080, W, "ADDQ.L #$8,D0", 2},
    {0x5048, W, "ADDQ.W #$8,A0", 2},
    {0x52B9, {0x0012, 0x3456}, "ADDQ.L #$1,$00123456", 6},
    {0x5070, {0x3004}, "ADDQ.W #$8,$04(A0,X3)", 4},
    {0x5008, W, "???", 2}, {0x5108, W, "???", 2},
    {0x533A, W, "???", 2}, {0x537C, W, "???", 2},
    {0x5368, {0x0010}, "SUBQ.W #$1,$0010(A0)", 4},
    // SUBQ.W and SUBQ.L to an address register, as the processor runs them
    {0x5148, W, "SUBQ.W #$8,A0", 2},
    {0x538F, W, "SUBQ.L #$1,A7", 2},

    // OR, AND, multiply, divide, EXG
    {0x8A33, W, "OR.B $34(A3,X1),D5", 4},
    {0x8B33, W, "OR.B D5,$34(A3,X1)", 4},
    {0x8A3B, W, "OR.B $34(PC,X1),D5", 4},
    {0x8A3A, W, "OR.B $1234(PC),D5", 4},
    {0x8B2B, W, "OR.B D5,$1234(A3)", 4},
    {0x8A3C, W, "OR.B #$34,D5", 4},
    {0x8A7C, W, "OR.W #$1234,D5", 4},
    {0x8ABC, W, "OR.L #$12345678,D5", 6},
    {0xCA38, W, "AND.B $1234,D5", 4},
    {0xCA39, W, "AND.B $12345678,D5", 6},
    {0xCAF8, W, "MULU $1234,D5", 4},
    {0xCAF9, W, "MULU $12345678,D5", 6},
    {0xCBF9, W, "MULS $12345678,D5", 6},
    {0x8AFB, W, "DIVU $34(PC,X1),D5", 4},
    {0x8BFC, W, "DIVS #$1234,D5", 4},
    {0xCB8B, W, "EXG A3,D5", 2},
    {0xCB4B, W, "EXG A3,A5", 2},
    {0xCB43, W, "EXG D3,D5", 2},
    {0xCAB0, W, "AND.L $34(A0,X1),D5", 4},
    {0xCABC, W, "AND.L #$12345678,D5", 6},
    {0x8008, W, "???", 2}, {0x8140, W, "???", 2}, {0x8188, W, "???", 2},
    {0xC108, W, "???", 2}, {0xC180, W, "???", 2}, {0xC1C8, W, "???", 2}, {0x803D, W, "???", 2},
    {0x80FF, W, "???", 2}, {0x813A, W, "???", 2}, {0xC1BC, W, "???", 2},

    // ADD and SUB families
    {0xD03C, W, "ADD.B #$34,D0", 4},
    {0xD07C, W, "ADD.W #$1234,D0", 4},
    {0xD0BC, W, "ADD.L #$12345678,D0", 6},
    {0xD4FC, W, "ADDA.W #$1234,A2", 4},
    {0xD5FC, W, "ADDA.L #$12345678,A2", 6},
    {0x95FC, W, "SUBA.L #$12345678,A2", 6},
    {0xD438, W, "ADD.B $1234,D2", 4},
    {0xD439, W, "ADD.B $12345678,D2", 6},
    {0x9438, W, "SUB.B $1234,D2", 4},
    {0xD539, W, "ADD.B D2,$12345678", 6},
    {0xD52B, W, "ADD.B D2,$1234(A3)", 4},
    {0xD130, W, "ADD.B D0,$34(A0,X1)", 4},
    {0xD170, W, "ADD.W D0,$34(A0,X1)", 4},
    {0xD0A8, W, "ADD.L $1234(A0),D0", 4},
    {0x90BB, W, "SUB.L $34(PC,X1),D0", 4},
    {0xD0BA, W, "ADD.L $1234(PC),D0", 4},
    {0x90B0, W, "SUB.L $34(A0,X1),D0", 4},
    {0xD501, W, "ADDX.B D1,D2", 2},
    {0xD308, W, "ADDX.B -(A0),-(A1)", 2},
    {0x9F88, W, "SUBX.L -(A0),-(A7)", 2},
    {0x9E4F, W, "SUB.W A7,D7", 2},
    {0xD008, W, "???", 2}, {0x9008, W, "???", 2}, {0xD03D, W, "???", 2}, {0xD07E, W, "???", 2},
    {0xD0BF, W, "???", 2}, {0xD0FF, W, "???", 2}, {0xD13A, W, "???", 2}, {0xD13B, W, "???", 2},
    {0xD13C, W, "???", 2}, {0xD1BD, W, "???", 2},

    // CMP family and EOR
    {0xB008, W, "???", 2},
    {0xB048, W, "CMP.W A0,D0", 2},
    {0xB088, W, "CMP.L A0,D0", 2},
    {0xB149, W, "CMPM.W (A1)+,(A0)+", 2},
    {0xB1C9, W, "CMPA.L A1,A0", 2},
    {0xB63C, {0x1234}, "CMP.B #$34,D3", 4},
    {0xB638, {0x1234}, "CMP.B $1234,D3", 4},
    {0xB639, {0x1234, 0x5678}, "CMP.B $12345678,D3", 6},
    {0xB2FC, {0xA5C3}, "CMPA.W #$A5C3,A1", 4},
    {0xB0A8, {0x0010}, "CMP.L $0010(A0),D0", 4},
    {0xB0BB, {0x1004}, "CMP.L $04(PC,X1),D0", 4},
    {0xB5B0, {0x1004}, "EOR.L D2,$04(A0,X1)", 4},
    {0xB13A, W, "???", 2}, {0xB13B, W, "???", 2}, {0xB13C, W, "???", 2}, {0xB03D, W, "???", 2},
    {0xB03E, W, "???", 2}, {0xB03F, W, "???", 2}, {0xB0FF, W, "???", 2}, {0xB1FF, W, "???", 2},

    // Shifts and rotates
    {0xE300, W, "ASL.B #$1,D0", 2},
    {0xE100, W, "ASL.B #$8,D0", 2},
    {0xEE87, W, "ASR.L #$7,D7", 2},
    {0xE080, W, "ASR.L #$8,D0", 2},
    {0xE207, W, "ASR.B #$1,D7", 2},
    {0xE20F, W, "LSR.B #$1,D7", 2},
    {0xE217, W, "ROXR.B #$1,D7", 2},
    {0xE21F, W, "ROR.B #$1,D7", 2},
    {0xE36A, W, "LSL.W D1,D2", 2},
    {0xE0B3, W, "ROXR.L D0,D3", 2},
    {0xE4D0, W, "ROXR.W (A0)", 2},
    {0xE5D0, W, "ROXL.W (A0)", 2},
    {0xE1F0, {0x1234}, "ASL.W $34(A0,X1)", 4},
    {0xE7F9, {0x1234, 0x5678}, "ROL.W $12345678", 6},
    {0xE4F9, {0x1234, 0x5678}, "ROXR.W $12345678", 6},
    {0xE0C0, W, "???", 2}, {0xE0C8, W, "???", 2}, {0xE8C0, W, "???", 2}, {0xE0FA, W, "???", 2},
    {0xE0FF, W, "???", 2},
};

// Each entry is written at offset 0x1000 and listed at AT; memory is rewritten for every entry, so
// the table's order does not matter.
TEST_F(DasmGolden, EveryInstructionListsWithItsRowColumnAndLength) {
    for (const Golden& g : golden) {
        std::vector<uint16_t> words{g.op};
        words.insert(words.end(), g.after.begin(), g.after.end());
        // Zeroing 24 bytes first means words beyond an entry's own read as 0, as line() assumes,
        // rather than leftovers from a longer earlier entry.
        for (uint32_t i = 0; i < 12; ++i) w16(0x1000 + 2 * i, 0);
        // 0x1000 here is the RAM offset that AT names on the bus.
        for (size_t i = 0; i < words.size(); ++i) w16(0x1000 + 2 * uint32_t(i), words[i]);
        const unsigned advance = g.advance;
        // The expected line is built from the entry, so a wrong length shows as a column with the
        // wrong number of words as well as a wrong cursor.
        EXPECT_EQ(list_at(AT), line(AT, words, advance, g.row)) << std::hex << g.op;
        EXPECT_EQ(m68k.TUC, AT + advance) << std::hex << g.op;
    }
}

// Literal lines check line() itself: 0xAFFF, a line-A code, shows one word though 0x1234 follows,
// and the longest five-word column leaves a single space before its row.
TEST_F(DasmGolden, LinesAreByteExact) {
    // The column is 25 characters wide, so every row starts in column 35.
    code_at(0, {0x0640, 0x1234});
    // ADDI.W shows both of its words: 9 characters followed by 16 spaces.
    EXPECT_EQ(list_at(BUS), "05A00000 0640 1234                ADDI.W #$1234,D0\n");
    code_at(0, {0x4E71});
    EXPECT_EQ(list_at(BUS), "05A00000 4E71                     NOP\n");
    code_at(0, {0x0CB9, 0x1234, 0x5678, 0x9ABC, 0xDEF0});
    EXPECT_EQ(list_at(BUS), "05A00000 0CB9 1234 5678 9ABC DEF0 CMPI.L #$12345678,$9ABCDEF0\n");
    code_at(0, {0xAFFF, 0x1234});
    EXPECT_EQ(list_at(BUS), "05A00000 AFFF                     ???\n");
    code_at(0, {0x48B9, 0x0003, 0x0001, 0x2345});
    EXPECT_EQ(list_at(BUS), "05A00000 48B9 0003 0001 2345      MOVEM.W D1/D0,$00012345\n");
}

// Branches and DBcc show their target, counted from the listed address; the Parts'
// examples sit in the boot ROM window, read through the bus like any other address.
class DasmBranch : public DasmGolden {
protected:
    // ipl.mem is shared, so the ROM words one test writes are cleared before the next test runs.
    void TearDown() override { std::fill(std::begin(ipl.mem), std::end(ipl.mem), uint8_t(0)); }
    // Writes words into the boot ROM image at offset a; the tests list them at the same number as
    // bus address, so offset 0x1000 shows as 00001000.
    static void rom(uint32_t a, std::initializer_list<uint16_t> words) {
        for (uint16_t w : words) {
            MEMORY::put16(ipl.mem + a, w);
            a += 2;
        }
    }
};

// Examples here sit at low bus addresses, so targets print as eight digits with leading zeros.
TEST_F(DasmBranch, TargetsAndDisplacements) {
    rom(0x1000, {0x51C8, 0xFFFE});
    // A DBcc target is the address after the opcode plus the displacement word, 0x1002 + (-2) =
    // 0x1000, and the cursor passes both words.
    EXPECT_EQ(list_at(0x1000), "00001000 51C8 FFFE                DBF D0,$00001000\n");
    EXPECT_EQ(m68k.TUC, 0x1004u);
    rom(0x1000, {0x50C8, 0xFFFE});
    EXPECT_EQ(list_at(0x1000), "00001000 50C8 FFFE                DBT D0,$00001000\n");
    rom(0x1000, {0x60FE});
    // A byte displacement also counts from 0x1002, and the raw byte follows the tab: $FE is -2,
    // giving 0x1000.
    EXPECT_EQ(list_at(0x1000), "00001000 60FE                     BRA $00001000\t($FE)\n");
    EXPECT_EQ(m68k.TUC, 0x1002u);
    rom(0x1000, {0x6080});
    // 0x80 is -128: 0x1002 - 0x80 = 0xF82.
    EXPECT_EQ(list_at(0x1000), "00001000 6080                     BRA $00000F82\t($80)\n");
    rom(0x10000, {0x6700, 0x8000});
    // A zero byte takes the displacement from the next word instead: 0x10002 - 0x8000 = 0x8002,
    // shown as $8000, with the cursor moving 4.
    EXPECT_EQ(list_at(0x10000), "00010000 6700 8000                BEQ $00008002\t($8000)\n");
    EXPECT_EQ(m68k.TUC, 0x10004u);
    rom(0x1000, {0x61FF});  // a byte of 0xFF is a displacement of -1
    // 0x1002 - 1 = 0x1001, an odd target the lister shows as it is.
    EXPECT_EQ(list_at(0x1000), "00001000 61FF                     BSR $00001001\t($FF)\n");
    rom(0x1000, {0x5FCB, 0x0100});
    // 0x1002 + 0x0100 = 0x1102; condition F lists as LE.
    EXPECT_EQ(list_at(0x1000), "00001000 5FCB 0100                DBLE D3,$00001102\n");
}

TEST_F(DasmBranch, EveryConditionHasItsMnemonic) {
    // Among branches, conditions 0 and 1 list as BRA and BSR; targets are 0x05A01002 + 2 for the
    // branch and 0x05A01002 + 0x10 for DBcc.
    static const char* const cc[16] = {"RA", "SR", "HI", "LS", "CC", "CS", "NE", "EQ",
                                       "VC", "VS", "PL", "MI", "GE", "LT", "GT", "LE"};
    // DBcc uses T and F where the branch table has RA and SR.
    static const char* const db[16] = {"T", "F", "HI", "LS", "CC", "CS", "NE", "EQ",
                                       "VC", "VS", "PL", "MI", "GE", "LT", "GT", "LE"};
    for (unsigned c = 0; c < 16; ++c) {
        // c << 8 sets the condition field; 0x6002 is a byte displacement of 2.
        w16(0x1000, uint16_t(0x6002 | c << 8));
        EXPECT_EQ(list_at(AT), line(AT, {uint16_t(0x6002 | c << 8)}, 2,
                                    std::string("B") + cc[c] + " $05A01004\t($02)")) << c;
        // 0x50C9 is DBcc on D1, with the displacement word 0x0010 written after it.
        w16(0x1000, uint16_t(0x50C9 | c << 8));
        w16(0x1002, 0x0010);
        // The DBcc line is four bytes, so line() gets advance 4 and both words.
        EXPECT_EQ(list_at(AT), line(AT, {uint16_t(0x50C9 | c << 8), 0x0010}, 4,
                                    std::string("DB") + db[c] + " D1,$05A01012")) << c;
    }
}

// Address arithmetic is modulo 2^32, for targets and for the cursor alike.
TEST_F(DasmBranch, TargetsWrapAroundTheAddressSpace) {
    rom(0x0000, {0x6080});
    // 0 + 2 - 0x80 wraps below zero to 0xFFFFFF82.
    EXPECT_EQ(list_at(0x0), "00000000 6080                     BRA $FFFFFF82\t($80)\n");
    m68k.TUC = 0xFFFFFFFE;  // the cursor itself wraps after the last word
    con.capture_begin();
    // The word handed over picks NOP, one word long, so the cursor moves exactly 2 from
    // 0xFFFFFFFE.
    m68k.disasm(0x4E71);
    // Only the cursor is checked here; the captured text is dropped.
    con.capture_end();
    EXPECT_EQ(m68k.TUC, 0u);
}

}  // namespace
