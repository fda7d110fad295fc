// Division unit: a 32-bit write of DVDNT (32 / 32) or DVDNTL (64 / 32) divides at
// once, signed, truncating toward zero. A quotient that does not fit in 32 bits
// saturates and sets the overflow bit (DVCR bit 0); a zero divisor leaves 0x07FFFFFF.
#include "sh2/sh_onchip_reg.h"

using namespace onchip;

namespace {
constexpr uint32_t ZERO_DIVISOR = 0x07FFFFFF;

// The divider's 32-bit accesses print no line (but a read of DIVU_VCRDIV), and a
// read of some halves prints eight digits.
constexpr Text kDvcrTexts[] = {{WHOLE, false, nullptr}, {WHOLE, true, nullptr},
                               {LOW, false, "\tDIVU_DVCR(low ) > %08X\n"}};
constexpr Text kVcrdivTexts[] = {{WHOLE, true, nullptr},
                                 {HIGH, false, "\tDIVU_VCRDIV(high) > %08X\n"},
                                 {LOW, false, "\tDIVU_VCRDIV(low ) > %08X\n"}};
}  // namespace

bool SH::onchip_divu(uint32_t a, int w, bool write, uint32_t& d) {
    // A write of the dividend divides at once (the 64-bit one with DVDNTH on top).
    static constexpr Action divide32 = [](SH& sh, uint32_t v) { sh.div32(v); };
    static constexpr Action divide64 = [](SH& sh, uint32_t v) { sh.div64(v); };
    static constexpr Reg kRegs[] = {
        reg<&SH::DIVU_DVSR>(0xFFFFFF00, "DIVU_DVSR").with_texts(QUIET),
        reg<&SH::DIVU_DVDNT>(0xFFFFFF04, "DIVU_DVDNT").acts(divide32).with_texts(QUIET),
        reg<&SH::DIVU_DVCR>(0xFFFFFF08, "DIVU_DVCR").reach(WHOLE | HALVES).with_texts(kDvcrTexts),
        reg<&SH::DIVU_VCRDIV>(0xFFFFFF0C, "DIVU_VCRDIV").reach(WHOLE | HALVES).with_texts(kVcrdivTexts),
        reg<&SH::DIVU_DVDNTH>(0xFFFFFF10, "DIVU_DVDNTH").with_texts(QUIET),
        reg<&SH::DIVU_DVDNTL>(0xFFFFFF14, "DIVU_DVDNTL").acts(divide64).with_texts(QUIET),
    };
    return access(*this, kRegs, a, w, write, d);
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
