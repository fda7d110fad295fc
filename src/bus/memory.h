// The memory bus: every access of a processor, a DMA engine or the monitor to the
// console's 32-bit address space. A page table maps 64 KB pages straight to host
// memory; an address on an unmapped page is decoded to the device that owns it.
//
// Emulated memory is big-endian and is kept in host memory in the console's order.
#pragma once
#include <atomic>
#include <cstdint>
#include <cstdio>

#include "host/big_endian.h"

// The handler an unmapped access goes to (see MEMORY::decode).
enum class BusDevice : uint8_t {
    IPL,         // boot ROM, arg = addr & 0x7FFFF
    SMPC,        // arg = addr & 0xFF
    BRAM,        // backup RAM, arg = addr
    VEXS,        // arcade-board ports, arg = addr
    CART0,       // cartridge families by cart.Device_type, arg = addr
    CART1,
    CART3,
    SCU_DSP,     // arg = addr
    CD,          // CD block host registers, arg = addr & 0xFFFF
    VDP1,        // VDP1 registers, arg = register index
    VDP1_FRAME,  // VDP1 frame buffer, arg = addr & 0x3FFFF
    VDP2,        // VDP2 registers, arg = register index
    VDP2_CRAM,   // VDP2 colour RAM, arg = addr & 0xFFF
    SCSP,        // sound chip registers, arg = addr & 0xFFF
    SCU,         // arg = addr
    FRT_SLAVE,   // input capture of the slave SH-2's free-running timer
    FRT_MASTER,  // ... of the master's
    IGNORED,     // writes dropped without a word (boot ROM, 0x40000000-0x5FFFFFFF)
    SHLD,        // the requesting SH-2's on-chip registers, arg = addr
    NONE,        // nobody: all ones on reads, dropped writes, and a console line
};

enum BusAccess : uint8_t { BUS_R1, BUS_R2, BUS_R4, BUS_W1, BUS_W2, BUS_W4 };

struct BusRoute {
    BusDevice device;
    uint32_t arg;  // the address argument the handler receives
};

class MEMORY {
public:
    MEMORY();
    ~MEMORY();
    MEMORY(const MEMORY&) = delete;
    MEMORY& operator=(const MEMORY&) = delete;

    // Bus functions: cn is the requester's CPU number (1 master SH-2, 2 slave SH-2,
    // 3 68000, 0 SCU DMA and the CD block; the monitor passes its selection 1-6).
    // A 16- or 32-bit access whose bytes cross a page end takes each byte from its own
    // page (an unmapped byte reads 0xFF, its write is dropped).
    uint8_t read1(int cn, uint32_t addr);
    uint16_t read2ba(int cn, uint32_t addr);
    uint32_t read4ba(int cn, uint32_t addr);
    void write1(int cn, uint32_t addr, uint8_t data);
    void write2ba(int cn, uint32_t addr, uint16_t data);
    void write4ba(int cn, uint32_t addr, uint32_t data);

    // The device decode of an access to an unmapped page, in the fixed order of each
    // access function: the handler and its address argument.
    static BusRoute decode(BusAccess access, int cn, uint32_t addr);

    // Page-table-only helpers: byte by byte, each byte from the page of its own address;
    // an unmapped byte reads 0xFF, and on writes the first unmapped byte and every byte
    // after it are dropped.
    uint16_t read2b(uint32_t addr);
    uint32_t read4b(uint32_t addr);
    void write2b(uint32_t addr, uint16_t data);
    void write4b(uint32_t addr, uint32_t data);

    // Block pointers, valid from the end of init until exit.
    uint8_t* vdp1_vram_addr() { return MAT[0x05C0].load(std::memory_order_acquire); }
    uint8_t* vdp2_vram_addr() { return MAT[0x05E0].load(std::memory_order_acquire); }
    uint8_t* aspi_buff_addr() { return MAT[0xDFFF].load(std::memory_order_acquire); }

