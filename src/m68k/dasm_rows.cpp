// Rows of the listing. The listing prints the rows of the shared mnemonic format table,
// except for a few forms whose trace row is written differently: there the listing
// prints every displacement and immediate with its "$", writes ROXR in full, and ends
// every word-size MOVEM head with its comma.
#include "m68k/dasm.h"

namespace m68k_dasm {

namespace {

struct EaQuirk {
    EaForm form;
    int sz;
    int e;
    const char* row;
};

constexpr EaQuirk ea_quirks[] = {
    // long ADD, SUB and CMP with a displacement source
    {ADD_TO_D, SZ_L, EA_DI, "ADD.L $%04X(A%d),D%d\n"},
    {ADD_TO_D, SZ_L, EA_IX, "ADD.L $%02X(A%d,X%d),D%d\n"},
    {ADD_TO_D, SZ_L, EA_PCDI, "ADD.L $%04X(PC),D%d\n"},
    {ADD_TO_D, SZ_L, EA_PCIX, "ADD.L $%02X(PC,X%d),D%d\n"},
    {SUB_TO_D, SZ_L, EA_DI, "SUB.L $%04X(A%d),D%d\n"},
    {SUB_TO_D, SZ_L, EA_IX, "SUB.L $%02X(A%d,X%d),D%d\n"},
    {SUB_TO_D, SZ_L, EA_PCDI, "SUB.L $%04X(PC),D%d\n"},
    {SUB_TO_D, SZ_L, EA_PCIX, "SUB.L $%02X(PC,X%d),D%d\n"},
    {CMP, SZ_L, EA_DI, "CMP.L $%04X(A%d),D%d\n"},
    {CMP, SZ_L, EA_IX, "CMP.L $%02X(A%d,X%d),D%d\n"},
    {CMP, SZ_L, EA_PCDI, "CMP.L $%04X(PC),D%d\n"},
    {CMP, SZ_L, EA_PCIX, "CMP.L $%02X(PC,X%d),D%d\n"},
    // OR with an immediate source
    {OR_TO_D, SZ_B, EA_IMM, "OR.B #$%02X,D%d\n"},
    {OR_TO_D, SZ_W, EA_IMM, "OR.W #$%04X,D%d\n"},
    {OR_TO_D, SZ_L, EA_IMM, "OR.L #$%08X,D%d\n"},
    // ROXR of a memory word
    {ROXR_M, SZ_W, EA_AI, "ROXR.W (A%d)\n"},
    {ROXR_M, SZ_W, EA_PI, "ROXR.W (A%d)+\n"},
    {ROXR_M, SZ_W, EA_PD, "ROXR.W -(A%d)\n"},
    {ROXR_M, SZ_W, EA_DI, "ROXR.W $%04X(A%d)\n"},
    {ROXR_M, SZ_W, EA_IX, "ROXR.W $%02X(A%d,X%d)\n"},
    {ROXR_M, SZ_W, EA_AW, "ROXR.W $%04X\n"},
    {ROXR_M, SZ_W, EA_AL, "ROXR.W $%08X\n"},
    // word MOVEM heads, memory to registers
    {MOVEM_HEAD, SZ_W, EA_IX, "MOVEM.W $%02X(A%d,X%d),"},
    {MOVEM_HEAD, SZ_W, EA_AW, "MOVEM.W $%04X,"},
};

// ROXR of a data register: [size][0 count, 1 count register]
constexpr const char* roxr_rows[3][2] = {
    {"ROXR.B #$%d,D%d\n", "ROXR.B D%d,D%d\n"},
    {"ROXR.W #$%d,D%d\n", "ROXR.W D%d,D%d\n"},
    {"ROXR.L #$%d,D%d\n", "ROXR.L D%d,D%d\n"},
};

}  // namespace

const char* ea_row(EaForm form, int sz, int e) {
    if (e < 0 || e >= EA_COUNT || sz < SZ_B || sz > SZ_L) return nullptr;
    for (const EaQuirk& q : ea_quirks)
        if (q.form == form && q.sz == sz && q.e == e) return q.row;
    return ea_rows[form][sz][e];
}

const char* shift_row(unsigned kind, unsigned dir, int sz, unsigned reg_count) {
    if (kind == 2 && dir == 0) return roxr_rows[sz][reg_count];
    return shift_rows[kind][dir][sz][reg_count];
}

}  // namespace m68k_dasm
