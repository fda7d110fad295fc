// A processor's own loop (its main_loop) on a thread of its own, as the machine runs
// it, and a register read on that thread; the loop's stop request ends it with the
// test, however the test ends.
#pragma once
#include <thread>

#include "host/threads.h"

namespace support {

class LoopThread {
public:
    LoopThread(int role, void (*body)()) : role_(role), thread_(body) {}
    ~LoopThread() { stop(); }
    LoopThread(const LoopThread&) = delete;
    LoopThread& operator=(const LoopThread&) = delete;

    // Out of line: inlined into the destructor of a std::optional<LoopThread>, GCC 12's
    // Release build loses track of the optional's engaged flag and warns that role_ may
    // be read uninitialized.
    [[gnu::noinline]] void stop() {
        if (!thread_.joinable()) return;
        thread_request_stop(role_);
        thread_.join();
        thread_reset_stops();
    }

private:
    int role_;
    std::thread thread_;
};

// What read() gives, read on the processor's own thread: a register of a running
// processor, between two of its steps.
template <class P, class Read>
auto read_on_thread(P& processor, Read read) {
    decltype(read()) value{};
    processor.hand_over([&] { value = read(); });
    return value;
}

}  // namespace support
