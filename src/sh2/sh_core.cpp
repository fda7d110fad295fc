// SH-2 set-up, run loop, step and exception entries.
#include <chrono>
#include <cinttypes>

#include "host/console.h"
#include "host/threads.h"
#include "sh2/sh_ops.h"

SH sh2a, sh2b;

namespace {
// A stop request or a change of the page table reaches a running or waiting processor
// through its control word.
void wake_master() { sh2a.control_changed(); }
void wake_slave() { sh2b.control_changed(); }
}  // namespace

void SH::init(int cpu_type) {
    sh_build_optab();
    for (auto& r : R) r = 0;
    GBR = VBR = MACH = MACL = PR = SR = PC = 0;
    VSR.store(vsr::INTERRUPT_ACCEPT | vsr::DEVICE_TRACE | vsr::BREAK_POINT);
    CN = uint8_t(cpu_type);
    ISR1.store(0);
    ISR2.store(0);
    ISR3.store(0);
    JAD = TUC = 0;
    run_switch.reset();
    BPL[0].store(0);
    BPL[1].store(0);
    for (auto& d : DT) d = 0;
    cycle_time_count.store(0);

    // On-chip modules: every register back to its reset value.
    AMI = nullptr;
    ATS = 0;
    BSC_BCR1 = cpu_type == 1 ? 0x02F0 : 0x82F0;
    BSC_BCR2 = 0x00FC;
    BSC_WCR = 0xAAFF;
    BSC_MCR = 0;
    CACHE_CCR = 0;
    for (auto& b : CACHE_DATA_ARRAY) b = 0;
    for (auto& b : CACHE_ADDR_ARRAY) b = 0;
    INTC_ICR = 0;
    ti0 = ti1 = ti2 = ti3 = ti4 = ti5 = ti6 = ti7 = 0;
    SCI_SMR = SCI_BRR = SCI_SCR = SCI_TDR = SCI_RDR = 0;
    SCI_SSR = 0x84;
    DMAC_SAR0 = DMAC_DAR0 = DMAC_TCR0 = DMAC_CHCR0 = 0;
    DMAC_SAR1 = DMAC_DAR1 = DMAC_TCR1 = DMAC_CHCR1 = 0;
    DMAC_DMAOR = 0;
    DMAC_DRCR0 = DMAC_DRCR1 = 0;
    DIVU_DVSR = DIVU_DVDNT = DIVU_DVCR = DIVU_VCRDIV = DIVU_DVDNTH = DIVU_DVDNTL = 0;
    UBC_BARA = UBC_BAMRA = UBC_BARB = UBC_BAMRB = UBC_BDRB = UBC_BDMRB = 0;
    UBC_BBRA = UBC_BBRB = UBC_BRCR = 0;
    WDT_WTCSR = WDT_WTCNT = WDT_RSTCSR = 0;
    BSC_RTCNT = 0;
    BSC_RTCOR = 0;
    BSC_RTCSR.store(0x80);
    DMAC_VCRDMA0 = DMAC_VCRDMA1 = 0;
    INTC_VCRWDT = INTC_VCRA = INTC_VCRB = INTC_VCRC = INTC_VCRD = 0;
    FRT_TIER = 0;
    FRT_FTCSR.store(0);
    FRT_TCR = FRT_TOCR = 0;
    FRT_FRC = FRT_FICR = FRT_OCRA = FRT_OCRB = 0;
    TLI = 0;
    dma_running = false;
    code = {};
    attention.store(0);
    reset_pending.store(false);
    thread_set_waker(role(), cpu_type == 1 ? wake_master : wake_slave);
    mem.watch_table(cpu_type == 1 ? wake_master : wake_slave);  // drops the running loop's code page

    i_por();
}

// ---- run loop ---------------------------------------------------------------------

void SH::main_loop() {
    jobs.open();
    {
        std::lock_guard<std::mutex> g(loop_lock);
        loop_alive.store(true);
    }
    while (!stop_requested(role())) {
        if (reset_pending.exchange(false)) take_por();  // a stopped processor takes it at once
        if (jobs.pending()) jobs.take();
        if (VSR.load(std::memory_order_acquire) & vsr::CPU_ACTIVE)
            run(UINT64_MAX);
        else
            wait_for_start();
    }
    {
        // A reset handed over as the loop ends is taken here, before i_por can find no
        // loop and take the next one on its own thread.
        std::lock_guard<std::mutex> g(loop_lock);
        loop_alive.store(false);
        if (reset_pending.exchange(false)) take_por();
    }
    jobs.close();
}

// At most 100 ms: the run switch is also polled, for a writer that set it and did not
// call control_changed (a test).
void SH::wait_for_start() {
    std::unique_lock<std::mutex> g(wait_lock);
    wait_cv.wait_for(g, std::chrono::milliseconds(100), [&] {
        return attention.exchange(0) != 0 || (VSR.load(std::memory_order_acquire) & vsr::CPU_ACTIVE) ||
               stop_requested(role());
    });
}

