/*
 * Defines the global VDP2 so that every access, init and status call does nothing and reads return
 * zero.
 */
#include "vdp2/vdp2.h"
VDP2 vdp2;
uint16_t VDP2::read2(uint32_t, uint16_t) { return 0; }
void VDP2::write2(uint32_t, uint16_t, uint16_t) {}
void VDP2::write4(uint32_t, uint32_t, uint16_t) {}
void VDP2::cram_write2(uint32_t, uint16_t) {}
void VDP2::cram_write4(uint32_t, uint32_t) {}
void VDP2::init() {}
void VDP2::disp_status() {}
