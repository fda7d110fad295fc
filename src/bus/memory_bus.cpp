// The six bus functions: a mapped page answers first; otherwise the device windows
// are tested in a fixed order per access width, and what no device claims goes to the
// requesting SH-2's on-chip registers or, for any other requester, reads all ones and
// prints a line.
#include "bus/memory.h"


#include <cinttypes>

#include "bus/bram.h"
#include "bus/cartport.h"
#include "bus/ipl.h"
#include "cd/cd.h"
#include "host/console.h"
#include "host/shared_word.h"
#include "m68k/mc68k.h"
#include "scsp/scsp.h"
#include "scu/scu.h"
#include "sh2/sh.h"
#include "smpc/smpc.h"
#include "smpc/vexs.h"
#include "vdp1/vdp1.h"
#include "vdp2/vdp2.h"

namespace {

// ---- decode tables -------------------------------------------------------------
// One row per device window, tested top to bottom; the first row that matches both the
// address and the CPU number decides. A window marked x4 also answers at +0x10000000,
// +0x20000000 and +0x30000000. The handler receives (addr & mask) >> shift.

constexpr uint8_t ANY = 0xFF;                    // every CPU number
constexpr uint8_t SH2 = 1 << 1 | 1 << 2;         // 1, 2
constexpr uint8_t SH2_68K = SH2 | 1 << 3;        // 1, 2, 3

struct Window {
    uint32_t lo, hi;
    bool x4;
    uint8_t cpus;
    BusDevice device;  // CART0 stands for the family that cart.Device_type picks
    uint32_t mask;
    uint8_t shift;
};

using D = BusDevice;
constexpr uint32_t ALL = 0xFFFFFFFF;

constexpr Window kRead1[] = {
    {0x00000000, 0x0007FFFF, true, ANY, D::IPL, 0x7FFFF, 0},         // boot ROM
    {0x00100000, 0x0010007F, false, SH2, D::SMPC, 0xFF, 0},          // SMPC
    {0x20100000, 0x2010007F, false, SH2, D::SMPC, 0xFF, 0},
    {0x00180000, 0x0019FFFF, true, ANY, D::BRAM, ALL, 0},            // backup RAM
    {0x20400001, 0x20400011, false, ANY, D::VEXS, ALL, 0},           // arcade-board ports
    {0x02000000, 0x058FFFFF, true, ANY, D::CART0, ALL, 0},           // cartridge
    {0xDFFE0000, 0xDFFEFFFF, false, ANY, D::SCU_DSP, ALL, 0},        // SCU DSP memory
};

constexpr Window kRead2[] = {
    {0x00000000, 0x0007FFFF, true, ANY, D::IPL, 0x7FFFF, 0},
    {0x00180000, 0x0019FFFF, true, ANY, D::BRAM, ALL, 0},
    {0x02000000, 0x057FFFFF, true, ANY, D::CART0, ALL, 0},
    {0x25890000, 0x2589FFFF, false, SH2, D::CD, 0xFFFF, 0},          // CD block host registers
    {0x25D00010, 0x25D00017, false, SH2, D::VDP1, 0x1F, 1},          // VDP1 registers
    {0x25F80000, 0x25F8011F, false, SH2, D::VDP2, 0x7FFFF, 1},       // VDP2 registers
    {0x05B00000, 0x05BFFFFF, false, SH2_68K, D::SCSP, 0xFFF, 0},     // sound chip registers
};

constexpr Window kRead4[] = {
    {0x00000000, 0x0007FFFF, true, ANY, D::IPL, 0x7FFFF, 0},
    {0x00180000, 0x0019FFFF, true, ANY, D::BRAM, ALL, 0},
    {0x02000000, 0x058FFFFF, true, ANY, D::CART0, ALL, 0},
    {0x05B00000, 0x05BFFFFF, false, SH2_68K, D::SCSP, 0xFFF, 0},
    {0x25FE0000, 0x25FE00CF, false, SH2, D::SCU, ALL, 0},            // SCU registers
    {0xDFFE0000, 0xDFFEFFFF, false, ANY, D::SCU_DSP, ALL, 0},
};

constexpr Window kWrite1[] = {
    {0x00000000, 0x0007FFFF, true, ANY, D::IGNORED, ALL, 0},
    {0x00180000, 0x0019FFFF, true, ANY, D::BRAM, ALL, 0},
    {0x20100000, 0x2010007F, false, SH2, D::SMPC, 0xFF, 0},          // not at 0x00100000
    {0x20400001, 0x20400011, false, ANY, D::VEXS, ALL, 0},
    {0x02000000, 0x058FFFFF, true, ANY, D::CART0, ALL, 0},
    {0x05B00000, 0x05BFFFFF, false, SH2_68K, D::SCSP, 0xFFF, 0},
    {0x25B00000, 0x25BFFFFF, false, SH2_68K, D::SCSP, 0xFFF, 0},
    {0x40000000, 0x5FFFFFFF, false, ANY, D::IGNORED, ALL, 0},
};

constexpr Window kWrite2[] = {
    {0x00000000, 0x0007FFFF, true, ANY, D::IGNORED, ALL, 0},
    {0x00180000, 0x0019FFFF, true, ANY, D::BRAM, ALL, 0},
    {0x01000000, 0x01000000, true, ANY, D::FRT_SLAVE, ALL, 0},       // input capture
    {0x01800000, 0x01800000, true, ANY, D::FRT_MASTER, ALL, 0},
    {0x02000000, 0x057FFFFF, true, ANY, D::CART0, ALL, 0},
    {0x25890000, 0x2589FFFF, false, SH2, D::CD, 0xFFFF, 0},
    {0x25C80000, 0x25CBFFFF, false, SH2, D::VDP1_FRAME, 0x3FFFF, 0}, // VDP1 frame buffer
    {0x25D00000, 0x25D0000D, false, SH2, D::VDP1, 0xF, 1},
    {0x25F00000, 0x25F00FFF, false, ANY, D::VDP2_CRAM, 0xFFF, 0},    // VDP2 colour RAM
    {0x25F80000, 0x25F8011F, false, SH2, D::VDP2, 0x7FFFF, 1},
    {0x05B00000, 0x05BFFFFF, false, SH2_68K, D::SCSP, 0xFFF, 0},
    {0x40000000, 0x5FFFFFFF, false, ANY, D::IGNORED, ALL, 0},
};

constexpr Window kWrite4[] = {
    {0x00000000, 0x0007FFFF, true, ANY, D::IGNORED, ALL, 0},
    {0x00180000, 0x0019FFFF, true, ANY, D::BRAM, ALL, 0},
    {0x02000000, 0x058FFFFF, true, ANY, D::CART0, ALL, 0},
    {0x25FE0000, 0x25FE00CF, false, SH2, D::SCU, ALL, 0},
    {0x05B00000, 0x05BFFFFF, false, SH2_68K, D::SCSP, 0xFFF, 0},
    {0x25F00000, 0x25F00FFF, false, ANY, D::VDP2_CRAM, 0xFFF, 0},
    {0x25F80000, 0x25F8011F, false, SH2, D::VDP2, 0x7FFFF, 1},
    {0x40000000, 0x5FFFFFFF, false, ANY, D::IGNORED, ALL, 0},
};

struct Table {
    const Window* rows;
    size_t count;
};
template <size_t N>
constexpr Table table(const Window (&rows)[N]) { return {rows, N}; }
constexpr Table kTables[] = {table(kRead1), table(kRead2), table(kRead4),
                             table(kWrite1), table(kWrite2), table(kWrite4)};

inline bool in(uint32_t a, uint32_t lo, uint32_t hi) { return a - lo <= hi - lo; }

inline bool matches(const Window& w, int cn, uint32_t addr) {
    if (w.cpus != ANY && (cn < 0 || cn > 7 || !(w.cpus >> cn & 1))) return false;
    if (w.x4) return addr < 0x40000000u && in(addr & 0x0FFFFFFFu, w.lo, w.hi);
    return in(addr, w.lo, w.hi);
}

inline bool is_sh2(int cn) { return cn == 1 || cn == 2; }

// The requester's switch word, handed to the register handlers for their traces.
inline uint16_t vsr_of(int cn) {
    switch (cn) {
    case 1:
    case 2: return sh_of(cn).VSR.load(std::memory_order_relaxed);
    case 3: return m68k.VSR.load(std::memory_order_relaxed);
    default: return 0;
    }
}

// Free-running timer input capture, latched by a 16-bit write to 0x01000000 (slave)
// or 0x01800000 (master), whatever the data.
// The time base counts FRT_FRC on its own thread, so the timer words are read and
// written whole.
void input_capture(SH& sh) {
    word::store(sh.FRT_FICR, word::load(sh.FRT_FRC));
    sh.FRT_FTCSR.fetch_or(0x80);
    if (word::load(sh.FRT_TIER) & 0x80) sh.raise_isr1(isr1::FRT_ICI);
}

}  // namespace

