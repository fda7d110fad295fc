// One SH-2 processor: programmer-visible registers, the control words through which
// the rest of the machine drives it, and the register file of its on-chip modules.
// `sh2a` is the master (CPU number 1), `sh2b` the slave (CPU number 2).
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>

#include "bus/ipl.h"
#include "bus/memory.h"
#include "bus/run_switch.h"
#include "bus/switch_word.h"
#include "host/hand_over.h"
#include "host/threads.h"
#include "sh2/sh_bits.h"

// An atomic word alone on its 64-byte cache line: the fields before and after it are
// on other lines, so another thread writing them never takes this line away from the
// thread that writes the word, and the reverse.
template <class T>
struct alignas(64) OwnLine : std::atomic<T> {
    using std::atomic<T>::atomic;
    using std::atomic<T>::operator=;
};
static_assert(sizeof(OwnLine<int64_t>) == 64 && alignof(OwnLine<int64_t>) == 64);

// The page of the code being run, kept while the free-running loop runs (between its
// fetches and those of the delay slots): its bus address and the host address of its
// first byte. NONE: no page (no 32-bit address lies within it). The loop ends whenever
// the page table changes and drops the page when it ends; the bytes are read at every
// fetch, so code that rewrites itself is run as written.
struct SH_CODE_PAGE {
    static constexpr uint64_t NONE = uint64_t(1) << 32;
    uint64_t base = NONE;
    const uint8_t* host = nullptr;
};

class SH {
public:
    // ---- on-chip modules, first block -----------------------------------
    uint8_t* AMI = nullptr;   // first byte of the last long stored into a cache array
    uint16_t ATS = 0;         // index of that long within its array
    uint16_t BSC_BCR1 = 0, BSC_BCR2 = 0, BSC_WCR = 0, BSC_MCR = 0;
    uint8_t CACHE_CCR = 0;
    uint8_t CACHE_DATA_ARRAY[4096] = {};
    uint8_t CACHE_ADDR_ARRAY[4096] = {};
    uint16_t INTC_ICR = 0;
    uint8_t ti0 = 0, ti1 = 0, ti2 = 0, ti3 = 0, ti4 = 0, ti5 = 0, ti6 = 0, ti7 = 0;
    uint8_t SCI_SMR = 0, SCI_BRR = 0, SCI_SCR = 0, SCI_TDR = 0, SCI_SSR = 0, SCI_RDR = 0;
    uint32_t DMAC_SAR0 = 0, DMAC_DAR0 = 0, DMAC_TCR0 = 0, DMAC_CHCR0 = 0;
    uint32_t DMAC_SAR1 = 0, DMAC_DAR1 = 0, DMAC_TCR1 = 0, DMAC_CHCR1 = 0;
    uint32_t DMAC_DMAOR = 0;
    uint8_t DMAC_DRCR0 = 0, DMAC_DRCR1 = 0;
    uint32_t DIVU_DVSR = 0, DIVU_DVDNT = 0, DIVU_DVCR = 0, DIVU_VCRDIV = 0, DIVU_DVDNTH = 0,
             DIVU_DVDNTL = 0;
    uint32_t UBC_BARA = 0, UBC_BAMRA = 0, UBC_BARB = 0, UBC_BAMRB = 0, UBC_BDRB = 0, UBC_BDMRB = 0;
    uint16_t UBC_BBRA = 0, UBC_BBRB = 0, UBC_BRCR = 0;
    uint8_t WDT_WTCSR = 0, WDT_WTCNT = 0, WDT_RSTCSR = 0;

