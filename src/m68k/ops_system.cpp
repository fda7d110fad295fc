// Privileged and exception instructions: TRAP, TRAPV, RTE, RESET, STOP, NOP, MOVE USP
// and the status-register moves. A privileged instruction in user state prints its
// user-state line whatever the trace switch says and takes the privilege violation.
#include "m68k/mc68k_bodies.h"
#include "m68k/mc68k_decode.h"

namespace mc68k {
namespace {

struct Trap {
    static void run(MC68K& c, uint32_t op) {
        c.exception(vectors::TRAP + (op & 15), c.PC + 2);
    }
};

struct Trapv {
    static void run(MC68K& c, uint32_t) {
        if (c.SR & mc68k_sr::V) c.exception(vectors::TRAPV, c.PC + 2);
        else c.PC += 2;
    }
};

struct Rte {
    static void run(MC68K& c, uint32_t op) {
        if (privilege_violation(c, op)) return;
        if (tracing(c)) [[unlikely]] trace(c, op);
        uint16_t sr = uint16_t(rd16(c.A[7]));
        c.A[7] += 2;
        uint32_t pc = pop32(c);
        c.set_sr(sr);
        c.PC = pc;
    }
};

struct Reset {
    static void run(MC68K& c, uint32_t op) {
        if (privilege_violation(c, op)) return;
        if (tracing(c)) [[unlikely]] trace(c, op);
        c.PC += 2;
    }
};

// STOP: SR is loaded and execution goes on at once; there is no stopped state.
struct Stop {
    static void run(MC68K& c, uint32_t op) {
        uint32_t imm = rd16(c.PC + 2);
        if (privilege_violation(c, op, imm)) return;
        if (tracing(c)) [[unlikely]] trace(c, op, imm);
        c.set_sr(uint16_t(imm));
        c.PC += 4;
    }
};

struct Nop {
    static void run(MC68K& c, uint32_t) {
        c.PC += 2;
    }
};

template <Transfer T> struct MoveUsp {  // ToRegisters: MOVE USP,An
    static void run(MC68K& c, uint32_t op) {
        unsigned r = lo_reg(op);
        if (privilege_violation(c, op)) return;
        if (tracing(c)) [[unlikely]] trace(c, op);
        if constexpr (T == Transfer::ToRegisters) c.A[r] = c.USP;
        else c.USP = c.A[r];
        c.PC += 2;
    }
};

struct FromSr {  // MOVE SR,<ea>
    static constexpr Size SIZE = Size::Word;
    template <Size S> static uint32_t value(MC68K& c) { return c.SR; }
};

struct ToCcr {  // MOVE <ea>,CCR
    static constexpr Size SIZE = Size::Word;
    static constexpr bool PRIVILEGED = false;
    template <Size S> static void apply(MC68K& c, uint32_t, uint32_t v) {
        c.SR = uint16_t((c.SR & ~mc68k_sr::CCR) | (v & mc68k_sr::CCR));
    }
};

// MOVE <ea>,SR: a (A7)+ source is read and A7 raised before the stack switch.
struct ToSr {
    static constexpr Size SIZE = Size::Word;
    static constexpr bool PRIVILEGED = true;
    template <Size S> static void apply(MC68K& c, uint32_t, uint32_t v) { c.set_sr(uint16_t(v)); }
};

constexpr uint8_t PRIV = PRIVILEGED;

constexpr Form FORMS[] = {
//   encoding                    mnemonic  size flags modes           operands                handler
    {enc("0100 1110 0100 vvvv"), "TRAP",  WORD, 0,    0,              0, {Arg::Vector},        one<Trap>},
    {enc("0100 1110 0111 0110"), "TRAPV", WORD, 0,    0,              0, {},                   one<Trapv>},
    {enc("0100 1110 0111 0011"), "RTE",   WORD, PRIV, 0,              0, {},                   one<Rte>},
    {enc("0100 1110 0111 0000"), "RESET", WORD, PRIV, 0,              0, {},                   one<Reset>},
    {enc("0100 1110 0111 0010"), "STOP",  WORD, PRIV, 0,              0, {Arg::Imm},           one<Stop>},
    {enc("0100 1110 0111 0001"), "NOP",   WORD, 0,    0,              0, {},                   one<Nop>},
    {enc("0100 1110 0110 0rrr"), "MOVE",  LONG, PRIV, 0,              0, {Arg::AnLo, Arg::Usp}, one<MoveUsp<Transfer::ToMemory>>},
    {enc("0100 1110 0110 1rrr"), "MOVE",  LONG, PRIV, 0,              0, {Arg::Usp, Arg::AnLo}, one<MoveUsp<Transfer::ToRegisters>>},
    {enc("0100 0000 11mm mmmm"), "MOVE",  WORD, 0,    DATA_ALTERABLE, 0, {Arg::Sr, Arg::Ea},   by_ea<Modify<FromSr>>},
    {enc("0100 0100 11mm mmmm"), "MOVE",  WORD, 0,    DATA,           0, {Arg::Ea, Arg::Ccr},  by_ea<Use<ToCcr>>},
    {enc("0100 0110 11mm mmmm"), "MOVE",  WORD, PRIV, DATA,           0, {Arg::Ea, Arg::Sr},   by_ea<Use<ToSr>>},
};
constexpr auto BOOK = make_book<FORMS>();

}  // namespace

constinit const Family system_family{FORMS, std::size(FORMS), BOOK};

}  // namespace mc68k
