// SH-2 disassembler and register dump for the monitor. The disassembler reads the
// same decode table as the interpreter, so the two always agree on what a code is.
// Neither writes a processor field.
#include "host/console.h"
#include "sh2/sh_ops.h"

// Lists `code` as if it stood at TUC, so the branch targets and the PC-relative operands are
// worked out from that address.
void SH::disasm(uint16_t code) { disasm_at(TUC, code); }

// Builds the decode table first, so the monitor can list code before any processor has run
// SH::init. It prints the address and the code word, then the row's text with its operands filled
// in.
void SH::disasm_at(uint32_t at, uint16_t code) {
    sh_build_optab();
    con.print("%08X %04X ", at, unsigned(code));
    const SH_OP& op = sh_op(code);
    // 0xFF is the row number that build stores for a code that no row matches.
    if (op.row == 0xFF) {
        con.print("???\n");
        return;
    }
    const SH_ROW& row = sh_rows[op.row];
    // The operand fields of the code word are n in bits 8-11, m in bits 4-7, d4 in the low nibble
    // and d8 in the low byte. For 0x6123, n is 1 and m is 2, so A_MN prints "MOV R2,R1".
    const int n = (code >> 8) & 15, m = (code >> 4) & 15;
    const unsigned d4 = code & 0xF, d8 = code & 0xFF;
    switch (row.args) {
    case A_NONE: con.print("%s", row.text); break;
    case A_N: con.print(row.text, n); break;
    case A_MN: con.print(row.text, m, n); break;
    case A_G1: con.print(row.text, m, d4, n); break;
    case A_G5: con.print(row.text, d4, m, n); break;
    case A_IN: con.print(row.text, d8, n); break;
    case A_G8: con.print(row.text, d4, m); break;
    case A_I8: con.print(row.text, d8); break;
    // The target is the branch address plus 4 plus the sign-extended byte times 2. With `at`
    // 0x06000100 and d8 0xFE (-2), the target is 0x06000100 + 4 - 4 = 0x06000100, a branch to
    // itself.
    case A_BC: con.print(row.text, d8, at + 4 + uint32_t(int8_t(d8)) * 2); break;
    // The operand word is read through the bus as processor CN reads it, so the listing shows the
    // value the instruction would load.
    case A_PCW: con.print(row.text, d8, n, unsigned(mem.read2ba(CN, at + 4 + d8 * 2))); break;
    // The address is aligned down to a long first. With `at` 0x06000102 and d8 1, the long is read
    // at 0x06000100 + 4 + 4 = 0x06000108.
    case A_PCL: con.print(row.text, d8, n, mem.read4ba(CN, (at & ~3u) + 4 + d8 * 4)); break;
    case A_BRA: {
        // Sign-extends the 12-bit field by shifting it to the top of the word and
        // arithmetic-shifting it back. For 0xFFF, disp is -1 and the target is at + 2.
        const uint32_t disp = uint32_t(int32_t(uint32_t(code & 0xFFF) << 20) >> 20);
        con.print(row.text, disp, at + 4 + disp * 2);
        break;
    }
    }
}

void SH::stat() {
    const uint16_t vsr = VSR.load(std::memory_order_relaxed);
    // The banked layout is chosen by the DUMP_LAYOUT field of VSR; any other value prints the
    // plain R0-R7 rows.
    const bool banked = (vsr & vsr::DUMP_LAYOUT) >= 3;
    if (banked) {
        con.print("R0A =%08X R1A =%08X R2A =%08X R3A =%08X GBR =%08X\n", R[0], R[1], R[2], R[3], GBR);
        con.print("R4A =%08X R5A =%08X R6A =%08X R7A =%08X VBR =%08X\n", R[4], R[5], R[6], R[7], VBR);
        // the second bank shows words 16-23 of the register block
        con.print("R0B =%08X R1B =%08X R2B =%08X R3B =%08X PR  =%08X\n", GBR, VBR, MACH, MACL, PR);
        con.print("R4B =%08X R5B =%08X R6B =%08X R7B =%08X PC  =%08X\n", PR, SR, PC, uint32_t(vsr), PC);
    } else {
        con.print("R0  =%08X R1  =%08X R2  =%08X R3  =%08X GBR =%08X\n", R[0], R[1], R[2], R[3], GBR);
        con.print("R4  =%08X R5  =%08X R6  =%08X R7  =%08X VBR =%08X\n", R[4], R[5], R[6], R[7], VBR);
    }
    con.print("R8  =%08X R9  =%08X R10 =%08X R11 =%08X MACH=%08X\n", R[8], R[9], R[10], R[11], MACH);
    con.print("R12 =%08X R13 =%08X R14 =%08X R15 =%08X MACL=%08X\n", R[12], R[13], R[14], R[15], MACL);
    // In the banked layout PR and PC are already shown above. The pad of 27 spaces matches "PR
    // =%08X PC  =%08X" (13 + 1 + 13 characters), so the SR line stays in the same column.
    if (banked) con.print("%27s", "");
    else con.print("PR  =%08X PC  =%08X", PR, PC);
    const uint32_t sr = SR;
    char bits[33];
    // Writes the bits most significant first: bits[0] holds SR bit 31 and bits[31] holds bit 0
    // (T).
    for (int b = 31; b >= 0; --b) bits[31 - b] = (sr >> b) & 1 ? '1' : '0';
    bits[32] = 0;
    con.print("         MQ<WM>  ST\nSR  =%08X %s          VSR =%04X\n", sr, bits, unsigned(vsr));
}
