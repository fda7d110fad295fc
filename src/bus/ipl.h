// Boot ROM (placeholder until it lands).
#pragma once
#include <cstdint>

class IPL {
public:
    void init();
    uint8_t read1(uint32_t addr);
    uint16_t read2(uint32_t addr);
    uint32_t read4(uint32_t addr);
};

extern IPL ipl;
