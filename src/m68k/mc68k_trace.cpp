// The instruction trace line: address prefix (printed by decode), the opcode-word
// column and the row of the mnemonic format table with its arguments.
#include "host/console.h"
#include "m68k/mc68k_core.h"

namespace m68k_core {

void trace_ea(const MC68K& c, TraceArgs& t, int m, unsigned r, int sz) {
    auto w = [&] {
        uint32_t x = rd16(c.PC + t.ext);
        t.ext += 2;
        return x;
    };
    switch (m) {
    case EA_DN: case EA_AN: case EA_AI: case EA_PI: case EA_PD:
        t.add(r);
        break;
    case EA_DI: {
        uint32_t x = w();
        t.add(x);
        t.add(r);
        break;
    }
    case EA_IX: {
        uint32_t x = w();
        t.add(x & 0xFF);
        t.add(r);
        t.add(x >> 12);
        break;
    }
    case EA_AW: case EA_PCDI:
        t.add(w());
        break;
    case EA_AL:
        t.add(rd32(c.PC + t.ext));
        t.ext += 4;
        break;
    case EA_PCIX: {
        uint32_t x = w();
        t.add(x & 0xFF);
        t.add(x >> 12);
        break;
    }
    case EA_IMM:
        if (sz == 4) {
            t.add(rd32(c.PC + t.ext));
            t.ext += 4;
        } else {
            uint32_t x = w();
            t.add(sz == 1 ? (x & 0xFF) : x);
        }
        break;
    default:
        break;
    }
}


void trace_column(const MC68K& c, unsigned words) {
    uint32_t w[5];
    if (words < 1) words = 1;
    if (words > 5) words = 5;
    for (unsigned i = 0; i < words; ++i) w[i] = rd16(c.PC + 2 * i);
    print_columns(w, words);
}

void trace_row(const char* row, const uint32_t* a) {
    if (!row) row = "???\n";
    // Rows take at most seven arguments; unused ones are ignored by the format.
    con.print(row, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
}

void trace_emit(const MC68K& c, const char* row, const TraceArgs& t) {
    trace_column(c, t.ext / 2);
    trace_row(row, t.v);
}

void tr_ea(const MC68K& c, const char* row, int m, unsigned r, int sz) {
    TraceArgs t;
    trace_ea(c, t, m, r, sz);
    trace_emit(c, row, t);
}

void tr_ea_reg(const MC68K& c, const char* row, int m, unsigned r, int sz, unsigned reg) {
    TraceArgs t;
    trace_ea(c, t, m, r, sz);
    t.add(reg);
    trace_emit(c, row, t);
}

void tr_reg_ea(const MC68K& c, const char* row, unsigned reg, int m, unsigned r, int sz) {
    TraceArgs t;
    t.add(reg);
    trace_ea(c, t, m, r, sz);
    trace_emit(c, row, t);
}

void tr_imm_ea(const MC68K& c, const char* row, int isz, int m, unsigned r, int sz) {
    TraceArgs t;
    trace_ea(c, t, EA_IMM, 0, isz);
    trace_ea(c, t, m, r, sz);
    trace_emit(c, row, t);
}

void tr_val_ea(const MC68K& c, const char* row, uint32_t val, int m, unsigned r, int sz) {
    TraceArgs t;
    t.add(val);
    trace_ea(c, t, m, r, sz);
    trace_emit(c, row, t);
}

void tr_move(const MC68K& c, const char* row, int sm, unsigned sr, int dm, unsigned dr, int sz) {
    TraceArgs t;
    trace_ea(c, t, sm, sr, sz);
    trace_ea(c, t, dm, dr, sz);
    trace_emit(c, row, t);
}

void tr_args(const MC68K& c, const char* row, unsigned words, uint32_t a0, uint32_t a1, uint32_t a2) {
    uint32_t a[8] = {a0, a1, a2};
    trace_column(c, words);
    trace_row(row, a);
}

void tr_user(const MC68K& c, const char* row, unsigned words, uint32_t a0, uint32_t a1, uint32_t a2) {
    tr_args(c, row, words, a0, a1, a2);
}

void tr_user_ea(const MC68K& c, const char* row, int m, unsigned r, int sz) { tr_ea(c, row, m, r, sz); }

}  // namespace m68k_core
