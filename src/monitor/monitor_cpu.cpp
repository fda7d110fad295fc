// Processor control: select (c), run switch (p), go (g), trace (t), breakpoints (b),
// listing (u), registers (r), switch toggles (x), the switch table (!) and interrupt
// or exception injection (i). Every change of a switch or request word is one atomic
// read-modify-write of the whole word.
#include <cctype>
#include <cinttypes>
#include <cstring>

#include "bus/memory.h"
#include "bus/switch_word.h"
#include "frame/rti.h"
#include "host/shared_word.h"
#include "host/console.h"
#include "host/threads.h"
#include "m68k/mc68k.h"
#include "monitor/monitor.h"
#include "monitor/monitor_scan.h"
#include "monitor/monitor_text.h"
#include "scu/scu.h"
#include "scu/scu_dsp.h"
#include "sh2/sh.h"

namespace {

const char* const cpu_name[7] = {"", "SH2A", "SH2B", "M68K", "DSP1", "DSP2", "RTI"};

// Runs f on the processor of CPU number 1 to Last (the two SH-2s, the 68000, the SCU
// DSP); false for the others. Last 3: the processors with breakpoints.
template <int Last = 4, class F>
bool on_processor(uint8_t ccn, F&& f) {
    switch (ccn) {
    case 1:
    case 2: f(sh_of(ccn)); return true;
    case 3: f(m68k); return true;
    case 4:
        if constexpr (Last >= 4) {
            f(scu_dsp);
            return true;
        }
        return false;
    default: return false;
    }
}

// A processor whose loop keeps its budget, breakpoints and switch word in hand (the
// SH-2s and the 68000) is told that they changed; a stopped SH-2 wakes at once. The
// SCU DSP has no such loop.
template <class P>
void changed(P& p) {
    if constexpr (requires { p.control_changed(); }) p.control_changed();
}

// Starts a processor for count instructions: the budget first, so a processor that
// sees its run switch also sees the count it is to run. The SH-2s and the 68000 have
// the pair written as one change (their loops and the SMPC write it too).
template <class P>
void start(P& p, uint32_t count) {
    if constexpr (requires { p.run_switch; }) {
        p.run_switch.start(count);
    } else {
        word::store(p.TTC, count);
        p.VSR.fetch_or(vsr::CPU_ACTIVE);
    }
    changed(p);
}

// The activity switch: a stopped processor runs one instruction, a running one stops.
template <class P>
void toggle(P& p) {
    if constexpr (requires { p.run_switch; }) {
        p.run_switch.toggle(1);
    } else {
        word::store(p.TTC, 1);
        p.VSR.fetch_xor(vsr::CPU_ACTIVE);
    }
    changed(p);
}

// The x toggles: the second letter, its bit, the highest CPU number that has it.
struct Toggle {
    char letter;
    uint16_t mask;
    uint8_t last_cpu;
};
constexpr Toggle toggles[] = {
    {'b', vsr::BREAK_POINT, 3},
    {'d', vsr::DISP_CODE, 4},
    {'i', vsr::INTERRUPT_ACCEPT, 3},
    {'j', vsr::DISP_JUMP, 3},
    {'m', vsr::DEVICE_TRACE, 4},  // for RTI, the CD command log
    {'r', vsr::DISP_REGISTERS, 4},
};

// The on-chip request that i N raises, or 0.
uint32_t onchip_request(uint8_t n) {
    for (const SH_ONCHIP_SOURCE& s : sh_onchip_sources)
        if (s.monitor_number == n) return s.request;
    return 0;
}
}  // namespace

// ---- c, p, g, t --------------------------------------------------------------------------

void MONITOR::c_c() {
    const char c2 = second();
    CCN = (c2 >= '1' && c2 <= '6') ? uint8_t(c2 - '0') : 1;
}

void MONITOR::c_p() {
    switch (second()) {
    case '1': return toggle(sh2a);
    case '2': return toggle(sh2b);
    case '3': return toggle(m68k);
    case '4': return toggle(scu_dsp);
    case '5': return;  // DSP2: nothing to switch
    case '6': rti.VSR.fetch_xor(vsr::CPU_ACTIVE); return;  // pauses or resumes the time base
    default: unknown();
    }
}

void MONITOR::c_g() {
    on_processor(CCN, [](auto& p) { start(p, 0xFFFFFFFF); });
}

