// The 68000's run loop, its reset, NMI and exception entries, and the register dump.
#include "m68k/mc68k.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

#include "host/console.h"
#include "host/profile.h"
#include "host/threads.h"
#include "m68k/mc68k_core.h"
#include "m68k/mc68k_decode.h"

using namespace mc68k;
namespace sr = mc68k_sr;

MC68K m68k;

// ---- sound RAM ------------------------------------------------------------------------

SoundRam mc68k::ram;

void mc68k::take_sound_ram() {
    ram.base = sound_ram();
    for (unsigned s = 0; s < SIZE_COUNT; ++s) ram.below[s] = ram.base ? RAM_SIZE - bytes(Size(s)) + 1 : 0;
}

// An address outside the block as it stands: the window's mirrors of sound RAM, then
// the bus.
template <Size S> uint32_t mc68k::rd_window(uint32_t a) {
    a &= WINDOW;
    if (in_ram<S>(a)) return load<S>(a);
    if constexpr (S == Size::Byte) return mem.read1(CPU_NUMBER, a + BUS_BASE);
    else if constexpr (S == Size::Word) return mem.read2ba(CPU_NUMBER, a + BUS_BASE);
    else return mem.read4ba(CPU_NUMBER, a + BUS_BASE);
}

template <Size S> void mc68k::wr_window(uint32_t a, uint32_t v) {
    a &= WINDOW;
    if (in_ram<S>(a)) return store<S>(a, v);
    if constexpr (S == Size::Byte) mem.write1(CPU_NUMBER, a + BUS_BASE, uint8_t(v));
    else if constexpr (S == Size::Word) mem.write2ba(CPU_NUMBER, a + BUS_BASE, uint16_t(v));
    else mem.write4ba(CPU_NUMBER, a + BUS_BASE, v);
}

template uint32_t mc68k::rd_window<Size::Byte>(uint32_t);
template uint32_t mc68k::rd_window<Size::Word>(uint32_t);
template uint32_t mc68k::rd_window<Size::Long>(uint32_t);
template void mc68k::wr_window<Size::Byte>(uint32_t, uint32_t);
template void mc68k::wr_window<Size::Word>(uint32_t, uint32_t);
template void mc68k::wr_window<Size::Long>(uint32_t, uint32_t);

void MC68K::init() {
    build_decode_table();
    for (auto& d : D) d = 0;
    for (auto& a : A) a = 0;
    USP = SSP = PC = 0;
    SR = 0;
    ISR1.store(0);
    attention.store(0);
    ICR = 0;
    run_switch.reset();
    illegal_end = false;
    TUC = 0;
    TSR = 0;
    BPL[0].store(0);
    BPL[1].store(0);
    vsr_snap = 0;
    reset_pending.store(false);
    thread_set_waker(ROLE_MC68K, [] { m68k.control_changed(); });  // a stop request is looked at at once

    VSR.store(VSR_DEFAULT);
    IDS = profile_get_int("system", "interrupt_delay_step", 256, szInifilePath);
    SR |= sr::S;
    i_rst();
}

// ---- reset ---------------------------------------------------------------------------

void MC68K::i_rst() {
    // While the loop lives, the reset is handed to the 68000's own thread, which takes
    // it before its next instruction (a waiting loop at once); registers are never
    // changed under its feet. Taking it leaves the run switch alone: the switch belongs
    // to whoever gave the command. Sound on sets it after this call, and a sound off
    // that follows at once clears it for good, whenever the loop gets to the reset.
    std::unique_lock<std::mutex> g(loop_lock);
    if (loop_alive.load()) {
        if (std::this_thread::get_id() == loop_thread.load()) {
            take_reset();
            return;
        }
        reset_pending.store(true);
        g.unlock();
        control_changed();  // a waiting loop wakes for it
        return;             // a loop that ends meanwhile takes it on its way out
    }
    // No loop (the machine build, a CPU driven on the caller's own thread): the whole
    // entry here, the run switch off while the vectors are read and on again after.
    // No loop begins while the registers are written.
    VSR.fetch_and(uint16_t(~vsr::CPU_ACTIVE));
    take_reset();
    g.unlock();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    VSR.fetch_or(vsr::CPU_ACTIVE);
}

// The registers of a reset: PC and the stack pointer from the first two vectors.
void MC68K::take_reset() {
    if (VSR.load() & vsr::DISP_CODE) con.print("MC68K Reset\n");
    PC = mem.read4ba(CPU_NUMBER, bus_address(4));
    A[7] = mem.read4ba(CPU_NUMBER, bus_address(0));
}

// ---- one instruction -------------------------------------------------------------------

void MC68K::decode(uint16_t code) {
    take_sound_ram();
    vsr_snap = VSR.load(std::memory_order_relaxed);
    decode_step(code);
}

