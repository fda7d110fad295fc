/*
 * Defines the global boot ROM, backup RAM and cartridge port objects with bodies that do nothing:
 * every read answers all ones at its width, whatever the address, and every write, init, save and
 * load returns at once.
 */
#include "bus/bram.h"
#include "bus/cartport.h"
#include "bus/ipl.h"

IPL ipl;
BRAM bram;
CARTPORT cart;

uint8_t IPL::read1(uint32_t) { return 0xFF; }
uint16_t IPL::read2(uint32_t) { return 0xFFFF; }
uint32_t IPL::read4(uint32_t) { return 0xFFFFFFFF; }
uint8_t BRAM::read(uint32_t) { return 0xFF; }
uint16_t BRAM::read2(uint32_t) { return 0xFFFF; }
uint32_t BRAM::read4(uint32_t) { return 0xFFFFFFFF; }
void BRAM::write(uint32_t, uint8_t) {}
void BRAM::write2(uint32_t, uint16_t) {}
void BRAM::write4(uint32_t, uint32_t) {}
// Stamps out one cartridge family's six handlers, so families 0, 1 and 3 behave alike here
// whichever cart.Device_type picks.
#define FAMILY(n)                                             \
    uint8_t CARTPORT::dt##n##_read1(uint32_t) { return 0xFF; }       \
    uint16_t CARTPORT::dt##n##_read2(uint32_t) { return 0xFFFF; }    \
    uint32_t CARTPORT::dt##n##_read4(uint32_t) { return 0xFFFFFFFF; } \
    void CARTPORT::dt##n##_write1(uint32_t, uint8_t) {}              \
    void CARTPORT::dt##n##_write2(uint32_t, uint16_t) {}             \
    void CARTPORT::dt##n##_write4(uint32_t, uint32_t) {}
FAMILY(0)
FAMILY(1)
FAMILY(3)
void IPL::init() {}
void BRAM::init() {}
void BRAM::save() {}
void BRAM::load() {}
void CARTPORT::init() {}
