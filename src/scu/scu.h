// The system control unit: its register file at 0x25FE0000-0x25FE00CF (32-bit accesses
// of the SH-2s only), the direct-mode DMA a register write starts, and the interrupt
// mask that the video timing, timer and sprite-end sources test before they raise a
// request in the master SH-2. Offsets 0x80-0x8C are the host port of the DSP.
#pragma once
#include <atomic>
#include <cstdint>

#include "scu/scu_dsp.h"
#include "sh2/sh_bits.h"

// The SCU's interrupt sources. Source n is bit n of INTC_IMR (imr_bit) and request
// isr2::source(n) of the master SH-2, taken through vector 0x40 + n.
namespace scu_source {
constexpr uint32_t imr_bit(unsigned n) { return 1u << n; }
constexpr unsigned VBLANK_IN = 0;
constexpr unsigned VBLANK_OUT = 1;
constexpr unsigned HBLANK_IN = 2;
constexpr unsigned TIMER0 = 3;
constexpr unsigned TIMER1 = 4;
constexpr unsigned DSP_END = 5;
constexpr unsigned SOUND_REQUEST = 6;
constexpr unsigned SYSTEM_MANAGER = 7;
constexpr unsigned PAD = 8;
constexpr unsigned LEVEL2_DMA_END = 9;
constexpr unsigned LEVEL1_DMA_END = 10;
constexpr unsigned LEVEL0_DMA_END = 11;
constexpr unsigned DMA_ILLEGAL = 12;
constexpr unsigned SPRITE_DRAW_END = 13;
constexpr unsigned LAST = SPRITE_DRAW_END;
}  // namespace scu_source

class SCU {
public:
    static constexpr uint32_t BASE = 0x25FE0000;

    uint32_t DMAC_0RAR = 0, DMAC_0WAR = 0, DMAC_0TBNR = 0, DMAC_0AAV = 0, DMAC_0DES = 0, DMAC_0MUF = 0;
    uint32_t DMAC_1RAR = 0, DMAC_1WAR = 0, DMAC_1TBNR = 0, DMAC_1AAV = 0, DMAC_1DES = 0, DMAC_1MUF = 0;
    uint32_t DMAC_2RAR = 0, DMAC_2WAR = 0, DMAC_2TBNR = 0, DMAC_2AAV = 0, DMAC_2DES = 0, DMAC_2MUF = 0;
    uint32_t DMAC_FSR = 0;
    uint32_t DMAC_SR = 0;
    uint32_t ABUS_SR1 = 0, ABUS_SR2 = 0, ABUS_RR = 0;
    uint32_t INTC_ISR = 0;
    uint32_t SDRAM_SR = 0;
    uint32_t VERSION = 0;
    // Read by the time base on its own thread.
    std::atomic<uint32_t> TIMER0_CR{0};
    std::atomic<uint32_t> TIMER1_MR{0};
    std::atomic<uint32_t> TIMER1_SDR{0};
    // The CD block clears bits of it from the time base thread.
    std::atomic<uint32_t> ABUS_IAR{0};
    // Bit n set masks SCU interrupt source n (vector 0x40 + n).
    std::atomic<uint32_t> INTC_IMR{0};

    void init();
    uint32_t read4(uint32_t addr, uint16_t vsr);
    void write4(uint32_t addr, uint32_t data, uint16_t vsr);
    void exec_dma(uint8_t channel);

    // For the raisers of SCU sources: requests source n of the master SH-2 unless
    // INTC_IMR masks it; true when it was raised.
    bool raise(unsigned n);
    // For the sources that do not consult the mask: requests source n whatever it holds.
    void raise_unmasked(unsigned n);

    // The six words of DMA channel ch (0-2): RAR, WAR, TBNR, AAV, DES, MUF.
    enum DmaWord { RAR, WAR, TBNR, AAV, DES, MUF };
    // A write of DES with both start bits runs the transfer when MUF selects the
    // start by DES (its three low bits all ones). MUF's update bits make WAR and RAR
    // take the addresses the transfer ended at.
    static constexpr uint32_t DES_START = 0x101;
    static constexpr uint32_t MUF_START_BY_DES = 7;
    static constexpr uint32_t MUF_UPDATE_WAR = 0x80, MUF_UPDATE_RAR = 0x8000;
    uint32_t& dma(unsigned ch, DmaWord w);
};

extern SCU scu;
