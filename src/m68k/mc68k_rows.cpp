// The 68000 mnemonic format table: the printf rows that the instruction trace and the
// 68000 disassembler print, one per instruction, size and addressing mode.
// Machine-written from the construction rule of the rows; kept as plain data.
#include "m68k/mc68k_rows.h"

namespace m68k_fmt {

// Indexed [form][Size][Ea]: the middle index follows Size (Byte, Word, Long) and the last follows
// Ea from Dn to Imm, so EA_COUNT columns leave out Ea::None. A nullptr marks a size and mode pair
// with no row here, such as the byte An column of ADD_TO_D. Each conversion takes the next
// gathered value in operand order: for an Index operand gather_ea adds the displacement byte, then
// the register, then the index field, which fill $%02X(A%d,X%d) in that order, and any register
// printed after the operand takes the value that follows.
const char* const ea_rows[EA_FORM_COUNT][3][EA_COUNT] = {
    // ADD_TO_D
    {
        {"ADD.B D%d,D%d\n", nullptr, "ADD.B (A%d),D%d\n", "ADD.B (A%d)+,D%d\n", "ADD.B -(A%d),D%d\n", "ADD.B $%04X(A%d),D%d\n", "ADD.B $%02X(A%d,X%d),D%d\n", "ADD.B $%04X,D%d\n", "ADD.B $%08X,D%d\n", "ADD.B $%04X(PC),D%d\n", "ADD.B $%02X(PC,X%d),D%d\n", "ADD.B #$%02X,D%d\n"},
        {"ADD.W D%d,D%d\n", "ADD.W A%d,D%d\n", "ADD.W (A%d),D%d\n", "ADD.W (A%d)+,D%d\n", "ADD.W -(A%d),D%d\n", "ADD.W $%04X(A%d),D%d\n", "ADD.W $%02X(A%d,X%d),D%d\n", "ADD.W $%04X,D%d\n", "ADD.W $%08X,D%d\n", "ADD.W $%04X(PC),D%d\n", "ADD.W $%02X(PC,X%d),D%d\n", "ADD.W #$%04X,D%d\n"},
        {"ADD.L D%d,D%d\n", "ADD.L A%d,D%d\n", "ADD.L (A%d),D%d\n", "ADD.L (A%d)+,D%d\n", "ADD.L -(A%d),D%d\n", "ADD.L %04X(A%d),D%d\n", "ADD.L %02X(A%d,X%d),D%d\n", "ADD.L $%04X,D%d\n", "ADD.L $%08X,D%d\n", "ADD.L %04X(PC),D%d\n", "ADD.L %02X(PC,X%d),D%d\n", "ADD.L #$%08X,D%d\n"},
    },
    // ADD_TO_EA
    {
        {nullptr, nullptr, "ADD.B D%d,(A%d)\n", "ADD.B D%d,(A%d)+\n", "ADD.B D%d,-(A%d)\n", "ADD.B D%d,$%04X(A%d)\n", "ADD.B D%d,$%02X(A%d,X%d)\n", "ADD.B D%d,$%04X\n", "ADD.B D%d,$%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "ADD.W D%d,(A%d)\n", "ADD.W D%d,(A%d)+\n", "ADD.W D%d,-(A%d)\n", "ADD.W D%d,$%04X(A%d)\n", "ADD.W D%d,$%02X(A%d,X%d)\n", "ADD.W D%d,$%04X\n", "ADD.W D%d,$%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "ADD.L D%d,(A%d)\n", "ADD.L D%d,(A%d)+\n", "ADD.L D%d,-(A%d)\n", "ADD.L D%d,$%04X(A%d)\n", "ADD.L D%d,$%02X(A%d,X%d)\n", "ADD.L D%d,$%04X\n", "ADD.L D%d,$%08X\n", nullptr, nullptr, nullptr},
    },
    // ADDA
    {
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"ADDA.W D%d,A%d\n", "ADDA.W A%d,A%d\n", "ADDA.W (A%d),A%d\n", "ADDA.W (A%d)+,A%d\n", "ADDA.W -(A%d),A%d\n", "ADDA.W $%04X(A%d),A%d\n", "ADDA.W $%02X(A%d,X%d),A%d\n", "ADDA.W $%04X,A%d\n", "ADDA.W $%08X,A%d\n", "ADDA.W $%04X(PC),A%d\n", "ADDA.W $%02X(PC,X%d),A%d\n", "ADDA.W #$%04X,A%d\n"},
        {"ADDA.L D%d,A%d\n", "ADDA.L A%d,A%d\n", "ADDA.L (A%d),A%d\n", "ADDA.L (A%d)+,A%d\n", "ADDA.L -(A%d),A%d\n", "ADDA.L $%04X(A%d),A%d\n", "ADDA.L $%02X(A%d,X%d),A%d\n", "ADDA.L $%04X,A%d\n", "ADDA.L $%08X,A%d\n", "ADDA.L $%04X(PC),A%d\n", "ADDA.L $%02X(PC,X%d),A%d\n", "ADDA.L #$%08X,A%d\n"},
    },
    // ADDI
    {
        {"ADDI.B #$%02X,D%d\n", nullptr, "ADDI.B #$%02X,(A%d)\n", "ADDI.B #$%02X,(A%d)+\n", "ADDI.B #$%02X,-(A%d)\n", "ADDI.B #$%02X,$%04X(A%d)\n", "ADDI.B #$%02X,$%02X(A%d,X%d)\n", "ADDI.B #$%02X,$%04X\n", "ADDI.B #$%02X,$%08X\n", nullptr, nullptr, nullptr},
        {"ADDI.W #$%04X,D%d\n", nullptr, "ADDI.W #$%04X,(A%d)\n", "ADDI.W #$%04X,(A%d)+\n", "ADDI.W #$%04X,-(A%d)\n", "ADDI.W #$%04X,$%04X(A%d)\n", "ADDI.W #$%04X,$%02X(A%d,X%d)\n", "ADDI.W #$%04X,$%04X\n", "ADDI.W #$%04X,$%08X\n", nullptr, nullptr, nullptr},
        {"ADDI.L #$%08X,D%d\n", nullptr, "ADDI.L #$%08X,(A%d)\n", "ADDI.L #$%08X,(A%d)+\n", "ADDI.L #$%08X,-(A%d)\n", "ADDI.L #$%08X,$%04X(A%d)\n", "ADDI.L #$%08X,$%02X(A%d,X%d)\n", "ADDI.L #$%08X,$%04X\n", "ADDI.L #$%08X,$%08X\n", nullptr, nullptr, nullptr},
    },
    // ADDQ
    {
        {"ADDQ.B #$%1X,D%d\n", nullptr, "ADDQ.B #$%1X,(A%d)\n", "ADDQ.B #$%1X,(A%d)+\n", "ADDQ.B #$%1X,-(A%d)\n", "ADDQ.B #$%1X,$%04X(A%d)\n", "ADDQ.B #$%1X,$%02X(A%d,X%d)\n", "ADDQ.B #$%1X,$%04X\n", "ADDQ.B #$%1X,$%08X\n", nullptr, nullptr, nullptr},
        {"ADDQ.W #$%1X,D%d\n", "ADDQ.W #$%1X,A%d\n", "ADDQ.W #$%1X,(A%d)\n", "ADDQ.W #$%1X,(A%d)+\n", "ADDQ.W #$%1X,-(A%d)\n", "ADDQ.W #$%1X,$%04X(A%d)\n", "ADDQ.W #$%1X,$%02X(A%d,X%d)\n", "ADDQ.W #$%1X,$%04X\n", "ADDQ.W #$%1X,$%08X\n", nullptr, nullptr, nullptr},
        {"ADDQ.L #$%1X,D%d\n", "ADDQ.L #$%1X,A%d\n", "ADDQ.L #$%1X,(A%d)\n", "ADDQ.L #$%1X,(A%d)+\n", "ADDQ.L #$%1X,-(A%d)\n", "ADDQ.L #$%1X,$%04X(A%d)\n", "ADDQ.L #$%1X,$%02X(A%d,X%d)\n", "ADDQ.L #$%1X,$%04X\n", "ADDQ.L #$%1X,$%08X\n", nullptr, nullptr, nullptr},
    },
    // SUB_TO_D
    {
        {"SUB.B D%d,D%d\n", nullptr, "SUB.B (A%d),D%d\n", "SUB.B (A%d)+,D%d\n", "SUB.B -(A%d),D%d\n", "SUB.B $%04X(A%d),D%d\n", "SUB.B $%02X(A%d,X%d),D%d\n", "SUB.B $%04X,D%d\n", "SUB.B $%08X,D%d\n", "SUB.B $%04X(PC),D%d\n", "SUB.B $%02X(PC,X%d),D%d\n", "SUB.B #$%02X,D%d\n"},
        {"SUB.W D%d,D%d\n", "SUB.W A%d,D%d\n", "SUB.W (A%d),D%d\n", "SUB.W (A%d)+,D%d\n", "SUB.W -(A%d),D%d\n", "SUB.W $%04X(A%d),D%d\n", "SUB.W $%02X(A%d,X%d),D%d\n", "SUB.W $%04X,D%d\n", "SUB.W $%08X,D%d\n", "SUB.W $%04X(PC),D%d\n", "SUB.W $%02X(PC,X%d),D%d\n", "SUB.W #$%04X,D%d\n"},
        {"SUB.L D%d,D%d\n", "SUB.L A%d,D%d\n", "SUB.L (A%d),D%d\n", "SUB.L (A%d)+,D%d\n", "SUB.L -(A%d),D%d\n", "SUB.L %04X(A%d),D%d\n", "SUB.L %02X(A%d,X%d),D%d\n", "SUB.L $%04X,D%d\n", "SUB.L $%08X,D%d\n", "SUB.L %04X(PC),D%d\n", "SUB.L %02X(PC,X%d),D%d\n", "SUB.L #$%08X,D%d\n"},
    },
    // SUB_TO_EA
    {
        {nullptr, nullptr, "SUB.B D%d,(A%d)\n", "SUB.B D%d,(A%d)+\n", "SUB.B D%d,-(A%d)\n", "SUB.B D%d,$%04X(A%d)\n", "SUB.B D%d,$%02X(A%d,X%d)\n", "SUB.B D%d,$%04X\n", "SUB.B D%d,$%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "SUB.W D%d,(A%d)\n", "SUB.W D%d,(A%d)+\n", "SUB.W D%d,-(A%d)\n", "SUB.W D%d,$%04X(A%d)\n", "SUB.W D%d,$%02X(A%d,X%d)\n", "SUB.W D%d,$%04X\n", "SUB.W D%d,$%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "SUB.L D%d,(A%d)\n", "SUB.L D%d,(A%d)+\n", "SUB.L D%d,-(A%d)\n", "SUB.L D%d,$%04X(A%d)\n", "SUB.L D%d,$%02X(A%d,X%d)\n", "SUB.L D%d,$%04X\n", "SUB.L D%d,$%08X\n", nullptr, nullptr, nullptr},
    },
    // SUBA
    {
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"SUBA.W D%d,A%d\n", "SUBA.W A%d,A%d\n", "SUBA.W (A%d),A%d\n", "SUBA.W (A%d)+,A%d\n", "SUBA.W -(A%d),A%d\n", "SUBA.W $%04X(A%d),A%d\n", "SUBA.W $%02X(A%d,X%d),A%d\n", "SUBA.W $%04X,A%d\n", "SUBA.W $%08X,A%d\n", "SUBA.W $%04X(PC),A%d\n", "SUBA.W $%02X(PC,X%d),A%d\n", "SUBA.W #$%04X,A%d\n"},
        {"SUBA.L D%d,A%d\n", "SUBA.L A%d,A%d\n", "SUBA.L (A%d),A%d\n", "SUBA.L (A%d)+,A%d\n", "SUBA.L -(A%d),A%d\n", "SUBA.L $%04X(A%d),A%d\n", "SUBA.L $%02X(A%d,X%d),A%d\n", "SUBA.L $%04X,A%d\n", "SUBA.L $%08X,A%d\n", "SUBA.L $%04X(PC),A%d\n", "SUBA.L $%02X(PC,X%d),A%d\n", "SUBA.L #$%08X,A%d\n"},
    },
    // SUBI
    {
        {"SUBI.B #$%02X,D%d\n", nullptr, "SUBI.B #$%02X,(A%d)\n", "SUBI.B #$%02X,(A%d)+\n", "SUBI.B #$%02X,-(A%d)\n", "SUBI.B #$%02X,$%04X(A%d)\n", "SUBI.B #$%02X,$%02X(A%d,X%d)\n", "SUBI.B #$%02X,$%04X\n", "SUBI.B #$%02X,$%08X\n", nullptr, nullptr, nullptr},
        {"SUBI.W #$%04X,D%d\n", nullptr, "SUBI.W #$%04X,(A%d)\n", "SUBI.W #$%04X,(A%d)+\n", "SUBI.W #$%04X,-(A%d)\n", "SUBI.W #$%04X,$%04X(A%d)\n", "SUBI.W #$%04X,$%02X(A%d,X%d)\n", "SUBI.W #$%04X,$%04X\n", "SUBI.W #$%04X,$%08X\n", nullptr, nullptr, nullptr},
        {"SUBI.L #$%08X,D%d\n", nullptr, "SUBI.L #$%08X,(A%d)\n", "SUBI.L #$%08X,(A%d)+\n", "SUBI.L #$%08X,-(A%d)\n", "SUBI.L #$%08X,$%04X(A%d)\n", "SUBI.L #$%08X,$%02X(A%d,X%d)\n", "SUBI.L #$%08X,$%04X\n", "SUBI.L #$%08X,$%08X\n", nullptr, nullptr, nullptr},
    },
    // SUBQ
    {
        {"SUBQ.B #$%1X,D%d\n", nullptr, "SUBQ.B #$%1X,(A%d)\n", "SUBQ.B #$%1X,(A%d)+\n", "SUBQ.B #$%1X,-(A%d)\n", "SUBQ.B #$%1X,$%04X(A%d)\n", "SUBQ.B #$%1X,$%02X(A%d,X%d)\n", "SUBQ.B #$%1X,$%04X\n", "SUBQ.B #$%1X,$%08X\n", nullptr, nullptr, nullptr},
        {"SUBQ.W #$%1X,D%d\n", "SUBQ.W #$%1X,A%d\n", "SUBQ.W #$%1X,(A%d)\n", "SUBQ.W #$%1X,(A%d)+\n", "SUBQ.W #$%1X,-(A%d)\n", "SUBQ.W #$%1X,$%04X(A%d)\n", "SUBQ.W #$%1X,$%02X(A%d,X%d)\n", "SUBQ.W #$%1X,$%04X\n", "SUBQ.W #$%1X,$%08X\n", nullptr, nullptr, nullptr},
        {"SUBQ.L #$%1X,D%d\n", "SUBQ.L #$%1X,A%d\n", "SUBQ.L #$%1X,(A%d)\n", "SUBQ.L #$%1X,(A%d)+\n", "SUBQ.L #$%1X,-(A%d)\n", "SUBQ.L #$%1X,$%04X(A%d)\n", "SUBQ.L #$%1X,$%02X(A%d,X%d)\n", "SUBQ.L #$%1X,$%04X\n", "SUBQ.L #$%1X,$%08X\n", nullptr, nullptr, nullptr},
    },
    // CMP
    {
        {"CMP.B D%d,D%d\n", nullptr, "CMP.B (A%d),D%d\n", "CMP.B (A%d)+,D%d\n", "CMP.B -(A%d),D%d\n", "CMP.B $%04X(A%d),D%d\n", "CMP.B $%02X(A%d,X%d),D%d\n", "CMP.B $%04X,D%d\n", "CMP.B $%08X,D%d\n", "CMP.B $%04X(PC),D%d\n", "CMP.B $%02X(PC,X%d),D%d\n", "CMP.B #$%02X,D%d\n"},
        {"CMP.W D%d,D%d\n", "CMP.W A%d,D%d\n", "CMP.W (A%d),D%d\n", "CMP.W (A%d)+,D%d\n", "CMP.W -(A%d),D%d\n", "CMP.W $%04X(A%d),D%d\n", "CMP.W $%02X(A%d,X%d),D%d\n", "CMP.W $%04X,D%d\n", "CMP.W $%08X,D%d\n", "CMP.W $%04X(PC),D%d\n", "CMP.W $%02X(PC,X%d),D%d\n", "CMP.W #$%04X,D%d\n"},
        {"CMP.L D%d,D%d\n", "CMP.L A%d,D%d\n", "CMP.L (A%d),D%d\n", "CMP.L (A%d)+,D%d\n", "CMP.L -(A%d),D%d\n", "CMP.L %04X(A%d),D%d\n", "CMP.L %02X(A%d,X%d),D%d\n", "CMP.L $%04X,D%d\n", "CMP.L $%08X,D%d\n", "CMP.L %04X(PC),D%d\n", "CMP.L %02X(PC,X%d),D%d\n", "CMP.L #$%08X,D%d\n"},
    },
    // CMPA
    {
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"CMPA.W D%d,A%d\n", "CMPA.W A%d,A%d\n", "CMPA.W (A%d),A%d\n", "CMPA.W (A%d)+,A%d\n", "CMPA.W -(A%d),A%d\n", "CMPA.W $%04X(A%d),A%d\n", "CMPA.W $%02X(A%d,X%d),A%d\n", "CMPA.W $%04X,A%d\n", "CMPA.W $%08X,A%d\n", "CMPA.W $%04X(PC),A%d\n", "CMPA.W $%02X(PC,X%d),A%d\n", "CMPA.W #$%04X,A%d\n"},
        {"CMPA.L D%d,A%d\n", "CMPA.L A%d,A%d\n", "CMPA.L (A%d),A%d\n", "CMPA.L (A%d)+,A%d\n", "CMPA.L -(A%d),A%d\n", "CMPA.L $%04X(A%d),A%d\n", "CMPA.L $%02X(A%d,X%d),A%d\n", "CMPA.L $%04X,A%d\n", "CMPA.L $%08X,A%d\n", "CMPA.L $%04X(PC),A%d\n", "CMPA.L $%02X(PC,X%d),A%d\n", "CMPA.L #$%08X,A%d\n"},
    },
    // CMPI
    {
        {"CMPI.B #$%02X,D%d\n", nullptr, "CMPI.B #$%02X,(A%d)\n", "CMPI.B #$%02X,(A%d)+\n", "CMPI.B #$%02X,-(A%d)\n", "CMPI.B #$%02X,$%04X(A%d)\n", "CMPI.B #$%02X,$%02X(A%d,X%d)\n", "CMPI.B #$%02X,$%04X\n", "CMPI.B #$%02X,$%08X\n", nullptr, nullptr, nullptr},
        {"CMPI.W #$%04X,D%d\n", nullptr, "CMPI.W #$%04X,(A%d)\n", "CMPI.W #$%04X,(A%d)+\n", "CMPI.W #$%04X,-(A%d)\n", "CMPI.W #$%04X,$%04X(A%d)\n", "CMPI.W #$%04X,$%02X(A%d,X%d)\n", "CMPI.W #$%04X,$%04X\n", "CMPI.W #$%04X,$%08X\n", nullptr, nullptr, nullptr},
        {"CMPI.L #$%08X,D%d\n", nullptr, "CMPI.L #$%08X,(A%d)\n", "CMPI.L #$%08X,(A%d)+\n", "CMPI.L #$%08X,-(A%d)\n", "CMPI.L #$%08X,$%04X(A%d)\n", "CMPI.L #$%08X,$%02X(A%d,X%d)\n", "CMPI.L #$%08X,$%04X\n", "CMPI.L #$%08X,$%08X\n", nullptr, nullptr, nullptr},
    },
    // TST
    {
        {"TST.B D%d\n", nullptr, "TST.B (A%d)\n", "TST.B (A%d)+\n", "TST.B -(A%d)\n", "TST.B $%04X(A%d)\n", "TST.B $%02X(A%d,X%d)\n", "TST.B $%04X\n", "TST.B $%08X\n", nullptr, nullptr, nullptr},
        {"TST.W D%d\n", nullptr, "TST.W (A%d)\n", "TST.W (A%d)+\n", "TST.W -(A%d)\n", "TST.W $%04X(A%d)\n", "TST.W $%02X(A%d,X%d)\n", "TST.W $%04X\n", "TST.W $%08X\n", nullptr, nullptr, nullptr},
        {"TST.L D%d\n", nullptr, "TST.L (A%d)\n", "TST.L (A%d)+\n", "TST.L -(A%d)\n", "TST.L $%04X(A%d)\n", "TST.L $%02X(A%d,X%d)\n", "TST.L $%04X\n", "TST.L $%08X\n", nullptr, nullptr, nullptr},
    },
    // AND_TO_D
    {
        {"AND.B D%d,D%d\n", nullptr, "AND.B (A%d),D%d\n", "AND.B (A%d)+,D%d\n", "AND.B -(A%d),D%d\n", "AND.B $%04X(A%d),D%d\n", "AND.B $%02X(A%d,X%d),D%d\n", "AND.B $%04X,D%d\n", "AND.B $%08X,D%d\n", "AND.B $%04X(PC),D%d\n", "AND.B $%02X(PC,X%d),D%d\n", "AND.B #$%02X,D%d\n"},
        {"AND.W D%d,D%d\n", nullptr, "AND.W (A%d),D%d\n", "AND.W (A%d)+,D%d\n", "AND.W -(A%d),D%d\n", "AND.W $%04X(A%d),D%d\n", "AND.W $%02X(A%d,X%d),D%d\n", "AND.W $%04X,D%d\n", "AND.W $%08X,D%d\n", "AND.W $%04X(PC),D%d\n", "AND.W $%02X(PC,X%d),D%d\n", "AND.W #$%04X,D%d\n"},
        {"AND.L D%d,D%d\n", nullptr, "AND.L (A%d),D%d\n", "AND.L (A%d)+,D%d\n", "AND.L -(A%d),D%d\n", "AND.L $%04X(A%d),D%d\n", "AND.L $%02X(A%d,X%d),D%d\n", "AND.L $%04X,D%d\n", "AND.L $%08X,D%d\n", "AND.L $%04X(PC),D%d\n", "AND.L $%02X(PC,X%d),D%d\n", "AND.L #$%08X,D%d\n"},
    },
    // AND_TO_EA
    {
        {nullptr, nullptr, "AND.B D%d,(A%d)\n", "AND.B D%d,(A%d)+\n", "AND.B D%d,-(A%d)\n", "AND.B D%d,$%04X(A%d)\n", "AND.B D%d,$%02X(A%d,X%d)\n", "AND.B D%d,$%04X\n", "AND.B D%d,$%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "AND.W D%d,(A%d)\n", "AND.W D%d,(A%d)+\n", "AND.W D%d,-(A%d)\n", "AND.W D%d,$%04X(A%d)\n", "AND.W D%d,$%02X(A%d,X%d)\n", "AND.W D%d,$%04X\n", "AND.W D%d,$%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "AND.L D%d,(A%d)\n", "AND.L D%d,(A%d)+\n", "AND.L D%d,-(A%d)\n", "AND.L D%d,$%04X(A%d)\n", "AND.L D%d,$%02X(A%d,X%d)\n", "AND.L D%d,$%04X\n", "AND.L D%d,$%08X\n", nullptr, nullptr, nullptr},
    },
    // OR_TO_D
    {
        {"OR.B D%d,D%d\n", nullptr, "OR.B (A%d),D%d\n", "OR.B (A%d)+,D%d\n", "OR.B -(A%d),D%d\n", "OR.B $%04X(A%d),D%d\n", "OR.B $%02X(A%d,X%d),D%d\n", "OR.B $%04X,D%d\n", "OR.B $%08X,D%d\n", "OR.B $%04X(PC),D%d\n", "OR.B $%02X(PC,X%d),D%d\n", "OR.B #%02X,D%d\n"},
        {"OR.W D%d,D%d\n", nullptr, "OR.W (A%d),D%d\n", "OR.W (A%d)+,D%d\n", "OR.W -(A%d),D%d\n", "OR.W $%04X(A%d),D%d\n", "OR.W $%02X(A%d,X%d),D%d\n", "OR.W $%04X,D%d\n", "OR.W $%08X,D%d\n", "OR.W $%04X(PC),D%d\n", "OR.W $%02X(PC,X%d),D%d\n", "OR.W #%04X,D%d\n"},
        {"OR.L D%d,D%d\n", nullptr, "OR.L (A%d),D%d\n", "OR.L (A%d)+,D%d\n", "OR.L -(A%d),D%d\n", "OR.L $%04X(A%d),D%d\n", "OR.L $%02X(A%d,X%d),D%d\n", "OR.L $%04X,D%d\n", "OR.L $%08X,D%d\n", "OR.L $%04X(PC),D%d\n", "OR.L $%02X(PC,X%d),D%d\n", "OR.L #%08X,D%d\n"},
    },
    // OR_TO_EA
    {
        {nullptr, nullptr, "OR.B D%d,(A%d)\n", "OR.B D%d,(A%d)+\n", "OR.B D%d,-(A%d)\n", "OR.B D%d,$%04X(A%d)\n", "OR.B D%d,$%02X(A%d,X%d)\n", "OR.B D%d,$%04X\n", "OR.B D%d,$%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "OR.W D%d,(A%d)\n", "OR.W D%d,(A%d)+\n", "OR.W D%d,-(A%d)\n", "OR.W D%d,$%04X(A%d)\n", "OR.W D%d,$%02X(A%d,X%d)\n", "OR.W D%d,$%04X\n", "OR.W D%d,$%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "OR.L D%d,(A%d)\n", "OR.L D%d,(A%d)+\n", "OR.L D%d,-(A%d)\n", "OR.L D%d,$%04X(A%d)\n", "OR.L D%d,$%02X(A%d,X%d)\n", "OR.L D%d,$%04X\n", "OR.L D%d,$%08X\n", nullptr, nullptr, nullptr},
    },
    // EOR
    {
        {"EOR.B D%d,D%d\n", nullptr, "EOR.B D%d,(A%d)\n", "EOR.B D%d,(A%d)+\n", "EOR.B D%d,-(A%d)\n", "EOR.B D%d,$%04X(A%d)\n", "EOR.B D%d,$%02X(A%d,X%d)\n", "EOR.B D%d,$%04X\n", "EOR.B D%d,$%08X\n", nullptr, nullptr, nullptr},
        {"EOR.W D%d,D%d\n", nullptr, "EOR.W D%d,(A%d)\n", "EOR.W D%d,(A%d)+\n", "EOR.W D%d,-(A%d)\n", "EOR.W D%d,$%04X(A%d)\n", "EOR.W D%d,$%02X(A%d,X%d)\n", "EOR.W D%d,$%04X\n", "EOR.W D%d,$%08X\n", nullptr, nullptr, nullptr},
        {"EOR.L D%d,D%d\n", nullptr, "EOR.L D%d,(A%d)\n", "EOR.L D%d,(A%d)+\n", "EOR.L D%d,-(A%d)\n", "EOR.L D%d,$%04X(A%d)\n", "EOR.L D%d,$%02X(A%d,X%d)\n", "EOR.L D%d,$%04X\n", "EOR.L D%d,$%08X\n", nullptr, nullptr, nullptr},
    },
    // ANDI
    {
        {"ANDI.B #$%02X,D%d\n", nullptr, "ANDI.B #$%02X,(A%d)\n", "ANDI.B #$%02X,(A%d)+\n", "ANDI.B #$%02X,-(A%d)\n", "ANDI.B #$%02X,$%04X(A%d)\n", "ANDI.B #$%02X,$%02X(A%d,X%d)\n", "ANDI.B #$%02X,$%04X\n", "ANDI.B #$%02X,$%08X\n", nullptr, nullptr, nullptr},
        {"ANDI.W #$%04X,D%d\n", nullptr, "ANDI.W #$%04X,(A%d)\n", "ANDI.W #$%04X,(A%d)+\n", "ANDI.W #$%04X,-(A%d)\n", "ANDI.W #$%04X,$%04X(A%d)\n", "ANDI.W #$%04X,$%02X(A%d,X%d)\n", "ANDI.W #$%04X,$%04X\n", "ANDI.W #$%04X,$%08X\n", nullptr, nullptr, nullptr},
        {"ANDI.L #$%08X,D%d\n", nullptr, "ANDI.L #$%08X,(A%d)\n", "ANDI.L #$%08X,(A%d)+\n", "ANDI.L #$%08X,-(A%d)\n", "ANDI.L #$%08X,$%04X(A%d)\n", "ANDI.L #$%08X,$%02X(A%d,X%d)\n", "ANDI.L #$%08X,$%04X\n", "ANDI.L #$%08X,$%08X\n", nullptr, nullptr, nullptr},
    },
    // ORI
    {
        {"ORI.B #$%02X,D%d\n", nullptr, "ORI.B #$%02X,(A%d)\n", "ORI.B #$%02X,(A%d)+\n", "ORI.B #$%02X,-(A%d)\n", "ORI.B #$%02X,$%04X(A%d)\n", "ORI.B #$%02X,$%02X(A%d,X%d)\n", "ORI.B #$%02X,$%04X\n", "ORI.B #$%02X,$%08X\n", nullptr, nullptr, nullptr},
        {"ORI.W #$%04X,D%d\n", nullptr, "ORI.W #$%04X,(A%d)\n", "ORI.W #$%04X,(A%d)+\n", "ORI.W #$%04X,-(A%d)\n", "ORI.W #$%04X,$%04X(A%d)\n", "ORI.W #$%04X,$%02X(A%d,X%d)\n", "ORI.W #$%04X,$%04X\n", "ORI.W #$%04X,$%08X\n", nullptr, nullptr, nullptr},
        {"ORI.L #$%08X,D%d\n", nullptr, "ORI.L #$%08X,(A%d)\n", "ORI.L #$%08X,(A%d)+\n", "ORI.L #$%08X,-(A%d)\n", "ORI.L #$%08X,$%04X(A%d)\n", "ORI.L #$%08X,$%02X(A%d,X%d)\n", "ORI.L #$%08X,$%04X\n", "ORI.L #$%08X,$%08X\n", nullptr, nullptr, nullptr},
    },
    // EORI
    {
        {"EORI.B #$%02X,D%d\n", nullptr, "EORI.B #$%02X,(A%d)\n", "EORI.B #$%02X,(A%d)+\n", "EORI.B #$%02X,-(A%d)\n", "EORI.B #$%02X,$%04X(A%d)\n", "EORI.B #$%02X,$%02X(A%d,X%d)\n", "EORI.B #$%02X,$%04X\n", "EORI.B #$%02X,$%08X\n", nullptr, nullptr, nullptr},
        {"EORI.W #$%04X,D%d\n", nullptr, "EORI.W #$%04X,(A%d)\n", "EORI.W #$%04X,(A%d)+\n", "EORI.W #$%04X,-(A%d)\n", "EORI.W #$%04X,$%04X(A%d)\n", "EORI.W #$%04X,$%02X(A%d,X%d)\n", "EORI.W #$%04X,$%04X\n", "EORI.W #$%04X,$%08X\n", nullptr, nullptr, nullptr},
        {"EORI.L #$%08X,D%d\n", nullptr, "EORI.L #$%08X,(A%d)\n", "EORI.L #$%08X,(A%d)+\n", "EORI.L #$%08X,-(A%d)\n", "EORI.L #$%08X,$%04X(A%d)\n", "EORI.L #$%08X,$%02X(A%d,X%d)\n", "EORI.L #$%08X,$%04X\n", "EORI.L #$%08X,$%08X\n", nullptr, nullptr, nullptr},
    },
    // NOT
    {
        {"NOT.B D%d\n", nullptr, "NOT.B (A%d)\n", "NOT.B (A%d)+\n", "NOT.B -(A%d)\n", "NOT.B $%04X(A%d)\n", "NOT.B $%02X(A%d,X%d)\n", "NOT.B $%04X\n", "NOT.B $%08X\n", nullptr, nullptr, nullptr},
        {"NOT.W D%d\n", nullptr, "NOT.W (A%d)\n", "NOT.W (A%d)+\n", "NOT.W -(A%d)\n", "NOT.W $%04X(A%d)\n", "NOT.W $%02X(A%d,X%d)\n", "NOT.W $%04X\n", "NOT.W $%08X\n", nullptr, nullptr, nullptr},
        {"NOT.L D%d\n", nullptr, "NOT.L (A%d)\n", "NOT.L (A%d)+\n", "NOT.L -(A%d)\n", "NOT.L $%04X(A%d)\n", "NOT.L $%02X(A%d,X%d)\n", "NOT.L $%04X\n", "NOT.L $%08X\n", nullptr, nullptr, nullptr},
    },
    // NEG
    {
        {"NEG.B D%d\n", nullptr, "NEG.B (A%d)\n", "NEG.B (A%d)+\n", "NEG.B -(A%d)\n", "NEG.B $%04X(A%d)\n", "NEG.B $%02X(A%d,X%d)\n", "NEG.B $%04X\n", "NEG.B $%08X\n", nullptr, nullptr, nullptr},
        {"NEG.W D%d\n", nullptr, "NEG.W (A%d)\n", "NEG.W (A%d)+\n", "NEG.W -(A%d)\n", "NEG.W $%04X(A%d)\n", "NEG.W $%02X(A%d,X%d)\n", "NEG.W $%04X\n", "NEG.W $%08X\n", nullptr, nullptr, nullptr},
        {"NEG.L D%d\n", nullptr, "NEG.L (A%d)\n", "NEG.L (A%d)+\n", "NEG.L -(A%d)\n", "NEG.L $%04X(A%d)\n", "NEG.L $%02X(A%d,X%d)\n", "NEG.L $%04X\n", "NEG.L $%08X\n", nullptr, nullptr, nullptr},
    },
    // NEGX
    {
        {"NEGX.B D%d\n", nullptr, "NEGX.B (A%d)\n", "NEGX.B (A%d)+\n", "NEGX.B -(A%d)\n", "NEGX.B $%04X(A%d)\n", "NEGX.B $%02X(A%d,X%d)\n", "NEGX.B $%04X\n", "NEGX.B $%08X\n", nullptr, nullptr, nullptr},
        {"NEGX.W D%d\n", nullptr, "NEGX.W (A%d)\n", "NEGX.W (A%d)+\n", "NEGX.W -(A%d)\n", "NEGX.W $%04X(A%d)\n", "NEGX.W $%02X(A%d,X%d)\n", "NEGX.W $%04X\n", "NEGX.W $%08X\n", nullptr, nullptr, nullptr},
        {"NEGX.L D%d\n", nullptr, "NEGX.L (A%d)\n", "NEGX.L (A%d)+\n", "NEGX.L -(A%d)\n", "NEGX.L $%04X(A%d)\n", "NEGX.L $%02X(A%d,X%d)\n", "NEGX.L $%04X\n", "NEGX.L $%08X\n", nullptr, nullptr, nullptr},
    },
    // CLR
    {
        {"CLR.B D%d\n", nullptr, "CLR.B (A%d)\n", "CLR.B (A%d)+\n", "CLR.B -(A%d)\n", "CLR.B $%04X(A%d)\n", "CLR.B $%02X(A%d,X%d)\n", "CLR.B $%04X\n", "CLR.B $%08X\n", nullptr, nullptr, nullptr},
        {"CLR.W D%d\n", nullptr, "CLR.W (A%d)\n", "CLR.W (A%d)+\n", "CLR.W -(A%d)\n", "CLR.W $%04X(A%d)\n", "CLR.W $%02X(A%d,X%d)\n", "CLR.W $%04X\n", "CLR.W $%08X\n", nullptr, nullptr, nullptr},
        {"CLR.L D%d\n", nullptr, "CLR.L (A%d)\n", "CLR.L (A%d)+\n", "CLR.L -(A%d)\n", "CLR.L $%04X(A%d)\n", "CLR.L $%02X(A%d,X%d)\n", "CLR.L $%04X\n", "CLR.L $%08X\n", nullptr, nullptr, nullptr},
    },
    // MULU
    {
        {"MULU D%d,D%d\n", nullptr, "MULU (A%d),D%d\n", "MULU (A%d)+,D%d\n", "MULU -(A%d),D%d\n", "MULU $%04X(A%d),D%d\n", "MULU $%02X(A%d,X%d),D%d\n", "MULU $%04X,D%d\n", "MULU $%08X,D%d\n", "MULU $%04X(PC),D%d\n", "MULU $%02X(PC,X%d),D%d\n", "MULU #$%04X,D%d\n"},
        {"MULU D%d,D%d\n", nullptr, "MULU (A%d),D%d\n", "MULU (A%d)+,D%d\n", "MULU -(A%d),D%d\n", "MULU $%04X(A%d),D%d\n", "MULU $%02X(A%d,X%d),D%d\n", "MULU $%04X,D%d\n", "MULU $%08X,D%d\n", "MULU $%04X(PC),D%d\n", "MULU $%02X(PC,X%d),D%d\n", "MULU #$%04X,D%d\n"},
        {"MULU D%d,D%d\n", nullptr, "MULU (A%d),D%d\n", "MULU (A%d)+,D%d\n", "MULU -(A%d),D%d\n", "MULU $%04X(A%d),D%d\n", "MULU $%02X(A%d,X%d),D%d\n", "MULU $%04X,D%d\n", "MULU $%08X,D%d\n", "MULU $%04X(PC),D%d\n", "MULU $%02X(PC,X%d),D%d\n", "MULU #$%04X,D%d\n"},
    },
    // MULS
    {
        {"MULS D%d,D%d\n", nullptr, "MULS (A%d),D%d\n", "MULS (A%d)+,D%d\n", "MULS -(A%d),D%d\n", "MULS $%04X(A%d),D%d\n", "MULS $%02X(A%d,X%d),D%d\n", "MULS $%04X,D%d\n", "MULS $%08X,D%d\n", "MULS $%04X(PC),D%d\n", "MULS $%02X(PC,X%d),D%d\n", "MULS #$%04X,D%d\n"},
        {"MULS D%d,D%d\n", nullptr, "MULS (A%d),D%d\n", "MULS (A%d)+,D%d\n", "MULS -(A%d),D%d\n", "MULS $%04X(A%d),D%d\n", "MULS $%02X(A%d,X%d),D%d\n", "MULS $%04X,D%d\n", "MULS $%08X,D%d\n", "MULS $%04X(PC),D%d\n", "MULS $%02X(PC,X%d),D%d\n", "MULS #$%04X,D%d\n"},
        {"MULS D%d,D%d\n", nullptr, "MULS (A%d),D%d\n", "MULS (A%d)+,D%d\n", "MULS -(A%d),D%d\n", "MULS $%04X(A%d),D%d\n", "MULS $%02X(A%d,X%d),D%d\n", "MULS $%04X,D%d\n", "MULS $%08X,D%d\n", "MULS $%04X(PC),D%d\n", "MULS $%02X(PC,X%d),D%d\n", "MULS #$%04X,D%d\n"},
    },
    // DIVU
    {
        {"DIVU D%d,D%d\n", nullptr, "DIVU (A%d),D%d\n", "DIVU (A%d)+,D%d\n", "DIVU -(A%d),D%d\n", "DIVU $%04X(A%d),D%d\n", "DIVU $%02X(A%d,X%d),D%d\n", "DIVU $%04X,D%d\n", "DIVU $%08X,D%d\n", "DIVU $%04X(PC),D%d\n", "DIVU $%02X(PC,X%d),D%d\n", "DIVU #$%04X,D%d\n"},
        {"DIVU D%d,D%d\n", nullptr, "DIVU (A%d),D%d\n", "DIVU (A%d)+,D%d\n", "DIVU -(A%d),D%d\n", "DIVU $%04X(A%d),D%d\n", "DIVU $%02X(A%d,X%d),D%d\n", "DIVU $%04X,D%d\n", "DIVU $%08X,D%d\n", "DIVU $%04X(PC),D%d\n", "DIVU $%02X(PC,X%d),D%d\n", "DIVU #$%04X,D%d\n"},
        {"DIVU D%d,D%d\n", nullptr, "DIVU (A%d),D%d\n", "DIVU (A%d)+,D%d\n", "DIVU -(A%d),D%d\n", "DIVU $%04X(A%d),D%d\n", "DIVU $%02X(A%d,X%d),D%d\n", "DIVU $%04X,D%d\n", "DIVU $%08X,D%d\n", "DIVU $%04X(PC),D%d\n", "DIVU $%02X(PC,X%d),D%d\n", "DIVU #$%04X,D%d\n"},
    },
    // DIVS
    {
        {"DIVS D%d,D%d\n", nullptr, "DIVS (A%d),D%d\n", "DIVS (A%d)+,D%d\n", "DIVS -(A%d),D%d\n", "DIVS $%04X(A%d),D%d\n", "DIVS $%02X(A%d,X%d),D%d\n", "DIVS $%04X,D%d\n", "DIVS $%08X,D%d\n", "DIVS $%04X(PC),D%d\n", "DIVS $%02X(PC,X%d),D%d\n", "DIVS #$%04X,D%d\n"},
        {"DIVS D%d,D%d\n", nullptr, "DIVS (A%d),D%d\n", "DIVS (A%d)+,D%d\n", "DIVS -(A%d),D%d\n", "DIVS $%04X(A%d),D%d\n", "DIVS $%02X(A%d,X%d),D%d\n", "DIVS $%04X,D%d\n", "DIVS $%08X,D%d\n", "DIVS $%04X(PC),D%d\n", "DIVS $%02X(PC,X%d),D%d\n", "DIVS #$%04X,D%d\n"},
        {"DIVS D%d,D%d\n", nullptr, "DIVS (A%d),D%d\n", "DIVS (A%d)+,D%d\n", "DIVS -(A%d),D%d\n", "DIVS $%04X(A%d),D%d\n", "DIVS $%02X(A%d,X%d),D%d\n", "DIVS $%04X,D%d\n", "DIVS $%08X,D%d\n", "DIVS $%04X(PC),D%d\n", "DIVS $%02X(PC,X%d),D%d\n", "DIVS #$%04X,D%d\n"},
    },
    // CHK
    {
        {"CHK D%d,D%d\n", nullptr, "CHK (A%d),D%d\n", "CHK (A%d)+,D%d\n", "CHK -(A%d),D%d\n", "CHK $%04X(A%d),D%d\n", "CHK $%02X(A%d,X%d),D%d\n", "CHK $%04X,D%d\n", "CHK $%08X,D%d\n", "CHK $%04X(PC),D%d\n", "CHK $%02X(PC,X%d),D%d\n", "CHK #$%04X,D%d\n"},
        {"CHK D%d,D%d\n", nullptr, "CHK (A%d),D%d\n", "CHK (A%d)+,D%d\n", "CHK -(A%d),D%d\n", "CHK $%04X(A%d),D%d\n", "CHK $%02X(A%d,X%d),D%d\n", "CHK $%04X,D%d\n", "CHK $%08X,D%d\n", "CHK $%04X(PC),D%d\n", "CHK $%02X(PC,X%d),D%d\n", "CHK #$%04X,D%d\n"},
        {"CHK D%d,D%d\n", nullptr, "CHK (A%d),D%d\n", "CHK (A%d)+,D%d\n", "CHK -(A%d),D%d\n", "CHK $%04X(A%d),D%d\n", "CHK $%02X(A%d,X%d),D%d\n", "CHK $%04X,D%d\n", "CHK $%08X,D%d\n", "CHK $%04X(PC),D%d\n", "CHK $%02X(PC,X%d),D%d\n", "CHK #$%04X,D%d\n"},
    },
    // LEA
    {
        {nullptr, nullptr, "LEA (A%d),A%d\n", nullptr, nullptr, "LEA $%04X(A%d),A%d\n", "LEA $%02X(A%d,X%d),A%d\n", "LEA $%04X,A%d\n", "LEA $%08X,A%d\n", "LEA $%04X(PC),A%d\n", "LEA $%02X(PC,X%d),A%d\n", nullptr},
        {nullptr, nullptr, "LEA (A%d),A%d\n", nullptr, nullptr, "LEA $%04X(A%d),A%d\n", "LEA $%02X(A%d,X%d),A%d\n", "LEA $%04X,A%d\n", "LEA $%08X,A%d\n", "LEA $%04X(PC),A%d\n", "LEA $%02X(PC,X%d),A%d\n", nullptr},
        {nullptr, nullptr, "LEA (A%d),A%d\n", nullptr, nullptr, "LEA $%04X(A%d),A%d\n", "LEA $%02X(A%d,X%d),A%d\n", "LEA $%04X,A%d\n", "LEA $%08X,A%d\n", "LEA $%04X(PC),A%d\n", "LEA $%02X(PC,X%d),A%d\n", nullptr},
    },
    // PEA
    {
        {nullptr, nullptr, "PEA (A%d)\n", nullptr, nullptr, "PEA $%04X(A%d)\n", "PEA $%02X(A%d,X%d)\n", "PEA $%04X\n", "PEA $%08X\n", "PEA $%04X(PC)\n", "PEA $%02X(PC,X%d)\n", nullptr},
        {nullptr, nullptr, "PEA (A%d)\n", nullptr, nullptr, "PEA $%04X(A%d)\n", "PEA $%02X(A%d,X%d)\n", "PEA $%04X\n", "PEA $%08X\n", "PEA $%04X(PC)\n", "PEA $%02X(PC,X%d)\n", nullptr},
        {nullptr, nullptr, "PEA (A%d)\n", nullptr, nullptr, "PEA $%04X(A%d)\n", "PEA $%02X(A%d,X%d)\n", "PEA $%04X\n", "PEA $%08X\n", "PEA $%04X(PC)\n", "PEA $%02X(PC,X%d)\n", nullptr},
    },
    // JMP
    {
        {nullptr, nullptr, "JMP (A%d)\n", nullptr, nullptr, "JMP $%04X(A%d)\n", "JMP $%02X(A%d,X%d)\n", "JMP $%04X\n", "JMP $%08X\n", "JMP $%04X(PC)\n", "JMP $%02X(PC,X%d)\n", nullptr},
        {nullptr, nullptr, "JMP (A%d)\n", nullptr, nullptr, "JMP $%04X(A%d)\n", "JMP $%02X(A%d,X%d)\n", "JMP $%04X\n", "JMP $%08X\n", "JMP $%04X(PC)\n", "JMP $%02X(PC,X%d)\n", nullptr},
        {nullptr, nullptr, "JMP (A%d)\n", nullptr, nullptr, "JMP $%04X(A%d)\n", "JMP $%02X(A%d,X%d)\n", "JMP $%04X\n", "JMP $%08X\n", "JMP $%04X(PC)\n", "JMP $%02X(PC,X%d)\n", nullptr},
    },
    // JSR
    {
        {nullptr, nullptr, "JSR (A%d)\n", nullptr, nullptr, "JSR $%04X(A%d)\n", "JSR $%02X(A%d,X%d)\n", "JSR $%04X\n", "JSR $%08X\n", "JSR $%04X(PC)\n", "JSR $%02X(PC,X%d)\n", nullptr},
        {nullptr, nullptr, "JSR (A%d)\n", nullptr, nullptr, "JSR $%04X(A%d)\n", "JSR $%02X(A%d,X%d)\n", "JSR $%04X\n", "JSR $%08X\n", "JSR $%04X(PC)\n", "JSR $%02X(PC,X%d)\n", nullptr},
        {nullptr, nullptr, "JSR (A%d)\n", nullptr, nullptr, "JSR $%04X(A%d)\n", "JSR $%02X(A%d,X%d)\n", "JSR $%04X\n", "JSR $%08X\n", "JSR $%04X(PC)\n", "JSR $%02X(PC,X%d)\n", nullptr},
    },
    // BTST_R
    {
        {"BTST D%d,D%d\n", nullptr, "BTST D%d,(A%d)\n", "BTST D%d,(A%d)+\n", "BTST D%d,-(A%d)\n", "BTST D%d,$%04X(A%d)\n", "BTST D%d,$%02X(A%d,X%d)\n", "BTST D%d,$%04X\n", "BTST D%d,$%08X\n", "BTST D%d,$%04X(PC)\n", "BTST D%d,$%02X(PC,X%d)\n", "BTST D%d,#$%02X\n"},
        {"BTST D%d,D%d\n", nullptr, "BTST D%d,(A%d)\n", "BTST D%d,(A%d)+\n", "BTST D%d,-(A%d)\n", "BTST D%d,$%04X(A%d)\n", "BTST D%d,$%02X(A%d,X%d)\n", "BTST D%d,$%04X\n", "BTST D%d,$%08X\n", "BTST D%d,$%04X(PC)\n", "BTST D%d,$%02X(PC,X%d)\n", "BTST D%d,#$%02X\n"},
        {"BTST D%d,D%d\n", nullptr, "BTST D%d,(A%d)\n", "BTST D%d,(A%d)+\n", "BTST D%d,-(A%d)\n", "BTST D%d,$%04X(A%d)\n", "BTST D%d,$%02X(A%d,X%d)\n", "BTST D%d,$%04X\n", "BTST D%d,$%08X\n", "BTST D%d,$%04X(PC)\n", "BTST D%d,$%02X(PC,X%d)\n", "BTST D%d,#$%02X\n"},
    },
    // BCHG_R
    {
        {"BCHG D%d,D%d\n", nullptr, "BCHG D%d,(A%d)\n", "BCHG D%d,(A%d)+\n", "BCHG D%d,-(A%d)\n", "BCHG D%d,$%04X(A%d)\n", "BCHG D%d,$%02X(A%d,X%d)\n", "BCHG D%d,$%04X\n", "BCHG D%d,$%08X\n", "BCHG D%d,$%04X(PC)\n", nullptr, nullptr},
        {"BCHG D%d,D%d\n", nullptr, "BCHG D%d,(A%d)\n", "BCHG D%d,(A%d)+\n", "BCHG D%d,-(A%d)\n", "BCHG D%d,$%04X(A%d)\n", "BCHG D%d,$%02X(A%d,X%d)\n", "BCHG D%d,$%04X\n", "BCHG D%d,$%08X\n", "BCHG D%d,$%04X(PC)\n", nullptr, nullptr},
        {"BCHG D%d,D%d\n", nullptr, "BCHG D%d,(A%d)\n", "BCHG D%d,(A%d)+\n", "BCHG D%d,-(A%d)\n", "BCHG D%d,$%04X(A%d)\n", "BCHG D%d,$%02X(A%d,X%d)\n", "BCHG D%d,$%04X\n", "BCHG D%d,$%08X\n", "BCHG D%d,$%04X(PC)\n", nullptr, nullptr},
    },
    // BCLR_R
    {
        {"BCLR D%d,D%d\n", nullptr, "BCLR D%d,(A%d)\n", "BCLR D%d,(A%d)+\n", "BCLR D%d,-(A%d)\n", "BCLR D%d,$%04X(A%d)\n", "BCLR D%d,$%02X(A%d,X%d)\n", "BCLR D%d,$%04X\n", "BCLR D%d,$%08X\n", "BCLR D%d,$%04X(PC)\n", nullptr, nullptr},
        {"BCLR D%d,D%d\n", nullptr, "BCLR D%d,(A%d)\n", "BCLR D%d,(A%d)+\n", "BCLR D%d,-(A%d)\n", "BCLR D%d,$%04X(A%d)\n", "BCLR D%d,$%02X(A%d,X%d)\n", "BCLR D%d,$%04X\n", "BCLR D%d,$%08X\n", "BCLR D%d,$%04X(PC)\n", nullptr, nullptr},
        {"BCLR D%d,D%d\n", nullptr, "BCLR D%d,(A%d)\n", "BCLR D%d,(A%d)+\n", "BCLR D%d,-(A%d)\n", "BCLR D%d,$%04X(A%d)\n", "BCLR D%d,$%02X(A%d,X%d)\n", "BCLR D%d,$%04X\n", "BCLR D%d,$%08X\n", "BCLR D%d,$%04X(PC)\n", nullptr, nullptr},
    },
    // BSET_R
    {
        {"BSET D%d,D%d\n", nullptr, "BSET D%d,(A%d)\n", "BSET D%d,(A%d)+\n", "BSET D%d,-(A%d)\n", "BSET D%d,$%04X(A%d)\n", "BSET D%d,$%02X(A%d,X%d)\n", "BSET D%d,$%04X\n", "BSET D%d,$%08X\n", "BSET D%d,$%04X(PC)\n", nullptr, nullptr},
        {"BSET D%d,D%d\n", nullptr, "BSET D%d,(A%d)\n", "BSET D%d,(A%d)+\n", "BSET D%d,-(A%d)\n", "BSET D%d,$%04X(A%d)\n", "BSET D%d,$%02X(A%d,X%d)\n", "BSET D%d,$%04X\n", "BSET D%d,$%08X\n", "BSET D%d,$%04X(PC)\n", nullptr, nullptr},
        {"BSET D%d,D%d\n", nullptr, "BSET D%d,(A%d)\n", "BSET D%d,(A%d)+\n", "BSET D%d,-(A%d)\n", "BSET D%d,$%04X(A%d)\n", "BSET D%d,$%02X(A%d,X%d)\n", "BSET D%d,$%04X\n", "BSET D%d,$%08X\n", "BSET D%d,$%04X(PC)\n", nullptr, nullptr},
    },
    // BTST_I
    {
        {"BTST #$%1X,D%d\n", nullptr, "BTST #$%1X,(A%d)\n", "BTST #$%1X,(A%d)+\n", "BTST #$%1X,-(A%d)\n", "BTST #$%1X,$%04X(A%d)\n", "BTST #$%1X,$%02X(A%d,X%d)\n", "BTST #$%1X,$%04X\n", "BTST #$%1X,$%08X\n", "BTST #$%1X,$%04X(PC)\n", "BTST #$%1X,$%02X(PC,X%d)\n", nullptr},
        {"BTST #$%1X,D%d\n", nullptr, "BTST #$%1X,(A%d)\n", "BTST #$%1X,(A%d)+\n", "BTST #$%1X,-(A%d)\n", "BTST #$%1X,$%04X(A%d)\n", "BTST #$%1X,$%02X(A%d,X%d)\n", "BTST #$%1X,$%04X\n", "BTST #$%1X,$%08X\n", "BTST #$%1X,$%04X(PC)\n", "BTST #$%1X,$%02X(PC,X%d)\n", nullptr},
        {"BTST #$%1X,D%d\n", nullptr, "BTST #$%1X,(A%d)\n", "BTST #$%1X,(A%d)+\n", "BTST #$%1X,-(A%d)\n", "BTST #$%1X,$%04X(A%d)\n", "BTST #$%1X,$%02X(A%d,X%d)\n", "BTST #$%1X,$%04X\n", "BTST #$%1X,$%08X\n", "BTST #$%1X,$%04X(PC)\n", "BTST #$%1X,$%02X(PC,X%d)\n", nullptr},
    },
    // BCHG_I
    {
        {"BCHG #$%1X,D%d\n", nullptr, "BCHG #$%1X,(A%d)\n", "BCHG #$%1X,(A%d)+\n", "BCHG #$%1X,-(A%d)\n", "BCHG #$%1X,$%04X(A%d)\n", "BCHG #$%1X,$%02X(A%d,X%d)\n", "BCHG #$%1X,$%04X\n", "BCHG #$%1X,$%08X\n", "BCHG #$%1X,$%04X(PC)\n", nullptr, nullptr},
        {"BCHG #$%1X,D%d\n", nullptr, "BCHG #$%1X,(A%d)\n", "BCHG #$%1X,(A%d)+\n", "BCHG #$%1X,-(A%d)\n", "BCHG #$%1X,$%04X(A%d)\n", "BCHG #$%1X,$%02X(A%d,X%d)\n", "BCHG #$%1X,$%04X\n", "BCHG #$%1X,$%08X\n", "BCHG #$%1X,$%04X(PC)\n", nullptr, nullptr},
        {"BCHG #$%1X,D%d\n", nullptr, "BCHG #$%1X,(A%d)\n", "BCHG #$%1X,(A%d)+\n", "BCHG #$%1X,-(A%d)\n", "BCHG #$%1X,$%04X(A%d)\n", "BCHG #$%1X,$%02X(A%d,X%d)\n", "BCHG #$%1X,$%04X\n", "BCHG #$%1X,$%08X\n", "BCHG #$%1X,$%04X(PC)\n", nullptr, nullptr},
    },
    // BCLR_I
    {
        {"BCLR #$%1X,D%d\n", nullptr, "BCLR #$%1X,(A%d)\n", "BCLR #$%1X,(A%d)+\n", "BCLR #$%1X,-(A%d)\n", "BCLR #$%1X,$%04X(A%d)\n", "BCLR #$%1X,$%02X(A%d,X%d)\n", "BCLR #$%1X,$%04X\n", "BCLR #$%1X,$%08X\n", "BCLR #$%1X,$%04X(PC)\n", nullptr, nullptr},
        {"BCLR #$%1X,D%d\n", nullptr, "BCLR #$%1X,(A%d)\n", "BCLR #$%1X,(A%d)+\n", "BCLR #$%1X,-(A%d)\n", "BCLR #$%1X,$%04X(A%d)\n", "BCLR #$%1X,$%02X(A%d,X%d)\n", "BCLR #$%1X,$%04X\n", "BCLR #$%1X,$%08X\n", "BCLR #$%1X,$%04X(PC)\n", nullptr, nullptr},
        {"BCLR #$%1X,D%d\n", nullptr, "BCLR #$%1X,(A%d)\n", "BCLR #$%1X,(A%d)+\n", "BCLR #$%1X,-(A%d)\n", "BCLR #$%1X,$%04X(A%d)\n", "BCLR #$%1X,$%02X(A%d,X%d)\n", "BCLR #$%1X,$%04X\n", "BCLR #$%1X,$%08X\n", "BCLR #$%1X,$%04X(PC)\n", nullptr, nullptr},
    },
    // BSET_I
    {
        {"BSET #$%1X,D%d\n", nullptr, "BSET #$%1X,(A%d)\n", "BSET #$%1X,(A%d)+\n", "BSET #$%1X,-(A%d)\n", "BSET #$%1X,$%04X(A%d)\n", "BSET #$%1X,$%02X(A%d,X%d)\n", "BSET #$%1X,$%04X\n", "BSET #$%1X,$%08X\n", "BSET #$%1X,$%04X(PC)\n", nullptr, nullptr},
        {"BSET #$%1X,D%d\n", nullptr, "BSET #$%1X,(A%d)\n", "BSET #$%1X,(A%d)+\n", "BSET #$%1X,-(A%d)\n", "BSET #$%1X,$%04X(A%d)\n", "BSET #$%1X,$%02X(A%d,X%d)\n", "BSET #$%1X,$%04X\n", "BSET #$%1X,$%08X\n", "BSET #$%1X,$%04X(PC)\n", nullptr, nullptr},
        {"BSET #$%1X,D%d\n", nullptr, "BSET #$%1X,(A%d)\n", "BSET #$%1X,(A%d)+\n", "BSET #$%1X,-(A%d)\n", "BSET #$%1X,$%04X(A%d)\n", "BSET #$%1X,$%02X(A%d,X%d)\n", "BSET #$%1X,$%04X\n", "BSET #$%1X,$%08X\n", "BSET #$%1X,$%04X(PC)\n", nullptr, nullptr},
    },
    // TAS
    {
        {"TAS D%d\n", nullptr, "TAS (A%d)\n", "TAS (A%d)+\n", "TAS -(A%d)\n", "TAS $%04X(A%d)\n", "TAS $%02X(A%d,X%d)\n", "TAS $%04X\n", "TAS $%08X\n", nullptr, nullptr, nullptr},
        {"TAS D%d\n", nullptr, "TAS (A%d)\n", "TAS (A%d)+\n", "TAS -(A%d)\n", "TAS $%04X(A%d)\n", "TAS $%02X(A%d,X%d)\n", "TAS $%04X\n", "TAS $%08X\n", nullptr, nullptr, nullptr},
        {"TAS D%d\n", nullptr, "TAS (A%d)\n", "TAS (A%d)+\n", "TAS -(A%d)\n", "TAS $%04X(A%d)\n", "TAS $%02X(A%d,X%d)\n", "TAS $%04X\n", "TAS $%08X\n", nullptr, nullptr, nullptr},
    },
    // MOVE_FROM_SR
    {
        {"MOVE SR,D%d\n", nullptr, "MOVE SR,(A%d)\n", "MOVE SR,(A%d)+\n", "MOVE SR,-(A%d)\n", "MOVE SR,$%04X(A%d)\n", "MOVE SR,$%02X(A%d,X%d)\n", "MOVE SR,$%04X\n", "MOVE SR,$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE SR,D%d\n", nullptr, "MOVE SR,(A%d)\n", "MOVE SR,(A%d)+\n", "MOVE SR,-(A%d)\n", "MOVE SR,$%04X(A%d)\n", "MOVE SR,$%02X(A%d,X%d)\n", "MOVE SR,$%04X\n", "MOVE SR,$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE SR,D%d\n", nullptr, "MOVE SR,(A%d)\n", "MOVE SR,(A%d)+\n", "MOVE SR,-(A%d)\n", "MOVE SR,$%04X(A%d)\n", "MOVE SR,$%02X(A%d,X%d)\n", "MOVE SR,$%04X\n", "MOVE SR,$%08X\n", nullptr, nullptr, nullptr},
    },
    // MOVE_TO_CCR
    {
        {"MOVE D%d,CCR\n", nullptr, "MOVE (A%d),CCR\n", "MOVE (A%d)+,CCR\n", "MOVE -(A%d),CCR\n", "MOVE $%04X(A%d),CCR\n", "MOVE $%02X(A%d,X%d),CCR\n", "MOVE $%04X,CCR\n", "MOVE $%08X,CCR\n", "MOVE $%04X(PC),CCR\n", "MOVE $%02X(PC,X%d),CCR\n", "MOVE #$%04X,CCR\n"},
        {"MOVE D%d,CCR\n", nullptr, "MOVE (A%d),CCR\n", "MOVE (A%d)+,CCR\n", "MOVE -(A%d),CCR\n", "MOVE $%04X(A%d),CCR\n", "MOVE $%02X(A%d,X%d),CCR\n", "MOVE $%04X,CCR\n", "MOVE $%08X,CCR\n", "MOVE $%04X(PC),CCR\n", "MOVE $%02X(PC,X%d),CCR\n", "MOVE #$%04X,CCR\n"},
        {"MOVE D%d,CCR\n", nullptr, "MOVE (A%d),CCR\n", "MOVE (A%d)+,CCR\n", "MOVE -(A%d),CCR\n", "MOVE $%04X(A%d),CCR\n", "MOVE $%02X(A%d,X%d),CCR\n", "MOVE $%04X,CCR\n", "MOVE $%08X,CCR\n", "MOVE $%04X(PC),CCR\n", "MOVE $%02X(PC,X%d),CCR\n", "MOVE #$%04X,CCR\n"},
    },
    // MOVE_TO_SR
    {
        {"MOVE D%d,SR\n", nullptr, "MOVE (A%d),SR\n", "MOVE (A%d)+,SR\n", "MOVE -(A%d),SR\n", "MOVE $%04X(A%d),SR\n", "MOVE $%02X(A%d,X%d),SR\n", "MOVE $%04X,SR\n", "MOVE $%08X,SR\n", "MOVE $%04X(PC),SR\n", "MOVE $%02X(PC,X%d),SR\n", "MOVE #$%04X,SR\n"},
        {"MOVE D%d,SR\n", nullptr, "MOVE (A%d),SR\n", "MOVE (A%d)+,SR\n", "MOVE -(A%d),SR\n", "MOVE $%04X(A%d),SR\n", "MOVE $%02X(A%d,X%d),SR\n", "MOVE $%04X,SR\n", "MOVE $%08X,SR\n", "MOVE $%04X(PC),SR\n", "MOVE $%02X(PC,X%d),SR\n", "MOVE #$%04X,SR\n"},
        {"MOVE D%d,SR\n", nullptr, "MOVE (A%d),SR\n", "MOVE (A%d)+,SR\n", "MOVE -(A%d),SR\n", "MOVE $%04X(A%d),SR\n", "MOVE $%02X(A%d,X%d),SR\n", "MOVE $%04X,SR\n", "MOVE $%08X,SR\n", "MOVE $%04X(PC),SR\n", "MOVE $%02X(PC,X%d),SR\n", "MOVE #$%04X,SR\n"},
    },
    // ASR_M
    {
        {nullptr, nullptr, "ASR.W (A%d)\n", "ASR.W (A%d)+\n", "ASR.W -(A%d)\n", "ASR.W $%04X(A%d)\n", "ASR.W $%02X(A%d,X%d)\n", "ASR.W $%04X\n", "ASR.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "ASR.W (A%d)\n", "ASR.W (A%d)+\n", "ASR.W -(A%d)\n", "ASR.W $%04X(A%d)\n", "ASR.W $%02X(A%d,X%d)\n", "ASR.W $%04X\n", "ASR.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "ASR.W (A%d)\n", "ASR.W (A%d)+\n", "ASR.W -(A%d)\n", "ASR.W $%04X(A%d)\n", "ASR.W $%02X(A%d,X%d)\n", "ASR.W $%04X\n", "ASR.W $%08X\n", nullptr, nullptr, nullptr},
    },
    // ASL_M
    {
        {nullptr, nullptr, "ASL.W (A%d)\n", "ASL.W (A%d)+\n", "ASL.W -(A%d)\n", "ASL.W $%04X(A%d)\n", "ASL.W $%02X(A%d,X%d)\n", "ASL.W $%04X\n", "ASL.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "ASL.W (A%d)\n", "ASL.W (A%d)+\n", "ASL.W -(A%d)\n", "ASL.W $%04X(A%d)\n", "ASL.W $%02X(A%d,X%d)\n", "ASL.W $%04X\n", "ASL.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "ASL.W (A%d)\n", "ASL.W (A%d)+\n", "ASL.W -(A%d)\n", "ASL.W $%04X(A%d)\n", "ASL.W $%02X(A%d,X%d)\n", "ASL.W $%04X\n", "ASL.W $%08X\n", nullptr, nullptr, nullptr},
    },
    // LSR_M
    {
        {nullptr, nullptr, "LSR.W (A%d)\n", "LSR.W (A%d)+\n", "LSR.W -(A%d)\n", "LSR.W $%04X(A%d)\n", "LSR.W $%02X(A%d,X%d)\n", "LSR.W $%04X\n", "LSR.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "LSR.W (A%d)\n", "LSR.W (A%d)+\n", "LSR.W -(A%d)\n", "LSR.W $%04X(A%d)\n", "LSR.W $%02X(A%d,X%d)\n", "LSR.W $%04X\n", "LSR.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "LSR.W (A%d)\n", "LSR.W (A%d)+\n", "LSR.W -(A%d)\n", "LSR.W $%04X(A%d)\n", "LSR.W $%02X(A%d,X%d)\n", "LSR.W $%04X\n", "LSR.W $%08X\n", nullptr, nullptr, nullptr},
    },
    // LSL_M
    {
        {nullptr, nullptr, "LSL.W (A%d)\n", "LSL.W (A%d)+\n", "LSL.W -(A%d)\n", "LSL.W $%04X(A%d)\n", "LSL.W $%02X(A%d,X%d)\n", "LSL.W $%04X\n", "LSL.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "LSL.W (A%d)\n", "LSL.W (A%d)+\n", "LSL.W -(A%d)\n", "LSL.W $%04X(A%d)\n", "LSL.W $%02X(A%d,X%d)\n", "LSL.W $%04X\n", "LSL.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "LSL.W (A%d)\n", "LSL.W (A%d)+\n", "LSL.W -(A%d)\n", "LSL.W $%04X(A%d)\n", "LSL.W $%02X(A%d,X%d)\n", "LSL.W $%04X\n", "LSL.W $%08X\n", nullptr, nullptr, nullptr},
    },
    // ROXR_M
    {
        {nullptr, nullptr, "ROX.W (A%d)\n", "ROX.W (A%d)+\n", "ROX.W -(A%d)\n", "ROX.W $%04X(A%d)\n", "ROX.W $%02X(A%d,X%d)\n", "ROX.W $%04X\n", "ROX.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "ROX.W (A%d)\n", "ROX.W (A%d)+\n", "ROX.W -(A%d)\n", "ROX.W $%04X(A%d)\n", "ROX.W $%02X(A%d,X%d)\n", "ROX.W $%04X\n", "ROX.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "ROX.W (A%d)\n", "ROX.W (A%d)+\n", "ROX.W -(A%d)\n", "ROX.W $%04X(A%d)\n", "ROX.W $%02X(A%d,X%d)\n", "ROX.W $%04X\n", "ROX.W $%08X\n", nullptr, nullptr, nullptr},
    },
    // ROXL_M
    {
        {nullptr, nullptr, "ROXL.W (A%d)\n", "ROXL.W (A%d)+\n", "ROXL.W -(A%d)\n", "ROXL.W $%04X(A%d)\n", "ROXL.W $%02X(A%d,X%d)\n", "ROXL.W $%04X\n", "ROXL.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "ROXL.W (A%d)\n", "ROXL.W (A%d)+\n", "ROXL.W -(A%d)\n", "ROXL.W $%04X(A%d)\n", "ROXL.W $%02X(A%d,X%d)\n", "ROXL.W $%04X\n", "ROXL.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "ROXL.W (A%d)\n", "ROXL.W (A%d)+\n", "ROXL.W -(A%d)\n", "ROXL.W $%04X(A%d)\n", "ROXL.W $%02X(A%d,X%d)\n", "ROXL.W $%04X\n", "ROXL.W $%08X\n", nullptr, nullptr, nullptr},
    },
    // ROR_M
    {
        {nullptr, nullptr, "ROR.W (A%d)\n", "ROR.W (A%d)+\n", "ROR.W -(A%d)\n", "ROR.W $%04X(A%d)\n", "ROR.W $%02X(A%d,X%d)\n", "ROR.W $%04X\n", "ROR.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "ROR.W (A%d)\n", "ROR.W (A%d)+\n", "ROR.W -(A%d)\n", "ROR.W $%04X(A%d)\n", "ROR.W $%02X(A%d,X%d)\n", "ROR.W $%04X\n", "ROR.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "ROR.W (A%d)\n", "ROR.W (A%d)+\n", "ROR.W -(A%d)\n", "ROR.W $%04X(A%d)\n", "ROR.W $%02X(A%d,X%d)\n", "ROR.W $%04X\n", "ROR.W $%08X\n", nullptr, nullptr, nullptr},
    },
    // ROL_M
    {
        {nullptr, nullptr, "ROL.W (A%d)\n", "ROL.W (A%d)+\n", "ROL.W -(A%d)\n", "ROL.W $%04X(A%d)\n", "ROL.W $%02X(A%d,X%d)\n", "ROL.W $%04X\n", "ROL.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "ROL.W (A%d)\n", "ROL.W (A%d)+\n", "ROL.W -(A%d)\n", "ROL.W $%04X(A%d)\n", "ROL.W $%02X(A%d,X%d)\n", "ROL.W $%04X\n", "ROL.W $%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, "ROL.W (A%d)\n", "ROL.W (A%d)+\n", "ROL.W -(A%d)\n", "ROL.W $%04X(A%d)\n", "ROL.W $%02X(A%d,X%d)\n", "ROL.W $%04X\n", "ROL.W $%08X\n", nullptr, nullptr, nullptr},
    },
    // MOVEM_TAIL
    {
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {nullptr, nullptr, ",(A%d)\n", nullptr, ",-(A%d)\n", ",$%04X(A%d)\n", ",$%02X(A%d,X%d)\n", ",$%04X\n", ",$%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, ",(A%d)\n", nullptr, ",-(A%d)\n", ",$%04X(A%d)\n", ",$%02X(A%d,X%d)\n", ",$%04X\n", ",$%08X\n", nullptr, nullptr, nullptr},
    },
    // MOVEM_HEAD
    {
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {nullptr, nullptr, "MOVEM.W (A%d),", "MOVEM.W (A%d)+,", nullptr, "MOVEM.W $%04X(A%d),", "MOVEM.W $%02X(A%d,X%d)", "MOVEM.W $%04X", "MOVEM.W $%08X,", "MOVEM.W $%04X(PC),", "MOVEM.W $%02X(PC,X%d),", nullptr},
        {nullptr, nullptr, "MOVEM.L (A%d),", "MOVEM.L (A%d)+,", nullptr, "MOVEM.L $%04X(A%d),", "MOVEM.L $%02X(A%d,X%d),", "MOVEM.L $%04X,", "MOVEM.L $%08X,", "MOVEM.L $%04X(PC),", "MOVEM.L $%02X(PC,X%d),", nullptr},
    },
};

