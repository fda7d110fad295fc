// SH-2 processor (placeholder until the interpreter lands: the fields and handlers the bus uses).
#pragma once
#include <atomic>
#include <cstdint>

class SH {
public:
    void init(int cn);
    void main_loop();
    std::atomic<uint16_t> VSR{0x0290};
    std::atomic<uint32_t> ISR1{0}, ISR2{0}, ISR3{0};
    std::atomic<int64_t> cycle_time_count{0};
    uint32_t PC = 0;  // the SCU's register traces show the master's PC
    uint32_t TTC = 0;              // instructions still to run
    void i_por();                  // power-on reset entry

    // Refresh counter and free-running timer fields counted by the time base.
    uint8_t BSC_RTCNT = 0, BSC_RTCOR = 0, BSC_RTCSR = 0x80;
    uint16_t FRT_OCRA = 0, FRT_OCRB = 0;
    uint8_t FRT_TCR = 0;

    // Free-running timer fields touched by the bus's input capture.
    uint16_t FRT_FRC = 0, FRT_FICR = 0;
    std::atomic<uint8_t> FRT_FTCSR{0};
    uint8_t FRT_TIER = 0;

    // On-chip registers: every address that no device decodes for this CPU.
    uint8_t shld_read1(uint32_t addr);
    uint16_t shld_read2b(uint32_t addr);
    uint32_t shld_read4b(uint32_t addr);
    void shld_write1(uint32_t addr, uint8_t data);
    void shld_write2b(uint32_t addr, uint16_t data);
    void shld_write4b(uint32_t addr, uint32_t data);
};

extern SH sh2a, sh2b;
