// Addition, subtraction, negation, compare and test: ADD, ADDA, ADDX, ADDI, ADDQ, SUB,
// SUBA, SUBX, SUBI, SUBQ, NEG, NEGX, CMP, CMPA, CMPI, CMPM, TST.
#include "m68k/mc68k_core.h"

namespace m68k_core {
namespace {

// D + S (+ X): C and X the carry out of the size, V the signed overflow, N and Z from
// the result; the extended form clears Z on a non-zero result and otherwise keeps it.
template <int SZ> [[gnu::always_inline]] inline uint32_t add_cc(MC68K& c, uint32_t d, uint32_t s, uint32_t x, bool extended) {
    uint64_t full = uint64_t(d) + s + x;
    uint32_t r = uint32_t(full) & MASK<SZ>;
    uint16_t sr = c.SR & 0xFFE0;
    if (full > MASK<SZ>) sr |= F_C | F_X;
    if (~(d ^ s) & (d ^ r) & MSB<SZ>) sr |= F_V;
    if (r & MSB<SZ>) sr |= F_N;
    if (extended ? (r == 0 && (c.SR & F_Z)) : r == 0) sr |= F_Z;
    c.SR = sr;
    return r;
}

// D - S (- X): C and X the borrow (S + X greater than D, unsigned).
template <int SZ> [[gnu::always_inline]] inline uint32_t sub_cc(MC68K& c, uint32_t d, uint32_t s, uint32_t x, bool extended) {
    uint32_t r = (d - s - x) & MASK<SZ>;
    uint16_t sr = c.SR & 0xFFE0;
    if (uint64_t(s) + x > d) sr |= F_C | F_X;
    if ((d ^ s) & (d ^ r) & MSB<SZ>) sr |= F_V;
    if (r & MSB<SZ>) sr |= F_N;
    if (extended ? (r == 0 && (c.SR & F_Z)) : r == 0) sr |= F_Z;
    c.SR = sr;
    return r;
}

// Compare: as subtraction, X untouched, nothing written.
template <int SZ> [[gnu::always_inline]] inline void cmp_cc(MC68K& c, uint32_t d, uint32_t s) {
    uint32_t r = (d - s) & MASK<SZ>;
    uint16_t sr = c.SR & 0xFFF0;
    if (s > d) sr |= F_C;
    if ((d ^ s) & (d ^ r) & MSB<SZ>) sr |= F_V;
    if (r & MSB<SZ>) sr |= F_N;
    if (r == 0) sr |= F_Z;
    c.SR = sr;
}

template <int K, int SZ> inline uint32_t arith(MC68K& c, uint32_t d, uint32_t s) {
    return K ? sub_cc<SZ>(c, d, s, 0, false) : add_cc<SZ>(c, d, s, 0, false);
}

inline uint32_t xbit(const MC68K& c) { return (c.SR >> 4) & 1; }

// ADD/SUB <ea>,Dn
template <int K, int SZ, int M> void op_to_d(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op), n = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea_reg(c, ea_rows[K ? SUB_TO_D : ADD_TO_D][SZI<SZ>][M], M, r, SZ, n);
    unsigned ext = 2;
    uint32_t s = read_src<M, SZ>(c, r, ext);
    uint32_t v = arith<K, SZ>(c, c.D[n] & MASK<SZ>, s);
    c.D[n] = (c.D[n] & ~MASK<SZ>) | v;
    c.PC += ext;
}

// ADD/SUB Dn,<ea>
template <int K, int SZ, int M> void op_to_ea(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op), n = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_reg_ea(c, ea_rows[K ? SUB_TO_EA : ADD_TO_EA][SZI<SZ>][M], n, M, r, SZ);
    unsigned ext = 2;
    uint32_t s = c.D[n] & MASK<SZ>;
    uint32_t a = dst_address<M, SZ>(c, r, ext);
    uint32_t v = arith<K, SZ>(c, dst_read<M, SZ>(c, r, a), s);
    dst_write<M, SZ>(c, r, a, v);
    c.PC += ext;
}

// ADDA/SUBA <ea>,An: 32 bits, a word source sign-extended, no condition codes.
template <int K, int SZ, int M> void op_a(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op), n = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea_reg(c, ea_rows[K ? SUBA : ADDA][SZI<SZ>][M], M, r, SZ, n);
    unsigned ext = 2;
    uint32_t s = sext<SZ>(read_src<M, SZ>(c, r, ext));
    c.A[n] = K ? c.A[n] - s : c.A[n] + s;
    c.PC += ext;
}

