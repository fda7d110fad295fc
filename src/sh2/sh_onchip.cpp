// SH-2 on-chip module registers: the bus hands every access by this processor that
// no page and no device claims to these handlers. Each module decodes its own
// addresses from its register descriptors (sh_onchip_reg.h); what none decodes reads
// all ones or is dropped, with a trace line.
#include "host/console.h"
#include "sh2/sh.h"

bool SH::onchip(uint32_t a, int w, bool write, uint32_t& d) {
    if (a >= 0xFFFFFE00u) {
        if (a < 0xFFFFFE10u) return onchip_sci(a, w, write, d);
        if (a < 0xFFFFFE20u) return onchip_frt(a, w, write, d);
        if ((a >= 0xFFFFFE60u && a < 0xFFFFFE70u) || (a >= 0xFFFFFEE0u && a < 0xFFFFFEF0u))
            return onchip_intc(a, w, write, d);
        if (a == 0xFFFFFE71u || a == 0xFFFFFE72u || (a >= 0xFFFFFF80u && a < 0xFFFFFFC0u))
            return onchip_dmac(a, w, write, d);
        if (a >= 0xFFFFFE80u && a < 0xFFFFFEA0u)  // watchdog, power-down and cache control
            return onchip_wdt(a, w, write, d) || onchip_cache(a, w, write, d);
        if (a >= 0xFFFFFF00u && a < 0xFFFFFF20u) return onchip_divu(a, w, write, d);
        if (a >= 0xFFFFFF40u && a < 0xFFFFFF80u) return onchip_ubc(a, w, write, d);
        if (a >= 0xFFFFFFE0u) return onchip_bsc(a, w, write, d);
        return false;
    }
    // SDRAM mode area: a 16-bit write sets the mode; nothing to keep.
    if (a >= 0xFFFF8000u && a <= 0xFFFF8FFFu) return w == 2 && write;
    return onchip_cache(a, w, write, d);  // the cache arrays
}

uint8_t SH::shld_read1(uint32_t addr) {
    uint32_t d = 0;
    if (onchip(addr, 1, false, d)) return uint8_t(d);
    if (tracing()) con.print("\t<device> R1 ADDR=%08X PC=%08X\n", addr, PC);
    return 0xFF;
}

uint16_t SH::shld_read2b(uint32_t addr) {
    uint32_t d = 0;
    if (onchip(addr, 2, false, d)) return uint16_t(d);
    if (tracing()) con.print("\t<device> R2 ADDR=%08X PC=%08X\n", addr, PC);
    return 0xFFFF;
}

uint32_t SH::shld_read4b(uint32_t addr) {
    uint32_t d = 0;
    if (onchip(addr, 4, false, d)) return d;
    if (tracing()) con.print("\t<device> R4 ADDR=%08X PC=%08X\n", addr, PC);
    return 0xFFFFFFFF;
}

void SH::shld_write1(uint32_t addr, uint8_t data) {
    uint32_t d = data;
    if (onchip(addr, 1, true, d)) return;
    if (tracing()) con.print("\t<device> W1 ADDR=%08X PC=%08X DATA=%02X\n", addr, PC, unsigned(data));
}

void SH::shld_write2b(uint32_t addr, uint16_t data) {
    uint32_t d = data;
    if (onchip(addr, 2, true, d)) return;
    if (tracing()) con.print("\t<device> W2 ADDR=%08X PC=%08X DATA=%04X\n", addr, PC, unsigned(data));
}

void SH::shld_write4b(uint32_t addr, uint32_t data) {
    uint32_t d = data;
    if (onchip(addr, 4, true, d)) return;
    if (tracing()) con.print("\t<device> W4 ADDR=%08X PC=%08X DATA=%08X\n", addr, PC, data);
}
