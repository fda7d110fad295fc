// Addition, subtraction, negation, compare and test: ADD, ADDA, ADDX, ADDI, ADDQ, SUB,
// SUBA, SUBX, SUBI, SUBQ, NEG, NEGX, CMP, CMPA, CMPI, CMPM, TST.
#include "m68k/mc68k_core.h"
#include "m68k/mc68k_decode.h"

namespace mc68k {
namespace {

namespace sr = mc68k_sr;

// D + S (+ X) or D - S (- X), with the condition codes. C and X are the carry or borrow
// out of the size, V the signed overflow, N and Z from the result; the extended forms
// clear Z on a non-zero result and otherwise keep it.
template <Arith K, Size S>
[[gnu::always_inline]] inline uint32_t arith(MC68K& c, uint32_t d, uint32_t s, uint32_t x = 0, bool extended = false) {
    uint32_t r;
    bool carry, overflow;
    if constexpr (K == Arith::Add) {
        uint64_t full = uint64_t(d) + s + x;
        r = uint32_t(full) & mask(S);
        carry = full > mask(S);
        overflow = ~(d ^ s) & (d ^ r) & msb(S);
    } else {
        r = (d - s - x) & mask(S);
        carry = uint64_t(s) + x > d;
        overflow = (d ^ s) & (d ^ r) & msb(S);
    }
    uint16_t f = c.SR & ~sr::XNZVC;
    if (carry) f |= sr::C | sr::X;
    if (overflow) f |= sr::V;
    if (r & msb(S)) f |= sr::N;
    if (extended ? (r == 0 && (c.SR & sr::Z)) : r == 0) f |= sr::Z;
    c.SR = f;
    return r;
}

// Compare: as subtraction, X untouched, nothing written.
template <Size S> [[gnu::always_inline]] inline void compare(MC68K& c, uint32_t d, uint32_t s) {
    uint32_t r = (d - s) & mask(S);
    uint16_t f = c.SR & ~sr::NZVC;
    if (s > d) f |= sr::C;
    if ((d ^ s) & (d ^ r) & msb(S)) f |= sr::V;
    if (r & msb(S)) f |= sr::N;
    if (r == 0) f |= sr::Z;
    c.SR = f;
}

inline uint32_t xbit(const MC68K& c) { return (c.SR & sr::X) ? 1 : 0; }

// A read-modify-write of a destination: its address, the old value, the new one.
template <Ea M, Size S, class F> inline void modify(MC68K& c, unsigned r, unsigned& ext, F f) {
    uint32_t a = dst_address<M, S>(c, r, ext);
    dst_write<M, S>(c, r, a, f(dst_read<M, S>(c, r, a)));
}

// ADD/SUB <ea>,Dn
template <Arith K> struct ToD {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op), n = hi_reg(op);
        unsigned ext = 2;
        uint32_t s = read_src<M, S>(c, r, ext);
        uint32_t v = arith<K, S>(c, c.D[n] & mask(S), s);
        c.D[n] = (c.D[n] & ~mask(S)) | v;
        c.PC += ext;
    }
};

// ADD/SUB Dn,<ea>
template <Arith K> struct ToEa {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op), n = hi_reg(op);
        unsigned ext = 2;
        uint32_t s = c.D[n] & mask(S);
        modify<M, S>(c, r, ext, [&](uint32_t d) { return arith<K, S>(c, d, s); });
        c.PC += ext;
    }
};

// ADDA/SUBA <ea>,An: 32 bits, a word source sign-extended, no condition codes.
template <Arith K> struct ToA {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op), n = hi_reg(op);
        unsigned ext = 2;
        uint32_t s = sext(S, read_src<M, S>(c, r, ext));
        c.A[n] = K == Arith::Sub ? c.A[n] - s : c.A[n] + s;
        c.PC += ext;
    }
};

// ADDX/SUBX Dy,Dx
template <Arith K> struct XReg {
    template <Size S> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned y = lo_reg(op), x = hi_reg(op);
        uint32_t s = c.D[y] & mask(S), d = c.D[x] & mask(S);
        uint32_t v = arith<K, S>(c, d, s, xbit(c), true);
        c.D[x] = (c.D[x] & ~mask(S)) | v;
        c.PC += 2;
    }
};

// ADDX/SUBX -(Ay),-(Ax)
template <Arith K> struct XMem {
    template <Size S> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned y = lo_reg(op), x = hi_reg(op);
        uint32_t xb = xbit(c);
        c.A[y] -= step<S>(y);
        uint32_t s = rd<S>(c.A[y]);
        c.A[x] -= step<S>(x);
        uint32_t d = rd<S>(c.A[x]);
        wr<S>(c.A[x], arith<K, S>(c, d, s, xb, true));
        c.PC += 2;
    }
};

