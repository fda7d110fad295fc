// The 68000 lister in its least form: every code lists as unknown, one word long. The
// line keeps the full layout (address, a five-word opcode column, the mnemonic), so the
// decoding lister can take its place without changing the monitor.
#include "host/console.h"
#include "m68k/mc68k.h"

#include <cinttypes>

void MC68K::disasm(uint16_t code) {
    con.print("%08" PRIX32 " %04X                     ???\n", TUC, unsigned(code));
    TUC += 2;
}
