// Named bits of an SH-2: its status register and its three request words. A source
// ORs its bit into the request word of the processor it interrupts; acceptance
// (sh_inter.cpp) clears it when the handler is entered.
#pragma once
#include <cstdint>

// Status register SR.
namespace sh_sr {
constexpr uint32_t T = 0x001;      // test / carry bit
constexpr uint32_t S = 0x002;      // MAC saturation
constexpr uint32_t IMASK = 0x0F0;  // interrupt mask, bits 4-7
constexpr unsigned IMASK_SHIFT = 4;
constexpr uint32_t Q = 0x100;      // divide step state
constexpr uint32_t M = 0x200;
constexpr uint32_t WRITABLE = 0x3F3;  // the bits an LDC or an RTE can change
}  // namespace sh_sr

// ISR1: reset, NMI, user break and the on-chip modules.
namespace isr1 {
constexpr uint32_t NMI = 1u << 0;             // taken at any mask, vector at bus address 0x2C
constexpr uint32_t USER_BREAK = 1u << 1;      // raised by the monitor only; never accepted
constexpr uint32_t DIVU = 1u << 16;           // divider overflow (ti3, DIVU_VCRDIV)
constexpr uint32_t DMA0_END = 1u << 17;       // DMA channel 0 end (ti2, DMAC_VCRDMA0)
constexpr uint32_t DMA1_END = 1u << 18;       // DMA channel 1 end (ti2, DMAC_VCRDMA1)
constexpr uint32_t WDT_INTERVAL = 1u << 19;   // watchdog (ti1, INTC_VCRWDT high)
constexpr uint32_t SCI_ERI = 1u << 20;        // serial receive error (ti7, INTC_VCRA high)
constexpr uint32_t SCI_RXI = 1u << 21;        // serial receive data full (ti7, INTC_VCRA low)
constexpr uint32_t SCI_TXI = 1u << 22;        // serial transmit data empty (ti7, INTC_VCRB high)
constexpr uint32_t SCI_TEI = 1u << 23;        // serial transmit end (ti7, INTC_VCRB low)
constexpr uint32_t FRT_ICI = 1u << 24;        // free-running timer input capture (ti6, INTC_VCRC high)
constexpr uint32_t FRT_OCI = 1u << 25;        // free-running timer output compare (ti6, INTC_VCRC low)
constexpr uint32_t FRT_OVI = 1u << 26;        // free-running timer overflow (ti6, INTC_VCRD high)
constexpr uint32_t REFRESH_CMI = 1u << 27;    // refresh counter compare match (ti1, INTC_VCRWDT low)
constexpr uint32_t ON_CHIP = 0x0FFF0000;      // bits 16-27
constexpr unsigned ON_CHIP_FIRST = 16, ON_CHIP_LAST = 27;
constexpr uint32_t POWER_ON_RESET = 1u << 31; // nothing stacked
}  // namespace isr1

// ISR2 (master only): the SCU's sources, bit n taken through vector 0x40 + n. The SCU
// names its sources (scu.h).
namespace isr2 {
constexpr uint32_t source(unsigned n) { return 1u << n; }
constexpr uint32_t VECTOR_BASE = 0x40;
}  // namespace isr2

// ISR3 (master only): the external (A-bus) sources, line n (0-15) in bit 16 + n, taken
// through vector 0x50 + n.
namespace isr3 {
constexpr uint32_t external(unsigned n) { return 1u << (16 + n); }
constexpr uint32_t EXTERNAL = 0xFFFF0000;
constexpr uint32_t VECTOR_BASE = 0x50;
}  // namespace isr3
