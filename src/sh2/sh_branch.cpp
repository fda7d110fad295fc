// SH-2 branches and system control instructions. A delayed branch's handler works out
// its target into JAD (and PR, or the popped frame of RTE), then runs the slot and
// jumps (SH::delay_slot). The transfers of the control and system registers are the
// templates of sh_ops.h.
#include "sh2/sh_ops.h"

namespace {
inline bool t_set(const SH& sh) { return sh.SR & sh_sr::T; }
// Branch displacements from the address of the branch: the signed byte or 12-bit
// field in words, past the branch and its slot.
inline uint32_t b8(SH_CODE op) { return op.s8() * 2 + 4; }
inline uint32_t b12(SH_CODE op) { return op.s12() * 2 + 4; }
}  // namespace

// ---- branches -------------------------------------------------------------------
SH_HANDLER(op_bt) { sh.PC += t_set(sh) ? b8(op) : 2u; }                     // BT
SH_HANDLER(op_bf) { sh.PC += t_set(sh) ? 2u : b8(op); }                     // BF
SH_HANDLER(op_bts) { sh.JAD = sh.PC + (t_set(sh) ? b8(op) : 4u); sh.delay_slot(); }   // BT/S
SH_HANDLER(op_bfs) { sh.JAD = sh.PC + (t_set(sh) ? 4u : b8(op)); sh.delay_slot(); }   // BF/S
SH_HANDLER(op_bra) { sh.JAD = sh.PC + b12(op); sh.delay_slot(); }                      // BRA
SH_HANDLER(op_bsr) { sh.PR = sh.PC + 4; sh.JAD = sh.PC + b12(op); sh.delay_slot(); }   // BSR
SH_HANDLER(op_braf) { sh.JAD = sh.PC + 4 + Rn(sh, op); sh.delay_slot(); }                       // BRAF Rn
SH_HANDLER(op_bsrf) {                                                                           // BSRF Rn
    uint32_t t = sh.PC + 4 + Rn(sh, op);
    sh.PR = sh.PC + 4;
    sh.JAD = t;
    sh.delay_slot();
}
SH_HANDLER(op_jmp) { sh.JAD = Rn(sh, op); sh.delay_slot(); }                                    // JMP @Rn
SH_HANDLER(op_jsr) { uint32_t t = Rn(sh, op); sh.PR = sh.PC + 4; sh.JAD = t; sh.delay_slot(); } // JSR @Rn
SH_HANDLER(op_rts) { sh.JAD = sh.PR; sh.delay_slot(); }                                         // RTS
SH_HANDLER(op_rte) {                                                                            // RTE
    sh.JAD = sh.rd32(sh.R[15]);
    sh.SR = sh.rd32(sh.R[15] + 4) & sh_sr::WRITABLE;
    sh.R[15] += 8;
    sh.delay_slot();
}

// ---- system control -------------------------------------------------------------
SH_HANDLER(op_illegal) { sh.i_gic(); }
SH_HANDLER(op_clrt) { sh.SR &= ~sh_sr::T; next(sh); }
SH_HANDLER(op_sett) { sh.SR |= sh_sr::T; next(sh); }
SH_HANDLER(op_clrmac) { sh.MACH = sh.MACL = 0; next(sh); }
SH_HANDLER(op_nop) { next(sh); }
SH_HANDLER(op_sleep) { next(sh); }  // runs on: no power-down
SH_HANDLER(op_trapa) {                                                                // TRAPA #imm
    uint32_t sp = sh.R[15];
    sh.wr32(sp - 4, sh.SR);
    sh.wr32(sp - 8, sh.PC + 2);
    sh.R[15] = sp - 8;
    sh.PC = sh.rd32(sh.VBR + op.u8() * 4);
}

// LDC Rn,SR and LDC.L @Rn+,SR keep only the bits a program can change.
SH_HANDLER(op_ldcsr) { sh.SR = Rn(sh, op) & sh_sr::WRITABLE; next(sh); }
SH_HANDLER(op_ldcmsr) {
    uint32_t& n = Rn(sh, op);
    sh.SR = sh.rd32(n) & sh_sr::WRITABLE;
    n += 4;
    next(sh);
}
