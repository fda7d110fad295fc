#include "sh2/sh.h"

SH sh2a, sh2b;

uint8_t SH::shld_read1(uint32_t) { return 0xFF; }
uint16_t SH::shld_read2b(uint32_t) { return 0xFFFF; }
uint32_t SH::shld_read4b(uint32_t) { return 0xFFFFFFFF; }
void SH::shld_write1(uint32_t, uint8_t) {}
void SH::shld_write2b(uint32_t, uint16_t) {}
void SH::shld_write4b(uint32_t, uint32_t) {}
void SH::init(int) {}
void SH::main_loop() {}
void SH::i_por() {}
