// Listing of groups 5 and 6: ADDQ, SUBQ, DBcc, and the branches BRA, BSR and Bcc.
// Branch and DBcc rows show the target, a bus address counted from the cursor.
#include "m68k/dasm.h"

namespace m68k_dasm {

unsigned group5(uint32_t at, uint16_t code) {
    const unsigned op = opmode(code);
    if ((op & 3) == 3) {                    // DBcc Dn,target; the Scc codes are not listed
        if (mode(code) != 1) return invalid(at);
        Line l(at);
        l.val(rn1(code));
        l.target_at(2);
        l.skip(2);
        return l.emit(dbcc_rows[code >> 8 & 15]);
    }
    // ADDQ and SUBQ: the word and long sizes also take an address register, as the
    // processor runs them; the byte size does not.
    const int sz = int(op & 3);
    const int e = ea_of(code);
    if (!takes(sz == SZ_B ? M_DATA_ALT : M_ALT, e)) return invalid(at);
    Line l(at);
    l.val(rn2(code) ? rn2(code) : 8);       // quick value 1-8
    l.ea(e, rn1(code), sz);
    return l.emit(ea_row(op & 4 ? SUBQ : ADDQ, sz, e));
}

unsigned group6(uint32_t at, uint16_t code) {
    const unsigned cond = code >> 8 & 15;   // 0 BRA, 1 BSR, 2-15 Bcc
    const uint8_t disp = uint8_t(code);
    Line l(at);
    if (disp != 0) {                        // short form: the byte of the opcode
        l.val(at + 2 + uint32_t(int32_t(int8_t(disp))));
        l.val(disp);
        return l.emit(branch_rows[cond][0]);
    }
    l.target_at(2);                         // word form
    l.word_at(2);
    l.skip(2);
    return l.emit(branch_rows[cond][1]);
}

}  // namespace m68k_dasm
