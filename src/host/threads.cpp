#include "host/threads.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

std::atomic<bool> thread_stop[ROLE_COUNT];

namespace {
std::mutex pause_lock;
std::condition_variable pause_wake;
}

bool thread_pause(int role, unsigned ms) {
    std::unique_lock<std::mutex> g(pause_lock);
    return pause_wake.wait_for(g, std::chrono::milliseconds(ms), [role] { return stop_requested(role); });
}

void thread_request_stop(int role) {
    {
        std::lock_guard<std::mutex> g(pause_lock);
        thread_stop[role].store(true);
    }
    pause_wake.notify_all();
}

void thread_reset_stops() {
    std::lock_guard<std::mutex> g(pause_lock);
    for (auto& f : thread_stop) f.store(false);
}
