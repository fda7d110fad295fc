/*
 * Defines vexs; every port reads 0xFF and writes are dropped.
 */
#include "smpc/vexs.h"
VEXS vexs;
uint8_t VEXS::read(uint32_t) { return 0xFF; }
void VEXS::write(uint32_t, uint8_t) {}
void VEXS::stat() {}
