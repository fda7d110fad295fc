// The mnemonic format table as the decode table hands it out: its rows by instruction,
// the rows that depart from the construction rule, and what the lister prints instead.
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "m68k/mc68k_decode.h"
#include "m68k/mc68k_line.h"
#include "m68k_fixture.h"

namespace {

using mc68k::DEPARTURES;
using mc68k::entries;
using mc68k::entry_count;
using mc68k::Entry;

// The mnemonic of a row with its size suffix: "ADD.L %04X(A%d),D%d\n" -> "ADD.L".
std::string mnemonic(const std::string& row) { return row.substr(0, row.find_first_of(" \n")); }

class RowsTest : public M68kTest {
protected:
    // Every distinct text of one kind that the decode table hands out.
    template <class Pick> static std::set<std::string> texts(Pick pick) {
        std::set<std::string> out;
        for (unsigned i = 1; i < entry_count; ++i)
            if (const char* t = pick(entries[i])) out.insert(t);
        return out;
    }
    static bool movem(const Entry& e) { return mc68k::is_movem(*e.form); }
};

// Each row is a printf-style format text, and the set keeps one copy of each distinct text, so the
// counts below are distinct formats per mnemonic, not decode entries. MOVEM entries are left out
// because their row holds only a head (see the next test).
TEST_F(RowsTest, CompleteRowsByInstruction) {
    const auto rows = texts([](const Entry& e) { return movem(e) ? nullptr : e.row; });
    std::map<std::string, unsigned> count;
    for (const std::string& r : rows) {
        // A complete row carries its own line end, unlike a MOVEM head such as "MOVEM.L ".
        EXPECT_EQ(r.back(), '\n') << r;
        // The key stops at the first space or newline, so "NOP\n" counts under "NOP" and "BRA
        // $%08X\t($%02X)\n" under "BRA".
        ++count[mnemonic(r)];
    }
    // The right-hand rotate through X is listed as "ROX", so it has its own keys beside "ROXL".
    const std::map<std::string, unsigned> expected = {
        {"MOVE.B", 87}, {"MOVE.W", 95}, {"MOVE.L", 95}, {"MOVEA.W", 12}, {"MOVEA.L", 12},
        {"MOVE", 32},  // SR 8, CCR 11, to SR 11, USP 2
        {"MOVEQ", 1}, {"MOVEP.W", 2}, {"MOVEP.L", 2},
        {"ADD.B", 18}, {"ADD.W", 19}, {"ADD.L", 19}, {"SUB.B", 18}, {"SUB.W", 19}, {"SUB.L", 19},
        {"AND.B", 18}, {"AND.W", 18}, {"AND.L", 18}, {"OR.B", 18}, {"OR.W", 18}, {"OR.L", 18},
        {"CMP.B", 11}, {"CMP.W", 12}, {"CMP.L", 12}, {"EOR.B", 8}, {"EOR.W", 8}, {"EOR.L", 8},
        {"ADDA.W", 12}, {"ADDA.L", 12}, {"SUBA.W", 12}, {"SUBA.L", 12}, {"CMPA.W", 12}, {"CMPA.L", 12},
        {"ADDI.B", 8}, {"ADDI.W", 8}, {"ADDI.L", 8}, {"SUBI.B", 8}, {"SUBI.W", 8}, {"SUBI.L", 8},
        {"CMPI.B", 8}, {"CMPI.W", 8}, {"CMPI.L", 8}, {"ANDI.B", 8}, {"ANDI.W", 8}, {"ANDI.L", 8},
        {"ORI.B", 8}, {"ORI.W", 8}, {"ORI.L", 8}, {"EORI.B", 8}, {"EORI.W", 8}, {"EORI.L", 8},
        {"ANDI", 2}, {"ORI", 2}, {"EORI", 2},  // to CCR and to SR
        {"ADDQ.B", 8}, {"ADDQ.W", 9}, {"ADDQ.L", 9}, {"SUBQ.B", 8}, {"SUBQ.W", 9}, {"SUBQ.L", 9},
        {"ADDX.B", 2}, {"ADDX.W", 2}, {"ADDX.L", 2}, {"SUBX.B", 2}, {"SUBX.W", 2}, {"SUBX.L", 2},
        {"CMPM.B", 1}, {"CMPM.W", 1}, {"CMPM.L", 1},
        {"NEG.B", 8}, {"NEG.W", 8}, {"NEG.L", 8}, {"NEGX.B", 8}, {"NEGX.W", 8}, {"NEGX.L", 8},
        {"NOT.B", 8}, {"NOT.W", 8}, {"NOT.L", 8}, {"CLR.B", 8}, {"CLR.W", 8}, {"CLR.L", 8},
        {"TST.B", 8}, {"TST.W", 8}, {"TST.L", 8}, {"TAS", 8},
        {"BTST", 21}, {"BCHG", 18}, {"BCLR", 18}, {"BSET", 18},
        {"MULU", 11}, {"MULS", 11}, {"DIVU", 11}, {"DIVS", 11}, {"CHK", 11},
        {"LEA", 7}, {"PEA", 7}, {"JMP", 7}, {"JSR", 7},
        // shifts: count and register-count rows in three sizes, memory words in seven modes
        {"ASL.B", 2}, {"ASL.W", 9}, {"ASL.L", 2}, {"ASR.B", 2}, {"ASR.W", 9}, {"ASR.L", 2},
        {"LSL.B", 2}, {"LSL.W", 9}, {"LSL.L", 2}, {"LSR.B", 2}, {"LSR.W", 9}, {"LSR.L", 2},
        {"ROL.B", 2}, {"ROL.W", 9}, {"ROL.L", 2}, {"ROR.B", 2}, {"ROR.W", 9}, {"ROR.L", 2},
        {"ROXL.B", 2}, {"ROXL.W", 9}, {"ROXL.L", 2}, {"ROX.B", 2}, {"ROX.W", 9}, {"ROX.L", 2},
        {"EXG", 3}, {"EXT.W", 1}, {"EXT.L", 1}, {"SWAP", 1}, {"LINK", 1}, {"UNLK", 1}, {"TRAP", 1},
        {"STOP", 1}, {"RESET", 1}, {"NOP", 1}, {"RTE", 1}, {"RTS", 1}, {"TRAPV", 1}, {"RTR", 1},
    };
    // Bcc and DBcc are added by loop: sixteen condition names each, two rows per branch and one
    // per DBcc, 48 in all.
    std::map<std::string, unsigned> want = expected;
    for (const char* cc : {"RA", "SR", "HI", "LS", "CC", "CS", "NE", "EQ", "VC", "VS", "PL", "MI", "GE", "LT", "GT",
                           "LE"})
        want[std::string("B") + cc] = 2;  // byte and word displacement
    for (const char* cc : {"T", "F", "HI", "LS", "CC", "CS", "NE", "EQ", "VC", "VS", "PL", "MI", "GE", "LT", "GT",
                           "LE"})
        want[std::string("DB") + cc] = 1;
    // Comparing whole maps fails on a missing mnemonic, an extra one, or any count that differs.
    EXPECT_EQ(count, want);
    // Each row adds one to exactly one count, so this total must equal the sum of all the counts
    // in want. Editing a count above without changing the total here makes this line fail.
    EXPECT_EQ(rows.size(), 1360u);
}

TEST_F(RowsTest, MovemHeadsTailsAndUserStateRows) {
    const auto heads = texts([](const Entry& e) { return movem(e) ? e.row : nullptr; });
    // strcmp is nonzero when the tail differs from a bare "\n", so tails that only end the line
    // are not counted.
    const auto tails = texts([](const Entry& e) { return movem(e) && std::strcmp(e.tail, "\n") ? e.tail : nullptr; });
    EXPECT_EQ(heads.size(), 18u);  // "MOVEM.W ", "MOVEM.L " and the sixteen with a source
    EXPECT_EQ(tails.size(), 6u);
    EXPECT_TRUE(heads.count("MOVEM.L ") && heads.count("MOVEM.W $%04X") && heads.count("MOVEM.L $%04X,"));
    EXPECT_TRUE(tails.count(",$%02X(A%d,X%d)\n"));
    // Only entries with a user-state text are collected, since pick returns null for the rest.
    const auto user = texts([](const Entry& e) { return e.user; });
    EXPECT_EQ(user.size(), 19u);
    for (const std::string& r : user) EXPECT_NE(r.find(" <User State! TRAP!>\n"), std::string::npos) << r;
    EXPECT_TRUE(user.count("MOVE $%02X(PC,X%d),SR <User State! TRAP!>\n"));
    EXPECT_TRUE(user.count("STOP #$%04X <User State! TRAP!>\n"));
}

// This takes every row, MOVEM heads included, and pins texts exactly as the table holds them. The
// second list holds forms a rule-built row would have taken, and none of them may appear.
TEST_F(RowsTest, RowsAsTheyStand) {
    const auto rows = texts([](const Entry& e) { return e.row; });
    for (const char* r : {"ADD.L %04X(A%d),D%d\n", "CMP.L %02X(PC,X%d),D%d\n", "OR.B #%02X,D%d\n", "ROX.W $%08X\n",
                          "ROX.L D%d,D%d\n", "ROX.B #$%d,D%d\n", "LINK A%d,#%04Xd\n", "MOVEM.W $%02X(A%d,X%d)",
                          "MOVE.L #$%04X,(A%d)\n", "MOVE.B $%02X(A%d,X%d),$%04X\n", "BTST D%d,#$%02X\n",
                          "BTST #$%1X,$%02X(PC,X%d)\n", "MOVE #$%04X,CCR\n", "ADDQ.W #$%1X,A%d\n", "TRAP #%01X\n",
                          "MOVEQ #$%02X,D%d\n", "BRA $%08X\t($%02X)\n", "DBF D%d,$%08X\n", "EXG A%d,D%d\n",
                          "CMPM.B (A%d)+,(A%d)+\n", "MOVEP.L D%d,$%04X(A%d)\n", "ASL.W #$%d,D%d\n"})
        EXPECT_TRUE(rows.count(r)) << r;
    for (const char* r : {"ROXR.W (A%d)\n", "MOVE.L #$%08X,(A%d)\n", "ADD.L $%04X(A%d),D%d\n"})
        EXPECT_FALSE(rows.count(r)) << r;
}

TEST_F(RowsTest, EveryDepartureIsUsedAndTheListerDepartsOnlyThere) {
    // How many rows each departure changes, in the table's order.
    const unsigned uses[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 13, 1, 1, 1, 1, 1, 1, 1};
    // The loop below indexes uses by departure, so the two lengths must agree before it runs.
    ASSERT_EQ(std::size(uses), mc68k::DEPARTURE_COUNT);
    for (size_t k = 0; k < mc68k::DEPARTURE_COUNT; ++k) {
        unsigned used = 0;
        // A departure's use count is summed over every family, so a departure used by two families
        // counts twice.
        for (const mc68k::Family* f : mc68k::FAMILIES) used += f->departures_used[k];
        EXPECT_EQ(used, uses[k]) << DEPARTURES[k].rule;
    }
    // The lister prints the table's row but where a departure keeps it to the rule.
    std::set<std::string> listed_otherwise;
    // Only entries whose listing differs from their row are checked. Each must be explained by
    // some departure whose listing follows the rule.
    for (unsigned i = 1; i < entry_count; ++i) {
        const Entry& e = entries[i];
        if (std::strcmp(e.row, e.listing) == 0) continue;
        listed_otherwise.insert(e.listing);
        bool departed = false;
        for (const mc68k::Departure& d : DEPARTURES) {
            std::string table = d.table;  // a MOVEM head ends where its register list goes
            // With the register-list marker removed, a MOVEM departure's text is the bare head and
            // can match the start of the entry's row.
            if (table.back() == mc68k::REGISTER_LIST) table.pop_back();
            const std::string row = e.row;
            // A prefix departure matches any row that starts with its text, because rfind(table,
            // 0) == 0 tests for a match at position 0. Any other departure must equal the row
            // exactly.
            departed |= d.listing == mc68k::Listing::Rule && (d.prefix ? row.rfind(table, 0) == 0 : row == table);
        }
        EXPECT_TRUE(departed) << e.row << " / " << e.listing;
    }
    // This comes to 30 distinct listing texts.
    EXPECT_EQ(listed_otherwise.size(), 4u * 3 + 3 + 13 + 2);
    EXPECT_TRUE(listed_otherwise.count("ROXR.W $%02X(A%d,X%d)\n"));
    EXPECT_TRUE(listed_otherwise.count("MOVEM.W $%04X,"));
}

TEST_F(RowsTest, EncodingsAreReadAsTheManualDrawsThem) {
    // Each 0 or 1 in the drawing is a fixed bit, and each letter is a free field. Here the fixed
    // bits are 15-12 and 8, giving mask 0xF100 and match 0xD000. A drawing made only of digits
    // fixes all sixteen bits.
    constexpr mc68k::Encoding e = mc68k::enc("1101 rrr0 ssmm mmmm");
    static_assert(e.mask == 0xF100 && e.match == 0xD000);
    static_assert(mc68k::enc("0100 1110 0111 0001").mask == 0xFFFF);
    static_assert(mc68k::enc("0100 1110 0111 0001").match == 0x4E71);
}

class NopTest : public M68kTest {};

TEST_F(NopTest, NopTraceIsThreeWrites) {
    code({0x4E71});
    // NOP has no extension words, so the trace shows one opcode word and PC moves on by two.
    EXPECT_EQ(traced_step(), "00001000 4E71                     NOP\n");
    EXPECT_EQ(m68k.PC, 0x1002u);
}

}  // namespace