// ADDX/SUBX Dy,Dx and -(Ay),-(Ax)
template <int K, int SZ, int MEM> void op_x(MC68K& c, uint32_t op) {
    unsigned y = lo_reg(op), x = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_args(c, (K ? subx_rows : addx_rows)[SZI<SZ>][MEM], 1, y, x);
    uint32_t xb = xbit(c);
    if constexpr (MEM) {
        c.A[y] -= step<SZ>(y);
        uint32_t s = rd<SZ>(c.A[y]);
        c.A[x] -= step<SZ>(x);
        uint32_t d = rd<SZ>(c.A[x]);
        wr<SZ>(c.A[x], K ? sub_cc<SZ>(c, d, s, xb, true) : add_cc<SZ>(c, d, s, xb, true));
    } else {
        uint32_t s = c.D[y] & MASK<SZ>, d = c.D[x] & MASK<SZ>;
        uint32_t v = K ? sub_cc<SZ>(c, d, s, xb, true) : add_cc<SZ>(c, d, s, xb, true);
        c.D[x] = (c.D[x] & ~MASK<SZ>) | v;
    }
    c.PC += 2;
}

// ADDI/SUBI #imm,<ea>: the immediate first, the destination's words after it.
template <int K, int SZ, int M> void op_i(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_imm_ea(c, ea_rows[K ? SUBI : ADDI][SZI<SZ>][M], SZ, M, r, SZ);
    unsigned ext = 2;
    uint32_t s = read_src<EA_IMM, SZ>(c, 0, ext);
    uint32_t a = dst_address<M, SZ>(c, r, ext);
    uint32_t v = arith<K, SZ>(c, dst_read<M, SZ>(c, r, a), s);
    dst_write<M, SZ>(c, r, a, v);
    c.PC += ext;
}

// ADDQ/SUBQ #q,<ea>: q 1-8; to an address register all 32 bits and no condition codes.
template <int K, int SZ, int M> void op_q(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    uint32_t q = (op >> 9) & 7;
    if (q == 0) q = 8;
    if (tracing(c)) [[unlikely]] tr_val_ea(c, ea_rows[K ? SUBQ : ADDQ][SZI<SZ>][M], q, M, r, SZ);
    if constexpr (M == EA_AN) {
        c.A[r] = K ? c.A[r] - q : c.A[r] + q;
        c.PC += 2;
    } else {
        unsigned ext = 2;
        uint32_t a = dst_address<M, SZ>(c, r, ext);
        uint32_t v = arith<K, SZ>(c, dst_read<M, SZ>(c, r, a), q);
        dst_write<M, SZ>(c, r, a, v);
        c.PC += ext;
    }
}

// NEG/NEGX <ea>: 0 - operand (- X).
template <int X, int SZ, int M> void op_neg(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea(c, ea_rows[X ? NEGX : NEG][SZI<SZ>][M], M, r, SZ);
    unsigned ext = 2;
    uint32_t a = dst_address<M, SZ>(c, r, ext);
    uint32_t s = dst_read<M, SZ>(c, r, a);
    uint32_t v = sub_cc<SZ>(c, 0, s, X ? xbit(c) : 0, X);
    dst_write<M, SZ>(c, r, a, v);
    c.PC += ext;
}

// CMP <ea>,Dn
template <int SZ, int M> void op_cmp(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op), n = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea_reg(c, ea_rows[CMP][SZI<SZ>][M], M, r, SZ, n);
    unsigned ext = 2;
    uint32_t s = read_src<M, SZ>(c, r, ext);
    cmp_cc<SZ>(c, c.D[n] & MASK<SZ>, s);
    c.PC += ext;
}

// CMPA <ea>,An: always on 32 bits.
template <int SZ, int M> void op_cmpa(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op), n = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea_reg(c, ea_rows[CMPA][SZI<SZ>][M], M, r, SZ, n);
    unsigned ext = 2;
    uint32_t s = sext<SZ>(read_src<M, SZ>(c, r, ext));
    cmp_cc<4>(c, c.A[n], s);
    c.PC += ext;
}

// CMPI #imm,<ea>
template <int SZ, int M> void op_cmpi(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_imm_ea(c, ea_rows[CMPI][SZI<SZ>][M], SZ, M, r, SZ);
    unsigned ext = 2;
    uint32_t s = read_src<EA_IMM, SZ>(c, 0, ext);
    uint32_t d = read_src<M, SZ>(c, r, ext);
    cmp_cc<SZ>(c, d, s);
    c.PC += ext;
}

