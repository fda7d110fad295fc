// The one accessor of the on-chip register descriptors (sh_onchip_reg.h).
#include "sh2/sh_onchip_reg.h"

#include "host/console.h"

namespace onchip {

namespace {

// Where an access meets a register: the register bits it covers and how far they
// stand from the access's own bits (a right shift; negative: to the left).
struct Piece {
    // A single Form bit, so access can test it against the register's read or write set with one
    // AND. A value of 0 is in no set, so a miss returns false.
    uint8_t form = 0;  // 0: the access misses the register
    uint32_t bits = 0;
    int shift = 0;
    const char* suffix = "";

    // Example: the high byte of a 16-bit register has bits 0xFF00 and shift 8, so 0x1234 reads as
    // 0x12. LONG_HIGH has shift -16, so 0x1234 reads as 0x12340000.
    uint32_t to_access(uint32_t reg) const {
        return shift >= 0 ? (reg & bits) >> shift : (reg & bits) << -shift;
    }
    uint32_t to_register(uint32_t data) const { return (shift >= 0 ? data << shift : data >> -shift) & bits; }
};

// Four bytes is handled apart because shifting a 32-bit 1 by 32 is undefined; ones(2) is 0xFFFF.
constexpr uint32_t ones(unsigned bytes) { return bytes >= 4 ? 0xFFFFFFFFu : (1u << 8 * bytes) - 1; }

Piece piece_of(const Reg& r, uint32_t a, int w) {
    const unsigned size = r.size, half = size / 2;
    if (unsigned(w) == size && a == r.addr) return {WHOLE, ones(size), 0, ""};
    // A 1-byte register has half 0, so it can only give a WHOLE piece.
    if (half != 0 && unsigned(w) == half) {
        if (a == r.addr) return {HIGH, ones(half) << 8 * half, int(8 * half), "(high)"};
        if (a == r.addr + half) return {LOW, ones(half), 0, "(low )"};
    }
    if (size == 2 && w == 4) {
        if (a == r.addr) return {LONG_HIGH, 0xFFFF, -16, ""};
        if (a == r.addr - 2) return {LONG_LOW, 0xFFFF, 0, ""};
    }
    return {};
}

void trace(SH& sh, const Reg& r, const Piece& p, int w, bool write, uint32_t v) {
    if (!sh.tracing()) return;
    for (const Text& t : r.texts) {
        if (t.form != p.form || t.write != write) continue;
        if (t.format) con.print(t.format, v);
        return;
    }
    con.print("\t%s%s %c %0*X\n", r.name, p.suffix, write ? '<' : '>', 2 * w, v);
}

bool keyed(uint32_t data) { return (data >> 16) == 0xA55A; }

void write_register(SH& sh, const Reg& r, const Piece& p, uint32_t data) {
    const uint32_t v = p.to_register(data);
    const uint32_t others = ones(r.size) & ~p.bits;  // bits of the register the access leaves alone
    switch (r.write) {
    case Write::keyed:
        if (!keyed(data)) break;
        [[fallthrough]];
    case Write::store: r.field.update(sh, others, v & r.mask); break;
    // Covered bits that are 1 in the data or in mask survive and the rest clear. SCI_SSR (mask
    // 0x06) written 0x00 keeps only bits 1 and 2.
    case Write::keep: r.field.update(sh, others | v | (r.mask & p.bits), 0); break;
    case Write::keyed_or:
        if (keyed(data)) r.field.update(sh, 0xFFFFFFFF, v & r.mask);
        break;
    case Write::nothing: break;
    }
    // The action runs after every write, including a keyed write whose key is missing.
    if (r.action) r.action(sh, data);
}

}  // namespace

bool access(SH& sh, const Reg& r, uint32_t a, int w, bool write, uint32_t& d) {
    const Piece p = piece_of(r, a, w);
    if (!(p.form & (write ? r.writes : r.reads))) return false;
    if (write) {
        trace(sh, r, p, w, true, d);
        write_register(sh, r, p, d);
        return true;
    }
    // SCI_SSR holding 0x7B settles to (0x7B & ~0x78) | 0x84 = 0x87, and this read returns that
    // value.
    if (r.read_clear | r.read_set) r.field.update(sh, ~r.read_clear, r.read_set);
    const uint32_t v = r.field.load(sh);
    trace(sh, r, p, w, false, p.to_access(v));
    // The trace above shows the stored value; read_or reaches only d.
    d = p.to_access(v | r.read_or);
    return true;
}

bool access(SH& sh, std::span<const Reg> regs, uint32_t a, int w, bool write, uint32_t& d) {
    // List order decides where two descriptors share an address, as the watchdog's read-only and
    // write-only entries do.
    for (const Reg& r : regs)
        if (access(sh, r, a, w, write, d)) return true;
    return false;
}

}  // namespace onchip