    // Page table and page services (the monitor's allocate, free, list, dump, output).
    void init();  // the ini sections memory and load, then the fixed blocks
    void shadow_ac();
    uint16_t shadow_oa(uint16_t addr);
    uint16_t mnew(uint16_t addr);   // 0 when the host allocation failed, else 1
    void mdelete(uint16_t addr);    // refuses the fixed RAM and video blocks
    void mat_list();
    void dump(uint32_t addr, int cn);  // 256 bytes read through the bus as CPU cn
    uint32_t moutput(int fd, uint32_t addr, uint32_t length);

    // Host pointer of a mapped page (nullptr when unmapped). For the processors' fast
    // paths: a hit costs this look-up and one host access.
    uint8_t* page(uint32_t addr) const { return MAT[addr >> 16].load(std::memory_order_acquire); }

    // Watchers of the page table: each is called after every change of the table (init,
    // mnew, mdelete), on the thread that made it, so that a processor which keeps a
    // page's host pointer between accesses (the SH-2's code page) looks it up again.
    // Adding one that is already there changes nothing.
    using TableWatcher = void (*)();
    void watch_table(TableWatcher w);

    // Access helpers on the host memory of a page; words are big-endian. The processors
    // share emulated RAM with plain loads and stores and no lock, as the console's do,
    // and these helpers are where that sharing happens. Through them go the bus
    // functions (read1 to write4ba, read2b to write4b, and dump, which reads through
    // read1), so every DMA engine and monitor command that reaches RAM through the bus,
    // and the SH-2s' data loads and stores on their mapped-page fast path. Being a few
    // names, they are what tests/tsan.supp lists as the accepted races of RAM.
    //
    // Some paths reach a page's bytes without them:
    // - the SH-2 run loop's code fetch reads its kept code page with a plain two-byte
    //   load, the bytes left in host order as the decode tables' index. It only
    //   reads: code that another processor rewrites while this one runs it is the
    //   program's own race;
    // - TAS.B sets its byte with an atomic read-modify-write (std::atomic_ref), so the
    //   two SH-2s never both take a lock byte; the plain accesses beside it are the
    //   helpers';
    // - the 68000 reaches sound RAM (fixed pages, taken from the table when a run, a
    //   step or an interrupt starts) with its interpreter's own inline loads and stores
    //   (m68k/mc68k_core.h); the SH-2s and the DMA engines reach it through the bus;
    // - moutput (the monitor's wd) hands a page to write(2) as it stands, as d reads it;
    // - the video RAM blocks (vdp1_vram_addr, vdp2_vram_addr) are read in place by the
    //   VDP1 command walk and sprite renderers and the VDP2 layer renderers, which
    //   tests/tsan.supp lists by their own names;
    // - the CD transfer page (aspi_buff_addr) is filled by the drive stand-in and read
    //   by the CD block, a request at a time, on the thread that makes the request;
    // - init zeroes the fixed blocks and fills pages from the sections memory and load
    //   before any emulation thread runs, and a page that mnew adds is zeroed before
    //   the table shows it.
    // Except for the video readers, ThreadSanitizer accepts a race at one of these
    // paths only through a helper on its other side, and only while its report can
    // still show that access's stack (an earlier access's may be lost); any other race
    // there is reported, so a test that makes one must name it in tests/tsan.supp.
    static uint8_t get8(const uint8_t* p) { return *p; }
    static void put8(uint8_t* p, uint8_t v) { *p = v; }
    static uint16_t be16(const uint8_t* p) { return big_endian::read16(p); }
    static uint32_t be32(const uint8_t* p) { return big_endian::read32(p); }
    static void put16(uint8_t* p, uint16_t v) { big_endian::write16(p, v); }
    static void put32(uint8_t* p, uint32_t v) { big_endian::write32(p, v); }

private:
    // Entries change only on the monitor thread (page services) while the processors
    // read them: each entry is one atomic word, stored with release once its page is
    // ready, so a reader sees either the old page or the new one, never a half.
    std::atomic<uint8_t*> MAT[65536];

    static constexpr int MAX_WATCHERS = 4;
    std::atomic<TableWatcher> watchers[MAX_WATCHERS] = {};

    void set(uint32_t index, uint8_t* p) { MAT[index].store(p, std::memory_order_release); }
    void table_changed();
    void load_section_memory();
    void load_section_load();
};

extern MEMORY mem;
