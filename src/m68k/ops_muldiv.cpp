// Multiply, divide and bound check: MULU, MULS, DIVU, DIVS, CHK.
#include <cstdint>

#include "m68k/mc68k_bodies.h"
#include "m68k/mc68k_decode.h"

namespace mc68k {
namespace {

namespace sr = mc68k_sr;

// A word source with the data register of bits 11-9.
struct WordOperation {
    static constexpr Size SIZE = Size::Word;
    static constexpr bool PRIVILEGED = false;
};

template <Sign K> struct Multiply : WordOperation {
    template <Size S> static void apply(MC68K& c, uint32_t op, uint32_t s) {
        uint32_t& d = c.D[hi_reg(op)];
        if constexpr (K == Sign::Signed) d = uint32_t(int32_t(int16_t(d)) * int32_t(int16_t(s)));
        else d = (d & 0xFFFF) * s;
        flags_nz<Size::Long>(c, d);
    }
};

// DIVU/DIVS: a quotient that does not fit sets V and leaves Dn. A zero divisor leaves
// Dn and SR as they are.
template <Sign K> struct Divide : WordOperation {
    template <Size S> static void apply(MC68K& c, uint32_t op, uint32_t s) {
        if (s == 0) return;
        uint32_t& d = c.D[hi_reg(op)];
        c.SR &= uint16_t(~sr::NZVC);
        if constexpr (K == Sign::Signed) {
            int64_t dividend = int32_t(d), divisor = int16_t(s);
            int64_t q = dividend / divisor, rem = dividend % divisor;
            if (q < -32768 || q > 32767) {
                c.SR |= sr::V;
                return;
            }
            d = (uint32_t(rem) & 0xFFFF) << 16 | (uint32_t(q) & 0xFFFF);
            if (q == 0) c.SR |= sr::Z;
            if (q < 0) c.SR |= sr::N;
        } else {
            uint32_t q = d / s, rem = d % s;
            if (q > 0xFFFF) {
                c.SR |= sr::V;
                return;
            }
            d = rem << 16 | q;
            if (q == 0) c.SR |= sr::Z;
            if (q & 0x8000) c.SR |= sr::N;
        }
    }
};

// Steps over a source without reading it: its extension words and the -(An) or (An)+ step.
template <Ea M> inline void skip_src(MC68K& c, unsigned r, unsigned& ext) {
    if constexpr (M == Ea::Imm) ext += 2;
    else if constexpr (is_memory<M>) {
        ea_address<M, Size::Word>(c, r, ext);
        if constexpr (M == Ea::PostInc) c.A[r] += 2;
    }
}

// CHK <ea>,Dn: Dn's low word against 0 and the bound; outside, the CHK exception with
// the following instruction as return address.
struct Chk {
    template <Ea M> static void run(MC68K& c, uint32_t op) {
        const unsigned r = lo_reg(op);
        unsigned ext = 2;
        const int32_t v = int16_t(c.D[hi_reg(op)]);
        if (v < 0) {
            skip_src<M>(c, r, ext);
            c.SR |= sr::N;
            c.PC += ext;
            c.i_chk();
            return;
        }
        const int32_t bound = int16_t(read_src<M, Size::Word>(c, r, ext));
        c.PC += ext;
        if (v > bound) {
            c.SR &= uint16_t(~sr::N);
            c.i_chk();
        }
    }
};

constexpr Form FORMS[] = {
//   encoding                    mnemonic size flags modes operands             handler
    {enc("1100 rrr0 11mm mmmm"), "MULU", WORD, 0,    DATA, 0, {Arg::Ea, Arg::Dn}, by_ea<Use<Multiply<Sign::Unsigned>>>},
    {enc("1100 rrr1 11mm mmmm"), "MULS", WORD, 0,    DATA, 0, {Arg::Ea, Arg::Dn}, by_ea<Use<Multiply<Sign::Signed>>>},
    {enc("1000 rrr0 11mm mmmm"), "DIVU", WORD, 0,    DATA, 0, {Arg::Ea, Arg::Dn}, by_ea<Use<Divide<Sign::Unsigned>>>},
    {enc("1000 rrr1 11mm mmmm"), "DIVS", WORD, 0,    DATA, 0, {Arg::Ea, Arg::Dn}, by_ea<Use<Divide<Sign::Signed>>>},
    {enc("0100 rrr1 10mm mmmm"), "CHK",  WORD, 0,    DATA, 0, {Arg::Ea, Arg::Dn}, by_ea<Chk>},
};
constexpr auto BOOK = make_book<FORMS>();

}  // namespace

constinit const Family muldiv_family{FORMS, std::size(FORMS), BOOK};

}  // namespace mc68k
