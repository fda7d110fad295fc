// Cartridge port: the cartridge type from the ini file chooses one of three handler
// families (0 no cartridge, 1 arcade ROM board, 3 read/write cartridge memory).
#pragma once
#include <cstdint>

class CARTPORT {
public:
    static constexpr uint32_t SIZE = 0x2000000;  // 32 MB cartridge buffer

    // Reads "cartport"; for type 1 assembles the ROM board from the section named by
    // "slot1" of section "arcade".
    void init();

    uint32_t Device_type = 0;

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

    // The buffer in bus byte order; allocated (zeroed, committed by the host only as
    // it is touched) for types 1 and 3 only, so mem_size is 0 for the other types and
    // every access then reads all ones.
    uint8_t* mem = nullptr;
    uint32_t mem_size = 0;

    CARTPORT() = default;
    ~CARTPORT();
    CARTPORT(const CARTPORT&) = delete;
    CARTPORT& operator=(const CARTPORT&) = delete;

private:
    void load_board();
    uint32_t read_be(uint32_t addr, int bytes);
    void write_be(uint32_t addr, uint32_t data, int bytes);
};

extern CARTPORT cart;
