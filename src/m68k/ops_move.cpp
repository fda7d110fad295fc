// MOVE, MOVEA and MOVEQ.
#include "m68k/mc68k_core.h"
#include "m68k/mc68k_decode.h"

namespace mc68k {
namespace {

// MOVE.s <src>,<dst> and MOVEA.s <src>,An (D == An): the source whole, then the
// destination; MOVEA sign-extends a word and leaves the condition codes.
struct Move {
    template <Size S, Ea M, Ea D> static void run(MC68K& c, uint32_t op) {
        with_src<M, S, plain_destination<D>>(c, lo_reg(op), 2, [&c, op](uint32_t v, unsigned ext) {
            const unsigned dr = hi_reg(op);
            if constexpr (D == Ea::An) {
                c.A[dr] = sext(S, v);
                c.PC += ext;
            } else {
                const uint32_t a = dst_address<D, S>(c, dr, ext);
                flags_nz<S>(c, v);
                c.PC += ext;
                dst_write<D, S>(c, dr, a, v);
            }
        });
    }
};

// MOVEQ #d8,Dn (bit 8 is not examined).
struct Moveq {
    static void run(MC68K& c, uint32_t op) {
        unsigned n = hi_reg(op);
        uint32_t v = sext(Size::Byte, op);
        c.D[n] = v;
        flags_nz<Size::Long>(c, v);
        c.PC += 2;
    }
};

// The byte MOVE has no form with an address register: those words run the long forms
// with the same fields, and the lister does not list them.
constexpr Form FORMS[] = {
//   encoding                    mnemonic  size  flags             source       destination
    {enc("0001 rrrm mmMM MRRR"), "MOVE",  BYTE, SUFFIX,            DATA,        DATA_ALTERABLE, {Arg::Ea, Arg::DstEa}, by_move<Move>},
    {enc("0001 rrrm mmMM MRRR"), "MOVE",  LONG, SUFFIX | UNLISTED, bit(Ea::An), DATA_ALTERABLE, {Arg::Ea, Arg::DstEa}, by_move<Move>},
    {enc("0001 rrr0 01MM MRRR"), "MOVEA", LONG, SUFFIX | UNLISTED, ALL,         bit(Ea::An),    {Arg::Ea, Arg::DstEa}, by_move<Move>},
    {enc("0010 rrrm mmMM MRRR"), "MOVE",  LONG, SUFFIX,            ALL,         DATA_ALTERABLE, {Arg::Ea, Arg::DstEa}, by_move<Move>},
    {enc("0010 rrr0 01MM MRRR"), "MOVEA", LONG, SUFFIX,            ALL,         bit(Ea::An),    {Arg::Ea, Arg::DstEa}, by_move<Move>},
    {enc("0011 rrrm mmMM MRRR"), "MOVE",  WORD, SUFFIX,            ALL,         DATA_ALTERABLE, {Arg::Ea, Arg::DstEa}, by_move<Move>},
    {enc("0011 rrr0 01MM MRRR"), "MOVEA", WORD, SUFFIX,            ALL,         bit(Ea::An),    {Arg::Ea, Arg::DstEa}, by_move<Move>},
    {enc("0111 rrrd dddd dddd"), "MOVEQ", LONG, 0,                 0,           0,              {Arg::Data, Arg::Dn},  one<Moveq>},
};
constexpr auto BOOK = make_book<FORMS>();

}  // namespace

constinit const Family move_family{FORMS, std::size(FORMS), BOOK};

}  // namespace mc68k
