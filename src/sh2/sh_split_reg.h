// On-chip registers reached whole or a half at a time: a 16-bit register by bytes, a
// 32-bit one by 16-bit halves, each access with a trace text of its own.
#pragma once
#include <cstdint>

#include "sh2/sh.h"

template <class T>
struct SplitReg {
    uint32_t addr;
    T SH::*field;
    const char *rd, *wr, *rd_hi, *wr_hi, *rd_lo, *wr_lo;
};

// One access of width w at a: the whole register or one of its halves (the high half
// at the lower address). d is the data of a write or receives the value of a read.
// Returns the trace text of the access, or nullptr when the access does not reach r.
template <class T>
const char* split_reg_access(SH& sh, const SplitReg<T>& r, uint32_t a, int w, bool write, uint32_t& d) {
    constexpr int whole = int(sizeof(T));
    constexpr int half = whole / 2;
    constexpr uint32_t half_mask = (1u << (8 * half)) - 1;
    T& f = sh.*r.field;
    if (w == whole && a == r.addr) {
        if (write) {
            f = T(d);
            return r.wr;
        }
        d = f;
        return r.rd;
    }
    if (w == half && (a == r.addr || a == r.addr + half)) {
        const bool hi = a == r.addr;
        const int shift = hi ? 8 * half : 0;
        if (write) {
            f = T((f & ~(half_mask << shift)) | ((d & half_mask) << shift));
            return hi ? r.wr_hi : r.wr_lo;
        }
        d = (f >> shift) & half_mask;
        return hi ? r.rd_hi : r.rd_lo;
    }
    return nullptr;
}
