// Bus state controller and refresh counter. Writes are 32-bit and take effect only
// with the key 0xA55A in the upper half; reads are 32-bit at the register or 16-bit
// at the register + 2. BCR1 and BCR2 only ever gain bits.
#include <atomic>

#include "sh2/sh.h"

namespace {
enum Kind { OR_MASK, REPLACE };
struct BscReg {
    uint32_t addr;
    const char *rd32, *rd16, *wr;
    Kind kind;
    uint32_t mask;
};
#define BSC(addr, name, kind, mask) \
    {addr, "\t" #name " > %08X\n", "\t" #name " > %04X\n", "\t" #name " < %08X\n", kind, mask}
const BscReg kBsc[] = {
    BSC(0xFFFFFFE0, BSC_BCR1, OR_MASK, 0x1FF3), BSC(0xFFFFFFE4, BSC_BCR2, OR_MASK, 0x00FC),
    BSC(0xFFFFFFE8, BSC_WCR, REPLACE, 0xFFFF),  BSC(0xFFFFFFEC, BSC_MCR, REPLACE, 0xFFFF),
    BSC(0xFFFFFFF0, BSC_RTCSR, REPLACE, 0xFF),  BSC(0xFFFFFFF4, BSC_RTCNT, REPLACE, 0xFF),
    BSC(0xFFFFFFF8, BSC_RTCOR, REPLACE, 0xFF),
};
#undef BSC
}  // namespace

bool SH::onchip_bsc(uint32_t a, int w, bool write, uint32_t& d) {
    for (unsigned i = 0; i < sizeof kBsc / sizeof kBsc[0]; ++i) {
        const BscReg& r = kBsc[i];
        const bool at32 = a == r.addr && w == 4;
        const bool at16 = a == r.addr + 2 && w == 2 && !write;
        if (!at32 && !at16) continue;
        if (!write) {
            switch (i) {
            case 0: d = BSC_BCR1; break;
            case 1: d = BSC_BCR2; break;
            case 2: d = BSC_WCR; break;
            case 3: d = BSC_MCR; break;
            case 4: d = BSC_RTCSR.load(); break;
            // the time base counts and compares these on its own thread
            case 5: d = std::atomic_ref<uint8_t>(BSC_RTCNT).load(); break;
            default: d = std::atomic_ref<uint8_t>(BSC_RTCOR).load(); break;
            }
            trace(at32 ? r.rd32 : r.rd16, d);
            return true;
        }
        trace(r.wr, d);
        if ((d >> 16) != 0xA55A) return true;  // no key: traced, nothing changes
        const uint32_t v = d & r.mask;
        switch (i) {
        case 0: BSC_BCR1 = uint16_t(BSC_BCR1 | v); break;
        case 1: BSC_BCR2 = uint16_t(BSC_BCR2 | v); break;
        case 2: BSC_WCR = uint16_t(v); break;
        case 3: BSC_MCR = uint16_t(v); break;
        case 4: BSC_RTCSR.store(uint8_t(v)); break;
        case 5: std::atomic_ref<uint8_t>(BSC_RTCNT).store(uint8_t(v)); break;
        default: std::atomic_ref<uint8_t>(BSC_RTCOR).store(uint8_t(v)); break;
        }
        return true;
    }
    return false;
}
