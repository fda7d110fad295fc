// Division unit: a 32-bit write of DVDNT (32 / 32) or DVDNTL (64 / 32) divides at
// once, signed, truncating toward zero. A quotient that does not fit in 32 bits
// saturates and sets the overflow bit (DVCR bit 0); a zero divisor leaves 0x07FFFFFF.
#include "sh2/sh.h"

namespace {
constexpr uint32_t ZERO_DIVISOR = 0x07FFFFFF;
}

bool SH::onchip_divu(uint32_t a, int w, bool write, uint32_t& d) {
    if (w == 4) {
        switch (a) {
        case 0xFFFFFF00:
            if (write) DIVU_DVSR = d;
            else d = DIVU_DVSR;
            return true;
        case 0xFFFFFF04:
            if (write) div32(d);
            else d = DIVU_DVDNT;
            return true;
        case 0xFFFFFF08:
            if (write) DIVU_DVCR = d;
            else d = DIVU_DVCR;
            return true;
        case 0xFFFFFF0C:
            if (write) {
                DIVU_VCRDIV = d;
            } else {
                d = DIVU_VCRDIV;
                trace("\tDIVU_VCRDIV > %08X\n", d);
            }
            return true;
        case 0xFFFFFF10:
            if (write) DIVU_DVDNTH = d;
            else d = DIVU_DVDNTH;
            return true;
        case 0xFFFFFF14:
            if (write) div64(d);
            else d = DIVU_DVDNTL;
            return true;
        }
        return false;
    }
    if (w != 2) return false;
    uint32_t* field;
    bool hi;
    const char *rd, *wr;
    switch (a) {
    case 0xFFFFFF08: field = &DIVU_DVCR; hi = true;
        rd = "\tDIVU_DVCR(high) > %04X\n"; wr = "\tDIVU_DVCR(high) < %04X\n"; break;
    case 0xFFFFFF0A: field = &DIVU_DVCR; hi = false;
        rd = "\tDIVU_DVCR(low ) > %08X\n"; wr = "\tDIVU_DVCR(low ) < %04X\n"; break;
    case 0xFFFFFF0C: field = &DIVU_VCRDIV; hi = true;
        rd = "\tDIVU_VCRDIV(high) > %08X\n"; wr = "\tDIVU_VCRDIV(high) < %04X\n"; break;
    case 0xFFFFFF0E: field = &DIVU_VCRDIV; hi = false;
        rd = "\tDIVU_VCRDIV(low ) > %08X\n"; wr = "\tDIVU_VCRDIV(low ) < %04X\n"; break;
    default: return false;
    }
    const int shift = hi ? 16 : 0;
    if (write) {
        trace(wr, d);
        *field = (*field & ~(0xFFFFu << shift)) | ((d & 0xFFFFu) << shift);
    } else {
        d = (*field >> shift) & 0xFFFFu;
        trace(rd, d);
    }
    return true;
}

void SH::div32(uint32_t d) {
    if (DIVU_DVSR == 0) {
        DIVU_DVDNT = DIVU_DVDNTH = DIVU_DVDNTL = ZERO_DIVISOR;
        return;
    }
    const int32_t n = int32_t(d), v = int32_t(DIVU_DVSR);
    if (n == INT32_MIN && v == -1) {  // 2^31 does not fit: saturate
        DIVU_DVDNT = DIVU_DVDNTL = 0x7FFFFFFF;
        DIVU_DVDNTH = 0;
        DIVU_DVCR |= 1;
        return;
    }
    DIVU_DVDNT = DIVU_DVDNTL = uint32_t(n / v);
    DIVU_DVDNTH = uint32_t(n % v);
}

void SH::div64(uint32_t d) {
    TLI = int64_t((uint64_t(DIVU_DVDNTH) << 32) | d);
    if (DIVU_DVSR == 0) {
        DIVU_DVDNT = DIVU_DVDNTH = DIVU_DVDNTL = ZERO_DIVISOR;
        return;
    }
    const int64_t v = int32_t(DIVU_DVSR);
    int64_t q, r;
    if (TLI == INT64_MIN && v == -1) {
        q = INT64_MAX;  // stands for +2^63: saturates below
        r = 0;
    } else {
        q = TLI / v;
        r = TLI % v;
    }
    if (q > INT32_MAX || q < INT32_MIN) {
        q = q > 0 ? INT32_MAX : INT32_MIN;
        DIVU_DVCR |= 1;
    }
    DIVU_DVDNT = DIVU_DVDNTL = uint32_t(int32_t(q));
    DIVU_DVDNTH = uint32_t(int32_t(r));
}
