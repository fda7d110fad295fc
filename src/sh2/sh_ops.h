// The SH-2 decode tables and the instruction handlers they point at.
//
// Every 16-bit code maps to its handler (sh_handlers), and to whether it is a delayed
// branch and the index of its row in the encoding list, which the disassembler prints
// from (sh_optab). A handler takes the code itself and reads its operand fields from it.
#pragma once
#include <bit>
#include <cstdint>

#include "sh2/sh.h"

// The tables are indexed by a code word as its two bytes lie in host memory (the
// console's order read as a host word), so that the run loop takes the word from its
// code page as it is.
constexpr uint16_t sh_table_index(uint16_t code) {
    if constexpr (std::endian::native == std::endian::little) return uint16_t(code << 8 | code >> 8);
    else return code;
}

// A code word as the handlers receive it (its table index), with the fields of the
// published encodings, taken from its two bytes where they lie in the index.
struct SH_CODE {
    uint32_t index;  // below 0x10000
    static constexpr bool little = std::endian::native == std::endian::little;
    constexpr uint32_t high() const { return little ? index & 0xFF : index >> 8; }  // bits 8-15
    constexpr uint32_t low() const { return little ? index >> 8 : index & 0xFF; }   // bits 0-7
    constexpr uint32_t n() const { return high() & 15; }  // bits 8-11
    constexpr uint32_t m() const { return low() >> 4; }   // bits 4-7
    constexpr uint32_t d4() const { return low() & 15; }  // 4-bit displacement
    constexpr uint32_t u8() const { return low(); }       // 8-bit immediate or displacement
    constexpr uint32_t s8() const { return uint32_t(int32_t(int8_t(low()))); }  // sign-extended
    constexpr uint32_t s12() const {                                           // sign-extended
        return uint32_t(int32_t((high() & 15) << 28 | low() << 20) >> 20);
    }
};

using SH_FN = void (*)(SH&, SH_CODE);

