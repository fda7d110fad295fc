// Listing of group 4: NEGX, CLR, NEG, NOT, TST, TAS; the status register moves; CHK,
// LEA, PEA, SWAP, EXT; MOVEM; TRAP, LINK, UNLK, MOVE USP, the fixed-code instructions,
// JSR and JMP.
#include "m68k/dasm.h"

namespace m68k_dasm {

namespace {

// MOVEM takes its register mask from the first extension word; the operand's words
// follow it.
constexpr uint16_t movem_to_memory = bit(EA_AI) | bit(EA_PD) | bit(EA_DI) | bit(EA_IX) | bit(EA_AW) | bit(EA_AL);
constexpr uint16_t movem_to_registers =
    bit(EA_AI) | bit(EA_PI) | bit(EA_DI) | bit(EA_IX) | bit(EA_AW) | bit(EA_AL) | bit(EA_PCDI) | bit(EA_PCIX);

unsigned movem(uint32_t at, uint16_t code) {
    const bool to_registers = code >> 10 & 1;
    const int sz = code >> 6 & 1 ? SZ_L : SZ_W;
    const int e = ea_of(code);
    if (!takes(to_registers ? movem_to_registers : movem_to_memory, e)) return invalid(at);
    Line l(at);
    l.skip(2);  // the mask
    l.ea(e, rn1(code), sz);
    if (to_registers) return l.emit_movem(ea_row(MOVEM_HEAD, sz, e), movem_pieces[0], "\n", true);
    // -(An) holds its mask in the reverse order
    return l.emit_movem(movem_heads_to_mem[sz == SZ_L], movem_pieces[e == EA_PD ? 1 : 0],
                        ea_row(MOVEM_TAIL, sz, e), false);
}

// 0x4E70-0x4E77 by bits 2-0; 0x4E74 is not listed.
constexpr const char* const* fixed_rows[8] = {
    &row_RESET, &row_NOP, &row_STOP, &row_RTE, nullptr, &row_RTS, &row_TRAPV, &row_RTR,
};

// 0x4E40-0x4E7F by bits 5-3.
unsigned trap_link_stack(uint32_t at, uint16_t code) {
    Line l(at);
    switch (mode(code)) {
    case 0: case 1:                         // TRAP #v, vector in bits 3-0
        l.val(code & 15u);
        return l.emit(row_TRAP);
    case 2:                                 // LINK An,#d
        l.val(rn1(code));
        l.word_at(2);
        l.skip(2);
        return l.emit(row_LINK);
    case 3:
        l.val(rn1(code));
        return l.emit(row_UNLK);
    case 4:
        l.val(rn1(code));
        return l.emit(row_MOVE_TO_USP);
    case 5:
        l.val(rn1(code));
        return l.emit(row_MOVE_FROM_USP);
    case 6: {
        const char* const* row = fixed_rows[rn1(code)];
        if (!row) return invalid(at);
        if (rn1(code) == 2) {               // STOP #$xxxx
            l.word_at(2);
            l.skip(2);
        }
        return l.emit(*row);
    }
    default:
        return invalid(at);
    }
}

// NEGX, CLR, NEG, NOT, TST in three sizes (opmodes 0-2); opmode 3 is the family beside
// them (MOVE from SR, to CCR, to SR, TAS).
unsigned single(uint32_t at, uint16_t code, EaForm sized, EaForm size3, uint16_t size3_set) {
    const unsigned op = opmode(code);
    if (op < 3) return ea_alone(at, code, sized, int(op), M_DATA_ALT);
    if (op != 3 || size3_set == 0) return invalid(at);  // opmodes 4 and 5 list nothing here
    return ea_alone(at, code, size3, SZ_W, size3_set);
}

}  // namespace

unsigned group4(uint32_t at, uint16_t code) {
    const unsigned op = opmode(code);
    if (op == 6) return ea_then_rn2(at, code, CHK, SZ_W, M_DATA);
    if (op == 7) return ea_then_rn2(at, code, LEA, SZ_L, M_CONTROL);
    switch (rn2(code)) {
    case 0: return single(at, code, NEGX, MOVE_FROM_SR, M_DATA_ALT);
    case 1: return single(at, code, CLR, CLR, 0);
    case 2: return single(at, code, NEG, MOVE_TO_CCR, M_DATA);
    case 3: return single(at, code, NOT, MOVE_TO_SR, M_DATA);
    case 4:
        if (op == 1) {
            if (mode(code) == 0) return rn1_alone(at, code, row_SWAP);
            return ea_alone(at, code, PEA, SZ_L, M_CONTROL);
        }
        if (op == 2 || op == 3) {
            if (mode(code) == 0) return rn1_alone(at, code, op == 2 ? row_EXT_W : row_EXT_L);
            return movem(at, code);
        }
        return invalid(at);
    case 5: return single(at, code, TST, TAS, M_DATA_ALT);
    case 6:
        if (op == 2 || op == 3) return movem(at, code);
        return invalid(at);
    default:
        switch (op) {
        case 1: return trap_link_stack(at, code);
        case 2: return ea_alone(at, code, JSR, SZ_L, M_CONTROL);
        case 3: return ea_alone(at, code, JMP, SZ_L, M_CONTROL);
        default: return invalid(at);
        }
    }
}

}  // namespace m68k_dasm
