/*
 * Runs each role's body on its own std::thread and stops it cooperatively. Stop flags change under
 * pause_lock, so a thread_pause waiting on pause_wake cannot miss a flag raised between its test
 * and its sleep. A registered waker reaches loops that wait on a condition variable of their own.
 * thread_start blocks on start_wake until the new thread calls thread_signal_started or its body
 * returns, so roles come up strictly one after another.
 */
#include "host/threads.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

std::atomic<bool> thread_stop[ROLE_COUNT];
std::atomic<bool> shutdown_flag{false};

namespace {
std::mutex pause_lock;
std::condition_variable pause_wake;

// Handles by role. Only the window thread starts and joins them.
std::thread handles[ROLE_COUNT];
std::mutex start_lock;
std::condition_variable start_wake;
bool started[ROLE_COUNT];

// Set by the started thread before its body runs; stays -1 on any thread not started here.
thread_local int current_role = -1;
std::atomic<ThreadWaker> wakers[ROLE_COUNT];

bool valid(int role) { return role >= 0 && role < ROLE_COUNT; }
}  // namespace

bool thread_pause(int role, unsigned ms) {
    std::unique_lock<std::mutex> g(pause_lock);
    return pause_wake.wait_for(g, std::chrono::milliseconds(ms), [role] { return stop_requested(role); });
}

void thread_request_stop(int role) {
    {
        std::lock_guard<std::mutex> g(pause_lock);
        // Stored under pause_lock so a waiter's predicate sees either the old flag before it
        // sleeps or the notify after it.
        thread_stop[role].store(true);
    }
    pause_wake.notify_all();
    // The waker is called outside the lock.
    if (ThreadWaker w = wakers[role].load()) w();
}

void thread_set_waker(int role, ThreadWaker waker) {
    if (valid(role)) wakers[role].store(waker);
}

void thread_reset_stops() {
    std::lock_guard<std::mutex> g(pause_lock);
    for (auto& f : thread_stop) f.store(false);
    shutdown_flag.store(false);
}

void thread_request_shutdown() { shutdown_flag.store(true); }

void thread_start(int role, ThreadBody body) {
    if (!valid(role) || handles[role].joinable()) return;
    {
        std::lock_guard<std::mutex> g(start_lock);
        // Cleared so a true left from an earlier run cannot let the wait below return before this
        // thread signals.
        started[role] = false;
    }
    handles[role] = std::thread([role, body] {
        current_role = role;
        body(role);
        thread_signal_started(role);  // a body that ends early must not hold up the gate
    });
    std::unique_lock<std::mutex> g(start_lock);
    start_wake.wait(g, [role] { return started[role]; });
}

void thread_signal_started(int role) {
    if (!valid(role)) return;
    {
        std::lock_guard<std::mutex> g(start_lock);
        started[role] = true;
    }
    start_wake.notify_all();
}

void thread_stop_and_join(int role) {
    if (!valid(role)) return;
    thread_request_stop(role);
    // A thread joining itself would throw; asked from its own thread, only the flag is raised.
    if (current_role == role || !handles[role].joinable()) return;
    handles[role].join();
}

bool thread_running(int role) { return valid(role) && handles[role].joinable(); }

bool thread_any_running() {
    for (int r = 0; r < ROLE_COUNT; ++r)
        if (handles[r].joinable()) return true;
    return false;
}

int thread_current_role() { return current_role; }
