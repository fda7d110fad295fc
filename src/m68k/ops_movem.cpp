// MOVEM: a register list to or from consecutive words or longs. Mask bit k names D0-D7,
// A0-A7 (k = 0-15); for -(An) the mask is reversed.
#include "host/console.h"
#include "m68k/mc68k_core.h"

namespace m68k_core {
namespace {

// The trace line: head, one piece per set mask bit (bit 15 first), tail.
[[gnu::cold, gnu::noinline]] void trace_movem(const MC68K& c, bool to_mem, int szi, int m, unsigned r) {
    uint32_t mask = rd16(c.PC + 2);
    TraceArgs t;
    t.ext = 4;
    trace_ea(c, t, m, r, szi == SZ_L ? 4 : 2);
    trace_column(c, t.ext / 2);
    if (to_mem) con.print("%s", movem_heads_to_mem[szi == SZ_L]);
    else trace_row(ea_rows[MOVEM_HEAD][szi][m], t.v);
    for (int b = 15; b >= 0; --b)
        if (mask & (1u << b)) con.print("%s", movem_pieces[m == EA_PD][b]);
    if (to_mem) trace_row(ea_rows[MOVEM_TAIL][szi][m], t.v);
    else con.print("\n");
}

template <int SZ, int M> void op_to_mem(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] trace_movem(c, true, SZI<SZ>, M, r);
    uint32_t mask = rd16(c.PC + 2);
    unsigned ext = 4;
    if constexpr (M == EA_PD) {
        uint32_t a = c.A[r];
        for (unsigned k = 0; k < 16; ++k) {
            if (!(mask & (1u << k))) continue;
            a -= SZ;
            wr<SZ>(a, reg16(c, 15 - k));  // every register as it was: An is changed last
        }
        c.A[r] = a;
    } else {
        uint32_t a = ea_address<M, SZ>(c, r, ext);
        for (unsigned k = 0; k < 16; ++k) {
            if (!(mask & (1u << k))) continue;
            wr<SZ>(a, reg16(c, k));
            a += SZ;
        }
    }
    c.PC += ext;
}

template <int SZ, int M> void op_to_reg(MC68K& c, uint32_t op) {
    unsigned r = lo_reg(op);
    if (tracing(c)) [[unlikely]] trace_movem(c, false, SZI<SZ>, M, r);
    uint32_t mask = rd16(c.PC + 2);
    unsigned ext = 4;
    uint32_t a = M == EA_PI ? c.A[r] : ea_address<M, SZ>(c, r, ext);
    for (unsigned k = 0; k < 16; ++k) {
        if (!(mask & (1u << k))) continue;
        reg16(c, k) = sext<SZ>(rd<SZ>(a));
        a += SZ;
    }
    if constexpr (M == EA_PI) c.A[r] = a;
    c.PC += ext;
}

constexpr Handler to_mem_table[2][EA_COUNT] = {M68K_MODES(op_to_mem, 2), M68K_MODES(op_to_mem, 4)};
constexpr Handler to_reg_table[2][EA_COUNT] = {M68K_MODES(op_to_reg, 2), M68K_MODES(op_to_reg, 4)};

}  // namespace

Handler h_movem_to_mem(int sz, int m) { return to_mem_table[sz - 1][m]; }
Handler h_movem_to_reg(int sz, int m) { return to_reg_table[sz - 1][m]; }

}  // namespace m68k_core
