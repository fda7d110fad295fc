// The seven emulation threads. Stopping is cooperative: the teardown raises a role's
// stop flag and joins it, 6 down to 0; every loop tests its own flag at each wait and
// between instructions, so no lock or console line is ever left half done.
#pragma once
#include <atomic>
#include <cstdint>

// The roles in their start order, numbered from 0 by it.
enum ThreadRole : int { ROLE_RTI, ROLE_SH2A, ROLE_SH2B, ROLE_MC68K, ROLE_DSP1, ROLE_DRAWDDS, ROLE_MON, ROLE_COUNT };

extern std::atomic<bool> thread_stop[ROLE_COUNT];

inline bool stop_requested(int role) { return thread_stop[role].load(std::memory_order_relaxed); }

// Sleeps up to ms milliseconds; returns early (true) when the role is told to stop.
bool thread_pause(int role, unsigned ms);

// Raises the stop flag of a role, wakes its pauses and calls its waker.
void thread_request_stop(int role);

// A loop that waits on a condition of its own (a condition variable beside its word)
// names here what wakes it, so a stop request reaches it at once. null = none.
using ThreadWaker = void (*)();
void thread_set_waker(int role, ThreadWaker waker);

// Clears every stop flag, the shutdown flag too (a fresh machine, or a test fixture).
void thread_reset_stops();

// The machine is going down: raised as soon as a teardown is asked for, from any
// thread, before the teardown reaches the role flags, so that long work on a thread
// with no flag of its own (a VDP1 walk run from the menu on the window thread) ends
// early too.
extern std::atomic<bool> shutdown_flag;
void thread_request_shutdown();
inline bool shutdown_requested() { return shutdown_flag.load(std::memory_order_relaxed); }

// Whether work on a thread should end now: the machine is going down, or the thread's
// role (thread_current_role(), -1 for the window thread) has been told to stop.
inline bool thread_stopping(int role) {
    return shutdown_requested() || (role >= 0 && role < ROLE_COUNT && stop_requested(role));
}

// Long work inside one step of a thread, such as a DMA transfer that one store starts
// and that may move millions of units before the store returns, is never at the
// thread's stop test between steps: it gives way by itself. After each unit it asks
// thread_gives_way(units, role), where units is a count of units it keeps anyway (moved
// so far, or still to move): the flags are looked at only when that count is a
// multiple of GIVE_WAY_UNITS, so a unit costs one test of its low bits (with role read
// once, before the loop). The work should end when the machine is going down, when
// role (the thread running it, or the processor it runs for) has been told to stop,
// or when the monitor has: the monitor may be waiting for the work, a register store
// it handed over to the processor.
constexpr uint32_t GIVE_WAY_UNITS = 0x1000;
inline bool thread_gives_way(uint32_t units, int role) {
    return (units & (GIVE_WAY_UNITS - 1)) == 0 && (thread_stopping(role) || stop_requested(ROLE_MON));
}

// The threads themselves. thread_start runs body(role) on a new std::thread and returns
// once the body has called thread_signal_started(role) (or has ended), so a caller that
// starts role i + 1 after role i returned knows role i has printed its tag.
using ThreadBody = void (*)(int role);
void thread_start(int role, ThreadBody body);
void thread_signal_started(int role);

// Raises the stop flag of a role and waits for its thread to end. A thread never joins
// itself: asked from its own thread, this only raises the flag.
void thread_stop_and_join(int role);

// Whether a role's thread has been started and not yet joined.
bool thread_running(int role);
bool thread_any_running();

// The role of the calling thread, or -1 for any other thread (the window thread).
int thread_current_role();
