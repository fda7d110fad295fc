// The 68000 mnemonic format table, shared by the instruction trace and the 68000
// disassembler: printf rows, one per instruction, size and addressing mode, each
// taking its operands in operand order. Registers print in decimal, every other value
// in upper-case hexadecimal.
#pragma once
#include <cstdint>

namespace m68k_fmt {

// Addressing-mode index of every row array (mode 7 split by its register field).
enum Ea {
    EA_DN,    // Dn
    EA_AN,    // An
    EA_AI,    // (An)
    EA_PI,    // (An)+
    EA_PD,    // -(An)
    EA_DI,    // d16(An)
    EA_IX,    // d8(An,Xn)
    EA_AW,    // abs.W
    EA_AL,    // abs.L
    EA_PCDI,  // d16(PC)
    EA_PCIX,  // d8(PC,Xn)
    EA_IMM,   // #imm
    EA_COUNT
};

// Mode field (bits 5-3) and register field (bits 2-0) to the index above; -1 for the
// mode-7 register values 5-7, which no instruction accepts.
inline int ea_index(unsigned mode, unsigned reg) {
    if (mode < 7) return int(mode);
    return reg <= 4 ? int(7 + reg) : -1;
}

enum Size { SZ_B, SZ_W, SZ_L };

// Forms with one effective-address operand that varies: ea_rows[form][size][ea],
// nullptr where the form has no such mode. Unsized forms repeat one row in all three
// sizes; memory shifts and MOVEM use the word (and long) entries.
enum EaForm {
    ADD_TO_D, ADD_TO_EA, ADDA, ADDI, ADDQ,
    SUB_TO_D, SUB_TO_EA, SUBA, SUBI, SUBQ,
    CMP, CMPA, CMPI, TST,
    AND_TO_D, AND_TO_EA, OR_TO_D, OR_TO_EA, EOR, ANDI, ORI, EORI,
    NOT, NEG, NEGX, CLR,
    MULU, MULS, DIVU, DIVS, CHK,
    LEA, PEA, JMP, JSR,
    BTST_R, BCHG_R, BCLR_R, BSET_R,
    BTST_I, BCHG_I, BCLR_I, BSET_I,
    TAS,
    MOVE_FROM_SR, MOVE_TO_CCR, MOVE_TO_SR,
    ASR_M, ASL_M, LSR_M, LSL_M, ROXR_M, ROXL_M, ROR_M, ROL_M,  // memory shifts: ASR_M + 2 * type + dir
    MOVEM_TAIL,  // register-to-memory tails (",(A%d)\n" ...)
    MOVEM_HEAD,  // memory-to-register heads ("MOVEM.L (A%d)+," ...)
    EA_FORM_COUNT
};

extern const char* const ea_rows[EA_FORM_COUNT][3][EA_COUNT];
extern const char* const move_rows[3][EA_COUNT][EA_COUNT];  // [size][source][destination]; destination An = MOVEA
extern const char* const branch_rows[16][2];                  // [condition; 0 BRA, 1 BSR][0 byte, 1 word displacement]
extern const char* const dbcc_rows[16];
extern const char* const shift_rows[4][2][3][2];              // [AS LS ROX RO][0 right, 1 left][size][0 count, 1 register]
extern const char* const addx_rows[3][2];                     // [size][0 Dy,Dx; 1 -(Ay),-(Ax)]
extern const char* const subx_rows[3][2];
extern const char* const cmpm_rows[3];
extern const char* const movep_rows[4];                       // opmode 4-7: .W to Dn, .L to Dn, .W to memory, .L to memory
extern const char* const exg_rows[3];                         // Dx,Dy; Ax,Ay; Dx,Ay
extern const char* const ccr_sr_rows[3][2];                   // [ORI ANDI EORI][0 CCR, 1 SR]

extern const char* const row_MOVEQ;
extern const char* const row_TRAP;
extern const char* const row_STOP;
extern const char* const row_LINK;
extern const char* const row_UNLK;
extern const char* const row_SWAP;
extern const char* const row_EXT_W;
extern const char* const row_EXT_L;
extern const char* const row_RESET;
extern const char* const row_NOP;
extern const char* const row_RTE;
extern const char* const row_RTS;
extern const char* const row_TRAPV;
extern const char* const row_RTR;
extern const char* const row_MOVE_TO_USP;
extern const char* const row_MOVE_FROM_USP;

extern const char* const movem_heads_to_mem[2];  // "MOVEM.W ", "MOVEM.L "
extern const char* const movem_pieces[2][16];    // [0 every mode but -(An), 1 -(An)][mask bit]

// Opcode-word columns for 1-5 words, each 25 characters wide.
extern const char* const columns[5];
// Prints the column of the opcode words w[0] to w[words - 1] (words 1-5).
void print_columns(const uint32_t* w, unsigned words);
extern const char* const row_unknown;  // the disassembler's text for a word it cannot decode

// Rows of the privileged instructions met in user state (the interpreter's only).
extern const char* const user_RESET;
extern const char* const user_STOP;
extern const char* const user_RTE;
extern const char* const user_MOVE_TO_USP;
extern const char* const user_MOVE_FROM_USP;
extern const char* const user_ccr_sr[3];  // ORI, ANDI, EORI #imm,SR
extern const char* const user_MOVE_TO_SR[EA_COUNT];

}  // namespace m68k_fmt