void MONITOR::c_t() {
    unsigned n;
    TL1 = 0;
    if (monitor_scan(arg(1), "%x", &n) == 1) TL1 = n;
    const uint32_t count = TL1 ? TL1 : 1;
    on_processor(CCN, [count](auto& p) { start(p, count); });
}

// ---- breakpoints ---------------------------------------------------------------------------

void MONITOR::c_b() {
    unsigned v;
    switch (second()) {
    case 's':
        if (CCN < 1 || CCN > 3) return;
        if (monitor_scan(arg(2), "%8x", &v) != 1) return needs("bs 8X");
        TL1 = v;
        on_processor<3>(CCN, [this](auto& p) {
            for (unsigned slot = 0;; ++slot) {
                if (slot == 2) {
                    con.print("break point list size is over\n");
                    return;
                }
                const uint32_t held = p.BPL[slot];
                if (held == TL1) {
                    con.print("already exists break point\n");
                    return;
                }
                if (held != 0) continue;
                p.BPL[slot] = TL1;
                p.control_changed();
                con.print("set break point No.%X = %08" PRIX32 "\n", slot, TL1);
                return;
            }
        });
        return;
    case 'c':
        if (CCN < 1 || CCN > 3) return;
        if (monitor_scan(arg(2), "%x", &v) != 1) return needs("bc 4X");
        TS1 = uint16_t(v);
        if (v >= 2) {
            con.print("no break point No.%X: the slots are 0 and 1\n", v);
            return;
        }
        on_processor<3>(CCN, [this](auto& p) {
            p.BPL[TS1] = 0;
            p.control_changed();
        });
        return;
    case 'l':
        on_processor<3>(CCN, [](auto& p) {
            for (unsigned slot = 0; slot < 2; ++slot) {
                const uint32_t a = p.BPL[slot];
                if (a != 0) con.print("No.%02X = %08" PRIX32 "\n", slot, a);
            }
        });
        return;
    default:
        unknown();
    }
}

// ---- listing ---------------------------------------------------------------------------------

void MONITOR::c_u() {
    unsigned a = 0, n = 0;
    TL1 = TL2 = 0;
    const int got = monitor_scan(arg(1), "%8X %8X", &a, &n);
    if (got >= 1) TL1 = a;
    if (got >= 2) TL2 = n;
    const uint32_t count = got == 2 ? TL2 : 0x18;
    auto more = [](uint32_t k, uint32_t count) { return k < count && !stop_requested(ROLE_MON); };
    switch (CCN) {
    case 1:
    case 2: {
        SH& sh = sh_of(CCN);
        sh.TUC = got >= 1 ? TL1 & ~1u : sh.TUC;
        for (uint32_t k = 0; more(k, count); ++k) {
            sh.disasm(mem.read2ba(CCN, sh.TUC));
            sh.TUC += 2;
        }
        return;
    }
    case 3:
        m68k.TUC = got >= 1 ? TL1 & ~1u : m68k.TUC;
        for (uint32_t k = 0; more(k, count); ++k) m68k.disasm(mem.read2ba(CCN, m68k.TUC));
        return;
    case 4:
        scu_dsp.TUC = got >= 1 ? TL1 & ~1u : scu_dsp.TUC;
        for (uint32_t k = 0; more(k, count); ++k) scu_dsp.disasm(mem.read4ba(CCN, scu_dsp.TUC));
        return;
    default:
        return;
    }
}

// ---- registers -------------------------------------------------------------------------------

namespace {
// The register dump of an SH-2 or the 68000, which may be running: made on its own
// thread between two of its steps (at once while its loop waits), so that every value
// belongs to one step boundary. Each dump ends with its line end, so the console has
// written every line of it when the hand-over returns, before the monitor's next prompt;
// a step leaves no line of its own open for the dump to join.
template <class P>
void dump(P& p) {
    p.hand_over([&p] { p.stat(); });
}
}  // namespace

void MONITOR::c_r() {
    const char* p = arg(1);
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    TP1 = p;
    switch (CCN) {
    case 1:
    case 2: return r_sh(sh_of(CCN));
    case 3: return r_68k();
    case 4: return r_dsp();
    default: return;  // DSP2, RTI: no registers
    }
}

namespace {
bool named(const char* text, const char* name) { return std::strncmp(text, name, std::strlen(name)) == 0; }
}  // namespace

