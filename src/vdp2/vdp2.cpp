// VDP2 register file and colour RAM.
#include "vdp2/vdp2.h"

#include <cstring>

#include "bus/memory.h"
#include "bus/switch_word.h"
#include "host/console.h"
#include "host/surfaces.h"
#include "host/window.h"

// The single instance that the bus handlers and the renderers use.
VDP2 vdp2;

namespace {
// 144 words cover register byte offsets 0x000-0x11F.
constexpr uint32_t kRegWords = 144;
constexpr uint32_t kTvMode = 0x00 / 2, kStatus = VDP2::STATUS, kReg06 = 0x06 / 2, kReg08 = 0x08 / 2,
                   kReg0A = 0x0A / 2, kCramControl = 0x0E / 2;

// Screen width by TV mode bits 0-1, height by bits 8-9.
constexpr uint16_t kWidth[4] = {320, 352, 640, 704};
// Height value 3 also gives 224.
constexpr uint16_t kHeight[4] = {224, 240, 256, 224};
}  // namespace

void VDP2::init() {
    for (auto& r : reg) r.store(0, std::memory_order_relaxed);
    VRAM = mem.vdp2_vram_addr();
    std::memset(palc, 0, sizeof palc);
    std::memset(cram, 0, sizeof cram);
    // Recomputes every pal32 entry so it matches the zeroed palc.
    for (uint32_t e = 0; e < 4096; ++e) set_colour(e);
    font_size_x = font_size_y = 0;
    VSR.store(SWITCHES_AT_START);
    std::atomic_ref<uint16_t>(SMX[0].size_x).store(320);
    std::atomic_ref<uint16_t>(SMX[0].size_y).store(224);
    screen.store(320 | 224u << 16);
    frame_x = 320;
    frame_y = 224;
    simd = simd_available();
    // The status word starts at 0x000E and register 0x06 at zero; writes to the status word are
    // ignored.
    reg[kStatus] = 0x000E;
    reg[kReg06] = 0;
}

// Words past the register file read as 0xFFFF here, but as 0 in each half of read4.
uint16_t VDP2::read2(uint32_t addr, uint16_t) { return addr < kRegWords ? reg[addr].load() : 0xFFFF; }

uint32_t VDP2::read4(uint32_t addr, uint16_t vsr) {
    uint32_t hi = addr < kRegWords ? reg[addr].load() : 0;
    uint32_t lo = addr + 1 < kRegWords ? reg[addr + 1].load() : 0;
    uint32_t v = hi << 16 | lo;
    // The trace shows the register's byte offset, word index times two.
    if (vsr & vsr::DEVICE_TRACE) con.print("\tVDP2_REG[%03X] > %08X\n", unsigned(addr * 2), v);
    return v;
}

void VDP2::write2(uint32_t addr, uint16_t data, uint16_t) {
    if (addr >= kRegWords) return;
    switch (addr) {
    case kTvMode:
        reg[kTvMode] = data;
        set_screen(data);
        break;
    // These three words ignore writes from the bus.
    case kStatus:
    case kReg08:
    case kReg0A:
        break;
    case kReg06:
        // Only bits 4-15 are writable: old 0x0003 and data 0xABCD give 0xABC3.
        reg[kReg06] = uint16_t((reg[kReg06].load() & 0x000F) | (data & 0xFFF0));
        break;
    case kCramControl:
        // On a change to the colour RAM mode bits (12-13), the new mode is stored first, because
        // cram_write2 reads it, and then every stored word is replayed to rebuild palc and pal32
        // in that mode.
        if ((data ^ reg[kCramControl].load()) & 0x3000) {
            reg[kCramControl] = data;
            for (uint32_t a = 0; a < 0x1000; a += 2) cram_write2(a, cram[a >> 1]);
        }
        reg[kCramControl] = data;
        break;
    default:
        reg[addr] = data;
        break;
    }
}

void VDP2::write4(uint32_t addr, uint32_t data, uint16_t vsr) {
    // Both halves go through write2 with the trace bit cleared.
    const uint16_t quiet = uint16_t(vsr & ~vsr::DEVICE_TRACE);
    write2(addr, uint16_t(data >> 16), quiet);
    write2(addr + 1, uint16_t(data), quiet);  // past the last word: dropped
}

void VDP2::set_screen(uint16_t d) {
    // TV mode bits 6-7 set status bit 1, and clearing them clears it.
    if (d & 0xC0) reg[kStatus].fetch_or(0x0002);
    else reg[kStatus].fetch_and(uint16_t(~0x0002));
    // For example, d = 0x0101 gives 352 x 240.
    uint16_t w = kWidth[d & 3], h = kHeight[(d >> 8) & 3];
    std::atomic_ref<uint16_t>(SMX[0].size_x).store(w);
    std::atomic_ref<uint16_t>(SMX[0].size_y).store(h);
    screen.store(w | uint32_t(h) << 16);
    // The window is resized on the GUI thread; this only asks for it.
    window_port().set_client_size(w, h);
}

void VDP2::set_colour(uint32_t e) { pal32[e] = dd_pixel(palc[e][0], palc[e][1], palc[e][2]); }

void VDP2::cram_write2(uint32_t addr, uint16_t data) {
    // Word-aligns the address within the 4 KB colour RAM.
    addr &= 0xFFE;
    cram[addr >> 1] = data;
    // Splits 5-bit red, green and blue (bits 0-4, 5-9, 10-14) into the top of a byte: 0x7FFF gives
    // F8, F8, F8.
    const uint8_t r = uint8_t(data << 3) & 0xF8, g = uint8_t(data >> 2) & 0xF8, b = uint8_t(data >> 7) & 0xF8;
    switch ((reg[kCramControl].load() >> 12) & 3) {
    // Mode 0 writes each word to two entries, the second 1024 higher.
    case 0: {
        uint32_t w = addr >> 1;
        cram[w + 1024] = data;
        for (uint32_t e : {w, w + 1024}) {
            palc[e][0] = r;
            palc[e][1] = g;
            palc[e][2] = b;
            set_colour(e);
        }
        break;
    }
    case 1: {
        uint32_t e = addr >> 1;
        palc[e][0] = r;
        palc[e][1] = g;
        palc[e][2] = b;
        set_colour(e);
        break;
    }
    // Modes 2 and 3 hold one 8-bit colour in two words: the word with address bit 1 set gives red
    // (high byte) and green, and the other gives blue.
    default: {
        uint32_t e = addr >> 2;
        if (addr & 2) {
            palc[e][0] = uint8_t(data >> 8);
            palc[e][1] = uint8_t(data);
        } else {
            palc[e][2] = uint8_t(data);
        }
        set_colour(e);
        break;
    }
    }
}

void VDP2::cram_write4(uint32_t addr, uint32_t data) {
    cram_write2(addr, uint16_t(data >> 16));
    // The second word wraps to the start of colour RAM: address 0xFFE writes its low half to
    // 0x000.
    cram_write2((addr + 2) & 0xFFF, uint16_t(data));
}