// Indexed [Size][source Ea][destination Ea]. The rows print the source first, so its values and
// extension words come before the destination's. Example: for MOVE.W $%04X(A%d),$%02X(A%d,X%d),
// gather_ea reads the source displacement word at offset 2 and moves the length to 4. It then
// reads the destination's index word at 4 and ends at 6 bytes, and the row takes five values. In
// the byte table the An source row and the An destination column hold no rows, while in the word
// and long tables that column prints MOVEA. The last three destination columns are empty in every
// size.
const char* const move_rows[3][EA_COUNT][EA_COUNT] = {
    {
        {"MOVE.B D%d,D%d\n", nullptr, "MOVE.B D%d,(A%d)\n", "MOVE.B D%d,(A%d)+\n", "MOVE.B D%d,-(A%d)\n", "MOVE.B D%d,$%04X(A%d)\n", "MOVE.B D%d,$%02X(A%d,X%d)\n", "MOVE.B D%d,$%04X\n", "MOVE.B D%d,$%08X\n", nullptr, nullptr, nullptr},
        {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"MOVE.B (A%d),D%d\n", nullptr, "MOVE.B (A%d),(A%d)\n", "MOVE.B (A%d),(A%d)+\n", "MOVE.B (A%d),-(A%d)\n", "MOVE.B (A%d),$%04X(A%d)\n", "MOVE.B (A%d),$%02X(A%d,X%d)\n", "MOVE.B (A%d),$%04X\n", "MOVE.B (A%d),$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.B (A%d)+,D%d\n", nullptr, "MOVE.B (A%d)+,(A%d)\n", "MOVE.B (A%d)+,(A%d)+\n", "MOVE.B (A%d)+,-(A%d)\n", "MOVE.B (A%d)+,$%04X(A%d)\n", "MOVE.B (A%d)+,$%02X(A%d,X%d)\n", "MOVE.B (A%d)+,$%04X\n", "MOVE.B (A%d)+,$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.B -(A%d),D%d\n", nullptr, "MOVE.B -(A%d),(A%d)\n", "MOVE.B -(A%d),(A%d)+\n", "MOVE.B -(A%d),-(A%d)\n", "MOVE.B -(A%d),$%04X(A%d)\n", "MOVE.B -(A%d),$%02X(A%d,X%d)\n", "MOVE.B -(A%d),$%04X\n", "MOVE.B -(A%d),$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.B $%04X(A%d),D%d\n", nullptr, "MOVE.B $%04X(A%d),(A%d)\n", "MOVE.B $%04X(A%d),(A%d)+\n", "MOVE.B $%04X(A%d),-(A%d)\n", "MOVE.B $%04X(A%d),$%04X(A%d)\n", "MOVE.B $%04X(A%d),$%02X(A%d,X%d)\n", "MOVE.B $%04X(A%d),$%04X\n", "MOVE.B $%04X(A%d),$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.B $%02X(A%d,X%d),D%d\n", nullptr, "MOVE.B $%02X(A%d,X%d),(A%d)\n", "MOVE.B $%02X(A%d,X%d),(A%d)+\n", "MOVE.B $%02X(A%d,X%d),-(A%d)\n", "MOVE.B $%02X(A%d,X%d),$%04X(A%d)\n", "MOVE.B $%02X(A%d,X%d),$%02X(A%d,X%d)\n", "MOVE.B $%02X(A%d,X%d),$%04X\n", "MOVE.B $%02X(A%d,X%d),$%04X\n", nullptr, nullptr, nullptr},
        {"MOVE.B $%04X,D%d\n", nullptr, "MOVE.B $%04X,(A%d)\n", "MOVE.B $%04X,(A%d)+\n", "MOVE.B $%04X,-(A%d)\n", "MOVE.B $%04X,$%04X(A%d)\n", "MOVE.B $%04X,$%02X(A%d,X%d)\n", "MOVE.B $%04X,$%04X\n", "MOVE.B $%04X,$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.B $%08X,D%d\n", nullptr, "MOVE.B $%08X,(A%d)\n", "MOVE.B $%08X,(A%d)+\n", "MOVE.B $%08X,-(A%d)\n", "MOVE.B $%08X,$%04X(A%d)\n", "MOVE.B $%08X,$%02X(A%d,X%d)\n", "MOVE.B $%08X,$%04X\n", "MOVE.B $%08X,$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.B $%04X(PC),D%d\n", nullptr, "MOVE.B $%04X(PC),(A%d)\n", "MOVE.B $%04X(PC),(A%d)+\n", "MOVE.B $%04X(PC),-(A%d)\n", "MOVE.B $%04X(PC),$%04X(A%d)\n", "MOVE.B $%04X(PC),$%02X(A%d,X%d)\n", "MOVE.B $%04X(PC),$%04X\n", "MOVE.B $%04X(PC),$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.B $%02X(PC,X%d),D%d\n", nullptr, "MOVE.B $%02X(PC,X%d),(A%d)\n", "MOVE.B $%02X(PC,X%d),(A%d)+\n", "MOVE.B $%02X(PC,X%d),-(A%d)\n", "MOVE.B $%02X(PC,X%d),$%04X(A%d)\n", "MOVE.B $%02X(PC,X%d),$%02X(A%d,X%d)\n", "MOVE.B $%02X(PC,X%d),$%04X\n", "MOVE.B $%02X(PC,X%d),$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.B #$%02X,D%d\n", nullptr, "MOVE.B #$%02X,(A%d)\n", "MOVE.B #$%02X,(A%d)+\n", "MOVE.B #$%02X,-(A%d)\n", "MOVE.B #$%02X,$%04X(A%d)\n", "MOVE.B #$%02X,$%02X(A%d,X%d)\n", "MOVE.B #$%02X,$%04X\n", "MOVE.B #$%02X,$%08X\n", nullptr, nullptr, nullptr},
    },
    {
        {"MOVE.W D%d,D%d\n", "MOVEA.W D%d,A%d\n", "MOVE.W D%d,(A%d)\n", "MOVE.W D%d,(A%d)+\n", "MOVE.W D%d,-(A%d)\n", "MOVE.W D%d,$%04X(A%d)\n", "MOVE.W D%d,$%02X(A%d,X%d)\n", "MOVE.W D%d,$%04X\n", "MOVE.W D%d,$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.W A%d,D%d\n", "MOVEA.W A%d,A%d\n", "MOVE.W A%d,(A%d)\n", "MOVE.W A%d,(A%d)+\n", "MOVE.W A%d,-(A%d)\n", "MOVE.W A%d,$%04X(A%d)\n", "MOVE.W A%d,$%02X(A%d,X%d)\n", "MOVE.W A%d,$%04X\n", "MOVE.W A%d,$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.W (A%d),D%d\n", "MOVEA.W (A%d),A%d\n", "MOVE.W (A%d),(A%d)\n", "MOVE.W (A%d),(A%d)+\n", "MOVE.W (A%d),-(A%d)\n", "MOVE.W (A%d),$%04X(A%d)\n", "MOVE.W (A%d),$%02X(A%d,X%d)\n", "MOVE.W (A%d),$%04X\n", "MOVE.W (A%d),$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.W (A%d)+,D%d\n", "MOVEA.W (A%d)+,A%d\n", "MOVE.W (A%d)+,(A%d)\n", "MOVE.W (A%d)+,(A%d)+\n", "MOVE.W (A%d)+,-(A%d)\n", "MOVE.W (A%d)+,$%04X(A%d)\n", "MOVE.W (A%d)+,$%02X(A%d,X%d)\n", "MOVE.W (A%d)+,$%04X\n", "MOVE.W (A%d)+,$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.W -(A%d),D%d\n", "MOVEA.W -(A%d),A%d\n", "MOVE.W -(A%d),(A%d)\n", "MOVE.W -(A%d),(A%d)+\n", "MOVE.W -(A%d),-(A%d)\n", "MOVE.W -(A%d),$%04X(A%d)\n", "MOVE.W -(A%d),$%02X(A%d,X%d)\n", "MOVE.W -(A%d),$%04X\n", "MOVE.W -(A%d),$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.W $%04X(A%d),D%d\n", "MOVEA.W $%04X(A%d),A%d\n", "MOVE.W $%04X(A%d),(A%d)\n", "MOVE.W $%04X(A%d),(A%d)+\n", "MOVE.W $%04X(A%d),-(A%d)\n", "MOVE.W $%04X(A%d),$%04X(A%d)\n", "MOVE.W $%04X(A%d),$%02X(A%d,X%d)\n", "MOVE.W $%04X(A%d),$%04X\n", "MOVE.W $%04X(A%d),$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.W $%02X(A%d,X%d),D%d\n", "MOVEA.W $%02X(A%d,X%d),A%d\n", "MOVE.W $%02X(A%d,X%d),(A%d)\n", "MOVE.W $%02X(A%d,X%d),(A%d)+\n", "MOVE.W $%02X(A%d,X%d),-(A%d)\n", "MOVE.W $%02X(A%d,X%d),$%04X(A%d)\n", "MOVE.W $%02X(A%d,X%d),$%02X(A%d,X%d)\n", "MOVE.W $%02X(A%d,X%d),$%04X\n", "MOVE.W $%02X(A%d,X%d),$%04X\n", nullptr, nullptr, nullptr},
        {"MOVE.W $%04X,D%d\n", "MOVEA.W $%04X,A%d\n", "MOVE.W $%04X,(A%d)\n", "MOVE.W $%04X,(A%d)+\n", "MOVE.W $%04X,-(A%d)\n", "MOVE.W $%04X,$%04X(A%d)\n", "MOVE.W $%04X,$%02X(A%d,X%d)\n", "MOVE.W $%04X,$%04X\n", "MOVE.W $%04X,$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.W $%08X,D%d\n", "MOVEA.W $%08X,A%d\n", "MOVE.W $%08X,(A%d)\n", "MOVE.W $%08X,(A%d)+\n", "MOVE.W $%08X,-(A%d)\n", "MOVE.W $%08X,$%04X(A%d)\n", "MOVE.W $%08X,$%02X(A%d,X%d)\n", "MOVE.W $%08X,$%04X\n", "MOVE.W $%08X,$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.W $%04X(PC),D%d\n", "MOVEA.W $%04X(PC),A%d\n", "MOVE.W $%04X(PC),(A%d)\n", "MOVE.W $%04X(PC),(A%d)+\n", "MOVE.W $%04X(PC),-(A%d)\n", "MOVE.W $%04X(PC),$%04X(A%d)\n", "MOVE.W $%04X(PC),$%02X(A%d,X%d)\n", "MOVE.W $%04X(PC),$%04X\n", "MOVE.W $%04X(PC),$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.W $%02X(PC,X%d),D%d\n", "MOVEA.W $%02X(PC,X%d),A%d\n", "MOVE.W $%02X(PC,X%d),(A%d)\n", "MOVE.W $%02X(PC,X%d),(A%d)+\n", "MOVE.W $%02X(PC,X%d),-(A%d)\n", "MOVE.W $%02X(PC,X%d),$%04X(A%d)\n", "MOVE.W $%02X(PC,X%d),$%02X(A%d,X%d)\n", "MOVE.W $%02X(PC,X%d),$%04X\n", "MOVE.W $%02X(PC,X%d),$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.W #$%04X,D%d\n", "MOVEA.W #$%04X,A%d\n", "MOVE.W #$%04X,(A%d)\n", "MOVE.W #$%04X,(A%d)+\n", "MOVE.W #$%04X,-(A%d)\n", "MOVE.W #$%04X,$%04X(A%d)\n", "MOVE.W #$%04X,$%02X(A%d,X%d)\n", "MOVE.W #$%04X,$%04X\n", "MOVE.W #$%04X,$%08X\n", nullptr, nullptr, nullptr},
    },
    {
        {"MOVE.L D%d,D%d\n", "MOVEA.L D%d,A%d\n", "MOVE.L D%d,(A%d)\n", "MOVE.L D%d,(A%d)+\n", "MOVE.L D%d,-(A%d)\n", "MOVE.L D%d,$%04X(A%d)\n", "MOVE.L D%d,$%02X(A%d,X%d)\n", "MOVE.L D%d,$%04X\n", "MOVE.L D%d,$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.L A%d,D%d\n", "MOVEA.L A%d,A%d\n", "MOVE.L A%d,(A%d)\n", "MOVE.L A%d,(A%d)+\n", "MOVE.L A%d,-(A%d)\n", "MOVE.L A%d,$%04X(A%d)\n", "MOVE.L A%d,$%02X(A%d,X%d)\n", "MOVE.L A%d,$%04X\n", "MOVE.L A%d,$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.L (A%d),D%d\n", "MOVEA.L (A%d),A%d\n", "MOVE.L (A%d),(A%d)\n", "MOVE.L (A%d),(A%d)+\n", "MOVE.L (A%d),-(A%d)\n", "MOVE.L (A%d),$%04X(A%d)\n", "MOVE.L (A%d),$%02X(A%d,X%d)\n", "MOVE.L (A%d),$%04X\n", "MOVE.L (A%d),$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.L (A%d)+,D%d\n", "MOVEA.L (A%d)+,A%d\n", "MOVE.L (A%d)+,(A%d)\n", "MOVE.L (A%d)+,(A%d)+\n", "MOVE.L (A%d)+,-(A%d)\n", "MOVE.L (A%d)+,$%04X(A%d)\n", "MOVE.L (A%d)+,$%02X(A%d,X%d)\n", "MOVE.L (A%d)+,$%04X\n", "MOVE.L (A%d)+,$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.L -(A%d),D%d\n", "MOVEA.L -(A%d),A%d\n", "MOVE.L -(A%d),(A%d)\n", "MOVE.L -(A%d),(A%d)+\n", "MOVE.L -(A%d),-(A%d)\n", "MOVE.L -(A%d),$%04X(A%d)\n", "MOVE.L -(A%d),$%02X(A%d,X%d)\n", "MOVE.L -(A%d),$%04X\n", "MOVE.L -(A%d),$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.L $%04X(A%d),D%d\n", "MOVEA.L $%04X(A%d),A%d\n", "MOVE.L $%04X(A%d),(A%d)\n", "MOVE.L $%04X(A%d),(A%d)+\n", "MOVE.L $%04X(A%d),-(A%d)\n", "MOVE.L $%04X(A%d),$%04X(A%d)\n", "MOVE.L $%04X(A%d),$%02X(A%d,X%d)\n", "MOVE.L $%04X(A%d),$%04X\n", "MOVE.L $%04X(A%d),$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.L $%02X(A%d,X%d),D%d\n", "MOVEA.L $%02X(A%d,X%d),A%d\n", "MOVE.L $%02X(A%d,X%d),(A%d)\n", "MOVE.L $%02X(A%d,X%d),(A%d)+\n", "MOVE.L $%02X(A%d,X%d),-(A%d)\n", "MOVE.L $%02X(A%d,X%d),$%04X(A%d)\n", "MOVE.L $%02X(A%d,X%d),$%02X(A%d,X%d)\n", "MOVE.L $%02X(A%d,X%d),$%04X\n", "MOVE.L $%02X(A%d,X%d),$%04X\n", nullptr, nullptr, nullptr},
        {"MOVE.L $%04X,D%d\n", "MOVEA.L $%04X,A%d\n", "MOVE.L $%04X,(A%d)\n", "MOVE.L $%04X,(A%d)+\n", "MOVE.L $%04X,-(A%d)\n", "MOVE.L $%04X,$%04X(A%d)\n", "MOVE.L $%04X,$%02X(A%d,X%d)\n", "MOVE.L $%04X,$%04X\n", "MOVE.L $%04X,$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.L $%08X,D%d\n", "MOVEA.L $%08X,A%d\n", "MOVE.L $%08X,(A%d)\n", "MOVE.L $%08X,(A%d)+\n", "MOVE.L $%08X,-(A%d)\n", "MOVE.L $%08X,$%04X(A%d)\n", "MOVE.L $%08X,$%02X(A%d,X%d)\n", "MOVE.L $%08X,$%04X\n", "MOVE.L $%08X,$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.L $%04X(PC),D%d\n", "MOVEA.L $%04X(PC),A%d\n", "MOVE.L $%04X(PC),(A%d)\n", "MOVE.L $%04X(PC),(A%d)+\n", "MOVE.L $%04X(PC),-(A%d)\n", "MOVE.L $%04X(PC),$%04X(A%d)\n", "MOVE.L $%04X(PC),$%02X(A%d,X%d)\n", "MOVE.L $%04X(PC),$%04X\n", "MOVE.L $%04X(PC),$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.L $%02X(PC,X%d),D%d\n", "MOVEA.L $%02X(PC,X%d),A%d\n", "MOVE.L $%02X(PC,X%d),(A%d)\n", "MOVE.L $%02X(PC,X%d),(A%d)+\n", "MOVE.L $%02X(PC,X%d),-(A%d)\n", "MOVE.L $%02X(PC,X%d),$%04X(A%d)\n", "MOVE.L $%02X(PC,X%d),$%02X(A%d,X%d)\n", "MOVE.L $%02X(PC,X%d),$%04X\n", "MOVE.L $%02X(PC,X%d),$%08X\n", nullptr, nullptr, nullptr},
        {"MOVE.L #$%08X,D%d\n", "MOVEA.L #$%08X,A%d\n", "MOVE.L #$%04X,(A%d)\n", "MOVE.L #$%08X,(A%d)+\n", "MOVE.L #$%08X,-(A%d)\n", "MOVE.L #$%08X,$%04X(A%d)\n", "MOVE.L #$%08X,$%02X(A%d,X%d)\n", "MOVE.L #$%08X,$%04X\n", "MOVE.L #$%08X,$%08X\n", nullptr, nullptr, nullptr},
    },
};

