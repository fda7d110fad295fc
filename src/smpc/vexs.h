// Arcade-board input/output ports (placeholder until they land).
#pragma once
#include <atomic>
#include <cstdint>

class VEXS {
public:
    uint8_t read(uint32_t addr);
    void write(uint32_t addr, uint8_t data);
    std::atomic<uint8_t> test{0};  // what ports 7 and up read as (the monitor sets it)
    void stat();                   // the port status lines
};

extern VEXS vexs;
