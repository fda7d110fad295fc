/*
 * Returns the host's local time, from gettimeofday broken down by localtime_r, or the moment last
 * passed to clock_fix while one is set. One mutex guards the fixed time and its flag, so any
 * thread may set or clear it.
 */
#include "host/clock.h"

#include <ctime>
#include <mutex>
#include <sys/time.h>

namespace {
std::mutex fixed_lock;
bool fixed_set = false;
HostTime fixed_time{};
}  // namespace

HostTime clock_local_time() {
    {
        std::lock_guard<std::mutex> g(fixed_lock);
        if (fixed_set) return fixed_time;
    }
    timeval tv{};
    gettimeofday(&tv, nullptr);
    time_t secs = tv.tv_sec;
    tm lt{};
    localtime_r(&secs, &lt);
    HostTime t{};
    t.year = static_cast<uint16_t>(lt.tm_year + 1900);
    t.month = static_cast<uint16_t>(lt.tm_mon + 1);
    t.day_of_week = static_cast<uint16_t>(lt.tm_wday);
    t.day = static_cast<uint16_t>(lt.tm_mday);
    t.hour = static_cast<uint16_t>(lt.tm_hour);
    t.minute = static_cast<uint16_t>(lt.tm_min);
    t.second = static_cast<uint16_t>(lt.tm_sec);
    // Microseconds are truncated, so 999999 gives 999.
    t.milliseconds = static_cast<uint16_t>(tv.tv_usec / 1000);
    return t;
}

void clock_fix(const HostTime* time) {
    std::lock_guard<std::mutex> g(fixed_lock);
    fixed_set = time != nullptr;
    if (time) fixed_time = *time;
}
