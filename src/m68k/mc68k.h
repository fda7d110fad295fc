// 68000 sound CPU (placeholder until the interpreter lands).
#pragma once
#include <atomic>
#include <cstdint>

class MC68K {
public:
    void init();
    void main_loop();
    std::atomic<uint16_t> VSR{0x0210};
    std::atomic<uint32_t> ISR1{0};
    uint32_t TTC = 0;
    void i_rst();
};

extern MC68K m68k;
