// VDP2 (placeholder until it lands).
#pragma once
#include <cstdint>

class VDP2 {
public:
    void init();
    uint16_t read2(uint32_t index, uint16_t vsr);
    void write2(uint32_t index, uint16_t data, uint16_t vsr);
    void write4(uint32_t index, uint32_t data, uint16_t vsr);
    void cram_write2(uint32_t addr, uint16_t data);
    void cram_write4(uint32_t addr, uint32_t data);
    uint16_t reg[144] = {};        // register file by word index (register 0xNN = word 0xNN / 2)
};

// Surface table (placeholder until the display surfaces land): SMX[0] is the emulated
// screen size.
struct SURFACE_METRIX {
    uint16_t start_x, start_y, end_x, end_y, size_x, size_y;
};
extern SURFACE_METRIX SMX[13];

extern VDP2 vdp2;
