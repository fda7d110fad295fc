// Other data movement: CLR, EXT, SWAP, EXG, LEA, PEA, MOVEP.
#include "m68k/mc68k_bodies.h"
#include "m68k/mc68k_decode.h"

namespace mc68k {
namespace {

struct Clear {  // CLR: memory is written without being read
    template <Size S> static uint32_t value(MC68K& c) {
        c.SR = uint16_t((c.SR & ~mc68k_sr::NZVC) | mc68k_sr::Z);
        return 0;
    }
};

// EXT.W: byte to word; EXT.L: word to long.
struct Ext {
    template <Size S> static void run(MC68K& c, uint32_t op) {
        constexpr Size from = S == Size::Long ? Size::Word : Size::Byte;
        uint32_t& d = c.D[lo_reg(op)];
        d = (d & ~mask(S)) | (sext(from, d) & mask(S));
        flags_nz<S>(c, d);
        c.PC += 2;
    }
};

struct Swap {
    static void run(MC68K& c, uint32_t op) {
        uint32_t& d = c.D[lo_reg(op)];
        d = d << 16 | d >> 16;
        flags_nz<Size::Long>(c, d);
        c.PC += 2;
    }
};

// EXG: the register of bits 11-9 (a data register but for Ax,Ay) with that of bits 2-0
// (an address register but for Dx,Dy).
template <Exg K> struct Exchange {
    static void run(MC68K& c, uint32_t op) {
        const unsigned y = lo_reg(op), x = hi_reg(op);
        uint32_t& a = K == Exg::AddrAddr ? c.A[x] : c.D[x];
        uint32_t& b = K == Exg::DataData ? c.D[y] : c.A[y];
        const uint32_t t = a;
        a = b;
        b = t;
        c.PC += 2;
    }
};

struct LoadAddress {  // LEA
    static constexpr Size SIZE = Size::Long;
    static void apply(MC68K& c, uint32_t op, uint32_t a, unsigned ext) {
        c.A[hi_reg(op)] = a;
        c.PC += ext;
    }
};

struct PushAddress {  // PEA: the address is formed from the registers before the push
    static constexpr Size SIZE = Size::Long;
    static void apply(MC68K& c, uint32_t, uint32_t a, unsigned ext) {
        push32(c, a);
        c.PC += ext;
    }
};

// MOVEP: every second byte from d16(Ay), the most significant first.
template <Transfer T> struct Movep {
    template <Size S> static void run(MC68K& c, uint32_t op) {
        const uint32_t disp = rd16(c.PC + 2);
        if (tracing(c)) [[unlikely]] trace(c, op, disp);
        const uint32_t a = c.A[lo_reg(op)] + sext(Size::Word, disp);
        uint32_t& d = c.D[hi_reg(op)];
        constexpr unsigned n = bytes(S);
        if constexpr (T == Transfer::ToRegisters) {
            uint32_t v = 0;
            for (unsigned i = 0; i < n; ++i) v = v << 8 | rd8(a + 2 * i);
            d = (d & ~mask(S)) | v;
        } else {
            for (unsigned i = 0; i < n; ++i) wr8(a + 2 * i, d >> 8 * (n - 1 - i));
        }
        c.PC += 4;
    }
};

constexpr Form FORMS[] = {
//   encoding                    mnemonic  size flags   modes           operands                     handler
    {enc("0100 0010 ssmm mmmm"), "CLR",   BWL,  SUFFIX, DATA_ALTERABLE, 0, {Arg::Ea},                by_size_ea<Modify<Clear>>},
    {enc("0100 1000 1s00 0rrr"), "EXT",   WL6,  SUFFIX, 0,              0, {Arg::DnLo},              by_size<Ext>},
    {enc("0100 1000 0100 0rrr"), "SWAP",  WORD, 0,      0,              0, {Arg::DnLo},              one<Swap>},
    {enc("1100 xxx1 0100 0yyy"), "EXG",   LONG, 0,      0,              0, {Arg::DnLo, Arg::Dn},     one<Exchange<Exg::DataData>>},
    {enc("1100 xxx1 0100 1yyy"), "EXG",   LONG, 0,      0,              0, {Arg::AnLo, Arg::An},     one<Exchange<Exg::AddrAddr>>},
    {enc("1100 xxx1 1000 1yyy"), "EXG",   LONG, 0,      0,              0, {Arg::AnLo, Arg::Dn},     one<Exchange<Exg::DataAddr>>},
    {enc("0100 rrr1 11mm mmmm"), "LEA",   LONG, 0,      CONTROL,        0, {Arg::Ea, Arg::An},       by_ea<Address<LoadAddress>>},
    {enc("0100 1000 01mm mmmm"), "PEA",   LONG, 0,      CONTROL,        0, {Arg::Ea},                by_ea<Address<PushAddress>>},
    {enc("0000 xxx1 0s00 1yyy"), "MOVEP", WL6,  SUFFIX | OWN_LINE, 0, 0, {Arg::DispAnLo, Arg::Dn}, by_size<Movep<Transfer::ToRegisters>>},
    {enc("0000 xxx1 1s00 1yyy"), "MOVEP", WL6,  SUFFIX | OWN_LINE, 0, 0, {Arg::Dn, Arg::DispAnLo}, by_size<Movep<Transfer::ToMemory>>},
};
constexpr auto BOOK = make_book<FORMS>();

}  // namespace

constinit const Family misc_family{FORMS, std::size(FORMS), BOOK};

}  // namespace mc68k
