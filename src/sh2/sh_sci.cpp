// Serial communication interface: storage only; the status register always shows
// an empty transmitter and no received data.
#include "sh2/sh_onchip_reg.h"

using namespace onchip;

bool SH::onchip_sci(uint32_t a, int w, bool write, uint32_t& d) {
    static constexpr Reg kRegs[] = {
        reg<&SH::SCI_SMR>(0xFFFFFE00, "SCI_SMR"),
        reg<&SH::SCI_BRR>(0xFFFFFE01, "SCI_BRR"),
        reg<&SH::SCI_SCR>(0xFFFFFE02, "SCI_SCR"),
        reg<&SH::SCI_TDR>(0xFFFFFE03, "SCI_TDR"),
        // A read clears the error flags (bits 3-6) and shows the transmitter empty
        // (bits 2 and 7); a write clears flags but never bits 1 and 2.
        reg<&SH::SCI_SSR>(0xFFFFFE04, "SCI_SSR").read_settles(0x78, 0x84).writes_as(Write::keep, 0x06),
        reg<&SH::SCI_RDR>(0xFFFFFE05, "SCI_RDR").read_only(),
    };
    return access(*this, kRegs, a, w, write, d);
}
