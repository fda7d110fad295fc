/*
 * Minimal bodies for the SH-2 members: the shld accessors read all ones and drop writes, init
 * keeps only the processor number, and the loop, disassembler and statistics do nothing. The
 * monitor entries push a frame and jump through VBR.
 */
#include "sh2/sh.h"

#include "bus/memory.h"

SH sh2a, sh2b;

uint8_t SH::shld_read1(uint32_t) { return 0xFF; }
uint16_t SH::shld_read2b(uint32_t) { return 0xFFFF; }
uint32_t SH::shld_read4b(uint32_t) { return 0xFFFFFFFF; }
void SH::shld_write1(uint32_t, uint8_t) {}
void SH::shld_write2b(uint32_t, uint16_t) {}
void SH::shld_write4b(uint32_t, uint32_t) {}
void SH::init(int cn) { CN = uint8_t(cn); }
void SH::main_loop() {}
void SH::disasm(uint16_t) {}
void SH::stat() {}

// Stack frame through the page table alone: saved PC at the new R15, SR above it.
void SH::vectored_entry(uint32_t saved_pc, uint32_t offset) {
    R[15] -= 8;
    mem.write4b(R[15], saved_pc);
    mem.write4b(R[15] + 4, SR);
    PC = mem.read4b(VBR + offset);
}
void SH::i_gic() { vectored_entry(PC, 0x10); }
void SH::i_sic() { vectored_entry(PC - 2, 0x18); }
void SH::i_cae() { vectored_entry(PC + 2, 0x24); }
void SH::i_dae() { vectored_entry(PC + 2, 0x28); }

void SH::take_monitor_entries() {
    // The exchange clears all pending bits in one step. Several pending entries are taken in the
    // order below, each pushing a frame 8 bytes lower and saving the PC that the earlier entry
    // loaded.
    uint32_t e = monitor_entries.exchange(0);
    if (e & MER_GIC) i_gic();
    if (e & MER_SIC) i_sic();
    if (e & MER_CAE) i_cae();
    if (e & MER_DAE) i_dae();
}
