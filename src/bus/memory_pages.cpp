// The page table: the fixed RAM and video blocks, extra pages, the mirror step and
// the page services that the monitor calls.
#include "bus/memory.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unistd.h>
#include <vector>

#include "host/console.h"

MEMORY mem;

namespace {

struct FixedBlock {
    uint16_t first;
    uint16_t pages;
};
// Low work RAM, sound RAM, VDP1 area, VDP2 area, high work RAM, CD transfer page.
constexpr FixedBlock kFixed[] = {
    {0x0020, 16}, {0x05A0, 8}, {0x05C0, 16}, {0x05E0, 16}, {0x0600, 16}, {0xDFFF, 1},
};

// Each fixed block is one host allocation for the life of the process.
uint8_t* fixed_memory[6];

// Extra pages taken out of the table stay allocated until exit: another thread may
// still be reading through a pointer it fetched before the page went away.
std::mutex retired_lock;
std::vector<uint8_t*> retired;

bool is_fixed_page(const uint8_t* p) {
    for (size_t b = 0; b < 6; ++b) {
        const uint8_t* base = fixed_memory[b];
        if (base && p >= base && p < base + size_t(kFixed[b].pages) * 0x10000) return true;
    }
    return false;
}

}  // namespace

MEMORY::MEMORY() { std::memset(MAT, 0, sizeof MAT); }

MEMORY::~MEMORY() {
    for (uint32_t i = 0; i < 0x10000; ++i) {
        uint8_t* p = MAT[i];
        MAT[i] = nullptr;
        if (p && !is_fixed_page(p) && shadow_oa(uint16_t(i)) == i) std::free(p);
    }
    for (uint8_t*& block : fixed_memory) {
        std::free(block);
        block = nullptr;
    }
    std::lock_guard<std::mutex> g(retired_lock);
    for (uint8_t* p : retired) std::free(p);
    retired.clear();
}

void MEMORY::init() {
    // A fresh machine: drop every extra page of an earlier build.
    for (uint32_t i = 0x8000; i < 0xC000; ++i)
        if (MAT[i] && shadow_oa(uint16_t(i)) == i && !is_fixed_page(MAT[i])) std::free(MAT[i]);
    std::memset(MAT, 0, sizeof MAT);

    con.print("\n");
    con.print("\n");

    for (size_t b = 0; b < 6; ++b) {
        size_t bytes = size_t(kFixed[b].pages) * 0x10000;
        if (!fixed_memory[b]) fixed_memory[b] = static_cast<uint8_t*>(std::malloc(bytes));
        if (!fixed_memory[b]) {
            con.print("out of memory ...\n");
            continue;
        }
        std::memset(fixed_memory[b], 0, bytes);
        for (uint16_t k = 0; k < kFixed[b].pages; ++k)
            MAT[kFixed[b].first + k] = fixed_memory[b] + size_t(k) * 0x10000;
    }
    shadow_ac();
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

// Every entry is computed from its home entry and stored once, so no reader ever
// sees a wrong page for a moment; the CD transfer page keeps its own entry.
void MEMORY::shadow_ac() {
    for (uint32_t i = 0x0030; i < 0x0040; ++i) MAT[i] = MAT[i - 0x10];
    for (uint32_t i = 0x0610; i < 0x0800; ++i) MAT[i] = MAT[0x0600 + (i & 0xF)];
    for (uint32_t i = 0x8001; i < 0x9000; ++i) MAT[i] = MAT[0x8000];
    for (uint32_t k = 1; k < 8; ++k)
        for (uint32_t i = 0; i < 0x800; ++i) MAT[k * 0x800 + i] = MAT[i];
    for (uint32_t i = 0; i < 0x1000; ++i) {
        MAT[0x9000 + i] = MAT[0x8000 + i];
        MAT[0xC000 + i] = MAT[0x8000 + i];
        if (0xD000 + i != 0xDFFF) MAT[0xD000 + i] = MAT[0x8000 + i];
        MAT[0xE000 + i] = MAT[0xA000 + i];
    }
}

uint16_t MEMORY::mnew(uint16_t addr) {
    if (addr < 0x8000 || addr >= 0xC000) return 1;
    uint8_t* page = static_cast<uint8_t*>(std::calloc(1, 0x10000));
    if (!page) return 0;
    uint8_t* old = MAT[addr];
    MAT[addr] = page;
    shadow_ac();
    if (old && !is_fixed_page(old)) {
        std::lock_guard<std::mutex> g(retired_lock);
        retired.push_back(old);
    }
    // An index that the mirror step overwrote (0x8001-0x9FFF) leaves its page unused.
    if (MAT[addr] != page) {
        std::lock_guard<std::mutex> g(retired_lock);
        retired.push_back(page);
    }
    return 1;
}

void MEMORY::mdelete(uint16_t addr) {
    uint16_t o = shadow_oa(addr);
    uint8_t* p = MAT[o];
    if (!p) return;
    if (is_fixed_page(p)) {
        con.print("page %04X is fixed memory: not freed\n", addr);
        return;
    }
    MAT[o] = nullptr;
    shadow_ac();
    std::lock_guard<std::mutex> g(retired_lock);
    retired.push_back(p);
}

void MEMORY::mat_list() {
    con.print("memory allocated addr\n");
    for (uint32_t i = 0; i < 0x10000; ++i)
        if (MAT[i]) con.print("%04X    ", i);
    con.print("\n");
}

uint32_t MEMORY::moutput(int fd, uint32_t addr, uint32_t length) {
    const uint8_t* p = MAT[addr >> 16];
    if (!p) return 0;
    uint32_t offset = addr & 0xFFFF;
    if (offset + uint64_t(length) > 0x10000) length = 0x10000 - offset;
    uint32_t done = 0;
    while (done < length) {
        ssize_t w = ::write(fd, p + offset + done, length - done);
        if (w <= 0) break;
        done += uint32_t(w);
    }
    return done;
}
