// The arcade board's input/output ports at 0x20400001-0x20400011. Ports 0-3 read the
// keyboard (a held key gives 0); the others hand back latched bytes or the monitor's
// test value. The handlers take only the address and the data and print no trace.
#pragma once
#include <atomic>
#include <cstdint>

class VEXS {
public:
    uint8_t r[256] = {};  // input latches: what reads of ports 3 and up return
    uint8_t w[256] = {};  // output latches: the last byte written to each port
    std::atomic<uint8_t> test{0};  // what ports 7 and up read as (set by the monitor)
    uint8_t counter = 0;  // unused

    void init();          // everything zero (a fresh machine)
    uint8_t read(uint32_t addr);
    void write(uint32_t addr, uint8_t data);
    void stat();
};

extern VEXS vexs;
