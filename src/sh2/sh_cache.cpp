// Cache address and data arrays, reached with 32-bit accesses only. A store writes
// four bytes from the index on; a read returns the one byte at the index.
#include "sh2/sh.h"

bool SH::onchip_cache(uint32_t a, int w, bool write, uint32_t& d) {
    if (w != 4) return false;
    uint8_t* array;
    uint32_t index;
    if (a >= 0xC0000000u) {
        array = CACHE_DATA_ARRAY;
        index = a & 0xFFF;
    } else {
        array = CACHE_ADDR_ARRAY;
        index = (uint32_t(CACHE_CCR & 0xC0) << 4) + (a & 0x3FF);
    }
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
