// The sound chip as its register file: 4096 bytes in the chip's big-endian order that
// the SH-2s and the 68000 read and write through the bus, with a trace of every access
// named by register region. The time base drives the timer and pending bytes directly.
#pragma once
#include <cstdint>

class SCSP {
public:
    uint8_t reg[4096] = {};

    // addr is the register offset (bus address & 0xFFF); vsr is the accessing
    // processor's switch word, whose bit 7 turns the traces on. A word or long at the
    // end of the file wraps its later bytes to offset 0.
    uint16_t read2(uint32_t addr, uint16_t vsr);
    uint32_t read4(uint32_t addr, uint16_t vsr);
    void write1(uint32_t addr, uint8_t data, uint16_t vsr);
    void write2(uint32_t addr, uint16_t data, uint16_t vsr);
    void write4(uint32_t addr, uint32_t data, uint16_t vsr);
};

extern SCSP scsp;
