// Bit operations and TAS: BTST, BCHG, BCLR, BSET with a register or an immediate bit
// number, on a data register (bit mod 32) or a memory byte (bit mod 8).
#include "m68k/mc68k_core.h"

namespace m68k_core {
namespace {

// Tests bit b of v into Z and returns the operand as the operation leaves it.
template <int OP> inline uint32_t bit_op(MC68K& c, uint32_t v, unsigned b) {
    uint32_t m = 1u << b;
    c.SR = uint16_t((c.SR & ~F_Z) | ((v & m) ? 0 : F_Z));
    if constexpr (OP == 1) return v ^ m;
    else if constexpr (OP == 2) return v & ~m;
    else if constexpr (OP == 3) return v | m;
    else return v;
}

template <int OP, int M> inline void bit_on(MC68K& c, unsigned r, uint32_t bitnum, unsigned& ext) {
    if constexpr (M == EA_DN) {
        c.D[r] = bit_op<OP>(c, c.D[r], bitnum & 31);
    } else if constexpr (M == EA_IMM) {
        bit_op<OP>(c, rd16(c.PC + ext) & 0xFF, bitnum & 7);
        ext += 2;
    } else {
        uint32_t a = ea_address<M, 1>(c, r, ext);
        uint32_t v = rd8(a);
        uint32_t n = bit_op<OP>(c, v, bitnum & 7);
        if constexpr (OP != 0) wr8(a, n);
        if constexpr (M == EA_PI) c.A[r] += step<1>(r);
    }
}

// Dynamic form: the bit number in Dn (bits 11-9).
template <int OP, int M> void op_reg(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op), n = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_reg_ea(c, ea_rows[BTST_R + OP][0][M], n, M, r, 1);
    unsigned ext = 2;
    bit_on<OP, M>(c, r, c.D[n], ext);
    c.PC += ext;
}

// Static form: the bit number in the low byte of the first extension word.
template <int OP, int M> void op_imm(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_imm_ea(c, ea_rows[BTST_I + OP][0][M], 1, M, r, 1);
    unsigned ext = 4;
    bit_on<OP, M>(c, r, rd16(c.PC + 2) & 0xFF, ext);
    c.PC += ext;
}

// TAS: N and Z from the byte, V and C cleared, bit 7 set and written back.
template <int M> void op_tas(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea(c, ea_rows[TAS][0][M], M, r, 1);
    unsigned ext = 2;
    uint32_t a = dst_address<M, 1>(c, r, ext);
    uint32_t v = dst_read<M, 1>(c, r, a);
    flags_nz<1>(c, v);
    dst_write<M, 1>(c, r, a, v | 0x80);
    c.PC += ext;
}

constexpr Handler reg_table[4][EA_COUNT] = {M68K_MODES(op_reg, 0), M68K_MODES(op_reg, 1), M68K_MODES(op_reg, 2),
                                            M68K_MODES(op_reg, 3)};
constexpr Handler imm_table[4][EA_COUNT] = {M68K_MODES(op_imm, 0), M68K_MODES(op_imm, 1), M68K_MODES(op_imm, 2),
                                            M68K_MODES(op_imm, 3)};
constexpr Handler tas_table[EA_COUNT] = M68K_MODES1(op_tas);

}  // namespace

Handler h_bit_reg(int op, int m) { return reg_table[op][m]; }
Handler h_bit_imm(int op, int m) { return imm_table[op][m]; }
Handler h_tas(int m) { return tas_table[m]; }

}  // namespace m68k_core
