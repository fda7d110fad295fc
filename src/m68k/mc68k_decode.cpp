// The decode table: every one of the 65,536 opcode words classified once, at the first
// init, to the handler of its instruction, size and addressing mode, or to the
// illegal-instruction entry. Classification follows the opcode groups (bits 15-12).
#include <mutex>
#include <unordered_map>

#include "m68k/mc68k_core.h"

namespace m68k_core {

uint16_t decode_ids[65536];
Handler handlers[4096];

namespace {

// Mode sets of the 68000 tables.
bool data_alterable(int m) { return m == EA_DN || (m >= EA_AI && m <= EA_AL); }
bool memory_alterable(int m) { return m >= EA_AI && m <= EA_AL; }
bool data_mode(int m) { return m >= 0 && m != EA_AN; }
bool any_mode(int m) { return m >= 0; }
bool control(int m) { return m == EA_AI || (m >= EA_DI && m <= EA_PCIX); }

Handler group0(uint32_t op, unsigned mode, int m) {
    unsigned sz = (op >> 6) & 3;
    unsigned n8 = (op >> 8) & 0xF;
    if (op & 0x0100) {                                   // dynamic bit numbers, MOVEP
        if (mode == 1) return h_movep(int(sz));          // MOVEP d16(Ay),Dx / Dx,d16(Ay)
        if (sz == 0) return data_mode(m) ? h_bit_reg(0, m) : nullptr;              // BTST Dn,<ea>
        return data_alterable(m) || m == EA_PCDI ? h_bit_reg(int(sz), m) : nullptr;  // BCHG/BCLR/BSET Dn,<ea>
    }
    switch (n8) {
    case 0x0: case 0x2: case 0xA: {                      // ORI, ANDI, EORI
        int kind = n8 == 0x0 ? 0 : n8 == 0x2 ? 1 : 2;
        if (sz == 3) return nullptr;
        if (m == EA_IMM) return sz < 2 ? h_logic_ccr_sr(kind, int(sz)) : nullptr;  // to CCR / SR
        return data_alterable(m) ? h_logic_i(kind, int(sz), m) : nullptr;
    }
    case 0x4: case 0x6:                                  // SUBI, ADDI
        return sz < 3 && data_alterable(m) ? h_arith_i(n8 == 0x6 ? 0 : 1, int(sz), m) : nullptr;
    case 0xC:                                            // CMPI
        return sz < 3 && data_alterable(m) ? h_cmpi(int(sz), m) : nullptr;
    case 0x8:                                            // BTST/BCHG/BCLR/BSET #n,<ea>
        if (sz == 0) return data_alterable(m) || m == EA_PCDI || m == EA_PCIX ? h_bit_imm(0, m) : nullptr;
        return data_alterable(m) || m == EA_PCDI ? h_bit_imm(int(sz), m) : nullptr;
    default:
        return nullptr;
    }
}

Handler group_move(uint32_t op, int sz, int sm) {
    unsigned dmode = (op >> 6) & 7;
    int dm = ea_index(dmode, (op >> 9) & 7);
    if (sz == 0) {
        // No byte form with an address register: those words run the long table.
        if (sm >= 0 && sm != EA_AN && data_alterable(dm)) return h_move(0, sm, dm);
        sz = 2;
    }
    if (!any_mode(sm)) return nullptr;
    if (dmode == 1) return h_move(sz, sm, EA_AN);        // MOVEA
    return data_alterable(dm) ? h_move(sz, sm, dm) : nullptr;
}

Handler group4(uint32_t op, unsigned mode, unsigned reg, int m) {
    unsigned sz = (op >> 6) & 3;
    unsigned n8 = (op >> 8) & 0xF;
    if (op & 0x0100) {
        if (sz == 2) return data_mode(m) ? h_chk(m) : nullptr;   // CHK <ea>,Dn
        if (sz == 3) return control(m) ? h_lea(m) : nullptr;     // LEA <ea>,An
        return nullptr;
    }
    switch (n8) {
    case 0x0:                                            // NEGX / MOVE SR,<ea>
        if (!data_alterable(m)) return nullptr;
        return sz < 3 ? h_neg(1, int(sz), m) : h_move_from_sr(m);
    case 0x2:                                            // CLR
        return sz < 3 && data_alterable(m) ? h_clr(int(sz), m) : nullptr;
    case 0x4:                                            // NEG / MOVE <ea>,CCR
        if (sz < 3) return data_alterable(m) ? h_neg(0, int(sz), m) : nullptr;
        return data_mode(m) ? h_move_to_ccr(m) : nullptr;
    case 0x6:                                            // NOT / MOVE <ea>,SR
        if (sz < 3) return data_alterable(m) ? h_not(int(sz), m) : nullptr;
        return data_mode(m) ? h_move_to_sr(m) : nullptr;
    case 0x8:
        if (sz == 0) return nullptr;                     // NBCD
        if (sz == 1) {
            if (mode == 0) return h_swap();
            return control(m) ? h_pea(m) : nullptr;
        }
        if (mode == 0) return h_ext(sz == 3);
        if (m == EA_AI || m == EA_PD || m == EA_DI || m == EA_IX || m == EA_AW || m == EA_AL)
            return h_movem_to_mem(sz == 2 ? 1 : 2, m);
        return nullptr;
    case 0xA:                                            // TST / TAS
        if (!data_alterable(m)) return nullptr;
        return sz < 3 ? h_tst(int(sz), m) : h_tas(m);
    case 0xC:                                            // MOVEM <ea>,list
        if (sz < 2) return nullptr;
        if (control(m) || m == EA_PI) return h_movem_to_reg(sz == 2 ? 1 : 2, m);
        return nullptr;
    case 0xE:
        if (sz == 1) {
            switch (mode) {
            case 0: case 1: return h_trap();
            case 2: return h_link();
            case 3: return h_unlk();
            case 4: return h_move_usp(1);
            case 5: return h_move_usp(0);
            case 6:
                switch (reg) {
                case 0: return h_reset();
                case 1: return h_nop();
                case 2: return h_stop();
                case 3: return h_rte();
                case 5: return h_rts();
                case 6: return h_trapv();
                case 7: return h_rtr();
                default: return nullptr;
                }
            default: return nullptr;
            }
        }
        if (sz == 2) return control(m) ? h_jsr(m) : nullptr;
        if (sz == 3) return control(m) ? h_jmp(m) : nullptr;
        return nullptr;
    default:
        return nullptr;
    }
}

Handler group5(uint32_t op, unsigned mode, int m) {
    unsigned sz = (op >> 6) & 3;
    if (sz == 3) return mode == 1 ? h_dbcc((op >> 8) & 0xF) : nullptr;   // DBcc; Scc is not built
    int kind = (op & 0x0100) ? 1 : 0;                                    // ADDQ / SUBQ
    if (data_alterable(m) || (m == EA_AN && sz != 0)) return h_arith_q(kind, int(sz), m);
    return nullptr;
}

// Groups 8, 9, B, C, D share the layout: bits 8-6 the operation mode.
Handler group_ops(unsigned g, uint32_t op, unsigned mode, int m) {
    unsigned opm = (op >> 6) & 7;
    int sz = int(opm & 3);
    switch (g) {
    case 0x8:
        if (opm < 3) return data_mode(m) ? h_logic_to_d(1, sz, m) : nullptr;
        if (opm == 3) return data_mode(m) ? h_div(0, m) : nullptr;
        if (opm == 7) return data_mode(m) ? h_div(1, m) : nullptr;
        return memory_alterable(m) ? h_logic_to_ea(1, sz, m) : nullptr;   // modes 0, 1: SBCD and others
    case 0x9: case 0xD: {
        int kind = g == 0xD ? 0 : 1;
        if (opm < 3) return (sz == 0 ? data_mode(m) : any_mode(m)) ? h_arith_to_d(kind, sz, m) : nullptr;
        if (opm == 3) return any_mode(m) ? h_arith_a(kind, 1, m) : nullptr;
        if (opm == 7) return any_mode(m) ? h_arith_a(kind, 2, m) : nullptr;
        if (mode == 0) return h_arith_x(kind, sz, 0);
        if (mode == 1) return h_arith_x(kind, sz, 1);
        return memory_alterable(m) ? h_arith_to_ea(kind, sz, m) : nullptr;
    }
    case 0xB:
        if (opm < 3) return (sz == 0 ? data_mode(m) : any_mode(m)) ? h_cmp(sz, m) : nullptr;
        if (opm == 3) return any_mode(m) ? h_cmpa(1, m) : nullptr;
        if (opm == 7) return any_mode(m) ? h_cmpa(2, m) : nullptr;
        if (mode == 1) return h_cmpm(sz);
        return data_alterable(m) ? h_logic_to_ea(2, sz, m) : nullptr;     // EOR Dn,<ea>
    case 0xC:
        if (opm < 3) return data_mode(m) ? h_logic_to_d(0, sz, m) : nullptr;
        if (opm == 3) return data_mode(m) ? h_mul(0, m) : nullptr;
        if (opm == 7) return data_mode(m) ? h_mul(1, m) : nullptr;
        if (opm == 4 && mode <= 1) return nullptr;                        // ABCD
        if (opm == 5 && mode == 0) return h_exg(0);
        if (opm == 5 && mode == 1) return h_exg(1);
        if (opm == 6 && mode == 1) return h_exg(2);
        if (opm == 6 && mode == 0) return nullptr;
        return memory_alterable(m) ? h_logic_to_ea(0, sz, m) : nullptr;
    default:
        return nullptr;
    }
}

Handler group_e(uint32_t op, int m) {
    unsigned sz = (op >> 6) & 3;
    int dir = (op >> 8) & 1;
    if (sz < 3) return h_shift_reg((op >> 3) & 3, dir, int(sz), (op >> 5) & 1);
    if (op & 0x0800) return nullptr;
    return memory_alterable(m) ? h_shift_mem((op >> 9) & 3, dir, m) : nullptr;
}

Handler classify(uint32_t op) {
    unsigned mode = (op >> 3) & 7, reg = op & 7;
    int m = ea_index(mode, reg);
    switch (op >> 12) {
    case 0x0: return group0(op, mode, m);
    case 0x1: return group_move(op, 0, m);
    case 0x2: return group_move(op, 2, m);
    case 0x3: return group_move(op, 1, m);
    case 0x4: return group4(op, mode, reg, m);
    case 0x5: return group5(op, mode, m);
    case 0x6: return h_bcc((op >> 8) & 0xF);
    case 0x7: return h_moveq();
    case 0xE: return group_e(op, m);
    case 0xA: case 0xF: return nullptr;   // lines A and F
    default: return group_ops(op >> 12, op, mode, m);
    }
}

}  // namespace

void build_decode_table() {
    static std::once_flag once;
    std::call_once(once, [] {
        std::unordered_map<Handler, uint16_t> ids;
        uint16_t next = 0;
        auto id_of = [&](Handler h) {
            auto [it, fresh] = ids.emplace(h, next);
            if (fresh) handlers[next++] = h;
            return it->second;
        };
        id_of(&illegal);  // id 0
        for (uint32_t op = 0; op < 0x10000; ++op) {
            Handler h = classify(op);
            decode_ids[op] = id_of(h ? h : &illegal);
        }
    });
}

}  // namespace m68k_core
