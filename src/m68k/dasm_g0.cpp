// Listing of group 0: the immediate instructions (ORI, ANDI, SUBI, ADDI, EORI, CMPI,
// and ORI, ANDI, EORI to CCR and SR), the bit operations with the bit number in a data
// register or in an extension word, and MOVEP.
#include "m68k/dasm.h"

namespace m68k_dasm {

namespace {

// Bits 11-9 of an immediate instruction: its row family and, for ORI, ANDI and EORI,
// the row of its CCR (byte) and SR (word) forms; -1 where bits 11-9 name no immediate
// instruction (4: the static bit operations, 7: nothing).
struct Immediate {
    EaForm form;
    int ccr_sr;
};
constexpr Immediate immediates[8] = {
    {ORI, 0}, {ANDI, 1}, {SUBI, -1}, {ADDI, -1}, {ORI, -1}, {EORI, 2}, {CMPI, -1}, {ORI, -1},
};

// BTST reads its destination, so it takes the PC-relative forms and, with the bit
// number in a register, a byte immediate; BCHG, BCLR and BSET take d16(PC) only.
constexpr uint16_t bit_dynamic[4] = {M_DATA, M_DATA_ALT | bit(EA_PCDI), M_DATA_ALT | bit(EA_PCDI),
                                     M_DATA_ALT | bit(EA_PCDI)};
constexpr uint16_t bit_static[4] = {M_DATA_ALT | bit(EA_PCDI) | bit(EA_PCIX), M_DATA_ALT | bit(EA_PCDI),
                                    M_DATA_ALT | bit(EA_PCDI), M_DATA_ALT | bit(EA_PCDI)};

// MOVEP: opmode 4-7 = word and long from memory, word and long to memory.
unsigned movep(uint32_t at, uint16_t code) {
    const unsigned op = opmode(code);
    Line l(at);
    if (op < 6) {            // MOVEP.s $d(An),Dn
        l.word_at(2);
        l.val(rn1(code));
        l.val(rn2(code));
    } else {                 // MOVEP.s Dn,$d(An)
        l.val(rn2(code));
        l.word_at(2);
        l.val(rn1(code));
    }
    l.skip(2);
    return l.emit(movep_rows[op - 4]);
}

}  // namespace

unsigned group0(uint32_t at, uint16_t code) {
    const unsigned op = opmode(code);
    const int e = ea_of(code);

    if (op >= 4) {                         // bit 8 set
        if (mode(code) == 1) return movep(at, code);
        const unsigned k = op - 4;         // BTST, BCHG, BCLR, BSET Dn,<ea>
        if (!takes(bit_dynamic[k], e)) return invalid(at);
        Line l(at);
        l.val(rn2(code));
        l.ea(e, rn1(code), SZ_B);
        return l.emit(ea_row(EaForm(BTST_R + k), SZ_B, e));
    }

    if (rn2(code) == 4) {                  // BTST, BCHG, BCLR, BSET #n,<ea>
        if (!takes(bit_static[op], e)) return invalid(at);
        Line l(at);
        l.byte_at(3);                      // the bit number, printed whole
        l.skip(2);
        l.ea(e, rn1(code), SZ_B);
        return l.emit(ea_row(EaForm(BTST_I + op), SZ_B, e));
    }

    const Immediate& imm = immediates[rn2(code)];
    if (rn2(code) == 7 || op == 3) return invalid(at);
    const int sz = int(op);
    if (e == EA_IMM && imm.ccr_sr >= 0 && sz != SZ_L) {  // #imm,CCR or #imm,SR
        Line l(at);
        if (sz == SZ_B) l.byte_at(3);
        else l.word_at(2);
        l.skip(2);
        return l.emit(ccr_sr_rows[imm.ccr_sr][sz]);
    }
    if (!takes(M_DATA_ALT, e)) return invalid(at);
    Line l(at);
    l.ea(EA_IMM, 0, sz);
    l.ea(e, rn1(code), sz);
    return l.emit(ea_row(imm.form, sz, e));
}

}  // namespace m68k_dasm
