// User break controller: storage only, nothing compares against it. The 32-bit
// registers are also reached a half at a time; the 16-bit ones by a 32-bit access
// too, as the upper half of the long.
#include "sh2/sh_onchip_reg.h"

using namespace onchip;

bool SH::onchip_ubc(uint32_t a, int w, bool write, uint32_t& d) {
    static constexpr Reg kRegs[] = {
        reg<&SH::UBC_BARA>(0xFFFFFF40, "UBC_BARA").reach(WHOLE | HALVES),
        reg<&SH::UBC_BAMRA>(0xFFFFFF44, "UBC_BAMRA").reach(WHOLE | HALVES),
        reg<&SH::UBC_BBRA>(0xFFFFFF48, "UBC_BBRA").reach(WHOLE | LONG_HIGH),
        reg<&SH::UBC_BARB>(0xFFFFFF60, "UBC_BARB").reach(WHOLE | HALVES),
        reg<&SH::UBC_BAMRB>(0xFFFFFF64, "UBC_BAMRB").reach(WHOLE | HALVES),
        reg<&SH::UBC_BBRB>(0xFFFFFF68, "UBC_BBRB").reach(WHOLE | LONG_HIGH),
        reg<&SH::UBC_BDRB>(0xFFFFFF70, "UBC_BDRB").reach(WHOLE | HALVES),
        reg<&SH::UBC_BDMRB>(0xFFFFFF74, "UBC_BDMRB").reach(WHOLE | HALVES),
        reg<&SH::UBC_BRCR>(0xFFFFFF78, "UBC_BRCR").reach(WHOLE | LONG_HIGH),
    };
    return access(*this, kRegs, a, w, write, d);
}
