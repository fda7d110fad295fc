// The instruction trace line: the address prefix, then the opcode-word column and the
// row of the mnemonic format table with its values, read again through the
// interpreter's bus window at PC. The values are gathered before the column is read.
#include "m68k/mc68k_core.h"
#include "m68k/mc68k_line.h"

namespace mc68k {

namespace {

struct TraceReader {
    static constexpr bool LISTING = false;
    const MC68K& c;
    bool known = false;       // the handler's first extension word, once
    uint32_t first_ext = 0;

    uint32_t at() const { return c.PC; }
    uint32_t word(unsigned off) {
        if (known && off == 2) {
            known = false;
            return first_ext;
        }
        return rd16(c.PC + off);
    }
    uint32_t lword(unsigned off) const { return rd32(c.PC + off); }
    uint32_t imm_byte(unsigned off) { return word(off) & 0xFF; }
    void brief(unsigned off, uint32_t& disp, uint32_t& index) const {
        const uint32_t w = rd16(c.PC + off);
        disp = w & 0xFF;
        index = w >> 12;
    }
    uint32_t data_byte(uint16_t op) const { return op & 0xFF; }
};

// The line of `op` with its table row, or its user-state row.
void line(const MC68K& c, uint32_t op, bool user, const uint32_t* first_ext) {
    TraceReader r{c, first_ext != nullptr, first_ext ? *first_ext : 0};
    const Entry& e = entry_of(uint16_t(op));
    const bool movem = is_movem(*e.form);
    const uint32_t mask = movem ? r.word(2) : 0;  // MOVEM: the register mask first
    const Operands o = gather(e, uint16_t(op), r);
    print_column(r, o.length);
    print_row(user ? e.user : e.row, o);
    if (movem) {
        print_register_list(mask, e.fields.ea);
        print_row(e.tail, o);
    }
}

}  // namespace

void trace_step(const MC68K& c, uint32_t op) {
    con.print("%08X ", c.PC);
    if (!entry_of(uint16_t(op)).own_line) line(c, op, false, nullptr);
}

void trace(const MC68K& c, uint32_t op) { line(c, op, false, nullptr); }
void trace(const MC68K& c, uint32_t op, uint32_t first_ext) { line(c, op, false, &first_ext); }
void trace_user(const MC68K& c, uint32_t op) { line(c, op, true, nullptr); }
void trace_user(const MC68K& c, uint32_t op, uint32_t first_ext) { line(c, op, true, &first_ext); }

}  // namespace mc68k
