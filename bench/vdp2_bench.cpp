// Composing a frame: four cell layers and the sprite layer, at 320 x 224 and at
// 704 x 256. Reports frames per second ("fps").
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bus/memory.h"
#include "host/surfaces.h"
#include "vdp1/vdp1.h"
#include "vdp2/display.h"
#include "vdp2/vdp2.h"

#include "../tests/support/video_machine.h"

namespace {

void reg(int offset, uint16_t v) { vdp2.write2(uint32_t(offset / 2), v, 0); }

// A machine with four two-word cell layers (NBG0-NBG3 at priorities 4 to 1), each
// plane full of varied names and characters, a full colour RAM and scrolled windows.
void set_up(uint16_t tv_mode, bool colours256) {
    support::fresh_video_machine(support::Sprites::without);
    uint8_t* v = vdp2.VRAM;
    uint32_t seed = 12345;
    auto rnd = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    for (uint32_t i = 0; i < 0x40000; ++i) v[i] = uint8_t(rnd() % 3 ? rnd() : 0);  // characters
    for (int layer = 0; layer < 4; ++layer) {
        const uint32_t plane = 0x40000 + uint32_t(layer) * 0x10000;
        for (uint32_t n = 0; n < 64 * 64; ++n) {
            uint32_t name = (rnd() & 0x30) << 16 | (rnd() % 0x2000);  // palette block, character
            MEMORY::put32(v + plane + 4 * n, name);
        }
    }
    for (uint32_t a = 0; a < 0x1000; a += 2) vdp2.cram_write2(a, uint16_t(rnd() & 0x7FFF));
    reg(0x00, tv_mode);
    reg(0x20, 0x000F);
    reg(0x28, colours256 ? 0x1010 : 0x0000);
    reg(0x2A, colours256 ? 0x0022 : 0x0000);
    reg(0x40, 0x0010);  // NBG0 plane A at 0x40000
    reg(0x44, 0x0014);
    reg(0x48, 0x0018);
    reg(0x4C, 0x001C);
    reg(0xF8, 0x0304);
    reg(0xFA, 0x0102);
    reg(0x70, 13);
    reg(0x74, 7);
    reg(0x80, 300);
    reg(0x84, 400);
    reg(0x90, 500);
    reg(0x92, 100);
    reg(0x96, 33);
    // A 32 x 32 sprite texture with a transparent border.
    DDSURFACEDESC2 d;
    if (dd_surface_lock(12, &d) == DD_OK) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                reinterpret_cast<uint32_t*>(d.lpSurface + y * d.lPitch)[x] =
                    (x < 2 || y < 2 || x > 29 || y > 29) ? DD_WHITE : dd_pixel(uint8_t(x * 8), uint8_t(y * 8), 0x40);
        dd_surface_unlock(12);
    }
    vdp1.VSR.store(1);  // plot mode Auto: the sprite layer every frame
}

void layer(void*, int n) { vdp2.draw_layer(n); }

// The sprite layer's share of a frame, as VDP1's walk does it: clear the sprite
// layer, put 64 sprites (half of them scaled, some mirrored) on it through keyed
// copies from the texture surface, then copy it onto the composition surface.
void sprites(void*) {
    const RECT screen{0, 0, vdp2.frame_x, vdp2.frame_y};
    dd_fill_rect(11, screen, DD_WHITE);
    const RECT tex{0, 0, 32, 32};
    for (int i = 0; i < 64; ++i) {
        int x = (i * 37) % (vdp2.frame_x - 48), y = (i * 53) % (vdp2.frame_y - 48);
        int size = i & 1 ? 48 : 32;
        RECT dst{x, y, x + size, y + size};
        dd_blt(11, &dst, 12, &tex, DDBLT_WAIT | DDBLT_KEYSRC | (i & 2 ? DDBLT_MIRRORLEFTRIGHT : 0));
    }
    dd_blt(1, &screen, 11, &screen, DDBLT_WAIT | DDBLT_KEYSRC);
}

// Composes frames with the cell writers the host has best, or with at most the AVX2
// rows (as on a host without AVX-512).
void compose_frames(benchmark::State& state, bool avx2_at_most) {
    set_up(uint16_t(state.range(0)), state.range(1) != 0);
    if (avx2_at_most) vdp2.simd = std::min(vdp2.simd, VDP2::ROWS_AVX2);
    const FRAME_DRAWER drawer{layer, sprites, nullptr};
    for (auto _ : state) compose_frame(&drawer);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(std::to_string(vdp2.frame_x) + "x" + std::to_string(vdp2.frame_y) +
                   (state.range(1) ? " 256 colours" : " 16 colours"));
}

void BM_ComposeFrame(benchmark::State& state) { compose_frames(state, false); }
void BM_ComposeFrameAvx2(benchmark::State& state) { compose_frames(state, true); }

// TV mode 0x0000: 320 x 224; 0x0203: 704 x 256. Second argument: 256-colour cells.
BENCHMARK(BM_ComposeFrame)->Args({0x0000, 0})->Args({0x0203, 0})->Args({0x0000, 1})->Args({0x0203, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeFrameAvx2)->Args({0x0000, 0})->Args({0x0203, 0})->Args({0x0000, 1})->Args({0x0203, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
