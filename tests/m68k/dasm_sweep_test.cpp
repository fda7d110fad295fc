// Every one of the 65,536 opcode words through the 68000 lister: each gives one line
// whose column shows exactly the words the cursor passes over, and the listed forms
// and the invalid codes come out in the numbers each instruction family has.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include "m68k_fixture.h"

namespace {

class DasmSweep : public M68kTest {};

// The cursor each listing starts from; the expected column checks that listing at AT shows the
// words written at 0x1000 onward.
constexpr uint32_t AT = 0x05A01000;
// Extension words placed behind the opcode at 0x1002; an instruction that advances the cursor by n
// bytes shows the first n / 2 - 1 of them, so an advance of 6 shows op, 1234 and 5678.
const uint16_t after[4] = {0x1234, 0x5678, 0x9ABC, 0xDEF0};

// The mnemonic without its size suffix: "MOVEA.W $1234,A0" -> "MOVEA".
std::string base_of(const std::string& row) {
    size_t end = row.find_first_of(". \n");
    return row.substr(0, end);
}

TEST_F(DasmSweep, EveryWordListsOneLineWithItsWordsAndTheFamilyCounts) {
    // Written once: only the opcode word at 0x1000 changes from pass to pass.
    for (unsigned i = 0; i < 4; ++i) w16(0x1002 + 2 * i, after[i]);
    std::map<std::string, unsigned> count;
    unsigned invalid_by_nibble[16] = {};
    for (uint32_t op = 0; op < 0x10000; ++op) {
        w16(0x1000, uint16_t(op));
        // Reset on each pass so that the advance measures this word alone.
        m68k.TUC = AT;
        con.capture_begin();
        m68k.disasm(uint16_t(op));
        const std::string out = con.capture_end();
        const uint32_t advance = m68k.TUC - AT;
        // Two to ten even bytes: the opcode plus at most the four words of `after`, which is all
        // the column can show.
        ASSERT_TRUE(advance >= 2 && advance <= 10 && advance % 2 == 0) << std::hex << op;

        // "05A01000 " + column of advance / 2 words (25 characters) + row
        char expect[64];
        // For op 0x303C advancing 4 this builds "05A01000 303C 1234", then pads it to 9 + 25 = 34
        // characters.
        int n = std::snprintf(expect, sizeof expect, "%08X %04X", unsigned(AT), unsigned(op));
        for (unsigned k = 1; k < advance / 2; ++k)
            n += std::snprintf(expect + n, sizeof expect - size_t(n), " %04X", unsigned(after[k - 1]));
        std::string head = std::string(expect);
        head.resize(9 + 25, ' ');
        ASSERT_EQ(out.substr(0, head.size()), head) << std::hex << op;
        const std::string row = out.substr(head.size());
        // The only newline is the last character, so each word lists exactly one line.
        ASSERT_EQ(row.find('\n'), row.size() - 1) << std::hex << op << " " << out;

        // An invalid code takes only its own word and none of the extension words.
        if (row == "???\n") {
            ASSERT_EQ(advance, 2u) << std::hex << op;
            ++invalid_by_nibble[op >> 12];
        }
        ++count[base_of(row)];
    }

    // Invalid words per top nibble: groups 6 and 7 have none, and groups A and F are invalid in
    // all 4096 words; the sixteen add up to 18752.
    const unsigned invalid_expected[16] = {1081, 1446, 558, 558, 2189, 1312, 0, 0,
                                           968, 328, 4096, 328, 776, 328, 688, 4096};
    for (unsigned g = 0; g < 16; ++g) EXPECT_EQ(invalid_by_nibble[g], invalid_expected[g]) << "group " << g;

    std::map<std::string, unsigned> expected = {
        {"ORI", 152}, {"ANDI", 152}, {"EORI", 152}, {"SUBI", 150}, {"ADDI", 150}, {"CMPI", 150},
        {"BTST", 476}, {"BCHG", 459}, {"BCLR", 459}, {"BSET", 459}, {"MOVEP", 256},
        // MOVE.B 2650, MOVE.W and MOVE.L 3050 each, MOVE from SR 50, to CCR 53, to SR 53, USP 16
        {"MOVE", 8922}, {"MOVEA", 976}, {"MOVEQ", 4096},
        {"NEGX", 150}, {"CLR", 150}, {"NEG", 150}, {"NOT", 150}, {"TST", 150}, {"TAS", 50},
        {"CHK", 424}, {"LEA", 224}, {"PEA", 28}, {"SWAP", 8}, {"EXT", 16}, {"MOVEM", 140},
        {"TRAP", 16}, {"LINK", 8}, {"UNLK", 8}, {"RESET", 1}, {"NOP", 1}, {"STOP", 1}, {"RTE", 1},
        {"RTS", 1}, {"TRAPV", 1}, {"RTR", 1}, {"JSR", 28}, {"JMP", 28},
        {"ADDQ", 1328}, {"SUBQ", 1328},
        {"OR", 2280}, {"AND", 2280}, {"DIVU", 424}, {"DIVS", 424}, {"MULU", 424}, {"MULS", 424},
        {"EXG", 192},
        {"ADD", 2408}, {"ADDA", 976}, {"ADDX", 384}, {"SUB", 2408}, {"SUBA", 976}, {"SUBX", 384},
        {"CMP", 1400}, {"CMPA", 976}, {"CMPM", 192}, {"EOR", 1200},
        {"ASL", 426}, {"ASR", 426}, {"LSL", 426}, {"LSR", 426},
        {"ROL", 426}, {"ROR", 426}, {"ROXL", 426}, {"ROXR", 426},
    };
    // Each DBcc has 8 words, one per data register; T and F take no Bcc here because their branch
    // words list as BRA and BSR, which are set below.
    for (const char* cc : {"T", "F", "HI", "LS", "CC", "CS", "NE", "EQ", "VC", "VS", "PL", "MI", "GE", "LT",
                           "GT", "LE"}) {
        expected[std::string("DB") + cc] = 8;
        if (cc[0] != 'T' && cc[0] != 'F') expected[std::string("B") + cc] = 256;
    }
    expected["BRA"] = 256;
    expected["BSR"] = 256;
    unsigned invalid_total = 0;
    for (unsigned g : invalid_expected) invalid_total += g;
    expected["???"] = invalid_total;
    // Every expected mnemonic must appear in its exact number; count[k] adds a zero entry for a
    // missing key, and that key is in expected anyway.
    for (auto& [k, v] : expected) EXPECT_EQ(count[k], v) << k;
    // Catches any mnemonic the lister printed that the table does not name.
    for (auto& [k, v] : count) EXPECT_TRUE(expected.count(k)) << k;
}

TEST_F(DasmSweep, ListingChangesNothingButTheCursor) {
    for (unsigned i = 0; i < 8; ++i) {
        // Distinct values in each register so that any write by the lister would show.
        m68k.D[i] = 0x11111111u * i;
        m68k.A[i] = 0x01010101u * i;
    }
    m68k.PC = 0x2468;
    m68k.SR = 0x2715;
    struct Regs {
        uint32_t D[8], A[8], PC, USP, SSP;
        uint16_t SR;
    } before_regs;
    std::copy(std::begin(m68k.D), std::end(m68k.D), before_regs.D);
    std::copy(std::begin(m68k.A), std::end(m68k.A), before_regs.A);
    before_regs.PC = m68k.PC;
    before_regs.SR = m68k.SR;
    before_regs.USP = m68k.USP;
    before_regs.SSP = m68k.SSP;
    // A stretch of code of every group, then the whole of it listed.
    code_at(0x1000, {0x0839, 0x0003, 0x00FF, 0x8000, 0x48E7, 0x3F3E, 0x23F9, 0x1234, 0x5678, 0x9ABC, 0xDEF0,
                     0x4E71, 0x6700, 0x8000, 0xE7F9, 0x1234, 0x5678, 0xA000});
    std::string ram_before(reinterpret_cast<const char*>(mem.page(BUS)), 0x80000);
    const uint16_t vsr = m68k.VSR;
    m68k.TUC = AT;
    con.capture_begin();
    // Each pass reads the word at the cursor and hands it to disasm, which moves TUC past the
    // instruction, so the loop walks the stretch.
    for (int i = 0; i < 7; ++i) m68k.disasm(mem.read2ba(3, m68k.TUC));
    const std::string out = con.capture_end();
    EXPECT_EQ(m68k.TUC, AT + 36);
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 7);
    // Compares memory byte for byte, so a stray write anywhere in the 0x80000 bytes fails.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mem.page(BUS)), 0x80000), ram_before);
    EXPECT_TRUE(std::equal(std::begin(m68k.D), std::end(m68k.D), before_regs.D));
    EXPECT_TRUE(std::equal(std::begin(m68k.A), std::end(m68k.A), before_regs.A));
    EXPECT_EQ(m68k.PC, before_regs.PC);
    EXPECT_EQ(m68k.SR, before_regs.SR);
    EXPECT_EQ(m68k.USP, before_regs.USP);
    EXPECT_EQ(m68k.SSP, before_regs.SSP);
    EXPECT_EQ(m68k.VSR, vsr);
}

}  // namespace
