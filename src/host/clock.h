// Local time for the SMPC's clock. Tests fix it to a chosen moment.
#pragma once
#include <cstdint>

struct HostTime {
    uint16_t year;          // e.g. 2026
    uint16_t month;         // 1-12
    uint16_t day_of_week;   // 0 = Sunday ... 6
    uint16_t day;           // 1-31
    uint16_t hour;          // 0-23
    uint16_t minute;        // 0-59
    uint16_t second;        // 0-59 (60 in a leap second)
    uint16_t milliseconds;  // 0-999
};

// The host's local time now, or the fixed time while one is set.
HostTime clock_local_time();

// Fixes the time that clock_local_time answers; nullptr returns to the host clock.
void clock_fix(const HostTime* time);
