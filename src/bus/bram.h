// Backup RAM (placeholder until it lands).
#pragma once
#include <cstdint>

class BRAM {
public:
    void init();
    void save();
    void load();
    uint8_t read(uint32_t addr);
    uint16_t read2(uint32_t addr);
    uint32_t read4(uint32_t addr);
    void write(uint32_t addr, uint8_t data);
    void write2(uint32_t addr, uint16_t data);
    void write4(uint32_t addr, uint32_t data);
};

extern BRAM bram;
