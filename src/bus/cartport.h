// Cartridge port (placeholder until it lands).
#pragma once
#include <cstdint>

class CARTPORT {
public:
    void init();
    int Device_type = 0;
#define TORVANE_CART_FAMILY(n)                          \
    uint8_t dt##n##_read1(uint32_t addr);               \
    uint16_t dt##n##_read2(uint32_t addr);              \
    uint32_t dt##n##_read4(uint32_t addr);              \
    void dt##n##_write1(uint32_t addr, uint8_t data);   \
    void dt##n##_write2(uint32_t addr, uint16_t data);  \
    void dt##n##_write4(uint32_t addr, uint32_t data);
    TORVANE_CART_FAMILY(0)
    TORVANE_CART_FAMILY(1)
    TORVANE_CART_FAMILY(3)
#undef TORVANE_CART_FAMILY
};

extern CARTPORT cart;
