// The page table: the ini sections memory and load, the fixed RAM and video blocks,
// the mirror step and the page services that the monitor calls.
#include "bus/memory.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

#include "bus/files.h"
#include "host/console.h"
#include "host/fd_write.h"
#include "host/profile.h"
#include "host/shift_jis.h"

MEMORY mem;

namespace {

constexpr uint32_t PAGE = 0x10000;

struct FixedBlock {
    uint16_t first;
    uint16_t pages;
};
// Low work RAM, sound RAM, VDP1 area, VDP2 area, high work RAM, CD transfer page.
constexpr FixedBlock kFixed[] = {
    {0x0020, 16}, {0x05A0, 8}, {0x05C0, 16}, {0x05E0, 16}, {0x0600, 16}, {0xDFFF, 1},
};
constexpr size_t kFixedCount = sizeof kFixed / sizeof kFixed[0];

// Each fixed block is one host allocation for the life of the process: VDP1, VDP2 and
// the CD block address the whole block from its first page.
uint8_t* fixed_memory[kFixedCount];

// Extra pages taken out of the table stay allocated until the process ends: another
// thread may still be using a pointer it fetched before the page went away. The list
// is never destroyed, so the pages stay reachable to the end.
std::mutex retired_lock;
std::vector<uint8_t*>& retired = *new std::vector<uint8_t*>;

void retire(uint8_t* p) {
    std::lock_guard<std::mutex> g(retired_lock);
    retired.push_back(p);
}

bool is_fixed_page(const uint8_t* p) {
    for (size_t b = 0; b < kFixedCount; ++b) {
        const uint8_t* base = fixed_memory[b];
        if (base && p >= base && p < base + size_t(kFixed[b].pages) * PAGE) return true;
    }
    return false;
}

}  // namespace

MEMORY::MEMORY() {
    for (auto& e : MAT) e.store(nullptr, std::memory_order_relaxed);
}

// The pages are left to the end of the process: an emulation thread may still be
// running on the way out (the menu's Exit), and every page stays reachable from the
// table, the fixed block list or the retired list.
MEMORY::~MEMORY() = default;

void MEMORY::init() {
    // A fresh machine: the extra pages of an earlier build are no longer used by anyone.
    for (uint32_t i = 0x8000; i < 0xC000; ++i) {
        uint8_t* p = MAT[i].load(std::memory_order_relaxed);
        if (p && shadow_oa(uint16_t(i)) == i && !is_fixed_page(p)) std::free(p);
    }
    {
        std::lock_guard<std::mutex> g(retired_lock);
        for (uint8_t* p : retired) std::free(p);
        retired.clear();
    }
    for (auto& e : MAT) e.store(nullptr, std::memory_order_relaxed);

    load_section_memory();
    con.print("\n");
    load_section_load();
    con.print("\n");

    for (size_t b = 0; b < kFixedCount; ++b) {
        size_t bytes = size_t(kFixed[b].pages) * PAGE;
        if (!fixed_memory[b]) fixed_memory[b] = static_cast<uint8_t*>(std::malloc(bytes));
        if (!fixed_memory[b]) {
            con.print("out of memory ...\n");
            continue;
        }
        std::memset(fixed_memory[b], 0, bytes);  // RAM starts zeroed
        for (uint16_t k = 0; k < kFixed[b].pages; ++k) set(kFixed[b].first + k, fixed_memory[b] + size_t(k) * PAGE);
    }
    shadow_ac();
    table_changed();
}

void MEMORY::watch_table(TableWatcher w) {
    for (auto& slot : watchers) {
        TableWatcher expected = nullptr;
        if (slot.load() == w || slot.compare_exchange_strong(expected, w)) return;
        if (expected == w) return;
    }
    std::abort();  // more watchers than processors that keep pages
}

void MEMORY::table_changed() {
    for (auto& slot : watchers)
        if (const TableWatcher w = slot.load()) w();
}

