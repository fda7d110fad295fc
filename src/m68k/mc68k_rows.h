// The 68000 mnemonic format table, made at compile time from the forms by its
// construction rule: the mnemonic (with ".B", ".W" or ".L" where the form takes a
// size), a blank, the operands in assembler order separated by ",", each written by the
// piece of its addressing mode, and "\n". Registers print in decimal, every other value
// in upper-case hexadecimal. The rows that depart from the rule stand in one small table
// below, each marked with what the lister prints in its place.
#pragma once
#include <cstddef>
#include <cstdint>

#include "m68k/mc68k_isa.h"

namespace mc68k {

// ---- the construction rule -------------------------------------------------------------

constexpr const char* ea_piece(Ea m, Size s) {
    switch (m) {
    case Ea::Dn: return "D%d";
    case Ea::An: return "A%d";
    case Ea::Ind: return "(A%d)";
    case Ea::PostInc: return "(A%d)+";
    case Ea::PreDec: return "-(A%d)";
    case Ea::Disp: return "$%04X(A%d)";
    case Ea::Index: return "$%02X(A%d,X%d)";
    case Ea::AbsW: return "$%04X";
    case Ea::AbsL: return "$%08X";
    case Ea::PcDisp: return "$%04X(PC)";
    case Ea::PcIndex: return "$%02X(PC,X%d)";
    case Ea::Imm: return s == Size::Byte ? "#$%02X" : s == Size::Word ? "#$%04X" : "#$%08X";
    default: return "";
    }
}

constexpr char REGISTER_LIST = '\x01';  // where MOVEM's register pieces go

constexpr const char* arg_piece(Arg a, Size s, Ea m, Ea dst) {
    switch (a) {
    case Arg::Ea: return ea_piece(m, s);
    case Arg::DstEa: return ea_piece(dst, s);
    case Arg::Dn: case Arg::DnLo: return "D%d";
    case Arg::An: case Arg::AnLo: return "A%d";
    case Arg::PreDecLo: case Arg::PreDecHi: return "-(A%d)";
    case Arg::PostIncLo: case Arg::PostIncHi: return "(A%d)+";
    case Arg::DispAnLo: return ea_piece(Ea::Disp, s);
    case Arg::Imm: return ea_piece(Ea::Imm, s);
    case Arg::Quick: case Arg::BitNumber: return "#$%1X";
    case Arg::Count: return "#$%d";
    case Arg::Vector: return "#%01X";
    case Arg::Data: return ea_piece(Ea::Imm, Size::Byte);
    case Arg::BranchByte: return "$%08X\t($%02X)";
    case Arg::BranchWord: return "$%08X\t($%04X)";
    case Arg::Target: return "$%08X";
    case Arg::Disp: return ea_piece(Ea::Imm, Size::Word);
    case Arg::RegList: return "\x01";
    case Arg::Ccr: return "CCR";
    case Arg::Sr: return "SR";
    case Arg::Usp: return "USP";
    default: return "";
    }
}

constexpr unsigned ROW_CAPACITY = 64;

struct Text {
    char s[ROW_CAPACITY] = {};
    unsigned n = 0;
    constexpr void add(char c) { s[n++] = c; }
    constexpr void add(const char* p) {
        while (*p) add(*p++);
    }
    constexpr void add(const char* p, unsigned count) {
        for (unsigned i = 0; i < count; ++i) add(p[i]);
    }
    constexpr bool starts_with(const char* p) const {
        for (unsigned i = 0; p[i]; ++i)
            if (i >= n || s[i] != p[i]) return false;
        return true;
    }
    constexpr bool operator==(const char* p) const { return starts_with(p) && p[n] == 0; }
};

// The whole row of a form for one size, mode pair and condition; a MOVEM row holds
// REGISTER_LIST where its register pieces go.
constexpr Text rule_row(const Form& f, Size s, Ea m, Ea dst, unsigned cond) {
    Text t;
    t.add(f.name);
    if (f.conds) t.add(f.conds[cond]);
    if (f.flags & SUFFIX) {
        t.add('.');
        t.add(suffix(s));
    }
    for (unsigned i = 0; i < 3 && f.args[i] != Arg::None; ++i) {
        t.add(i == 0 ? ' ' : ',');
        t.add(arg_piece(f.args[i], s, m, dst));
    }
    t.add('\n');
    return t;
}

// ---- departures -------------------------------------------------------------------------
// Rows the table writes otherwise than the rule does. A departure matches a whole row, or
// with `prefix` every row that begins with it. The trace prints the table; the lister
// prints the table too, or keeps to the rule where `listing` says so.

enum class Listing : uint8_t { Table, Rule };

struct Departure {
    const char* rule;
    const char* table;
    Listing listing;
    bool prefix = false;
};

inline constexpr Departure DEPARTURES[] = {
    // long ADD, SUB and CMP with a displacement source carry no "$"
    {"ADD.L $%04X(A%d),D%d\n", "ADD.L %04X(A%d),D%d\n", Listing::Rule},
    {"ADD.L $%02X(A%d,X%d),D%d\n", "ADD.L %02X(A%d,X%d),D%d\n", Listing::Rule},
    {"ADD.L $%04X(PC),D%d\n", "ADD.L %04X(PC),D%d\n", Listing::Rule},
    {"ADD.L $%02X(PC,X%d),D%d\n", "ADD.L %02X(PC,X%d),D%d\n", Listing::Rule},
    {"SUB.L $%04X(A%d),D%d\n", "SUB.L %04X(A%d),D%d\n", Listing::Rule},
    {"SUB.L $%02X(A%d,X%d),D%d\n", "SUB.L %02X(A%d,X%d),D%d\n", Listing::Rule},
    {"SUB.L $%04X(PC),D%d\n", "SUB.L %04X(PC),D%d\n", Listing::Rule},
    {"SUB.L $%02X(PC,X%d),D%d\n", "SUB.L %02X(PC,X%d),D%d\n", Listing::Rule},
    {"CMP.L $%04X(A%d),D%d\n", "CMP.L %04X(A%d),D%d\n", Listing::Rule},
    {"CMP.L $%02X(A%d,X%d),D%d\n", "CMP.L %02X(A%d,X%d),D%d\n", Listing::Rule},
    {"CMP.L $%04X(PC),D%d\n", "CMP.L %04X(PC),D%d\n", Listing::Rule},
    {"CMP.L $%02X(PC,X%d),D%d\n", "CMP.L %02X(PC,X%d),D%d\n", Listing::Rule},
    // OR with an immediate source carries no "$"
    {"OR.B #$%02X,D%d\n", "OR.B #%02X,D%d\n", Listing::Rule},
    {"OR.W #$%04X,D%d\n", "OR.W #%04X,D%d\n", Listing::Rule},
    {"OR.L #$%08X,D%d\n", "OR.L #%08X,D%d\n", Listing::Rule},
    // every ROXR row writes ROX
    {"ROXR.", "ROX.", Listing::Rule, true},
    // two word-size MOVEM heads lack their comma
    {"MOVEM.W $%02X(A%d,X%d),\x01", "MOVEM.W $%02X(A%d,X%d)\x01", Listing::Rule, true},
    {"MOVEM.W $%04X,\x01", "MOVEM.W $%04X\x01", Listing::Rule, true},
    // LINK: no "$", and a "d" after the displacement
    {"LINK A%d,#$%04X\n", "LINK A%d,#%04Xd\n", Listing::Table},
    // MOVE.L #imm,(An) prints its long through a word piece
    {"MOVE.L #$%08X,(A%d)\n", "MOVE.L #$%04X,(A%d)\n", Listing::Table},
    // MOVE from d8(An,Xn) to abs.L prints the address through the abs.W piece
    {"MOVE.B $%02X(A%d,X%d),$%08X\n", "MOVE.B $%02X(A%d,X%d),$%04X\n", Listing::Table},
    {"MOVE.W $%02X(A%d,X%d),$%08X\n", "MOVE.W $%02X(A%d,X%d),$%04X\n", Listing::Table},
    {"MOVE.L $%02X(A%d,X%d),$%08X\n", "MOVE.L $%02X(A%d,X%d),$%04X\n", Listing::Table},
};
constexpr size_t DEPARTURE_COUNT = sizeof DEPARTURES / sizeof DEPARTURES[0];

constexpr bool departs(const Departure& d, const Text& rule) { return d.prefix ? rule.starts_with(d.rule) : rule == d.rule; }

constexpr Text apply(const Departure& d, const Text& rule) {
    Text t;
    t.add(d.table);
    unsigned skip = 0;
    while (d.rule[skip]) ++skip;
    t.add(rule.s + skip, rule.n - skip);
    return t;
}

constexpr const char* USER_STATE = " <User State! TRAP!>";

// ---- the book of a family's forms ---------------------------------------------------------
// Every row of every form, indexed by form and by the fields that choose the row: size
// (unless the form has one), mode of bits 5-0, MOVE's destination mode and condition.

constexpr uint16_t NO_ROW = 0xFFFF;

// Offsets into the pool: the table's row (a MOVEM head), the lister's row, the text
// after a MOVEM register list, and the user-state row of a privileged form.
struct Slot {
    uint16_t row = NO_ROW, listing = NO_ROW, tail = NO_ROW, user = NO_ROW;
};

struct Dims {
    unsigned sizes, modes, dsts, conds;
    constexpr unsigned count() const { return sizes * modes * dsts * conds; }
    constexpr unsigned index(Size s, Ea m, Ea dst, unsigned cond) const {
        unsigned i = sizes > 1 ? unsigned(s) : 0;
        i = i * modes + (modes > 1 ? unsigned(m) : 0);
        i = i * dsts + (dsts > 1 ? unsigned(dst) : 0);
        return i * conds + (conds > 1 ? cond : 0);
    }
};
constexpr Dims dims_of(const Form& f) {
    return {f.sizes.field == SizeField::Fixed ? 1u : SIZE_COUNT, f.modes ? EA_COUNT : 1u,
            f.dst_modes ? EA_COUNT : 1u, f.conds ? 16u : 1u};
}

constexpr Size fixed_size(const Form& f) {
    return f.sizes.taken == W_ ? Size::Word : f.sizes.taken == L_ ? Size::Long : Size::Byte;
}

// Writes the rows of `count` forms to `out`, which counts them (a first pass) or keeps them.
template <class Out> constexpr void write_rows(const Form* forms, size_t count, Out& out) {
    unsigned slot = 0;
    for (size_t fi = 0; fi < count; ++fi) {
        const Form& f = forms[fi];
        const Dims d = dims_of(f);
        out.first(fi, slot);
        for (unsigned s = 0; s < d.sizes; ++s) {
            const Size size = d.sizes > 1 ? Size(s) : fixed_size(f);
            if (!(f.sizes.taken >> unsigned(size) & 1)) continue;
            for (unsigned m = 0; m < d.modes; ++m) {
                if (f.modes && !takes(f.modes, Ea(m))) continue;
                for (unsigned x = 0; x < d.dsts; ++x) {
                    if (f.dst_modes && !takes(f.dst_modes, Ea(x))) continue;
                    for (unsigned c = 0; c < d.conds; ++c) {
                        const Text rule = rule_row(f, size, Ea(m), Ea(x), c);
                        Text table = rule, listing = rule;
                        for (size_t k = 0; k < DEPARTURE_COUNT; ++k) {
                            if (!departs(DEPARTURES[k], rule)) continue;
                            table = apply(DEPARTURES[k], rule);
                            if (DEPARTURES[k].listing == Listing::Table) listing = table;
                            out.departure(k);
                            break;
                        }
                        Slot sl;
                        unsigned head = 0;  // a MOVEM row splits at its register list
                        while (head < table.n && table.s[head] != REGISTER_LIST) ++head;
                        if (head < table.n) {
                            sl.row = out.put(table.s, head);
                            unsigned lhead = 0;
                            while (listing.s[lhead] != REGISTER_LIST) ++lhead;
                            sl.listing = out.put(listing.s, lhead);
                            sl.tail = out.put(table.s + head + 1, table.n - head - 1);
                        } else {
                            sl.row = out.put(table.s, table.n);
                            sl.listing = listing == table.s ? sl.row : out.put(listing.s, listing.n);
                        }
                        if (f.flags & PRIVILEGED) {
                            Text user;
                            user.add(table.s, table.n - 1);
                            user.add(USER_STATE);
                            user.add('\n');
                            sl.user = out.put(user.s, user.n);
                        }
                        out.slot(slot + d.index(size, Ea(m), Ea(x), c), sl);
                    }
                }
            }
        }
        slot += d.count();
    }
}

struct BookSize {
    size_t pool = 0, slots = 0;
    constexpr void first(size_t, unsigned) {}
    constexpr void departure(size_t) {}
    constexpr uint16_t put(const char*, unsigned n) {
        pool += n + 1;
        return 0;
    }
    constexpr void slot(unsigned i, const Slot&) {
        if (i + 1 > slots) slots = i + 1;
    }
};

template <size_t P, size_t S, size_t F> struct RowBook {
    char pool[P] = {};
    Slot slots[S] = {};
    uint16_t first_slot[F] = {};
    uint8_t departures_used[DEPARTURE_COUNT] = {};
    size_t used = 0;

    constexpr void first(size_t form, unsigned slot) { first_slot[form] = uint16_t(slot); }
    constexpr void departure(size_t k) { ++departures_used[k]; }
    constexpr uint16_t put(const char* s, unsigned n) {
        const size_t at = used;
        for (unsigned i = 0; i < n; ++i) pool[used++] = s[i];
        pool[used++] = 0;
        return uint16_t(at);
    }
    constexpr void slot(unsigned i, const Slot& s) { slots[i] = s; }
};

// The book of a family's forms, `Forms` being a constexpr array of Form.
template <const auto& Forms> constexpr auto make_book() {
    constexpr size_t count = sizeof Forms / sizeof Forms[0];
    constexpr BookSize size = [] {
        BookSize s;
        write_rows(Forms, count, s);
        return s;
    }();
    static_assert(size.pool < NO_ROW, "a family's rows must fit 16-bit offsets");
    RowBook<size.pool, size.slots, count> book;
    write_rows(Forms, count, book);
    return book;
}

// A family as the decoder and the printers see it: its forms and their rows.
struct Family {
    const Form* forms;
    size_t count;
    const char* pool;
    const Slot* slots;
    const uint16_t* first_slot;
    const uint8_t* departures_used;

    template <class Book>
    constexpr Family(const Form* f, size_t n, const Book& b)
        : forms(f), count(n), pool(b.pool), slots(b.slots), first_slot(b.first_slot),
          departures_used(b.departures_used) {}

    const Slot& slot(size_t form, const Decoded& d) const {
        return slots[first_slot[form] + dims_of(forms[form]).index(d.size, d.ea, d.dst, d.cond)];
    }
    const char* text(uint16_t offset) const { return offset == NO_ROW ? nullptr : pool + offset; }
};

}  // namespace mc68k