// Indexed [condition of bits 11-8][displacement form]: column 0 prints a two-digit displacement
// byte taken from the opcode, and column 1 prints a four-digit word taken from after it. Each row
// takes the target first, computed as the opcode word's address plus 2 plus the sign-extended
// displacement, and then the displacement as encoded. Example: at $1000 a byte of $FE gives $1000
// + 2 - 2, printing BRA $00001000 and ($FE) after a tab; a word of $0010 gives $1012 with ($0010).
// Condition 0 prints BRA and 1 prints BSR.
const char* const branch_rows[16][2] = {
    {"BRA $%08X\t($%02X)\n", "BRA $%08X\t($%04X)\n"},
    {"BSR $%08X\t($%02X)\n", "BSR $%08X\t($%04X)\n"},
    {"BHI $%08X\t($%02X)\n", "BHI $%08X\t($%04X)\n"},
    {"BLS $%08X\t($%02X)\n", "BLS $%08X\t($%04X)\n"},
    {"BCC $%08X\t($%02X)\n", "BCC $%08X\t($%04X)\n"},
    {"BCS $%08X\t($%02X)\n", "BCS $%08X\t($%04X)\n"},
    {"BNE $%08X\t($%02X)\n", "BNE $%08X\t($%04X)\n"},
    {"BEQ $%08X\t($%02X)\n", "BEQ $%08X\t($%04X)\n"},
    {"BVC $%08X\t($%02X)\n", "BVC $%08X\t($%04X)\n"},
    {"BVS $%08X\t($%02X)\n", "BVS $%08X\t($%04X)\n"},
    {"BPL $%08X\t($%02X)\n", "BPL $%08X\t($%04X)\n"},
    {"BMI $%08X\t($%02X)\n", "BMI $%08X\t($%04X)\n"},
    {"BGE $%08X\t($%02X)\n", "BGE $%08X\t($%04X)\n"},
    {"BLT $%08X\t($%02X)\n", "BLT $%08X\t($%04X)\n"},
    {"BGT $%08X\t($%02X)\n", "BGT $%08X\t($%04X)\n"},
    {"BLE $%08X\t($%02X)\n", "BLE $%08X\t($%04X)\n"},
};

