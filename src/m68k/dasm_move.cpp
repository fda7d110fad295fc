// Listing of MOVE and MOVEA (top nibbles 1 byte, 3 word, 2 long) and MOVEQ (7). A MOVE
// takes its source's extension words first, then its destination's.
#include "m68k/dasm.h"

namespace m68k_dasm {

unsigned group_move(uint32_t at, uint16_t code) {
    static constexpr int size_of[4] = {SZ_B, SZ_B, SZ_L, SZ_W};  // bits 13-12: 1 .B, 2 .L, 3 .W
    const int sz = size_of[code >> 12 & 3];
    const int src = ea_of(code);
    const int dst = ea_index(opmode(code), rn2(code));  // register above mode
    // A byte moves neither from nor to an address register.
    const uint16_t sources = sz == SZ_B ? M_DATA : M_ALL;
    const uint16_t destinations = sz == SZ_B ? M_DATA_ALT : M_ALT;
    if (!takes(sources, src) || !takes(destinations, dst)) return invalid(at);
    Line l(at);
    l.ea(src, rn1(code), sz);
    l.ea(dst, rn2(code), sz);
    return l.emit(move_rows[sz][src][dst]);
}

unsigned moveq(uint32_t at, uint16_t code) {
    Line l(at);
    l.byte_at(1);  // the data byte as memory holds it; bit 8 is not looked at
    l.val(rn2(code));
    return l.emit(row_MOVEQ);
}

}  // namespace m68k_dasm