// Before every instruction: the delay count, then a pending NMI; the trace line; the
// handler. The NMI itself is the cold path.
inline void MC68K::decode_step(uint16_t code) {
    if (ICR != 0) [[unlikely]] {
        --ICR;
    } else if ((vsr_snap & vsr::INTERRUPT_ACCEPT) && (ISR1.load(std::memory_order_relaxed) & mc68k_isr1::NMI))
        [[unlikely]] {
        take_nmi();
        return;
    }
    if (vsr_snap & vsr::DISP_CODE) [[unlikely]] trace_step(*this, code);
    word_handlers[code](*this, code);
}

// The same test as a call of its own: it reads the switch word itself, since no step
// has taken a snapshot of it for this call.
uint8_t MC68K::interrupt() {
    take_sound_ram();
    vsr_snap = VSR.load(std::memory_order_relaxed);
    if (ICR != 0) {
        --ICR;
        return 0;
    }
    if (!(vsr_snap & vsr::INTERRUPT_ACCEPT)) return 0;
    if (!(ISR1.load(std::memory_order_relaxed) & mc68k_isr1::NMI)) return 0;
    take_nmi();
    return 0xFF;
}

void MC68K::request_nmi() {
    ISR1.fetch_or(mc68k_isr1::NMI);
    attention.fetch_or(LOOK);
}

void MC68K::take_nmi() {
    if (vsr_snap & vsr::DEVICE_TRACE) con.print("Non Maskable Interrupt\n");
    exception(vectors::NMI, PC);
    SR |= sr::IMASK;
    ISR1.fetch_and(~mc68k_isr1::NMI);
    ICR = IDS;
}

// ---- run loop ------------------------------------------------------------------------

void MC68K::main_loop() {
    jobs.open();
    {
        std::lock_guard<std::mutex> g(loop_lock);
        loop_thread.store(std::this_thread::get_id());
        loop_alive.store(true);
    }
    while (!stop_requested(ROLE_MC68K)) {
        if (reset_pending.exchange(false)) take_reset();
        if (jobs.pending()) jobs.take();
        if (!(VSR.load() & vsr::CPU_ACTIVE)) {
            wait_for_start();
            continue;
        }
        if (!run()) break;
    }
    {
        // A reset handed over as the loop ends is taken here, before i_rst can find no
        // loop and take the next one on its own thread.
        std::lock_guard<std::mutex> g(loop_lock);
        loop_alive.store(false);
        if (reset_pending.exchange(false)) take_reset();
    }
    jobs.close();
}

// At most 100 ms: the run switch is also polled, for a writer that set it and did not
// call control_changed (a test).
void MC68K::wait_for_start() {
    std::unique_lock<std::mutex> g(wait_lock);
    wait_cv.wait_for(g, std::chrono::milliseconds(100), [&] {
        return attention.exchange(0) != 0 || (VSR.load() & vsr::CPU_ACTIVE) || stop_requested(ROLE_MC68K);
    });
}

void MC68K::control_changed() {
    attention.fetch_or(LOOK);
    { std::lock_guard<std::mutex> g(wait_lock); }  // a waiter is either waiting or sees the word
    wait_cv.notify_all();
}

// The count is kept in a register while it runs and written out every few steps and
// at its end, while the run's order stands (bus/run_switch.h). A start written by
// another thread (the monitor's t, g and p, i_gic, the SMPC) is a new order: the run
// ends and the new budget is taken whole, the steps already made belonging to the run
// before. TTC_FREE is not a count: it stays as it is until another order replaces it.
class MC68K::Budget {
public:
    // Also the length of a run of free steps (less the watched step before them): every
    // request that matters raises the attention word, so a longer run delays nothing.
    static constexpr uint32_t PUBLISH_EVERY = 1024;

    explicit Budget(MC68K& c) : c_(c) { renew(); }
    // The budget of the latest order, taken whole.
    void renew() {
        take(c_.run_switch.take());
        c_.illegal_end = false;
        since_ = 0;
    }
    uint32_t left() const { return local_; }
    bool counted() const { return down_; }

    // After `steps` steps, at least one.
    void after(uint32_t steps) {
        if (c_.run_switch.renewed()) return renew();
        if (c_.illegal_end) [[unlikely]] {
            // The step's illegal code gave the run a budget of one, which that step pays.
            c_.illegal_end = false;
            take(0);
            return publish();
        }
        local_ -= steps * down_;
        since_ += steps;
        if (since_ >= PUBLISH_EVERY || local_ == 0) publish();
    }
    void publish() {
        since_ = 0;
        if (local_ == TTC_FREE) return;  // nothing counted
        if (!c_.run_switch.set(local_)) renew();  // a later order: its budget instead
    }

private:
    void take(uint32_t count) {
        local_ = count;
        down_ = count != TTC_FREE && count != 0;
    }
    MC68K& c_;
    uint32_t local_ = 0;
    uint32_t down_ = 0;  // what a step takes off the count: 0 for TTC_FREE (and for 0)
    uint32_t since_ = 0;
};

