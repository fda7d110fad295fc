// 68000 interpreter speed: millions of instructions per second on a sound-driver-like
// loop in sound RAM, traces off.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bus/memory.h"
#include "host/console.h"
#include "m68k/mc68k.h"

namespace {

bool load_program() {
    std::FILE* f = std::fopen(TORVANE_ROM_DIR "/m68k_bench.bin", "rb");
    if (!f) return false;
    std::vector<uint8_t> image(0x80000);
    size_t n = std::fread(image.data(), 1, image.size(), f);
    std::fclose(f);
    con.capture_begin();
    mem.init();
    std::memcpy(mem.page(0x05A00000), image.data(), n);
    m68k.init();
    con.capture_end();
    return n > 0;
}

void BM_M68kLoop(benchmark::State& state) {
    if (!load_program()) {
        state.SkipWithError("m68k_bench.bin not built");
        return;
    }
    m68k.VSR = MC68K::VSR_DEFAULT;  // NMI acceptance and breakpoints on, no traces
    const uint32_t steps = 1000000;
    for (auto _ : state) {
        m68k.TTC = steps;
        m68k.VSR |= vsr::CPU_ACTIVE;  // as a start sets it; the run clears it at its end
        m68k.run();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * steps);  // items_per_second = instructions/s
}
BENCHMARK(BM_M68kLoop)->Unit(benchmark::kMillisecond);

}  // namespace
