// VDP1 command table walks: a table of many small sprites, and the largest sprite,
// 1:1 and scaled over the whole sprite layer. Reports walks per second ("walks").
#include <benchmark/benchmark.h>

#include <cstring>

#include "bus/memory.h"
#include "vdp1/vdp1.h"

#include "../tests/support/video_machine.h"

namespace {

void set_up() {
    support::fresh_video_machine(support::Sprites::with);
    uint32_t seed = 99;
    auto rnd = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    for (uint32_t i = 0x10000; i < 0x100000; ++i) vdp1.VRAM[i] = uint8_t(rnd());
}

void put(uint32_t a, std::initializer_list<uint16_t> words) {
    std::memset(vdp1.VRAM + a, 0, 32);
    uint32_t o = 0;
    for (uint16_t w : words) MEMORY::put16(vdp1.VRAM + a + 2 * o++, w);
}

void run(benchmark::State& state) {
    for (auto _ : state) vdp1.command_exec();
    state.counters["walks"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// 256 sprites of 32 x 32 in the three colour modes, spread over a 320 x 224 screen.
void BM_Walk256Sprites(benchmark::State& state) {
    set_up();
    for (uint32_t n = 0; n < 256; ++n) {
        const uint16_t pmod = uint16_t((n % 3 == 0 ? 0 : n % 3 == 1 ? 1 : 5) << 3);
        put(n * 0x20, {uint16_t(n & 0x30), 0, pmod, 0x2000 / 8, uint16_t(0x10000 / 8 + n * 64), 0x0420,
                       uint16_t((n * 37) % 300), uint16_t((n * 53) % 200)});
    }
    put(256 * 0x20, {0x8000});
    run(state);
}
BENCHMARK(BM_Walk256Sprites)->Unit(benchmark::kMicrosecond);

// One sprite of the largest size (504 x 255, 16-bit colour).
void BM_WalkLargestSprite(benchmark::State& state) {
    set_up();
    put(0x00, {0x0000, 0, 5 << 3, 0, 0x10000 / 8, 0x3FFF, 0, 0});
    put(0x20, {0x8000});
    run(state);
}
BENCHMARK(BM_WalkLargestSprite)->Unit(benchmark::kMicrosecond);

// The largest sprite scaled to the largest box, which covers the whole layer.
void BM_WalkLargestScaled(benchmark::State& state) {
    set_up();
    put(0x00, {0x0531, 0, 5 << 3, 0, 0x10000 / 8, 0x3FFF, 0x7FF, 0x7FF, 0xFFFF, 0xFFFF});
    put(0x20, {0x8000});
    run(state);
}
BENCHMARK(BM_WalkLargestScaled)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A table that begins with its end: the layer fill and the copy onto the picture.
void BM_WalkEmptyTable(benchmark::State& state) {
    set_up();
    put(0x00, {0x8000});
    run(state);
}
BENCHMARK(BM_WalkEmptyTable)->Unit(benchmark::kMicrosecond);

}  // namespace
