// The SH-2 decode table and the instruction handlers it points at.
//
// Every 16-bit code maps to one entry: the handler, the operand fields (n = bits
// 8-11, m = bits 4-7, imm = the displacement or immediate already extended and
// scaled as the handler wants it), whether it is a delayed branch, and the index of
// its row in the encoding list, which the disassembler prints from.
#pragma once
#include <cstdint>

#include "sh2/sh.h"

struct SH_OP;
using SH_FN = void (*)(SH&, const SH_OP&);

struct SH_OP {
    SH_FN fn;
    uint8_t n, m;
    uint8_t delayed;  // a delayed branch: fn only works out the target into JAD
    uint8_t row;      // row of the encoding list
    int32_t imm;
};

// Operand kinds of the disassembly text.
enum SH_ARGS : uint8_t {
    A_NONE,   // no operand
    A_N,      // R n
    A_MN,     // R m, R n
    A_G1,     // m, disp nibble, n
    A_G5,     // disp nibble, m, n
    A_IN,     // immediate byte, n
    A_G8,     // disp nibble, register of bits 4-7
    A_I8,     // immediate/displacement byte
    A_BC,     // displacement byte, target
    A_PCW,    // displacement byte, n, word read
    A_PCL,    // displacement byte, n, long read
    A_BRA,    // 12-bit displacement sign-extended, target
};

// Extension and scaling of the immediate field, applied once when the table is built.
enum SH_IMM : uint8_t { I_NONE, I_D4B, I_D4W, I_D4L, I_U8, I_U8W, I_U8L, I_S8, I_B8, I_B12 };

struct SH_ROW {
    uint16_t mask, match;
    SH_FN fn;
    uint8_t delayed;
    SH_IMM imm;
    SH_ARGS args;
    const char* text;  // disassembly text (printf format)
};

extern SH_OP sh_optab[65536];
extern const SH_ROW sh_rows[];
extern const unsigned sh_row_count;
void sh_build_optab();  // idempotent; the first SH::init calls it

inline void sh_set_t(SH& s, bool t) { s.SR = (s.SR & ~sh_sr::T) | uint32_t(t); }
inline uint32_t sh_t(const SH& s) { return s.SR & sh_sr::T; }

#define SH_HANDLER(name) void name(SH& sh, [[maybe_unused]] const SH_OP& op)

// Illegal code.
SH_HANDLER(op_illegal);

// Data transfer.
SH_HANDLER(op_mov); SH_HANDLER(op_movi); SH_HANDLER(op_movwi); SH_HANDLER(op_movli);
SH_HANDLER(op_movbs); SH_HANDLER(op_movws); SH_HANDLER(op_movls);
SH_HANDLER(op_movbl); SH_HANDLER(op_movwl); SH_HANDLER(op_movll);
SH_HANDLER(op_movbm); SH_HANDLER(op_movwm); SH_HANDLER(op_movlm);
SH_HANDLER(op_movbp); SH_HANDLER(op_movwp); SH_HANDLER(op_movlp);
SH_HANDLER(op_movbs4); SH_HANDLER(op_movws4); SH_HANDLER(op_movls4);
SH_HANDLER(op_movbl4); SH_HANDLER(op_movwl4); SH_HANDLER(op_movll4);
SH_HANDLER(op_movbs0); SH_HANDLER(op_movws0); SH_HANDLER(op_movls0);
SH_HANDLER(op_movbl0); SH_HANDLER(op_movwl0); SH_HANDLER(op_movll0);
SH_HANDLER(op_movbsg); SH_HANDLER(op_movwsg); SH_HANDLER(op_movlsg);
SH_HANDLER(op_movblg); SH_HANDLER(op_movwlg); SH_HANDLER(op_movllg);
SH_HANDLER(op_mova); SH_HANDLER(op_movt); SH_HANDLER(op_swapb); SH_HANDLER(op_swapw);
SH_HANDLER(op_xtrct);

