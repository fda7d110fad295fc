/*
 * Stubs with no register storage: every read returns 0 and every write is dropped.
 */
#include "scsp/scsp.h"
SCSP scsp;
uint16_t SCSP::read2(uint32_t, uint16_t) { return 0; }
uint32_t SCSP::read4(uint32_t, uint16_t) { return 0; }
void SCSP::write1(uint32_t, uint8_t, uint16_t) {}
void SCSP::write2(uint32_t, uint16_t, uint16_t) {}
void SCSP::write4(uint32_t, uint32_t, uint16_t) {}