// One row per condition of bits 11-8, starting with DBT and DBF. Each row takes a data register
// number and then the target, which gather computes as the opcode word's address plus 2 plus the
// sign-extended word that follows the opcode. Example: at $2000 with a word of $FFFC the target is
// $2000 + 2 - 4 = $1FFE, printed as $00001FFE.
const char* const dbcc_rows[16] = {
    "DBT D%d,$%08X\n",
    "DBF D%d,$%08X\n",
    "DBHI D%d,$%08X\n",
    "DBLS D%d,$%08X\n",
    "DBCC D%d,$%08X\n",
    "DBCS D%d,$%08X\n",
    "DBNE D%d,$%08X\n",
    "DBEQ D%d,$%08X\n",
    "DBVC D%d,$%08X\n",
    "DBVS D%d,$%08X\n",
    "DBPL D%d,$%08X\n",
    "DBMI D%d,$%08X\n",
    "DBGE D%d,$%08X\n",
    "DBLT D%d,$%08X\n",
    "DBGT D%d,$%08X\n",
    "DBLE D%d,$%08X\n",
};

// Laid out [shift kind][direction][Size][count source], following the order of the Shift, Dir,
// Size and CountFrom enums: As, Ls, Rox, Ro; right before left; byte, word, long; a count from the
// opcode before a count from a register. The first column takes the count and then the data
// register, and its %d prints whatever Count gathered. The lister gathers quick(op), which turns a
// field of 0 into 8, while the trace gathers the field as written, so the same word prints #$8 in
// the lister and #$0 in the trace. The second column takes two register numbers.
const char* const shift_rows[4][2][3][2] = {
    {
        {{"ASR.B #$%d,D%d\n", "ASR.B D%d,D%d\n"}, {"ASR.W #$%d,D%d\n", "ASR.W D%d,D%d\n"}, {"ASR.L #$%d,D%d\n", "ASR.L D%d,D%d\n"}},
        {{"ASL.B #$%d,D%d\n", "ASL.B D%d,D%d\n"}, {"ASL.W #$%d,D%d\n", "ASL.W D%d,D%d\n"}, {"ASL.L #$%d,D%d\n", "ASL.L D%d,D%d\n"}},
    },
    {
        {{"LSR.B #$%d,D%d\n", "LSR.B D%d,D%d\n"}, {"LSR.W #$%d,D%d\n", "LSR.W D%d,D%d\n"}, {"LSR.L #$%d,D%d\n", "LSR.L D%d,D%d\n"}},
        {{"LSL.B #$%d,D%d\n", "LSL.B D%d,D%d\n"}, {"LSL.W #$%d,D%d\n", "LSL.W D%d,D%d\n"}, {"LSL.L #$%d,D%d\n", "LSL.L D%d,D%d\n"}},
    },
    {
        {{"ROX.B #$%d,D%d\n", "ROX.B D%d,D%d\n"}, {"ROX.W #$%d,D%d\n", "ROX.W D%d,D%d\n"}, {"ROX.L #$%d,D%d\n", "ROX.L D%d,D%d\n"}},
        {{"ROXL.B #$%d,D%d\n", "ROXL.B D%d,D%d\n"}, {"ROXL.W #$%d,D%d\n", "ROXL.W D%d,D%d\n"}, {"ROXL.L #$%d,D%d\n", "ROXL.L D%d,D%d\n"}},
    },
    {
        {{"ROR.B #$%d,D%d\n", "ROR.B D%d,D%d\n"}, {"ROR.W #$%d,D%d\n", "ROR.W D%d,D%d\n"}, {"ROR.L #$%d,D%d\n", "ROR.L D%d,D%d\n"}},
        {{"ROL.B #$%d,D%d\n", "ROL.B D%d,D%d\n"}, {"ROL.W #$%d,D%d\n", "ROL.W D%d,D%d\n"}, {"ROL.L #$%d,D%d\n", "ROL.L D%d,D%d\n"}},
    },
};

