// System control unit (placeholder until it lands).
#pragma once
#include <atomic>
#include <cstdint>

class SCU {
public:
    void init();
    std::atomic<uint32_t> INTC_IMR{0xBFFF};
    std::atomic<uint32_t> ABUS_IAR{0};
    uint32_t TIMER0_CR = 0, TIMER1_MR = 0, TIMER1_SDR = 0;
    uint32_t read4(uint32_t addr, uint16_t vsr);
    void write4(uint32_t addr, uint32_t data, uint16_t vsr);
};

class SCU_DSP {
public:
    void init();
    void main_loop();
    uint8_t read1(uint32_t addr);
    uint32_t read4(uint32_t addr);
};

extern SCU scu;
extern SCU_DSP scu_dsp;
