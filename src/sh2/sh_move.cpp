// SH-2 data transfer instructions.
#include "sh2/sh_ops.h"

namespace {
// Operands at a displacement: from the PC (a long from the PC rounded down to 4) or GBR.
inline uint32_t pc_word(const SH& sh, SH_CODE op) { return sh.PC + 4 + op.u8() * 2; }
inline uint32_t pc_long(const SH& sh, SH_CODE op) { return (sh.PC & ~3u) + 4 + op.u8() * 4; }
// The displacement byte counts units of the access width T.
template <class T>
inline uint32_t gbr_disp(const SH& sh, SH_CODE op) { return sh.GBR + op.u8() * sizeof(T); }
template <class T>
inline uint32_t reg_disp(uint32_t reg, SH_CODE op) { return reg + op.d4() * sizeof(T); }
}  // namespace

SH_HANDLER(op_mov) { Rn(sh, op) = Rm(sh, op); next(sh); }                            // MOV Rm,Rn
SH_HANDLER(op_movi) { Rn(sh, op) = op.s8(); next(sh); }                              // MOV #imm,Rn
// MOV.W @(disp,PC),Rn and MOV.L @(disp,PC),Rn
SH_HANDLER(op_movwi) { sh.load_next<int16_t>(pc_word(sh, op), Rn(sh, op)); }
SH_HANDLER(op_movli) { sh.load_next<uint32_t>(pc_long(sh, op), Rn(sh, op)); }
SH_HANDLER(op_mova) { sh.R[0] = pc_long(sh, op); next(sh); }                         // MOVA @(disp,PC),R0

// Each access below ends its instruction (SH::load_next, SH::store_next). A load names
// its destination register before the bus call.
// MOV.x Rm,@Rn
SH_HANDLER(op_movbs) { sh.store_next<uint8_t>(Rn(sh, op), uint8_t(Rm(sh, op))); }
SH_HANDLER(op_movws) { sh.store_next<uint16_t>(Rn(sh, op), uint16_t(Rm(sh, op))); }
SH_HANDLER(op_movls) { sh.store_next<uint32_t>(Rn(sh, op), Rm(sh, op)); }
// MOV.x @Rm,Rn
SH_HANDLER(op_movbl) { sh.load_next<int8_t>(Rm(sh, op), Rn(sh, op)); }
SH_HANDLER(op_movwl) { sh.load_next<int16_t>(Rm(sh, op), Rn(sh, op)); }
SH_HANDLER(op_movll) { sh.load_next<uint32_t>(Rm(sh, op), Rn(sh, op)); }
// MOV.x Rm,@-Rn: the register is lowered first, so with n = m the lowered value is stored
SH_HANDLER(op_movbm) { uint32_t& n = Rn(sh, op); n -= 1; sh.store_next<uint8_t>(n, uint8_t(Rm(sh, op))); }
SH_HANDLER(op_movwm) { uint32_t& n = Rn(sh, op); n -= 2; sh.store_next<uint16_t>(n, uint16_t(Rm(sh, op))); }
SH_HANDLER(op_movlm) { uint32_t& n = Rn(sh, op); n -= 4; sh.store_next<uint32_t>(n, Rm(sh, op)); }
// MOV.x @Rm+,Rn: with n = m the register takes the loaded value and is not raised.
// Rm is raised before the access, which nothing but this processor's own registers
// could tell from after.
namespace {
template <class T>
void load_post_increment(SH& sh, SH_CODE op) {
    const uint32_t a = Rm(sh, op);
    if (op.n() != op.m()) Rm(sh, op) += sizeof(T);
    sh.load_next<T>(a, Rn(sh, op));
}
}  // namespace
SH_HANDLER(op_movbp) { load_post_increment<int8_t>(sh, op); }
SH_HANDLER(op_movwp) { load_post_increment<int16_t>(sh, op); }
SH_HANDLER(op_movlp) { load_post_increment<uint32_t>(sh, op); }
// MOV.x R0,@(disp,Rn) and MOV.x @(disp,Rm),R0 (group 8: the register is bits 4-7)
SH_HANDLER(op_movbs4) { sh.store_next<uint8_t>(reg_disp<uint8_t>(Rm(sh, op), op), uint8_t(sh.R[0])); }
SH_HANDLER(op_movws4) { sh.store_next<uint16_t>(reg_disp<uint16_t>(Rm(sh, op), op), uint16_t(sh.R[0])); }
SH_HANDLER(op_movbl4) { sh.load_next<int8_t>(reg_disp<int8_t>(Rm(sh, op), op), sh.R[0]); }
SH_HANDLER(op_movwl4) { sh.load_next<int16_t>(reg_disp<int16_t>(Rm(sh, op), op), sh.R[0]); }
// MOV.L Rm,@(disp,Rn) (group 1) and MOV.L @(disp,Rm),Rn (group 5)
SH_HANDLER(op_movls4) { sh.store_next<uint32_t>(reg_disp<uint32_t>(Rn(sh, op), op), Rm(sh, op)); }
SH_HANDLER(op_movll4) { sh.load_next<uint32_t>(reg_disp<uint32_t>(Rm(sh, op), op), Rn(sh, op)); }
// MOV.x Rm,@(R0,Rn) and MOV.x @(R0,Rm),Rn
SH_HANDLER(op_movbs0) { sh.store_next<uint8_t>(Rn(sh, op) + sh.R[0], uint8_t(Rm(sh, op))); }
SH_HANDLER(op_movws0) { sh.store_next<uint16_t>(Rn(sh, op) + sh.R[0], uint16_t(Rm(sh, op))); }
SH_HANDLER(op_movls0) { sh.store_next<uint32_t>(Rn(sh, op) + sh.R[0], Rm(sh, op)); }
SH_HANDLER(op_movbl0) { sh.load_next<int8_t>(Rm(sh, op) + sh.R[0], Rn(sh, op)); }
SH_HANDLER(op_movwl0) { sh.load_next<int16_t>(Rm(sh, op) + sh.R[0], Rn(sh, op)); }
SH_HANDLER(op_movll0) { sh.load_next<uint32_t>(Rm(sh, op) + sh.R[0], Rn(sh, op)); }
// MOV.x R0,@(disp,GBR) and MOV.x @(disp,GBR),R0
SH_HANDLER(op_movbsg) { sh.store_next<uint8_t>(gbr_disp<uint8_t>(sh, op), uint8_t(sh.R[0])); }
SH_HANDLER(op_movwsg) { sh.store_next<uint16_t>(gbr_disp<uint16_t>(sh, op), uint16_t(sh.R[0])); }
SH_HANDLER(op_movlsg) { sh.store_next<uint32_t>(gbr_disp<uint32_t>(sh, op), sh.R[0]); }
SH_HANDLER(op_movblg) { sh.load_next<int8_t>(gbr_disp<int8_t>(sh, op), sh.R[0]); }
SH_HANDLER(op_movwlg) { sh.load_next<int16_t>(gbr_disp<int16_t>(sh, op), sh.R[0]); }
SH_HANDLER(op_movllg) { sh.load_next<uint32_t>(gbr_disp<uint32_t>(sh, op), sh.R[0]); }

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
