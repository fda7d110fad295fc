// Listing of group E: ASL/ASR, LSL/LSR, ROXL/ROXR and ROL/ROR of a data register (by an
// immediate count 1-8 or by a count register) and of a memory word (by one bit).
#include "m68k/dasm.h"

namespace m68k_dasm {

unsigned groupe(uint32_t at, uint16_t code) {
    const unsigned dir = code >> 8 & 1;     // 0 right, 1 left
    if ((opmode(code) & 3) == 3) {          // memory word; bits 10-9 the kind
        if (code & 0x0800) return invalid(at);
        const unsigned kind = code >> 9 & 3;
        return ea_alone(at, code, EaForm(ASR_M + 2 * kind + dir), SZ_W, M_MEM_ALT);
    }
    const int sz = int(opmode(code) & 3);
    const unsigned kind = code >> 3 & 3;    // AS, LS, ROX, RO
    const unsigned by_register = code >> 5 & 1;
    Line l(at);
    if (by_register) l.val(rn2(code));      // Dx,Dy
    else l.val(rn2(code) ? rn2(code) : 8);  // #$c,Dy with c = 1-8
    l.val(rn1(code));
    return l.emit(shift_row(kind, dir, sz, by_register));
}

}  // namespace m68k_dasm
