// Program flow: BRA, BSR, Bcc, DBcc, JMP, JSR, RTS, RTR, LINK, UNLK.
#include "m68k/mc68k_core.h"

namespace m68k_core {
namespace {

// BRA (CC 0), BSR (CC 1), Bcc: an 8-bit displacement, or 0 and a displacement word.
template <unsigned CC> void op_bcc(MC68K& c, uint32_t op) {
    uint32_t d8 = op & 0xFF;
    uint32_t len, target;
    if (d8) {
        len = 2;
        target = c.PC + 2 + sext<1>(d8);
    } else {
        len = 4;
        target = c.PC + 2 + sext<2>(rd16(c.PC + 2));
    }
    if (tracing(c)) [[unlikely]] {
        if (d8) tr_args(c, branch_rows[CC][0], 1, target, d8);
        else tr_args(c, branch_rows[CC][1], 2, target, rd16(c.PC + 2));
    }
    if constexpr (CC == 1) {
        push32(c, c.PC + len);
        c.PC = target;
    } else if (CC == 0 || condition(c.SR, CC)) {
        c.PC = target;
    } else {
        c.PC += len;
    }
}

// DBcc Dn,d16: when the condition is false, count the low word down and branch until -1.
template <unsigned CC> void op_dbcc(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    uint32_t target = c.PC + 2 + sext<2>(rd16(c.PC + 2));
    if (tracing(c)) [[unlikely]] tr_args(c, dbcc_rows[CC], 2, r, target);
    if (condition(c.SR, CC)) {
        c.PC += 4;
        return;
    }
    uint32_t w = (c.D[r] - 1) & 0xFFFF;
    c.D[r] = (c.D[r] & 0xFFFF0000) | w;
    c.PC = w == 0xFFFF ? c.PC + 4 : target;
}

template <int M> void op_jmp(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea(c, ea_rows[JMP][0][M], M, r, 4);
    unsigned ext = 2;
    c.PC = ea_address<M, 4>(c, r, ext);
}

// JSR: the return address is pushed first; the target is formed from the registers as
// they then stand, so an A7-based target sees the lowered A7.
template <int M> void op_jsr(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea(c, ea_rows[JSR][0][M], M, r, 4);
    push32(c, c.PC + 2 + ea_ext<M, 4>());
    unsigned ext = 2;
    c.PC = ea_address<M, 4>(c, r, ext);
}

constexpr Handler jmp_table[EA_COUNT] = M68K_MODES1(op_jmp);
constexpr Handler jsr_table[EA_COUNT] = M68K_MODES1(op_jsr);

void op_rts(MC68K& c, uint32_t) {
    if (tracing(c)) [[unlikely]] tr_args(c, row_RTS, 1);
    c.PC = pop32(c);
}

void op_rtr(MC68K& c, uint32_t) {
    if (tracing(c)) [[unlikely]] tr_args(c, row_RTR, 1);
    uint32_t w = rd16(c.A[7]);
    c.SR = uint16_t((c.SR & 0xFF00) | (w & 0xFF));
    c.A[7] += 2;
    c.PC = pop32(c);
}

void op_link(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    uint32_t disp = rd16(c.PC + 2);
    if (tracing(c)) [[unlikely]] tr_args(c, row_LINK, 2, r, disp);
    c.A[7] -= 4;
    wr32(c.A[7], c.A[r]);
    c.A[r] = c.A[7];
    c.A[7] += sext<2>(disp);
    c.PC += 4;
}

void op_unlk(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_args(c, row_UNLK, 1, r);
    c.A[7] = c.A[r];
    c.A[r] = rd32(c.A[7]);
    c.A[7] += 4;
    c.PC += 2;
}

#define CC16(f) {&f<0>, &f<1>, &f<2>, &f<3>, &f<4>, &f<5>, &f<6>, &f<7>, &f<8>, &f<9>, &f<10>, &f<11>, &f<12>, &f<13>, &f<14>, &f<15>}
constexpr Handler bcc_table[16] = CC16(op_bcc);
constexpr Handler dbcc_table[16] = CC16(op_dbcc);

}  // namespace

Handler h_bcc(unsigned cc) { return bcc_table[cc & 15]; }
Handler h_dbcc(unsigned cc) { return dbcc_table[cc & 15]; }
Handler h_jmp(int m) { return jmp_table[m]; }
Handler h_jsr(int m) { return jsr_table[m]; }
Handler h_rts() { return &op_rts; }
Handler h_rtr() { return &op_rtr; }
Handler h_link() { return &op_link; }
Handler h_unlk() { return &op_unlk; }

}  // namespace m68k_core
