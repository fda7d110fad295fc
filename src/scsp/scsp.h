// Sound chip register file (placeholder until it lands).
#pragma once
#include <cstdint>

class SCSP {
public:
    uint16_t read2(uint32_t addr, uint16_t vsr);
    uint32_t read4(uint32_t addr, uint16_t vsr);
    void write1(uint32_t addr, uint8_t data, uint16_t vsr);
    void write2(uint32_t addr, uint16_t data, uint16_t vsr);
    void write4(uint32_t addr, uint32_t data, uint16_t vsr);
    uint8_t reg[4096] = {};        // register file, high byte first
};

extern SCSP scsp;