// Arithmetic.
SH_HANDLER(op_add); SH_HANDLER(op_addi); SH_HANDLER(op_addc); SH_HANDLER(op_addv);
SH_HANDLER(op_cmpim); SH_HANDLER(op_cmpeq); SH_HANDLER(op_cmphs); SH_HANDLER(op_cmpge);
SH_HANDLER(op_cmphi); SH_HANDLER(op_cmpgt); SH_HANDLER(op_cmppz); SH_HANDLER(op_cmppl);
SH_HANDLER(op_cmpstr); SH_HANDLER(op_div1); SH_HANDLER(op_div0s); SH_HANDLER(op_div0u);
SH_HANDLER(op_dmuls); SH_HANDLER(op_dmulu); SH_HANDLER(op_dt);
SH_HANDLER(op_extsb); SH_HANDLER(op_extsw); SH_HANDLER(op_extub); SH_HANDLER(op_extuw);
SH_HANDLER(op_macl); SH_HANDLER(op_macw); SH_HANDLER(op_mull); SH_HANDLER(op_mulsw);
SH_HANDLER(op_muluw); SH_HANDLER(op_neg); SH_HANDLER(op_negc); SH_HANDLER(op_sub);
SH_HANDLER(op_subc); SH_HANDLER(op_subv);

// Logic.
SH_HANDLER(op_and); SH_HANDLER(op_andi); SH_HANDLER(op_andm); SH_HANDLER(op_not);
SH_HANDLER(op_or); SH_HANDLER(op_ori); SH_HANDLER(op_orm); SH_HANDLER(op_tas);
SH_HANDLER(op_tst); SH_HANDLER(op_tsti); SH_HANDLER(op_tstm); SH_HANDLER(op_xor);
SH_HANDLER(op_xori); SH_HANDLER(op_xorm);

// Shifts and rotations.
SH_HANDLER(op_rotl); SH_HANDLER(op_rotr); SH_HANDLER(op_rotcl); SH_HANDLER(op_rotcr);
SH_HANDLER(op_shal); SH_HANDLER(op_shar); SH_HANDLER(op_shll); SH_HANDLER(op_shlr);
SH_HANDLER(op_shll2); SH_HANDLER(op_shlr2); SH_HANDLER(op_shll8); SH_HANDLER(op_shlr8);
SH_HANDLER(op_shll16); SH_HANDLER(op_shlr16);

// Branches (the delayed ones work out JAD only).
SH_HANDLER(op_bf); SH_HANDLER(op_bt); SH_HANDLER(op_bfs); SH_HANDLER(op_bts);
SH_HANDLER(op_bra); SH_HANDLER(op_braf); SH_HANDLER(op_bsr); SH_HANDLER(op_bsrf);
SH_HANDLER(op_jmp); SH_HANDLER(op_jsr); SH_HANDLER(op_rts); SH_HANDLER(op_rte);

// System control.
SH_HANDLER(op_clrt); SH_HANDLER(op_sett); SH_HANDLER(op_clrmac); SH_HANDLER(op_nop);
SH_HANDLER(op_sleep); SH_HANDLER(op_trapa);
SH_HANDLER(op_ldcsr); SH_HANDLER(op_ldcgbr); SH_HANDLER(op_ldcvbr);
SH_HANDLER(op_ldcmsr); SH_HANDLER(op_ldcmgbr); SH_HANDLER(op_ldcmvbr);
SH_HANDLER(op_ldsmach); SH_HANDLER(op_ldsmacl); SH_HANDLER(op_ldspr);
SH_HANDLER(op_ldsmmach); SH_HANDLER(op_ldsmmacl); SH_HANDLER(op_ldsmpr);
SH_HANDLER(op_stcsr); SH_HANDLER(op_stcgbr); SH_HANDLER(op_stcvbr);
SH_HANDLER(op_stcmsr); SH_HANDLER(op_stcmgbr); SH_HANDLER(op_stcmvbr);
SH_HANDLER(op_stsmach); SH_HANDLER(op_stsmacl); SH_HANDLER(op_stspr);
SH_HANDLER(op_stsmmach); SH_HANDLER(op_stsmmacl); SH_HANDLER(op_stsmpr);
