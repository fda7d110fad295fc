// SCU register file: the 32-bit reads and writes of the SH-2s, with their trace lines.
#include <cstring>

#include "bus/switch_word.h"
#include "host/console.h"
#include "scu/scu.h"
#include "sh2/sh.h"

// The SCU object whose fields REGS names through member pointers, and on which write4, read4 and
// the DMA start test act.
SCU scu;

namespace {

// What a write to one register does after its trace line. write4 switches on it, and only E_STORE
// and E_DES rows use the row's field pointer.
enum Effect : uint8_t {
    E_NONE,      // no register: traced as unknown, nothing stored
    E_STORE,     // plain store into the field
    E_DES,       // store, then the start test of the channel
    E_DSP_PCP, E_DSP_PRDP, E_DSP_DRAP, E_DSP_DRDP,
    E_TIMER0, E_TIMER1_SDR, E_TIMER1_MR,
    E_IMR, E_ISR, E_IAR,
    E_SDRAM,
};

// One row of REGS. A row left as {} has a null name and E_NONE and marks an offset with no
// register.
struct Reg {
    const char* name;  // trace name after "SCU_"; null: no trace line at all
    Effect effect;
    // Set only for E_STORE and E_DES rows; the other effects write their own field or call the
    // DSP, so they leave it null.
    uint32_t SCU::*field;
};

// Indexed by offset / 4 (offsets 0x00-0xCC).
constexpr Reg REGS[0xD0 / 4] = {
    /* 00 */ {"DMAC_0RAR", E_STORE, &SCU::DMAC_0RAR},
    /* 04 */ {"DMAC_0WAR", E_STORE, &SCU::DMAC_0WAR},
    /* 08 */ {"DMAC_0TBNR", E_STORE, &SCU::DMAC_0TBNR},
    /* 0C */ {"DMAC_0AAV", E_STORE, &SCU::DMAC_0AAV},
    /* 10 */ {"DMAC_0DES", E_DES, &SCU::DMAC_0DES},
    /* 14 */ {"DMAC_0MUF", E_STORE, &SCU::DMAC_0MUF},
    /* 18 */ {},
    /* 1C */ {},
    /* 20 */ {"DMAC_1RAR", E_STORE, &SCU::DMAC_1RAR},
    /* 24 */ {"DMAC_1WAR", E_STORE, &SCU::DMAC_1WAR},
    /* 28 */ {"DMAC_1TBNR", E_STORE, &SCU::DMAC_1TBNR},
    /* 2C */ {"DMAC_1AAV", E_STORE, &SCU::DMAC_1AAV},
    /* 30 */ {"DMAC_1DES", E_DES, &SCU::DMAC_1DES},
    /* 34 */ {"DMAC_1MUF", E_STORE, &SCU::DMAC_1MUF},
    /* 38 */ {},
    /* 3C */ {},
    /* 40 */ {"DMAC_2RAR", E_STORE, &SCU::DMAC_2RAR},
    /* 44 */ {"DMAC_2WAR", E_STORE, &SCU::DMAC_2WAR},
    /* 48 */ {"DMAC_2TBNR", E_STORE, &SCU::DMAC_2TBNR},
    /* 4C */ {"DMAC_2AAV", E_STORE, &SCU::DMAC_2AAV},
    /* 50 */ {"DMAC_2DES", E_DES, &SCU::DMAC_2DES},
    /* 54 */ {"DMAC_2MUF", E_STORE, &SCU::DMAC_2MUF},
    /* 58 */ {},
    /* 5C */ {},
    /* 60 */ {"DMAC_FSR", E_STORE, &SCU::DMAC_FSR},
    /* 64 */ {},
    /* 68 */ {},
    /* 6C */ {},
    /* 70 */ {"DMAC_SR", E_STORE, &SCU::DMAC_SR},
    /* 74 */ {},
    /* 78 */ {},
    /* 7C */ {},  // DMAC_SR is read here, not written
    /* 80 */ {"DSP_PCP", E_DSP_PCP, nullptr},
    /* 84 */ {"DSP_PRDP", E_DSP_PRDP, nullptr},
    /* 88 */ {"DSP_DRAP", E_DSP_DRAP, nullptr},
    /* 8C */ {"DSP_DRDP", E_DSP_DRDP, nullptr},
    /* 90 */ {"TIMER0_CR", E_TIMER0, nullptr},
    /* 94 */ {"TIMER1_SDR", E_TIMER1_SDR, nullptr},
    /* 98 */ {"TIMER1_MR", E_TIMER1_MR, nullptr},
    /* 9C */ {},
    /* A0 */ {nullptr, E_IMR, nullptr},  // never traced
    /* A4 */ {nullptr, E_ISR, nullptr},  // never traced
    /* A8 */ {"A-BUS_IAR", E_IAR, nullptr},
    /* AC */ {},
    /* B0 */ {"A-BUS_SR(high)", E_STORE, &SCU::ABUS_SR1},
    /* B4 */ {"A-BUS_SR(low )", E_STORE, &SCU::ABUS_SR2},
    /* B8 */ {"A-BUS_RR", E_STORE, &SCU::ABUS_RR},
    /* BC */ {},
    /* C0 */ {},
    /* C4 */ {"SDRAM_SR", E_SDRAM, nullptr},
    /* C8 */ {},
    /* CC */ {},
};

}  // namespace

