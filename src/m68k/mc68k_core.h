// Inside the 68000 interpreter: the bus window with its inline fast path into sound
// RAM, the addressing modes as templates, the condition-code helpers, the trace entry
// points (all cold) and the handler tables that a form picks from. Included by the
// instruction-family files, the trace and the lister.
#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "bus/memory.h"
#include "m68k/mc68k.h"
#include "m68k/mc68k_isa.h"

namespace mc68k {

// ---- bus window --------------------------------------------------------------------
// The 68000 sees 2 MB, repeated, at (address & WINDOW) + BUS_BASE. Sound RAM is reached
// directly when the whole access lies inside it; everything else (the empty range, the
// sound chip, the last bytes of RAM) goes through the bus.

constexpr int CPU_NUMBER = 3;
constexpr uint32_t BUS_BASE = 0x05A00000;  // 68000 address 0 on the bus
constexpr uint32_t WINDOW = 0x1FFFFF;
constexpr uint32_t RAM_SIZE = 0x80000;     // sound RAM, one contiguous block of 8 pages

constexpr uint32_t bus_address(uint32_t a) { return (a & WINDOW) + BUS_BASE; }
inline uint8_t* sound_ram() { return mem.page(BUS_BASE); }

// Sound RAM as the interpreter reaches it, taken from the page table whenever a run, a
// step or an interrupt starts (its pages are fixed once the bus is built): the block,
// and by size the first address whose access would not lie wholly inside it (0 while
// the block is not mapped). An address below that limit needs neither the window's
// mask nor a test of the block; any other goes the long way, where the mirrors are found.
struct SoundRam {
    uint8_t* base = nullptr;
    uint32_t below[3] = {};  // by Size
};
extern SoundRam ram;
void take_sound_ram();

template <Size S> [[gnu::cold, gnu::noinline]] uint32_t rd_window(uint32_t a);
template <Size S> [[gnu::cold, gnu::noinline]] void wr_window(uint32_t a, uint32_t v);

// An access wholly inside the block.
template <Size S> [[gnu::always_inline]] inline bool in_ram(uint32_t a) { return a < ram.below[unsigned(S)]; }
template <Size S> [[gnu::always_inline]] inline uint32_t load(uint32_t a) {
    const uint8_t* p = ram.base + a;
    if constexpr (S == Size::Byte) {
        return *p;
    } else if constexpr (S == Size::Word) {
        uint16_t v;
        std::memcpy(&v, p, 2);
        return __builtin_bswap16(v);
    } else {
        uint32_t v;
        std::memcpy(&v, p, 4);
        return __builtin_bswap32(v);
    }
}

template <Size S> [[gnu::always_inline]] inline uint32_t rd(uint32_t a) {
    if (in_ram<S>(a)) [[likely]] return load<S>(a);
    return rd_window<S>(a);
}

template <Size S> [[gnu::always_inline]] inline void store(uint32_t a, uint32_t v) {
    uint8_t* p = ram.base + a;
    if constexpr (S == Size::Byte) {
        *p = uint8_t(v);
    } else if constexpr (S == Size::Word) {
        uint16_t w = __builtin_bswap16(uint16_t(v));
        std::memcpy(p, &w, 2);
    } else {
        uint32_t w = __builtin_bswap32(v);
        std::memcpy(p, &w, 4);
    }
}

template <Size S> [[gnu::always_inline]] inline void wr(uint32_t a, uint32_t v) {
    if (in_ram<S>(a)) [[likely]] return store<S>(a, v);
    wr_window<S>(a, v);
}

[[gnu::always_inline]] inline uint32_t rd8(uint32_t a) { return rd<Size::Byte>(a); }
[[gnu::always_inline]] inline uint32_t rd16(uint32_t a) { return rd<Size::Word>(a); }
[[gnu::always_inline]] inline uint32_t rd32(uint32_t a) { return rd<Size::Long>(a); }
[[gnu::always_inline]] inline void wr8(uint32_t a, uint32_t v) { wr<Size::Byte>(a, v); }
[[gnu::always_inline]] inline void wr32(uint32_t a, uint32_t v) { wr<Size::Long>(a, v); }

// (An)+ and -(An) step: the size, but 2 for a byte on A7.
template <Size S> inline uint32_t step(unsigned r) { return S == Size::Byte && r == 7 ? 2 : bytes(S); }

// ---- addressing ------------------------------------------------------------------
// ext is the offset from PC of the next extension word; every mode consumes its own.

inline uint32_t index_value(const MC68K& c, uint32_t ext) {
    unsigned n = (ext >> 12) & 7;
    uint32_t x = (ext & 0x8000) ? c.A[n] : c.D[n];
    return (ext & 0x0800) ? x : sext(Size::Word, x);
}

template <Ea M> constexpr bool is_memory = M >= Ea::Ind && M <= Ea::PcIndex;

// Address of a memory mode; -(An) is decremented here, (An)+ stepped by the caller.
template <Ea M, Size S> [[gnu::always_inline]] inline uint32_t ea_address(MC68K& c, unsigned r, unsigned& ext) {
    if constexpr (M == Ea::Ind || M == Ea::PostInc) {
        return c.A[r];
    } else if constexpr (M == Ea::PreDec) {
        c.A[r] -= step<S>(r);
        return c.A[r];
    } else if constexpr (M == Ea::Disp) {
        uint32_t a = c.A[r] + sext(Size::Word, rd16(c.PC + ext));
        ext += 2;
        return a;
    } else if constexpr (M == Ea::Index) {
        uint32_t w = rd16(c.PC + ext);
        ext += 2;
        return c.A[r] + sext(Size::Byte, w) + index_value(c, w);
    } else if constexpr (M == Ea::AbsW) {
        uint32_t a = sext(Size::Word, rd16(c.PC + ext));
        ext += 2;
        return a;
    } else if constexpr (M == Ea::AbsL) {
        uint32_t a = rd32(c.PC + ext);
        ext += 4;
        return a;
    } else if constexpr (M == Ea::PcDisp) {
        uint32_t base = c.PC + ext;
        ext += 2;
        return base + sext(Size::Word, rd16(base));
    } else if constexpr (M == Ea::PcIndex) {
        uint32_t base = c.PC + ext;
        uint32_t w = rd16(base);
        ext += 2;
        return base + sext(Size::Byte, w) + index_value(c, w);
    } else {
        (void)c, (void)r, (void)ext;
        return 0;
    }
}

// A source operand, read completely (address, read, (An)+ step).
template <Ea M, Size S> [[gnu::always_inline]] inline uint32_t read_src(MC68K& c, unsigned r, unsigned& ext) {
    if constexpr (M == Ea::Dn) {
        return c.D[r] & mask(S);
    } else if constexpr (M == Ea::An) {
        return c.A[r] & mask(S);
    } else if constexpr (M == Ea::Imm) {
        if constexpr (S == Size::Long) {
            uint32_t v = rd32(c.PC + ext);
            ext += 4;
            return v;
        } else {
            uint32_t v = rd16(c.PC + ext) & mask(S);
            ext += 2;
            return v;
        }
    } else {
        uint32_t a = ea_address<M, S>(c, r, ext);
        uint32_t v = rd<S>(a);
        if constexpr (M == Ea::PostInc) c.A[r] += step<S>(r);
        return v;
    }
}

// The same source handed to `then(value, ext)`. With SPLIT, for a handler whose source
// read is its last call but for a final write: a read outside sound RAM is a call,
// after which `then` runs in a cold copy of its own, so the handler's own path calls
// nothing and keeps no registers across a call (no frame). An (An)+ step is then made
// before the read; nothing outside the 68000 sees its registers. Without SPLIT (a `then`
// that makes calls of its own would need the frame anyway) `then` follows the read.
template <Size S, class Then> [[gnu::cold, gnu::noinline]] void read_then_window(uint32_t a, unsigned ext, Then then) {
    then(rd_window<S>(a), ext);
}
template <Ea M, Size S, bool SPLIT = true, class Then>
[[gnu::always_inline]] inline void with_src(MC68K& c, unsigned r, unsigned ext, Then then) {
    if constexpr (!SPLIT || M == Ea::Dn || M == Ea::An) {
        const uint32_t v = read_src<M, S>(c, r, ext);
        then(v, ext);
    } else {
        constexpr Size READ = M == Ea::Imm && S == Size::Byte ? Size::Word : S;  // a byte immediate is a word
        uint32_t a;
        if constexpr (M == Ea::Imm) {
            a = c.PC + ext;
            ext += bytes(READ);
        } else {
            a = ea_address<M, S>(c, r, ext);
            if constexpr (M == Ea::PostInc) c.A[r] += step<S>(r);
        }
        if (in_ram<READ>(a)) [[likely]] {
            then(load<READ>(a) & mask(S), ext);
        } else {
            read_then_window<READ>(a, ext, [then](uint32_t v, unsigned e) { then(v & mask(S), e); });
        }
    }
}

// A destination: its address first (with the -(An) step), then reads and writes.
template <Ea M, Size S> [[gnu::always_inline]] inline uint32_t dst_address(MC68K& c, unsigned r, unsigned& ext) {
    if constexpr (is_memory<M>) return ea_address<M, S>(c, r, ext);
    else return 0;
}
template <Ea M, Size S> [[gnu::always_inline]] inline uint32_t dst_read(MC68K& c, unsigned r, uint32_t a) {
    if constexpr (M == Ea::Dn) return c.D[r] & mask(S);
    else if constexpr (M == Ea::An) return c.A[r];
    else return rd<S>(a);
}
// Makes the (An)+ step and writes the result. Nothing outside the 68000 sees its
// registers, so a handler does this last, after the condition codes and PC: the bus
// call of a write outside sound RAM is then the handler's tail and needs no frame.
template <Ea M, Size S> [[gnu::always_inline]] inline void dst_write(MC68K& c, unsigned r, uint32_t a, uint32_t v) {
    if constexpr (M == Ea::Dn) {
        c.D[r] = (c.D[r] & ~mask(S)) | (v & mask(S));
    } else if constexpr (M == Ea::An) {
        c.A[r] = v;
    } else if constexpr (is_memory<M>) {
        if constexpr (M == Ea::PostInc) c.A[r] += step<S>(r);
        wr<S>(a, v);
    } else {
        (void)c, (void)r, (void)a, (void)v;
    }
}

// A mode that reads no extension word and no memory as a destination.
template <Ea M> constexpr bool plain_destination = M <= Ea::PreDec;

// Extension-word length of a mode (for the instruction length).
template <Ea M, Size S> constexpr unsigned ea_ext() {
    if constexpr (M == Ea::Disp || M == Ea::Index || M == Ea::AbsW || M == Ea::PcDisp || M == Ea::PcIndex) return 2;
    else if constexpr (M == Ea::AbsL) return 4;
    else if constexpr (M == Ea::Imm) return S == Size::Long ? 4 : 2;
    else return 0;
}

// Registers by number: 0-7 D0-D7, 8-15 A0-A7.
inline uint32_t& reg_by_number(MC68K& c, unsigned i) { return i < 8 ? c.D[i] : c.A[i - 8]; }

// ---- condition codes ---------------------------------------------------------------

// N and Z of a result moved to the top of a word: a zero result is never negative.
[[gnu::always_inline]] inline uint32_t nz_high(uint32_t high_r) { return high_r ? (high_r >> 28 & mc68k_sr::N) : mc68k_sr::Z; }
template <Size S> constexpr unsigned TO_TOP = 32 - 8 * bytes(S);

// N and Z from the result, V and C cleared, X kept.
template <Size S> [[gnu::always_inline]] inline void flags_nz(MC68K& c, uint32_t r) {
    c.SR = uint16_t((c.SR & ~mc68k_sr::NZVC) | nz_high(r << TO_TOP<S>));
}

inline bool condition(uint16_t sr, unsigned cc) {
    bool C = sr & mc68k_sr::C, V = sr & mc68k_sr::V, Z = sr & mc68k_sr::Z, N = sr & mc68k_sr::N;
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

inline bool supervisor(const MC68K& c) { return c.SR & mc68k_sr::S; }

// ---- exceptions and stack ------------------------------------------------------------

namespace vectors {
constexpr unsigned CHK = 6, TRAPV = 7, PRIVILEGE = 8, NMI = 11, TRAP = 32;
}  // namespace vectors

inline void push32(MC68K& c, uint32_t v) {
    c.A[7] -= 4;
    wr32(c.A[7], v);
}
inline uint32_t pop32(MC68K& c) {
    uint32_t v = rd32(c.A[7]);
    c.A[7] += 4;
    return v;
}

// ---- trace (cold) ------------------------------------------------------------------
// The line of a traced instruction is printed before its handler runs, reading the
// instruction's words again: by the step (trace_step) for most forms, by the handler
// itself for the forms marked OWN_LINE (their line shows an extension word as the
// handler read it) and PRIVILEGED (in user state they print the user-state row
// instead). So most handlers hold no trace code at all.

inline bool tracing(const MC68K& c) { return c.vsr_snap & vsr::DISP_CODE; }
// The address prefix, then the line unless the handler prints its own.
[[gnu::cold, gnu::noinline]] void trace_step(const MC68K& c, uint32_t op);
[[gnu::cold, gnu::noinline]] void trace(const MC68K& c, uint32_t op);
// For a handler that has read its first extension word already: the line's value takes
// that word as read, the column reads it again.
[[gnu::cold, gnu::noinline]] void trace(const MC68K& c, uint32_t op, uint32_t first_ext);
// The line of an OWN_LINE handler, which shows `first_ext` as the handler read it, then
// `rest(c, op, first_ext)`: traced, the rest runs in a cold copy after the line, so the
// handler's own path makes no call for its trace. The rest takes what it needs as
// arguments (a lambda without captures), so nothing is gathered for the cold copy on the
// handler's own path.
template <class Rest>
[[gnu::cold, gnu::noinline]] void trace_then(MC68K& c, uint32_t op, uint32_t first_ext, Rest rest) {
    trace(c, op, first_ext);
    rest(c, op, first_ext);
}
template <class Rest> [[gnu::always_inline]] inline void own_line(MC68K& c, uint32_t op, uint32_t first_ext, Rest rest) {
    static_assert(std::is_empty_v<Rest>, "the rest takes its values as arguments");
    if (tracing(c)) [[unlikely]] return trace_then(c, op, first_ext, rest);
    rest(c, op, first_ext);
}
// The user-state line of a privileged instruction: printed whatever the switch says.
[[gnu::cold, gnu::noinline]] void trace_user(const MC68K& c, uint32_t op);
[[gnu::cold, gnu::noinline]] void trace_user(const MC68K& c, uint32_t op, uint32_t first_ext);

// The privilege test of RESET, STOP, RTE, MOVE USP, MOVE to SR and the immediates to
// SR: in user state the line is printed and the privilege violation taken instead.
inline bool privilege_violation(MC68K& c, uint32_t op) {
    if (supervisor(c)) [[likely]] return false;
    trace_user(c, op);
    c.exception(vectors::PRIVILEGE, c.PC);
    return true;
}
inline bool privilege_violation(MC68K& c, uint32_t op, uint32_t first_ext) {
    if (supervisor(c)) [[likely]] return false;
    trace_user(c, op, first_ext);
    c.exception(vectors::PRIVILEGE, c.PC);
    return true;
}

void illegal(MC68K& c, uint32_t op);  // the illegal-instruction entry as a handler

// ---- handler tables -------------------------------------------------------------------
// A family's handlers are the instances of its template `run`, one per size, addressing
// mode or condition; a form picks the one for a decoded word.

template <class Op> Handler by_size_ea(const Decoded& d) {
    static constexpr auto table = []<size_t... I>(std::index_sequence<I...>) {
        return std::array<Handler, sizeof...(I)>{&Op::template run<Size(I / EA_COUNT), Ea(I % EA_COUNT)>...};
    }(std::make_index_sequence<SIZE_COUNT * EA_COUNT>{});
    return table[unsigned(d.size) * EA_COUNT + unsigned(d.ea)];
}

template <class Op> Handler by_move(const Decoded& d) {  // size, source, destination
    static constexpr auto table = []<size_t... I>(std::index_sequence<I...>) {
        return std::array<Handler, sizeof...(I)>{
            &Op::template run<Size(I / (EA_COUNT * EA_COUNT)), Ea(I / EA_COUNT % EA_COUNT), Ea(I % EA_COUNT)>...};
    }(std::make_index_sequence<SIZE_COUNT * EA_COUNT * EA_COUNT>{});
    return table[(unsigned(d.size) * EA_COUNT + unsigned(d.ea)) * EA_COUNT + unsigned(d.dst)];
}

// By mode alone: a handler with a mode parameter only, or a generic body whose
// operation has one size.
template <class Op> Handler by_ea(const Decoded& d) {
    static constexpr auto table = []<size_t... I>(std::index_sequence<I...>) {
        if constexpr (requires { Op::Operation::SIZE; })
            return std::array<Handler, sizeof...(I)>{&Op::template run<Op::Operation::SIZE, Ea(I)>...};
        else
            return std::array<Handler, sizeof...(I)>{&Op::template run<Ea(I)>...};
    }(std::make_index_sequence<EA_COUNT>{});
    return table[unsigned(d.ea)];
}

template <class Op> Handler by_size(const Decoded& d) {
    static constexpr auto table = []<size_t... I>(std::index_sequence<I...>) {
        return std::array<Handler, sizeof...(I)>{&Op::template run<Size(I)>...};
    }(std::make_index_sequence<SIZE_COUNT>{});
    return table[unsigned(d.size)];
}

template <class Op> Handler by_cond(const Decoded& d) {
    static constexpr auto table = []<size_t... I>(std::index_sequence<I...>) {
        return std::array<Handler, sizeof...(I)>{&Op::template run<unsigned(I)>...};
    }(std::make_index_sequence<16>{});
    return table[d.cond];
}

template <class Op> Handler one(const Decoded&) { return &Op::run; }

}  // namespace mc68k
