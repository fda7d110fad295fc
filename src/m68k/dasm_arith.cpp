// Listing of groups 8 (OR, DIVU, DIVS), C (AND, MULU, MULS, EXG), 9 and D (SUB, SUBA,
// SUBX; ADD, ADDA, ADDX) and B (CMP, CMPA, CMPM, EOR). The groups share one layout:
// bits 8-6 pick the operation and size, bits 11-9 name the data or address register.
#include "m68k/dasm.h"

namespace m68k_dasm {

unsigned group8c(uint32_t at, uint16_t code) {
    const bool group_c = (code >> 12) == 0xC;
    const unsigned op = opmode(code);
    switch (op) {
    case 0: case 1: case 2:
        return ea_then_rn2(at, code, group_c ? AND_TO_D : OR_TO_D, int(op), M_DATA);
    case 3: return ea_then_rn2(at, code, group_c ? MULU : DIVU, SZ_W, M_DATA);
    case 7: return ea_then_rn2(at, code, group_c ? MULS : DIVS, SZ_W, M_DATA);
    default:
        if (mode(code) <= 1) {
            // SBCD and ABCD (opmode 4) are not listed; group C holds the three EXG.
            if (group_c && op == 5) return rn1_rn2(at, code, exg_rows[mode(code)]);  // Dy,Dx / Ay,Ax
            if (group_c && op == 6 && mode(code) == 1) return rn1_rn2(at, code, exg_rows[2]);  // Ay,Dx
            return invalid(at);
        }
        return rn2_then_ea(at, code, group_c ? AND_TO_EA : OR_TO_EA, int(op - 4), M_MEM_ALT);
    }
}

unsigned group9d(uint32_t at, uint16_t code) {
    const bool add = (code >> 12) == 0xD;
    const unsigned op = opmode(code);
    switch (op) {
    case 0: return ea_then_rn2(at, code, add ? ADD_TO_D : SUB_TO_D, SZ_B, M_DATA);
    case 1: case 2: return ea_then_rn2(at, code, add ? ADD_TO_D : SUB_TO_D, int(op), M_ALL);
    case 3: return ea_then_rn2(at, code, add ? ADDA : SUBA, SZ_W, M_ALL);
    case 7: return ea_then_rn2(at, code, add ? ADDA : SUBA, SZ_L, M_ALL);
    default:
        if (mode(code) <= 1)  // ADDX/SUBX Dy,Dx and -(Ay),-(Ax)
            return rn1_rn2(at, code, (add ? addx_rows : subx_rows)[op - 4][mode(code)]);
        return rn2_then_ea(at, code, add ? ADD_TO_EA : SUB_TO_EA, int(op - 4), M_MEM_ALT);
    }
}

unsigned groupb(uint32_t at, uint16_t code) {
    const unsigned op = opmode(code);
    switch (op) {
    case 0: return ea_then_rn2(at, code, CMP, SZ_B, M_DATA);
    case 1: case 2: return ea_then_rn2(at, code, CMP, int(op), M_ALL);
    case 3: return ea_then_rn2(at, code, CMPA, SZ_W, M_ALL);
    case 7: return ea_then_rn2(at, code, CMPA, SZ_L, M_ALL);
    default:
        if (mode(code) == 1) return rn1_rn2(at, code, cmpm_rows[op - 4]);  // (Ay)+,(Ax)+
        return rn2_then_ea(at, code, EOR, int(op - 4), M_DATA_ALT);
    }
}

}  // namespace m68k_dasm