BusRoute MEMORY::decode(BusAccess access, int cn, uint32_t addr) {
    const Table& t = kTables[access];
    for (size_t r = 0; r < t.count; ++r) {
        const Window& w = t.rows[r];
        if (!matches(w, cn, addr)) continue;
        BusDevice d = w.device;
        if (d == D::CART0) {
            switch (cart.Device_type) {
            case 0: d = D::CART0; break;
            case 1: d = D::CART1; break;
            case 3: d = D::CART3; break;
            default: continue;  // another type matches no handler: the tests go on
            }
        }
        return {d, (addr & w.mask) >> w.shift};
    }
    return {is_sh2(cn) ? D::SHLD : D::NONE, addr};
}

// ---- bytes ---------------------------------------------------------------

uint8_t MEMORY::read1(int cn, uint32_t addr) {
    if (uint8_t* p = page(addr)) return get8(p + (addr & 0xFFFF));
    BusRoute r = decode(BUS_R1, cn, addr);
    switch (r.device) {
    case D::IPL: return ipl.read1(r.arg);
    case D::SMPC: return smpc.read1(cn, r.arg, vsr_of(cn));
    case D::BRAM: return bram.read(r.arg);
    case D::VEXS: return vexs.read(r.arg);
    case D::CART0: return cart.dt0_read1(r.arg);
    case D::CART1: return cart.dt1_read1(r.arg);
    case D::CART3: return cart.dt3_read1(r.arg);
    case D::SCU_DSP: return scu_dsp.read1(r.arg);
    case D::SHLD: return sh_of(cn).shld_read1(r.arg);
    default: break;
    }
    con.print("\t<DEVICE>\tR1\t%08" PRIX32 "\n", addr);
    return 0xFF;
}

