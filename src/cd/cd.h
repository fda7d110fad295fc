// CD block (placeholder until it lands).
#pragma once
#include <cstdint>

class CD {
public:
    void init();
    void release();
    uint16_t read2(uint32_t addr, uint16_t vsr);
    void write2(uint32_t addr, uint16_t data, uint16_t vsr);
    void command_exec(uint16_t vsr);
    void aspi_get_cd_stat();
    uint16_t hi_reg = 0, hi_mask = 0;
    uint16_t cr1 = 0, cr2 = 0, cr3 = 0, cr4 = 0;
};

extern CD cd;
