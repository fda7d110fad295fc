// The SH-2 encodings, one row each: mask and match of the code word, handler,
// delayed-branch flag, operand kind and the disassembly text. The first matching row
// decides; a code no row matches is illegal. The decode tables built from this list
// serve the interpreter and the disassembler alike.
#include <array>
#include <iterator>
#include <mutex>
#include <utility>

#include "sh2/sh_branch.h"

// Handler per decode index, as sh_table_index maps a code word. Delayed branches get the with_slot
// wrapper, so one call runs the branch, its slot and the jump.
SH_FN sh_handlers[65536];
// Per decode index: the delayed flag and the row in sh_rows that matched, read by the interpreter
// (sh_op(...).delayed, slot_chain) and by the disassembler.
SH_OP sh_optab[65536];

// Row fields in order: mask, match, handler, delayed flag, operand kind, text. A code matches a
// row when code & mask == match, and build takes the first match. For example, 0x4015 is CMP/PL,
// while 0x4014 matches no row and runs op_illegal. A row with delayed 1 is run through with_slot,
// and its handler must only set JAD (and PR) as sh_branch.h does.
constexpr SH_ROW sh_rows[] = {
    // group 0
    {0xF0FF, 0x0002, op_stcsr, 0, A_N, "STC SR,R%d\n"},
    {0xF0FF, 0x0012, op_stcgbr, 0, A_N, "STC GBR,R%d\n"},
    {0xF0FF, 0x0022, op_stcvbr, 0, A_N, "STC VBR,R%d\n"},
    {0xF0FF, 0x0003, op_bsrf, 1, A_N, "BSRF R%d\n"},
    {0xF0FF, 0x0023, op_braf, 1, A_N, "BRAF R%d\n"},
    {0xF00F, 0x0004, op_movbs0, 0, A_MN, "MOV.B R%d,@(R0,R%d)\n"},
    {0xF00F, 0x0005, op_movws0, 0, A_MN, "MOV.W R%d,@(R0,R%d)\n"},
    {0xF00F, 0x0006, op_movls0, 0, A_MN, "MOV.L R%d,@(R0,R%d)\n"},
    {0xF00F, 0x0007, op_mull, 0, A_MN, "MUL.L R%d,R%d\n"},
    {0xFFFF, 0x0008, op_clrt, 0, A_NONE, "CLRT\n"},
    {0xFFFF, 0x0018, op_sett, 0, A_NONE, "SETT\n"},
    {0xFFFF, 0x0028, op_clrmac, 0, A_NONE, "CLRMAC\n"},
    {0xFFFF, 0x0009, op_nop, 0, A_NONE, "NOP\n"},
    {0xFFFF, 0x0019, op_div0u, 0, A_NONE, "DIV0U\n"},
    {0xF0FF, 0x0029, op_movt, 0, A_N, "MOVT R%d\n"},
    {0xF0FF, 0x000A, op_stsmach, 0, A_N, "STS MACH,R%d\n"},
    {0xF0FF, 0x001A, op_stsmacl, 0, A_N, "STS MACL,R%d\n"},
    {0xF0FF, 0x002A, op_stspr, 0, A_N, "STS PR,R%d\n"},
    {0xFFFF, 0x000B, op_rts, 1, A_NONE, "RTS\n"},
    {0xFFFF, 0x001B, op_sleep, 0, A_NONE, "SLEEP\n"},
    {0xFFFF, 0x002B, op_rte, 1, A_NONE, "RTE\n"},
    {0xF00F, 0x000C, op_movbl0, 0, A_MN, "MOV.B @(R0,R%d),R%d\n"},
    {0xF00F, 0x000D, op_movwl0, 0, A_MN, "MOV.W @(R0,R%d),R%d\n"},
    {0xF00F, 0x000E, op_movll0, 0, A_MN, "MOV.L @(R0,R%d),R%d\n"},
    {0xF00F, 0x000F, op_macl, 0, A_MN, "MAC.L @R%d+,@R%d+\n"},
    // group 1
    {0xF000, 0x1000, op_movls4, 0, A_G1, "MOV.L R%d,@(0x%01X,R%d)\n"},
    // group 2
    {0xF00F, 0x2000, op_movbs, 0, A_MN, "MOV.B R%d,@R%d\n"},
    {0xF00F, 0x2001, op_movws, 0, A_MN, "MOV.W R%d,@R%d\n"},
    {0xF00F, 0x2002, op_movls, 0, A_MN, "MOV.L R%d,@R%d\n"},
    {0xF00F, 0x2004, op_movbm, 0, A_MN, "MOV.B R%d,@-R%d\n"},
    {0xF00F, 0x2005, op_movwm, 0, A_MN, "MOV.W R%d,@-R%d\n"},
    {0xF00F, 0x2006, op_movlm, 0, A_MN, "MOV.L R%d,@-R%d\n"},
    {0xF00F, 0x2007, op_div0s, 0, A_MN, "DIV0S R%d,R%d\n"},
    {0xF00F, 0x2008, op_tst, 0, A_MN, "TST R%d,R%d\n"},
    {0xF00F, 0x2009, op_and, 0, A_MN, "AND R%d,R%d\n"},
    {0xF00F, 0x200A, op_xor, 0, A_MN, "XOR R%d,R%d\n"},
    {0xF00F, 0x200B, op_or, 0, A_MN, "OR R%d,R%d\n"},
    {0xF00F, 0x200C, op_cmpstr, 0, A_MN, "CMP/STR R%d,R%d\n"},
    {0xF00F, 0x200D, op_xtrct, 0, A_MN, "XTRCT R%d,R%d\n"},
    {0xF00F, 0x200E, op_muluw, 0, A_MN, "MULU.W R%d,R%d\n"},
    {0xF00F, 0x200F, op_mulsw, 0, A_MN, "MULS.W R%d,R%d\n"},
    // group 3
    {0xF00F, 0x3000, op_cmpeq, 0, A_MN, "CMP/EQ R%d,R%d\n"},
    {0xF00F, 0x3002, op_cmphs, 0, A_MN, "CMP/HS R%d,R%d\n"},
    {0xF00F, 0x3003, op_cmpge, 0, A_MN, "CMP/GE R%d,R%d\n"},
    {0xF00F, 0x3004, op_div1, 0, A_MN, "DIV1 R%d,R%d\n"},
    {0xF00F, 0x3005, op_dmulu, 0, A_MN, "DMULU.L R%d,R%d\n"},
    {0xF00F, 0x3006, op_cmphi, 0, A_MN, "CMP/HI R%d,R%d\n"},
    {0xF00F, 0x3007, op_cmpgt, 0, A_MN, "CMP/GT R%d,R%d\n"},
    {0xF00F, 0x3008, op_sub, 0, A_MN, "SUB R%d,R%d\n"},
    {0xF00F, 0x300A, op_subc, 0, A_MN, "SUBC R%d,R%d\n"},
    {0xF00F, 0x300B, op_subv, 0, A_MN, "SUBV R%d,R%d\n"},
    {0xF00F, 0x300C, op_add, 0, A_MN, "ADD R%d,R%d\n"},
    {0xF00F, 0x300D, op_dmuls, 0, A_MN, "DMULS.L R%d,R%d\n"},
    {0xF00F, 0x300E, op_addc, 0, A_MN, "ADDC R%d,R%d\n"},
    {0xF00F, 0x300F, op_addv, 0, A_MN, "ADDV R%d,R%d\n"},
    // group 4
    {0xF0FF, 0x4000, op_shll, 0, A_N, "SHLL R%d\n"},
    {0xF0FF, 0x4010, op_dt, 0, A_N, "DT R%d\n"},
    {0xF0FF, 0x4020, op_shal, 0, A_N, "SHAL R%d\n"},
    {0xF0FF, 0x4001, op_shlr, 0, A_N, "SHLR R%d\n"},
    {0xF0FF, 0x4011, op_cmppz, 0, A_N, "CMP/PZ R%d\n"},
    {0xF0FF, 0x4021, op_shar, 0, A_N, "SHAR R%d\n"},
    {0xF0FF, 0x4002, op_stsmmach, 0, A_N, "STS.L MACH,@-R%d\n"},
    {0xF0FF, 0x4012, op_stsmmacl, 0, A_N, "STS.L MACL,@-R%d\n"},
    {0xF0FF, 0x4022, op_stsmpr, 0, A_N, "STS.L PR,@-R%d\n"},
    {0xF0FF, 0x4003, op_stcmsr, 0, A_N, "STC.L SR,@-R%d\n"},
    {0xF0FF, 0x4013, op_stcmgbr, 0, A_N, "STC.L GBR,@-R%d\n"},
    {0xF0FF, 0x4023, op_stcmvbr, 0, A_N, "STC.L VBR,@-R%d\n"},
    {0xF0FF, 0x4004, op_rotl, 0, A_N, "ROTL R%d\n"},
    {0xF0FF, 0x4024, op_rotcl, 0, A_N, "ROTCL R%d\n"},
    {0xF0FF, 0x4005, op_rotr, 0, A_N, "ROTR R%d\n"},
    {0xF0FF, 0x4015, op_cmppl, 0, A_N, "CMP/PL R%d\n"},
    {0xF0FF, 0x4025, op_rotcr, 0, A_N, "ROTCR R%d\n"},
    {0xF0FF, 0x4006, op_ldsmmach, 0, A_N, "LDS.L @R%d+,MACH\n"},
    {0xF0FF, 0x4016, op_ldsmmacl, 0, A_N, "LDS.L @R%d+,MACL\n"},
    {0xF0FF, 0x4026, op_ldsmpr, 0, A_N, "LDS.L @R%d+,PR\n"},
    {0xF0FF, 0x4007, op_ldcmsr, 0, A_N, "LDC.L @R%d+,SR\n"},
    {0xF0FF, 0x4017, op_ldcmgbr, 0, A_N, "LDC.L @R%d+,GBR\n"},
    {0xF0FF, 0x4027, op_ldcmvbr, 0, A_N, "LDC.L @R%d+,VBR\n"},
    {0xF0FF, 0x4008, op_shll2, 0, A_N, "SHLL2 R%d\n"},
    {0xF0FF, 0x4018, op_shll8, 0, A_N, "SHLL8 R%d\n"},
    {0xF0FF, 0x4028, op_shll16, 0, A_N, "SHLL16 R%d\n"},
    {0xF0FF, 0x4009, op_shlr2, 0, A_N, "SHLR2 R%d\n"},
    {0xF0FF, 0x4019, op_shlr8, 0, A_N, "SHLR8 R%d\n"},
    {0xF0FF, 0x4029, op_shlr16, 0, A_N, "SHLR16 R%d\n"},
    {0xF0FF, 0x400A, op_ldsmach, 0, A_N, "LDS R%d,MACH\n"},
    {0xF0FF, 0x401A, op_ldsmacl, 0, A_N, "LDS R%d,MACL\n"},
    {0xF0FF, 0x402A, op_ldspr, 0, A_N, "LDS R%d,PR\n"},
    {0xF0FF, 0x400B, op_jsr, 1, A_N, "JSR @R%d\n"},
    {0xF0FF, 0x401B, op_tas, 0, A_N, "TAS.B @R%d\n"},
    {0xF0FF, 0x402B, op_jmp, 1, A_N, "JMP @R%d\n"},
    {0xF0FF, 0x400E, op_ldcsr, 0, A_N, "LDC R%d,SR\n"},
    {0xF0FF, 0x401E, op_ldcgbr, 0, A_N, "LDC R%d,GBR\n"},
    {0xF0FF, 0x402E, op_ldcvbr, 0, A_N, "LDC R%d,VBR\n"},
    {0xF00F, 0x400F, op_macw, 0, A_MN, "MAC.W @R%d+,R%d+\n"},
    // group 5
    {0xF000, 0x5000, op_movll4, 0, A_G5, "MOV.L @(0x%01X,R%d),R%d\n"},
    // group 6
    {0xF00F, 0x6000, op_movbl, 0, A_MN, "MOV.B @R%d,R%d\n"},
    {0xF00F, 0x6001, op_movwl, 0, A_MN, "MOV.W @R%d,R%d\n"},
    {0xF00F, 0x6002, op_movll, 0, A_MN, "MOV.L @R%d,R%d\n"},
    {0xF00F, 0x6003, op_mov, 0, A_MN, "MOV R%d,R%d\n"},
    {0xF00F, 0x6004, op_movbp, 0, A_MN, "MOV.B @R%d+,R%d\n"},
    {0xF00F, 0x6005, op_movwp, 0, A_MN, "MOV.W @R%d+,R%d\n"},
    {0xF00F, 0x6006, op_movlp, 0, A_MN, "MOV.L @R%d+,R%d\n"},
    {0xF00F, 0x6007, op_not, 0, A_MN, "NOT R%d,R%d\n"},
    {0xF00F, 0x6008, op_swapb, 0, A_MN, "SWAP.B R%d,R%d\n"},
    {0xF00F, 0x6009, op_swapw, 0, A_MN, "SWAP.W R%d,R%d\n"},
    {0xF00F, 0x600A, op_negc, 0, A_MN, "NEGC R%d,R%d\n"},
    {0xF00F, 0x600B, op_neg, 0, A_MN, "NEG R%d,R%d\n"},
    {0xF00F, 0x600C, op_extub, 0, A_MN, "EXTU.B R%d,R%d\n"},
    {0xF00F, 0x600D, op_extuw, 0, A_MN, "EXTU.W R%d,R%d\n"},
    {0xF00F, 0x600E, op_extsb, 0, A_MN, "EXTS.B R%d,R%d\n"},
    {0xF00F, 0x600F, op_extsw, 0, A_MN, "EXTS.W R%d,R%d\n"},
    // group 7
    {0xF000, 0x7000, op_addi, 0, A_IN, "ADD #0x%02X,R%d\n"},
    // group 8
    {0xFF00, 0x8000, op_movbs4, 0, A_G8, "MOV.B R0,@(0x%01X,R%d)\n"},
    {0xFF00, 0x8100, op_movws4, 0, A_G8, "MOV.W R0,@(0x%01X,R%d)\n"},
    {0xFF00, 0x8400, op_movbl4, 0, A_G8, "MOV.B @(0x%01X,R%d),R0\n"},
    {0xFF00, 0x8500, op_movwl4, 0, A_G8, "MOV.W @(0x%01X,R%d),R0\n"},
    {0xFF00, 0x8800, op_cmpim, 0, A_I8, "CMP/EQ #0x%02X,R0\n"},
    {0xFF00, 0x8900, op_bt, 0, A_I8, "BT #%02X\n"},
    {0xFF00, 0x8B00, op_bf, 0, A_BC, "BF #%02X > %08X\n"},
    {0xFF00, 0x8D00, op_bts, 1, A_BC, "BT/S #%02X > %08X\n"},
    {0xFF00, 0x8F00, op_bfs, 1, A_BC, "BF/S #%02X > %08X\n"},
    // group 9
    {0xF000, 0x9000, op_movwi, 0, A_PCW, "MOV.W @(0x%02X,PC),R%d <%04X\n"},
    // groups A, B
    {0xF000, 0xA000, op_bra, 1, A_BRA, "BRA #%06X > %08X\n"},
    {0xF000, 0xB000, op_bsr, 1, A_BRA, "BSR #%03X > %08X\n"},
    // group C
    {0xFF00, 0xC000, op_movbsg, 0, A_I8, "MOV.B R0,@(0x%02X,GBR)\n"},
    {0xFF00, 0xC100, op_movwsg, 0, A_I8, "MOV.W R0,@(0x%02X,GBR)\n"},
    {0xFF00, 0xC200, op_movlsg, 0, A_I8, "MOV.L R0,@(0x%02X,GBR)\n"},
    {0xFF00, 0xC300, op_trapa, 0, A_I8, "TRAPA #0x%02X\n"},
    {0xFF00, 0xC400, op_movblg, 0, A_I8, "MOV.B @(0x%02X,GBR),R0\n"},
    {0xFF00, 0xC500, op_movwlg, 0, A_I8, "MOV.W @(0x%02X,GBR),R0\n"},
    {0xFF00, 0xC600, op_movllg, 0, A_I8, "MOV.L @(0x%02X,GBR),R0\n"},
    {0xFF00, 0xC700, op_mova, 0, A_I8, "MOVA @(0x%02X,PC),R0\n"},
    {0xFF00, 0xC800, op_tsti, 0, A_I8, "TST #0x%02X,R0\n"},
    {0xFF00, 0xC900, op_andi, 0, A_I8, "AND #0x%02X,R0\n"},
    {0xFF00, 0xCA00, op_xori, 0, A_I8, "XOR #0x%02X,R0\n"},
    {0xFF00, 0xCB00, op_ori, 0, A_I8, "OR #0x%02X,R0\n"},
    {0xFF00, 0xCC00, op_tstm, 0, A_I8, "TST.B #0x%02X,@(R0,GBR)\n"},
    {0xFF00, 0xCD00, op_andm, 0, A_I8, "AND.B #0x%02X,@(R0,GBR)\n"},
    {0xFF00, 0xCE00, op_xorm, 0, A_I8, "XOR.B #0x%02X,@(R0,GBR)\n"},
    {0xFF00, 0xCF00, op_orm, 0, A_I8, "OR.B #0x%02X,@(R0,GBR)\n"},
    // group D
    {0xF000, 0xD000, op_movli, 0, A_PCL, "MOV.L @(0x%02X,PC),R%d <%08X\n"},
    // group E
    {0xF000, 0xE000, op_movi, 0, A_IN, "MOV #0x%02X,R%d\n"},
    // group F and everything above unmatched: illegal
};
// Row numbers are stored as uint8_t in SH_OP, and 0xFF means "no row", so the list must stay below
// 255 rows.
const unsigned sh_row_count = std::size(sh_rows);

