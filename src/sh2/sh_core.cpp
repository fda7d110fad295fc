// SH-2 set-up, run loop, step and exception entries.
#include "host/threads.h"
#include "sh2/sh_ops.h"

SH sh2a, sh2b;

namespace {
constexpr uint16_t VSR_ACTIVE = 0x4000, VSR_SLOT = 0x8000;
}

void SH::init(int cpu_type) {
    sh_build_optab();
    for (auto& r : R) r = 0;
    GBR = VBR = MACH = MACL = PR = SR = PC = 0;
    VSR.store(0x0290);
    CN = uint8_t(cpu_type);
    ISR1.store(0);
    ISR2.store(0);
    ISR3.store(0);
    monitor_entries.store(0);
    JAD = TTC = TUC = 0;
    BPL[0] = BPL[1] = 0;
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

    i_por();
}

// ---- run loop ---------------------------------------------------------------------

void SH::main_loop() {
    const int role = CN == 1 ? ROLE_SH2A : ROLE_SH2B;
    while (!stop_requested(role)) {
        if (!(VSR.load(std::memory_order_relaxed) & VSR_ACTIVE)) {
            thread_pause(role, 100);
            continue;
        }
        run(UINT64_MAX);
    }
}

// One step per test of the run switch and the stop flag. The count is raised before
// the step, once per step. The run switch is only read here, never cleared, so a
// start made by another thread is never lost.
uint64_t SH::run(uint64_t max_steps) {
    const int role = CN == 1 ? ROLE_SH2A : ROLE_SH2B;
    int64_t count = cycle_time_count.load(std::memory_order_relaxed);
    uint64_t done = 0;
    while (done < max_steps && (VSR.load(std::memory_order_relaxed) & VSR_ACTIVE) &&
           !stop_requested(role)) {
        cycle_time_count.store(++count, std::memory_order_relaxed);
        step();
        ++done;
    }
    return done;
}

// ---- one step -------------------------------------------------------------------------

void SH::decode(uint16_t code) {
    if ((ISR1.load(std::memory_order_relaxed) | ISR2.load(std::memory_order_relaxed) |
         ISR3.load(std::memory_order_relaxed)) != 0) [[unlikely]] {
        if (!(VSR.load(std::memory_order_relaxed) & VSR_SLOT) && interrupt()) return;
    }
    exec(code);
}

void SH::exec(uint16_t code) {
    const SH_OP& op = sh_optab[code];
    op.fn(*this, op);
    if (op.delayed) delay_slot();
}

// The slot of the delayed branch at PC, whose target is in JAD. A branch in a slot
// works out its own target and runs its own slot in turn: the loop below gives the
// same result as nesting one call per branch (every slot runs, each branch's target
// replaces the last, control goes to the innermost target), at any depth, without
// growing the host stack. No request is accepted inside the chain: acceptance is
// looked at only at the start of a step, so the slot needs no flag of its own (VSR
// bit 15 is not raised here; an atomic update of VSR around every slot would cost
// the interpreter a third of its speed, and only another thread could see it).
void SH::delay_slot() {
    const int role = CN == 1 ? ROLE_SH2A : ROLE_SH2B;
    for (uint32_t chain = 1;; ++chain) {
        PC += 2;
        const SH_OP& op = sh_optab[fetch(PC)];
        op.fn(*this, op);
        if (!op.delayed) break;
        // A run of branch codes through the whole address space would never end.
        if ((chain & 0xFFFF) == 0 && stop_requested(role)) break;
    }
    PC = JAD;
}

// ---- exception entries -------------------------------------------------------------

void SH::i_por() {
    PC = mem.read4ba(CN, 0);
    R[15] = mem.read4ba(CN, 4);
    VBR = 0;
    SR = 0xF0;
}

void SH::i_mr() {
    PC = mem.read4ba(CN, 8);
    R[15] = mem.read4ba(CN, 12);
    VBR = 0;
    SR = 0xF0;
}

// Stack frame through the page table alone: saved PC at the new R15, SR above it.
void SH::vectored_entry(uint32_t saved_pc, uint32_t offset) {
    R[15] -= 8;
    mem.write4b(R[15], saved_pc);
    mem.write4b(R[15] + 4, SR);
    PC = mem.read4b(VBR + offset);
}

void SH::i_gic() { vectored_entry(PC, 0x10); }
void SH::i_sic() { vectored_entry(PC - 2, 0x18); }
void SH::i_cae() { vectored_entry(PC + 2, 0x24); }
void SH::i_dae() { vectored_entry(PC + 2, 0x28); }

void SH::take_monitor_entries() {
    const uint32_t e = monitor_entries.exchange(0);
    if (e & MER_GIC) i_gic();
    if (e & MER_SIC) i_sic();
    if (e & MER_CAE) i_cae();
    if (e & MER_DAE) i_dae();
}
