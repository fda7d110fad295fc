// One instruction's line as the trace and the lister print it: the opcode-word column
// and the row with the values of its operands. The values are gathered from the form's
// operands by one function; where they come from is the reader's business: the trace
// reads through the interpreter's bus window at PC, the lister through the bus at the
// cursor. A reader has
//   at()                  the address of the opcode word (branch targets count from it)
//   word(off), lword(off) the word or long at that address + off
//   imm_byte(off)         the byte immediate of the extension word at off
//   brief(off, d, x)      the displacement byte and index field of an index word
//   data_byte(op)         MOVEQ's data byte
//   LISTING               true for the lister, which shows a shift count of 8 as 8
#pragma once
#include <cstdint>

#include "host/console.h"
#include "m68k/mc68k_decode.h"

namespace mc68k {

// The values a row prints, in order, and the instruction's length in bytes.
struct Operands {
    uint32_t v[8] = {};
    unsigned n = 0;
    unsigned length = 2;
    void add(uint32_t x) {
        if (n < 8) v[n++] = x;
    }
};

template <class Reader> void gather_ea(Ea m, unsigned reg, Size s, Reader& r, Operands& o) {
    switch (m) {
    case Ea::Dn: case Ea::An: case Ea::Ind: case Ea::PostInc: case Ea::PreDec:
        o.add(reg);
        return;
    case Ea::Disp:
        o.add(r.word(o.length));
        o.add(reg);
        break;
    case Ea::Index: case Ea::PcIndex: {  // $d8(An,Xi) or $d8(PC,Xi)
        uint32_t disp = 0, index = 0;
        r.brief(o.length, disp, index);
        o.add(disp);
        if (m == Ea::Index) o.add(reg);
        o.add(index);
        break;
    }
    case Ea::AbsW: case Ea::PcDisp:
        o.add(r.word(o.length));
        break;
    case Ea::AbsL:
        o.add(r.lword(o.length));
        o.length += 4;
        return;
    case Ea::Imm:
        if (s == Size::Long) {
            o.add(r.lword(o.length));
            o.length += 4;
            return;
        }
        o.add(s == Size::Byte ? r.imm_byte(o.length) : r.word(o.length));
        break;
    default:
        return;
    }
    o.length += 2;
}

// The values of the operands of `e` for the word `op`, in the row's order; extension
// words are taken in operand order, a MOVEM register mask first.
template <class Reader> Operands gather(const Entry& e, uint16_t op, Reader& r) {
    Operands o;
    const Form& f = *e.form;
    const Decoded& d = e.fields;
    for (Arg a : f.args)
        if (a == Arg::RegList) o.length += 2;
    for (Arg a : f.args) {
        switch (a) {
        case Arg::Ea: gather_ea(d.ea, lo_reg(op), d.size, r, o); break;
        case Arg::DstEa: gather_ea(d.dst, hi_reg(op), d.size, r, o); break;
        case Arg::Dn: case Arg::An: case Arg::PreDecHi: case Arg::PostIncHi: o.add(hi_reg(op)); break;
        case Arg::DnLo: case Arg::AnLo: case Arg::PreDecLo: case Arg::PostIncLo: o.add(lo_reg(op)); break;
        case Arg::DispAnLo: gather_ea(Ea::Disp, lo_reg(op), d.size, r, o); break;
        case Arg::Imm: gather_ea(Ea::Imm, 0, d.size, r, o); break;
        case Arg::BitNumber: gather_ea(Ea::Imm, 0, Size::Byte, r, o); break;
        case Arg::Quick: o.add(quick(op)); break;
        case Arg::Count: o.add(Reader::LISTING ? quick(op) : hi_reg(op)); break;  // the trace: as written
        case Arg::Vector: o.add(op & 15u); break;
        case Arg::Data: o.add(r.data_byte(op)); break;
        case Arg::BranchByte:
            o.add(r.at() + 2 + sext(Size::Byte, op));
            o.add(op & 0xFFu);
            break;
        case Arg::BranchWord:
            o.add(r.at() + 2 + sext(Size::Word, r.word(2)));
            o.add(r.word(2));
            o.length += 2;
            break;
        case Arg::Target:
            o.add(r.at() + 2 + sext(Size::Word, r.word(2)));
            o.length += 2;
            break;
        case Arg::Disp:
            o.add(r.word(o.length));
            o.length += 2;
            break;
        default: break;
        }
    }
    return o;
}

// A reader that reads nothing: gathering with it gives the length alone.
struct NoReader {
    static constexpr bool LISTING = false;
    uint32_t at() const { return 0; }
    uint32_t word(unsigned) const { return 0; }
    uint32_t lword(unsigned) const { return 0; }
    uint32_t imm_byte(unsigned) const { return 0; }
    void brief(unsigned, uint32_t&, uint32_t&) const {}
    uint32_t data_byte(uint16_t) const { return 0; }
};

// The opcode-word column: the instruction's words (1-5), 25 characters.
void print_words(const uint32_t* words, unsigned count);
template <class Reader> void print_column(Reader& r, unsigned length) {
    uint32_t w[5];
    const unsigned count = length / 2 < 1 ? 1 : length / 2 > 5 ? 5 : length / 2;
    for (unsigned i = 0; i < count; ++i) w[i] = r.word(2 * i);
    print_words(w, count);
}

// A row with its values (a row takes at most seven; unused ones are ignored).
inline void print_row(const char* row, const Operands& o) {
    con.print(row, o.v[0], o.v[1], o.v[2], o.v[3], o.v[4], o.v[5], o.v[6], o.v[7]);
}

// MOVEM's register pieces, one per set bit of the mask, bit 15 first.
void print_register_list(uint32_t mask, Ea m);

bool is_movem(const Form& f);

}  // namespace mc68k