namespace {

// A delayed branch as the handler table runs it: the row's handler works out the
// target, then the slot runs and the jump is made (SH::delay_slot), so the run loop
// has nothing to look at after a handler returns.
template <unsigned Row>
SH_HANDLER(with_slot) {
    // The row's handler only works out the target. delay_slot then runs the instruction after the
    // branch and moves PC to JAD.
    sh_rows[Row].fn(sh, op);
    sh.delay_slot();
}
template <unsigned Row>
constexpr SH_FN table_handler() {
    // The choice is made at compile time for each row. Non-delayed rows put their own handler in
    // the table, so an ordinary instruction costs a single indirect call.
    if constexpr (sh_rows[Row].delayed) return with_slot<Row>;
    else return sh_rows[Row].fn;
}
// Expands one table_handler per row index, so kTableHandler[r] always belongs to sh_rows[r]. Each
// row's wrapper is a separate instantiation with the row as a constant.
template <size_t... Row>
constexpr std::array<SH_FN, sizeof...(Row)> table_handlers(std::index_sequence<Row...>) {
    return {table_handler<Row>()...};
}
constexpr std::array<SH_FN, std::size(sh_rows)> kTableHandler =
    table_handlers(std::make_index_sequence<std::size(sh_rows)>());

// Fills both tables for all 65536 code words. Each entry starts as illegal and is overwritten by
// the first matching row. For example, 0x8B05 matches the BF row under mask 0xFF00 and gets the
// plain op_bf. 0xA123 matches BRA, a delayed row, and gets with_slot for that row.
void build() {
    // The counter is 32 bits wide so that the loop can pass 0xFFFF and end. A 16-bit counter would
    // wrap to 0 and never stop.
    for (uint32_t c = 0; c < 0x10000; ++c) {
        const uint16_t index = sh_table_index(uint16_t(c));
        sh_handlers[index] = op_illegal;
        sh_optab[index] = SH_OP{0, 0xFF};
        for (unsigned r = 0; r < sh_row_count; ++r) {
            const SH_ROW& row = sh_rows[r];
            if ((c & row.mask) != row.match) continue;
            sh_handlers[index] = kTableHandler[r];
            sh_optab[index] = SH_OP{row.delayed, uint8_t(r)};
            break;
        }
    }
}

}  // namespace

// Both processors' init and every disasm_at call this. call_once builds the tables a single time,
// and any other thread that calls it meanwhile waits until the build has finished.
void sh_build_optab() {
    static std::once_flag once;
    std::call_once(once, build);
}
