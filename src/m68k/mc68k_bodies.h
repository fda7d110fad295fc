// The generic handler bodies: the steps that instructions of one shape share (trace,
// operands in their order, result, length), with the operation itself a parameter.
// An operation is a struct with a `template <Size S> apply(...)`; one that works at a
// single size (MULU on words, TAS on a byte) names it as SIZE, and its handlers are
// picked by mode alone.
#pragma once
#include "m68k/mc68k_core.h"

namespace mc68k {

// Sources for the bodies that combine a value with a destination: each hands the value
// and the offset of the next extension word to `then`.
struct FromDn {  // the data register of bits 11-9
    template <Size S, bool, class Then> static void with(MC68K& c, uint32_t op, unsigned ext, Then then) {
        then(c.D[hi_reg(op)] & mask(S), ext);
    }
};
struct FromImmediate {  // the extension words after the opcode
    template <Size S, bool SPLIT, class Then> static void with(MC68K& c, uint32_t, unsigned ext, Then then) {
        with_src<Ea::Imm, S, SPLIT>(c, 0, ext, then);
    }
};
struct FromQuick {  // bits 11-9, 0 standing for 8
    template <Size S, bool, class Then> static void with(MC68K&, uint32_t op, unsigned ext, Then then) {
        then(quick(op), ext);
    }
};

// The operand of bits 2-0 in mode M, read whole.
template <Ea M> struct FromEa {
    template <Size S, bool SPLIT, class Then> static void with(MC68K& c, uint32_t op, unsigned ext, Then then) {
        with_src<M, S, SPLIT>(c, lo_reg(op), ext, then);
    }
};

// <ea> = apply(<ea>, source), the source whole first; the destination's register is bits
// 2-0, or bits 11-9 for a pair of registers. An operation that only compares (WRITES
// false) reads the destination and makes its (An)+ step without writing.
template <class Source, class Op, unsigned (*Register)(uint32_t) = lo_reg> struct Combine {
    using Operation = Op;
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        // A register destination: the source read is the last call.
        Source::template with<S, M == Ea::Dn || M == Ea::An>(c, op, 2, [&c, op](uint32_t s, unsigned ext) {
            const unsigned r = Register(op);
            const uint32_t a = dst_address<M, S>(c, r, ext);
            const uint32_t v = Op::template apply<S>(c, dst_read<M, S>(c, r, a), s);
            c.PC += ext;
            if constexpr (Op::WRITES) dst_write<M, S>(c, r, a, v);
            else if constexpr (M == Ea::PostInc) c.A[r] += step<S>(r);
        });
    }
};

// Dn = apply(Dn, <ea>), Dn of bits 11-9, in the size's low bits.
template <class Op> struct IntoDn {
    using Operation = Op;
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        Combine<FromEa<M>, Op, hi_reg>::template run<S, Ea::Dn>(c, op);
    }
};

// ADDX, SUBX and CMPM: Ry and Rx in one mode (Dn, -(An) or (An)+), Rx the destination.
template <class Op, Ea M> struct Pair {
    template <Size S> static void run(MC68K& c, uint32_t op) {
        Combine<FromEa<M>, Op, hi_reg>::template run<S, M>(c, op);
    }
};

// <ea> = apply(<ea>): a read-modify-write of one operand; an operation with a `value`
// instead (CLR, MOVE from SR) writes without reading.
template <class Op> struct Modify {
    using Operation = Op;
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        const unsigned r = lo_reg(op);
        unsigned ext = 2;
        const uint32_t a = dst_address<M, S>(c, r, ext);
        uint32_t v;
        if constexpr (requires { Op::template value<S>(c); })
            v = Op::template value<S>(c);
        else
            v = Op::template apply<S>(c, dst_read<M, S>(c, r, a));
        c.PC += ext;
        dst_write<M, S>(c, r, a, v);
    }
};

// apply(op, <ea>): a source read whole, used by the operation. A privileged operation
// takes the privilege violation in user state.
template <class Op> struct Use {
    using Operation = Op;
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        if constexpr (Op::PRIVILEGED) {  // the line is the handler's: the user-state row in user state
            if (privilege_violation(c, op)) return;
            if (tracing(c)) [[unlikely]] trace(c, op);
        }
        with_src<M, S>(c, lo_reg(op), 2, [&c, op](uint32_t v, unsigned ext) {
            Op::template apply<S>(c, op, v);
            c.PC += ext;
        });
    }
};

// apply(op, address, ext): a control mode's address (LEA, PEA, JMP).
template <class Op> struct Address {
    using Operation = Op;
    template <Size S, Ea M> static void run(MC68K& c, uint32_t op) {
        unsigned ext = 2;
        const uint32_t a = ea_address<M, S>(c, lo_reg(op), ext);
        Op::apply(c, op, a, ext);
    }
};

}  // namespace mc68k
