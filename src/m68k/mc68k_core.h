// Inside the 68000 interpreter: the bus window with its inline fast path into sound
// RAM, the addressing modes as templates, the condition-code helpers and the trace
// entry points (all cold). Included by the instruction-family files only.
#pragma once
#include <cstdint>
#include <cstring>

#include "bus/memory.h"
#include "m68k/mc68k.h"
#include "m68k/mc68k_rows.h"

namespace m68k_core {

using namespace m68k_fmt;
using Handler = void (*)(MC68K&, uint32_t op);

constexpr uint32_t BUS_BASE = 0x05A00000;  // 68000 address 0 on the bus
constexpr uint32_t WINDOW = 0x1FFFFF;      // the 68000 sees 2 MB, repeated
constexpr uint32_t RAM_SIZE = 0x80000;     // sound RAM, one contiguous block of 8 pages

// ---- bus window ----------------------------------------------------------------
// Sound RAM is reached directly when the whole access lies inside it; everything
// else (the empty range, the sound chip, the last bytes of RAM) goes through the bus.

inline uint8_t* sound_ram() { return mem.page(BUS_BASE); }

inline uint8_t rd8(uint32_t a) {
    a &= WINDOW;
    uint8_t* p = sound_ram();
    if (a < RAM_SIZE && p) [[likely]] return p[a];
    return mem.read1(3, a + BUS_BASE);
}
inline uint16_t rd16(uint32_t a) {
    a &= WINDOW;
    uint8_t* p = sound_ram();
    if (a < RAM_SIZE - 1 && p) [[likely]] {
        uint16_t v;
        std::memcpy(&v, p + a, 2);
        return __builtin_bswap16(v);
    }
    return mem.read2ba(3, a + BUS_BASE);
}
inline uint32_t rd32(uint32_t a) {
    a &= WINDOW;
    uint8_t* p = sound_ram();
    if (a < RAM_SIZE - 3 && p) [[likely]] {
        uint32_t v;
        std::memcpy(&v, p + a, 4);
        return __builtin_bswap32(v);
    }
    return mem.read4ba(3, a + BUS_BASE);
}
inline void wr8(uint32_t a, uint32_t v) {
    a &= WINDOW;
    uint8_t* p = sound_ram();
    if (a < RAM_SIZE && p) [[likely]] {
        p[a] = uint8_t(v);
        return;
    }
    mem.write1(3, a + BUS_BASE, uint8_t(v));
}
inline void wr16(uint32_t a, uint32_t v) {
    a &= WINDOW;
    uint8_t* p = sound_ram();
    if (a < RAM_SIZE - 1 && p) [[likely]] {
        uint16_t w = __builtin_bswap16(uint16_t(v));
        std::memcpy(p + a, &w, 2);
        return;
    }
    mem.write2ba(3, a + BUS_BASE, uint16_t(v));
}
inline void wr32(uint32_t a, uint32_t v) {
    a &= WINDOW;
    uint8_t* p = sound_ram();
    if (a < RAM_SIZE - 3 && p) [[likely]] {
        uint32_t w = __builtin_bswap32(v);
        std::memcpy(p + a, &w, 4);
        return;
    }
    mem.write4ba(3, a + BUS_BASE, v);
}

template <int SZ> inline uint32_t rd(uint32_t a) {
    if constexpr (SZ == 1) return rd8(a);
    else if constexpr (SZ == 2) return rd16(a);
    else return rd32(a);
}
template <int SZ> inline void wr(uint32_t a, uint32_t v) {
    if constexpr (SZ == 1) wr8(a, v);
    else if constexpr (SZ == 2) wr16(a, v);
    else wr32(a, v);
}

// ---- sizes -----------------------------------------------------------------------

template <int SZ> constexpr uint32_t MASK = SZ == 1 ? 0xFFu : SZ == 2 ? 0xFFFFu : 0xFFFFFFFFu;
template <int SZ> constexpr uint32_t MSB = SZ == 1 ? 0x80u : SZ == 2 ? 0x8000u : 0x80000000u;
template <int SZ> constexpr int SZI = SZ == 1 ? SZ_B : SZ == 2 ? SZ_W : SZ_L;  // row index
template <int SZ> inline uint32_t sext(uint32_t v) {
    if constexpr (SZ == 1) return uint32_t(int32_t(int8_t(v)));
    else if constexpr (SZ == 2) return uint32_t(int32_t(int16_t(v)));
    else return v;
}
// (An)+ and -(An) step: the size, but 2 for a byte on A7.
template <int SZ> inline uint32_t step(unsigned r) { return SZ == 1 && r == 7 ? 2 : SZ; }

inline unsigned hi_reg(uint32_t op) { return (op >> 9) & 7; }
inline unsigned lo_reg(uint32_t op) { return op & 7; }

// ---- addressing ------------------------------------------------------------------
// ext is the offset from PC of the next extension word; every mode consumes its own.

inline uint32_t index_value(const MC68K& c, uint32_t ext) {
    unsigned n = (ext >> 12) & 7;
    uint32_t x = (ext & 0x8000) ? c.A[n] : c.D[n];
    return (ext & 0x0800) ? x : uint32_t(int32_t(int16_t(x)));
}

// Address of a memory mode; -(An) is decremented here, (An)+ stepped by the caller.
template <int M, int SZ> inline uint32_t ea_address(MC68K& c, unsigned r, unsigned& ext) {
    if constexpr (M == EA_AI || M == EA_PI) {
        return c.A[r];
    } else if constexpr (M == EA_PD) {
        c.A[r] -= step<SZ>(r);
        return c.A[r];
    } else if constexpr (M == EA_DI) {
        uint32_t a = c.A[r] + sext<2>(rd16(c.PC + ext));
        ext += 2;
        return a;
    } else if constexpr (M == EA_IX) {
        uint32_t w = rd16(c.PC + ext);
        ext += 2;
        return c.A[r] + sext<1>(w) + index_value(c, w);
    } else if constexpr (M == EA_AW) {
        uint32_t a = sext<2>(rd16(c.PC + ext));
        ext += 2;
        return a;
    } else if constexpr (M == EA_AL) {
        uint32_t a = rd32(c.PC + ext);
        ext += 4;
        return a;
    } else if constexpr (M == EA_PCDI) {
        uint32_t base = c.PC + ext;
        ext += 2;
        return base + sext<2>(rd16(base));
    } else if constexpr (M == EA_PCIX) {
        uint32_t base = c.PC + ext;
        uint32_t w = rd16(base);
        ext += 2;
        return base + sext<1>(w) + index_value(c, w);
    } else {
        (void)c, (void)r, (void)ext;
        return 0;
    }
}

template <int M> constexpr bool is_memory = M >= EA_AI && M <= EA_PCIX;

// A source operand, read completely (address, read, (An)+ step).
template <int M, int SZ> inline uint32_t read_src(MC68K& c, unsigned r, unsigned& ext) {
    if constexpr (M == EA_DN) {
        return c.D[r] & MASK<SZ>;
    } else if constexpr (M == EA_AN) {
        return c.A[r] & MASK<SZ>;
    } else if constexpr (M == EA_IMM) {
        if constexpr (SZ == 4) {
            uint32_t v = rd32(c.PC + ext);
            ext += 4;
            return v;
        } else {
            uint32_t v = rd16(c.PC + ext) & MASK<SZ>;
            ext += 2;
            return v;
        }
    } else {
        uint32_t a = ea_address<M, SZ>(c, r, ext);
        uint32_t v = rd<SZ>(a);
        if constexpr (M == EA_PI) c.A[r] += step<SZ>(r);
        return v;
    }
}

// A destination: its address first (with the -(An) step), then reads and writes.
template <int M, int SZ> inline uint32_t dst_address(MC68K& c, unsigned r, unsigned& ext) {
    if constexpr (is_memory<M>) return ea_address<M, SZ>(c, r, ext);
    else return 0;
}
template <int M, int SZ> inline uint32_t dst_read(MC68K& c, unsigned r, uint32_t a) {
    if constexpr (M == EA_DN) return c.D[r] & MASK<SZ>;
    else if constexpr (M == EA_AN) return c.A[r];
    else return rd<SZ>(a);
}
// Writes the result and makes the (An)+ step.
template <int M, int SZ> inline void dst_write(MC68K& c, unsigned r, uint32_t a, uint32_t v) {
    if constexpr (M == EA_DN) {
        c.D[r] = (c.D[r] & ~MASK<SZ>) | (v & MASK<SZ>);
    } else if constexpr (M == EA_AN) {
        c.A[r] = v;
    } else if constexpr (is_memory<M>) {
        wr<SZ>(a, v);
        if constexpr (M == EA_PI) c.A[r] += step<SZ>(r);
    } else {
        (void)c, (void)r, (void)a, (void)v;
    }
}

// Extension-word length of a mode (for the instruction length).
template <int M, int SZ> constexpr unsigned ea_ext() {
    if constexpr (M == EA_DI || M == EA_IX || M == EA_AW || M == EA_PCDI || M == EA_PCIX) return 2;
    else if constexpr (M == EA_AL) return 4;
    else if constexpr (M == EA_IMM) return SZ == 4 ? 4 : 2;
    else return 0;
}

// ---- registers by number (0-7 D0-D7, 8-15 A0-A7) -----------------------------------

inline uint32_t& reg16(MC68K& c, unsigned i) { return i < 8 ? c.D[i] : c.A[i - 8]; }

// ---- condition codes ---------------------------------------------------------------

constexpr uint16_t F_C = 1, F_V = 2, F_Z = 4, F_N = 8, F_X = 16;

// N and Z from the result, V and C cleared, X kept.
template <int SZ> inline void flags_nz(MC68K& c, uint32_t r) {
    c.SR = uint16_t((c.SR & 0xFFF0) | ((r & MASK<SZ>) ? 0 : F_Z) | ((r & MSB<SZ>) ? F_N : 0));
}

inline bool condition(uint16_t sr, unsigned cc) {
    bool C = sr & F_C, V = sr & F_V, Z = sr & F_Z, N = sr & F_N;
    switch (cc & 15) {
    case 0: return true;
    case 1: return false;
    case 2: return !C && !Z;
    case 3: return C || Z;
    case 4: return !C;
    case 5: return C;
    case 6: return !Z;
    case 7: return Z;
    case 8: return !V;
    case 9: return V;
    case 10: return !N;
    case 11: return N;
    case 12: return N == V;
    case 13: return N != V;
    case 14: return !Z && N == V;
    default: return Z || N != V;
    }
}

// ---- stack -------------------------------------------------------------------------

inline void push32(MC68K& c, uint32_t v) {
    c.A[7] -= 4;
    wr32(c.A[7], v);
}
inline uint32_t pop32(MC68K& c) {
    uint32_t v = rd32(c.A[7]);
    c.A[7] += 4;
    return v;
}

// ---- trace (cold) --------------------------------------------------------------------
// The trace prints the opcode-word column and the row with its arguments, reading the
// instruction's words again; the handler has changed nothing yet.

inline bool tracing(const MC68K& c) { return c.vsr_snap & 0x20; }

struct TraceArgs {
    uint32_t v[8] = {};
    int n = 0;
    unsigned ext = 2;  // offset of the next extension word
    void add(uint32_t x) {
        if (n < 8) v[n++] = x;
    }
};

// Appends the arguments of an operand of mode m (register r, operand size sz in bytes).
void trace_ea(const MC68K& c, TraceArgs& t, int m, unsigned r, int sz);
// Prints the column (t.ext / 2 words) and the row.
void trace_emit(const MC68K& c, const char* row, const TraceArgs& t);
void trace_column(const MC68K& c, unsigned words);
void trace_row(const char* row, const uint32_t* args);

[[gnu::cold]] void tr_ea(const MC68K& c, const char* row, int m, unsigned r, int sz);
[[gnu::cold]] void tr_ea_reg(const MC68K& c, const char* row, int m, unsigned r, int sz, unsigned reg);
[[gnu::cold]] void tr_reg_ea(const MC68K& c, const char* row, unsigned reg, int m, unsigned r, int sz);
[[gnu::cold]] void tr_imm_ea(const MC68K& c, const char* row, int isz, int m, unsigned r, int sz);
[[gnu::cold]] void tr_val_ea(const MC68K& c, const char* row, uint32_t val, int m, unsigned r, int sz);
[[gnu::cold]] void tr_move(const MC68K& c, const char* row, int sm, unsigned sr, int dm, unsigned dr, int sz);
// A row with its own arguments and a known number of words.
[[gnu::cold]] void tr_args(const MC68K& c, const char* row, unsigned words, uint32_t a0 = 0, uint32_t a1 = 0,
                           uint32_t a2 = 0);
// The user-state line of a privileged instruction: printed whatever the switch says.
void tr_user(const MC68K& c, const char* row, unsigned words, uint32_t a0 = 0, uint32_t a1 = 0, uint32_t a2 = 0);
void tr_user_ea(const MC68K& c, const char* row, int m, unsigned r, int sz);

// ---- decode tables ----------------------------------------------------------------
// Each family file hands out its handlers by form; the decode builder in
// mc68k_decode.cpp asks for them while it classifies the 65,536 words.

void illegal(MC68K& c, uint32_t op);  // the illegal-instruction entry as a handler

// moves
Handler h_move(int sz, int sm, int dm);  // sz 0 B, 1 W, 2 L; dm EA_AN = MOVEA
Handler h_moveq();
// program flow
Handler h_bcc(unsigned cc);              // 0 BRA, 1 BSR
Handler h_dbcc(unsigned cc);
Handler h_jmp(int m);
Handler h_jsr(int m);
Handler h_rts();
Handler h_rtr();
Handler h_link();
Handler h_unlk();
// other data movement
Handler h_clr(int sz, int m);
Handler h_ext(int l);
Handler h_swap();
Handler h_exg(int kind);                 // 0 Dx,Dy; 1 Ax,Ay; 2 Dx,Ay
Handler h_lea(int m);
Handler h_pea(int m);
Handler h_movep(int opmode);             // 0-3: bits 7-6
// arithmetic: kind 0 ADD, 1 SUB
Handler h_arith_to_d(int kind, int sz, int m);
Handler h_arith_to_ea(int kind, int sz, int m);
Handler h_arith_a(int kind, int sz, int m);   // sz 1 W, 2 L
Handler h_arith_x(int kind, int sz, int mem);
Handler h_arith_i(int kind, int sz, int m);
Handler h_arith_q(int kind, int sz, int m);
Handler h_neg(int negx, int sz, int m);
// compare and test
Handler h_cmp(int sz, int m);
Handler h_cmpa(int sz, int m);
Handler h_cmpi(int sz, int m);
Handler h_cmpm(int sz);
Handler h_tst(int sz, int m);
// logic: kind 0 AND, 1 OR, 2 EOR
Handler h_logic_to_d(int kind, int sz, int m);
Handler h_logic_to_ea(int kind, int sz, int m);
Handler h_logic_i(int kind, int sz, int m);   // kind 0 ORI, 1 ANDI, 2 EORI
Handler h_not(int sz, int m);
Handler h_logic_ccr_sr(int kind, int sr);     // kind 0 ORI, 1 ANDI, 2 EORI
// privileged and exception instructions
Handler h_trap();
Handler h_trapv();
Handler h_rte();
Handler h_reset();
Handler h_stop();
Handler h_nop();
Handler h_move_usp(int to_usp);
Handler h_move_from_sr(int m);
Handler h_move_to_ccr(int m);
Handler h_move_to_sr(int m);
// shifts: type 0 AS, 1 LS, 2 ROX, 3 RO; dir 0 right, 1 left
Handler h_shift_reg(int type, int dir, int sz, int reg_count);
Handler h_shift_mem(int type, int dir, int m);
// bits: op 0 BTST, 1 BCHG, 2 BCLR, 3 BSET
Handler h_bit_reg(int op, int m);
Handler h_bit_imm(int op, int m);
Handler h_tas(int m);
// multiply, divide, bound
Handler h_mul(int sgn, int m);
Handler h_div(int sgn, int m);
Handler h_chk(int m);
// MOVEM
Handler h_movem_to_mem(int sz, int m);        // sz 1 W, 2 L
Handler h_movem_to_reg(int sz, int m);

// The decode table, built once: handler id per opcode word, and the handlers.
extern uint16_t decode_ids[65536];
extern Handler handlers[];
void build_decode_table();

}  // namespace m68k_core

// Instantiates a handler template for the twelve addressing modes.
#define M68K_MODES(f, ...)                                                                                   \
    {                                                                                                        \
        &f<__VA_ARGS__, 0>, &f<__VA_ARGS__, 1>, &f<__VA_ARGS__, 2>, &f<__VA_ARGS__, 3>, &f<__VA_ARGS__, 4>,  \
            &f<__VA_ARGS__, 5>, &f<__VA_ARGS__, 6>, &f<__VA_ARGS__, 7>, &f<__VA_ARGS__, 8>,                  \
            &f<__VA_ARGS__, 9>, &f<__VA_ARGS__, 10>, &f<__VA_ARGS__, 11>                                     \
    }
#define M68K_MODES1(f) \
    { &f<0>, &f<1>, &f<2>, &f<3>, &f<4>, &f<5>, &f<6>, &f<7>, &f<8>, &f<9>, &f<10>, &f<11> }
