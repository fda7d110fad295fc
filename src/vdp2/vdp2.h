// VDP2 (placeholder until it lands).
#pragma once
#include <atomic>
#include <cstdint>

class VDP2 {
public:
    void init();
    // Layer display switches: bits 29-24 NBG0-RBG1, bit 20 the sprite layer.
    std::atomic<uint32_t> VSR{0};
    void disp_status();  // the status dump of the layers
    uint16_t read2(uint32_t index, uint16_t vsr);
    void write2(uint32_t index, uint16_t data, uint16_t vsr);
    void write4(uint32_t index, uint32_t data, uint16_t vsr);
    void cram_write2(uint32_t addr, uint16_t data);
    void cram_write4(uint32_t addr, uint32_t data);
};

extern VDP2 vdp2;
