// Program flow: BRA, BSR, Bcc, DBcc, JMP, JSR, RTS, RTR, LINK, UNLK.
#include "m68k/mc68k_bodies.h"
#include "m68k/mc68k_decode.h"

namespace mc68k {
namespace {

// BRA (CC 0), BSR (CC 1), Bcc: an 8-bit displacement, or 0 and a displacement word.
struct Branch {
    template <unsigned CC> static void go(MC68K& c, uint32_t op, uint32_t disp) {
        own_line(c, op, disp, [](MC68K& c, uint32_t op, uint32_t disp) {
            const uint32_t d8 = op & 0xFF;
            const uint32_t len = d8 ? 2 : 4;
            const uint32_t target = c.PC + 2 + (d8 ? sext(Size::Byte, d8) : sext(Size::Word, disp));
            if constexpr (CC == 1) {  // the return address is pushed last: the write is the tail
                const uint32_t back = c.PC + len;
                c.PC = target;
                push32(c, back);
            } else if (CC == 0 || condition(c.SR, CC)) {
                c.PC = target;
            } else {
                c.PC += len;
            }
        });
    }
    template <unsigned CC> static void run(MC68K& c, uint32_t op) {
        const uint32_t d8 = op & 0xFF;
        if (d8) return go<CC>(c, op, d8);
        with_src<Ea::Imm, Size::Word>(c, 0, 2, [&c, op](uint32_t disp, unsigned) { go<CC>(c, op, disp); });
    }
};

// DBcc Dn,d16: when the condition is false, count the low word down and branch until -1.
struct Dbcc {
    template <unsigned CC> static void run(MC68K& c, uint32_t op) {
        with_src<Ea::Imm, Size::Word>(c, 0, 2, [&c, op](uint32_t disp, unsigned) {
            own_line(c, op, disp, [](MC68K& c, uint32_t op, uint32_t disp) {
                if (condition(c.SR, CC)) {
                    c.PC += 4;
                    return;
                }
                const unsigned r = lo_reg(op);
                const uint32_t w = (c.D[r] - 1) & 0xFFFF;
                c.D[r] = (c.D[r] & 0xFFFF0000) | w;
                c.PC = w == 0xFFFF ? c.PC + 4 : c.PC + 2 + sext(Size::Word, disp);
            });
        });
    }
};

struct Jump {  // JMP
    static constexpr Size SIZE = Size::Long;
    static void apply(MC68K& c, uint32_t, uint32_t a, unsigned) { c.PC = a; }
};

// JSR: the return address is pushed first; the target is formed from the registers as
// they then stand, so an A7-based target sees the lowered A7.
struct Jsr {
    template <Ea M> static void run(MC68K& c, uint32_t op) {
        unsigned r = lo_reg(op);
        push32(c, c.PC + 2 + ea_ext<M, Size::Long>());
        unsigned ext = 2;
        c.PC = ea_address<M, Size::Long>(c, r, ext);
    }
};

struct Rts {
    static void run(MC68K& c, uint32_t) {
        c.PC = pop32(c);
    }
};

struct Rtr {
    static void run(MC68K& c, uint32_t) {
        uint32_t w = rd16(c.A[7]);
        c.SR = uint16_t((c.SR & ~mc68k_sr::CCR) | (w & mc68k_sr::CCR));
        c.A[7] += 2;
        c.PC = pop32(c);
    }
};

struct Link {
    static void run(MC68K& c, uint32_t op) {
        unsigned r = lo_reg(op);
        uint32_t disp = rd16(c.PC + 2);
        if (tracing(c)) [[unlikely]] trace(c, op, disp);
        c.A[7] -= 4;
        wr32(c.A[7], c.A[r]);
        c.A[r] = c.A[7];
        c.A[7] += sext(Size::Word, disp);
        c.PC += 4;
    }
};

struct Unlk {
    static void run(MC68K& c, uint32_t op) {
        unsigned r = lo_reg(op);
        c.A[7] = c.A[r];
        c.A[r] = rd32(c.A[7]);
        c.A[7] += 4;
        c.PC += 2;
    }
};

// Conditions by bits 11-8; 0 and 1 are BRA and BSR for the branches, T and F for DBcc.
constexpr const char* BRANCH_CONDS[16] = {"RA", "SR", "HI", "LS", "CC", "CS", "NE", "EQ",
                                          "VC", "VS", "PL", "MI", "GE", "LT", "GT", "LE"};
constexpr const char* DB_CONDS[16] = {"T",  "F",  "HI", "LS", "CC", "CS", "NE", "EQ",
                                      "VC", "VS", "PL", "MI", "GE", "LT", "GT", "LE"};

// A branch's displacement byte of 0 selects the word form, so the word form comes first.
constexpr uint8_t OWN = OWN_LINE;
constexpr Form FORMS[] = {
//   encoding                    mnemonic size flags modes    operands                    handler
    {enc("0110 cccc 0000 0000"), "B",    WORD, OWN,  0,       0, {Arg::BranchWord},       by_cond<Branch>, BRANCH_CONDS},
    {enc("0110 cccc dddd dddd"), "B",    BYTE, OWN,  0,       0, {Arg::BranchByte},       by_cond<Branch>, BRANCH_CONDS},
    {enc("0101 cccc 1100 1rrr"), "DB",   WORD, OWN,  0,       0, {Arg::DnLo, Arg::Target}, by_cond<Dbcc>,  DB_CONDS},
    {enc("0100 1110 11mm mmmm"), "JMP",  LONG, 0,    CONTROL, 0, {Arg::Ea},               by_ea<Address<Jump>>},
    {enc("0100 1110 10mm mmmm"), "JSR",  LONG, 0,    CONTROL, 0, {Arg::Ea},               by_ea<Jsr>},
    {enc("0100 1110 0111 0101"), "RTS",  WORD, 0,    0,       0, {},                      one<Rts>},
    {enc("0100 1110 0111 0111"), "RTR",  WORD, 0,    0,       0, {},                      one<Rtr>},
    {enc("0100 1110 0101 0rrr"), "LINK", WORD, OWN,  0,       0, {Arg::AnLo, Arg::Disp},  one<Link>},
    {enc("0100 1110 0101 1rrr"), "UNLK", LONG, 0,    0,       0, {Arg::AnLo},             one<Unlk>},
};
constexpr auto BOOK = make_book<FORMS>();

}  // namespace

constinit const Family flow_family{FORMS, std::size(FORMS), BOOK};

}  // namespace mc68k
