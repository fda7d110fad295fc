// Logical operations: AND, OR, EOR, NOT, ANDI, ORI, EORI, and the immediate forms on
// CCR and SR.
#include "m68k/mc68k_bodies.h"
#include "m68k/mc68k_decode.h"

namespace mc68k {
namespace {

// Compile-time choice of the operation: any K other than And or Or gives XOR, which is what Not
// relies on.
template <Logic K> constexpr uint32_t logic(uint32_t d, uint32_t s) {
    if constexpr (K == Logic::And) return d & s;
    else if constexpr (K == Logic::Or) return d | s;
    else return d ^ s;
}

template <Logic K> struct Logical {  // AND, OR, EOR and their I forms: N and Z from the result
    static constexpr bool WRITES = true;
    // Returns the combined value and sets N and Z by size S, so a byte result of 0x80 sets N even
    // though the 32-bit value is positive.
    template <Size S> static uint32_t apply(MC68K& c, uint32_t d, uint32_t s) {
        const uint32_t v = logic<K>(d, s);
        flags_nz<S>(c, v);
        return v;
    }
};

struct Not {
    // NOT is EOR with mask(S), the all-ones value for the size; for example, a byte 0x5A gives
    // 0x5A ^ 0xFF = 0xA5, with N and Z set as for EOR.
    template <Size S> static uint32_t apply(MC68K& c, uint32_t d) { return Logical<Logic::Eor>::apply<S>(c, d, mask(S)); }
};

// ANDI/ORI/EORI #imm,CCR: all eight bits of the byte act on SR bits 0-7.
template <Logic K> struct ToCcr {
    static void run(MC68K& c, uint32_t op) {
        uint32_t imm = rd16(c.PC + 2);
        if (tracing(c)) [[unlikely]] trace(c, op, imm);
        // Only the CCR bits of the immediate take part, so bits 8-15 of the extension word are
        // ignored.
        imm &= mc68k_sr::CCR;
        // For AND, the bits outside CCR are set to one so the system byte of SR survives:
        // immediate 0xFE becomes 0xFFFFFFFE and clears only bit 0. OR and EOR already leave it
        // alone because those bits are zero.
        if constexpr (K == Logic::And) imm |= ~uint32_t(mc68k_sr::CCR);
        // SR is assigned directly rather than through set_sr, because the upper byte cannot change
        // here.
        c.SR = uint16_t(logic<K>(c.SR, imm));
        c.PC += 4;
    }
};

// ANDI/ORI/EORI #imm,SR: privileged; a change of S switches the stacks.
template <Logic K> struct ToSr {
    static void run(MC68K& c, uint32_t op) {
        const uint32_t imm = rd16(c.PC + 2);
        // The check comes before tracing and before any change; on a violation the handler returns
        // with SR and PC untouched here.
        if (privilege_violation(c, op, imm)) return;
        if (tracing(c)) [[unlikely]] trace(c, op, imm);
        // All 16 bits of the immediate apply.
        c.set_sr(uint16_t(logic<K>(c.SR, imm)));
        c.PC += 4;
    }
};

using AND = Logical<Logic::And>;
using OR = Logical<Logic::Or>;
using EOR = Logical<Logic::Eor>;

// AND and OR into memory take only memory-alterable modes, because their Dn destinations are the
// first encoding. The CCR and SR rows use mode field 0x3C, which the ANDI, ORI and EORI rows
// exclude.
constexpr Form FORMS[] = {
//   encoding                    mnemonic size flags       modes             operands                 handler
    {enc("1100 rrr0 ssmm mmmm"), "AND",  BWL,  SUFFIX,     DATA,             0, {Arg::Ea, Arg::Dn},   by_size_ea<IntoDn<AND>>},
    {enc("1100 rrr1 ssmm mmmm"), "AND",  BWL,  SUFFIX,     MEMORY_ALTERABLE, 0, {Arg::Dn, Arg::Ea},   by_size_ea<Combine<FromDn, AND>>},
    {enc("1000 rrr0 ssmm mmmm"), "OR",   BWL,  SUFFIX,     DATA,             0, {Arg::Ea, Arg::Dn},   by_size_ea<IntoDn<OR>>},
    {enc("1000 rrr1 ssmm mmmm"), "OR",   BWL,  SUFFIX,     MEMORY_ALTERABLE, 0, {Arg::Dn, Arg::Ea},   by_size_ea<Combine<FromDn, OR>>},
    {enc("1011 rrr1 ssmm mmmm"), "EOR",  BWL,  SUFFIX,     DATA_ALTERABLE,   0, {Arg::Dn, Arg::Ea},   by_size_ea<Combine<FromDn, EOR>>},
    {enc("0000 0010 ssmm mmmm"), "ANDI", BWL,  SUFFIX,     DATA_ALTERABLE,   0, {Arg::Imm, Arg::Ea},  by_size_ea<Combine<FromImmediate, AND>>},
    {enc("0000 0000 ssmm mmmm"), "ORI",  BWL,  SUFFIX,     DATA_ALTERABLE,   0, {Arg::Imm, Arg::Ea},  by_size_ea<Combine<FromImmediate, OR>>},
    {enc("0000 1010 ssmm mmmm"), "EORI", BWL,  SUFFIX,     DATA_ALTERABLE,   0, {Arg::Imm, Arg::Ea},  by_size_ea<Combine<FromImmediate, EOR>>},
    {enc("0000 0010 0011 1100"), "ANDI", BYTE, OWN_LINE,   0,                0, {Arg::Imm, Arg::Ccr}, one<ToCcr<Logic::And>>},
    {enc("0000 0000 0011 1100"), "ORI",  BYTE, OWN_LINE,   0,                0, {Arg::Imm, Arg::Ccr}, one<ToCcr<Logic::Or>>},
    {enc("0000 1010 0011 1100"), "EORI", BYTE, OWN_LINE,   0,                0, {Arg::Imm, Arg::Ccr}, one<ToCcr<Logic::Eor>>},
    {enc("0000 0010 0111 1100"), "ANDI", WORD, PRIVILEGED, 0,                0, {Arg::Imm, Arg::Sr},  one<ToSr<Logic::And>>},
    {enc("0000 0000 0111 1100"), "ORI",  WORD, PRIVILEGED, 0,                0, {Arg::Imm, Arg::Sr},  one<ToSr<Logic::Or>>},
    {enc("0000 1010 0111 1100"), "EORI", WORD, PRIVILEGED, 0,                0, {Arg::Imm, Arg::Sr},  one<ToSr<Logic::Eor>>},
    {enc("0100 0110 ssmm mmmm"), "NOT",  BWL,  SUFFIX,     DATA_ALTERABLE,   0, {Arg::Ea},            by_size_ea<Modify<Not>>},
};
constexpr auto BOOK = make_book<FORMS>();

}  // namespace

constinit const Family logic_family{FORMS, std::size(FORMS), BOOK};

}  // namespace mc68k
