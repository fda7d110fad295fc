// The six bus functions: a mapped page answers first; otherwise the device windows
// are tested in a fixed order per access width, and what no device claims goes to the
// requesting SH-2's on-chip registers or, for any other requester, reads all ones and
// prints a line.
#include "bus/memory.h"

#include "bus/bram.h"
#include "bus/cartport.h"
#include "bus/ipl.h"
#include "cd/cd.h"
#include "host/console.h"
#include "m68k/mc68k.h"
#include "scsp/scsp.h"
#include "scu/scu.h"
#include "sh2/sh.h"
#include "smpc/smpc.h"
#include "smpc/vexs.h"
#include "vdp1/vdp1.h"
#include "vdp2/vdp2.h"

namespace {

inline bool in(uint32_t a, uint32_t lo, uint32_t hi) { return a - lo <= hi - lo; }

// A window marked x4 also answers at +0x10000000, +0x20000000 and +0x30000000.
inline bool in_x4(uint32_t a, uint32_t lo, uint32_t hi) {
    return a < 0x40000000u && in(a & 0x0FFFFFFFu, lo, hi);
}

inline bool is_sh2(int cn) { return cn == 1 || cn == 2; }
inline bool is_sh2_or_68k(int cn) { return cn >= 1 && cn <= 3; }

inline SH& sh_of(int cn) { return cn == 1 ? sh2a : sh2b; }

// The requester's switch word, handed to the register handlers for their traces.
inline uint16_t vsr_of(int cn) {
    switch (cn) {
    case 1: return sh2a.VSR.load(std::memory_order_relaxed);
    case 2: return sh2b.VSR.load(std::memory_order_relaxed);
    case 3: return m68k.VSR.load(std::memory_order_relaxed);
    default: return 0;
    }
}

// Free-running timer input capture, latched by a 16-bit write to 0x01000000 (slave)
// or 0x01800000 (master).
void input_capture(SH& sh) {
    sh.FRT_FICR = sh.FRT_FRC;
    sh.FRT_FTCSR.fetch_or(0x80);
    if (sh.FRT_TIER & 0x80) sh.ISR1.fetch_or(0x01000000);
}

constexpr uint32_t IPL_LO = 0x00000000, IPL_HI = 0x0007FFFF;
constexpr uint32_t BRAM_LO = 0x00180000, BRAM_HI = 0x0019FFFF;
constexpr uint32_t CART_LO = 0x02000000, CART_HI = 0x058FFFFF, CART16_HI = 0x057FFFFF;
constexpr uint32_t SCSP_LO = 0x05B00000, SCSP_HI = 0x05BFFFFF;
constexpr uint32_t NOWHERE_LO = 0x40000000, NOWHERE_HI = 0x5FFFFFFF;

}  // namespace

// ---- bytes ---------------------------------------------------------------

uint8_t MEMORY::read1(int cn, uint32_t addr) {
    if (uint8_t* p = MAT[addr >> 16]) return p[addr & 0xFFFF];
    if (in_x4(addr, IPL_LO, IPL_HI)) return ipl.read1(addr & 0x7FFFF);
    if (is_sh2(cn) && (in(addr, 0x00100000, 0x0010007F) || in(addr, 0x20100000, 0x2010007F)))
        return smpc.read1(cn, addr & 0xFF, vsr_of(cn));
    if (in_x4(addr, BRAM_LO, BRAM_HI)) return bram.read(addr);
    if (in(addr, 0x20400001, 0x20400011)) return vexs.read(addr);
    if (in_x4(addr, CART_LO, CART_HI)) {
        switch (cart.Device_type) {
        case 0: return cart.dt0_read1(addr);
        case 1: return cart.dt1_read1(addr);
        case 3: return cart.dt3_read1(addr);
        default: break;
        }
    }
    if (in(addr, 0xDFFE0000, 0xDFFEFFFF)) return scu_dsp.read1(addr);
    if (is_sh2(cn)) return sh_of(cn).shld_read1(addr);
    con.print("\t<DEVICE>\tR1\t%08X\n", addr);
    return 0xFF;
}

