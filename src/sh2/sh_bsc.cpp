// Bus state controller and refresh counter. Each register is 16 bits wide at the
// address + 2, where a 16-bit read finds it; a 32-bit access at its address reaches
// it as the lower half of the long, and only such a write with the key 0xA55A in the
// upper half changes it (the write is traced either way). BCR1 and BCR2 only ever
// gain bits. The time base counts BSC_RTCNT and flags BSC_RTCSR on its own thread.
#include "sh2/sh_onchip_reg.h"

using namespace onchip;

namespace {
template <auto Field>
constexpr Reg bsc(uint32_t addr, const char* name, Write how, uint32_t mask) {
    return reg<Field>(addr + 2, name).sized(2).reach(WHOLE | LONG_LOW, LONG_LOW).writes_as(how, mask);
}
}  // namespace

bool SH::onchip_bsc(uint32_t a, int w, bool write, uint32_t& d) {
    static constexpr Reg kRegs[] = {
        bsc<&SH::BSC_BCR1>(0xFFFFFFE0, "BSC_BCR1", Write::keyed_or, 0x1FF3),
        bsc<&SH::BSC_BCR2>(0xFFFFFFE4, "BSC_BCR2", Write::keyed_or, 0x00FC),
        bsc<&SH::BSC_WCR>(0xFFFFFFE8, "BSC_WCR", Write::keyed, 0xFFFF),
        bsc<&SH::BSC_MCR>(0xFFFFFFEC, "BSC_MCR", Write::keyed, 0xFFFF),
        bsc<&SH::BSC_RTCSR>(0xFFFFFFF0, "BSC_RTCSR", Write::keyed, 0xFF),
        bsc<&SH::BSC_RTCNT>(0xFFFFFFF4, "BSC_RTCNT", Write::keyed, 0xFF),
        bsc<&SH::BSC_RTCOR>(0xFFFFFFF8, "BSC_RTCOR", Write::keyed, 0xFF),
    };
    return access(*this, kRegs, a, w, write, d);
}
