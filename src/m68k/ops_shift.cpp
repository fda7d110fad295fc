// Shifts and rotates: ASL, ASR, LSL, LSR, ROL, ROR, ROXL, ROXR on registers (count 1-8
// or a register count 0-63) and on memory words (one bit).
#include "m68k/mc68k_bodies.h"
#include "m68k/mc68k_decode.h"

namespace mc68k {
namespace {

namespace sr = mc68k_sr;

// ROXL and ROXR as single-bit steps through X on the operand at its size, so that no
// count ever becomes a host shift of the operand's width.
template <Dir D, Size S> inline uint32_t rotate_extended(uint32_t v, unsigned count, bool& x) {
    for (unsigned i = 0; i < count; ++i) {
        bool out;
        if constexpr (D == Dir::Left) {
            out = v & msb(S);
            v = ((v << 1) | uint32_t(x)) & mask(S);
        } else {
            out = v & 1;
            v = (v >> 1) | (x ? msb(S) : 0);
        }
        x = out;
    }
    return v;
}

// The shift of v (its size's bits, the rest 0) by count (0-63) with the condition codes.
// C is the last bit shifted out (for a count of 0: X for ROXL and ROXR, else 0); X takes
// it too, except for ROL and ROR and for a count of 0; V (ASL) is set when the sign changed at any step on the way,
// that is when the bits shifted through the top were not all alike.
template <Shift T, Dir D, Size S, CountFrom K = CountFrom::Register>
inline uint32_t shift(MC68K& c, uint32_t v, unsigned count) {
    constexpr unsigned BITS = 8 * bytes(S);
    if constexpr (K == CountFrom::Opcode)
        if (count - 1 > 7) __builtin_unreachable();  // 1-8: the compiler may drop the other cases
    bool x = c.SR & sr::X;
    bool carry = false, overflow = false;
    uint32_t r = v;
    if constexpr (T == Shift::Rox) {
        r = rotate_extended<D, S>(v, count, x);
        carry = x;
    } else if (count != 0) {
        if constexpr (T == Shift::Ro) {
            const unsigned k = count & (BITS - 1);
            if (k) r = D == Dir::Left ? ((v << k) | (v >> (BITS - k))) & mask(S) : ((v >> k) | (v << (BITS - k))) & mask(S);
            carry = D == Dir::Left ? (r & 1) : (r & msb(S)) != 0;
        } else if constexpr (D == Dir::Left) {
            r = count < BITS ? (v << count) & mask(S) : 0;
            carry = count <= BITS && (v >> (BITS - count) & 1);
            if constexpr (T == Shift::As) {
                if (count >= BITS) {
                    overflow = v != 0;
                } else {
                    const uint64_t top = v >> (BITS - 1 - count);  // the count + 1 bits that pass the sign
                    overflow = top != 0 && top != (uint64_t(1) << (count + 1)) - 1;
                }
            }
            x = carry;
        } else {
            const bool negative = T == Shift::As && (v & msb(S));
            if (count >= BITS) {
                r = negative ? mask(S) : 0;
                carry = T == Shift::As ? negative : count == BITS && (v & msb(S));
            } else {
                r = T == Shift::As ? uint32_t(int32_t(sext(S, v)) >> count) & mask(S) : v >> count;
                carry = (T == Shift::As ? uint32_t(int32_t(sext(S, v)) >> (count - 1)) : v >> (count - 1)) & 1;
            }
            x = carry;
        }
    }
    uint16_t f = c.SR & ~sr::XNZVC;
    if (x) f |= sr::X;
    if (carry) f |= sr::C;
    if (overflow) f |= sr::V;
    if (r & msb(S)) f |= sr::N;
    if (r == 0) f |= sr::Z;
    c.SR = f;
    return r;
}

// Register form: the count is bits 11-9 (0 meaning 8), or that data register mod 64.
template <Shift T, Dir D, CountFrom K> struct ShiftRegister {
    template <Size S> static void run(MC68K& c, uint32_t op) {
        unsigned r = lo_reg(op), k = hi_reg(op);
        unsigned count = K == CountFrom::Register ? (c.D[k] & 63) : quick(op);
        uint32_t v = shift<T, D, S, K>(c, c.D[r] & mask(S), count);
        c.D[r] = (c.D[r] & ~mask(S)) | v;
        c.PC += 2;
    }
};

// Memory form: one bit of a word.
template <Shift T, Dir D> struct ShiftMemory {
    static constexpr Size SIZE = Size::Word;
    template <Size S> static uint32_t apply(MC68K& c, uint32_t v) { return shift<T, D, S>(c, v, 1); }
};

constexpr Shift AS = Shift::As, LS = Shift::Ls, ROX = Shift::Rox, RO = Shift::Ro;
constexpr Dir R = Dir::Right, L = Dir::Left;
constexpr CountFrom Q = CountFrom::Opcode, DN = CountFrom::Register;

// Register forms: bits 4-3 the kind, bit 5 the count's source, bit 8 the direction.
constexpr Form FORMS[] = {
//   encoding                    mnemonic size flags   modes             operands                handler
    {enc("1110 ccc0 ss00 0rrr"), "ASR",  BWL,  SUFFIX, 0,                0, {Arg::Count, Arg::DnLo}, by_size<ShiftRegister<AS, R, Q>>},
    {enc("1110 ccc1 ss00 0rrr"), "ASL",  BWL,  SUFFIX, 0,                0, {Arg::Count, Arg::DnLo}, by_size<ShiftRegister<AS, L, Q>>},
    {enc("1110 ccc0 ss00 1rrr"), "LSR",  BWL,  SUFFIX, 0,                0, {Arg::Count, Arg::DnLo}, by_size<ShiftRegister<LS, R, Q>>},
    {enc("1110 ccc1 ss00 1rrr"), "LSL",  BWL,  SUFFIX, 0,                0, {Arg::Count, Arg::DnLo}, by_size<ShiftRegister<LS, L, Q>>},
    {enc("1110 ccc0 ss01 0rrr"), "ROXR", BWL,  SUFFIX, 0,                0, {Arg::Count, Arg::DnLo}, by_size<ShiftRegister<ROX, R, Q>>},
    {enc("1110 ccc1 ss01 0rrr"), "ROXL", BWL,  SUFFIX, 0,                0, {Arg::Count, Arg::DnLo}, by_size<ShiftRegister<ROX, L, Q>>},
    {enc("1110 ccc0 ss01 1rrr"), "ROR",  BWL,  SUFFIX, 0,                0, {Arg::Count, Arg::DnLo}, by_size<ShiftRegister<RO, R, Q>>},
    {enc("1110 ccc1 ss01 1rrr"), "ROL",  BWL,  SUFFIX, 0,                0, {Arg::Count, Arg::DnLo}, by_size<ShiftRegister<RO, L, Q>>},
    {enc("1110 ddd0 ss10 0rrr"), "ASR",  BWL,  SUFFIX, 0,                0, {Arg::Dn, Arg::DnLo},    by_size<ShiftRegister<AS, R, DN>>},
    {enc("1110 ddd1 ss10 0rrr"), "ASL",  BWL,  SUFFIX, 0,                0, {Arg::Dn, Arg::DnLo},    by_size<ShiftRegister<AS, L, DN>>},
    {enc("1110 ddd0 ss10 1rrr"), "LSR",  BWL,  SUFFIX, 0,                0, {Arg::Dn, Arg::DnLo},    by_size<ShiftRegister<LS, R, DN>>},
    {enc("1110 ddd1 ss10 1rrr"), "LSL",  BWL,  SUFFIX, 0,                0, {Arg::Dn, Arg::DnLo},    by_size<ShiftRegister<LS, L, DN>>},
    {enc("1110 ddd0 ss11 0rrr"), "ROXR", BWL,  SUFFIX, 0,                0, {Arg::Dn, Arg::DnLo},    by_size<ShiftRegister<ROX, R, DN>>},
    {enc("1110 ddd1 ss11 0rrr"), "ROXL", BWL,  SUFFIX, 0,                0, {Arg::Dn, Arg::DnLo},    by_size<ShiftRegister<ROX, L, DN>>},
    {enc("1110 ddd0 ss11 1rrr"), "ROR",  BWL,  SUFFIX, 0,                0, {Arg::Dn, Arg::DnLo},    by_size<ShiftRegister<RO, R, DN>>},
    {enc("1110 ddd1 ss11 1rrr"), "ROL",  BWL,  SUFFIX, 0,                0, {Arg::Dn, Arg::DnLo},    by_size<ShiftRegister<RO, L, DN>>},
    {enc("1110 0000 11mm mmmm"), "ASR",  WORD, SUFFIX, MEMORY_ALTERABLE, 0, {Arg::Ea},               by_ea<Modify<ShiftMemory<AS, R>>>},
    {enc("1110 0001 11mm mmmm"), "ASL",  WORD, SUFFIX, MEMORY_ALTERABLE, 0, {Arg::Ea},               by_ea<Modify<ShiftMemory<AS, L>>>},
    {enc("1110 0010 11mm mmmm"), "LSR",  WORD, SUFFIX, MEMORY_ALTERABLE, 0, {Arg::Ea},               by_ea<Modify<ShiftMemory<LS, R>>>},
    {enc("1110 0011 11mm mmmm"), "LSL",  WORD, SUFFIX, MEMORY_ALTERABLE, 0, {Arg::Ea},               by_ea<Modify<ShiftMemory<LS, L>>>},
    {enc("1110 0100 11mm mmmm"), "ROXR", WORD, SUFFIX, MEMORY_ALTERABLE, 0, {Arg::Ea},               by_ea<Modify<ShiftMemory<ROX, R>>>},
    {enc("1110 0101 11mm mmmm"), "ROXL", WORD, SUFFIX, MEMORY_ALTERABLE, 0, {Arg::Ea},               by_ea<Modify<ShiftMemory<ROX, L>>>},
    {enc("1110 0110 11mm mmmm"), "ROR",  WORD, SUFFIX, MEMORY_ALTERABLE, 0, {Arg::Ea},               by_ea<Modify<ShiftMemory<RO, R>>>},
    {enc("1110 0111 11mm mmmm"), "ROL",  WORD, SUFFIX, MEMORY_ALTERABLE, 0, {Arg::Ea},               by_ea<Modify<ShiftMemory<RO, L>>>},
};
constexpr auto BOOK = make_book<FORMS>();

}  // namespace

constinit const Family shift_family{FORMS, std::size(FORMS), BOOK};

}  // namespace mc68k
