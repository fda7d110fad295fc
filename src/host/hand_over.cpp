#include "host/hand_over.h"

void HandOver::post(Call work, Call wake) {
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> g(lock_);
    // The loop inside its own work, or a caller inside the work it makes itself: the
    // nested work is part of that work, made at once, the slot still held for it.
    if (owner_ == self || maker_ == self) {
        g.unlock();
        work();
        return;
    }
    // One piece of work at a time, handed over or made here.
    changed_.wait(g, [&] { return !busy_; });
    busy_ = true;
    if (!open_) {
        // No loop: made here, the slot held so that no loop begins meanwhile.
        maker_ = self;
        g.unlock();
        work();
        g.lock();
        maker_ = {};
        busy_ = false;
        changed_.notify_all();
        return;
    }
    job_ = work;
    const uint64_t ticket = ++posted_;
    pending_.store(true, std::memory_order_release);
    g.unlock();
    wake();
    g.lock();
    // The loop takes it at its next look, or close() does as the loop ends.
    changed_.wait(g, [&] { return done_ >= ticket; });
}

// The work runs without the lock, so that it may itself hand work to this loop.
void HandOver::take() {
    Call job{nullptr, nullptr};
    {
        std::lock_guard<std::mutex> g(lock_);
        if (!job_.fn) return;
        job = job_;
        job_ = {nullptr, nullptr};
        pending_.store(false, std::memory_order_relaxed);
    }
    job();
    std::lock_guard<std::mutex> g(lock_);
    ++done_;
    busy_ = false;
    changed_.notify_all();
}

void HandOver::open() {
    std::unique_lock<std::mutex> g(lock_);
    changed_.wait(g, [&] { return !busy_; });  // work being made by a caller ends first
    open_ = true;
    owner_ = std::this_thread::get_id();
}

void HandOver::close() {
    {
        std::lock_guard<std::mutex> g(lock_);
        open_ = false;  // from here on, callers make their own work
    }
    take();  // what was handed over before
    std::lock_guard<std::mutex> g(lock_);
    owner_ = {};
}
