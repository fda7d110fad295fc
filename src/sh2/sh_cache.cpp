// Cache control register and the cache address and data arrays. The arrays are
// reached with 32-bit accesses only: a store writes four bytes from the index on; a
// read returns the one byte at the index.
#include "sh2/sh_onchip_reg.h"

using namespace onchip;

bool SH::onchip_cache(uint32_t a, int w, bool write, uint32_t& d) {
    static constexpr Reg kControl = reg<&SH::CACHE_CCR>(0xFFFFFE92, "CACHE_CCR").with_texts(QUIET);
    if (access(*this, kControl, a, w, write, d)) return true;
    uint8_t* array;
    uint32_t index;
    if (a >= 0xC0000000u && a <= 0xC0000FFFu) {
        array = CACHE_DATA_ARRAY;
        index = a & 0xFFF;
    } else if (a >= 0x60000000u && a <= 0x600003FFu) {
        array = CACHE_ADDR_ARRAY;  // the way in CACHE_CCR bits 6-7
        index = (uint32_t(CACHE_CCR & 0xC0) << 4) + (a & 0x3FF);
    } else {
        return false;
    }
    if (w != 4) return false;
    if (!write) {
        d = array[index];
        return true;
    }
    // Bytes that would land past the end of the array are dropped.
    for (uint32_t k = 0; k < 4 && index + k < 4096; ++k) array[index + k] = uint8_t(d >> (24 - 8 * k));
    AMI = array + index;
    ATS = uint16_t(index);
    return true;
}