// A run alternates one watched step, which looks at everything rare exactly as every
// step once did, with free steps, which run while nothing needs looking at: the
// switch word as the watched step found it, no trace or dump, nobody raising the
// attention word, the budget not yet reached and, with breakpoints set, PC on none of
// them. A request that changes what the loop keeps in hand (an NMI, a reset, a changed
// budget, switch word or breakpoint, a stop) raises the attention word, so it is taken
// at the same step as it would be by a watched step. Words written by hand without it
// (a test) are seen at the next watched step, at most FREE_RUN steps later.
bool MC68K::run(uint64_t* steps) {
    constexpr uint32_t FREE_RUN = Budget::PUBLISH_EVERY - 1;
    Budget budget(*this);
    uint64_t made = 0;
    const auto ends = [&](bool result) {
        if (steps) *steps = made;
        return result;
    };
    take_sound_ram();
    for (;;) {
        while (budget.left() != 0) {
            uint16_t vsr = 0;
            const Watched w = watched_step(budget, vsr);
            if (w == Watched::stopped) return ends(false);
            if (w == Watched::ended) return ends(true);
            if (w == Watched::looked) continue;
            ++made;
            if (vsr & (vsr::DISP_CODE | vsr::DISP_REGISTERS)) continue;
            uint32_t n = budget.counted() ? std::min(budget.left(), FREE_RUN) : FREE_RUN;
            // A pending NMI that could be taken is taken by a watched step once ICR runs out.
            if ((vsr & vsr::INTERRUPT_ACCEPT) && (ISR1.load(std::memory_order_relaxed) & mc68k_isr1::NMI))
                n = std::min(n, ICR);
            if (n == 0 || !ram.base) continue;
            const uint32_t b0 = BPL[0].load(std::memory_order_relaxed), b1 = BPL[1].load(std::memory_order_relaxed);
            const uint32_t done =
                (vsr & vsr::BREAK_POINT) && (b0 | b1) ? free_steps<true>(n, b0, b1) : free_steps<false>(n, 0, 0);
            if (done == 0) continue;
            made += done;
            ICR -= std::min(ICR, done);
            budget.after(done);
        }
        // The budget ran out and 0 is written out. The run switch is cleared unless a
        // later order came meanwhile (a start, an activity toggle): that one is run.
        if (run_switch.end()) return ends(true);
        budget.renew();
    }
}

// One step with everything rare looked at, in the order the loop has always taken
// them; gives the switch word it ran under. A reset is taken before work handed over,
// so that work sees what was sent before it; a new order after both, with a second look
// at the reset, since whoever sends a reset with a start stores the reset first.
MC68K::Watched MC68K::watched_step(Budget& budget, uint16_t& vsr) {
    if (attention.load(std::memory_order_relaxed)) attention.exchange(0, std::memory_order_acquire);
    if (stop_requested(ROLE_MC68K)) [[unlikely]] {
        budget.publish();
        return Watched::stopped;
    }
    if (reset_pending.load(std::memory_order_relaxed) && reset_pending.exchange(false)) take_reset();
    if (jobs.pending()) [[unlikely]] jobs.take();  // before the switch word: it may be one
    if (run_switch.renewed()) [[unlikely]] {
        budget.renew();
        if (reset_pending.exchange(false)) take_reset();
        if (budget.left() == 0) return Watched::looked;
    }
    vsr = VSR.load(std::memory_order_acquire);
    if (!(vsr & vsr::CPU_ACTIVE)) [[unlikely]] {
        // Switched off by another thread (the SMPC's sound off, the monitor): the run
        // ends here, the registers and the budget as they stand.
        budget.publish();
        return Watched::ended;
    }
    if (vsr & vsr::BREAK_POINT) {
        const uint32_t b0 = BPL[0].load(std::memory_order_relaxed), b1 = BPL[1].load(std::memory_order_relaxed);
        if ((b0 && PC == b0) || (b1 && PC == b1)) {
            const uint32_t at = PC;  // the registers are the monitor's once the switch is clear
            if (!run_switch.halt()) return Watched::looked;  // a start meanwhile: taken at the next look
            con.print("M68K>Break=%08X\n", at);
            return Watched::ended;
        }
    }
    vsr_snap = vsr;
    decode_step(rd16(PC));
    if (vsr & vsr::DISP_REGISTERS) [[unlikely]] stat();
    budget.after(1);
    return Watched::ran;
}

