// The decode table, built once: each opcode word goes to the first form (families in
// their order, forms in each family's order) whose encoding, size and addressing modes
// take it; words with the same form and fields share one entry.
#include "m68k/mc68k_decode.h"

#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>

#include "m68k/mc68k_core.h"
#include "m68k/mc68k_line.h"

namespace mc68k {

// Filled for every word by build_decode_table; entry_of and word_handlers both go through it.
uint16_t decode_ids[65536];
Handler handlers[MAX_ENTRIES];
Entry entries[MAX_ENTRIES];
Handler word_handlers[65536];
// Entries below this count are built, and entry 0 is set up as the illegal entry before the scan
// begins.
unsigned entry_count = 0;

namespace {

bool size_of(const Form& f, uint16_t op, Size& out) {
    switch (f.sizes.field) {
    case SizeField::Fixed: out = fixed_size(f); return true;
    case SizeField::Bits76: {
        // Bits 7-6 give 0 Byte, 1 Word, 2 Long; 3 names no size, so the form does not take the
        // word.
        const unsigned s = op >> 6 & 3;
        if (s == 3) return false;
        out = Size(s);
        break;
    }
    case SizeField::Bit6: out = op & 0x0040 ? Size::Long : Size::Word; break;
    }
    // Example: WL has taken = 6, so a Byte word gives 6 >> 0 & 1 = 0 and is refused.
    return f.sizes.taken >> unsigned(out) & 1;
}

}  // namespace

bool decode_with(const Form& f, uint16_t op, Decoded& out) {
    if ((op & f.code.mask) != f.code.match) return false;
    // Cleared first so fields this form does not read keep their defaults, and words that differ
    // only there make the same key.
    out = Decoded{};
    if (!size_of(f, op, out.size)) return false;
    if (f.modes) {
        out.ea = src_ea(op);
        if (!takes(f.modes, out.ea)) return false;
    }
    if (f.dst_modes) {
        out.dst = dst_ea(op);
        if (!takes(f.dst_modes, out.dst)) return false;
    }
    if (f.conds) out.cond = uint8_t(cond_field(op));
    return true;
}

void build_decode_table() {
    static std::once_flag once;
    // call_once makes a concurrent first caller wait for the build, and later calls return at
    // once.
    std::call_once(once, [] {
        using Key = std::tuple<const Form*, Size, Ea, Ea, uint8_t>;
        std::map<Key, uint16_t> ids;
        entries[0] = Entry{};
        handlers[0] = &illegal;
        entry_count = 1;
        // A 32-bit counter, because a 16-bit one would wrap to 0 and never end.
        for (uint32_t word = 0; word < 0x10000; ++word) {
            const uint16_t op = uint16_t(word);
            decode_ids[op] = 0;
            for (const Family* family : FAMILIES) {
                size_t fi = 0;
                Decoded d;
                while (fi < family->count && !decode_with(family->forms[fi], op, d)) ++fi;
                if (fi == family->count) continue;
                const Form& f = family->forms[fi];
                // emplace keeps the first id stored for a key, so words with the same form and
                // fields share one entry; fresh is true only when a new id was taken.
                const auto [it, fresh] = ids.emplace(Key{&f, d.size, d.ea, d.dst, d.cond}, uint16_t(entry_count));
                if (fresh) {
                    // Checked before anything is written, so no more than MAX_ENTRIES entries ever
                    // exist.
                    if (entry_count == MAX_ENTRIES) throw std::length_error("68000 decode table full");
                    const Slot& s = family->slot(fi, d);
                    entries[entry_count] = Entry{&f, d, family->text(s.row), family->text(s.listing),
                                                 family->text(s.tail), family->text(s.user)};
                    NoReader none;
                    // NoReader reads zeros but still counts each extension word, so only the
                    // length is kept.
                    entries[entry_count].length = gather(entries[entry_count], op, none).length;
                    entries[entry_count].own_line = f.flags & (OWN_LINE | PRIVILEGED);
                    handlers[entry_count] = f.pick(d);
                    ++entry_count;
                }
                decode_ids[op] = it->second;
                break;
            }
            // Words that no family took keep id 0 and so get the illegal handler.
            word_handlers[op] = handlers[decode_ids[op]];
        }
    });
}

}  // namespace mc68k
