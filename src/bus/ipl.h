// Boot ROM: 512 KB read from a file at start-up, read-only on the bus.
#pragma once
#include <cstdint>

class IPL {
public:
    static constexpr uint32_t SIZE = 0x80000;

    // Clears the ROM and reads the file named by "arc_ipl" (odd cartridge types) or
    // "qel_ipl" of section "system"; must run after cart.init. A missing or empty file
    // leaves a zero ROM, with a line.
    void init();

    // addr is the offset within the ROM (the bus passes address & 0x7FFFF); bytes past
    // the ROM's end read 0xFF.
    uint8_t read1(uint32_t addr);
    uint16_t read2(uint32_t addr);
    uint32_t read4(uint32_t addr);

    uint8_t mem[SIZE] = {};  // the image, in the console's byte order
};

extern IPL ipl;