// Indexed [Size][0 for data registers, 1 for the predecrement pair]. Both columns take two
// register numbers and print the first one given on the left. The second column shows the pair as
// -(Ay),-(Ax), whose numbers PreDecLo and PreDecHi gather from bits 2-0 and bits 11-9.
const char* const addx_rows[3][2] = {
    {"ADDX.B D%d,D%d\n", "ADDX.B -(A%d),-(A%d)\n"},
    {"ADDX.W D%d,D%d\n", "ADDX.W -(A%d),-(A%d)\n"},
    {"ADDX.L D%d,D%d\n", "ADDX.L -(A%d),-(A%d)\n"},
};

// The same layout and values as addx_rows: size by row, with the data-register form first and the
// predecrement pair second.
const char* const subx_rows[3][2] = {
    {"SUBX.B D%d,D%d\n", "SUBX.B -(A%d),-(A%d)\n"},
    {"SUBX.W D%d,D%d\n", "SUBX.W -(A%d),-(A%d)\n"},
    {"SUBX.L D%d,D%d\n", "SUBX.L -(A%d),-(A%d)\n"},
};

// Indexed by Size. Each row takes two register numbers for its two (An)+ operands, which PostIncLo
// and PostIncHi gather from bits 2-0 and bits 11-9.
const char* const cmpm_rows[3] = {"CMPM.B (A%d)+,(A%d)+\n", "CMPM.W (A%d)+,(A%d)+\n", "CMPM.L (A%d)+,(A%d)+\n"};

