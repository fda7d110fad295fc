// The 68000's instruction set as data: operand sizes, addressing modes and their sets,
// the fields of an opcode word, the operation kinds, and the form of an instruction.
// A form is one line of the decode table: its encoding, its mnemonic, its sizes and
// addressing modes, the operands its row prints and the handler that runs it. The
// interpreter, its trace and the lister all work from these lines.
#pragma once
#include <cstdint>

class MC68K;

namespace mc68k {

// ---- operand size ------------------------------------------------------------------

enum class Size : uint8_t { Byte, Word, Long };
constexpr unsigned SIZE_COUNT = 3;

constexpr unsigned bytes(Size s) { return 1u << unsigned(s); }
constexpr uint32_t mask(Size s) { return s == Size::Byte ? 0xFFu : s == Size::Word ? 0xFFFFu : 0xFFFFFFFFu; }
constexpr uint32_t msb(Size s) { return s == Size::Byte ? 0x80u : s == Size::Word ? 0x8000u : 0x80000000u; }
constexpr uint32_t sext(Size s, uint32_t v) {
    return s == Size::Byte ? uint32_t(int32_t(int8_t(v))) : s == Size::Word ? uint32_t(int32_t(int16_t(v))) : v;
}
constexpr char suffix(Size s) { return "BWL"[unsigned(s)]; }

// ---- addressing modes ----------------------------------------------------------------
// Mode 7 is split by its register field.

enum class Ea : uint8_t {
    Dn,       // Dn
    An,       // An
    Ind,      // (An)
    PostInc,  // (An)+
    PreDec,   // -(An)
    Disp,     // d16(An)
    Index,    // d8(An,Xn)
    AbsW,     // abs.W
    AbsL,     // abs.L
    PcDisp,   // d16(PC)
    PcIndex,  // d8(PC,Xn)
    Imm,      // #imm
    None,     // mode 7 with register 5-7: no addressing mode
};
constexpr unsigned EA_COUNT = 12;

constexpr Ea ea_of(unsigned mode, unsigned reg) {
    if (mode < 7) return Ea(mode);
    return reg <= 4 ? Ea(7 + reg) : Ea::None;
}

// Sets of addressing modes, one bit per mode.
using EaSet = uint16_t;
constexpr EaSet bit(Ea m) { return EaSet(1u << unsigned(m)); }
constexpr bool takes(EaSet set, Ea m) { return m != Ea::None && (set >> unsigned(m) & 1); }

constexpr EaSet DATA_ALTERABLE = bit(Ea::Dn) | bit(Ea::Ind) | bit(Ea::PostInc) | bit(Ea::PreDec) |
                                 bit(Ea::Disp) | bit(Ea::Index) | bit(Ea::AbsW) | bit(Ea::AbsL);
constexpr EaSet MEMORY_ALTERABLE = DATA_ALTERABLE & EaSet(~bit(Ea::Dn));
constexpr EaSet DATA = DATA_ALTERABLE | bit(Ea::PcDisp) | bit(Ea::PcIndex) | bit(Ea::Imm);
constexpr EaSet ALL = DATA | bit(Ea::An);
constexpr EaSet CONTROL = bit(Ea::Ind) | bit(Ea::Disp) | bit(Ea::Index) | bit(Ea::AbsW) | bit(Ea::AbsL) |
                          bit(Ea::PcDisp) | bit(Ea::PcIndex);

// ---- opcode fields ---------------------------------------------------------------------

constexpr unsigned lo_reg(uint32_t op) { return op & 7; }           // bits 2-0
constexpr unsigned hi_reg(uint32_t op) { return op >> 9 & 7; }      // bits 11-9
constexpr unsigned mode_field(uint32_t op) { return op >> 3 & 7; }  // bits 5-3
constexpr unsigned opmode(uint32_t op) { return op >> 6 & 7; }      // bits 8-6
constexpr unsigned cond_field(uint32_t op) { return op >> 8 & 15; } // bits 11-8
constexpr unsigned quick(uint32_t op) { return hi_reg(op) ? hi_reg(op) : 8; }  // ADDQ, SUBQ, shift count
constexpr Ea src_ea(uint32_t op) { return ea_of(mode_field(op), lo_reg(op)); }  // bits 5-0
constexpr Ea dst_ea(uint32_t op) { return ea_of(opmode(op), hi_reg(op)); }      // MOVE: bits 11-6

// ---- operation kinds -------------------------------------------------------------------

enum class Arith : uint8_t { Add, Sub };
enum class Logic : uint8_t { And, Or, Eor };
enum class BitOp : uint8_t { Btst, Bchg, Bclr, Bset };
enum class Shift : uint8_t { As, Ls, Rox, Ro };
enum class Dir : uint8_t { Right, Left };
enum class CountFrom : uint8_t { Opcode, Register };  // shift count: bits 11-9, or that Dn
enum class Sign : uint8_t { Unsigned, Signed };       // MULU/MULS, DIVU/DIVS
enum class Exg : uint8_t { DataData, AddrAddr, DataAddr };
enum class Transfer : uint8_t { ToRegisters, ToMemory };  // MOVEM, MOVEP

// ---- forms ------------------------------------------------------------------------------

using Handler = void (*)(MC68K&, uint32_t op);

// The fields of one opcode word as its form reads them.
struct Decoded {
    Size size = Size::Byte;
    Ea ea = Ea::Dn;      // the operand of bits 5-0
    Ea dst = Ea::Dn;     // MOVE's destination
    uint8_t cond = 0;    // condition of bits 11-8
};
using Pick = Handler (*)(const Decoded&);

// An encoding written as the manual draws it: sixteen characters, '0' and '1' fixed,
// any other letter a field (blanks are skipped).
struct Encoding {
    uint16_t mask = 0, match = 0;
};
constexpr Encoding enc(const char* bits) {
    Encoding e;
    for (const char* p = bits; *p; ++p) {
        if (*p == ' ') continue;
        e.mask = uint16_t(e.mask << 1 | (*p == '0' || *p == '1'));
        e.match = uint16_t(e.match << 1 | (*p == '1'));
    }
    return e;
}

// Where a form finds its size, and which sizes it takes (a bit per Size).
enum class SizeField : uint8_t { Fixed, Bits76, Bit6 };
struct Sizes {
    SizeField field;
    uint8_t taken;
};
constexpr uint8_t B_ = 1, W_ = 2, L_ = 4;
constexpr Sizes BYTE{SizeField::Fixed, B_}, WORD{SizeField::Fixed, W_}, LONG{SizeField::Fixed, L_};
constexpr Sizes BWL{SizeField::Bits76, B_ | W_ | L_};  // bits 7-6: 00 .B, 01 .W, 10 .L
constexpr Sizes WL{SizeField::Bits76, W_ | L_};
constexpr Sizes WL6{SizeField::Bit6, W_ | L_};         // bit 6: 0 .W, 1 .L

// The operands a row prints, in the row's order.
enum class Arg : uint8_t {
    None,
    Ea,         // the addressing mode of bits 5-0, register bits 2-0
    DstEa,      // MOVE's destination: mode bits 8-6, register bits 11-9
    Dn, An,     // register of bits 11-9
    DnLo, AnLo, // register of bits 2-0
    PreDecLo, PreDecHi, PostIncLo, PostIncHi,  // -(Ay),-(Ax) and (Ay)+,(Ax)+
    DispAnLo,   // MOVEP's d16(Ay)
    Imm,        // an immediate of the form's size
    BitNumber,  // BTST #n and the like: the low byte of the first extension word
    Quick,      // ADDQ, SUBQ: bits 11-9, 0 standing for 8
    Count,      // shift count: bits 11-9 as written
    Vector,     // TRAP: bits 3-0
    Data,       // MOVEQ: bits 7-0
    BranchByte, // target and displacement byte of the opcode
    BranchWord, // target and displacement word after the opcode
    Target,     // DBcc: target of the displacement word
    Disp,       // LINK: the displacement word
    RegList,    // MOVEM: the register mask, the first extension word
    Ccr, Sr, Usp,
};

enum FormFlag : uint8_t {
    SUFFIX = 1,      // the mnemonic takes ".B", ".W" or ".L"
    PRIVILEGED = 2,  // has a user-state row
    UNLISTED = 4,    // runs, but the lister shows the invalid-code line
    OWN_LINE = 8,    // the handler prints its trace line: it shows an extension word as read
};

struct Form {
    Encoding code;
    const char* name;                    // the mnemonic; with `conds`, its first letters
    Sizes sizes;
    uint8_t flags;
    EaSet modes;                         // modes of the bits 5-0 operand (0: none)
    EaSet dst_modes;                     // MOVE: modes of the destination (0: none)
    Arg args[3];
    Pick pick;                           // the handler of a decoded word
    const char* const* conds = nullptr;  // the 16 condition names after `name`, by bits 11-8
};

}  // namespace mc68k