void MEMORY::write1(int cn, uint32_t addr, uint8_t data) {
    if (uint8_t* p = page(addr)) {
        put8(p + (addr & 0xFFFF), data);
        return;
    }
    BusRoute r = decode(BUS_W1, cn, addr);
    switch (r.device) {
    case D::IGNORED: return;
    case D::BRAM: return bram.write(r.arg, data);
    case D::SMPC: return smpc.write1(cn, r.arg, data, vsr_of(cn));
    case D::VEXS: return vexs.write(r.arg, data);
    case D::CART0: return cart.dt0_write1(r.arg, data);
    case D::CART1: return cart.dt1_write1(r.arg, data);
    case D::CART3: return cart.dt3_write1(r.arg, data);
    case D::SCSP: return scsp.write1(r.arg, data, vsr_of(cn));
    case D::SHLD: return sh_of(cn).shld_write1(r.arg, data);
    default: break;
    }
    con.print("\t<DEVICE>\tW1\t%08" PRIX32 "\t%02X\n", addr, unsigned(data));
}

// ---- words ---------------------------------------------------------------

uint16_t MEMORY::read2ba(int cn, uint32_t addr) {
    if (uint8_t* p = page(addr)) {
        if ((addr & 0xFFFF) != 0xFFFF) return be16(p + (addr & 0xFFFF));
        return read2b(addr);  // the second byte lies on the next page
    }
    BusRoute r = decode(BUS_R2, cn, addr);
    switch (r.device) {
    case D::IPL: return ipl.read2(r.arg);
    case D::BRAM: return bram.read2(r.arg);
    case D::CART0: return cart.dt0_read2(r.arg);
    case D::CART1: return cart.dt1_read2(r.arg);
    case D::CART3: return cart.dt3_read2(r.arg);
    case D::CD: return cd.read2(r.arg, vsr_of(cn));
    case D::VDP1: return vdp1.read2(r.arg, vsr_of(cn));
    case D::VDP2: return vdp2.read2(r.arg, vsr_of(cn));
    case D::SCSP: return scsp.read2(r.arg, vsr_of(cn));
    case D::SHLD: return sh_of(cn).shld_read2b(r.arg);
    default: break;
    }
    con.print("\t<DEVICE>\tR2\t%08" PRIX32 "\n", addr);
    return 0xFFFF;
}

void MEMORY::write2ba(int cn, uint32_t addr, uint16_t data) {
    if (uint8_t* p = page(addr)) {
        if ((addr & 0xFFFF) != 0xFFFF) put16(p + (addr & 0xFFFF), data);
        else write2b(addr, data);
        return;
    }
    BusRoute r = decode(BUS_W2, cn, addr);
    switch (r.device) {
    case D::IGNORED: return;
    case D::BRAM: return bram.write2(r.arg, data);
    case D::FRT_SLAVE: return input_capture(sh2b);
    case D::FRT_MASTER: return input_capture(sh2a);
    case D::CART0: return cart.dt0_write2(r.arg, data);
    case D::CART1: return cart.dt1_write2(r.arg, data);
    case D::CART3: return cart.dt3_write2(r.arg, data);
    case D::CD: return cd.write2(r.arg, data, vsr_of(cn));
    case D::VDP1_FRAME: return vdp1.frame_write2(r.arg, data, vsr_of(cn));
    case D::VDP1: return vdp1.write2(r.arg, data, vsr_of(cn));
    case D::VDP2_CRAM: return vdp2.cram_write2(r.arg, data);
    case D::VDP2: return vdp2.write2(r.arg, data, vsr_of(cn));
    case D::SCSP: return scsp.write2(r.arg, data, vsr_of(cn));
    case D::SHLD: return sh_of(cn).shld_write2b(r.arg, data);
    default: break;
    }
    con.print("\t<DEVICE>\tW2\t%08" PRIX32 "\t%04X\n", addr, unsigned(data));
}

