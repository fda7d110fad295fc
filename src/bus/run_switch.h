// A processor's step budget (TTC) and its run switch (vsr::CPU_ACTIVE in its VSR): the
// pair that starts and stops it. Several threads write the pair: the monitor's t, g and
// p, the SMPC's on and off, an illegal code's budget of one step, and the processor's
// own loop, which counts the budget down and clears the switch when the budget runs
// out or a breakpoint stops it.
//
// The later writer wins by the order of the writes, not by their values: every write
// from outside the loop is a new order, numbered under one lock with the pair. The loop
// takes a budget together with the order it belongs to, and its own writes (a step
// counted, the end of the budget, a breakpoint's stop) are made only while no later
// order has come; otherwise they are dropped and the loop takes the new budget, whole,
// before its next step. So a second `t 1` that comes while the first one's step runs is
// a second step, even though it writes the 1 that is already there, and a start that
// comes as a breakpoint stops a run starts the processor. A step already begun belongs
// to the run before. A free run (TTC_FREE) is never counted down: its loop only looks
// at the order at its watched steps, never per instruction.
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

    // ---- writers other than the loop: each write of a budget is a new order -----

    // A start: the budget and the switch on.
    void start(uint32_t budget) {
        std::lock_guard<std::mutex> g(lock_);
        ttc_.store(budget);
        vsr_.fetch_or(vsr::CPU_ACTIVE);
        next_order();
    }
    // The activity toggle: the budget, and the switch turned over.
    void toggle(uint32_t budget) {
        std::lock_guard<std::mutex> g(lock_);
        ttc_.store(budget);
        vsr_.fetch_xor(vsr::CPU_ACTIVE);
        next_order();
    }
    // Off: the switch cleared, the budget left as it stands. No new order: the loop
    // never sets the switch, so nothing it writes undoes a stop, and the count it holds
    // is still its own to write out when it sees the switch off.
    void stop() {
        std::lock_guard<std::mutex> g(lock_);
        vsr_.fetch_and(uint16_t(~vsr::CPU_ACTIVE));
    }
    // A new budget alone.
    void budget(uint32_t count) {
        std::lock_guard<std::mutex> g(lock_);
        ttc_.store(count);
        next_order();
    }

    // ---- the loop (one thread at a time) -----------------------------------------

    // The processor's set-up: no budget, and the loop's view of the order brought up to
    // date. No loop runs meanwhile.
    void reset() {
        std::lock_guard<std::mutex> g(lock_);
        ttc_.store(0);
        taken_ = order_.load(std::memory_order_relaxed);
        left_ = 0;
    }
    // A run begins: the budget as it stands and the order it belongs to. Gives the budget.
    uint32_t take() {
        std::lock_guard<std::mutex> g(lock_);
        taken_ = order_.load(std::memory_order_relaxed);
        return left_ = ttc_.load(std::memory_order_relaxed);
    }
    // Another writer wrote the pair since the loop's last take: its run is over, and
    // the new budget is to be taken. A writer stores whatever it handed over (a reset
    // pending, say) before its write, so a loop that sees the new order sees that too.
    bool renewed() const { return order_.load(std::memory_order_acquire) != taken_; }
    // The budget the loop holds, as taken and counted down.
    uint32_t left() const { return left_; }

    // The budget ran out: the switch cleared. False when a later order came: the loop
    // runs that one instead.
    bool end() {
        std::lock_guard<std::mutex> g(lock_);
        if (!stands()) return false;
        vsr_.fetch_and(uint16_t(~vsr::CPU_ACTIVE));
        return true;
    }
    // A breakpoint: no budget left, the switch cleared. False when a later order came.
    bool halt() {
        std::lock_guard<std::mutex> g(lock_);
        if (!stands()) return false;
        ttc_.store(0);
        left_ = 0;
        vsr_.fetch_and(uint16_t(~vsr::CPU_ACTIVE));
        return true;
    }
    // One counted step made (the budget neither 0 nor TTC_FREE): the budget lowered,
    // and at 0 the switch cleared with it, as one change. True when that was the last
    // step; false also when a later order came (nothing written).
    bool count_down() {
        std::lock_guard<std::mutex> g(lock_);
        if (!stands()) return false;
        ttc_.store(--left_);
        if (left_ != 0) return false;
        vsr_.fetch_and(uint16_t(~vsr::CPU_ACTIVE));
        return true;
    }
    // The loop's own count written out (a loop that counts in a register, or an
    // illegal code's budget of one made by the loop's own step). False when a later
    // order came: nothing is written, that order's budget stands.
    bool set(uint32_t count) {
        std::lock_guard<std::mutex> g(lock_);
        if (!stands()) return false;
        ttc_.store(count);
        left_ = count;
        return true;
    }

private:
    // No later order than the one the loop took (under the lock).
    bool stands() const { return order_.load(std::memory_order_relaxed) == taken_; }
    void next_order() { order_.store(order_.load(std::memory_order_relaxed) + 1, std::memory_order_release); }

    std::mutex lock_;
    std::atomic<uint32_t>& ttc_;
    std::atomic<uint16_t>& vsr_;
    std::atomic<uint32_t> order_{0};  // writes from outside the loop, counted
    uint32_t taken_ = 0;              // the loop's: the order of the budget it runs
    uint32_t left_ = 0;               // the loop's: that budget, as counted down
};
