// Addition, subtraction, negation, compare and test: ADD, ADDA, ADDX, ADDI, ADDQ, SUB,
// SUBA, SUBX, SUBI, SUBQ, NEG, NEGX, CMP, CMPA, CMPI, CMPM, TST.
#include "m68k/mc68k_bodies.h"
#include "m68k/mc68k_decode.h"

namespace mc68k {
namespace {

namespace sr = mc68k_sr;

// The condition codes of an addition or subtraction worked on the operands moved to the
// top of a 32-bit word (`high_*`), where the host's carry and signed overflow are the
// 68000's at every size.
template <Arith K> [[gnu::always_inline]] inline uint32_t high_arith(uint32_t high_d, uint32_t high_s, bool& carry,
                                                                     bool& overflow) {
    uint32_t r;
    int32_t signed_r;
    if constexpr (K == Arith::Add) {
        carry = __builtin_add_overflow(high_d, high_s, &r);
        overflow = __builtin_add_overflow(int32_t(high_d), int32_t(high_s), &signed_r);
    } else {
        carry = __builtin_sub_overflow(high_d, high_s, &r);
        overflow = __builtin_sub_overflow(int32_t(high_d), int32_t(high_s), &signed_r);
    }
    return r;
}

// N Z V C of a result at the top of a word, in their SR bits.
[[gnu::always_inline]] inline uint32_t nzvc(uint32_t high_r, bool carry, bool overflow) {
    return nz_high(high_r) | uint32_t(overflow) << 1 | uint32_t(carry);
}

// D + S or D - S, with the condition codes: C and X the carry or borrow out of the size,
// V the signed overflow, N and Z from the result.
template <Arith K, Size S> [[gnu::always_inline]] inline uint32_t arith(MC68K& c, uint32_t d, uint32_t s) {
    bool carry, overflow;
    const uint32_t r = high_arith<K>(d << TO_TOP<S>, s << TO_TOP<S>, carry, overflow);
    c.SR = uint16_t((c.SR & ~sr::XNZVC) | nzvc(r, carry, overflow) | uint32_t(carry) << 4);
    return r >> TO_TOP<S>;
}

// The extended forms (ADDX, SUBX, NEGX): with X in, and Z cleared on a non-zero result,
// otherwise kept.
template <Arith K, Size S>
[[gnu::always_inline]] inline uint32_t arith_extended(MC68K& c, uint32_t d, uint32_t s, uint32_t x) {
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
    if (r == 0 && (c.SR & sr::Z)) f |= sr::Z;
    c.SR = f;
    return r;
}

// Compare: as subtraction, X untouched, nothing written.
template <Size S> [[gnu::always_inline]] inline void compare(MC68K& c, uint32_t d, uint32_t s) {
    bool carry, overflow;
    const uint32_t r = high_arith<Arith::Sub>(d << TO_TOP<S>, s << TO_TOP<S>, carry, overflow);
    c.SR = uint16_t((c.SR & ~sr::NZVC) | nzvc(r, carry, overflow));
}

inline uint32_t xbit(const MC68K& c) { return (c.SR & sr::X) ? 1 : 0; }

// ---- operations ----

template <Arith K> struct Arithmetic {  // ADD, SUB and their I and Q forms
    static constexpr bool WRITES = true;
    template <Size S> static uint32_t apply(MC68K& c, uint32_t d, uint32_t s) { return arith<K, S>(c, d, s); }
};

struct Compare {  // CMP, CMPI
    static constexpr bool WRITES = false;
    template <Size S> static uint32_t apply(MC68K& c, uint32_t d, uint32_t s) {
        compare<S>(c, d, s);
        return d;
    }
};

template <Arith K> struct Extended {  // ADDX, SUBX: with X, Z only cleared
    static constexpr bool WRITES = true;
    template <Size S> static uint32_t apply(MC68K& c, uint32_t d, uint32_t s) {
        return arith_extended<K, S>(c, d, s, xbit(c));
    }
};

template <bool EXTENDED> struct Negate {  // NEG, NEGX: 0 - operand (- X)
    template <Size S> static uint32_t apply(MC68K& c, uint32_t d) {
        if constexpr (EXTENDED) return arith_extended<Arith::Sub, S>(c, 0, d, xbit(c));
        else return arith<Arith::Sub, S>(c, 0, d);
    }
};

// ADDA, SUBA: 32 bits, a word source sign-extended, no condition codes.
template <Arith K> struct ToAn {
    static constexpr bool PRIVILEGED = false;
    template <Size S> static void apply(MC68K& c, uint32_t op, uint32_t v) {
        uint32_t& a = c.A[hi_reg(op)];
        a = K == Arith::Sub ? a - sext(S, v) : a + sext(S, v);
    }
};

struct CompareAn {  // CMPA: always on 32 bits
    static constexpr bool PRIVILEGED = false;
    template <Size S> static void apply(MC68K& c, uint32_t op, uint32_t v) {
        compare<Size::Long>(c, c.A[hi_reg(op)], sext(S, v));
    }
};

struct Test {  // TST
    static constexpr bool PRIVILEGED = false;
    template <Size S> static void apply(MC68K& c, uint32_t, uint32_t v) { flags_nz<S>(c, v); }
};

// ---- handlers of their own ----

// ADDQ/SUBQ #q,An: all 32 bits and no condition codes.
template <Arith K> struct QuickToAn {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        const uint32_t q = quick(op);
        uint32_t& a = c.A[lo_reg(op)];
        a = K == Arith::Sub ? a - q : a + q;
        c.PC += 2;
    }
};


using ADD = Arithmetic<Arith::Add>;
using SUB = Arithmetic<Arith::Sub>;
constexpr EaSet AN = bit(Ea::An);

// ADD and SUB have the same forms: each ADD line is followed by its SUB line.
constexpr Form FORMS[] = {
//   encoding                    mnemonic size flags   modes             operands                          handler
    {enc("1101 rrr0 00mm mmmm"), "ADD",  BYTE, SUFFIX, DATA,             0, {Arg::Ea, Arg::Dn},             by_size_ea<IntoDn<ADD>>},
    {enc("1001 rrr0 00mm mmmm"), "SUB",  BYTE, SUFFIX, DATA,             0, {Arg::Ea, Arg::Dn},             by_size_ea<IntoDn<SUB>>},
    {enc("1101 rrr0 ssmm mmmm"), "ADD",  WL,   SUFFIX, ALL,              0, {Arg::Ea, Arg::Dn},             by_size_ea<IntoDn<ADD>>},
    {enc("1001 rrr0 ssmm mmmm"), "SUB",  WL,   SUFFIX, ALL,              0, {Arg::Ea, Arg::Dn},             by_size_ea<IntoDn<SUB>>},
    {enc("1101 rrr1 ssmm mmmm"), "ADD",  BWL,  SUFFIX, MEMORY_ALTERABLE, 0, {Arg::Dn, Arg::Ea},             by_size_ea<Combine<FromDn, ADD>>},
    {enc("1001 rrr1 ssmm mmmm"), "SUB",  BWL,  SUFFIX, MEMORY_ALTERABLE, 0, {Arg::Dn, Arg::Ea},             by_size_ea<Combine<FromDn, SUB>>},
    {enc("1101 rrr0 11mm mmmm"), "ADDA", WORD, SUFFIX, ALL,              0, {Arg::Ea, Arg::An},             by_size_ea<Use<ToAn<Arith::Add>>>},
    {enc("1001 rrr0 11mm mmmm"), "SUBA", WORD, SUFFIX, ALL,              0, {Arg::Ea, Arg::An},             by_size_ea<Use<ToAn<Arith::Sub>>>},
    {enc("1101 rrr1 11mm mmmm"), "ADDA", LONG, SUFFIX, ALL,              0, {Arg::Ea, Arg::An},             by_size_ea<Use<ToAn<Arith::Add>>>},
    {enc("1001 rrr1 11mm mmmm"), "SUBA", LONG, SUFFIX, ALL,              0, {Arg::Ea, Arg::An},             by_size_ea<Use<ToAn<Arith::Sub>>>},
    {enc("1101 rrr1 ss00 0rrr"), "ADDX", BWL,  SUFFIX, 0,                0, {Arg::DnLo, Arg::Dn},           by_size<Pair<Extended<Arith::Add>, Ea::Dn>>},
    {enc("1001 rrr1 ss00 0rrr"), "SUBX", BWL,  SUFFIX, 0,                0, {Arg::DnLo, Arg::Dn},           by_size<Pair<Extended<Arith::Sub>, Ea::Dn>>},
    {enc("1101 rrr1 ss00 1rrr"), "ADDX", BWL,  SUFFIX, 0,                0, {Arg::PreDecLo, Arg::PreDecHi}, by_size<Pair<Extended<Arith::Add>, Ea::PreDec>>},
    {enc("1001 rrr1 ss00 1rrr"), "SUBX", BWL,  SUFFIX, 0,                0, {Arg::PreDecLo, Arg::PreDecHi}, by_size<Pair<Extended<Arith::Sub>, Ea::PreDec>>},
    {enc("0000 0110 ssmm mmmm"), "ADDI", BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Imm, Arg::Ea},            by_size_ea<Combine<FromImmediate, ADD>>},
    {enc("0000 0100 ssmm mmmm"), "SUBI", BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Imm, Arg::Ea},            by_size_ea<Combine<FromImmediate, SUB>>},
    {enc("0101 qqq0 ssmm mmmm"), "ADDQ", BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Quick, Arg::Ea},          by_size_ea<Combine<FromQuick, ADD>>},
    {enc("0101 qqq1 ssmm mmmm"), "SUBQ", BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Quick, Arg::Ea},          by_size_ea<Combine<FromQuick, SUB>>},
    {enc("0101 qqq0 ssmm mmmm"), "ADDQ", WL,   SUFFIX, AN,               0, {Arg::Quick, Arg::Ea},          by_size_ea<QuickToAn<Arith::Add>>},
    {enc("0101 qqq1 ssmm mmmm"), "SUBQ", WL,   SUFFIX, AN,               0, {Arg::Quick, Arg::Ea},          by_size_ea<QuickToAn<Arith::Sub>>},
    {enc("0100 0100 ssmm mmmm"), "NEG",  BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Ea},                      by_size_ea<Modify<Negate<false>>>},
    {enc("0100 0000 ssmm mmmm"), "NEGX", BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Ea},                      by_size_ea<Modify<Negate<true>>>},
    {enc("1011 rrr0 00mm mmmm"), "CMP",  BYTE, SUFFIX, DATA,             0, {Arg::Ea, Arg::Dn},             by_size_ea<IntoDn<Compare>>},
    {enc("1011 rrr0 ssmm mmmm"), "CMP",  WL,   SUFFIX, ALL,              0, {Arg::Ea, Arg::Dn},             by_size_ea<IntoDn<Compare>>},
    {enc("1011 rrr0 11mm mmmm"), "CMPA", WORD, SUFFIX, ALL,              0, {Arg::Ea, Arg::An},             by_size_ea<Use<CompareAn>>},
    {enc("1011 rrr1 11mm mmmm"), "CMPA", LONG, SUFFIX, ALL,              0, {Arg::Ea, Arg::An},             by_size_ea<Use<CompareAn>>},
    {enc("1011 rrr1 ss00 1rrr"), "CMPM", BWL,  SUFFIX, 0,                0, {Arg::PostIncLo, Arg::PostIncHi}, by_size<Pair<Compare, Ea::PostInc>>},
    {enc("0000 1100 ssmm mmmm"), "CMPI", BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Imm, Arg::Ea},            by_size_ea<Combine<FromImmediate, Compare>>},
    {enc("0100 1010 ssmm mmmm"), "TST",  BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Ea},                      by_size_ea<Use<Test>>},
};
constexpr auto BOOK = make_book<FORMS>();

}  // namespace

constinit const Family arith_family{FORMS, std::size(FORMS), BOOK};

}  // namespace mc68k
