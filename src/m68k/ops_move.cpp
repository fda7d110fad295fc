// MOVE, MOVEA and MOVEQ.
#include "m68k/mc68k_core.h"

namespace m68k_core {
namespace {

// MOVE.s <src>,<dst> and MOVEA.s <src>,An (DM == EA_AN).
template <int SZ, int SM, int DM> void op_move(MC68K& c, uint32_t op) {
    unsigned sr = lo_reg(op), dr = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_move(c, move_rows[SZI<SZ>][SM][DM], SM, sr, DM, dr, SZ);
    unsigned ext = 2;
    uint32_t v = read_src<SM, SZ>(c, sr, ext);
    if constexpr (DM == EA_AN) {
        c.A[dr] = sext<SZ>(v);
    } else {
        uint32_t a = dst_address<DM, SZ>(c, dr, ext);
        dst_write<DM, SZ>(c, dr, a, v);
        flags_nz<SZ>(c, v);
    }
    c.PC += ext;
}

#define MOVE_ROW(SZ, SM) M68K_MODES(op_move, SZ, SM)
#define MOVE_SIZE(SZ)                                                                                     \
    {                                                                                                     \
        MOVE_ROW(SZ, 0), MOVE_ROW(SZ, 1), MOVE_ROW(SZ, 2), MOVE_ROW(SZ, 3), MOVE_ROW(SZ, 4),              \
            MOVE_ROW(SZ, 5), MOVE_ROW(SZ, 6), MOVE_ROW(SZ, 7), MOVE_ROW(SZ, 8), MOVE_ROW(SZ, 9),          \
            MOVE_ROW(SZ, 10), MOVE_ROW(SZ, 11)                                                            \
    }
constexpr Handler move_table[3][EA_COUNT][EA_COUNT] = {MOVE_SIZE(1), MOVE_SIZE(2), MOVE_SIZE(4)};

// MOVEQ #d8,Dn (bit 8 is not examined).
void op_moveq(MC68K& c, uint32_t op) {
    unsigned n = hi_reg(op);
    if (tracing(c)) [[unlikely]] tr_args(c, row_MOVEQ, 1, op & 0xFF, n);
    uint32_t v = sext<1>(op);
    c.D[n] = v;
    flags_nz<4>(c, v);
    c.PC += 2;
}

}  // namespace

Handler h_move(int sz, int sm, int dm) { return move_table[sz][sm][dm]; }
Handler h_moveq() { return &op_moveq; }

}  // namespace m68k_core
