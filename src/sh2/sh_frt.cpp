// Free-running timer registers (byte access only). The time base counts FRT_FRC,
// sets the flags in FRT_FTCSR and reads the enables, compare values and period on its
// own thread; the bus latches FRT_FICR on whichever thread writes the capture
// address. The fields' loads and updates are whole-word atomic (sh_onchip_reg.h), so
// a byte written into FRT_FRC keeps the other byte even when the time base counts
// between the read and the write.
#include "sh2/sh_onchip_reg.h"

using namespace onchip;

namespace {
// The input capture is read only; a write there is accepted and prints nothing.
constexpr Text kCaptureTexts[] = {{HIGH, true, nullptr}, {LOW, true, nullptr}};
}  // namespace

bool SH::onchip_frt(uint32_t a, int w, bool write, uint32_t& d) {
    static constexpr Reg kRegs[] = {
        reg<&SH::FRT_TIER>(0xFFFFFE10, "FRT_TIER").shows(0x01),
        reg<&SH::FRT_FTCSR>(0xFFFFFE11, "FRT_FTCSR").masked(0x01),
        reg<&SH::FRT_FRC>(0xFFFFFE12, "FRT_FRC").reach(HALVES),
        reg<&SH::FRT_TCR>(0xFFFFFE16, "FRT_TCR").masked(0x83),
        reg<&SH::FRT_TOCR>(0xFFFFFE17, "FRT_TOCR").masked(0xF3),
        reg<&SH::FRT_FICR>(0xFFFFFE18, "FRT_FICR")
            .reach(HALVES)
            .writes_as(Write::nothing)
            .shows(0x00E0)
            .with_texts(kCaptureTexts),
    };
    // The two compare registers share one pair of addresses: FRT_TOCR bit 4 picks.
    static constexpr Reg kCompare[] = {
        reg<&SH::FRT_OCRA>(0xFFFFFE14, "FRT_OCRA").reach(HALVES),
        reg<&SH::FRT_OCRB>(0xFFFFFE14, "FRT_OCRB").reach(HALVES),
    };
    const Reg& compare = kCompare[(word::load(FRT_TOCR) >> 4) & 1];
    return access(*this, compare, a, w, write, d) || access(*this, kRegs, a, w, write, d);
}
