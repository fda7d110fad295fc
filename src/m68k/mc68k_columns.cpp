// The opcode-word column that the instruction trace and the 68000 lister print before
// each row.
#include "host/console.h"
#include "m68k/mc68k_rows.h"

namespace m68k_fmt {

void print_columns(const uint32_t* w, unsigned words) {
    const char* f = columns[words - 1];
    switch (words) {
    case 1: con.print(f, w[0]); break;
    case 2: con.print(f, w[0], w[1]); break;
    case 3: con.print(f, w[0], w[1], w[2]); break;
    case 4: con.print(f, w[0], w[1], w[2], w[3]); break;
    default: con.print(f, w[0], w[1], w[2], w[3], w[4]); break;
    }
}

}  // namespace m68k_fmt
