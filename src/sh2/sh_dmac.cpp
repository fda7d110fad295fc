// Direct memory access controller: two channels. A 32-bit write of a channel's
// control register or of the operation register runs the whole transfer, unit by
// unit through the bus with this processor's CPU number, before the write returns.
#include "host/console.h"
#include "host/threads.h"
#include "sh2/sh.h"

namespace {
struct DmacReg {
    uint32_t addr;
    uint32_t SH::*field;
    uint32_t mask;
    bool starts;  // the start check follows the store
    const char *rd, *wr;
};
#define DMAC(addr, name, mask, starts) \
    {addr, &SH::name, mask, starts, "\t" #name " > %08X\n", "\t" #name " < %08X\n"}
const DmacReg kDmac[] = {
    DMAC(0xFFFFFF80, DMAC_SAR0, 0xFFFFFFFF, false),  DMAC(0xFFFFFF84, DMAC_DAR0, 0xFFFFFFFF, false),
    DMAC(0xFFFFFF88, DMAC_TCR0, 0x00FFFFFF, false),  DMAC(0xFFFFFF8C, DMAC_CHCR0, 0xFFFFFFFF, true),
    DMAC(0xFFFFFF90, DMAC_SAR1, 0xFFFFFFFF, false),  DMAC(0xFFFFFF94, DMAC_DAR1, 0xFFFFFFFF, false),
    DMAC(0xFFFFFF98, DMAC_TCR1, 0x00FFFFFF, false),  DMAC(0xFFFFFF9C, DMAC_CHCR1, 0xFFFFFFFF, true),
    DMAC(0xFFFFFFA0, DMAC_VCRDMA0, 0xFFFFFFFF, false), DMAC(0xFFFFFFA8, DMAC_VCRDMA1, 0xFFFFFFFF, false),
    DMAC(0xFFFFFFB0, DMAC_DMAOR, 0xFFFFFFFF, true),
};
#undef DMAC

// Address step of a mode: 0 and 3 fixed, 1 up, 2 down by the unit size.
inline uint32_t step_of(uint32_t mode, uint32_t unit) {
    return mode == 1 ? unit : mode == 2 ? 0u - unit : 0u;
}
}  // namespace

bool SH::onchip_dmac(uint32_t a, int w, bool write, uint32_t& d) {
    if (w == 1 && (a == 0xFFFFFE71 || a == 0xFFFFFE72)) {
        uint8_t& f = a == 0xFFFFFE71 ? DMAC_DRCR0 : DMAC_DRCR1;
        if (write) {
            trace(a == 0xFFFFFE71 ? "\tDMAC_DRCR0 < %02X\n" : "\tDMAC_DRCR1 < %02X\n", d);
            f = uint8_t(d);
        } else {
            d = f;
            trace(a == 0xFFFFFE71 ? "\tDMAC_DRCR0 > %02X\n" : "\tDMAC_DRCR1 > %02X\n", d);
        }
        return true;
    }
    if (w != 4) return false;
    for (const DmacReg& r : kDmac) {
        if (r.addr != a) continue;
        if (write) {
            trace(r.wr, d);
            this->*r.field = d & r.mask;
            if (r.starts) dma_check();
        } else {
            d = this->*r.field;
            trace(r.rd, d);
        }
        return true;
    }
    return false;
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
        if (DMAC_CHCR0 & 4) ISR1.fetch_or(0x00020000);
    }
    if ((DMAC_CHCR1 & 0x0B) == 1) {
        dma_run(1);
        DMAC_DMAOR &= ~1u;
        if (DMAC_CHCR1 & 4) ISR1.fetch_or(0x00040000);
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
    // A long transfer gives way when the program shuts down.
    const int role = CN == 1 ? ROLE_SH2A : ROLE_SH2B;
    auto shutting_down = [role](uint32_t left) {
        return (left & 0xFFF) == 0 && (stop_requested(role) || stop_requested(ROLE_MON));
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
            if (shutting_down(tcr)) return;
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
        if (shutting_down(tcr)) return;
    }
}