// The value after register name in TP1 goes to TL1; a missing one gets the usage.
bool MONITOR::r_value(const char* name) {
    unsigned v;
    if (monitor_scan(TP1 + std::strlen(name), "%8x", &v) != 1) {
        char usage[16];
        std::snprintf(usage, sizeof usage, "r %s 8X", name);
        needs(usage);
        return false;
    }
    TL1 = v;
    return true;
}

void MONITOR::r_sh(SH& sh) {
    int n;
    unsigned v;
    if (named(TP1, "r")) {  // r N V: R0-R15, N decimal
        if (monitor_scan(TP1 + 1, "%d %8x", &n, &v) != 2) return needs("r rN 8X");
        TS1 = uint16_t(n);
        TL1 = v;
        if (n < 0 || n >= 16) {
            con.print("no register R%d\n", n);
            return;
        }
        sh.hand_over([&] { sh.R[n] = TL1; });
        return;
    }
    struct Row {
        const char* name;
        uint32_t SH::*field;
    };
    static const Row rows[] = {{"pr", &SH::PR},  {"sr", &SH::SR},  {"pc", &SH::PC},     {"gbr", &SH::GBR},
                               {"vbr", &SH::VBR}, {"vsr", nullptr}, {"mach", &SH::MACH}, {"macl", &SH::MACL}};
    for (const Row& row : rows) {
        if (!named(TP1, row.name)) continue;
        if (!r_value(row.name)) return;
        if (row.field) {
            sh.hand_over([&] { sh.*row.field = TL1; });
        } else {
            sh.VSR.store(uint16_t(TL1));
            sh.control_changed();  // the word may hold the run switch
        }
        return;
    }
    dump(sh);
}

void MONITOR::r_68k() {
    int n;
    unsigned v;
    if (named(TP1, "d") || named(TP1, "a")) {  // d N V, a N V (a 8 is the USP field)
        const bool data = TP1[0] == 'd';
        if (monitor_scan(TP1 + 1, "%d %8x", &n, &v) != 2) return needs(data ? "r dN 8X" : "r aN 8X");
        TS1 = uint16_t(n);
        TL1 = v;
        if (n >= 0 && n < 8)
            m68k.hand_over([&] { (data ? m68k.D : m68k.A)[n] = TL1; });
        else if (!data && n == 8)
            m68k.hand_over([&] { m68k.USP = TL1; });
        else
            con.print("no register %c%d\n", data ? 'D' : 'A', n);
        return;
    }
    // The user and the supervisor stack pointer: A7 holds the one of the current state
    // (S bit), the field the other; which is which is looked at where the write is made.
    struct Row {
        const char* name;
        uint32_t* (*field)(bool super);
    };
    static const Row rows[] = {{"usp", [](bool super) { return super ? &m68k.USP : &m68k.A[7]; }},
                               {"ssp", [](bool super) { return super ? &m68k.A[7] : &m68k.SSP; }},
                               {"sr", nullptr},
                               {"pc", [](bool) { return &m68k.PC; }},
                               {"vsr", nullptr}};
    for (const Row& row : rows) {
        if (!named(TP1, row.name)) continue;
        if (!r_value(row.name)) return;
        if (row.field)
            m68k.hand_over([&] { *row.field(m68k.SR & mc68k_sr::S) = TL1; });
        else if (row.name[0] == 's')
            m68k.hand_over([&] { m68k.SR = uint16_t(TL1); });
        else {
            m68k.VSR.store(uint16_t(TL1));
            m68k.control_changed();  // a running loop takes the new switches at its next step
        }
        return;
    }
    dump(m68k);
}

void MONITOR::r_dsp() {
    if (named(TP1, "pc")) {
        if (r_value("pc")) scu_dsp.hand_over([&] { scu_dsp.PC.store(uint8_t(TL1)); });
        return;
    }
    if (named(TP1, "vsr")) {
        if (r_value("vsr")) scu_dsp.VSR.store(uint16_t(TL1));
        return;
    }
    // The registers are copied on the DSP's thread between two program words (at once
    // while it waits) and the dump is printed from the copy here: a traced NOP or DMA
    // word leaves its line open on that thread for the next word's trace, and a dump
    // printed there would join it.
    SCU_DSP_SNAPSHOT copy;
    scu_dsp.hand_over([&copy] { copy = scu_dsp.snapshot(); });
    copy.stat();
}

// ---- switches ----------------------------------------------------------------------------------