    // ---- processor ----------------------------------------------------------
    uint32_t R[16] = {};
    uint32_t GBR = 0, VBR = 0, MACH = 0, MACL = 0, PR = 0, SR = 0, PC = 0;
    // Switch word (bus/switch_word.h): the dump layout, the monitor's switches, the run
    // switch vsr::CPU_ACTIVE and vsr::DELAY_SLOT.
    std::atomic<uint16_t> VSR{0};
    uint32_t JAD = 0;  // target of the delayed branch whose slot is executing
    // Pending interrupt requests. A source raises its bits with raise_isr1/2/3, so that
    // the running loop looks at them before its next step; acceptance clears them.
    std::atomic<uint32_t> ISR1{0}, ISR2{0}, ISR3{0};
    void raise_isr1(uint32_t bits) { raise(ISR1, bits); }
    void raise_isr2(uint32_t bits) { raise(ISR2, bits); }
    void raise_isr3(uint32_t bits) { raise(ISR3, bits); }
    // Step budget (written by the monitor and the SMPC): each step lowers it and the
    // processor stops when it reaches 0; TTC_FREE is never lowered. Written together
    // with the run switch through run_switch.
    std::atomic<uint32_t> TTC{0};
    static constexpr uint32_t TTC_FREE = 0xFFFFFFFF;
    uint32_t TUC = 0;       // next address of the monitor's disassembly
    std::atomic<uint32_t> BPL[2] = {};  // breakpoint addresses (0 = free)
    uint32_t DT[24] = {};
    uint8_t CN = 0;         // CPU number, 1 or 2
    int role() const { return CN == 1 ? ROLE_SH2A : ROLE_SH2B; }  // the thread that runs it
    // Steps the run loop has started; written by this processor's thread only, at every
    // step, and read by the time base, which writes the on-chip timer fields after it.
    OwnLine<int64_t> cycle_time_count{0};

    // ---- on-chip modules, second block ----------------------------------
    // Refresh counter and timer: counted and flagged by the time base as well.
    uint8_t BSC_RTCNT = 0, BSC_RTCOR = 0;
    std::atomic<uint8_t> BSC_RTCSR{0};
    uint32_t DMAC_VCRDMA0 = 0, DMAC_VCRDMA1 = 0;
    uint16_t INTC_VCRWDT = 0, INTC_VCRA = 0, INTC_VCRB = 0, INTC_VCRC = 0, INTC_VCRD = 0;
    uint8_t FRT_TIER = 0;
    std::atomic<uint8_t> FRT_FTCSR{0};
    uint8_t FRT_TCR = 0, FRT_TOCR = 0;
    uint16_t FRT_FRC = 0, FRT_FICR = 0, FRT_OCRA = 0, FRT_OCRB = 0;
    int64_t TLI = 0;  // 64-bit dividend of the last DVDNTL write

    // ---- set-up, run loop, exception entries ----------------------------------
    void init(int cpu_type);
    void main_loop();
    // Power-on reset. While the run loop lives it is handed to the processor's own
    // thread, which takes it before its next instruction (at once when stopped); a
    // loop that ends takes what is pending before it is gone, and only then do callers
    // take it themselves.
    void i_por();
    void i_mr();
    void i_gic();
    void i_sic();
    void i_cae();
    void i_dae();
    // Runs work on this processor's own thread and returns once it has run: before the
    // next step of a running loop, at once in a waiting one, on the calling thread when
    // no loop lives. How another thread writes a register or makes an exception entry.
    template <class Work>
    void hand_over(Work&& work) {
        jobs.run(work, [this] { control_changed(); });
    }

    // Another thread changed TTC or BPL, or set the run switch, or wants the loop to
    // look at its stop flag: the running loop looks at all of them before its next
    // step, and a stopped one wakes. Every write of VSR by another thread calls it
    // too: the free-running loop does not read VSR between its steps.
    void control_changed();

    // One step: a pending request is accepted, or one instruction runs (a delayed
    // branch together with its slot). Shared by the run loop and the tests.
    void step() { decode(fetch(PC)); }
    // The running part of the run loop: steps while the run switch is set and the
    // thread is not told to stop, at most max_steps, under the budget, the breakpoints
    // and the traces; returns the steps made.
    uint64_t run(uint64_t max_steps);
    // Runs `code` as the instruction at PC, after the interrupt check.
    void decode(uint16_t code);
    // Interrupt acceptance: 0xFF when a handler was entered, else 0.
    uint8_t interrupt();