// Word and then long in each direction: the first two rows print memory to register and the last
// two register to memory. The d16(An) operand takes two values, the displacement word and then the
// register of bits 2-0, as DispAnLo gathers them while adding 2 to the length. The data register
// number fills D%d before or after it, as the row places it.
const char* const movep_rows[4] = {"MOVEP.W $%04X(A%d),D%d\n", "MOVEP.L $%04X(A%d),D%d\n", "MOVEP.W D%d,$%04X(A%d)\n", "MOVEP.L D%d,$%04X(A%d)\n"};

// In the order of the Exg enum: two data registers, two address registers, then a data and an
// address register. The third row prints the address register first, so the first value it
// receives is shown with an A.
const char* const exg_rows[3] = {"EXG D%d,D%d\n", "EXG A%d,A%d\n", "EXG A%d,D%d\n"};

// Rows in the order ORI, ANDI, EORI. Column 0 targets CCR and prints a two-digit immediate, and
// column 1 targets SR and prints four digits. Each row takes the immediate as its only value.
const char* const ccr_sr_rows[3][2] = {
    {"ORI #$%02X,CCR\n", "ORI #$%04X,SR\n"},
    {"ANDI #$%02X,CCR\n", "ANDI #$%04X,SR\n"},
    {"EORI #$%02X,CCR\n", "EORI #$%04X,SR\n"},
};

