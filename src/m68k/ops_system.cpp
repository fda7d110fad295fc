// Privileged and exception instructions: TRAP, TRAPV, RTE, RESET, STOP, NOP, MOVE USP
// and the status-register moves. A privileged instruction in user state prints its
// user-state line whatever the trace switch says and takes the privilege violation.
#include "m68k/mc68k_core.h"

namespace m68k_core {
namespace {

inline bool user_state(const MC68K& c) { return !(c.SR & 0x2000); }

void op_trap(MC68K& c, uint32_t op) {
    unsigned n = op & 15;
    if (tracing(c)) [[unlikely]] tr_args(c, row_TRAP, 1, n);
    c.exception(32 + n, c.PC + 2);
}

void op_trapv(MC68K& c, uint32_t) {
    if (tracing(c)) [[unlikely]] tr_args(c, row_TRAPV, 1);
    if (c.SR & F_V) c.exception(7, c.PC + 2);
    else c.PC += 2;
}

void op_rte(MC68K& c, uint32_t) {
    if (user_state(c)) {
        tr_user(c, user_RTE, 1);
        c.exception(8, c.PC);
        return;
    }
    if (tracing(c)) [[unlikely]] tr_args(c, row_RTE, 1);
    uint16_t sr = uint16_t(rd16(c.A[7]));
    c.A[7] += 2;
    uint32_t pc = pop32(c);
    c.set_sr(sr);
    c.PC = pc;
}

void op_reset(MC68K& c, uint32_t) {
    if (user_state(c)) {
        tr_user(c, user_RESET, 1);
        c.exception(8, c.PC);
        return;
    }
    if (tracing(c)) [[unlikely]] tr_args(c, row_RESET, 1);
    c.PC += 2;
}

// STOP: SR is loaded and execution goes on at once; there is no stopped state.
void op_stop(MC68K& c, uint32_t) {
    uint32_t imm = rd16(c.PC + 2);
    if (user_state(c)) {
        tr_user(c, user_STOP, 2, imm);
        c.exception(8, c.PC);
        return;
    }
    if (tracing(c)) [[unlikely]] tr_args(c, row_STOP, 2, imm);
    c.set_sr(uint16_t(imm));
    c.PC += 4;
}

void op_nop(MC68K& c, uint32_t) {
    if (tracing(c)) [[unlikely]] tr_args(c, row_NOP, 1);
    c.PC += 2;
}

template <int TO_USP> void op_usp(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (user_state(c)) {
        tr_user(c, TO_USP ? user_MOVE_TO_USP : user_MOVE_FROM_USP, 1, r);
        c.exception(8, c.PC);
        return;
    }
    if (tracing(c)) [[unlikely]] tr_args(c, TO_USP ? row_MOVE_TO_USP : row_MOVE_FROM_USP, 1, r);
    if constexpr (TO_USP) c.USP = c.A[r];
    else c.A[r] = c.USP;
    c.PC += 2;
}

template <int M> void op_from_sr(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea(c, ea_rows[MOVE_FROM_SR][0][M], M, r, 2);
    unsigned ext = 2;
    uint32_t a = dst_address<M, 2>(c, r, ext);
    dst_write<M, 2>(c, r, a, c.SR);
    c.PC += ext;
}

template <int M> void op_to_ccr(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea(c, ea_rows[MOVE_TO_CCR][0][M], M, r, 2);
    unsigned ext = 2;
    uint32_t v = read_src<M, 2>(c, r, ext);
    c.SR = uint16_t((c.SR & 0xFF00) | (v & 0xFF));
    c.PC += ext;
}

// MOVE <ea>,SR: a (A7)+ source is read and A7 raised before the stack switch.
template <int M> void op_to_sr(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (user_state(c)) {
        tr_user_ea(c, user_MOVE_TO_SR[M], M, r, 2);
        c.exception(8, c.PC);
        return;
    }
    if (tracing(c)) [[unlikely]] tr_ea(c, ea_rows[MOVE_TO_SR][0][M], M, r, 2);
    unsigned ext = 2;
    uint32_t v = read_src<M, 2>(c, r, ext);
    c.set_sr(uint16_t(v));
    c.PC += ext;
}

constexpr Handler from_sr_table[EA_COUNT] = M68K_MODES1(op_from_sr);
constexpr Handler to_ccr_table[EA_COUNT] = M68K_MODES1(op_to_ccr);
constexpr Handler to_sr_table[EA_COUNT] = M68K_MODES1(op_to_sr);

}  // namespace

Handler h_trap() { return &op_trap; }
Handler h_trapv() { return &op_trapv; }
Handler h_rte() { return &op_rte; }
Handler h_reset() { return &op_reset; }
Handler h_stop() { return &op_stop; }
Handler h_nop() { return &op_nop; }
Handler h_move_usp(int to_usp) { return to_usp ? &op_usp<1> : &op_usp<0>; }
Handler h_move_from_sr(int m) { return from_sr_table[m]; }
Handler h_move_to_ccr(int m) { return to_ccr_table[m]; }
Handler h_move_to_sr(int m) { return to_sr_table[m]; }

}  // namespace m68k_core
