// The DSP thread: one program word after another while the execute bit is set, with
// nothing else pacing it; while the bit is clear it waits (at most 100 ms at a time)
// for a host start or a stop request.
#include <chrono>

#include "host/console.h"
#include "host/threads.h"
#include "scu/scu_dsp.h"

// The counts come first, then the work and the execute bit: a hand-over makes its work
// waiting before it knocks, and a host stop is in PCP before it is counted and knocks,
// so whatever these loads miss is still ahead of the counts noted here, and an LPS loop
// in the next word sees it move them.
bool SCU_DSP::look() {
    looked_knocks = knocks.load(std::memory_order_acquire);
    looked_stops = host_stops.load(std::memory_order_acquire);
    if (jobs.pending()) [[unlikely]] jobs.take();
    return PCP.load(std::memory_order_acquire) & PCP_EX;
}

void SCU_DSP::word() { decode(read4(uint32_t(PC.load(std::memory_order_relaxed)) * 4)); }

void SCU_DSP::step() {
    look();
    word();
}

void SCU_DSP::main_loop() {
    jobs.open();
    while (!stop_requested(ROLE_DSP1)) {
        if (look()) {
            word();
            continue;
        }
        std::unique_lock<std::mutex> g(state_lock);
        state_cv.wait_for(g, std::chrono::milliseconds(100), [this] {
            return (PCP.load() & PCP_EX) || jobs.pending() || stop_requested(ROLE_DSP1);
        });
    }
    jobs.close();
    con.flush();  // a trace line left open by the last word
}

uint32_t SCU_DSP::run(uint32_t max_words) {
    uint32_t n = 0;
    while (n < max_words && !stop_requested(ROLE_DSP1) && look()) {
        word();
        n++;
    }
    return n;
}

bool SCU_DSP::wait_stopped(unsigned ms) {
    std::unique_lock<std::mutex> g(state_lock);
    return state_cv.wait_for(g, std::chrono::milliseconds(ms), [this] { return !(PCP.load() & PCP_EX); });
}