// Takes the data byte as the reader supplies it, then the register number. %02X is only a minimum
// width, so any value above $FF prints with more digits.
const char* const row_MOVEQ = "MOVEQ #$%02X,D%d\n";
// Takes bits 3-0 of the opcode, 0 to 15, which prints as a single hex digit.
const char* const row_TRAP = "TRAP #%01X\n";
// Takes the immediate word that follows the opcode, so the instruction is four bytes long.
const char* const row_STOP = "STOP #$%04X\n";
// Takes the address register number of bits 2-0 first, then the displacement word that follows the
// opcode.
const char* const row_LINK = "LINK A%d,#%04Xd\n";
// Takes only the address register number.
const char* const row_UNLK = "UNLK A%d\n";
// Takes only the data register number.
const char* const row_SWAP = "SWAP D%d\n";
// Takes only the data register number; the word and long forms each have their own row instead of
// a size index.
const char* const row_EXT_W = "EXT.W D%d\n";
// The long counterpart of row_EXT_W, taking the same single register number.
const char* const row_EXT_L = "EXT.L D%d\n";
// Takes no values. print_row still passes eight, and printf ignores any arguments beyond the
// format's conversions.
const char* const row_RESET = "RESET\n";
// Takes no values, like row_RESET.
const char* const row_NOP = "NOP\n";
// Takes no values.
const char* const row_RTE = "RTE\n";
// Takes no values.
const char* const row_RTS = "RTS\n";
// Takes no values.
const char* const row_TRAPV = "TRAPV\n";
// Takes no values.
const char* const row_RTR = "RTR\n";
// Takes the address register number, which the row prints as the source.
const char* const row_MOVE_TO_USP = "MOVE A%d,USP\n";
// Takes the address register number, which the row prints as the destination.
const char* const row_MOVE_FROM_USP = "MOVE USP,A%d\n";

