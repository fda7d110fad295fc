// VDP1 sprite processor (placeholder until it lands).
#pragma once
#include <cstdint>

class VDP1 {
public:
    void init();
    uint16_t read2(uint32_t index, uint16_t vsr);
    void write2(uint32_t index, uint16_t data, uint16_t vsr);
    void frame_write2(uint32_t addr, uint16_t data, uint16_t vsr);
};

extern VDP1 vdp1;
