// The decode table: every one of the 65,536 opcode words classified once, at the first
// init, by the forms of the instruction families, to an entry: the handler that runs
// it, and the form, fields and rows that its trace line and its listing line print.
// Words that no form takes go to entry 0, the illegal-instruction entry.
#pragma once
#include <cstdint>

#include "m68k/mc68k_isa.h"
#include "m68k/mc68k_rows.h"

namespace mc68k {

struct Entry {
    const Form* form = nullptr;     // nullptr: the illegal-instruction entry
    Decoded fields;
    const char* row = nullptr;      // the table's row (MOVEM: its head)
    const char* listing = nullptr;  // the lister's row (MOVEM: its head)
    const char* tail = nullptr;     // MOVEM: the text after the register list
    const char* user = nullptr;     // privileged forms: the user-state row
    unsigned length = 2;            // bytes: the opcode word and its extension words
    bool own_line = true;           // the handler prints its trace line (OWN_LINE, PRIVILEGED, illegal)

    bool listed() const { return form && !(form->flags & UNLISTED); }
};

// The families, each in the file of its handlers, in the order the decoder tries them.
extern const Family move_family, arith_family, logic_family, bit_family, misc_family, flow_family,
    system_family, shift_family, muldiv_family, movem_family;
inline const Family* const FAMILIES[] = {&move_family,   &arith_family, &logic_family, &bit_family,
                                         &misc_family,   &flow_family,  &system_family, &shift_family,
                                         &muldiv_family, &movem_family};

// The fields of `op` as `f` reads them; false when the form does not take the word.
bool decode_with(const Form& f, uint16_t op, Decoded& out);

constexpr unsigned MAX_ENTRIES = 4096;
extern uint16_t decode_ids[65536];
extern Handler handlers[MAX_ENTRIES];
extern Entry entries[MAX_ENTRIES];
// The handler of every word straight, made from the two tables above when they are
// built: the interpreter's dispatch costs one load.
extern Handler word_handlers[65536];
extern unsigned entry_count;
void build_decode_table();

inline const Entry& entry_of(uint16_t op) { return entries[decode_ids[op]]; }

}  // namespace mc68k
