// Logical operations: AND, OR, EOR, NOT, ANDI, ORI, EORI, and the immediate forms on
// CCR and SR.
#include "m68k/mc68k_core.h"

namespace m68k_core {
namespace {

// Operation by kind: 0 AND, 1 OR, 2 EOR.
template <int K> inline uint32_t logic(uint32_t d, uint32_t s) {
    if constexpr (K == 0) return d & s;
    else if constexpr (K == 1) return d | s;
    else return d ^ s;
}

// AND/OR <ea>,Dn
template <int K, int SZ, int M> void op_to_d(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op), n = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea_reg(c, ea_rows[K ? OR_TO_D : AND_TO_D][SZI<SZ>][M], M, r, SZ, n);
    unsigned ext = 2;
    uint32_t v = logic<K>(c.D[n] & MASK<SZ>, read_src<M, SZ>(c, r, ext));
    flags_nz<SZ>(c, v);
    c.D[n] = (c.D[n] & ~MASK<SZ>) | v;
    c.PC += ext;
}

// AND/OR/EOR Dn,<ea>
template <int K, int SZ, int M> void op_to_ea(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op), n = hi_reg(op);
    if (tracing(c)) [[unlikely]]
        tr_reg_ea(c, ea_rows[K == 0 ? AND_TO_EA : K == 1 ? OR_TO_EA : EOR][SZI<SZ>][M], n, M, r, SZ);
    unsigned ext = 2;
    uint32_t a = dst_address<M, SZ>(c, r, ext);
    uint32_t v = logic<K>(dst_read<M, SZ>(c, r, a), c.D[n] & MASK<SZ>);
    flags_nz<SZ>(c, v);
    dst_write<M, SZ>(c, r, a, v);
    c.PC += ext;
}

// ANDI/ORI/EORI #imm,<ea>; the immediate's kind here: 0 ORI, 1 ANDI, 2 EORI.
template <int IK, int SZ, int M> void op_i(MC68K& c, uint32_t op) {
    constexpr int K = IK == 0 ? 1 : IK == 1 ? 0 : 2;
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_imm_ea(c, ea_rows[IK == 0 ? ORI : IK == 1 ? ANDI : EORI][SZI<SZ>][M], SZ, M, r, SZ);
    unsigned ext = 2;
    uint32_t s = read_src<EA_IMM, SZ>(c, 0, ext);
    uint32_t a = dst_address<M, SZ>(c, r, ext);
    uint32_t v = logic<K>(dst_read<M, SZ>(c, r, a), s);
    flags_nz<SZ>(c, v);
    dst_write<M, SZ>(c, r, a, v);
    c.PC += ext;
}

template <int SZ, int M> void op_not(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] tr_ea(c, ea_rows[NOT][SZI<SZ>][M], M, r, SZ);
    unsigned ext = 2;
    uint32_t a = dst_address<M, SZ>(c, r, ext);
    uint32_t v = ~dst_read<M, SZ>(c, r, a) & MASK<SZ>;
    flags_nz<SZ>(c, v);
    dst_write<M, SZ>(c, r, a, v);
    c.PC += ext;
}

// ORI/ANDI/EORI #imm,CCR: all eight bits of the byte act on SR bits 0-7.
template <int IK> void op_ccr(MC68K& c, uint32_t) {
    uint32_t imm = rd16(c.PC + 2) & 0xFF;
    if (tracing(c)) [[unlikely]] tr_args(c, ccr_sr_rows[IK][0], 2, imm);
    if constexpr (IK == 0) c.SR = uint16_t(c.SR | imm);
    else if constexpr (IK == 1) c.SR = uint16_t(c.SR & (0xFF00 | imm));
    else c.SR = uint16_t(c.SR ^ imm);
    c.PC += 4;
}

// ORI/ANDI/EORI #imm,SR: privileged; a change of S switches the stacks.
template <int IK> void op_sr(MC68K& c, uint32_t) {
    uint32_t imm = rd16(c.PC + 2);
    if (!(c.SR & 0x2000)) {
        tr_user(c, user_ccr_sr[IK], 2, imm);
        c.exception(8, c.PC);
        return;
    }
    if (tracing(c)) [[unlikely]] tr_args(c, ccr_sr_rows[IK][1], 2, imm);
    uint16_t v = IK == 0 ? uint16_t(c.SR | imm) : IK == 1 ? uint16_t(c.SR & imm) : uint16_t(c.SR ^ imm);
    c.set_sr(v);
    c.PC += 4;
}

#define BY_SIZE(f, K) {M68K_MODES(f, K, 1), M68K_MODES(f, K, 2), M68K_MODES(f, K, 4)}
constexpr Handler to_d_table[2][3][EA_COUNT] = {BY_SIZE(op_to_d, 0), BY_SIZE(op_to_d, 1)};
constexpr Handler to_ea_table[3][3][EA_COUNT] = {BY_SIZE(op_to_ea, 0), BY_SIZE(op_to_ea, 1), BY_SIZE(op_to_ea, 2)};
constexpr Handler i_table[3][3][EA_COUNT] = {BY_SIZE(op_i, 0), BY_SIZE(op_i, 1), BY_SIZE(op_i, 2)};
constexpr Handler not_table[3][EA_COUNT] = {M68K_MODES(op_not, 1), M68K_MODES(op_not, 2), M68K_MODES(op_not, 4)};
constexpr Handler ccr_sr_table[3][2] = {{&op_ccr<0>, &op_sr<0>}, {&op_ccr<1>, &op_sr<1>}, {&op_ccr<2>, &op_sr<2>}};

}  // namespace

Handler h_logic_to_d(int kind, int sz, int m) { return to_d_table[kind][sz][m]; }
Handler h_logic_to_ea(int kind, int sz, int m) { return to_ea_table[kind][sz][m]; }
Handler h_logic_i(int kind, int sz, int m) { return i_table[kind][sz][m]; }
Handler h_not(int sz, int m) { return not_table[sz][m]; }
Handler h_logic_ccr_sr(int kind, int sr) { return ccr_sr_table[kind][sr]; }

}  // namespace m68k_core
