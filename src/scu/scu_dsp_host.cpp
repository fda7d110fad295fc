// SCU DSP memory, bus window and host port.
//
// The program control port is shared with the DSP thread: the host replaces it whole,
// the DSP changes only its flag and execute bits, each change one atomic operation,
// so a host start or stop is never overwritten by the program's flag updates.
//
// The host port is written from any thread (an SH-2's program, the monitor's el) and
// two writes may come at once. Control and program data writes are made one at a time
// under the port's own lock, so each lands whole: a control write's index, PC and port
// word come from the same write, and a program word goes to the word its index names,
// stored or refused wholly before or after a start. No program word takes that lock:
// the DSP thread reads the port and the counts atomically.
#include <cstring>

#include "bus/memory.h"
#include "scu/scu_dsp.h"

SCU_DSP scu_dsp;

void SCU_DSP::init() {
    std::memset(ram, 0, sizeof ram);
    static_cast<SCU_DSP_REGISTERS&>(*this) = SCU_DSP_REGISTERS{};
    PC.store(0);
    VSR.store(vsr::INTERRUPT_ACCEPT | vsr::DISP_CODE);
    TTC.store(0);
    PCP.store(0);
    PRA.store(0);
    DRAP.store(0);
    lps_depth = 0;
    lps_warned.store(false);
    host_stops.store(0);
    knocks.store(0);
    looked_knocks = 0;
    looked_stops = 0;
}

// Every access is masked into the 4 KB, so the memory repeats across the bus window.
uint8_t SCU_DSP::read1(uint32_t addr) { return ram[addr & 0xFFF]; }

uint32_t SCU_DSP::read4(uint32_t addr) { return MEMORY::be32(&ram[addr & 0xFFC]); }

void SCU_DSP::write4(uint32_t addr, uint32_t data) { MEMORY::put32(&ram[addr & 0xFFC], data); }

void SCU_DSP::pcp_write(uint32_t v) {
    {
        std::lock_guard<std::mutex> g(port_lock);
        PRA.store(uint8_t(v), std::memory_order_relaxed);
        if (v & PCP_LOAD_PC) PC.store(uint8_t(v), std::memory_order_relaxed);
        if (v & PCP_EX) lps_warned = false;
        PCP.store(v);
        if (!(v & PCP_EX)) {
            // A host stop: a running LPS loop leaves at its next word. Each count publishes
            // the port before it, so the thread's look that reads either count reads the
            // execute bit cleared (or set again by a later start).
            host_stops.fetch_add(1, std::memory_order_release);
            knocks.fetch_add(1, std::memory_order_release);
        }
    }
    notify_state();
}

uint32_t SCU_DSP::pcp_read() { return PCP.load(); }

void SCU_DSP::prdp_write(uint32_t v) {
    std::lock_guard<std::mutex> g(port_lock);
    if (PCP.load() & PCP_EX) return;  // refused while the program runs
    // The index advances in one step, wrapping from 255 to 0: each write its own word.
    write4(uint32_t(PRA.fetch_add(1, std::memory_order_relaxed)) * 4, v);
}

void SCU_DSP::drap_write(uint32_t v) { DRAP.store(v, std::memory_order_relaxed); }

// Wakes the thread waiting for the execute bit, and anyone waiting for a program to end.
void SCU_DSP::notify_state() {
    { std::lock_guard<std::mutex> g(state_lock); }
    state_cv.notify_all();
}