// ADDI/SUBI #imm,<ea>: the immediate first, the destination's words after it.
template <Arith K> struct Imm {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op);
        unsigned ext = 2;
        uint32_t s = read_src<Ea::Imm, S>(c, 0, ext);
        modify<M, S>(c, r, ext, [&](uint32_t d) { return arith<K, S>(c, d, s); });
        c.PC += ext;
    }
};

// ADDQ/SUBQ #q,<ea>: q 1-8; to an address register all 32 bits and no condition codes.
template <Arith K> struct Quick {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op);
        uint32_t q = hi_reg(op);
        if (q == 0) q = 8;
        if constexpr (M == Ea::An) {
            c.A[r] = K == Arith::Sub ? c.A[r] - q : c.A[r] + q;
            c.PC += 2;
        } else {
            unsigned ext = 2;
            modify<M, S>(c, r, ext, [&](uint32_t d) { return arith<K, S>(c, d, q); });
            c.PC += ext;
        }
    }
};

// NEG/NEGX <ea>: 0 - operand (- X).
template <bool EXTENDED> struct Neg {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op);
        unsigned ext = 2;
        modify<M, S>(c, r, ext, [&](uint32_t s) {
            return arith<Arith::Sub, S>(c, 0, s, EXTENDED ? xbit(c) : 0, EXTENDED);
        });
        c.PC += ext;
    }
};

// CMP <ea>,Dn
struct Cmp {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op), n = hi_reg(op);
        unsigned ext = 2;
        uint32_t s = read_src<M, S>(c, r, ext);
        compare<S>(c, c.D[n] & mask(S), s);
        c.PC += ext;
    }
};

// CMPA <ea>,An: always on 32 bits.
struct Cmpa {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op), n = hi_reg(op);
        unsigned ext = 2;
        uint32_t s = sext(S, read_src<M, S>(c, r, ext));
        compare<Size::Long>(c, c.A[n], s);
        c.PC += ext;
    }
};

// CMPI #imm,<ea>
struct Cmpi {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op);
        unsigned ext = 2;
        uint32_t s = read_src<Ea::Imm, S>(c, 0, ext);
        uint32_t d = read_src<M, S>(c, r, ext);
        compare<S>(c, d, s);
        c.PC += ext;
    }
};

// CMPM (Ay)+,(Ax)+
struct Cmpm {
    template <Size S> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned y = lo_reg(op), x = hi_reg(op);
        uint32_t s = rd<S>(c.A[y]);
        c.A[y] += step<S>(y);
        uint32_t d = rd<S>(c.A[x]);
        c.A[x] += step<S>(x);
        compare<S>(c, d, s);
        c.PC += 2;
    }
};

// TST <ea>
struct Tst {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op);
        unsigned ext = 2;
        flags_nz<S>(c, read_src<M, S>(c, r, ext));
        c.PC += ext;
    }
};

constexpr Arith ADD = Arith::Add, SUB = Arith::Sub;
constexpr EaSet ALTERABLE = DATA_ALTERABLE | bit(Ea::An);