// At most max steps while nothing needs looking at, under the switch word of the
// watched step before them (vsr_snap; whoever changes the word raises the attention
// word); gives the steps made. The opcode comes straight from sound RAM (mapped) when
// it lies there, and the handler straight from the word; ICR is settled by the caller.
// With breakpoints set (Armed), PC on either slot ends them: the watched step decides,
// a free slot (0) included.
template <bool Armed>
uint32_t MC68K::free_steps(uint32_t max, uint32_t bp0, uint32_t bp1) {
    const uint8_t* const code = ram.base;
    Handler* const handler = word_handlers;
    // One step, or false (nothing done) when something needs looking at first.
    const auto step = [&]() [[gnu::always_inline]] {
        if (attention.load(std::memory_order_relaxed) != 0 || (Armed && (PC == bp0 || PC == bp1))) [[unlikely]]
            return false;
        const uint32_t pc = PC;
        uint32_t op;
        if (pc <= RAM_SIZE - 2) [[likely]] {
            uint16_t w;
            std::memcpy(&w, code + pc, 2);
            op = __builtin_bswap16(w);
        } else {
            op = rd16(pc);
        }
        handler[op](*this, op);
        return true;
    };
    // Two steps a turn, so that the count is kept once for both.
    const uint32_t even = max & ~1u;
    for (uint32_t pairs = max / 2; pairs != 0; --pairs) {
        if (!step()) return even - 2 * pairs;
        if (!step()) return even - 2 * pairs + 1;
    }
    if (max % 2 != 0 && !step()) return max - 1;
    return max;
}

// ---- exceptions ---------------------------------------------------------------------

void MC68K::exception(unsigned vector, uint32_t return_address) {
    uint16_t old = SR;
    if (!(SR & sr::S)) {
        USP = A[7];
        A[7] = SSP;
    }
    push32(*this, return_address);
    A[7] -= 2;
    wr<Size::Word>(A[7], old);
    SR |= sr::S;
    PC = rd32(4 * vector);
}

void MC68K::set_sr(uint16_t value) {
    TSR = SR;
    SR = value;
    if ((TSR ^ SR) & sr::S) {
        if (SR & sr::S) {
            USP = A[7];
            A[7] = SSP;
        } else {
            SSP = A[7];
            A[7] = USP;
        }
    }
}

namespace {
void gic_line(const MC68K& c) {
    con.print("%04X                     ", unsigned(mem.read2ba(CPU_NUMBER, bus_address(c.PC))));
    con.print("General Invalid Code\n");
}
}  // namespace

// The monitor's entry, made on the 68000's thread between two steps: a budget of one,
// a new order, so that a running 68000 makes one more step and stops.
void MC68K::i_gic() {
    if (VSR.load() & vsr::DISP_CODE) gic_line(*this);
    run_switch.budget(1);
    PC += 2;
}

// The handler of every word without one: the step that runs it is the run's last.
// Its budget of one belongs to the run it ends; a start written since that run took
// its budget stands.
void mc68k::illegal(MC68K& c, uint32_t) {
    if (c.vsr_snap & vsr::DISP_CODE) gic_line(c);
    if (c.run_switch.set(1)) c.illegal_end = true;
    c.PC += 2;
    c.attention.fetch_or(MC68K::LOOK);
}

void MC68K::i_chk() {
    if (VSR.load() & vsr::DISP_CODE) con.print("CHK interrupt\n");
    exception(vectors::CHK, PC);
}

void MC68K::i_ae() {
    if (VSR.load() & vsr::DISP_CODE) con.print("Cpu Address Error\n");
}

// ---- register dump --------------------------------------------------------------------

void MC68K::stat() {
    con.print("D0  =%08X D1  =%08X D2  =%08X D3  =%08X PC  =%08X\n", D[0], D[1], D[2], D[3], PC);
    con.print("D4  =%08X D5  =%08X D6  =%08X D7  =%08X\n", D[4], D[5], D[6], D[7]);
    con.print("A0  =%08X A1  =%08X A2  =%08X A3  =%08X SSP =%08X\n", A[0], A[1], A[2], A[3], SSP);
    con.print("A4  =%08X A5  =%08X A6  =%08X A7  =%08X USP =%08X\n", A[4], A[5], A[6], A[7], USP);
    con.print("          T S  <I>   XNZVC\nSR  =");
    uint16_t sr = SR;
    con.print("%04X ", unsigned(sr));
    for (int b = 15; b >= 0; --b) con.print("%s", (sr >> b) & 1 ? "1" : "0");
    con.print("                              VSR =%04X\n", unsigned(VSR.load()));
}
