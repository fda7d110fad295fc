// SH-2 branches without a slot and system control instructions; the delayed branches
// are in sh_branch.h. The transfers of the control and system registers are the
// templates of sh_ops.h.
#include "sh2/sh_branch.h"

// ---- branches -------------------------------------------------------------------
SH_HANDLER(op_bt) { sh.PC += sh_t_set(sh) ? sh_b8(op) : 2u; }                     // BT
SH_HANDLER(op_bf) { sh.PC += sh_t_set(sh) ? 2u : sh_b8(op); }                     // BF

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
