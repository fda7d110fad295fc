// A processor's step budget (TTC) and its run switch (vsr::CPU_ACTIVE in its VSR): the
// pair that starts and stops it. Several threads write the pair: the monitor's t, g and
// p, the SMPC's on and off, an illegal code's budget of one step, and the processor's
// own loop, which clears the switch when its budget runs out or a breakpoint stops it.
// Each of them writes both words under one lock, so that the later writer wins: a start
// that comes as a counted run ends leaves the processor running, never stopped with
// the budget of the start. The loop's count-down of a budget stays lock-free; only the
// end of a run takes the lock, which is rare.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "bus/switch_word.h"

class RunSwitch {
public:
    RunSwitch(std::atomic<uint32_t>& ttc, std::atomic<uint16_t>& vsr) : ttc_(ttc), vsr_(vsr) {}
    RunSwitch(const RunSwitch&) = delete;
    RunSwitch& operator=(const RunSwitch&) = delete;

    // A start: the budget, then the switch on, so that a loop that sees the switch also
    // sees the budget it is to run.
    void start(uint32_t budget) {
        std::lock_guard<std::mutex> g(lock_);
        ttc_.store(budget);
        vsr_.fetch_or(vsr::CPU_ACTIVE);
    }
    // The activity toggle: the budget, and the switch turned over.
    void toggle(uint32_t budget) {
        std::lock_guard<std::mutex> g(lock_);
        ttc_.store(budget);
        vsr_.fetch_xor(vsr::CPU_ACTIVE);
    }
    // Off: the switch cleared, the budget left as it stands.
    void stop() {
        std::lock_guard<std::mutex> g(lock_);
        vsr_.fetch_and(uint16_t(~vsr::CPU_ACTIVE));
    }
    // A new budget alone.
    void budget(uint32_t count) {
        std::lock_guard<std::mutex> g(lock_);
        ttc_.store(count);
    }
    // The loop at a breakpoint: no budget left, the switch cleared.
    void halt() {
        std::lock_guard<std::mutex> g(lock_);
        ttc_.store(0);
        vsr_.fetch_and(uint16_t(~vsr::CPU_ACTIVE));
    }
    // The loop, whose budget ran out: the switch is cleared if the budget still holds
    // the 0 the loop left in it. False when another writer gave a new budget meanwhile:
    // the loop runs on under it.
    bool end() {
        std::lock_guard<std::mutex> g(lock_);
        if (ttc_.load() != 0) return false;
        vsr_.fetch_and(uint16_t(~vsr::CPU_ACTIVE));
        return true;
    }
    // The loop's count-down of a budget of exactly one: the budget lowered to 0 and the
    // switch cleared as one change, if the budget still holds 1. False when another
    // writer gave a new budget: the loop runs on under it.
    bool last_step() {
        std::lock_guard<std::mutex> g(lock_);
        uint32_t one = 1;
        if (!ttc_.compare_exchange_strong(one, 0)) return false;
        vsr_.fetch_and(uint16_t(~vsr::CPU_ACTIVE));
        return true;
    }

private:
    std::mutex lock_;
    std::atomic<uint32_t>& ttc_;
    std::atomic<uint16_t>& vsr_;
};
