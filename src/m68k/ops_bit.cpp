// Bit operations and TAS: BTST, BCHG, BCLR, BSET with a register or an immediate bit
// number, on a data register (bit mod 32) or a memory byte (bit mod 8).
#include "m68k/mc68k_core.h"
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

template <BitOp K, Ea M> inline void bit_on(MC68K& c, unsigned r, uint32_t bitnum, unsigned& ext) {
    if constexpr (M == Ea::Dn) {
        c.D[r] = bit_op<K>(c, c.D[r], bitnum & 31);
    } else if constexpr (M == Ea::Imm) {
        bit_op<K>(c, rd16(c.PC + ext) & 0xFF, bitnum & 7);
        ext += 2;
    } else {
        uint32_t a = ea_address<M, Size::Byte>(c, r, ext);
        uint32_t v = rd8(a);
        uint32_t n = bit_op<K>(c, v, bitnum & 7);
        if constexpr (K != BitOp::Btst) wr8(a, n);
        if constexpr (M == Ea::PostInc) c.A[r] += step<Size::Byte>(r);
    }
}

// Dynamic form: the bit number in Dn (bits 11-9).
template <BitOp K> struct ByRegister {
    template <Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op), n = hi_reg(op);
        unsigned ext = 2;
        bit_on<K, M>(c, r, c.D[n], ext);
        c.PC += ext;
    }
};

// Static form: the bit number in the low byte of the first extension word.
template <BitOp K> struct ByImmediate {
    template <Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op);
        unsigned ext = 4;
        bit_on<K, M>(c, r, rd16(c.PC + 2) & 0xFF, ext);
        c.PC += ext;
    }
};

// TAS: N and Z from the byte, V and C cleared, bit 7 set and written back.
struct Tas {
    template <Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op);
        unsigned ext = 2;
        uint32_t a = dst_address<M, Size::Byte>(c, r, ext);
        uint32_t v = dst_read<M, Size::Byte>(c, r, a);
        flags_nz<Size::Byte>(c, v);
        dst_write<M, Size::Byte>(c, r, a, v | 0x80);
        c.PC += ext;
    }
};

// BTST reads its operand only, so it also takes the PC-relative modes and, with the
// bit number in a register, an immediate byte; BCHG, BCLR and BSET take d16(PC) as well.
constexpr EaSet TESTED = DATA_ALTERABLE | bit(Ea::PcDisp) | bit(Ea::PcIndex);
constexpr EaSet CHANGED = DATA_ALTERABLE | bit(Ea::PcDisp);

constexpr Form FORMS[] = {
//   encoding                    mnemonic size  flags modes           operands                handler
    {enc("0000 rrr1 00mm mmmm"), "BTST", BYTE, 0, DATA,                0, {Arg::Dn, Arg::Ea},  by_ea<ByRegister<BitOp::Btst>>},
    {enc("0000 rrr1 01mm mmmm"), "BCHG", BYTE, 0, CHANGED,             0, {Arg::Dn, Arg::Ea},  by_ea<ByRegister<BitOp::Bchg>>},
    {enc("0000 rrr1 10mm mmmm"), "BCLR", BYTE, 0, CHANGED,             0, {Arg::Dn, Arg::Ea},  by_ea<ByRegister<BitOp::Bclr>>},
    {enc("0000 rrr1 11mm mmmm"), "BSET", BYTE, 0, CHANGED,             0, {Arg::Dn, Arg::Ea},  by_ea<ByRegister<BitOp::Bset>>},
    {enc("0000 1000 00mm mmmm"), "BTST", BYTE, 0, TESTED,              0, {Arg::BitNumber, Arg::Ea}, by_ea<ByImmediate<BitOp::Btst>>},
    {enc("0000 1000 01mm mmmm"), "BCHG", BYTE, 0, CHANGED,             0, {Arg::BitNumber, Arg::Ea}, by_ea<ByImmediate<BitOp::Bchg>>},
    {enc("0000 1000 10mm mmmm"), "BCLR", BYTE, 0, CHANGED,             0, {Arg::BitNumber, Arg::Ea}, by_ea<ByImmediate<BitOp::Bclr>>},
    {enc("0000 1000 11mm mmmm"), "BSET", BYTE, 0, CHANGED,             0, {Arg::BitNumber, Arg::Ea}, by_ea<ByImmediate<BitOp::Bset>>},
    {enc("0100 1010 11mm mmmm"), "TAS",  BYTE, 0, DATA_ALTERABLE,      0, {Arg::Ea},           by_ea<Tas>},
};
constexpr auto BOOK = make_book<FORMS>();

}  // namespace

constinit const Family bit_family{FORMS, std::size(FORMS), BOOK};

}  // namespace mc68k
