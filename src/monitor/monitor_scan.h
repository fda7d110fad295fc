// Number scanning for the monitor's commands: every number goes through a 32-bit
// temporary; the caller stores it into its argument field, at the field's width, only
// when the conversion succeeded.
#pragma once
#include <cstdint>
#include <cstdio>

static_assert(sizeof(unsigned) == sizeof(uint32_t), "scan temporaries are 32-bit");

// Returns how many of the numbers of fmt converted (0 at the end of the text).
template <class... T>
inline int monitor_scan(const char* text, const char* fmt, T*... out) {
    int n = std::sscanf(text, fmt, out...);
    return n < 0 ? 0 : n;
}
