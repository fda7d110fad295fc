// Direct memory access controller: two channels. A 32-bit write of a channel's
// control register or of the operation register runs the whole transfer, unit by
// unit through the bus with this processor's CPU number, before the write returns.
#include <cinttypes>

#include "host/console.h"
#include "host/threads.h"
#include "sh2/sh_onchip_reg.h"

using namespace onchip;

namespace {
// Address step of a mode: 0 and 3 fixed, 1 up, 2 down by the unit size.
inline uint32_t step_of(uint32_t mode, uint32_t unit) {
    return mode == 1 ? unit : mode == 2 ? 0u - unit : 0u;
}
}  // namespace

bool SH::onchip_dmac(uint32_t a, int w, bool write, uint32_t& d) {
    // The start check follows the store of a channel's control or of the operation
    // register.
    static constexpr Action check = [](SH& sh, uint32_t) { sh.dma_check(); };
    static constexpr Reg kRegs[] = {
        reg<&SH::DMAC_DRCR0>(0xFFFFFE71, "DMAC_DRCR0"),
        reg<&SH::DMAC_DRCR1>(0xFFFFFE72, "DMAC_DRCR1"),
        reg<&SH::DMAC_SAR0>(0xFFFFFF80, "DMAC_SAR0"),
        reg<&SH::DMAC_DAR0>(0xFFFFFF84, "DMAC_DAR0"),
        reg<&SH::DMAC_TCR0>(0xFFFFFF88, "DMAC_TCR0").masked(0x00FFFFFF),
        reg<&SH::DMAC_CHCR0>(0xFFFFFF8C, "DMAC_CHCR0").then(check),
        reg<&SH::DMAC_SAR1>(0xFFFFFF90, "DMAC_SAR1"),
        reg<&SH::DMAC_DAR1>(0xFFFFFF94, "DMAC_DAR1"),
        reg<&SH::DMAC_TCR1>(0xFFFFFF98, "DMAC_TCR1").masked(0x00FFFFFF),
        reg<&SH::DMAC_CHCR1>(0xFFFFFF9C, "DMAC_CHCR1").then(check),
        reg<&SH::DMAC_VCRDMA0>(0xFFFFFFA0, "DMAC_VCRDMA0"),
        reg<&SH::DMAC_VCRDMA1>(0xFFFFFFA8, "DMAC_VCRDMA1"),
        reg<&SH::DMAC_DMAOR>(0xFFFFFFB0, "DMAC_DMAOR").then(check),
    };
    return access(*this, kRegs, a, w, write, d);
}

// Start check: with the master enable on and no error bits, every enabled channel
// whose end flag is clear runs to its end, channel 0 first. A transfer that writes
// this processor's own DMA registers stores them, but starts nothing while it runs.
void SH::dma_check() {
    // The processor's thread and the monitor's may both write these registers: only
    // one of them runs a transfer at a time.
    if ((DMAC_DMAOR & 7) != 1 || dma_running.exchange(true)) return;
    if ((DMAC_CHCR0 & 0x0B) == 1) {
        dma_run(0);
        DMAC_DMAOR &= ~1u;
        if (DMAC_CHCR0 & 4) raise_isr1(isr1::DMA0_END);
    }
    if ((DMAC_CHCR1 & 0x0B) == 1) {
        dma_run(1);
        DMAC_DMAOR &= ~1u;
        if (DMAC_CHCR1 & 4) raise_isr1(isr1::DMA1_END);
    }
    dma_running.store(false);
}

void SH::dma_run(int ch) {
    uint32_t& sar = ch ? DMAC_SAR1 : DMAC_SAR0;
    uint32_t& dar = ch ? DMAC_DAR1 : DMAC_DAR0;
    uint32_t& tcr = ch ? DMAC_TCR1 : DMAC_TCR0;
    uint32_t& chcr = ch ? DMAC_CHCR1 : DMAC_CHCR0;
    if (tcr == 0) tcr = 0x01000000;
    chcr |= 2;  // the end flag is set before the first unit moves
    const uint32_t size = (chcr >> 10) & 3, sm = (chcr >> 12) & 3, dm = (chcr >> 14) & 3;
    if (ch == 1 && size == 1 && sm == 1 && dm == 1)
        con.print("DMAC1 %08X -(%08X)-> %08X PC=%08X CHCR1=%08X\n", DMAC_SAR1, DMAC_TCR1, DMAC_DAR1, PC,
                  DMAC_CHCR1);

    auto move = [this](uint32_t size_code, uint32_t from, uint32_t to) {
        switch (size_code) {
        case 0: wr8(to, rd8(from)); break;
        case 1: wr16(to, rd16(from)); break;
        default: wr32(to, rd32(from)); break;
        }
    };
    // A unit may write this channel's own registers through the bus. A source or a
    // destination it sets back only changes where the next units go: the count still
    // runs down, one a unit, and ends the transfer. Only a count it puts back can keep
    // the transfer from ever running down, so a start moves at most 0x01000000 units
    // (the most a count asks for) and then ends, whatever its count says by then. A
    // long transfer also gives way when the program shuts down (thread_gives_way, on
    // the count of units this start may still move).
    constexpr uint32_t MOST_UNITS = 0x01000000;
    uint32_t left = MOST_UNITS;
    const int own_role = role();
    auto cut = [ch, own_role, &left] {
        if (thread_gives_way(--left, own_role)) return true;
        if (left != 0) return false;
        con.print("DMAC%d: transfer cut short after %" PRIu32 " units: its count was rewritten\n", ch, MOST_UNITS);
        return true;
    };

    if (size < 3) {
        const uint32_t unit = 1u << size;
        if ((sm == 0 || sm == 3) && (dm == 0 || dm == 3)) {  // both fixed: one unit
            move(size, sar, dar);
            return;
        }
        const uint32_t ds = step_of(dm, unit), ss = step_of(sm, unit);
        while (tcr != 0) {
            move(size, sar, dar);
            dar += ds;
            sar += ss;
            --tcr;
            if (tcr != 0 && cut()) return;
        }
        return;
    }
    // 16-byte units: four longs; the source always moves up.
    const uint32_t ds = step_of(dm, 16);
    while (tcr != 0) {
        for (uint32_t k = 0; k < 16; k += 4) wr32(dar + k, rd32(sar + k));
        dar += ds;
        sar += 16;
        --tcr;
        if (tcr != 0 && cut()) return;
    }
}
