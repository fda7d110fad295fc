// Logical operations: AND, OR, EOR, NOT, ANDI, ORI, EORI, and the immediate forms on
// CCR and SR.
#include "m68k/mc68k_core.h"
#include "m68k/mc68k_decode.h"

namespace mc68k {
namespace {

template <Logic K> constexpr uint32_t logic(uint32_t d, uint32_t s) {
    if constexpr (K == Logic::And) return d & s;
    else if constexpr (K == Logic::Or) return d | s;
    else return d ^ s;
}

// AND/OR <ea>,Dn
template <Logic K> struct ToD {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op), n = hi_reg(op);
        unsigned ext = 2;
        uint32_t v = logic<K>(c.D[n] & mask(S), read_src<M, S>(c, r, ext));
        flags_nz<S>(c, v);
        c.D[n] = (c.D[n] & ~mask(S)) | v;
        c.PC += ext;
    }
};

// The result of a destination and a source into the destination, N and Z set.
template <Logic K, Ea M, Size S> inline void to_destination(MC68K& c, unsigned r, unsigned& ext, uint32_t s) {
    uint32_t a = dst_address<M, S>(c, r, ext);
    uint32_t v = logic<K>(dst_read<M, S>(c, r, a), s);
    flags_nz<S>(c, v);
    dst_write<M, S>(c, r, a, v);
}

// AND/OR/EOR Dn,<ea>
template <Logic K> struct ToEa {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op), n = hi_reg(op);
        unsigned ext = 2;
        to_destination<K, M, S>(c, r, ext, c.D[n] & mask(S));
        c.PC += ext;
    }
};

// ANDI/ORI/EORI #imm,<ea>
template <Logic K> struct Imm {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op);
        unsigned ext = 2;
        uint32_t s = read_src<Ea::Imm, S>(c, 0, ext);
        to_destination<K, M, S>(c, r, ext, s);
        c.PC += ext;
    }
};

struct Not {
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        if (tracing(c)) [[unlikely]] trace(c, op);
        unsigned r = lo_reg(op);
        unsigned ext = 2;
        to_destination<Logic::Eor, M, S>(c, r, ext, mask(S));
        c.PC += ext;
    }
};

// ANDI/ORI/EORI #imm,CCR: all eight bits of the byte act on SR bits 0-7.
template <Logic K> struct ToCcr {
    static void run(MC68K& c, uint32_t op) {
        uint32_t imm = rd16(c.PC + 2);
        if (tracing(c)) [[unlikely]] trace(c, op, imm);
        imm &= mc68k_sr::CCR;
        if constexpr (K == Logic::And) imm |= ~uint32_t(mc68k_sr::CCR);
        c.SR = uint16_t(logic<K>(c.SR, imm));
        c.PC += 4;
    }
};

// ANDI/ORI/EORI #imm,SR: privileged; a change of S switches the stacks.
template <Logic K> struct ToSr {
    static void run(MC68K& c, uint32_t op) {
        uint32_t imm = rd16(c.PC + 2);
        if (privilege_violation(c, op, imm)) return;
        if (tracing(c)) [[unlikely]] trace(c, op, imm);
        c.set_sr(uint16_t(logic<K>(c.SR, imm)));
        c.PC += 4;
    }
};

constexpr Logic AND = Logic::And, OR = Logic::Or, EOR = Logic::Eor;
constexpr uint8_t PRIV = PRIVILEGED;

constexpr Form FORMS[] = {
//   encoding                    mnemonic size flags   modes             operands                handler
    {enc("1100 rrr0 ssmm mmmm"), "AND",  BWL,  SUFFIX, DATA,             0, {Arg::Ea, Arg::Dn},  by_size_ea<ToD<AND>>},
    {enc("1100 rrr1 ssmm mmmm"), "AND",  BWL,  SUFFIX, MEMORY_ALTERABLE, 0, {Arg::Dn, Arg::Ea},  by_size_ea<ToEa<AND>>},
    {enc("1000 rrr0 ssmm mmmm"), "OR",   BWL,  SUFFIX, DATA,             0, {Arg::Ea, Arg::Dn},  by_size_ea<ToD<OR>>},
    {enc("1000 rrr1 ssmm mmmm"), "OR",   BWL,  SUFFIX, MEMORY_ALTERABLE, 0, {Arg::Dn, Arg::Ea},  by_size_ea<ToEa<OR>>},
    {enc("1011 rrr1 ssmm mmmm"), "EOR",  BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Dn, Arg::Ea},  by_size_ea<ToEa<EOR>>},
    {enc("0000 0010 ssmm mmmm"), "ANDI", BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Imm, Arg::Ea}, by_size_ea<Imm<AND>>},
    {enc("0000 0000 ssmm mmmm"), "ORI",  BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Imm, Arg::Ea}, by_size_ea<Imm<OR>>},
    {enc("0000 1010 ssmm mmmm"), "EORI", BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Imm, Arg::Ea}, by_size_ea<Imm<EOR>>},
    {enc("0000 0010 0011 1100"), "ANDI", BYTE, 0,      0,                0, {Arg::Imm, Arg::Ccr}, one<ToCcr<AND>>},
    {enc("0000 0000 0011 1100"), "ORI",  BYTE, 0,      0,                0, {Arg::Imm, Arg::Ccr}, one<ToCcr<OR>>},
    {enc("0000 1010 0011 1100"), "EORI", BYTE, 0,      0,                0, {Arg::Imm, Arg::Ccr}, one<ToCcr<EOR>>},
    {enc("0000 0010 0111 1100"), "ANDI", WORD, PRIV,   0,                0, {Arg::Imm, Arg::Sr},  one<ToSr<AND>>},
    {enc("0000 0000 0111 1100"), "ORI",  WORD, PRIV,   0,                0, {Arg::Imm, Arg::Sr},  one<ToSr<OR>>},
    {enc("0000 1010 0111 1100"), "EORI", WORD, PRIV,   0,                0, {Arg::Imm, Arg::Sr},  one<ToSr<EOR>>},
    {enc("0100 0110 ssmm mmmm"), "NOT",  BWL,  SUFFIX, DATA_ALTERABLE,   0, {Arg::Ea},           by_size_ea<Not>},
};
constexpr auto BOOK = make_book<FORMS>();

}  // namespace

constinit const Family logic_family{FORMS, std::size(FORMS), BOOK};

}  // namespace mc68k