void SH::control_changed() {
    attend();
    { std::lock_guard<std::mutex> g(wait_lock); }  // a waiter is either waiting or sees the word
    wait_cv.notify_all();
}

// A free-running step tests one word: the count is below `free_until`, which is the
// run's bound until anyone raises attention (calls control_changed, raises a request
// or changes the page table). Every writer of the switch word but this loop calls
// control_changed after its write, so the switch word is looked at by the watched
// step alone, which reads it after clearing attention. Set breakpoints add
// a compare of PC with each; requests that are pending but were not accepted add the
// test of the request words, for as long as any is pending. Everything else (a
// counted budget, the traces, a handed-over reset, the stop flag, the run switch) is
// looked at by the watched step. The count is raised before the step, once per step.
uint64_t SH::run(uint64_t max_steps) {
    uint64_t done = 0;
    Look look;
    run_switch.take();
    while (done < max_steps) {
        const bool requests = look.requests;
        done += free_run(look, max_steps - done);
        if (done == max_steps) break;
        if (requests && !look.requests) continue;  // every request taken: on without their test
        look = watched_step(done == 0);
        if (look.what == Watched::stopped) break;
        ++done;
        if (look.what == Watched::stepped_last) break;
    }
    return done;
}

uint64_t SH::free_run(Look& look, uint64_t max) {
    if (look.armed) return look.requests ? free_steps<true, true>(look, max) : free_steps<true, false>(look, max);
    return look.requests ? free_steps<false, true>(look, max) : free_steps<false, false>(look, max);
}

// Steps while nothing needs watching, at most max; returns the steps made. One copy
// per kind, so that the common loop (no breakpoint, no request) keeps only its bound
// and its code page at hand. While requests are pending, each step is preceded
// by their test, as in SH::step; once none is pending the loop returns with
// look.requests clear.
template <bool Armed, bool Requests>
uint64_t SH::free_steps(Look& look, uint64_t max) {
    if (!look.free) return 0;
    const uint32_t bp0 = look.bp0, bp1 = look.bp1;
    const uint64_t first = free_begin(max);
    if (first == NOT_FREE) return 0;
    uint64_t count = first;
    SH_CODE_PAGE page;  // as `code`
    for (;;) {
        if (count >= free_until.load(std::memory_order_acquire)) break;
        if (Armed && (PC == bp0 || PC == bp1)) break;
        if (Requests && !requests_pending()) {
            look.requests = false;
            break;
        }
        cycle_time_count.store(int64_t(++count), std::memory_order_relaxed);
        const size_t index = fetch_index(page);
        // Pending as tested above: only this thread clears request bits.
        if (Requests && !(VSR.load(std::memory_order_relaxed) & vsr::DELAY_SLOT) && interrupt()) continue;
        sh_run(*this, index);
    }
    code = {};  // the page table may change once the loop has ended
    return count - first;
}

// Stores the free-running loop's bound and gives the count it starts from, or NOT_FREE
// when attention was raised before the bound was stored (the bound replaced its 0).
[[gnu::noinline]] uint64_t SH::free_begin(uint64_t max) {
    const uint64_t first = uint64_t(cycle_time_count.load(std::memory_order_relaxed));
    free_until.store(max < UINT64_MAX - first ? first + max : UINT64_MAX);
    return attention.load() ? NOT_FREE : first;
}

// The page of PC when its bytes are host memory: a mapped page, or the boot ROM, whose
// bytes rd16 reads directly as well.
SH_CODE_PAGE SH::code_page() const {
    const uint32_t pc = PC;
    if (const uint8_t* p = mem.page(pc)) return {pc & 0xFFFF0000u, p};
    if (in_boot_rom(pc)) return {pc & 0xFFFF0000u, ipl.mem + (pc & 0x70000u)};
    return {};
}

// Kept out of the loop: the rare fetch that no code page serves.
[[gnu::noinline]] size_t SH::fetch_outside() { return sh_table_index(fetch(PC)); }

