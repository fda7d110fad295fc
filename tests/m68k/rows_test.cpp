// The mnemonic format table: its size and a few rows that depart from the rule.
#include <set>
#include <string>

#include "m68k/mc68k_rows.h"
#include "m68k_fixture.h"

using namespace m68k_fmt;

namespace {

TEST(RowsTest, TableHoldsTheDocumentedRows) {
    std::set<std::string> complete, heads, tails, pieces;
    auto add = [](std::set<std::string>& s, const char* r) {
        if (r) s.insert(r);
    };
    for (int f = 0; f < EA_FORM_COUNT; ++f)
        for (int z = 0; z < 3; ++z)
            for (int m = 0; m < EA_COUNT; ++m)
                add(f == MOVEM_TAIL ? tails : f == MOVEM_HEAD ? heads : complete, ea_rows[f][z][m]);
    for (auto& a : move_rows)
        for (auto& b : a)
            for (const char* r : b) add(complete, r);
    for (auto& b : branch_rows)
        for (const char* r : b) add(complete, r);
    for (const char* r : dbcc_rows) add(complete, r);
    for (auto& a : shift_rows)
        for (auto& b : a)
            for (auto& c : b)
                for (const char* r : c) add(complete, r);
    for (int z = 0; z < 3; ++z) {
        add(complete, addx_rows[z][0]);
        add(complete, addx_rows[z][1]);
        add(complete, subx_rows[z][0]);
        add(complete, subx_rows[z][1]);
        add(complete, cmpm_rows[z]);
        add(complete, exg_rows[z]);
        add(complete, ccr_sr_rows[z][0]);
        add(complete, ccr_sr_rows[z][1]);
    }
    for (const char* r : movep_rows) add(complete, r);
    for (const char* r : {row_MOVEQ, row_TRAP, row_STOP, row_LINK, row_UNLK, row_SWAP, row_EXT_W, row_EXT_L,
                          row_RESET, row_NOP, row_RTE, row_RTS, row_TRAPV, row_RTR, row_MOVE_TO_USP,
                          row_MOVE_FROM_USP})
        add(complete, r);
    for (const char* r : movem_heads_to_mem) add(heads, r);
    for (auto& a : movem_pieces)
        for (const char* r : a) add(pieces, r);
    EXPECT_EQ(complete.size(), 1360u);
    EXPECT_EQ(heads.size(), 18u);
    EXPECT_EQ(pieces.size(), 18u);
    EXPECT_EQ(tails.size(), 6u);
    for (const std::string& r : complete) EXPECT_EQ(r.back(), '\n') << r;
}

TEST(RowsTest, RowsAsTheyStand) {
    EXPECT_STREQ(ea_rows[ADD_TO_D][SZ_L][EA_DI], "ADD.L %04X(A%d),D%d\n");
    EXPECT_STREQ(ea_rows[CMP][SZ_L][EA_PCIX], "CMP.L %02X(PC,X%d),D%d\n");
    EXPECT_STREQ(ea_rows[OR_TO_D][SZ_B][EA_IMM], "OR.B #%02X,D%d\n");
    EXPECT_STREQ(ea_rows[ROXR_M][SZ_W][EA_AL], "ROX.W $%08X\n");
    EXPECT_STREQ(shift_rows[2][0][SZ_L][1], "ROX.L D%d,D%d\n");
    EXPECT_STREQ(row_LINK, "LINK A%d,#%04Xd\n");
    EXPECT_STREQ(ea_rows[MOVEM_HEAD][SZ_W][EA_IX], "MOVEM.W $%02X(A%d,X%d)");
    EXPECT_STREQ(ea_rows[MOVEM_HEAD][SZ_W][EA_AW], "MOVEM.W $%04X");
    EXPECT_STREQ(ea_rows[MOVEM_HEAD][SZ_L][EA_AW], "MOVEM.L $%04X,");
    EXPECT_STREQ(move_rows[SZ_L][EA_IMM][EA_AI], "MOVE.L #$%04X,(A%d)\n");
    EXPECT_EQ(move_rows[SZ_B][EA_IX][EA_AL], move_rows[SZ_B][EA_IX][EA_AW]);
    EXPECT_STREQ(ea_rows[BTST_R][0][EA_IMM], "BTST D%d,#$%02X\n");
    EXPECT_STREQ(ea_rows[MOVE_TO_CCR][0][EA_IMM], "MOVE #$%04X,CCR\n");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(std::string(columns[i]).size(), 25u);
}

class NopTest : public M68kTest {};

TEST_F(NopTest, NopTraceIsThreeWrites) {
    code({0x4E71});
    EXPECT_EQ(traced_step(), "00001000 4E71                     NOP\n");
    EXPECT_EQ(m68k.PC, 0x1002u);
}

}  // namespace
