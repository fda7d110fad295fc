/*
 * Defines the global cd with empty handlers: reads give 0, and writes and monitor commands do
 * nothing.
 */
#include "cd/cd.h"
CD cd;
uint16_t CD::read2(uint32_t, uint16_t) { return 0; }
void CD::write2(uint32_t, uint16_t, uint16_t) {}
void CD::init() {}
void CD::release() {}
void CD::aspi_device_serch() {}
void CD::aspi_toc_view() {}
void CD::aspi_sector_read(uint32_t) {}
void CD::aspi_test() {}
void CD::status() {}