namespace {
// The lines "<address>=<file>" of an ini section, address in hex of the given digits,
// up to the first line that is not one: visit(address, name, file, refused) with the
// file open for reading, or null (refused: a refusal that has had its line), until visit
// returns false. The file is closed after its visit.
template <class Visit>
void for_each_file_line(const char* section, int digits, Visit visit) {
    for (const std::string& line : profile_get_section(section, szInifilePath)) {
        uint32_t at;
        std::string name;
        if (!bus_parse_line(line, digits, at, name)) break;
        bool refused;
        FILE* f = bus_open_read(name, &refused);
        const bool go_on = visit(at, name, f, refused);
        if (f) std::fclose(f);
        if (!go_on) break;
    }
}
}  // namespace

// Section memory, lines "%04x=%s": extra pages from a page index on, filled from the
// image file, or one empty extra page when the file cannot be opened. A file stops at
// the first page that only mirrors one it has filled.
void MEMORY::load_section_memory() {
    for_each_file_line("memory", 4, [this](uint32_t first, const std::string& name, FILE* f, bool refused) {
        if (!f) {
            if (!refused) con.print(".");  // a refusal has had its line
            if (mnew(uint16_t(first)) != 0) return true;
            con.print("out of memory ...\n");
            return false;
        }
        con.print("%04" PRIX32 " <= %s\n", first, name.c_str());
        uint64_t pages = (bus_file_size(f) + PAGE - 1) / PAGE;
        for (uint64_t k = 0; k < pages; ++k) {
            uint64_t index = first + k;
            // A mirror of a page this file has filled (0x8001 and up show page 0x8000):
            // the rest of the file would land on that page again, over its start.
            const uint16_t home = index <= 0xFFFF ? shadow_oa(uint16_t(index)) : 0;
            if (index <= 0xFFFF && home != index && home >= first && home < index) {
                con.print("\t%s: page %04X is a mirror of page %04X: the rest is not loaded\n", name.c_str(),
                          unsigned(index), unsigned(home));
                break;
            }
            if (index <= 0xFFFF && mnew(uint16_t(index)) == 0) {
                con.print("out of memory ...\n");
                break;
            }
            uint8_t* p = index <= 0xFFFF ? MAT[index].load(std::memory_order_relaxed) : nullptr;
            if (!p) {
                con.print("this area is ROM\n");
                break;
            }
            bus_read(f, p, PAGE);
        }
        return true;
    });
}

// Section load, lines "%08x=%s": a file copied into emulated memory from a byte address
// on, through the page table as it is now (no device decode). Bytes whose page is not
// mapped are skipped; nothing wraps past 0xFFFFFFFF.
void MEMORY::load_section_load() {
    std::vector<uint8_t> chunk(PAGE);
    for_each_file_line("load", 8, [&](uint32_t start, const std::string& name, FILE* f, bool refused) {
        if (!f) {
            if (!refused) con.print("faile load ... <%s>\n", name.c_str());
            return true;
        }
        con.print("%08" PRIX32 " <= %s\n", start, name.c_str());
        uint64_t at = start, skipped = 0;
        bool past_end = false;
        for (;;) {
            // One piece per page, so each piece lands in a single page.
            size_t want = size_t(PAGE - (at & 0xFFFF));
            size_t got = bus_read(f, chunk.data(), want);
            if (got == 0) break;
            if (at > 0xFFFFFFFFu) {
                past_end = true;
                break;
            }
            if (uint8_t* p = MAT[at >> 16].load(std::memory_order_relaxed)) std::memcpy(p + (at & 0xFFFF), chunk.data(), got);
            else skipped += got;
            at += got;
            if (got < want) break;
        }
        if (past_end) con.print("\t%s: the rest past FFFFFFFF is not loaded\n", name.c_str());
        if (skipped) con.print("\t%s: %" PRIu64 " bytes on unmapped pages skipped\n", name.c_str(), skipped);
        return true;
    });
}

uint16_t MEMORY::shadow_oa(uint16_t addr) {
    switch (addr >> 12) {
    case 0x0: case 0x1: case 0x2: case 0x3: {
        uint16_t i = addr & 0x7FF;
        if (i >= 0x0020 && i <= 0x003F) return i & 0x2F;
        if (i >= 0x0600 && i <= 0x07FF) return i & 0x60F;
        return i;
    }
    case 0x8: case 0x9: case 0xC: case 0xD:
        return 0x8000;
    case 0xA: case 0xE:
        return addr & 0xAFFF;
    default:
        return addr;
    }
}