// Zeroes every DMA word from RAR through MUF of channels 0-2 through dma(), then the status,
// A-bus, interrupt, timer and SDRAM registers; the interrupt mask alone ends up non-zero.
void SCU::init() {
    for (unsigned ch = 0; ch < 3; ch++)
        for (int w = RAR; w <= MUF; w++) dma(ch, DmaWord(w)) = 0;
    DMAC_FSR = DMAC_SR = 0;
    ABUS_SR1 = ABUS_SR2 = ABUS_RR = 0;
    INTC_ISR = SDRAM_SR = VERSION = 0;
    TIMER0_CR = 0;
    TIMER1_MR = 0;
    TIMER1_SDR = 0;
    ABUS_IAR = 0;
    INTC_IMR = 0xFFFF;  // sources 0-15 start masked
}

// Returns a reference to word w of DMA channel ch, taken through a table of member pointers. w
// must index one of the six columns.
uint32_t& SCU::dma(unsigned ch, DmaWord w) {
    static constexpr uint32_t SCU::*WORDS[3][6] = {
        {&SCU::DMAC_0RAR, &SCU::DMAC_0WAR, &SCU::DMAC_0TBNR, &SCU::DMAC_0AAV, &SCU::DMAC_0DES, &SCU::DMAC_0MUF},
        {&SCU::DMAC_1RAR, &SCU::DMAC_1WAR, &SCU::DMAC_1TBNR, &SCU::DMAC_1AAV, &SCU::DMAC_1DES, &SCU::DMAC_1MUF},
        {&SCU::DMAC_2RAR, &SCU::DMAC_2WAR, &SCU::DMAC_2TBNR, &SCU::DMAC_2AAV, &SCU::DMAC_2DES, &SCU::DMAC_2MUF},
    };
    // ch is reduced mod 3, so ch 3 selects channel 0 instead of indexing past the table.
    return this->*WORDS[ch % 3][w];
}

// Returns false and raises nothing when n exceeds 15 or the source's bit is set in INTC_IMR. With
// the 0xFFFF that init stores, nothing is raised until the mask is written through offset 0xA0.
bool SCU::raise(unsigned n) {
    if (n > 15 || (INTC_IMR.load(std::memory_order_relaxed) & scu_source::imr_bit(n))) return false;
    raise_unmasked(n);
    return true;
}

