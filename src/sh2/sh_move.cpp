// SH-2 data transfer instructions.
#include "sh2/sh_ops.h"

namespace {
inline uint32_t sext8(uint8_t v) { return uint32_t(int8_t(v)); }
inline uint32_t sext16(uint16_t v) { return uint32_t(int16_t(v)); }
// Operands at a displacement: from the PC (a long from the PC rounded down to 4) or GBR.
inline uint32_t pc_word(const SH& sh, const SH_OP& op) { return sh.PC + 4 + uint32_t(op.imm); }
inline uint32_t pc_long(const SH& sh, const SH_OP& op) { return (sh.PC & ~3u) + 4 + uint32_t(op.imm); }
inline uint32_t gbr_disp(const SH& sh, const SH_OP& op) { return sh.GBR + uint32_t(op.imm); }
}  // namespace

SH_HANDLER(op_mov) { Rn(sh, op) = Rm(sh, op); next(sh); }                            // MOV Rm,Rn
SH_HANDLER(op_movi) { Rn(sh, op) = uint32_t(op.imm); next(sh); }                     // MOV #imm,Rn
// MOV.W @(disp,PC),Rn and MOV.L @(disp,PC),Rn
SH_HANDLER(op_movwi) { uint32_t& n = Rn(sh, op); n = sext16(sh.rd16(pc_word(sh, op))); next(sh); }
SH_HANDLER(op_movli) { uint32_t& n = Rn(sh, op); n = sh.rd32(pc_long(sh, op)); next(sh); }
SH_HANDLER(op_mova) { sh.R[0] = pc_long(sh, op); next(sh); }                         // MOVA @(disp,PC),R0

