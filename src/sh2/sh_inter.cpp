// SH-2 interrupt acceptance: at most one request per step, in a fixed order.
#include "sh2/sh_ops.h"

constexpr SH_ONCHIP_SOURCE sh_onchip_sources[12] = {
    {isr1::DIVU, &SH::ti3, [](const SH& s) { return s.DIVU_VCRDIV >> 8; }, 0x6E},
    {isr1::DMA0_END, &SH::ti2, [](const SH& s) { return s.DMAC_VCRDMA0 >> 8; }, 0x6C},
    {isr1::DMA1_END, &SH::ti2, [](const SH& s) { return s.DMAC_VCRDMA1 >> 8; }, 0x6D},
    {isr1::WDT_INTERVAL, &SH::ti1, [](const SH& s) { return uint32_t(s.INTC_VCRWDT >> 8); }, 0x68},
    {isr1::SCI_ERI, &SH::ti7, [](const SH& s) { return uint32_t(s.INTC_VCRA >> 8); }, 0x60},
    {isr1::SCI_RXI, &SH::ti7, [](const SH& s) { return uint32_t(s.INTC_VCRA); }, 0x61},
    {isr1::SCI_TXI, &SH::ti7, [](const SH& s) { return uint32_t(s.INTC_VCRB >> 8); }, 0x62},
    {isr1::SCI_TEI, &SH::ti7, [](const SH& s) { return uint32_t(s.INTC_VCRB); }, 0x63},
    {isr1::FRT_ICI, &SH::ti6, [](const SH& s) { return uint32_t(s.INTC_VCRC >> 8); }, 0x64},
    {isr1::FRT_OCI, &SH::ti6, [](const SH& s) { return uint32_t(s.INTC_VCRC); }, 0x65},
    {isr1::FRT_OVI, &SH::ti6, [](const SH& s) { return uint32_t(s.INTC_VCRD >> 8); }, 0x66},
    {isr1::REFRESH_CMI, &SH::ti1, [](const SH& s) { return uint32_t(s.INTC_VCRWDT); }, 0x69},
};

namespace {

// The table holds every on-chip bit once, in bit order (the scan's tie rule needs it).
constexpr bool in_bit_order() {
    uint32_t seen = 0;
    for (unsigned i = 0; i < 12; ++i) {
        if (sh_onchip_sources[i].request != 1u << (isr1::ON_CHIP_FIRST + i)) return false;
        seen |= sh_onchip_sources[i].request;
    }
    return seen == isr1::ON_CHIP;
}
static_assert(in_bit_order());

// SCU (ISR2) and external (ISR3) requests of the master, in the order they are
// examined after the on-chip scan, with their fixed levels. ISR2 bit 0 (level 15)
// is examined before the on-chip scan.
struct Source {
    bool external;  // ISR3 line n, else ISR2 source n
    uint32_t request;
    uint32_t vector;
    uint32_t level;
};
constexpr Source scu(uint8_t n, uint8_t level) { return {false, isr2::source(n), isr2::VECTOR_BASE + n, level}; }
constexpr Source ext(uint8_t n, uint8_t level) { return {true, isr3::external(n), isr3::VECTOR_BASE + n, level}; }
constexpr Source kFirst = scu(0, 15);
constexpr Source kExternal[] = {
    scu(1, 14), scu(2, 13), scu(3, 12), scu(4, 11), scu(5, 10), scu(6, 9), scu(7, 8), scu(8, 8),
    ext(0, 7), ext(1, 7), ext(2, 7), ext(3, 7),
    scu(9, 6), scu(10, 6), scu(11, 5),
    ext(4, 4), ext(5, 4), ext(6, 4), ext(7, 4),
    scu(12, 3), scu(13, 2),
    ext(8, 1), ext(9, 1), ext(10, 1), ext(11, 1), ext(12, 1), ext(13, 1), ext(14, 1), ext(15, 1),
};

// For each level L (0-15), the requests of kExternal in each word whose level is above
// L: a request pending below the mask costs two tests, not a walk of the table.
struct Above {
    uint32_t isr2[16] = {}, isr3[16] = {};
};
constexpr Above kAbove = [] {
    Above a;
    for (uint32_t l = 0; l < 16; ++l)
        for (const Source& s : kExternal)
            if (s.level > l) (s.external ? a.isr3 : a.isr2)[l] |= s.request;
    return a;
}();

constexpr uint32_t NMI_VECTOR_ADDR = 0x2C;  // a bus address, not an offset from VBR

}  // namespace

// Stacks PC and SR, continues at the handler read from vector_addr and raises the
// interrupt mask to the level of the request.
void SH::accept(uint32_t vector_addr, uint32_t level) {
    R[15] -= 8;
    wr32(R[15], PC);
    wr32(R[15] + 4, SR);
    PC = rd32(vector_addr);
    SR = (SR & ~sh_sr::IMASK) | (level << sh_sr::IMASK_SHIFT);
}

uint8_t SH::interrupt() {
    const uint32_t i1 = ISR1.load(std::memory_order_relaxed);
    if (i1 & isr1::POWER_ON_RESET) {  // nothing stacked
        take_por();
        ISR1.fetch_and(~isr1::POWER_ON_RESET);
        return 0xFF;
    }
    if (i1 & isr1::NMI) {  // at any mask
        accept(NMI_VECTOR_ADDR, 15);
        ISR1.fetch_and(~isr1::NMI);
        return 0xFF;
    }
    uint32_t level = (SR & sh_sr::IMASK) >> sh_sr::IMASK_SHIFT;
    const bool master = CN == 1;
    uint32_t i2 = 0, i3 = 0;
    if (master) {
        i2 = ISR2.load(std::memory_order_relaxed);
        i3 = ISR3.load(std::memory_order_relaxed);
        if ((i2 & kFirst.request) && level < kFirst.level) {
            accept(VBR + kFirst.vector * 4, kFirst.level);
            ISR2.fetch_and(~kFirst.request);
            return 0xFF;
        }
    }

    // On-chip scan: the lowest bit among the highest levels above the mask.
    const SH_ONCHIP_SOURCE* candidate = nullptr;
    if (i1 & isr1::ON_CHIP) {
        for (const SH_ONCHIP_SOURCE& s : sh_onchip_sources) {
            if (!(i1 & s.request)) continue;
            const uint32_t lv = this->*s.level;
            if (lv > level) {
                candidate = &s;
                level = lv;
            }
        }
    }

    const uint32_t above = level < 15 ? level : 15;
    if (master && ((i2 & kAbove.isr2[above]) || (i3 & kAbove.isr3[above]))) {
        for (const Source& s : kExternal) {
            if (!((s.external ? i3 : i2) & s.request) || s.level <= level) continue;
            accept(VBR + s.vector * 4, s.level);
            (s.external ? ISR3 : ISR2).fetch_and(~s.request);
            return 0xFF;
        }
    }

    if (!candidate) return 0;
    accept(VBR + (candidate->vector(*this) & 0x7F) * 4, level);
    ISR1.fetch_and(~candidate->request);
    return 0xFF;
}
