/*
 * Defines smpc; every handler is empty and register reads return 0.
 */
#include "smpc/smpc.h"
SMPC smpc;
uint8_t SMPC::read1(int, uint32_t, uint16_t) { return 0; }
void SMPC::write1(int, uint32_t, uint8_t, uint16_t) {}
void SMPC::init() {}
void SMPC::free() {}
void di_init() {}
void di_free() {}