void MEMORY::write1(int cn, uint32_t addr, uint8_t data) {
    if (uint8_t* p = MAT[addr >> 16]) {
        p[addr & 0xFFFF] = data;
        return;
    }
    if (in_x4(addr, IPL_LO, IPL_HI)) return;
    if (in_x4(addr, BRAM_LO, BRAM_HI)) return bram.write(addr, data);
    if (is_sh2(cn) && in(addr, 0x20100000, 0x2010007F))
        return smpc.write1(cn, addr & 0xFF, data, vsr_of(cn));
    if (in(addr, 0x20400001, 0x20400011)) return vexs.write(addr, data);
    if (in_x4(addr, CART_LO, CART_HI)) {
        switch (cart.Device_type) {
        case 0: return cart.dt0_write1(addr, data);
        case 1: return cart.dt1_write1(addr, data);
        case 3: return cart.dt3_write1(addr, data);
        default: break;
        }
    }
    if (is_sh2_or_68k(cn) && (in(addr, SCSP_LO, SCSP_HI) || in(addr, 0x25B00000, 0x25BFFFFF)))
        return scsp.write1(addr & 0xFFF, data, vsr_of(cn));
    if (in(addr, NOWHERE_LO, NOWHERE_HI)) return;
    if (is_sh2(cn)) return sh_of(cn).shld_write1(addr, data);
    con.print("\t<DEVICE>\tW1\t%08X\t%02X\n", addr, data);
}

// ---- words ---------------------------------------------------------------

uint16_t MEMORY::read2ba(int cn, uint32_t addr) {
    if (uint8_t* p = MAT[addr >> 16]) {
        if ((addr & 0xFFFF) != 0xFFFF) return be16(p + (addr & 0xFFFF));
        return read2b(addr);  // the second byte lies on the next page
    }
    if (in_x4(addr, IPL_LO, IPL_HI)) return ipl.read2(addr & 0x7FFFF);
    if (in_x4(addr, BRAM_LO, BRAM_HI)) return bram.read2(addr);
    if (in_x4(addr, CART_LO, CART16_HI)) {
        switch (cart.Device_type) {
        case 0: return cart.dt0_read2(addr);
        case 1: return cart.dt1_read2(addr);
        case 3: return cart.dt3_read2(addr);
        default: break;
        }
    }
    if (is_sh2(cn)) {
        if (in(addr, 0x25890000, 0x2589FFFF)) return cd.read2(addr & 0xFFFF, vsr_of(cn));
        if (in(addr, 0x25D00010, 0x25D00017)) return vdp1.read2((addr & 0x1F) >> 1, vsr_of(cn));
        if (in(addr, 0x25F80000, 0x25F8011F)) return vdp2.read2((addr & 0x7FFFF) >> 1, vsr_of(cn));
    }
    if (is_sh2_or_68k(cn) && in(addr, SCSP_LO, SCSP_HI)) return scsp.read2(addr & 0xFFF, vsr_of(cn));
    if (is_sh2(cn)) return sh_of(cn).shld_read2b(addr);
    con.print("\t<DEVICE>\tR2\t%08X\n", addr);
    return 0xFFFF;
}

void MEMORY::write2ba(int cn, uint32_t addr, uint16_t data) {
    if (uint8_t* p = MAT[addr >> 16]) {
        if ((addr & 0xFFFF) != 0xFFFF) put16(p + (addr & 0xFFFF), data);
        else write2b(addr, data);
        return;
    }
    if (in_x4(addr, IPL_LO, IPL_HI)) return;
    if (in_x4(addr, BRAM_LO, BRAM_HI)) return bram.write2(addr, data);
    if (addr < 0x40000000u) {
        if ((addr & 0x0FFFFFFF) == 0x01000000) return input_capture(sh2b);
        if ((addr & 0x0FFFFFFF) == 0x01800000) return input_capture(sh2a);
    }
    if (in_x4(addr, CART_LO, CART16_HI)) {
        switch (cart.Device_type) {
        case 0: return cart.dt0_write2(addr, data);
        case 1: return cart.dt1_write2(addr, data);
        case 3: return cart.dt3_write2(addr, data);
        default: break;
        }
    }
    if (is_sh2(cn)) {
        if (in(addr, 0x25890000, 0x2589FFFF)) return cd.write2(addr & 0xFFFF, data, vsr_of(cn));
        if (in(addr, 0x25C80000, 0x25CBFFFF)) return vdp1.frame_write2(addr & 0x3FFFF, data, vsr_of(cn));
        if (in(addr, 0x25D00000, 0x25D0000D)) return vdp1.write2((addr & 0xF) >> 1, data, vsr_of(cn));
    }
    if (in(addr, 0x25F00000, 0x25F00FFF)) return vdp2.cram_write2(addr & 0xFFF, data);
    if (is_sh2(cn) && in(addr, 0x25F80000, 0x25F8011F))
        return vdp2.write2((addr & 0x7FFFF) >> 1, data, vsr_of(cn));
    if (is_sh2_or_68k(cn) && in(addr, SCSP_LO, SCSP_HI)) return scsp.write2(addr & 0xFFF, data, vsr_of(cn));
    if (in(addr, NOWHERE_LO, NOWHERE_HI)) return;
    if (is_sh2(cn)) return sh_of(cn).shld_write2b(addr, data);
    con.print("\t<DEVICE>\tW2\t%08X\t%04X\n", addr, data);
}

