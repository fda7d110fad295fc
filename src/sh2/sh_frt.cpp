// Free-running timer registers (byte access only). The time base counts FRT_FRC and
// sets the flags; the bus latches the input capture.
#include <atomic>

#include "sh2/sh.h"

namespace {
// The time base counts FRT_FRC and reads the enables, compare values and period on
// its own thread, and the bus latches FRT_FICR on whichever thread writes the
// capture address: every access here takes or gives the whole word at once.
template <class T>
uint32_t ld(T& f) {
    return std::atomic_ref<T>(f).load();
}
template <class T>
void st(T& f, uint32_t v) {
    std::atomic_ref<T>(f).store(T(v));
}
// Replaces one byte of a 16-bit register and keeps the other, also when the time
// base counts between the read and the write.
void put_byte(uint16_t& f, bool high, uint32_t v) {
    std::atomic_ref<uint16_t> r(f);
    uint16_t old = r.load();
    while (!r.compare_exchange_weak(
        old, uint16_t(high ? (old & 0x00FF) | ((v & 0xFF) << 8) : (old & 0xFF00) | (v & 0xFF)))) {
    }
}
}  // namespace

bool SH::onchip_frt(uint32_t a, int w, bool write, uint32_t& d) {
    if (w != 1) return false;
    const bool ocrb = FRT_TOCR & 0x10;
    uint16_t& ocr = ocrb ? FRT_OCRB : FRT_OCRA;
    switch (a) {
    case 0xFFFFFE10:
        if (write) {
            trace("\tFRT_TIER < %02X\n", d);
            st(FRT_TIER, d);
        } else {
            const uint32_t tier = ld(FRT_TIER);
            trace("\tFRT_TIER > %02X\n", tier);
            d = tier | 0x01u;
        }
        return true;
    case 0xFFFFFE11:
        if (write) {
            trace("\tFRT_FTCSR < %02X\n", d);
            FRT_FTCSR.store(uint8_t(d & 0x01));
        } else {
            d = FRT_FTCSR.load();
            trace("\tFRT_FTCSR > %02X\n", d);
        }
        return true;
    case 0xFFFFFE12:
        if (write) {
            trace("\tFRT_FRC(high) < %02X\n", d);
            put_byte(FRT_FRC, true, d);
        } else {
            d = ld(FRT_FRC) >> 8;
            trace("\tFRT_FRC(high) > %02X\n", d);
        }
        return true;
    case 0xFFFFFE13:
        if (write) {
            trace("\tFRT_FRC(low ) < %02X\n", d);
            put_byte(FRT_FRC, false, d);
        } else {
            d = ld(FRT_FRC) & 0xFFu;
            trace("\tFRT_FRC(low ) > %02X\n", d);
        }
        return true;
    case 0xFFFFFE14:
        if (write) {
            trace(ocrb ? "\tFRT_OCRB(high) < %02X\n" : "\tFRT_OCRA(high) < %02X\n", d);
            put_byte(ocr, true, d);
        } else {
            d = ld(ocr) >> 8;
            trace(ocrb ? "\tFRT_OCRB(high) > %02X\n" : "\tFRT_OCRA(high) > %02X\n", d);
        }
        return true;
    case 0xFFFFFE15:
        if (write) {
            trace(ocrb ? "\tFRT_OCRB(low ) < %02X\n" : "\tFRT_OCRA(low ) < %02X\n", d);
            put_byte(ocr, false, d);
        } else {
            d = ld(ocr) & 0xFFu;
            trace(ocrb ? "\tFRT_OCRB(low ) > %02X\n" : "\tFRT_OCRA(low ) > %02X\n", d);
        }
        return true;
    case 0xFFFFFE16:
        if (write) {
            trace("\tFRT_TCR < %02X\n", d);
            st(FRT_TCR, d & 0x83);
        } else {
            d = ld(FRT_TCR);
            trace("\tFRT_TCR > %02X\n", d);
        }
        return true;
    case 0xFFFFFE17:
        if (write) {
            trace("\tFRT_TOCR < %02X\n", d);
            FRT_TOCR = uint8_t(d & 0xF3);
        } else {
            d = FRT_TOCR;
            trace("\tFRT_TOCR > %02X\n", d);
        }
        return true;
    case 0xFFFFFE18:  // input capture: read only, a write is ignored
        if (!write) {
            d = ld(FRT_FICR) >> 8;
            trace("\tFRT_FICR(high) > %02X\n", d);
        }
        return true;
    case 0xFFFFFE19:
        if (!write) {
            const uint32_t low = ld(FRT_FICR) & 0xFFu;
            trace("\tFRT_FICR(low ) > %02X\n", low);
            d = low | 0xE0u;
        }
        return true;
    }
    return false;
}