// Indexed by word 0 and long 1. These heads carry no operand, so the register list prints right
// after the mnemonic, and a row that starts with a comma, like the MOVEM_TAIL rows, can finish the
// line with the memory operand.
const char* const movem_heads_to_mem[2] = {"MOVEM.W ", "MOVEM.L "};

// [0] every mode but -(An), [1] -(An); index = mask bit.
const char* const movem_pieces[2][16] = {
    {"D0", "D1/", "D2/", "D3/", "D4/", "D5/", "D6/", "D7/", "A0/", "A1/", "A2/", "A3/", "A4/", "A5/", "A6/", "A7/"},
    {"A7", "A6/", "A5/", "A4/", "A3/", "A2/", "A1/", "A0/", "D7/", "D6/", "D5/", "D4/", "D3/", "D2/", "D1/", "D0/"},
};

// Indexed by word count minus one, for one to five words of four hex digits each. Shorter formats
// pad with trailing blanks so that every row starts at the same column. Example: a six-byte
// instruction has three words and uses index 2.
const char* const columns[5] = {
    "%04X                     ",
    "%04X %04X                ",
    "%04X %04X %04X           ",
    "%04X %04X %04X %04X      ",
    "%04X %04X %04X %04X %04X ",
};

// Takes no values, so it prints the same text whatever values are passed.
const char* const row_unknown = "???\n";

// The user-state row for RESET: it takes no values, like row_RESET, and appends the trap note.
const char* const user_RESET = "RESET <User State! TRAP!>\n";
// Takes the immediate word, as row_STOP does, followed by the trap note.
const char* const user_STOP = "STOP #$%04X <User State! TRAP!>\n";
// Takes no values, like row_RTE.
const char* const user_RTE = "RTE <User State! TRAP!>\n";
// Takes the address register number, as row_MOVE_TO_USP does.
const char* const user_MOVE_TO_USP = "MOVE A%d,USP <User State! TRAP!>\n";
// Takes the address register number, as row_MOVE_FROM_USP does.
const char* const user_MOVE_FROM_USP = "MOVE USP,A%d <User State! TRAP!>\n";
// SR forms only, in the same ORI, ANDI, EORI order as ccr_sr_rows, each with a four-digit
// immediate; this table has no CCR rows.
const char* const user_ccr_sr[3] = {"ORI #$%04X,SR <User State! TRAP!>\n", "ANDI #$%04X,SR <User State! TRAP!>\n", "EORI #$%04X,SR <User State! TRAP!>\n"};
// Indexed by Ea like the MOVE_TO_SR rows of ea_rows, with no row for An. The operand values are
// the same as in those rows, and the immediate column prints four digits.
const char* const user_MOVE_TO_SR[EA_COUNT] = {"MOVE D%d,SR <User State! TRAP!>\n", nullptr, "MOVE (A%d),SR <User State! TRAP!>\n", "MOVE (A%d)+,SR <User State! TRAP!>\n", "MOVE -(A%d),SR <User State! TRAP!>\n", "MOVE $%04X(A%d),SR <User State! TRAP!>\n", "MOVE $%02X(A%d,X%d),SR <User State! TRAP!>\n", "MOVE $%04X,SR <User State! TRAP!>\n", "MOVE $%08X,SR <User State! TRAP!>\n", "MOVE $%04X(PC),SR <User State! TRAP!>\n", "MOVE $%02X(PC,X%d),SR <User State! TRAP!>\n", "MOVE #$%04X,SR <User State! TRAP!>\n"};

}  // namespace m68k_fmt
