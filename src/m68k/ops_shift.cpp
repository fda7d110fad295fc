// Shifts and rotates: ASL, ASR, LSL, LSR, ROL, ROR, ROXL, ROXR on registers (count 1-8
// or a register count 0-63) and on memory words (one bit).
#include "m68k/mc68k_core.h"

namespace m68k_core {
namespace {

// The shift as single-bit steps on the operand at its size, so that no count ever
// becomes a host shift of the operand's width. TYPE 0 AS, 1 LS, 2 ROX, 3 RO; DIR 1 left.
template <int TYPE, int DIR, int SZ> inline uint32_t shift(MC68K& c, uint32_t v, unsigned count) {
    bool x = c.SR & F_X;
    bool carry = TYPE == 2 ? x : false;
    bool overflow = false;
    const uint32_t top = v & MSB<SZ>;
    for (unsigned i = 0; i < count; ++i) {
        bool out;
        if constexpr (DIR) {
            out = v & MSB<SZ>;
            uint32_t in = TYPE == 2 ? uint32_t(x) : TYPE == 3 ? uint32_t(out) : 0u;
            v = ((v << 1) | in) & MASK<SZ>;
            if (TYPE == 0 && (v & MSB<SZ>) != top) overflow = true;
        } else {
            out = v & 1;
            uint32_t in = TYPE == 0 ? (v & MSB<SZ>) : TYPE == 2 ? (x ? MSB<SZ> : 0) : TYPE == 3 ? (out ? MSB<SZ> : 0) : 0;
            v = (v >> 1) | in;
        }
        carry = out;
        if (TYPE != 3) x = out;
    }
    uint16_t sr = c.SR & 0xFFE0;
    if (x) sr |= F_X;
    if (carry) sr |= F_C;
    if (overflow) sr |= F_V;
    if (v & MSB<SZ>) sr |= F_N;
    if (v == 0) sr |= F_Z;
    c.SR = sr;
    return v;
}

// Register form: RC 0 the count is bits 11-9 (0 means 8), RC 1 it is that data register mod 64.
template <int TYPE, int DIR, int SZ, int RC> void op_reg(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op), k = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_args(c, shift_rows[TYPE][DIR][SZI<SZ>][RC], 1, k, r);
    unsigned count = RC ? (c.D[k] & 63) : (k ? k : 8);
    uint32_t v = shift<TYPE, DIR, SZ>(c, c.D[r] & MASK<SZ>, count);
    c.D[r] = (c.D[r] & ~MASK<SZ>) | v;
    c.PC += 2;
}

// Memory form: one bit of a word.
template <int TYPE, int DIR, int M> void op_mem(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea(c, ea_rows[ASR_M + 2 * TYPE + DIR][SZ_W][M], M, r, 2);
    unsigned ext = 2;
    uint32_t a = dst_address<M, 2>(c, r, ext);
    uint32_t v = shift<TYPE, DIR, 2>(c, dst_read<M, 2>(c, r, a), 1);
    dst_write<M, 2>(c, r, a, v);
    c.PC += ext;
}

#define REG_SIZES(T, D) \
    {{&op_reg<T, D, 1, 0>, &op_reg<T, D, 1, 1>}, {&op_reg<T, D, 2, 0>, &op_reg<T, D, 2, 1>}, {&op_reg<T, D, 4, 0>, &op_reg<T, D, 4, 1>}}
constexpr Handler reg_table[4][2][3][2] = {{REG_SIZES(0, 0), REG_SIZES(0, 1)},
                                           {REG_SIZES(1, 0), REG_SIZES(1, 1)},
                                           {REG_SIZES(2, 0), REG_SIZES(2, 1)},
                                           {REG_SIZES(3, 0), REG_SIZES(3, 1)}};
constexpr Handler mem_table[4][2][EA_COUNT] = {{M68K_MODES(op_mem, 0, 0), M68K_MODES(op_mem, 0, 1)},
                                               {M68K_MODES(op_mem, 1, 0), M68K_MODES(op_mem, 1, 1)},
                                               {M68K_MODES(op_mem, 2, 0), M68K_MODES(op_mem, 2, 1)},
                                               {M68K_MODES(op_mem, 3, 0), M68K_MODES(op_mem, 3, 1)}};

}  // namespace

Handler h_shift_reg(int type, int dir, int sz, int reg_count) { return reg_table[type][dir][sz][reg_count]; }
Handler h_shift_mem(int type, int dir, int m) { return mem_table[type][dir][m]; }

}  // namespace m68k_core
