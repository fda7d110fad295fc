/*
 * The global MC68K instance, with empty init, main_loop and i_rst bodies.
 */
#include "m68k/mc68k.h"
MC68K m68k;
void MC68K::init() {}
void MC68K::main_loop() {}
void MC68K::i_rst() {}