struct SH_OP {
    uint8_t delayed;  // a delayed branch: its row's handler works out the target into
                      // JAD; the handler table's runs the slot and jumps as well
    uint8_t row;      // row of the encoding list (0xFF: none, an illegal code)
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

struct SH_ROW {
    uint16_t mask, match;
    SH_FN fn;
    uint8_t delayed;
    SH_ARGS args;
    const char* text;  // disassembly text (printf format)
};

extern SH_FN sh_handlers[65536];
extern SH_OP sh_optab[65536];
// The entries of a code word.
inline const SH_OP& sh_op(uint16_t code) { return sh_optab[sh_table_index(code)]; }
inline void sh_run(SH& sh, size_t index) { sh_handlers[index](sh, SH_CODE{uint32_t(index)}); }

// The slot of the delayed branch at PC, whose target is in JAD; the handler table runs
// it right after the branch's own handler (sh_decode.cpp). No request is accepted inside
// the chain: acceptance is looked at only at the start of a step, so the slot needs no
// flag of its own (vsr::DELAY_SLOT is not raised here; an atomic update of VSR around
// every slot would cost the interpreter a third of its speed, and only another thread
// could see it).
inline void SH::delay_slot() {
    PC += 2;
    const size_t index = slot_index();
    if (sh_optab[index].delayed) [[unlikely]] return slot_chain(uint32_t(index));
    sh_run(*this, index);
    PC = JAD;
}
extern const SH_ROW sh_rows[];
extern const unsigned sh_row_count;
void sh_build_optab();  // idempotent; the first SH::init calls it

// ---- what every handler uses ------------------------------------------------------

// The operand registers of a code: Rn (bits 8-11) and Rm (bits 4-7). With n = m both
// name the same register.
inline uint32_t& Rn(SH& sh, SH_CODE op) { return sh.R[op.n()]; }
inline uint32_t& Rm(SH& sh, SH_CODE op) { return sh.R[op.m()]; }
// The step past an instruction that does not branch.
inline void next(SH& sh) { sh.PC += 2; }

// T added onto the cleared bit: the host's compare gives it as a carry, added at once.
inline void sh_set_t(SH& s, bool t) { s.SR = (s.SR & ~sh_sr::T) + uint32_t(t); }
inline uint32_t sh_t(const SH& s) { return s.SR & sh_sr::T; }

#define SH_HANDLER(name) void name(SH& sh, [[maybe_unused]] SH_CODE op)
using SH_HANDLER_FN = void(SH&, SH_CODE);

// ---- the handlers, each group in a file of its own ------------------------------

// sh_branch.cpp: the illegal code, BT and BF, and system control (the delayed branches
// are in sh_branch.h).
SH_HANDLER_FN op_illegal, op_bf, op_bt, op_clrt, op_sett, op_clrmac, op_nop, op_sleep, op_trapa, op_ldcsr,
    op_ldcmsr;

// The transfers between Rn and a control or system register (GBR, VBR, SR, MACH, MACL,
// PR): LDC/LDS Rn,reg; LDC.L/LDS.L @Rn+,reg; STC/STS reg,Rn; STC.L/STS.L reg,@-Rn.
// SR is loaded by op_ldcsr and op_ldcmsr, which keep only its writable bits.
template <uint32_t SH::*Reg>
SH_HANDLER(op_ld) {
    sh.*Reg = Rn(sh, op);
    next(sh);
}
template <uint32_t SH::*Reg>
SH_HANDLER(op_ld_pop) {
    uint32_t& n = Rn(sh, op);
    const uint32_t a = n;
    n += 4;
    sh.load_next<uint32_t>(a, sh.*Reg);
}
template <uint32_t SH::*Reg>
SH_HANDLER(op_st) {
    Rn(sh, op) = sh.*Reg;
    next(sh);
}
template <uint32_t SH::*Reg>
SH_HANDLER(op_st_push) {
    uint32_t& n = Rn(sh, op);
    n -= 4;
    sh.store_next<uint32_t>(n, sh.*Reg);
}
// The decode table's names for them.
constexpr SH_FN op_ldcgbr = op_ld<&SH::GBR>, op_ldcvbr = op_ld<&SH::VBR>, op_ldsmach = op_ld<&SH::MACH>,
                op_ldsmacl = op_ld<&SH::MACL>, op_ldspr = op_ld<&SH::PR>;
constexpr SH_FN op_ldcmgbr = op_ld_pop<&SH::GBR>, op_ldcmvbr = op_ld_pop<&SH::VBR>,
                op_ldsmmach = op_ld_pop<&SH::MACH>, op_ldsmmacl = op_ld_pop<&SH::MACL>,
                op_ldsmpr = op_ld_pop<&SH::PR>;
constexpr SH_FN op_stcsr = op_st<&SH::SR>, op_stcgbr = op_st<&SH::GBR>, op_stcvbr = op_st<&SH::VBR>,
                op_stsmach = op_st<&SH::MACH>, op_stsmacl = op_st<&SH::MACL>, op_stspr = op_st<&SH::PR>;
constexpr SH_FN op_stcmsr = op_st_push<&SH::SR>, op_stcmgbr = op_st_push<&SH::GBR>,
                op_stcmvbr = op_st_push<&SH::VBR>, op_stsmmach = op_st_push<&SH::MACH>,
                op_stsmmacl = op_st_push<&SH::MACL>, op_stsmpr = op_st_push<&SH::PR>;

// sh_move.cpp: data transfer.
SH_HANDLER_FN op_mov, op_movi, op_movwi, op_movli, op_movbs, op_movws, op_movls, op_movbl, op_movwl,
    op_movll, op_movbm, op_movwm, op_movlm, op_movbp, op_movwp, op_movlp, op_movbs4, op_movws4, op_movls4,
    op_movbl4, op_movwl4, op_movll4, op_movbs0, op_movws0, op_movls0, op_movbl0, op_movwl0, op_movll0,
    op_movbsg, op_movwsg, op_movlsg, op_movblg, op_movwlg, op_movllg, op_mova, op_movt, op_swapb, op_swapw,
    op_xtrct;

// sh_alu.cpp: arithmetic, logic, shifts and rotations.
SH_HANDLER_FN op_add, op_addi, op_addc, op_addv, op_cmpim, op_cmpeq, op_cmphs, op_cmpge, op_cmphi,
    op_cmpgt, op_cmppz, op_cmppl, op_cmpstr, op_div1, op_div0s, op_div0u, op_dmuls, op_dmulu, op_dt,
    op_extsb, op_extsw, op_extub, op_extuw, op_macl, op_macw, op_mull, op_mulsw, op_muluw, op_neg,
    op_negc, op_sub, op_subc, op_subv;
SH_HANDLER_FN op_and, op_andi, op_andm, op_not, op_or, op_ori, op_orm, op_tas, op_tst, op_tsti, op_tstm,
    op_xor, op_xori, op_xorm;
SH_HANDLER_FN op_rotl, op_rotr, op_rotcl, op_rotcr, op_shar, op_shll, op_shlr, op_shll2,
    op_shlr2, op_shll8, op_shlr8, op_shll16, op_shlr16;
constexpr SH_FN op_shal = op_shll;  // SHAL Rn: the same operation as SHLL Rn
