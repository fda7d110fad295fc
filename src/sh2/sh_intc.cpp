// Interrupt controller registers: the priority levels ti0-ti7 (four to a priority
// register, the top nibble first) and the vector registers. Interrupt acceptance
// reads them (sh_inter.cpp).
#include "sh2/sh_onchip_reg.h"

using namespace onchip;

bool SH::onchip_intc(uint32_t a, int w, bool write, uint32_t& d) {
    // Every register here is 16 bits wide and reached a byte at a time as well.
    static constexpr Reg kRegs[] = {
        packed<4, &SH::ti7, &SH::ti6, &SH::ti5, &SH::ti4>(0xFFFFFE60, "INTC_IPRB").reach(WHOLE | HALVES),
        reg<&SH::INTC_VCRA>(0xFFFFFE62, "INTC_VCRA").reach(WHOLE | HALVES),
        reg<&SH::INTC_VCRB>(0xFFFFFE64, "INTC_VCRB").reach(WHOLE | HALVES),
        reg<&SH::INTC_VCRC>(0xFFFFFE66, "INTC_VCRC").reach(WHOLE | HALVES),
        reg<&SH::INTC_VCRD>(0xFFFFFE68, "INTC_VCRD").reach(WHOLE | HALVES),
        reg<&SH::INTC_ICR>(0xFFFFFEE0, "INTC_ICR").reach(WHOLE | HALVES),
        packed<4, &SH::ti3, &SH::ti2, &SH::ti1, &SH::ti0>(0xFFFFFEE2, "INTC_IPRA").reach(WHOLE | HALVES),
        reg<&SH::INTC_VCRWDT>(0xFFFFFEE4, "INTC_VCRWDT").reach(WHOLE | HALVES),
    };
    return access(*this, kRegs, a, w, write, d);
}
