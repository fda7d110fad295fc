// The 68000 lister: one line per call for the instruction at the listing cursor TUC, a
// bus address used as it is (68000 code in sound RAM lists at 0x05A00000 + its
// address). Every word, byte and long that the line shows is read through the bus
// with CPU number 3; the registers and PC of the 68000 play no part.
#include "m68k/dasm.h"

#include "bus/memory.h"
#include "host/console.h"
#include "m68k/mc68k.h"

namespace m68k_dasm {

namespace {
constexpr int CN = 3;  // the listing reads as the 68000

uint8_t rd1(uint32_t a) { return mem.read1(CN, a); }
uint16_t rd2(uint32_t a) { return mem.read2ba(CN, a); }
uint32_t rd4(uint32_t a) { return mem.read4ba(CN, a); }
}  // namespace

// ---- operand notation ----------------------------------------------------------
// Extension words are taken in operand order: the first operand that has any starts
// at TUC + 2, the next one's follow.

void Line::ea(int e, unsigned reg, int sz) {
    switch (e) {
    case EA_DN: case EA_AN: case EA_AI: case EA_PI: case EA_PD:
        val(reg);
        return;
    case EA_DI:      // $%04X(A%d)
        push(K_W, ext_);
        val(reg);
        break;
    case EA_IX:      // $%02X(A%d,X%d): the index word's low byte, An, its bits 15-12
        push(K_B, ext_ + 1);
        val(reg);
        push(K_X, ext_);
        break;
    case EA_AW:      // $%04X
    case EA_PCDI:    // $%04X(PC): the displacement, not the address it designates
        push(K_W, ext_);
        break;
    case EA_AL:      // $%08X
        push(K_L, ext_);
        ext_ += 4;
        return;
    case EA_PCIX:    // $%02X(PC,X%d)
        push(K_B, ext_ + 1);
        push(K_X, ext_);
        break;
    case EA_IMM:
        if (sz == SZ_L) {
            push(K_L, ext_);
            ext_ += 4;
            return;
        }
        push(sz == SZ_B ? K_B : K_W, sz == SZ_B ? ext_ + 1 : ext_);
        break;
    default:
        return;
    }
    ext_ += 2;
}

void Line::fetch(uint32_t* out) const {
    for (unsigned i = 0; i < n_; ++i) {
        const Arg& a = args_[i];
        switch (a.kind) {
        case K_VAL: out[i] = a.v; break;
        case K_B: out[i] = rd1(at_ + a.v); break;
        case K_W: out[i] = rd2(at_ + a.v); break;
        case K_X: out[i] = uint32_t(rd2(at_ + a.v) >> 12 & 15); break;
        case K_L: out[i] = rd4(at_ + a.v); break;
        case K_T: out[i] = at_ + 2 + uint32_t(int32_t(int16_t(rd2(at_ + a.v)))); break;
        }
    }
}

// ---- the line ------------------------------------------------------------------

void Line::column() const {
    unsigned words = ext_ / 2;
    uint32_t w[5];
    for (unsigned i = 0; i < words; ++i) w[i] = rd2(at_ + 2 * i);
    print_columns(w, words);
}

unsigned Line::emit(const char* row) {
    if (!row) return invalid(at_);  // no row in the table: not a form the listing knows
    column();
    uint32_t a[8] = {};
    fetch(a);
    con.print(row, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
    return ext_;
}

unsigned Line::emit_movem(const char* head, const char* const* pieces, const char* tail,
                          bool values_in_head) {
    if (!head || !tail) return invalid(at_);
    column();
    uint32_t a[8] = {};
    if (values_in_head) {
        fetch(a);
        con.print(head, a[0], a[1], a[2], a[3]);
    } else {
        con.print("%s", head);
    }
    uint16_t mask = rd2(at_ + 2);
    for (int b = 15; b >= 0; --b)
        if (mask >> b & 1) con.print("%s", pieces[b]);
    if (values_in_head) {
        con.print("%s", tail);
    } else {
        fetch(a);
        con.print(tail, a[0], a[1], a[2], a[3]);
    }
    return ext_;
}

unsigned invalid(uint32_t at) {
    con.print(columns[0], unsigned(rd2(at)));
    con.print("%s", row_unknown);
    return 2;
}

}  // namespace m68k_dasm

// ---- the call ------------------------------------------------------------------

void MC68K::disasm(uint16_t code) {
    using namespace m68k_dasm;
    const uint32_t at = TUC;
    con.print("%08X ", unsigned(at));
    unsigned length;
    switch (code >> 12) {
    case 0x0: length = group0(at, code); break;
    case 0x1: case 0x2: case 0x3: length = group_move(at, code); break;
    case 0x4: length = group4(at, code); break;
    case 0x5: length = group5(at, code); break;
    case 0x6: length = group6(at, code); break;
    case 0x7: length = moveq(at, code); break;
    case 0x8: case 0xC: length = group8c(at, code); break;
    case 0x9: case 0xD: length = group9d(at, code); break;
    case 0xB: length = groupb(at, code); break;
    case 0xE: length = groupe(at, code); break;
    default: length = invalid(at); break;  // lines A and F
    }
    TUC = at + length;
}
