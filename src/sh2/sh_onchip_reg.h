// The on-chip registers of an SH-2 as data. A register is one descriptor: its
// address, width and name, the field that holds it, the accesses that reach it, and
// what a read and a write do. One accessor serves every register and prints the
// trace line of each access from the descriptor:
//
//     "\t" name piece " > " value "\n"     a read, the value read
//     "\t" name piece " < " data "\n"      a write, the data as written
//
// with as many hex digits as the access is wide; piece is "(high)" or "(low )" for
// a half of the register and nothing for the whole one or a long form. A register
// whose lines differ from that rule, or that prints none, lists its own texts.
//
// Each module's file holds its descriptors beside the handler that searches them.
#pragma once
#include <cstdint>
#include <span>
#include <type_traits>
#include <utility>

#include "host/shared_word.h"
#include "sh2/sh.h"

namespace onchip {

// The accesses that reach a register (a set of these per direction).
enum Form : uint8_t {
    WHOLE = 1,       // the register's width at its address
    HIGH = 2,        // half its width at its address: the high half (byte of a 16-bit one)
    LOW = 4,         // half its width at the address + half: the low half
    LONG_HIGH = 8,   // 32 bits at its address: a 16-bit register as the long's upper half
    LONG_LOW = 16,   // 32 bits at its address - 2: a 16-bit register as the lower half
    HALVES = HIGH | LOW,
};

// What a write does to the register bits that its piece covers.
enum class Write : uint8_t {
    store,     // those bits of `mask` take the data's, the others become 0
    keep,      // the bits that are 0 in the data clear, except those of `mask`
    keyed,     // as store, only with 0xA55A in the upper half of the 32-bit data
    keyed_or,  // with the key: the data's bits of `mask` are set; none is ever cleared
    nothing,   // accepted, nothing stored (the action, if any, does the work)
};

// The storage of a register: read whole, and changed as one indivisible
// (value AND keep) OR set. The time base counts and flags some registers on its own
// thread and the bus latches the input capture on any thread, so a change never
// loses a bit that another thread makes at the same moment.
struct Field {
    uint32_t (*load)(SH&);
    void (*update)(SH&, uint32_t keep, uint32_t set);
};

// A trace text that differs from the rule: the form and direction it belongs to, and
// the printf format of its one value (nullptr: no line).
struct Text {
    uint8_t form;
    bool write;
    const char* format;
};

// The texts of a register whose whole accesses print no line.
inline constexpr Text QUIET[] = {{WHOLE, false, nullptr}, {WHOLE, true, nullptr}};

using Action = void (*)(SH&, uint32_t data);

struct Reg {
    uint32_t addr;
    const char* name;
    Field field;
    uint8_t size;                    // register width in bytes: 1, 2 or 4
    uint8_t reads = WHOLE;           // forms a read decodes for
    uint8_t writes = WHOLE;          // forms a write decodes for
    Write write = Write::store;
    uint32_t mask = 0xFFFFFFFF;      // see Write
    uint32_t read_or = 0;            // bits every read shows set: not stored, not traced
    uint32_t read_clear = 0;         // a read first stores (field AND NOT clear) OR set
    uint32_t read_set = 0;
    Action action = nullptr;         // after the write's effect, with the data as written
    std::span<const Text> texts{};

    // Each returns a copy with one fact changed, so a table row reads as the
    // register's description: reg<...>(addr, name).reach(WHOLE | HALVES).masked(0xFF).
    constexpr Reg reach(uint8_t both) const { return reach(both, both); }
    constexpr Reg reach(uint8_t r, uint8_t w) const {
        Reg x = *this;
        x.reads = r;
        x.writes = w;
        return x;
    }
    constexpr Reg read_only() const { return reach(reads, 0); }
    constexpr Reg write_only() const { return reach(0, writes); }
    constexpr Reg sized(uint8_t bytes) const {
        Reg x = *this;
        x.size = bytes;
        return x;
    }
    constexpr Reg writes_as(Write how, uint32_t bits = 0xFFFFFFFF) const {
        Reg x = *this;
        x.write = how;
        x.mask = bits;
        return x;
    }
    constexpr Reg masked(uint32_t bits) const { return writes_as(Write::store, bits); }
    constexpr Reg shows(uint32_t bits) const {
        Reg x = *this;
        x.read_or = bits;
        return x;
    }
    constexpr Reg read_settles(uint32_t clear, uint32_t set) const {
        Reg x = *this;
        x.read_clear = clear;
        x.read_set = set;
        return x;
    }
    constexpr Reg then(Action a) const {
        Reg x = *this;
        x.action = a;
        return x;
    }
    constexpr Reg acts(Action a) const { return writes_as(Write::nothing).then(a); }
    constexpr Reg with_texts(std::span<const Text> t) const {
        Reg x = *this;
        x.texts = t;
        return x;
    }
};

// ---- fields ---------------------------------------------------------------------

template <auto Member>
using member_t = std::remove_reference_t<decltype(std::declval<SH&>().*Member)>;

template <auto Member>
uint32_t load_member(SH& sh) {
    return uint32_t(word::load(sh.*Member));
}
template <auto Member>
void update_member(SH& sh, uint32_t keep, uint32_t set) {
    auto& f = sh.*Member;
    if (keep == 0) return word::store(f, set);  // the whole register: nothing to keep
    auto old = word::load(f);
    while (!word::replace(f, old, (old & keep) | set)) old = word::load(f);
}

// Several fields of `Bits` bits each that read as one register, the first on top
// (the priority nibbles, the watchdog's byte pair).
template <unsigned Bits, auto... Members>
uint32_t load_packed(SH& sh) {
    constexpr uint32_t m = (1u << Bits) - 1;
    uint32_t v = 0;
    ((v = v << Bits | (uint32_t(sh.*Members) & m)), ...);
    return v;
}
template <unsigned Bits, auto... Members>
void update_packed(SH& sh, uint32_t keep, uint32_t set) {
    constexpr uint32_t m = (1u << Bits) - 1;
    const uint32_t v = (load_packed<Bits, Members...>(sh) & keep) | set;
    unsigned shift = Bits * sizeof...(Members);
    ((shift -= Bits, sh.*Members = member_t<Members>((v >> shift) & m)), ...);
}

// ---- descriptors ------------------------------------------------------------------

// A register held in one field of SH, as wide as the field.
template <auto Member>
constexpr Reg reg(uint32_t addr, const char* name) {
    return Reg{addr, name, {load_member<Member>, update_member<Member>}, uint8_t(sizeof(member_t<Member>))};
}

template <unsigned Bits, auto... Members>
constexpr Reg packed(uint32_t addr, const char* name) {
    return Reg{addr, name, {load_packed<Bits, Members...>, update_packed<Bits, Members...>},
               uint8_t(Bits * sizeof...(Members) / 8)};
}

// A register that holds nothing: its writes are accepted and dropped.
constexpr Reg unstored(uint32_t addr, const char* name, uint8_t size) {
    return Reg{addr, name, {[](SH&) { return 0u; }, [](SH&, uint32_t, uint32_t) {}}, size}.writes_as(
        Write::nothing);
}

// ---- the accessor -----------------------------------------------------------------

// One access of width w (1, 2 or 4 bytes) at a: d is the data of a write or receives
// the value of a read. False when the access does not reach the register.
bool access(SH& sh, const Reg& r, uint32_t a, int w, bool write, uint32_t& d);
// The same for the first register of a module's list that the access reaches.
bool access(SH& sh, std::span<const Reg> regs, uint32_t a, int w, bool write, uint32_t& d);

}  // namespace onchip