    // ---- monitor views ------------------------------------------------------
    void disasm(uint16_t code);                  // the line of `code` at TUC
    void disasm_at(uint32_t at, uint16_t code);  // the same line for any address
    void stat();

    // ---- on-chip registers (the bus calls these for undecoded addresses) ------
    uint8_t shld_read1(uint32_t addr);
    uint16_t shld_read2b(uint32_t addr);
    uint32_t shld_read4b(uint32_t addr);
    void shld_write1(uint32_t addr, uint8_t data);
    void shld_write2b(uint32_t addr, uint16_t data);
    void shld_write4b(uint32_t addr, uint32_t data);

    // ---- interpreter internals (public for the instruction handlers) ----------
    bool tracing() const { return VSR.load(std::memory_order_relaxed) & vsr::DEVICE_TRACE; }
    void delay_slot();  // runs the slot of the branch at PC (JAD already set)
    void slot_chain(uint32_t slot_index);
    void exec(uint16_t code);

    // Bus access with the mapped-page fast path inline.
    uint16_t fetch(uint32_t a) { return rd16(a); }
    // The code at PC as the decode tables' index (sh_ops.h: its bytes as they lie in
    // host memory), through the kept code page while both bytes are in it. The run
    // loop's fetch looks the page up when PC leaves it (`page` is its copy of `code`,
    // kept in registers); a slot's fetch goes through the bus then.
    [[gnu::always_inline]] size_t fetch_index(SH_CODE_PAGE& page) {
        uint64_t off = uint64_t(PC) - page.base;
        if (off >= 0xFFFF) [[unlikely]] {
            page = code = code_page();
            off = uint64_t(PC) - page.base;
            if (off >= 0xFFFF) return fetch_outside();  // a device, or the last byte of a page
        }
        uint16_t raw;
        std::memcpy(&raw, page.host + off, 2);
        return raw;
    }
    [[gnu::always_inline]] size_t slot_index() {
        const uint64_t off = uint64_t(PC) - code.base;
        if (off < 0xFFFF) [[likely]] return code_at(off);
        return fetch_outside();
    }
    uint8_t rd8(uint32_t a) {
        if (uint8_t* p = mem.page(a)) [[likely]]
            return MEMORY::get8(p + (a & 0xFFFF));
        return mem.read1(CN, a);
    }
    uint16_t rd16(uint32_t a) {
        uint8_t* p = mem.page(a);
        if (p && (a & 0xFFFF) != 0xFFFF) [[likely]]
            return MEMORY::be16(p + (a & 0xFFFF));
        // Code and constants in the boot ROM: the same bytes the bus's decode would
        // give (the ROM has no side effects), without walking the decode each fetch.
        if (!p && in_boot_rom(a) && (a & 0x7FFFF) != 0x7FFFF) return MEMORY::be16(ipl.mem + (a & 0x7FFFF));
        return mem.read2ba(CN, a);
    }
    uint32_t rd32(uint32_t a) {
        uint8_t* p = mem.page(a);
        if (p && (a & 0xFFFF) <= 0xFFFC) [[likely]]
            return MEMORY::be32(p + (a & 0xFFFF));
        if (!p && in_boot_rom(a) && (a & 0x7FFFF) <= 0x7FFFC) return MEMORY::be32(ipl.mem + (a & 0x7FFFF));
        return mem.read4ba(CN, a);
    }
    // 0x00000000-0x0007FFFF and its repeats at +0x10000000, +0x20000000, +0x30000000.
    static bool in_boot_rom(uint32_t a) { return (a & 0xCFF80000u) == 0; }
    void wr8(uint32_t a, uint8_t v) {
        if (uint8_t* p = mem.page(a)) [[likely]] {
            MEMORY::put8(p + (a & 0xFFFF), v);
            return;
        }
        mem.write1(CN, a, v);
    }
    void wr16(uint32_t a, uint16_t v) {
        uint8_t* p = mem.page(a);
        if (p && (a & 0xFFFF) != 0xFFFF) [[likely]] {
            MEMORY::put16(p + (a & 0xFFFF), v);
            return;
        }
        mem.write2ba(CN, a, v);
    }
    void wr32(uint32_t a, uint32_t v) {
        uint8_t* p = mem.page(a);
        if (p && (a & 0xFFFF) <= 0xFFFC) [[likely]] {
            MEMORY::put32(p + (a & 0xFFFF), v);
            return;
        }
        mem.write4ba(CN, a, v);
    }

