// Sound-chip register file and its traces.
#include "scsp/scsp.h"

#include <atomic>

#include "bus/switch_word.h"
#include "host/console.h"

SCSP scsp;

namespace {

// Offset of byte i after addr, kept to 12 bits so a word or long near the end wraps to offset 0;
// for example at(0xFFE, 3) gives 0x001.
inline uint32_t at(uint32_t addr, uint32_t i) { return (addr + i) & 0xFFF; }

// The time base sets timer and pending bits in these bytes from its own thread, so
// every byte is read and written whole, and a clear never writes back a stale byte.
inline uint8_t ld(uint8_t* reg, uint32_t i) { return std::atomic_ref<uint8_t>(reg[i]).load(std::memory_order_relaxed); }
// Only the low 8 bits of v are kept, so callers pass shifted data such as data >> 8 without
// masking it.
inline void st(uint8_t* reg, uint32_t i, uint32_t v) {
    std::atomic_ref<uint8_t>(reg[i]).store(uint8_t(v), std::memory_order_relaxed);
}

// Both bounds are inclusive.
bool in(uint32_t a, uint32_t lo, uint32_t hi) { return a >= lo && a <= hi; }

// The region lines shared by 8- and 32-bit writes; digits = 2 or 8.
void write_region_line(uint32_t a, uint32_t data, int digits) {
    const char* name = nullptr;
    if (in(a, 0x600, 0x67F)) name = "SDS";
    else if (in(a, 0x700, 0x7BF)) name = "DSP_CTRL";
    else if (in(a, 0x800, 0xBFF)) name = "DSP_PROG";
    else if (in(a, 0xC00, 0xEE4)) name = "DSP_BUF";
    // An address outside the four named regions still gets a line, without a region name. write4
    // sends every offset from 0x400 up here.
    if (name)
        con.print(digits == 2 ? "\tSCSP_%s(%04X) < %02X\n" : "\tSCSP_%s(%04X) < %08X\n", name, a, data);
    else
        con.print(digits == 2 ? "\tSCSP_(%04X) < %02X\n" : "\tSCSP_(%04X) < %08X\n", a, data);
}

}  // namespace

uint16_t SCSP::read2(uint32_t addr, uint16_t vsr) {
    addr &= 0xFFF;
    // Big-endian: the byte at addr is the high half.
    uint16_t v = uint16_t(ld(reg, addr) << 8 | ld(reg, at(addr, 1)));
    if (vsr & vsr::DEVICE_TRACE) {
        // Below 0x400 there are 32-byte slots, so offset 0x047 prints as slot 2 +07. Reads of
        // 0x420 are never traced.
        if (addr < 0x400) con.print("\tSCSP_Slot(%u)+%02X > %04X\n", addr >> 5, addr & 0x1F, unsigned(v));
        else if (addr != 0x420) con.print("\tSCSP_(%04X) > %04X\n", addr, unsigned(v));
    }
    return v;
}

uint32_t SCSP::read4(uint32_t addr, uint16_t vsr) {
    addr &= 0xFFF;
    uint32_t v = uint32_t(ld(reg, addr)) << 24 | uint32_t(ld(reg, at(addr, 1))) << 16 |
                 uint32_t(ld(reg, at(addr, 2))) << 8 | ld(reg, at(addr, 3));
    if (vsr & vsr::DEVICE_TRACE) {
        if (in(addr, 0xC00, 0xDFF)) con.print("\tSCSP_DSP_TMP(%04X) > %08X\n", addr, v);
        else con.print("\tSCSP_(%04X) > %08X\n", addr, v);
    }
    return v;
}

void SCSP::write1(uint32_t addr, uint8_t data, uint16_t vsr) {
    addr &= 0xFFF;
    if (vsr & vsr::DEVICE_TRACE) {
        if (addr < 0x400) {
            con.print("\tSCSP_Slot(%u)+%02X < %02X\n", addr >> 5, addr & 0x1F, unsigned(data));
        } else if (in(addr, 0x600, 0xEE4) && !in(addr, 0x680, 0x6FF) && !in(addr, 0x7C0, 0x7FF)) {
            write_region_line(addr, data, 2);
        } else if (addr == 0x400) {
            // Bit 1 and bit 0 of the byte at 0x400.
            con.print("\tSCSP_MEM4MB(%d)\n", (data >> 1) & 1);
            con.print("\tSCSP_DAC18Bit(%d)\n", data & 1);
        } else if (addr == 0x401) {
            // The high nibble and the low nibble of the byte at 0x401.
            con.print("\tSCSP_VER(%d)\n", (data >> 4) & 0xF);
            con.print("\tSCSP_MasterVOL(%d)\n", data & 0xF);
        } else {
            con.print("\tSCSP_(%04X) < %02X\n", addr, unsigned(data));
        }
    }
    // The byte is stored whether or not the trace is on.
    st(reg, addr, data);
}

void SCSP::write2(uint32_t addr, uint16_t data, uint16_t vsr) {
    addr &= 0xFFF;
    if (vsr & vsr::DEVICE_TRACE) {
        if (addr < 0x400) {
            con.print("\tSCSP_Slot(%u)+%02X < %04X\n", addr >> 5, addr & 0x1F, unsigned(data));
        } else if (addr == 0x418) {
            // Bits 8-10 are the control field; the low byte is the count.
            con.print("\tSCSP_TimerA_CTL < %1X\n", unsigned(data >> 8) & 7);
            con.print("\tSCSP_TIMerA     < %02X\n", unsigned(data) & 0xFF);
        } else if (addr == 0x422) {
            con.print("\tSCSP_SCIRE < %04X\n", unsigned(data));
        } else {
            con.print("\tSCSP_(%04X) < %04X\n", addr, unsigned(data));
        }
    }
    // The write to 0x422 is not stored. For example, data 0x0081 clears bits 7 and 0 of byte 0x421
    // and leaves 0x420 alone. fetch_and keeps any pending bit that the time base sets meanwhile.
    if (addr == 0x422) {
        // Each 1 bit clears the same pending bit of the word at 0x420.
        std::atomic_ref<uint8_t>(reg[0x420]).fetch_and(uint8_t(~(data >> 8)));
        std::atomic_ref<uint8_t>(reg[0x421]).fetch_and(uint8_t(~(data & 0xFF)));
        return;
    }
    st(reg, addr, data >> 8);
    st(reg, at(addr, 1), data);
}

void SCSP::write4(uint32_t addr, uint32_t data, uint16_t vsr) {
    addr &= 0xFFF;
    if (vsr & vsr::DEVICE_TRACE) {
        if (addr < 0x400) con.print("\tSCSP_Slot(%u)+%02X < %08X\n", addr >> 5, addr & 0x1F, data);
        else write_region_line(addr, data, 8);
    }
    // Each of the four bytes is stored on its own, high byte first, so the long as a whole is not
    // a single atomic store.
    st(reg, addr, data >> 24);
    st(reg, at(addr, 1), data >> 16);
    st(reg, at(addr, 2), data >> 8);
    st(reg, at(addr, 3), data);
}
