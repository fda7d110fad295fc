// A fresh VDP1 over a fresh bus, surfaces, VDP2 colour table and SCU mask, with helpers
// to lay out command records and textures in VDP1 memory and to read surface pixels.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "bus/memory.h"
#include "host/console.h"
#include "host/surfaces.h"
#include "scu/scu.h"
#include "sh2/sh.h"
#include "support/video_machine.h"
#include "vdp1/vdp1.h"
#include "vdp2/vdp2.h"

// One command record, field by field (unnamed fields are 0).
struct Cmd {
    uint16_t ctrl = 0, lnk = 0, pmod = 0, colr = 0, srca = 0, size = 0;
    uint16_t xa = 0, ya = 0, xb = 0, yb = 0, xc = 0, yc = 0, xd = 0, yd = 0, grda = 0, pad = 0;
};

// Colour modes as PMOD values.
constexpr uint16_t PMOD_BANK16 = 0 << 3, PMOD_LUT16 = 1 << 3, PMOD_BANK64 = 2 << 3, PMOD_RGB = 5 << 3;
constexpr uint32_t kSpriteEnd = 1u << 13;

class Vdp1Test : public ::testing::Test {
protected:
    void SetUp() override {
        support::fresh_video_machine(support::Sprites::with);
        std::memset(vdp1.VRAM, 0, 0x100000);
        sh2a.ISR2.store(0);
        sh2a.VSR.store(0);
        scu.INTC_IMR.store(0);  // the sprite-end source open unless a test masks it
    }

    static void vram16(uint32_t a, uint16_t v) { MEMORY::put16(vdp1.VRAM + (a & 0xFFFFF), v); }
    static void vram8(uint32_t a, uint8_t v) { vdp1.VRAM[a & 0xFFFFF] = v; }
    static void put(uint32_t a, const Cmd& c) {
        const uint16_t w[16] = {c.ctrl, c.lnk, c.pmod, c.colr, c.srca, c.size, c.xa, c.ya,
                                c.xb,   c.yb,  c.xc,   c.yc,   c.xd,   c.yd,   c.grda, c.pad};
        for (int i = 0; i < 16; ++i) vram16(a + 2 * i, w[i]);
    }
    static void end_at(uint32_t a) { put(a, Cmd{.ctrl = 0x8000}); }

    // A 16-bit RGB texture of w x h words at byte address a: word = colour_of(x, y).
    static uint16_t colour_of(int x, int y) { return uint16_t(0x0421 + x * 0x21 + y * 0x400) & 0x7FFF; }
    static void rgb_texture(uint32_t a, int w, int h) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) vram16(a + 2 * (y * w + x), colour_of(x, y));
    }

    // The surface pixel of a 16-bit colour word (bits 4-0 red, 9-5 green, 14-10 blue).
    static uint32_t px16(uint16_t w) {
        return dd_pixel(uint8_t((w & 31) << 3), uint8_t((w >> 5 & 31) << 3), uint8_t((w >> 10 & 31) << 3));
    }
    static uint32_t pixel(int surface, int x, int y) { return *dd_pixel_addr(uint8_t(surface), x, y); }
    static void set_pixel(int surface, int x, int y, uint32_t p) { *dd_pixel_addr(uint8_t(surface), x, y) = p; }
    static bool key(int surface, int x, int y) { return dd_is_key(pixel(surface, x, y)); }

    // Pixels of the sprite layer that are not the colour key, over the whole surface.
    static int drawn_count() {
        int n = 0;
        for (int y = 0; y < SURFACE_HEIGHT; ++y)
            for (int x = 0; x < SURFACE_WIDTH; ++x) n += !key(11, x, y);
        return n;
    }
};