void MONITOR::c_x() {
    const char c2 = second();
    for (const Toggle& t : toggles) {
        if (t.letter != c2) continue;
        if (CCN >= 1 && CCN <= t.last_cpu)
            on_processor(CCN, [&t](auto& p) {
                p.VSR.fetch_xor(t.mask);
                changed(p);  // a running loop takes the new switches at its next step
            });
        else if (CCN == 6 && c2 == 'm')
            rti.VSR.fetch_xor(t.mask);
        return;
    }
    unknown();
}

void MONITOR::c_bang() {
    const uint16_t a = sh2a.VSR.load(), b = sh2b.VSR.load(), m = m68k.VSR.load(), d = scu_dsp.VSR.load(),
                   r = rti.VSR.load();
    auto on = [](uint16_t w, uint16_t bit) { return int((w & bit) != 0); };
    using namespace vsr;
    con.print(kSwitchTable,
              on(a, BREAK_POINT), on(b, BREAK_POINT), on(m, BREAK_POINT), on(d, BREAK_POINT), 0,
              on(a, DISP_REGISTERS), on(b, DISP_REGISTERS), on(m, DISP_REGISTERS), on(d, DISP_REGISTERS), 0,
              on(a, DEVICE_TRACE), on(b, DEVICE_TRACE), on(m, DEVICE_TRACE), on(d, DEVICE_TRACE), 0,
              on(r, DEVICE_TRACE),
              on(a, DISP_JUMP), on(b, DISP_JUMP), on(m, DISP_JUMP), on(d, DISP_JUMP), 0,
              on(a, DISP_CODE), on(b, DISP_CODE), on(m, DISP_CODE), on(d, DISP_CODE), 0,
              on(a, INTERRUPT_ACCEPT), on(b, INTERRUPT_ACCEPT), on(m, INTERRUPT_ACCEPT), on(d, INTERRUPT_ACCEPT), 0,
              on(a, CPU_ACTIVE), on(b, CPU_ACTIVE), on(m, CPU_ACTIVE), on(d, CPU_ACTIVE), 0, on(r, CPU_ACTIVE));
}

// ---- interrupts and exceptions --------------------------------------------------------------------

void MONITOR::c_i() {
    if (CCN < 1 || CCN > 3) return;
    unsigned v;
    if (monitor_scan(arg(1), "%x", &v) != 1) return needs("i 2X");
    TC1 = uint8_t(v);
    if (CCN == 3)
        i_68k(TC1);
    else
        i_sh(sh_of(CCN), TC1);
}

// An exception entry is made on the processor's own thread: a running one makes it
// before its next instruction, a stopped one at once. Requests stay pending until
// accepted.
void MONITOR::i_sh(SH& sh, uint8_t n) {
    auto entry = [&sh](void (SH::*fn)()) { sh.hand_over([&] { (sh.*fn)(); }); };
    const bool master = &sh == &sh2a;
    switch (n) {
    case 0x04: return entry(&SH::i_gic);
    case 0x06: return entry(&SH::i_sic);
    case 0x09: return entry(&SH::i_cae);
    case 0x0A: return entry(&SH::i_dae);
    case 0x0B: sh.raise_isr1(isr1::NMI); return;
    case 0x0C: sh.raise_isr1(isr1::USER_BREAK); return;
    default: break;
    }
    if (master && n >= isr2::VECTOR_BASE && n <= isr2::VECTOR_BASE + scu_source::LAST) {
        sh.raise_isr2(isr2::source(n - isr2::VECTOR_BASE));
        return;
    }
    if (master && n >= isr3::VECTOR_BASE && n < isr3::VECTOR_BASE + 16) {
        sh.raise_isr3(isr3::external(n - isr3::VECTOR_BASE));
        return;
    }
    if (const uint32_t request = onchip_request(n)) {
        sh.raise_isr1(request);
        return;
    }
    con.print("i %02X: no such interrupt or exception on %s\n", unsigned(n), cpu_name[CCN]);
}

void MONITOR::i_68k(uint8_t n) {
    auto entry = [](void (MC68K::*fn)()) { m68k.hand_over([&] { (m68k.*fn)(); }); };
    switch (n) {
    case 0x04: return entry(&MC68K::i_gic);
    case 0x09: return entry(&MC68K::i_ae);
    case 0x0B: m68k.request_nmi(); return;
    default: con.print("i %02X: no such interrupt or exception on %s\n", unsigned(n), cpu_name[3]);
    }
}
