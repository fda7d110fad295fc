// Instruction families still to come: their words are classified already and reach a
// placeholder that behaves as the illegal-instruction entry.
#include "m68k/mc68k_core.h"

namespace m68k_core {
namespace {
// Forwards each word it gets, with its opcode unchanged, to illegal, so every family in this file
// behaves as an illegal instruction.
void pending(MC68K& c, uint32_t op) { illegal(c, op); }
}  // namespace

// Each factory here ignores its decoded fields and returns the address of pending. Every size,
// register and mode combination of these families therefore maps to one function.
Handler h_clr(int, int) { return &pending; }
Handler h_ext(int) { return &pending; }
Handler h_swap() { return &pending; }
Handler h_exg(int) { return &pending; }
Handler h_lea(int) { return &pending; }
Handler h_pea(int) { return &pending; }
Handler h_movep(int) { return &pending; }
// The ADD and SUB group factories all take three fields. Whatever their values, none of them
// changes the handler returned.
Handler h_arith_to_d(int, int, int) { return &pending; }
Handler h_arith_to_ea(int, int, int) { return &pending; }
Handler h_arith_a(int, int, int) { return &pending; }
Handler h_arith_x(int, int, int) { return &pending; }
Handler h_arith_i(int, int, int) { return &pending; }
Handler h_arith_q(int, int, int) { return &pending; }
Handler h_neg(int, int, int) { return &pending; }
Handler h_cmp(int, int) { return &pending; }
Handler h_cmpa(int, int) { return &pending; }
Handler h_cmpi(int, int) { return &pending; }
Handler h_cmpm(int) { return &pending; }
Handler h_tst(int, int) { return &pending; }
Handler h_logic_to_d(int, int, int) { return &pending; }
Handler h_logic_to_ea(int, int, int) { return &pending; }
Handler h_logic_i(int, int, int) { return &pending; }
Handler h_not(int, int) { return &pending; }
// ANDI, ORI and EORI to CCR or SR go to pending here too, whatever their privilege.
Handler h_logic_ccr_sr(int, int) { return &pending; }
Handler h_trap() { return &pending; }
Handler h_trapv() { return &pending; }
Handler h_rte() { return &pending; }
Handler h_reset() { return &pending; }
Handler h_stop() { return &pending; }
Handler h_nop() { return &pending; }
Handler h_move_usp(int) { return &pending; }
Handler h_move_from_sr(int) { return &pending; }
Handler h_move_to_ccr(int) { return &pending; }
Handler h_move_to_sr(int) { return &pending; }
// The register shift factory has four fields. It returns the same handler as the memory form
// below.
Handler h_shift_reg(int, int, int, int) { return &pending; }
Handler h_shift_mem(int, int, int) { return &pending; }
Handler h_bit_reg(int, int) { return &pending; }
Handler h_bit_imm(int, int) { return &pending; }
Handler h_tas(int) { return &pending; }
Handler h_mul(int, int) { return &pending; }
Handler h_div(int, int) { return &pending; }
Handler h_chk(int) { return &pending; }
// Both MOVEM directions go to pending, so no register list or memory is read or written.
Handler h_movem_to_mem(int, int) { return &pending; }
Handler h_movem_to_reg(int, int) { return &pending; }

}  // namespace m68k_core
