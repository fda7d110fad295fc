/*
 * Stub SCU and SCU DSP definitions: every read returns 0, and writes, set-up and the DSP loop do
 * nothing.
 */
#include "scu/scu.h"
SCU scu;
SCU_DSP scu_dsp;
uint32_t SCU::read4(uint32_t, uint16_t) { return 0; }
void SCU::write4(uint32_t, uint32_t, uint16_t) {}
uint8_t SCU_DSP::read1(uint32_t) { return 0; }
uint32_t SCU_DSP::read4(uint32_t) { return 0; }
void SCU::init() {}
void SCU_DSP::init() {}
void SCU_DSP::main_loop() {}
