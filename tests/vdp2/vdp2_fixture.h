// A fresh VDP2 with its surfaces and video memory, a window port that records what it
// is asked, and helpers to set registers, colours and video memory.
#pragma once
#include <gtest/gtest.h>

#include <mutex>
#include <utility>
#include <vector>

#include "bus/memory.h"
#include "frame/rti.h"
#include "host/console.h"
#include "host/surfaces.h"
#include "host/window.h"
#include "vdp1/vdp1.h"
#include "vdp2/display.h"
#include "support/video_machine.h"
#include "vdp2/vdp2.h"

class RecordingPort : public WindowPort {
public:
    void set_client_size(int w, int h) override {
        std::lock_guard<std::mutex> g(lock);
        sizes.emplace_back(w, h);
    }
    void present_frame(const uint8_t* pixels, int w, int h, int pitch) override {
        std::lock_guard<std::mutex> g(lock);
        ++frames;
        last_w = w;
        last_h = h;
        last_pitch = pitch;
        // Keep the corner pixels of the picture.
        const uint32_t* p = reinterpret_cast<const uint32_t*>(pixels);
        first = p[0];
        last = reinterpret_cast<const uint32_t*>(pixels + size_t(h - 1) * pitch)[w - 1];
    }
    int frame_count() {
        std::lock_guard<std::mutex> g(lock);
        return frames;
    }
    std::mutex lock;
    std::vector<std::pair<int, int>> sizes;
    int frames = 0, last_w = 0, last_h = 0, last_pitch = 0;
    uint32_t first = 0, last = 0;
};

class Vdp2Test : public ::testing::Test {
protected:
    void SetUp() override {
        support::fresh_video_machine(support::Sprites::without);
        rti.VSR.store(0);
        vdp1.VSR.store(0);
        set_window_port(&port);
    }
    void TearDown() override { set_window_port(nullptr); }

    // Register by byte offset, through the bus handler.
    static void reg(int offset, uint16_t v) { vdp2.write2(uint32_t(offset / 2), v, 0); }
    static uint16_t reg(int offset) { return vdp2.read2(uint32_t(offset / 2), 0); }

    static void vram8(uint32_t a, uint8_t v) { vdp2.VRAM[a & 0xFFFFF] = v; }
    static void vram16(uint32_t a, uint16_t v) { MEMORY::put16(vdp2.VRAM + (a & 0xFFFFF), v); }
    static void vram32(uint32_t a, uint32_t v) { MEMORY::put32(vdp2.VRAM + (a & 0xFFFFF), v); }

    // A 16-bit colour into colour RAM word e (mode 0: entries e and e + 1024).
    static void colour16(uint32_t e, uint16_t word) { vdp2.cram_write2(e * 2, word); }
    // The surface pixel of a 16-bit colour word.
    static uint32_t px16(uint16_t w) {
        return dd_pixel(uint8_t(w << 3) & 0xF8, uint8_t(w >> 2) & 0xF8, uint8_t(w >> 7) & 0xF8);
    }
    // Distinct colours for entries 0-1023: word = entry number + 1 (never black).
    static void ramp_colours() {
        for (uint32_t e = 0; e < 1024; ++e) colour16(e, uint16_t(e + 1));
    }
    static uint32_t pixel(int surface, int x, int y) { return *dd_pixel_addr(uint8_t(surface), x, y); }
    static void set_pixel(int surface, int x, int y, uint32_t p) { *dd_pixel_addr(uint8_t(surface), x, y) = p; }

    RecordingPort port;
};
