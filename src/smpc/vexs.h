// Arcade-board input/output ports (placeholder until they land).
#pragma once
#include <cstdint>

class VEXS {
public:
    uint8_t read(uint32_t addr);
    void write(uint32_t addr, uint8_t data);
};

extern VEXS vexs;
