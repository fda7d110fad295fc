// CD block (placeholder until it lands).
#pragma once
#include <cstdint>

class CD {
public:
    void init();
    void release();
    uint16_t read2(uint32_t addr, uint16_t vsr);
    void write2(uint32_t addr, uint16_t data, uint16_t vsr);

    // The drive's host adapter, target and LUN; 255 = search the bus.
    uint8_t cCD_HA = 255, cCD_ID = 255, cCD_LUN = 255;
};

extern CD cd;