    // The access that ends an instruction: PC moves on to the next after it. Its rare
    // path (a device, a page end, the boot ROM) is a call in tail position, so that an
    // instruction's common path saves no register. T is the width; for a load, a signed
    // T sign-extends the value into dst.
    template <class T>
    void load_next(uint32_t a, uint32_t& dst) {
        const uint8_t* p = mem.page(a);
        if (p && (a & 0xFFFF) <= 0x10000 - sizeof(T)) [[likely]] {
            dst = uint32_t(T(host_read<sizeof(T)>(p + (a & 0xFFFF))));
            PC += 2;
            return;
        }
        load_next_outside<T>(a, dst);
    }
    template <class T>
    void store_next(uint32_t a, T v) {
        uint8_t* p = mem.page(a);
        if (p && (a & 0xFFFF) <= 0x10000 - sizeof(T)) [[likely]] {
            host_write<sizeof(T)>(p + (a & 0xFFFF), v);
            PC += 2;
            return;
        }
        store_next_outside<T>(a, v);
    }

private:
    template <size_t W>
    static uint32_t host_read(const uint8_t* p) {
        if constexpr (W == 1) return MEMORY::get8(p);
        else if constexpr (W == 2) return MEMORY::be16(p);
        else return MEMORY::be32(p);
    }
    template <size_t W>
    static void host_write(uint8_t* p, uint32_t v) {
        if constexpr (W == 1) MEMORY::put8(p, uint8_t(v));
        else if constexpr (W == 2) MEMORY::put16(p, uint16_t(v));
        else MEMORY::put32(p, v);
    }
    template <class T>
    [[gnu::noinline]] void load_next_outside(uint32_t a, uint32_t& dst) {
        if constexpr (sizeof(T) == 1) dst = uint32_t(T(rd8(a)));
        else if constexpr (sizeof(T) == 2) dst = uint32_t(T(rd16(a)));
        else dst = rd32(a);
        PC += 2;
    }
    template <class T>
    [[gnu::noinline]] void store_next_outside(uint32_t a, T v) {
        if constexpr (sizeof(T) == 1) wr8(a, v);
        else if constexpr (sizeof(T) == 2) wr16(a, v);
        else wr32(a, v);
        PC += 2;
    }

    // On-chip modules: each decodes its own addresses for one access of width w
    // (1, 2 or 4 bytes); d is the data of a write or receives the value of a read.
    // False: the module does not decode this address and width.
    bool onchip(uint32_t a, int w, bool write, uint32_t& d);
    bool onchip_sci(uint32_t a, int w, bool write, uint32_t& d);
    bool onchip_frt(uint32_t a, int w, bool write, uint32_t& d);
    bool onchip_intc(uint32_t a, int w, bool write, uint32_t& d);
    bool onchip_wdt(uint32_t a, int w, bool write, uint32_t& d);
    bool onchip_dmac(uint32_t a, int w, bool write, uint32_t& d);
    bool onchip_divu(uint32_t a, int w, bool write, uint32_t& d);
    bool onchip_ubc(uint32_t a, int w, bool write, uint32_t& d);
    bool onchip_bsc(uint32_t a, int w, bool write, uint32_t& d);
    bool onchip_cache(uint32_t a, int w, bool write, uint32_t& d);
    void vectored_entry(uint32_t saved_pc, uint32_t offset);
    void accept(uint32_t vector_addr, uint32_t level);
    void dma_check();
    void dma_run(int ch);
    void div32(uint32_t d);
    void div64(uint32_t d);
    std::atomic<bool> dma_running{false};  // the processor thread and the monitor both start transfers

