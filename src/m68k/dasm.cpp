// The 68000 lister: one line per call for the instruction at the listing cursor TUC, a
// bus address used as it is (68000 code in sound RAM lists at 0x05A00000 + its
// address). The word handed over picks the form from the interpreter's decode table;
// every word, byte and long that the line shows is read through the bus with CPU
// number 3, the column first; the registers and PC of the 68000 play no part.
#include "host/console.h"
#include "m68k/mc68k_core.h"
#include "m68k/mc68k_line.h"

namespace mc68k {

namespace {

constexpr int CN = CPU_NUMBER;  // the listing reads as the 68000

struct ListingReader {
    static constexpr bool LISTING = true;
    uint32_t base;
    uint32_t at() const { return base; }
    uint32_t word(unsigned off) const { return mem.read2ba(CN, base + off); }
    uint32_t lword(unsigned off) const { return mem.read4ba(CN, base + off); }
    uint32_t imm_byte(unsigned off) const { return mem.read1(CN, base + off + 1); }
    void brief(unsigned off, uint32_t& disp, uint32_t& index) const {
        disp = mem.read1(CN, base + off + 1);
        index = uint32_t(mem.read2ba(CN, base + off) >> 12 & 15);
    }
    uint32_t data_byte(uint16_t) const { return mem.read1(CN, base + 1); }  // as memory holds it
};

// The invalid-code line: the opcode word alone and "???"; the length is 2.
unsigned invalid(ListingReader& r) {
    const uint32_t w = r.word(0);
    print_words(&w, 1);
    con.print("%s", "???\n");
    return 2;
}

// MOVEM: the column, then the head, one piece per register of the mask, the tail; the
// operand's values are read where the head or the tail prints them.
unsigned list_movem(const Entry& e, uint16_t code, ListingReader& r) {
    const bool list_first = e.form->args[0] == Arg::RegList;
    Operands o;
    print_column(r, e.length);
    if (!list_first) o = gather(e, code, r);
    print_row(e.listing, o);
    print_register_list(r.word(2), e.fields.ea);
    if (list_first) o = gather(e, code, r);
    print_row(e.tail, o);
    return e.length;
}

unsigned list(const Entry& e, uint16_t code, ListingReader& r) {
    if (!e.listed()) return invalid(r);
    if (is_movem(*e.form)) return list_movem(e, code, r);
    print_column(r, e.length);
    print_row(e.listing, gather(e, code, r));
    return e.length;
}

}  // namespace

}  // namespace mc68k

void MC68K::disasm(uint16_t code) {
    const uint32_t at = TUC;
    con.print("%08X ", unsigned(at));
    mc68k::ListingReader r{at};
    TUC = at + mc68k::list(mc68k::entry_of(code), code, r);
}
