// SCU DSP commands other than the operation command: MVI (bits 31-30 = 10) and the
// group 11: DMA (moves nothing), JMP, BTM, LPS, END and ENDI.
#include "host/console.h"
#include "host/threads.h"
#include "scu/scu_dsp.h"
#include "scu/scu_dsp_text.h"

namespace {
inline uint32_t sign_extend(uint32_t v, unsigned bits) {
    const uint32_t m = 1u << (bits - 1);
    return (v ^ m) - m;
}
}  // namespace

// MVI imm,dest: bit 25 clear, a 21-bit immediate always moved; bit 25 set, a 19-bit
// immediate moved when the condition in bits 24-19 holds.
void SCU_DSP::mvi(uint32_t code, bool trace) {
    const unsigned dest = (code >> 26) & 0xF;
    const bool conditional = code & (1u << 25);
    const char* name = dsp_text::MVI_DEST[dest];
    bool holds = true;
    uint32_t v;
    const char* cname = nullptr;
    if (conditional) {
        const unsigned c = (code >> 19) & 0x3F;
        if (!condition(c, holds)) name = nullptr;
        cname = dsp_text::condition_name(c);
        v = sign_extend(code & 0x7FFFF, 19);
    } else {
        v = sign_extend(code & 0x1FFFFF, 21);
    }
    if (!name) {
        con.print("invalid code\n");  // printed whatever VSR holds
        advance_pc();
        return;
    }
    if (trace) {
        if (conditional)
            con.print("MVI %05X,[%s],%s\n", code & 0x7FFFF, name, cname);
        else
            con.print("MVI %05X,[%s]\n", code & 0x7FFFF, name);
    }
    if (!holds) {
        advance_pc();
        return;
    }
    switch (dest) {
    case 0: case 1: case 2: case 3:  // MC0-MC3: an 8-bit count, no wrap at 64
        write4(bank_addr(dest), v);
        ct(dest) = uint8_t(ct(dest) + 1);
        break;
    case 4: RX = v; break;
    case 5: P.set_high(v); break;
    case 6: RA = v; break;
    case 7: WA = v; break;
    case 10: LOP = uint16_t(v); break;
    case 12:  // PC: a call; TOP keeps the index of this word
        TOP = PC.load(std::memory_order_relaxed);
        PC.store(uint8_t(v), std::memory_order_relaxed);
        return;
    }
    advance_pc();
}

// JMP target: bits 7-0 reach every word of the 256-word program RAM; bits 25-19 hold
// 0 (always) or 0x40 + a condition.
void SCU_DSP::jmp(uint32_t code, bool trace) {
    const unsigned field = (code >> 19) & 0x7F;
    const uint8_t target = uint8_t(code);
    bool holds = true;
    if (field == 0) {
        if (trace) con.print("JMP %02X\n", unsigned(target));
    } else if ((field & 0x40) && condition(field & 0x3F, holds)) {
        if (trace) con.print("JMP %s,%02X\n", dsp_text::condition_name(field & 0x3F), unsigned(target));
    } else {
        if (trace) con.print("???\n");
        holds = false;
    }
    if (holds)
        PC.store(target, std::memory_order_relaxed);
    else
        advance_pc();
}

// BTM: back to TOP while LOP counts down.
void SCU_DSP::btm(bool trace) {
    if (trace) con.print("BTM\n");
    if (LOP != 0) {
        LOP--;
        PC.store(TOP, std::memory_order_relaxed);
    } else {
        advance_pc();
    }
}

// LPS: the next LOP words, each once, through nested calls. The nesting is bounded.
// Repeated words that reload LOP make the loop endless, so between two words it looks
// at what the thread looks at between two steps, measured from the thread's last look
// before this word: it takes work handed over since, and ends at a host stop made
// since (as the chip stops when the host clears the execute bit), an outer loop with
// the inner one. It also ends when the thread is told to stop or the machine goes
// down. An END among the words clears the execute bit too, but the loop still runs to
// the end of its count.
void SCU_DSP::lps(bool trace) {
    if (trace) con.print("LPS\n");
    advance_pc();
    if (lps_depth >= LPS_DEPTH_MAX) {
        if (!lps_warned.exchange(true))
            con.print("<SCU DSP> LPS nested deeper than %d at %02X: loop skipped\n", LPS_DEPTH_MAX,
                      unsigned(uint8_t(PC.load(std::memory_order_relaxed) - 1)));
        return;
    }
    lps_depth++;
    uint32_t seen = looked_knocks;  // this level's own: every level sees every knock
    while (LOP != 0 && !thread_stopping(ROLE_DSP1)) {
        if (knocks.load(std::memory_order_relaxed) != seen && !lps_goes_on(seen)) [[unlikely]] {
            // Stopped here. An outer loop lowers LOP once more for this LPS word as
            // it returns: raised here, LOP stays as this loop leaves it.
            if (lps_depth > 1) LOP++;
            break;
        }
        decode(read4(uint32_t(PC.load(std::memory_order_relaxed)) * 4));
        LOP--;
    }
    lps_depth--;
}

// Between two words of an LPS loop, once knocks has moved: runs what was handed over,
// and tells whether the loop goes on (no host stop since the thread's last look).
bool SCU_DSP::lps_goes_on(uint32_t& knocks_seen) {
    knocks_seen = knocks.load(std::memory_order_acquire);  // what the knock announced is seen
    if (jobs.pending()) jobs.take();
    return host_stops.load(std::memory_order_acquire) == looked_stops;
}

// END / ENDI: the program stops; ENDI also sets the I flag, END leaves it as it is.
// No interrupt is raised.
void SCU_DSP::end(bool interrupt_flag, bool trace) {
    if (trace) con.print(interrupt_flag ? "ENDI\n" : "END\n");
    advance_pc();
    if (interrupt_flag)
        set_flags(PCP_EX | PCP_I, PCP_I);
    else
        set_flags(PCP_EX, 0);
    notify_state();
}