// The mirror step. Every entry is computed from its home entry and stored once, so no
// reader ever sees a wrong page for a moment; the CD transfer page at 0xDFFF is never
// touched.
void MEMORY::shadow_ac() {
    auto get = [this](uint32_t i) { return MAT[i].load(std::memory_order_relaxed); };
    for (uint32_t i = 0x0030; i < 0x0040; ++i) set(i, get(i - 0x10));                 // low work RAM
    for (uint32_t i = 0x0610; i < 0x0800; ++i) set(i, get(0x0600 + (i & 0xF)));       // high work RAM
    for (uint32_t i = 0x8001; i < 0x9000; ++i) set(i, get(0x8000));                   // extra page 0x8000
    for (uint32_t k = 1; k < 8; ++k)                                                  // 128 MB repeat
        for (uint32_t i = 0; i < 0x800; ++i) set(k * 0x800 + i, get(i));
    for (uint32_t i = 0; i < 0x1000; ++i) {
        set(0x9000 + i, get(0x8000 + i));
        set(0xC000 + i, get(0x8000 + i));
        if (0xD000 + i != 0xDFFF) set(0xD000 + i, get(0x8000 + i));
        set(0xE000 + i, get(0xA000 + i));
    }
}

uint16_t MEMORY::mnew(uint16_t addr) {
    if (addr < 0x8000 || addr >= 0xC000) return 1;
    // 0x8001-0x9FFF show page 0x8000 after the mirror step whatever they held: nothing
    // to allocate there.
    if (shadow_oa(addr) != addr) return 1;
    uint8_t* page = static_cast<uint8_t*>(std::calloc(1, PAGE));  // zeroed before it is seen
    if (!page) return 0;  // the table keeps what it had
    uint8_t* old = MAT[addr].load(std::memory_order_relaxed);
    set(addr, page);
    shadow_ac();
    table_changed();
    if (old && !is_fixed_page(old)) retire(old);
    return 1;
}

void MEMORY::mdelete(uint16_t addr) {
    uint16_t o = shadow_oa(addr);
    uint8_t* p = MAT[o].load(std::memory_order_relaxed);
    if (!p) return;
    if (is_fixed_page(p)) {
        con.print("%04X is fixed RAM (page %04X): not freed\n", unsigned(addr), unsigned(o));
        return;
    }
    set(o, nullptr);
    shadow_ac();
    table_changed();
    retire(p);
}

void MEMORY::mat_list() {
    con.print("memory allocated addr\n");
    std::string line;
    line.reserve(0x10000 * 8);
    char cell[16];
    for (uint32_t i = 0; i < 0x10000; ++i)
        if (MAT[i].load(std::memory_order_relaxed)) {
            std::snprintf(cell, sizeof cell, "%04X    ", unsigned(i));
            line += cell;
        }
    line += "\n";
    con.write(line);
}

// 256 bytes from addr, read through the bus as CPU cn (the monitor's selection). Each
// byte is read for its hexadecimal and once more for the character column, which shows
// Shift-JIS as UTF-8, one cell per byte (host/shift_jis.h): a lead byte in the last
// column has no trail byte, the next line's first byte does not count.
void MEMORY::dump(uint32_t addr, int cn) {
    con.print("%08" PRIX32 " +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F 0123456789ABCDEF\n", addr);
    for (uint32_t y = 0; y < 16; ++y) {
        uint32_t row = addr + 16 * y;
        char hex[16 * 3 + 16];
        int n = std::snprintf(hex, sizeof hex, "%08" PRIX32 " ", row);
        for (uint32_t x = 0; x < 16; ++x) n += std::snprintf(hex + n, sizeof hex - size_t(n), "%02X ", unsigned(read1(cn, row + x)));
        uint8_t bytes[16];
        for (uint32_t x = 0; x < 16; ++x) bytes[x] = read1(cn, row + x);
        std::string line(hex, size_t(n));
        line += shift_jis::text(bytes, sizeof bytes);
        line += '\n';
        con.write(line);
    }
}

uint32_t MEMORY::moutput(int fd, uint32_t addr, uint32_t length) {
    const uint8_t* p = page(addr);
    if (!p) return 0;
    uint32_t offset = addr & 0xFFFF;
    if (offset + uint64_t(length) > PAGE) length = PAGE - offset;
    return uint32_t(fd_write_all(fd, p + offset, length));
}