// Sets the source's bit in the master's ISR2 with no mask test; callers that need the mask go
// through raise.
void SCU::raise_unmasked(unsigned n) { sh2a.raise_isr2(isr2::source(n)); }

void SCU::write4(uint32_t addr, uint32_t data, uint16_t vsr) {
    // An address below BASE wraps to a huge offset, so it fails the range test below and is traced
    // as unknown.
    const uint32_t off = addr - BASE;
    const bool trace = vsr & vsr::DEVICE_TRACE;
    // Only long-aligned offsets under 0xD0 index REGS. For example, 0xC4 gives row 49 (SDRAM_SR),
    // while 0x7E gives no row.
    const Reg* r = (off < 0xD0 && (off & 3) == 0) ? &REGS[off / 4] : nullptr;
    // A missing or empty row is traced as unknown and dropped. The 0xA0 and 0xA4 rows have a null
    // name but an effect, so they pass this test and are stored with no trace line.
    if (!r || (!r->name && r->effect == E_NONE)) {
        if (trace) con.print("\tSCU_unknown(%08lX) < %08lX\n", (unsigned long)addr, (unsigned long)data);
        return;
    }
    // The trace line carries the master's PC whichever processor made the write.
    if (trace && r->name)
        con.print("\tSCU_%s < %08lX PC=%08X\n", r->name, (unsigned long)data, uint32_t(sh2a.PC));

    switch (r->effect) {
    case E_STORE: this->*(r->field) = data; break;
    case E_DES: {
        this->*(r->field) = data;
        // DES sits at 0x10, 0x30 and 0x50, so for example 0x30 / 0x20 gives channel 1.
        const uint8_t ch = uint8_t(off / 0x20);
        // The value is stored before the test. A transfer starts only when the written value has
        // every DES_START bit and the channel's MUF has every MUF_START_BY_DES bit.
        if ((data & DES_START) == DES_START && (dma(ch, MUF) & MUF_START_BY_DES) == MUF_START_BY_DES)
            exec_dma(ch);
        break;
    }
    case E_DSP_PCP: scu_dsp.pcp_write(data); break;
    case E_DSP_PRDP: scu_dsp.prdp_write(data); break;
    case E_DSP_DRAP: scu_dsp.drap_write(data); break;
    case E_DSP_DRDP: break;  // the host cannot write the data RAM
    case E_TIMER0: TIMER0_CR = data; break;
    case E_TIMER1_SDR: TIMER1_SDR = data; break;
    case E_TIMER1_MR: TIMER1_MR = data; break;
    case E_IMR: INTC_IMR = data; break;
    case E_ISR: INTC_ISR = data; break;
    case E_IAR: ABUS_IAR = data; break;
    // Only bit 0 of SDRAM_SR is kept: writing 0x0000000F stores 1.
    case E_SDRAM: SDRAM_SR = data & 1; break;
    case E_NONE: break;
    }
}

// Only offsets 0x7C (DMAC_SR) and 0x80 (DSP_PCP) are readable; every other address reads 0 and is
// traced as unknown.
uint32_t SCU::read4(uint32_t addr, uint16_t vsr) {
    const bool trace = vsr & vsr::DEVICE_TRACE;
    switch (addr) {
    case BASE + 0x7C: {
        // Reads the DMAC_SR value written at offset 0x70 with bits 0x22222 forced on: a stored 0
        // reads as 0x00022222.
        const uint32_t v = DMAC_SR | 0x22222;
        if (trace) con.print("\tSCU_DMAC_SR > %08lX\n", (unsigned long)v);
        return v;
    }
    case BASE + 0x80: {
        const uint32_t v = scu_dsp.pcp_read();
        if (trace) con.print("\tSCU_DSP_PCP > %08lX\n", (unsigned long)v);
        return v;
    }
    default:
        if (trace) con.print("\tSCU_unknown(%08lX) >00000000\n", (unsigned long)addr);
        return 0;
    }
}