    // Run loop internals.
    enum class Watched : uint8_t { stopped, stepped, stepped_last };
    struct Look {  // 12 bytes: returned in registers
        Watched what = Watched::stepped;
        bool free = false;      // the next steps need no watching
        bool armed = false;     // but for these breakpoints
        bool requests = false;  // and, while requests are pending, their test
        uint32_t bp0 = 0, bp1 = 0;
    };
    Look watched_step(bool from_stop);
    uint64_t free_run(Look& look, uint64_t max);
    static constexpr uint64_t NOT_FREE = UINT64_MAX;
    uint64_t free_begin(uint64_t max);
    template <bool Armed, bool Requests> uint64_t free_steps(Look& look, uint64_t max);
    void traced_step(bool code, bool dump);
    bool requests_pending() const {
        return (ISR1.load(std::memory_order_relaxed) | ISR2.load(std::memory_order_relaxed) |
                ISR3.load(std::memory_order_relaxed)) != 0;
    }
    bool takes_request();
    SH_CODE_PAGE code_page() const;
    size_t fetch_outside();
    // The page kept by the run loop, and below it the words its every step reads, start
    // a cache line of their own: the time base writes the refresh and timer fields
    // before them on every pass.
    alignas(64) SH_CODE_PAGE code;
    size_t code_at(uint64_t off) const {
        uint16_t raw;
        std::memcpy(&raw, code.host + off, 2);
        return raw;
    }
    void raise(std::atomic<uint32_t>& word, uint32_t bits) {
        word.fetch_or(bits);
        attend();
    }
    // Both words in one total order with the loop's storing of its bound and reading
    // of `attention` (free_begin), so that the loop sees one or the other.
    void attend() {
        attention.store(1);
        free_until.store(0);
    }
    void take_por();
    void reset_from(uint32_t vectors);
    void wait_for_start();
    // Set by control_changed, by a raised request and by a change of the page table
    // (attend); cleared by the loop's watched step.
    std::atomic<uint32_t> attention{0};
    // The count at which the free-running loop stops: its bound while it runs, 0 from
    // the moment attention is raised. A free-running step compares the count with it
    // and tests nothing else.
    std::atomic<uint64_t> free_until{0};
    std::atomic<bool> reset_pending{false};
    std::atomic<bool> loop_alive{false};
    std::mutex loop_lock;  // loop_alive and the reset that i_por hands over or takes
    HandOver jobs;  // what hand_over gives the loop
    std::mutex wait_lock;  // only for the stopped loop's wait
    std::condition_variable wait_cv;

public:
    // The budget and the run switch written as a pair (bus/run_switch.h): the later
    // writer wins.
    RunSwitch run_switch{TTC, VSR};
};

extern SH sh2a, sh2b;

// The SH-2 of CPU number cn (1 or 2): the master for 1, else the slave.
inline SH& sh_of(int cn) { return cn == 1 ? sh2a : sh2b; }

// The on-chip request sources (ISR1 bits 16-27), in bit order: the priority field that
// gives a request its level, the register field whose bits 0-6 are its vector number,
// and the number by which the monitor's i command raises it.
struct SH_ONCHIP_SOURCE {
    uint32_t request;               // its isr1 bit
    uint8_t SH::*level;             // ti1-ti7
    uint32_t (*vector)(const SH&);  // the vector number field, shifted down to bit 0
    uint8_t monitor_number;
};
extern const SH_ONCHIP_SOURCE sh_onchip_sources[12];