// CMPM (Ay)+,(Ax)+
template <int SZ> void op_cmpm(MC68K& c, uint32_t op) {
    unsigned y = lo_reg(op), x = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_args(c, cmpm_rows[SZI<SZ>], 1, y, x);
    uint32_t s = rd<SZ>(c.A[y]);
    c.A[y] += step<SZ>(y);
    uint32_t d = rd<SZ>(c.A[x]);
    c.A[x] += step<SZ>(x);
    cmp_cc<SZ>(c, d, s);
    c.PC += 2;
}

// TST <ea>
template <int SZ, int M> void op_tst(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea(c, ea_rows[TST][SZI<SZ>][M], M, r, SZ);
    unsigned ext = 2;
    flags_nz<SZ>(c, read_src<M, SZ>(c, r, ext));
    c.PC += ext;
}

#define BY_SIZE(f, K) {M68K_MODES(f, K, 1), M68K_MODES(f, K, 2), M68K_MODES(f, K, 4)}
constexpr Handler to_d_table[2][3][EA_COUNT] = {BY_SIZE(op_to_d, 0), BY_SIZE(op_to_d, 1)};
constexpr Handler to_ea_table[2][3][EA_COUNT] = {BY_SIZE(op_to_ea, 0), BY_SIZE(op_to_ea, 1)};
constexpr Handler i_table[2][3][EA_COUNT] = {BY_SIZE(op_i, 0), BY_SIZE(op_i, 1)};
constexpr Handler q_table[2][3][EA_COUNT] = {BY_SIZE(op_q, 0), BY_SIZE(op_q, 1)};
constexpr Handler neg_table[2][3][EA_COUNT] = {BY_SIZE(op_neg, 0), BY_SIZE(op_neg, 1)};
constexpr Handler a_table[2][2][EA_COUNT] = {{M68K_MODES(op_a, 0, 2), M68K_MODES(op_a, 0, 4)},
                                              {M68K_MODES(op_a, 1, 2), M68K_MODES(op_a, 1, 4)}};
constexpr Handler x_table[2][3][2] = {
    {{&op_x<0, 1, 0>, &op_x<0, 1, 1>}, {&op_x<0, 2, 0>, &op_x<0, 2, 1>}, {&op_x<0, 4, 0>, &op_x<0, 4, 1>}},
    {{&op_x<1, 1, 0>, &op_x<1, 1, 1>}, {&op_x<1, 2, 0>, &op_x<1, 2, 1>}, {&op_x<1, 4, 0>, &op_x<1, 4, 1>}}};
constexpr Handler cmp_table[3][EA_COUNT] = {M68K_MODES(op_cmp, 1), M68K_MODES(op_cmp, 2), M68K_MODES(op_cmp, 4)};
constexpr Handler cmpa_table[2][EA_COUNT] = {M68K_MODES(op_cmpa, 2), M68K_MODES(op_cmpa, 4)};
constexpr Handler cmpi_table[3][EA_COUNT] = {M68K_MODES(op_cmpi, 1), M68K_MODES(op_cmpi, 2),
                                             M68K_MODES(op_cmpi, 4)};
constexpr Handler cmpm_table[3] = {&op_cmpm<1>, &op_cmpm<2>, &op_cmpm<4>};
constexpr Handler tst_table[3][EA_COUNT] = {M68K_MODES(op_tst, 1), M68K_MODES(op_tst, 2), M68K_MODES(op_tst, 4)};

}  // namespace

Handler h_arith_to_d(int kind, int sz, int m) { return to_d_table[kind][sz][m]; }
Handler h_arith_to_ea(int kind, int sz, int m) { return to_ea_table[kind][sz][m]; }
Handler h_arith_a(int kind, int sz, int m) { return a_table[kind][sz - 1][m]; }
Handler h_arith_x(int kind, int sz, int mem) { return x_table[kind][sz][mem]; }
Handler h_arith_i(int kind, int sz, int m) { return i_table[kind][sz][m]; }
Handler h_arith_q(int kind, int sz, int m) { return q_table[kind][sz][m]; }
Handler h_neg(int negx, int sz, int m) { return neg_table[negx][sz][m]; }
Handler h_cmp(int sz, int m) { return cmp_table[sz][m]; }
Handler h_cmpa(int sz, int m) { return cmpa_table[sz - 1][m]; }
Handler h_cmpi(int sz, int m) { return cmpi_table[sz][m]; }
Handler h_cmpm(int sz) { return cmpm_table[sz]; }
Handler h_tst(int sz, int m) { return tst_table[sz][m]; }

}  // namespace m68k_core
