// System manager (placeholder until it lands).
#pragma once
#include <cstdint>

class SMPC {
public:
    void init();
    void free();
    uint8_t read1(int cn, uint32_t addr, uint16_t vsr);
    void write1(int cn, uint32_t addr, uint8_t data, uint16_t vsr);
};

extern SMPC smpc;

// The input devices (keyboard first): set up once at start-up, released at the teardown.
void di_init();
void di_free();