// ---- longs ---------------------------------------------------------------

uint32_t MEMORY::read4ba(int cn, uint32_t addr) {
    if (uint8_t* p = MAT[addr >> 16]) {
        if ((addr & 0xFFFF) <= 0xFFFC) return be32(p + (addr & 0xFFFF));
        return read4b(addr);
    }
    if (in_x4(addr, IPL_LO, IPL_HI)) return ipl.read4(addr & 0x7FFFF);
    if (in_x4(addr, BRAM_LO, BRAM_HI)) return bram.read4(addr);
    if (in_x4(addr, CART_LO, CART_HI)) {
        switch (cart.Device_type) {
        case 0: return cart.dt0_read4(addr);
        case 1: return cart.dt1_read4(addr);
        case 3: return cart.dt3_read4(addr);
        default: break;
        }
    }
    if (is_sh2_or_68k(cn) && in(addr, SCSP_LO, SCSP_HI)) return scsp.read4(addr & 0xFFF, vsr_of(cn));
    if (is_sh2(cn) && in(addr, 0x25FE0000, 0x25FE00CF)) return scu.read4(addr, vsr_of(cn));
    if (in(addr, 0xDFFE0000, 0xDFFEFFFF)) return scu_dsp.read4(addr);
    if (is_sh2(cn)) return sh_of(cn).shld_read4b(addr);
    con.print("\t<DEVICE>\tR4\t%08X\n", addr);
    return 0xFFFFFFFF;
}

void MEMORY::write4ba(int cn, uint32_t addr, uint32_t data) {
    if (uint8_t* p = MAT[addr >> 16]) {
        if ((addr & 0xFFFF) <= 0xFFFC) put32(p + (addr & 0xFFFF), data);
        else write4b(addr, data);
        return;
    }
    if (in_x4(addr, IPL_LO, IPL_HI)) return;
    if (in_x4(addr, BRAM_LO, BRAM_HI)) return bram.write4(addr, data);
    if (in_x4(addr, CART_LO, CART_HI)) {
        switch (cart.Device_type) {
        case 0: return cart.dt0_write4(addr, data);
        case 1: return cart.dt1_write4(addr, data);
        case 3: return cart.dt3_write4(addr, data);
        default: break;
        }
    }
    if (is_sh2(cn) && in(addr, 0x25FE0000, 0x25FE00CF)) return scu.write4(addr, data, vsr_of(cn));
    if (is_sh2_or_68k(cn) && in(addr, SCSP_LO, SCSP_HI)) return scsp.write4(addr & 0xFFF, data, vsr_of(cn));
    if (in(addr, 0x25F00000, 0x25F00FFF)) return vdp2.cram_write4(addr & 0xFFF, data);
    if (is_sh2(cn) && in(addr, 0x25F80000, 0x25F8011F))
        return vdp2.write4((addr & 0x7FFFF) >> 1, data, vsr_of(cn));
    if (in(addr, NOWHERE_LO, NOWHERE_HI)) return;
    if (is_sh2(cn)) return sh_of(cn).shld_write4b(addr, data);
    con.print("\t<DEVICE>\tW4\t%08X\t%08X\n", addr, data);
}

// ---- page table only -----------------------------------------------------
// Each byte comes from the page of its own address, so an access that crosses a page
// end takes its later bytes from the next page; an unmapped byte reads 0xFF.

uint16_t MEMORY::read2b(uint32_t addr) {
    uint16_t v = 0;
    for (uint32_t i = 0; i < 2; ++i) {
        uint32_t a = addr + i;
        const uint8_t* p = MAT[a >> 16];
        v = uint16_t(v << 8 | (p ? p[a & 0xFFFF] : 0xFF));
    }
    return v;
}

uint32_t MEMORY::read4b(uint32_t addr) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        uint32_t a = addr + i;
        const uint8_t* p = MAT[a >> 16];
        v = v << 8 | (p ? p[a & 0xFFFF] : 0xFFu);
    }
    return v;
}

// Bytes are stored most significant first; the first byte whose page is unmapped
// ends the write.
void MEMORY::write2b(uint32_t addr, uint16_t data) {
    for (uint32_t i = 0; i < 2; ++i) {
        uint32_t a = addr + i;
        uint8_t* p = MAT[a >> 16];
        if (!p) return;
        p[a & 0xFFFF] = uint8_t(data >> (8 * (1 - i)));
    }
}

void MEMORY::write4b(uint32_t addr, uint32_t data) {
    for (uint32_t i = 0; i < 4; ++i) {
        uint32_t a = addr + i;
        uint8_t* p = MAT[a >> 16];
        if (!p) return;
        p[a & 0xFFFF] = uint8_t(data >> (8 * (3 - i)));
    }
}
