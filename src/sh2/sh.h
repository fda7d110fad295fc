// SH-2 processor (placeholder until the interpreter lands: the fields and handlers the bus uses).
#pragma once
#include <atomic>
#include <cstdint>

class SH {
public:
    void init(int cn);
    void main_loop();
    std::atomic<uint16_t> VSR{0x0290};
    std::atomic<uint32_t> ISR1{0}, ISR2{0}, ISR3{0};
    std::atomic<int64_t> cycle_time_count{0};
    uint32_t PC = 0;  // the SCU's register traces show the master's PC

    // Processor registers, the run budget, the listing cursor and the breakpoints the
    // monitor reads and writes.
    uint32_t R[16] = {};
    uint32_t GBR = 0, VBR = 0, MACH = 0, MACL = 0, PR = 0, SR = 0;
    uint32_t TTC = 0;      // instructions still to run
    uint32_t TUC = 0;      // next address of the monitor's listing
    uint32_t BPL[2] = {};  // breakpoint addresses (0 = free)
    uint8_t CN = 1;        // CPU number, 1 or 2

    // Exception entries, and those the monitor hands to the running processor's own
    // thread (bits MER_GIC ... MER_DAE), taken by take_monitor_entries before its next
    // instruction.
    void i_gic();
    void i_sic();
    void i_cae();
    void i_dae();
    static constexpr uint32_t MER_GIC = 1, MER_SIC = 2, MER_CAE = 4, MER_DAE = 8;
    std::atomic<uint32_t> monitor_entries{0};
    void take_monitor_entries();

    // Monitor views: one listing line at TUC, the register dump.
    void disasm(uint16_t code);
    void stat();

    // Free-running timer fields touched by the bus's input capture.
    uint16_t FRT_FRC = 0, FRT_FICR = 0;
    std::atomic<uint8_t> FRT_FTCSR{0};
    uint8_t FRT_TIER = 0;

    // On-chip registers: every address that no device decodes for this CPU.
    uint8_t shld_read1(uint32_t addr);
    uint16_t shld_read2b(uint32_t addr);
    uint32_t shld_read4b(uint32_t addr);
    void shld_write1(uint32_t addr, uint8_t data);
    void shld_write2b(uint32_t addr, uint16_t data);
    void shld_write4b(uint32_t addr, uint32_t data);

private:
    void vectored_entry(uint32_t saved_pc, uint32_t offset);
};

extern SH sh2a, sh2b;
