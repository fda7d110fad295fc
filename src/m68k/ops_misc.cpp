// Other data movement: CLR, EXT, SWAP, EXG, LEA, PEA, MOVEP.
#include "m68k/mc68k_core.h"

namespace m68k_core {
namespace {

// CLR <ea>: memory is written without being read.
template <int SZ, int M> void op_clr(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea(c, ea_rows[CLR][SZI<SZ>][M], M, r, SZ);
    unsigned ext = 2;
    uint32_t a = dst_address<M, SZ>(c, r, ext);
    dst_write<M, SZ>(c, r, a, 0);
    c.SR = uint16_t((c.SR & 0xFFF0) | F_Z);
    c.PC += ext;
}

template <int L> void op_ext(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_args(c, L ? row_EXT_L : row_EXT_W, 1, r);
    if constexpr (L) {
        c.D[r] = sext<2>(c.D[r]);
        flags_nz<4>(c, c.D[r]);
    } else {
        c.D[r] = (c.D[r] & 0xFFFF0000) | (sext<1>(c.D[r]) & 0xFFFF);
        flags_nz<2>(c, c.D[r]);
    }
    c.PC += 2;
}

void op_swap(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_args(c, row_SWAP, 1, r);
    c.D[r] = c.D[r] << 16 | c.D[r] >> 16;
    flags_nz<4>(c, c.D[r]);
    c.PC += 2;
}

// EXG: 0 Dx,Dy; 1 Ax,Ay; 2 Dx,Ay (data register bits 11-9, address register bits 2-0).
template <int K> void op_exg(MC68K& c, uint32_t op) {
    unsigned y = lo_reg(op), x = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_args(c, exg_rows[K], 1, y, x);
    uint32_t& a = K == 1 ? c.A[x] : c.D[x];
    uint32_t& b = K == 0 ? c.D[y] : c.A[y];
    uint32_t t = a;
    a = b;
    b = t;
    c.PC += 2;
}

template <int M> void op_lea(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op), n = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea_reg(c, ea_rows[LEA][0][M], M, r, 4, n);
    unsigned ext = 2;
    c.A[n] = ea_address<M, 4>(c, r, ext);
    c.PC += ext;
}

// PEA: the address is formed from the registers before the push.
template <int M> void op_pea(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea(c, ea_rows[PEA][0][M], M, r, 4);
    unsigned ext = 2;
    uint32_t a = ea_address<M, 4>(c, r, ext);
    push32(c, a);
    c.PC += ext;
}

// MOVEP: every second byte from d16(Ay). OPM 0 .W to Dx, 1 .L to Dx, 2 .W to memory,
// 3 .L to memory.
template <int OPM> void op_movep(MC68K& c, uint32_t op) {
    unsigned y = lo_reg(op), x = hi_reg(op);
    uint32_t disp = rd16(c.PC + 2);
    if (tracing(c)) [[unlikely]] {
        if (OPM < 2) tr_args(c, movep_rows[OPM], 2, disp, y, x);
        else tr_args(c, movep_rows[OPM], 2, x, disp, y);
    }
    uint32_t a = c.A[y] + sext<2>(disp);
    uint32_t& d = c.D[x];
    if constexpr (OPM == 0) {
        d = (d & 0xFFFF0000) | rd8(a) << 8 | rd8(a + 2);
    } else if constexpr (OPM == 1) {
        d = uint32_t(rd8(a)) << 24 | uint32_t(rd8(a + 2)) << 16 | uint32_t(rd8(a + 4)) << 8 | rd8(a + 6);
    } else if constexpr (OPM == 2) {
        wr8(a, d >> 8);
        wr8(a + 2, d);
    } else {
        wr8(a, d >> 24);
        wr8(a + 2, d >> 16);
        wr8(a + 4, d >> 8);
        wr8(a + 6, d);
    }
    c.PC += 4;
}

constexpr Handler clr_table[3][EA_COUNT] = {M68K_MODES(op_clr, 1), M68K_MODES(op_clr, 2), M68K_MODES(op_clr, 4)};
constexpr Handler lea_table[EA_COUNT] = M68K_MODES1(op_lea);
constexpr Handler pea_table[EA_COUNT] = M68K_MODES1(op_pea);
constexpr Handler exg_table[3] = {&op_exg<0>, &op_exg<1>, &op_exg<2>};
constexpr Handler movep_table[4] = {&op_movep<0>, &op_movep<1>, &op_movep<2>, &op_movep<3>};

}  // namespace

Handler h_clr(int sz, int m) { return clr_table[sz][m]; }
Handler h_ext(int l) { return l ? &op_ext<1> : &op_ext<0>; }
Handler h_swap() { return &op_swap; }
Handler h_exg(int kind) { return exg_table[kind]; }
Handler h_lea(int m) { return lea_table[m]; }
Handler h_pea(int m) { return pea_table[m]; }
Handler h_movep(int opmode) { return movep_table[opmode]; }

}  // namespace m68k_core
