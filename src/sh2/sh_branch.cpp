// SH-2 branches and system control instructions. A delayed branch's handler only
// works out its target into JAD (and PR, or the popped frame of RTE); the step then
// runs the slot and jumps (SH::delay_slot).
#include "sh2/sh_ops.h"

#define N sh.R[op.n]
#define NEXT sh.PC += 2

namespace {
constexpr uint32_t SR_MASK = 0x3F3;
}

// ---- branches -------------------------------------------------------------------
SH_HANDLER(op_bt) { sh.PC += (sh.SR & 1) ? uint32_t(op.imm) : 2u; }         // BT
SH_HANDLER(op_bf) { sh.PC += (sh.SR & 1) ? 2u : uint32_t(op.imm); }         // BF
SH_HANDLER(op_bts) { sh.JAD = sh.PC + ((sh.SR & 1) ? uint32_t(op.imm) : 4u); }   // BT/S
SH_HANDLER(op_bfs) { sh.JAD = sh.PC + ((sh.SR & 1) ? 4u : uint32_t(op.imm)); }   // BF/S
SH_HANDLER(op_bra) { sh.JAD = sh.PC + uint32_t(op.imm); }                   // BRA
SH_HANDLER(op_bsr) { sh.PR = sh.PC + 4; sh.JAD = sh.PC + uint32_t(op.imm); }   // BSR
SH_HANDLER(op_braf) { sh.JAD = sh.PC + 4 + N; }                             // BRAF Rn
SH_HANDLER(op_bsrf) { uint32_t t = sh.PC + 4 + N; sh.PR = sh.PC + 4; sh.JAD = t; }   // BSRF Rn
SH_HANDLER(op_jmp) { sh.JAD = N; }                                          // JMP @Rn
SH_HANDLER(op_jsr) { uint32_t t = N; sh.PR = sh.PC + 4; sh.JAD = t; }       // JSR @Rn
SH_HANDLER(op_rts) { sh.JAD = sh.PR; }                                      // RTS
SH_HANDLER(op_rte) {                                                        // RTE
    (void)op;
    sh.JAD = sh.rd32(sh.R[15]);
    sh.SR = sh.rd32(sh.R[15] + 4) & SR_MASK;
    sh.R[15] += 8;
}

// ---- system control -------------------------------------------------------------
SH_HANDLER(op_illegal) { sh.i_gic(); }
SH_HANDLER(op_clrt) { sh.SR &= ~1u; NEXT; }
SH_HANDLER(op_sett) { sh.SR |= 1u; NEXT; }
SH_HANDLER(op_clrmac) { sh.MACH = sh.MACL = 0; NEXT; }
SH_HANDLER(op_nop) { NEXT; }
SH_HANDLER(op_sleep) { NEXT; }  // runs on: no power-down
SH_HANDLER(op_trapa) {                                                      // TRAPA #imm
    uint32_t sp = sh.R[15];
    sh.wr32(sp - 4, sh.SR);
    sh.wr32(sp - 8, sh.PC + 2);
    sh.R[15] = sp - 8;
    sh.PC = sh.rd32(sh.VBR + uint32_t(op.imm));
}

SH_HANDLER(op_ldcsr) { sh.SR = N & SR_MASK; NEXT; }
SH_HANDLER(op_ldcgbr) { sh.GBR = N; NEXT; }
SH_HANDLER(op_ldcvbr) { sh.VBR = N; NEXT; }
SH_HANDLER(op_ldcmsr) { sh.SR = sh.rd32(N) & SR_MASK; N += 4; NEXT; }
SH_HANDLER(op_ldcmgbr) { sh.GBR = sh.rd32(N); N += 4; NEXT; }
SH_HANDLER(op_ldcmvbr) { sh.VBR = sh.rd32(N); N += 4; NEXT; }
SH_HANDLER(op_ldsmach) { sh.MACH = N; NEXT; }
SH_HANDLER(op_ldsmacl) { sh.MACL = N; NEXT; }
SH_HANDLER(op_ldspr) { sh.PR = N; NEXT; }
SH_HANDLER(op_ldsmmach) { sh.MACH = sh.rd32(N); N += 4; NEXT; }
SH_HANDLER(op_ldsmmacl) { sh.MACL = sh.rd32(N); N += 4; NEXT; }
SH_HANDLER(op_ldsmpr) { sh.PR = sh.rd32(N); N += 4; NEXT; }
SH_HANDLER(op_stcsr) { N = sh.SR; NEXT; }
SH_HANDLER(op_stcgbr) { N = sh.GBR; NEXT; }
SH_HANDLER(op_stcvbr) { N = sh.VBR; NEXT; }
SH_HANDLER(op_stcmsr) { N -= 4; sh.wr32(N, sh.SR); NEXT; }
SH_HANDLER(op_stcmgbr) { N -= 4; sh.wr32(N, sh.GBR); NEXT; }
SH_HANDLER(op_stcmvbr) { N -= 4; sh.wr32(N, sh.VBR); NEXT; }
SH_HANDLER(op_stsmach) { N = sh.MACH; NEXT; }
SH_HANDLER(op_stsmacl) { N = sh.MACL; NEXT; }
SH_HANDLER(op_stspr) { N = sh.PR; NEXT; }
SH_HANDLER(op_stsmmach) { N -= 4; sh.wr32(N, sh.MACH); NEXT; }
SH_HANDLER(op_stsmmacl) { N -= 4; sh.wr32(N, sh.MACL); NEXT; }
SH_HANDLER(op_stsmpr) { N -= 4; sh.wr32(N, sh.PR); NEXT; }