constexpr Form FORMS[] = {
//   encoding                    mnemonic size flags   modes             operands                          handler
    {enc("1101 rrr0 00mm mmmm"), "ADD",  BYTE, SUFFIX, DATA,             0, {Arg::Ea, Arg::Dn},             by_size_ea<ToD<ADD>>},
    {enc("1101 rrr0 ssmm mmmm"), "ADD",  WL,   SUFFIX, ALL,              0, {Arg::Ea, Arg::Dn},             by_size_ea<ToD<ADD>>},
    {enc("1101 rrr1 ssmm mmmm"), "ADD",  BWL,  SUFFIX, MEMORY_ALTERABLE, 0, {Arg::Dn, Arg::Ea},             by_size_ea<ToEa<ADD>>},
    {enc("1101 rrr0 11mm mmmm"), "ADDA", WORD, SUFFIX, ALL,              0, {Arg::Ea, Arg::An},             by_size_ea<ToA<ADD>>},
    {enc("1101 rrr1 11mm mmmm"), "ADDA", LONG, SUFFIX, ALL,              0, {Arg::Ea, Arg::An},             by_size_ea<ToA<ADD>>},
    {enc("1101 rrr1 ss00 0rrr"), "ADDX", BWL,  SUFFIX, 0,                0, {Arg::DnLo, Arg::Dn},           by_size<XReg<ADD>>},
    {enc("1101 rrr1 ss00 1rrr"), "ADDX", BWL,  SUFFIX, 0,                0, {Arg::PreDecLo, Arg::PreDecHi}, by_size<XMem<ADD>>},
    {enc("0000 0110 ssmm mmmm"), "ADDI", BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Imm, Arg::Ea},            by_size_ea<Imm<ADD>>},
    {enc("0101 qqq0 00mm mmmm"), "ADDQ", BYTE, SUFFIX, DATA_ALTERABLE,   0, {Arg::Quick, Arg::Ea},          by_size_ea<Quick<ADD>>},
    {enc("0101 qqq0 ssmm mmmm"), "ADDQ", WL,   SUFFIX, ALTERABLE,        0, {Arg::Quick, Arg::Ea},          by_size_ea<Quick<ADD>>},
    {enc("1001 rrr0 00mm mmmm"), "SUB",  BYTE, SUFFIX, DATA,             0, {Arg::Ea, Arg::Dn},             by_size_ea<ToD<SUB>>},
    {enc("1001 rrr0 ssmm mmmm"), "SUB",  WL,   SUFFIX, ALL,              0, {Arg::Ea, Arg::Dn},             by_size_ea<ToD<SUB>>},
    {enc("1001 rrr1 ssmm mmmm"), "SUB",  BWL,  SUFFIX, MEMORY_ALTERABLE, 0, {Arg::Dn, Arg::Ea},             by_size_ea<ToEa<SUB>>},
    {enc("1001 rrr0 11mm mmmm"), "SUBA", WORD, SUFFIX, ALL,              0, {Arg::Ea, Arg::An},             by_size_ea<ToA<SUB>>},
    {enc("1001 rrr1 11mm mmmm"), "SUBA", LONG, SUFFIX, ALL,              0, {Arg::Ea, Arg::An},             by_size_ea<ToA<SUB>>},
    {enc("1001 rrr1 ss00 0rrr"), "SUBX", BWL,  SUFFIX, 0,                0, {Arg::DnLo, Arg::Dn},           by_size<XReg<SUB>>},
    {enc("1001 rrr1 ss00 1rrr"), "SUBX", BWL,  SUFFIX, 0,                0, {Arg::PreDecLo, Arg::PreDecHi}, by_size<XMem<SUB>>},
    {enc("0000 0100 ssmm mmmm"), "SUBI", BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Imm, Arg::Ea},            by_size_ea<Imm<SUB>>},
    {enc("0101 qqq1 00mm mmmm"), "SUBQ", BYTE, SUFFIX, DATA_ALTERABLE,   0, {Arg::Quick, Arg::Ea},          by_size_ea<Quick<SUB>>},
    {enc("0101 qqq1 ssmm mmmm"), "SUBQ", WL,   SUFFIX, ALTERABLE,        0, {Arg::Quick, Arg::Ea},          by_size_ea<Quick<SUB>>},
    {enc("0100 0100 ssmm mmmm"), "NEG",  BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Ea},                      by_size_ea<Neg<false>>},
    {enc("0100 0000 ssmm mmmm"), "NEGX", BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Ea},                      by_size_ea<Neg<true>>},
    {enc("1011 rrr0 00mm mmmm"), "CMP",  BYTE, SUFFIX, DATA,             0, {Arg::Ea, Arg::Dn},             by_size_ea<Cmp>},
    {enc("1011 rrr0 ssmm mmmm"), "CMP",  WL,   SUFFIX, ALL,              0, {Arg::Ea, Arg::Dn},             by_size_ea<Cmp>},
    {enc("1011 rrr0 11mm mmmm"), "CMPA", WORD, SUFFIX, ALL,              0, {Arg::Ea, Arg::An},             by_size_ea<Cmpa>},
    {enc("1011 rrr1 11mm mmmm"), "CMPA", LONG, SUFFIX, ALL,              0, {Arg::Ea, Arg::An},             by_size_ea<Cmpa>},
    {enc("1011 rrr1 ss00 1rrr"), "CMPM", BWL,  SUFFIX, 0,                0, {Arg::PostIncLo, Arg::PostIncHi}, by_size<Cmpm>},
    {enc("0000 1100 ssmm mmmm"), "CMPI", BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Imm, Arg::Ea},            by_size_ea<Cmpi>},
    {enc("0100 1010 ssmm mmmm"), "TST",  BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Ea},                      by_size_ea<Tst>},
};
constexpr auto BOOK = make_book<FORMS>();

}  // namespace

constinit const Family arith_family{FORMS, std::size(FORMS), BOOK};

}  // namespace mc68k
