// Bit operations and TAS: BTST, BCHG, BCLR, BSET with a register or an immediate bit
// number, on a data register (bit mod 32) or a memory byte (bit mod 8).
#include "m68k/mc68k_bodies.h"
#include "m68k/mc68k_decode.h"

namespace mc68k {
namespace {

// Tests bit b of v into Z and returns the operand as the operation leaves it.
template <BitOp K> inline uint32_t bit_op(MC68K& c, uint32_t v, unsigned b) {
    uint32_t m = 1u << b;
    c.SR = uint16_t((c.SR & ~mc68k_sr::Z) | ((v & m) ? 0 : mc68k_sr::Z));
    if constexpr (K == BitOp::Bchg) return v ^ m;
    else if constexpr (K == BitOp::Bclr) return v & ~m;
    else if constexpr (K == BitOp::Bset) return v | m;
    else return v;
}

// The bit number: in Dn (bits 11-9), or in the low byte of the first extension word.
struct NumberInDn {
    static constexpr unsigned FIRST_EXT = 2;
    static uint32_t number(const MC68K& c, uint32_t op) { return c.D[hi_reg(op)]; }
};
struct NumberInWord {
    static constexpr unsigned FIRST_EXT = 4;
    static uint32_t number(const MC68K& c, uint32_t) { return rd16(c.PC + 2) & 0xFF; }
};

template <class Number, BitOp K> struct Bit {
    template <Ea M> static void run(MC68K& c, uint32_t op) {
        const unsigned r = lo_reg(op);
        const uint32_t b = Number::number(c, op);
        unsigned ext = Number::FIRST_EXT;
        if constexpr (M == Ea::Dn) {
            c.D[r] = bit_op<K>(c, c.D[r], b & 31);
        } else if constexpr (M == Ea::Imm) {
            bit_op<K>(c, rd16(c.PC + ext) & 0xFF, b & 7);
            ext += 2;
        } else {
            uint32_t a = ea_address<M, Size::Byte>(c, r, ext);
            uint32_t n = bit_op<K>(c, rd8(a), b & 7);
            if constexpr (K != BitOp::Btst) wr8(a, n);
            if constexpr (M == Ea::PostInc) c.A[r] += step<Size::Byte>(r);
        }
        c.PC += ext;
    }
};

// TAS: N and Z from the byte, V and C cleared, bit 7 set and written back.
struct TestAndSet {
    static constexpr Size SIZE = Size::Byte;
    template <Size S> static uint32_t apply(MC68K& c, uint32_t v) {
        flags_nz<S>(c, v);
        return v | 0x80;
    }
};

// BTST reads its operand only, so it also takes the PC-relative modes and, with the
// bit number in a register, an immediate byte; BCHG, BCLR and BSET take d16(PC) as well.
constexpr EaSet TESTED = DATA_ALTERABLE | bit(Ea::PcDisp) | bit(Ea::PcIndex);
constexpr EaSet CHANGED = DATA_ALTERABLE | bit(Ea::PcDisp);

constexpr Form FORMS[] = {
//   encoding                    mnemonic size flags modes           operands                     handler
    {enc("0000 rrr1 00mm mmmm"), "BTST", BYTE, 0,    DATA,           0, {Arg::Dn, Arg::Ea},        by_ea<Bit<NumberInDn, BitOp::Btst>>},
    {enc("0000 rrr1 01mm mmmm"), "BCHG", BYTE, 0,    CHANGED,        0, {Arg::Dn, Arg::Ea},        by_ea<Bit<NumberInDn, BitOp::Bchg>>},
    {enc("0000 rrr1 10mm mmmm"), "BCLR", BYTE, 0,    CHANGED,        0, {Arg::Dn, Arg::Ea},        by_ea<Bit<NumberInDn, BitOp::Bclr>>},
    {enc("0000 rrr1 11mm mmmm"), "BSET", BYTE, 0,    CHANGED,        0, {Arg::Dn, Arg::Ea},        by_ea<Bit<NumberInDn, BitOp::Bset>>},
    {enc("0000 1000 00mm mmmm"), "BTST", BYTE, 0,    TESTED,         0, {Arg::BitNumber, Arg::Ea}, by_ea<Bit<NumberInWord, BitOp::Btst>>},
    {enc("0000 1000 01mm mmmm"), "BCHG", BYTE, 0,    CHANGED,        0, {Arg::BitNumber, Arg::Ea}, by_ea<Bit<NumberInWord, BitOp::Bchg>>},
    {enc("0000 1000 10mm mmmm"), "BCLR", BYTE, 0,    CHANGED,        0, {Arg::BitNumber, Arg::Ea}, by_ea<Bit<NumberInWord, BitOp::Bclr>>},
    {enc("0000 1000 11mm mmmm"), "BSET", BYTE, 0,    CHANGED,        0, {Arg::BitNumber, Arg::Ea}, by_ea<Bit<NumberInWord, BitOp::Bset>>},
    {enc("0100 1010 11mm mmmm"), "TAS",  BYTE, 0,    DATA_ALTERABLE, 0, {Arg::Ea},                 by_ea<Modify<TestAndSet>>},
};
constexpr auto BOOK = make_book<FORMS>();

}  // namespace

constinit const Family bit_family{FORMS, std::size(FORMS), BOOK};

}  // namespace mc68k
