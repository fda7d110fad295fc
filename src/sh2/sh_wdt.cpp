// Watchdog timer and power-down control. Nothing counts: the watchdog is storage
// only. Its counter and control/status are read a byte at a time but written
// together by one 16-bit write; its reset control is written at one address and read
// at the next.
#include "sh2/sh_onchip_reg.h"

using namespace onchip;

bool SH::onchip_wdt(uint32_t a, int w, bool write, uint32_t& d) {
    static constexpr Reg kRegs[] = {
        reg<&SH::WDT_WTCSR>(0xFFFFFE80, "WDT_WTCSR").read_only(),
        reg<&SH::WDT_WTCNT>(0xFFFFFE81, "WDT_WTCNT").read_only(),
        packed<8, &SH::WDT_WTCSR, &SH::WDT_WTCNT>(0xFFFFFE80, "WDT_WTCSR+WDT_WTCNT").write_only(),
        reg<&SH::WDT_RSTCSR>(0xFFFFFE82, "WDT_RSTCSR").write_only(),
        reg<&SH::WDT_RSTCSR>(0xFFFFFE83, "WDT_RSTCSR").read_only(),
        unstored(0xFFFFFE91, "SBYCR", 1).write_only(),  // standby control: accepted, nothing kept
    };
    return access(*this, kRegs, a, w, write, d);
}
