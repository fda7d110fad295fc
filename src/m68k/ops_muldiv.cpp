// Multiply, divide and bound check: MULU, MULS, DIVU, DIVS, CHK.
#include <cstdint>

#include "m68k/mc68k_core.h"

namespace m68k_core {
namespace {

template <int SGN, int M> void op_mul(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op), n = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea_reg(c, ea_rows[SGN ? MULS : MULU][0][M], M, r, 2, n);
    unsigned ext = 2;
    uint32_t s = read_src<M, 2>(c, r, ext);
    uint32_t p;
    if constexpr (SGN) p = uint32_t(int32_t(int16_t(c.D[n])) * int32_t(int16_t(s)));
    else p = (c.D[n] & 0xFFFF) * s;
    c.D[n] = p;
    flags_nz<4>(c, p);
    c.PC += ext;
}

// DIVU/DIVS: a quotient that does not fit sets V and leaves Dn. A zero divisor leaves
// Dn and SR as they are and only moves PC past the instruction.
template <int SGN, int M> void op_div(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op), n = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea_reg(c, ea_rows[SGN ? DIVS : DIVU][0][M], M, r, 2, n);
    unsigned ext = 2;
    uint32_t s = read_src<M, 2>(c, r, ext);
    c.PC += ext;
    if (s == 0) return;
    c.SR &= 0xFFF0;
    if constexpr (SGN) {
        int64_t dividend = int32_t(c.D[n]), divisor = int16_t(s);
        int64_t q = dividend / divisor, rem = dividend % divisor;
        if (q < -32768 || q > 32767) {
            c.SR |= F_V;
            return;
        }
        c.D[n] = (uint32_t(rem) & 0xFFFF) << 16 | (uint32_t(q) & 0xFFFF);
        if (q == 0) c.SR |= F_Z;
        if (q < 0) c.SR |= F_N;
    } else {
        uint32_t q = c.D[n] / s, rem = c.D[n] % s;
        if (q > 0xFFFF) {
            c.SR |= F_V;
            return;
        }
        c.D[n] = rem << 16 | q;
        if (q == 0) c.SR |= F_Z;
        if (q & 0x8000) c.SR |= F_N;
    }
}

// Steps over a source without reading it: its extension words and the -(An) or (An)+ step.
template <int M> inline void skip_src(MC68K& c, unsigned r, unsigned& ext) {
    if constexpr (M == EA_IMM) ext += 2;
    else if constexpr (is_memory<M>) {
        ea_address<M, 2>(c, r, ext);
        if constexpr (M == EA_PI) c.A[r] += 2;
    }
}

// CHK <ea>,Dn: Dn's low word against 0 and the bound; outside, the CHK exception with
// the following instruction as return address.
template <int M> void op_chk(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op), n = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea_reg(c, ea_rows[CHK][0][M], M, r, 2, n);
    unsigned ext = 2;
    int32_t v = int16_t(c.D[n]);
    if (v < 0) {
        skip_src<M>(c, r, ext);
        c.SR |= F_N;
        c.PC += ext;
        c.i_chk();
        return;
    }
    int32_t bound = int16_t(read_src<M, 2>(c, r, ext));
    c.PC += ext;
    if (v > bound) {
        c.SR &= uint16_t(~F_N);
        c.i_chk();
    }
}

constexpr Handler mul_table[2][EA_COUNT] = {M68K_MODES(op_mul, 0), M68K_MODES(op_mul, 1)};
constexpr Handler div_table[2][EA_COUNT] = {M68K_MODES(op_div, 0), M68K_MODES(op_div, 1)};
constexpr Handler chk_table[EA_COUNT] = M68K_MODES1(op_chk);

}  // namespace

Handler h_mul(int sgn, int m) { return mul_table[sgn][m]; }
Handler h_div(int sgn, int m) { return div_table[sgn][m]; }
Handler h_chk(int m) { return chk_table[m]; }

}  // namespace m68k_core
