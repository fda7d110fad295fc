// 68000 sound CPU (placeholder until the interpreter lands).
#pragma once
#include <atomic>
#include <cstdint>

class MC68K {
public:
    void init();
    void main_loop();
    std::atomic<uint16_t> VSR{0x0210};
    std::atomic<uint32_t> ISR1{0};

    // Registers, run budget, listing cursor and breakpoints the monitor reads and writes.
    uint32_t D[8] = {};
    uint32_t A[8] = {};  // A[7] is the active stack pointer
    uint32_t USP = 0;    // user stack pointer while in supervisor state
    uint32_t SSP = 0;    // supervisor stack pointer while in user state
    uint32_t PC = 0;
    uint16_t SR = 0;     // T 15, S 13, mask 10-8, X N Z V C 4-0
    std::atomic<uint32_t> TTC{0};
    uint32_t TUC = 0;
    std::atomic<uint32_t> BPL[2] = {};

    // Exception entries, and those the monitor hands to the running processor's own
    // thread, taken by take_monitor_entries before its next instruction.
    void i_gic();
    void i_ae();
    static constexpr uint32_t MER_GIC = 1, MER_AE = 2;
    std::atomic<uint32_t> monitor_entries{0};
    void take_monitor_entries();

    void stat();
    void disasm(uint16_t code);  // one listing line at TUC; advances TUC
};

extern MC68K m68k;
