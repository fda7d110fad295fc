// Work that another thread hands to a processor's own thread: a register the monitor
// writes, an exception entry it asks for. Only the processor's thread changes its
// state while its loop lives, so such work waits for the loop: a running loop takes it
// before its next step, a waiting one wakes and takes it at once. The caller waits
// until it is done, so what it changed and printed comes before the caller's next
// line. While no loop lives (before the threads start, after they end, or a
// processor that a test drives on its own thread) the caller does the work itself.
// Work may hand more work to the same owner: the thread making the work (the loop, or
// a caller while no loop lives) makes the nested work at once. Other threads' work
// waits until the whole of it is done: one piece of work at a time.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>

class HandOver {
public:
    // Runs work() on the owner's thread, after wake() has told the owner to look
    // (raised its attention, woken its wait); on the calling thread when no owner
    // loop lives, when the caller is the owner, or when the caller is making work of
    // this owner already (nested work). Returns once work() has run.
    template <class Work, class Wake>
    void run(Work&& work, Wake&& wake) {
        using W = std::remove_reference_t<Work>;
        using K = std::remove_reference_t<Wake>;
        post({[](void* w) { (*static_cast<W*>(w))(); }, const_cast<void*>(static_cast<const void*>(&work))},
             {[](void* k) { (*static_cast<K*>(k))(); }, const_cast<void*>(static_cast<const void*>(&wake))});
    }

    // The owner's side. pending() is the loop's cheap test (one load); take() runs what
    // was handed over.
    bool pending() const { return pending_.load(std::memory_order_relaxed); }
    void take();
    // The owner's loop begins and ends: from open() on, work goes to the loop; close()
    // runs what is still pending, and later work runs on its callers again.
    void open();
    void close();

private:
    struct Call {
        void (*fn)(void*);
        void* arg;
        void operator()() const { fn(arg); }
    };
    void post(Call work, Call wake);

    std::mutex lock_;
    std::condition_variable changed_;
    bool open_ = false;
    bool busy_ = false;  // work handed over and not yet done, or being made by its caller
    std::thread::id owner_{};
    std::thread::id maker_{};  // the caller making its own work while no loop lives
    Call job_{nullptr, nullptr};  // handed over, not yet taken; fn null: none
    uint64_t posted_ = 0, done_ = 0;
    std::atomic<bool> pending_{false};
};