// ---- longs ---------------------------------------------------------------

uint32_t MEMORY::read4ba(int cn, uint32_t addr) {
    if (uint8_t* p = page(addr)) {
        if ((addr & 0xFFFF) <= 0xFFFC) return be32(p + (addr & 0xFFFF));
        return read4b(addr);
    }
    BusRoute r = decode(BUS_R4, cn, addr);
    switch (r.device) {
    case D::IPL: return ipl.read4(r.arg);
    case D::BRAM: return bram.read4(r.arg);
    case D::CART0: return cart.dt0_read4(r.arg);
    case D::CART1: return cart.dt1_read4(r.arg);
    case D::CART3: return cart.dt3_read4(r.arg);
    case D::SCSP: return scsp.read4(r.arg, vsr_of(cn));
    case D::SCU: return scu.read4(r.arg, vsr_of(cn));
    case D::SCU_DSP: return scu_dsp.read4(r.arg);
    case D::SHLD: return sh_of(cn).shld_read4b(r.arg);
    default: break;
    }
    con.print("\t<DEVICE>\tR4\t%08" PRIX32 "\n", addr);
    return 0xFFFFFFFF;
}

void MEMORY::write4ba(int cn, uint32_t addr, uint32_t data) {
    if (uint8_t* p = page(addr)) {
        if ((addr & 0xFFFF) <= 0xFFFC) put32(p + (addr & 0xFFFF), data);
        else write4b(addr, data);
        return;
    }
    BusRoute r = decode(BUS_W4, cn, addr);
    switch (r.device) {
    case D::IGNORED: return;
    case D::BRAM: return bram.write4(r.arg, data);
    case D::CART0: return cart.dt0_write4(r.arg, data);
    case D::CART1: return cart.dt1_write4(r.arg, data);
    case D::CART3: return cart.dt3_write4(r.arg, data);
    case D::SCU: return scu.write4(r.arg, data, vsr_of(cn));
    case D::SCSP: return scsp.write4(r.arg, data, vsr_of(cn));
    case D::VDP2_CRAM: return vdp2.cram_write4(r.arg, data);
    case D::VDP2: return vdp2.write4(r.arg, data, vsr_of(cn));
    case D::SHLD: return sh_of(cn).shld_write4b(r.arg, data);
    default: break;
    }
    con.print("\t<DEVICE>\tW4\t%08" PRIX32 "\t%08" PRIX32 "\n", addr, data);
}

// ---- page table only -----------------------------------------------------
// Each byte comes from the page of its own address, so an access that crosses a page
// end takes its later bytes from the next page; an unmapped byte reads 0xFF. The value
// is assembled in a local, so concurrent callers never mix.

uint16_t MEMORY::read2b(uint32_t addr) {
    uint16_t v = 0;
    for (uint32_t i = 0; i < 2; ++i) {
        uint32_t a = addr + i;
        const uint8_t* p = page(a);
        v = uint16_t(v << 8 | (p ? get8(p + (a & 0xFFFF)) : 0xFF));
    }
    return v;
}

uint32_t MEMORY::read4b(uint32_t addr) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        uint32_t a = addr + i;
        const uint8_t* p = page(a);
        v = v << 8 | (p ? get8(p + (a & 0xFFFF)) : 0xFFu);
    }
    return v;
}

// Bytes are stored most significant first; the first byte whose page is unmapped
// ends the write.
void MEMORY::write2b(uint32_t addr, uint16_t data) {
    for (uint32_t i = 0; i < 2; ++i) {
        uint32_t a = addr + i;
        uint8_t* p = page(a);
        if (!p) return;
        put8(p + (a & 0xFFFF), uint8_t(data >> (8 * (1 - i))));
    }
}

void MEMORY::write4b(uint32_t addr, uint32_t data) {
    for (uint32_t i = 0; i < 4; ++i) {
        uint32_t a = addr + i;
        uint8_t* p = page(a);
        if (!p) return;
        put8(p + (a & 0xFFFF), uint8_t(data >> (8 * (3 - i))));
    }
}
