/*
 * Defines vdp1; register reads return 0, while writes, init and walks do nothing.
 */
#include "vdp1/vdp1.h"
VDP1 vdp1;
uint16_t VDP1::read2(uint32_t, uint16_t) { return 0; }
void VDP1::write2(uint32_t, uint16_t, uint16_t) {}
void VDP1::frame_write2(uint32_t, uint16_t, uint16_t) {}
void VDP1::init() {}
void VDP1::command_exec() {}