// MOV.x Rm,@Rn
SH_HANDLER(op_movbs) { sh.wr8(Rn(sh, op), uint8_t(Rm(sh, op))); next(sh); }
SH_HANDLER(op_movws) { sh.wr16(Rn(sh, op), uint16_t(Rm(sh, op))); next(sh); }
SH_HANDLER(op_movls) { sh.wr32(Rn(sh, op), Rm(sh, op)); next(sh); }
// MOV.x @Rm,Rn. A load names its destination register before the bus call, so the
// register index is fetched once and kept across the call.
SH_HANDLER(op_movbl) { uint32_t& n = Rn(sh, op); n = sext8(sh.rd8(Rm(sh, op))); next(sh); }
SH_HANDLER(op_movwl) { uint32_t& n = Rn(sh, op); n = sext16(sh.rd16(Rm(sh, op))); next(sh); }
SH_HANDLER(op_movll) { uint32_t& n = Rn(sh, op); n = sh.rd32(Rm(sh, op)); next(sh); }
// MOV.x Rm,@-Rn: the register is lowered first, so with n = m the lowered value is stored
SH_HANDLER(op_movbm) { uint32_t& n = Rn(sh, op); n -= 1; sh.wr8(n, uint8_t(Rm(sh, op))); next(sh); }
SH_HANDLER(op_movwm) { uint32_t& n = Rn(sh, op); n -= 2; sh.wr16(n, uint16_t(Rm(sh, op))); next(sh); }
SH_HANDLER(op_movlm) { uint32_t& n = Rn(sh, op); n -= 4; sh.wr32(n, Rm(sh, op)); next(sh); }
// MOV.x @Rm+,Rn: with n = m the register takes the loaded value and is not raised
SH_HANDLER(op_movbp) {
    uint32_t v = sext8(sh.rd8(Rm(sh, op)));
    if (op.n != op.m) Rm(sh, op) += 1;
    Rn(sh, op) = v;
    next(sh);
}
SH_HANDLER(op_movwp) {
    uint32_t v = sext16(sh.rd16(Rm(sh, op)));
    if (op.n != op.m) Rm(sh, op) += 2;
    Rn(sh, op) = v;
    next(sh);
}
SH_HANDLER(op_movlp) {
    uint32_t v = sh.rd32(Rm(sh, op));
    if (op.n != op.m) Rm(sh, op) += 4;
    Rn(sh, op) = v;
    next(sh);
}
// MOV.x R0,@(disp,Rn) and MOV.x @(disp,Rm),R0 (group 8: the register is bits 4-7)
SH_HANDLER(op_movbs4) { sh.wr8(Rm(sh, op) + uint32_t(op.imm), uint8_t(sh.R[0])); next(sh); }
SH_HANDLER(op_movws4) { sh.wr16(Rm(sh, op) + uint32_t(op.imm), uint16_t(sh.R[0])); next(sh); }
SH_HANDLER(op_movbl4) { sh.R[0] = sext8(sh.rd8(Rm(sh, op) + uint32_t(op.imm))); next(sh); }
SH_HANDLER(op_movwl4) { sh.R[0] = sext16(sh.rd16(Rm(sh, op) + uint32_t(op.imm))); next(sh); }
// MOV.L Rm,@(disp,Rn) (group 1) and MOV.L @(disp,Rm),Rn (group 5)
SH_HANDLER(op_movls4) { sh.wr32(Rn(sh, op) + uint32_t(op.imm), Rm(sh, op)); next(sh); }
SH_HANDLER(op_movll4) { uint32_t& n = Rn(sh, op); n = sh.rd32(Rm(sh, op) + uint32_t(op.imm)); next(sh); }
// MOV.x Rm,@(R0,Rn) and MOV.x @(R0,Rm),Rn
SH_HANDLER(op_movbs0) { sh.wr8(Rn(sh, op) + sh.R[0], uint8_t(Rm(sh, op))); next(sh); }
SH_HANDLER(op_movws0) { sh.wr16(Rn(sh, op) + sh.R[0], uint16_t(Rm(sh, op))); next(sh); }
SH_HANDLER(op_movls0) { sh.wr32(Rn(sh, op) + sh.R[0], Rm(sh, op)); next(sh); }
SH_HANDLER(op_movbl0) { uint32_t& n = Rn(sh, op); n = sext8(sh.rd8(Rm(sh, op) + sh.R[0])); next(sh); }
SH_HANDLER(op_movwl0) { uint32_t& n = Rn(sh, op); n = sext16(sh.rd16(Rm(sh, op) + sh.R[0])); next(sh); }
SH_HANDLER(op_movll0) { uint32_t& n = Rn(sh, op); n = sh.rd32(Rm(sh, op) + sh.R[0]); next(sh); }
// MOV.x R0,@(disp,GBR) and MOV.x @(disp,GBR),R0
SH_HANDLER(op_movbsg) { sh.wr8(gbr_disp(sh, op), uint8_t(sh.R[0])); next(sh); }
SH_HANDLER(op_movwsg) { sh.wr16(gbr_disp(sh, op), uint16_t(sh.R[0])); next(sh); }
SH_HANDLER(op_movlsg) { sh.wr32(gbr_disp(sh, op), sh.R[0]); next(sh); }
SH_HANDLER(op_movblg) { sh.R[0] = sext8(sh.rd8(gbr_disp(sh, op))); next(sh); }
SH_HANDLER(op_movwlg) { sh.R[0] = sext16(sh.rd16(gbr_disp(sh, op))); next(sh); }
SH_HANDLER(op_movllg) { sh.R[0] = sh.rd32(gbr_disp(sh, op)); next(sh); }

SH_HANDLER(op_movt) { Rn(sh, op) = sh_t(sh); next(sh); }                              // MOVT Rn
SH_HANDLER(op_swapb) {                                                                 // SWAP.B Rm,Rn
    uint32_t v = Rm(sh, op);
    Rn(sh, op) = (v & 0xFFFF0000u) | ((v & 0xFF) << 8) | ((v >> 8) & 0xFF);
    next(sh);
}
SH_HANDLER(op_swapw) { uint32_t v = Rm(sh, op); Rn(sh, op) = (v >> 16) | (v << 16); next(sh); }   // SWAP.W
SH_HANDLER(op_xtrct) {                                                                 // XTRCT Rm,Rn
    uint32_t& n = Rn(sh, op);
    n = (n >> 16) | (Rm(sh, op) << 16);
    next(sh);
}
