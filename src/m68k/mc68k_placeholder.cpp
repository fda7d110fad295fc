#include "m68k/mc68k.h"

#include "bus/memory.h"
#include "host/console.h"

MC68K m68k;
void MC68K::init() {}
void MC68K::main_loop() {}
void MC68K::stat() {}

void MC68K::i_gic() {
    if (VSR.load() & 0x20) {
        con.print("%04X                     ", unsigned(mem.read2ba(3, (PC & 0x1FFFFF) + 0x05A00000)));
        con.print("General Invalid Code\n");
    }
    TTC = 1;
    PC += 2;
}

void MC68K::i_ae() {
    if (VSR.load() & 0x20) con.print("Cpu Address Error\n");
}

void MC68K::take_monitor_entries() {
    uint32_t e = monitor_entries.exchange(0);
    if (e & MER_GIC) i_gic();
    if (e & MER_AE) i_ae();
}
