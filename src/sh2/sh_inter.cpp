// SH-2 interrupt acceptance: at most one request per step, in a fixed order.
#include "sh2/sh_ops.h"

namespace {

// SCU (ISR2) and external (ISR3) requests of the master, in the order they are
// examined after the on-chip scan, with their fixed levels. ISR2 bit 0 (level 15)
// is examined before the on-chip scan.
struct Source {
    uint8_t word;  // 2 or 3
    uint8_t bit;
    uint8_t level;
};
constexpr Source kExternal[] = {
    {2, 1, 14}, {2, 2, 13}, {2, 3, 12}, {2, 4, 11}, {2, 5, 10}, {2, 6, 9}, {2, 7, 8}, {2, 8, 8},
    {3, 16, 7}, {3, 17, 7}, {3, 18, 7}, {3, 19, 7},
    {2, 9, 6}, {2, 10, 6}, {2, 11, 5},
    {3, 20, 4}, {3, 21, 4}, {3, 22, 4}, {3, 23, 4},
    {2, 12, 3}, {2, 13, 2},
    {3, 24, 1}, {3, 25, 1}, {3, 26, 1}, {3, 27, 1}, {3, 28, 1}, {3, 29, 1}, {3, 30, 1}, {3, 31, 1},
};

}  // namespace

// Stacks PC and SR, continues at the handler read from vector_addr and raises the
// interrupt mask to the level of the request.
void SH::accept(uint32_t vector_addr, uint32_t level) {
    R[15] -= 8;
    wr32(R[15], PC);
    wr32(R[15] + 4, SR);
    PC = rd32(vector_addr);
    SR = (SR & ~0xF0u) | (level << 4);
}

uint8_t SH::interrupt() {
    const uint32_t i1 = ISR1.load(std::memory_order_relaxed);
    if (i1 & 0x80000000u) {  // power-on reset: nothing stacked
        take_por();
        ISR1.fetch_and(~0x80000000u);
        return 0xFF;
    }
    if (i1 & ISR1_MONITOR) {  // exception entries handed over by the monitor
        ISR1.fetch_and(~ISR1_MONITOR);
        take_monitor_entries();
        return 0xFF;
    }
    if (i1 & 1u) {  // NMI, at any mask, through the long at bus address 0x2C
        R[15] -= 8;
        wr32(R[15], PC);
        wr32(R[15] + 4, SR);
        PC = rd32(0x2C);
        SR |= 0xF0;
        ISR1.fetch_and(~1u);
        return 0xFF;
    }
    uint32_t level = (SR >> 4) & 15;
    const bool master = CN == 1;
    uint32_t i2 = 0, i3 = 0;
    if (master) {
        i2 = ISR2.load(std::memory_order_relaxed);
        i3 = ISR3.load(std::memory_order_relaxed);
        if ((i2 & 1u) && level < 15) {
            accept(VBR + 0x100, 15);
            ISR2.fetch_and(~1u);
            return 0xFF;
        }
    }

    // On-chip scan: the lowest bit among the highest levels above the mask.
    int candidate = -1;
    uint32_t cand_vector = 0;
    if (i1 & 0x0FFF0000u) {
        for (int bit = 16; bit <= 27; ++bit) {
            if (!(i1 & (1u << bit))) continue;
            uint32_t lv = 0, vec = 0;
            switch (bit) {
            case 16: lv = ti3; vec = DIVU_VCRDIV >> 8; break;
            case 17: lv = ti2; vec = DMAC_VCRDMA0 >> 8; break;
            case 18: lv = ti2; vec = DMAC_VCRDMA1 >> 8; break;
            case 19: lv = ti1; vec = INTC_VCRWDT >> 8u; break;
            case 20: lv = ti7; vec = INTC_VCRA >> 8u; break;
            case 21: lv = ti7; vec = INTC_VCRA; break;
            case 22: lv = ti7; vec = INTC_VCRB >> 8u; break;
            case 23: lv = ti7; vec = INTC_VCRB; break;
            case 24: lv = ti6; vec = INTC_VCRC >> 8u; break;
            case 25: lv = ti6; vec = INTC_VCRC; break;
            case 26: lv = ti6; vec = INTC_VCRD >> 8u; break;
            case 27: lv = ti1; vec = INTC_VCRWDT; break;
            }
            if (lv > level) {
                candidate = bit;
                level = lv;
                cand_vector = vec & 0x7F;
            }
        }
    }

    if (master && ((i2 & 0x3FFEu) || (i3 & 0xFFFF0000u))) {
        for (const Source& s : kExternal) {
            uint32_t word = s.word == 2 ? i2 : i3;
            if (!(word & (1u << s.bit)) || s.level <= level) continue;
            uint32_t vector = s.word == 2 ? 0x40u + s.bit : 0x50u + (s.bit - 16u);
            accept(VBR + vector * 4, s.level);
            (s.word == 2 ? ISR2 : ISR3).fetch_and(~(1u << s.bit));
            return 0xFF;
        }
    }

    if (candidate < 0) return 0;
    accept(VBR + cand_vector * 4, level);
    ISR1.fetch_and(~(1u << candidate));
    return 0xFF;
}