// One step with everything rare looked at. from_stop: the first step of a run, which
// does not break at its own address (else `g` could never leave a breakpoint); a start
// written since the run took its budget begins a new run here. Sets `free` when the
// next steps need no watching but the breakpoints. The switch word is read after
// attention is cleared: a writer that changed it and raised attention before is seen
// now, one that raises it after stops the free steps.
SH::Look SH::watched_step(bool from_stop) {
    if (attention.load(std::memory_order_relaxed)) attention.exchange(0, std::memory_order_acquire);
    if (jobs.pending()) [[unlikely]] jobs.take();  // before the switch word: it may be one
    if (run_switch.renewed()) [[unlikely]] {
        run_switch.take();
        from_stop = true;
    }
    const uint16_t vsr = VSR.load(std::memory_order_acquire);
    if (stop_requested(role())) return {Watched::stopped};
    if (reset_pending.load(std::memory_order_relaxed) && reset_pending.exchange(false)) take_por();
    if (!(vsr & vsr::CPU_ACTIVE)) return {Watched::stopped};  // switched off by another thread

    const uint32_t budget = run_switch.left();
    if (budget == 0) {  // started with nothing to run
        if (run_switch.end()) return {Watched::stopped};
        return watched_step(true);  // a start meanwhile: everything looked at again
    }
    const uint32_t b0 = BPL[0].load(std::memory_order_relaxed), b1 = BPL[1].load(std::memory_order_relaxed);
    const bool armed = (vsr & vsr::BREAK_POINT) && (b0 | b1);
    if (armed && !from_stop && ((b0 && PC == b0) || (b1 && PC == b1))) {
        // Once the run switch is clear the registers are another thread's to read and
        // write: nothing of them is touched after it.
        const uint32_t at = PC;
        if (!run_switch.halt()) return watched_step(true);  // a start meanwhile runs from here
        con.print("%s>Break=%08" PRIX32 "\n", CN == 1 ? "SH2A" : "SH2B", at);
        return {Watched::stopped};
    }

    const bool code = vsr & vsr::DISP_CODE, dump = vsr & vsr::DISP_REGISTERS;
    cycle_time_count.store(cycle_time_count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    if (code || dump)
        traced_step(code, dump);
    else
        step();
    if (budget == TTC_FREE) {
        if (code || dump) return {Watched::stepped};
        return {Watched::stepped, true, armed, requests_pending(), b0, b1};
    }
    // The step is counted against the budget it ran under. A start written meanwhile
    // is not: it is taken whole before the next step. The last step lowers the budget
    // to 0 and clears the run switch as one change.
    return {run_switch.count_down() ? Watched::stepped_last : Watched::stepped};
}

// A step with the listing line of its instruction before it (a delayed branch shows
// its slot's line too, as one step runs both) and the register dump after it. A step
// that accepts a request runs no instruction and lists none.
void SH::traced_step(bool code, bool dump) {
    const uint16_t word = fetch(PC);
    if (!takes_request()) {
        if (code) {
            disasm_at(PC, word);
            if (sh_op(word).delayed) disasm_at(PC + 2, fetch(PC + 2));
        }
        exec(word);
    }
    if (dump) stat();
}

// ---- one step -------------------------------------------------------------------------

// Before each instruction that is not in a delay slot: a pending request is accepted
// instead of it.
inline bool SH::takes_request() {
    if (requests_pending()) [[unlikely]] {
        return !(VSR.load(std::memory_order_relaxed) & vsr::DELAY_SLOT) && interrupt();
    }
    return false;
}

void SH::decode(uint16_t code) {
    if (takes_request()) return;
    exec(code);
}

void SH::exec(uint16_t code) {
    sh_run(*this, sh_table_index(code));  // a delayed branch's entry runs its slot as well
}

// A delayed branch whose slot holds another (at PC, its index slot_index). A branch in a
// slot works out its own target and has its own slot run by the next turn of the loop
// below: the same result as nesting one call per branch (every slot runs, each
// branch's target replaces the last, control goes to the innermost target), at any
// depth, without growing the host stack.
[[gnu::noinline]] void SH::slot_chain(uint32_t slot_index) {
    uint32_t index = slot_index;
    for (uint32_t chain = 1;; ++chain) {
        sh_rows[sh_optab[index].row].fn(*this, SH_CODE{index});  // its target alone
        // A run of branch codes through the whole address space would never end.
        if ((chain & 0xFFFF) == 0 && stop_requested(role())) break;
        PC += 2;
        index = sh_table_index(fetch(PC));
        if (!sh_optab[index].delayed) {
            sh_run(*this, index);
            break;
        }
    }
    PC = JAD;
}

// ---- exception entries -------------------------------------------------------------

void SH::i_por() {
    std::unique_lock<std::mutex> g(loop_lock);
    if (loop_alive.load()) {
        reset_pending.store(true);
        g.unlock();
        control_changed();
        return;
    }
    take_por();  // no loop, and none begins until it is done
}

void SH::take_por() { reset_from(0); }
void SH::i_mr() { reset_from(8); }

// PC and R15 from the longs at bus addresses `vectors` and `vectors` + 4; VBR 0, the
// interrupt mask 15 and every flag clear.
void SH::reset_from(uint32_t vectors) {
    PC = mem.read4ba(CN, vectors);
    R[15] = mem.read4ba(CN, vectors + 4);
    VBR = 0;
    SR = sh_sr::IMASK;
}

// Saved PC at the new R15, SR above it; the vector read through the bus as this
// processor reads it, as TRAPA and the interrupts do: with VBR 0 the table is the boot
// ROM's, which no page of the table holds.
void SH::vectored_entry(uint32_t saved_pc, uint32_t offset) {
    R[15] -= 8;
    wr32(R[15], saved_pc);
    wr32(R[15] + 4, SR);
    PC = rd32(VBR + offset);
}

void SH::i_gic() { vectored_entry(PC, 0x10); }
void SH::i_sic() { vectored_entry(PC - 2, 0x18); }
void SH::i_cae() { vectored_entry(PC + 2, 0x24); }
void SH::i_dae() { vectored_entry(PC + 2, 0x28); }

