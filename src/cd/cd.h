// CD block (placeholder until it lands).
#pragma once
#include <cstdint>

class CD {
public:
    void init();
    void release();
    uint16_t read2(uint32_t addr, uint16_t vsr);
    void write2(uint32_t addr, uint16_t data, uint16_t vsr);
};

extern CD cd;
