// The seven emulation threads. Stopping is cooperative: the teardown raises a role's
// stop flag and joins it, 6 down to 0; every loop tests its own flag at each wait and
// between instructions, so no lock or console line is ever left half done.
#pragma once
#include <atomic>

enum ThreadRole : int {
    ROLE_RTI = 0,
    ROLE_SH2A = 1,
    ROLE_SH2B = 2,
    ROLE_MC68K = 3,
    ROLE_DSP1 = 4,
    ROLE_DRAWDDS = 5,
    ROLE_MON = 6,
    ROLE_COUNT = 7
};

extern std::atomic<bool> thread_stop[ROLE_COUNT];

inline bool stop_requested(int role) { return thread_stop[role].load(std::memory_order_relaxed); }

// Sleeps up to ms milliseconds; returns early (true) when the role is told to stop.
bool thread_pause(int role, unsigned ms);

// Raises the stop flag of a role and wakes its pauses.
void thread_request_stop(int role);

// Clears every stop flag (a fresh machine, or a test fixture).
void thread_reset_stops();
