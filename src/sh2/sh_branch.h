// The SH-2's delayed branches: each handler works out the target into JAD (and PR, or
// the popped frame of RTE) and nothing else. The decode table runs one together with
// its slot and the jump (sh_decode.cpp, SH::delay_slot); they are inline so that the
// table's wrapper takes them in. Inside a slot a branch's handler runs alone, and the
// chain loop runs its slot (SH::slot_chain).
#pragma once
#include "sh2/sh_ops.h"

inline bool sh_t_set(const SH& sh) { return sh.SR & sh_sr::T; }
// Branch displacements from the address of the branch: the signed byte or 12-bit
// field in words, past the branch and its slot.
inline uint32_t sh_b8(SH_CODE op) { return op.s8() * 2 + 4; }
inline uint32_t sh_b12(SH_CODE op) { return op.s12() * 2 + 4; }

inline SH_HANDLER(op_bts) { sh.JAD = sh.PC + (sh_t_set(sh) ? sh_b8(op) : 4u); }        // BT/S
inline SH_HANDLER(op_bfs) { sh.JAD = sh.PC + (sh_t_set(sh) ? 4u : sh_b8(op)); }        // BF/S
inline SH_HANDLER(op_bra) { sh.JAD = sh.PC + sh_b12(op); }                             // BRA
inline SH_HANDLER(op_bsr) { sh.PR = sh.PC + 4; sh.JAD = sh.PC + sh_b12(op); }          // BSR
inline SH_HANDLER(op_braf) { sh.JAD = sh.PC + 4 + Rn(sh, op); }                        // BRAF Rn
inline SH_HANDLER(op_bsrf) { uint32_t t = sh.PC + 4 + Rn(sh, op); sh.PR = sh.PC + 4; sh.JAD = t; }   // BSRF Rn
inline SH_HANDLER(op_jmp) { sh.JAD = Rn(sh, op); }                                     // JMP @Rn
inline SH_HANDLER(op_jsr) { uint32_t t = Rn(sh, op); sh.PR = sh.PC + 4; sh.JAD = t; }  // JSR @Rn
inline SH_HANDLER(op_rts) { sh.JAD = sh.PR; }                                          // RTS
inline SH_HANDLER(op_rte) {                                                            // RTE
    sh.JAD = sh.rd32(sh.R[15]);
    sh.SR = sh.rd32(sh.R[15] + 4) & sh_sr::WRITABLE;
    sh.R[15] += 8;
}
