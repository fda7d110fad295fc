// Inside the 68000 lister (MC68K::disasm): one listing line for the instruction at the
// cursor TUC. The instruction's length follows from the opcode alone, so a handler first
// describes its operands (where each printed value lies, relative to TUC), then the line
// prints the address, the opcode-word column and the row, reading every word again from
// the bus with CPU number 3 at TUC + offset, in the order the line shows them.
//
// Included by the lister's group files only.
#pragma once
#include <cstdint>

#include "m68k/mc68k_rows.h"

namespace m68k_dasm {

using namespace m68k_fmt;

// Sets of effective-address forms (bit = index of m68k_fmt::Ea).
constexpr uint16_t bit(int e) { return uint16_t(1u << e); }
constexpr uint16_t M_DATA_ALT = bit(EA_DN) | bit(EA_AI) | bit(EA_PI) | bit(EA_PD) | bit(EA_DI) |
                                bit(EA_IX) | bit(EA_AW) | bit(EA_AL);
constexpr uint16_t M_MEM_ALT = M_DATA_ALT & ~bit(EA_DN);
constexpr uint16_t M_ALT = M_DATA_ALT | bit(EA_AN);
constexpr uint16_t M_DATA = M_DATA_ALT | bit(EA_PCDI) | bit(EA_PCIX) | bit(EA_IMM);
constexpr uint16_t M_ALL = M_DATA | bit(EA_AN);
constexpr uint16_t M_CONTROL = bit(EA_AI) | bit(EA_DI) | bit(EA_IX) | bit(EA_AW) | bit(EA_AL) |
                               bit(EA_PCDI) | bit(EA_PCIX);

inline bool takes(uint16_t set, int e) { return e >= 0 && (set >> e & 1); }

// One listing line being described, then printed.
class Line {
public:
    explicit Line(uint32_t at) : at_(at) {}

    // A value printed as it is (register number, quick value, computed from the opcode).
    void val(uint32_t v) { push(K_VAL, v); }
    // The byte at TUC + off.
    void byte_at(uint32_t off) { push(K_B, off); }
    // The word at TUC + off.
    void word_at(uint32_t off) { push(K_W, off); }
    // A branch target: TUC + 2 + the word at TUC + off, sign-extended.
    void target_at(uint32_t off) { push(K_T, off); }

    // One effective-address operand whose extension words start at the next free one;
    // sz (SZ_B, SZ_W, SZ_L) sizes an immediate.
    void ea(int e, unsigned reg, int sz);
    // Skips extension words that no operand prints here (the MOVEM mask).
    void skip(uint32_t bytes) { ext_ += bytes; }

    // Prints the column and the row; returns the instruction's length in bytes.
    unsigned emit(const char* row);
    // MOVEM: the column, the head, one piece per register of the mask at TUC + 2, the
    // tail; the head's or the tail's values are the described ones.
    unsigned emit_movem(const char* head, const char* const* pieces, const char* tail, bool values_in_head);

private:
    enum Kind : uint8_t { K_VAL, K_B, K_W, K_X, K_L, K_T };
    struct Arg {
        Kind kind;
        uint32_t v;
    };
    void push(Kind k, uint32_t v) {
        if (n_ < 8) args_[n_++] = {k, v};
    }
    void column() const;
    void fetch(uint32_t* out) const;  // the described values, read in order

    uint32_t at_;        // the cursor: bus address of the opcode word
    uint32_t ext_ = 2;   // offset of the next extension word
    Arg args_[8] = {};
    unsigned n_ = 0;
};

// The invalid-code line: the opcode word alone and "???"; the length is 2.
unsigned invalid(uint32_t at);

// Rows of the listing; where the listing's text departs from the trace's row of the
// shared table, the departure comes from the small table in dasm_rows.cpp.
const char* ea_row(EaForm form, int sz, int e);
const char* shift_row(unsigned kind, unsigned dir, int sz, unsigned reg_count);

// Group switches and the MOVE family; each prints one line for the opcode at `at` and
// returns the length by which TUC moves.
unsigned group0(uint32_t at, uint16_t code);
unsigned group_move(uint32_t at, uint16_t code);  // top nibbles 1, 2, 3
unsigned moveq(uint32_t at, uint16_t code);
unsigned group4(uint32_t at, uint16_t code);
unsigned group5(uint32_t at, uint16_t code);
unsigned group6(uint32_t at, uint16_t code);
unsigned group8c(uint32_t at, uint16_t code);  // groups 8 and C
unsigned group9d(uint32_t at, uint16_t code);  // groups 9 and D
unsigned groupb(uint32_t at, uint16_t code);
unsigned groupe(uint32_t at, uint16_t code);

// Fields of the opcode.
inline unsigned rn1(uint16_t c) { return c & 7; }          // bits 2-0
inline unsigned rn2(uint16_t c) { return c >> 9 & 7; }     // bits 11-9
inline unsigned mode(uint16_t c) { return c >> 3 & 7; }    // bits 5-3
inline unsigned opmode(uint16_t c) { return c >> 6 & 7; }  // bits 8-6
inline int ea_of(uint16_t c) { return ea_index(mode(c), rn1(c)); }

// The common shapes of a row with the opcode's effective address (register in bits
// 2-0): alone, followed by the register of bits 11-9, or after it. A form outside `set`
// lists as an invalid code.
inline unsigned ea_alone(uint32_t at, uint16_t code, EaForm form, int sz, uint16_t set) {
    const int e = ea_of(code);
    if (!takes(set, e)) return invalid(at);
    Line l(at);
    l.ea(e, rn1(code), sz);
    return l.emit(ea_row(form, sz, e));
}
inline unsigned ea_then_rn2(uint32_t at, uint16_t code, EaForm form, int sz, uint16_t set) {
    const int e = ea_of(code);
    if (!takes(set, e)) return invalid(at);
    Line l(at);
    l.ea(e, rn1(code), sz);
    l.val(rn2(code));
    return l.emit(ea_row(form, sz, e));
}
inline unsigned rn2_then_ea(uint32_t at, uint16_t code, EaForm form, int sz, uint16_t set) {
    const int e = ea_of(code);
    if (!takes(set, e)) return invalid(at);
    Line l(at);
    l.val(rn2(code));
    l.ea(e, rn1(code), sz);
    return l.emit(ea_row(form, sz, e));
}
// A row with the one register of bits 2-0 (SWAP, EXT).
inline unsigned rn1_alone(uint32_t at, uint16_t code, const char* row) {
    Line l(at);
    l.val(rn1(code));
    return l.emit(row);
}
// A row with two registers: bits 2-0 first, bits 11-9 second (EXG, ADDX, SUBX, CMPM).
inline unsigned rn1_rn2(uint32_t at, uint16_t code, const char* row) {
    Line l(at);
    l.val(rn1(code));
    l.val(rn2(code));
    return l.emit(row);
}

}  // namespace m68k_dasm
