// Mapped-page reads and writes through the bus, the path every instruction fetch and
// data access of every processor takes.
#include <benchmark/benchmark.h>

#include "bus/memory.h"
#include "host/console.h"

namespace {

void setup() {
    static bool done = false;
    if (done) return;
    con.capture_begin();
    mem.init();
    con.capture_end();
    done = true;
}

// Walks high work RAM (and its mirror) in steps of the access width.
void BM_Read4Mapped(benchmark::State& state) {
    setup();
    uint32_t a = 0x06000000, sum = 0;
    for (auto _ : state) {
        sum += mem.read4ba(1, a);
        a = 0x06000000 | ((a + 4) & 0x1FFFFC);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Read4Mapped);

void BM_Read2Mapped(benchmark::State& state) {
    setup();
    uint32_t a = 0x06000000, sum = 0;
    for (auto _ : state) {
        sum += mem.read2ba(1, a);
        a = 0x06000000 | ((a + 2) & 0x1FFFFE);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Read2Mapped);

void BM_Read1Mapped(benchmark::State& state) {
    setup();
    uint32_t a = 0x06000000, sum = 0;
    for (auto _ : state) {
        sum += mem.read1(1, a);
        a = 0x06000000 | ((a + 1) & 0x1FFFFF);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Read1Mapped);

void BM_Write4Mapped(benchmark::State& state) {
    setup();
    uint32_t a = 0x06000000, v = 0;
    for (auto _ : state) {
        mem.write4ba(1, a, v++);
        a = 0x06000000 | ((a + 4) & 0x1FFFFC);
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Write4Mapped);

void BM_Write2Mapped(benchmark::State& state) {
    setup();
    uint32_t a = 0x06000000;
    uint16_t v = 0;
    for (auto _ : state) {
        mem.write2ba(1, a, v++);
        a = 0x06000000 | ((a + 2) & 0x1FFFFE);
    }
    benchmark::ClobberMemory();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Write2Mapped);

// The processors' own fast path: the page pointer and a big-endian load.
void BM_Read4PagePointer(benchmark::State& state) {
    setup();
    uint32_t a = 0x06000000, sum = 0;
    for (auto _ : state) {
        const uint8_t* p = mem.page(a);
        sum += MEMORY::be32(p + (a & 0xFFFF));
        a = 0x06000000 | ((a + 4) & 0xFFFFC);
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Read4PagePointer);

// For comparison: an unmapped access decoded to a device (the boot ROM).
void BM_Read4BootRom(benchmark::State& state) {
    setup();
    uint32_t a = 0, sum = 0;
    for (auto _ : state) {
        sum += mem.read4ba(1, a);
        a = (a + 4) & 0x7FFFC;
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Read4BootRom);

}  // namespace
