// SH-2 data transfer instructions.
#include "sh2/sh_ops.h"

#define N sh.R[op.n]
#define M sh.R[op.m]
#define NEXT sh.PC += 2

SH_HANDLER(op_mov) { N = M; NEXT; }                                   // MOV Rm,Rn
SH_HANDLER(op_movi) { N = uint32_t(op.imm); NEXT; }                   // MOV #imm,Rn
SH_HANDLER(op_movwi) {                                                // MOV.W @(disp,PC),Rn
    N = uint32_t(int16_t(sh.rd16(sh.PC + 4 + uint32_t(op.imm))));
    NEXT;
}
SH_HANDLER(op_movli) {                                                // MOV.L @(disp,PC),Rn
    N = sh.rd32((sh.PC & ~3u) + 4 + uint32_t(op.imm));
    NEXT;
}
SH_HANDLER(op_mova) { sh.R[0] = (sh.PC & ~3u) + 4 + uint32_t(op.imm); NEXT; }  // MOVA

// MOV.x Rm,@Rn
SH_HANDLER(op_movbs) { sh.wr8(N, uint8_t(M)); NEXT; }
SH_HANDLER(op_movws) { sh.wr16(N, uint16_t(M)); NEXT; }
SH_HANDLER(op_movls) { sh.wr32(N, M); NEXT; }
// MOV.x @Rm,Rn
SH_HANDLER(op_movbl) { N = uint32_t(int8_t(sh.rd8(M))); NEXT; }
SH_HANDLER(op_movwl) { N = uint32_t(int16_t(sh.rd16(M))); NEXT; }
SH_HANDLER(op_movll) { N = sh.rd32(M); NEXT; }
// MOV.x Rm,@-Rn: the register is lowered first, so with n = m the lowered value is stored
SH_HANDLER(op_movbm) { N -= 1; sh.wr8(N, uint8_t(M)); NEXT; }
SH_HANDLER(op_movwm) { N -= 2; sh.wr16(N, uint16_t(M)); NEXT; }
SH_HANDLER(op_movlm) { N -= 4; sh.wr32(N, M); NEXT; }
// MOV.x @Rm+,Rn: with n = m the register takes the loaded value and is not raised
SH_HANDLER(op_movbp) {
    uint32_t v = uint32_t(int8_t(sh.rd8(M)));
    if (op.n != op.m) M += 1;
    N = v;
    NEXT;
}
SH_HANDLER(op_movwp) {
    uint32_t v = uint32_t(int16_t(sh.rd16(M)));
    if (op.n != op.m) M += 2;
    N = v;
    NEXT;
}
SH_HANDLER(op_movlp) {
    uint32_t v = sh.rd32(M);
    if (op.n != op.m) M += 4;
    N = v;
    NEXT;
}
// MOV.x R0,@(disp,Rn) and MOV.x @(disp,Rm),R0 (group 8: the register is bits 4-7)
SH_HANDLER(op_movbs4) { sh.wr8(M + uint32_t(op.imm), uint8_t(sh.R[0])); NEXT; }
SH_HANDLER(op_movws4) { sh.wr16(M + uint32_t(op.imm), uint16_t(sh.R[0])); NEXT; }
SH_HANDLER(op_movbl4) { sh.R[0] = uint32_t(int8_t(sh.rd8(M + uint32_t(op.imm)))); NEXT; }
SH_HANDLER(op_movwl4) { sh.R[0] = uint32_t(int16_t(sh.rd16(M + uint32_t(op.imm)))); NEXT; }
// MOV.L Rm,@(disp,Rn) (group 1) and MOV.L @(disp,Rm),Rn (group 5)
SH_HANDLER(op_movls4) { sh.wr32(N + uint32_t(op.imm), M); NEXT; }
SH_HANDLER(op_movll4) { N = sh.rd32(M + uint32_t(op.imm)); NEXT; }
// MOV.x Rm,@(R0,Rn) and MOV.x @(R0,Rm),Rn
SH_HANDLER(op_movbs0) { sh.wr8(N + sh.R[0], uint8_t(M)); NEXT; }
SH_HANDLER(op_movws0) { sh.wr16(N + sh.R[0], uint16_t(M)); NEXT; }
SH_HANDLER(op_movls0) { sh.wr32(N + sh.R[0], M); NEXT; }
SH_HANDLER(op_movbl0) { N = uint32_t(int8_t(sh.rd8(M + sh.R[0]))); NEXT; }
SH_HANDLER(op_movwl0) { N = uint32_t(int16_t(sh.rd16(M + sh.R[0]))); NEXT; }
SH_HANDLER(op_movll0) { N = sh.rd32(M + sh.R[0]); NEXT; }
// MOV.x R0,@(disp,GBR) and MOV.x @(disp,GBR),R0
SH_HANDLER(op_movbsg) { sh.wr8(sh.GBR + uint32_t(op.imm), uint8_t(sh.R[0])); NEXT; }
SH_HANDLER(op_movwsg) { sh.wr16(sh.GBR + uint32_t(op.imm), uint16_t(sh.R[0])); NEXT; }
SH_HANDLER(op_movlsg) { sh.wr32(sh.GBR + uint32_t(op.imm), sh.R[0]); NEXT; }
SH_HANDLER(op_movblg) { sh.R[0] = uint32_t(int8_t(sh.rd8(sh.GBR + uint32_t(op.imm)))); NEXT; }
SH_HANDLER(op_movwlg) { sh.R[0] = uint32_t(int16_t(sh.rd16(sh.GBR + uint32_t(op.imm)))); NEXT; }
SH_HANDLER(op_movllg) { sh.R[0] = sh.rd32(sh.GBR + uint32_t(op.imm)); NEXT; }

SH_HANDLER(op_movt) { N = sh_t(sh); NEXT; }                           // MOVT Rn
SH_HANDLER(op_swapb) {                                                // SWAP.B Rm,Rn
    uint32_t v = M;
    N = (v & 0xFFFF0000u) | ((v & 0xFF) << 8) | ((v >> 8) & 0xFF);
    NEXT;
}
SH_HANDLER(op_swapw) { uint32_t v = M; N = (v >> 16) | (v << 16); NEXT; }   // SWAP.W Rm,Rn
SH_HANDLER(op_xtrct) { N = (N >> 16) | (M << 16); NEXT; }                   // XTRCT Rm,Rn
