#include "cd/cd.h"
CD cd;
uint16_t CD::read2(uint32_t, uint16_t) { return 0; }
void CD::write2(uint32_t, uint16_t, uint16_t) {}
void CD::init() {}
void CD::release() {}
void CD::command_exec(uint16_t) {}
void CD::aspi_get_cd_stat() {}
