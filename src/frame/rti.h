// The time base (placeholder until it lands).
#pragma once
#include <atomic>
#include <cstdint>

class RTI {
public:
    std::atomic<uint16_t> VSR{0};
    void init();
    void interrupt_loop();
};

extern RTI rti;
