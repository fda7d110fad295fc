// Emulated frames per second of our boot program on the whole machine, in process:
// master and slave SH-2 in turns, the time base's passes, and each frame composed as
// the display thread does (VDP2's two cell layers and VDP1's sprite). The second
// figure leaves the composing out, so it shows the emulation alone. Beside the
// frames: the master's instructions per second over the same run.
#include <benchmark/benchmark.h>

#include "../tests/boot/boot_machine.h"

namespace {

void run_boot(benchmark::State& state, bool compose) {
    BootMachine m;
    if (!m.build()) {
        state.SkipWithError("no temporary ini file");
        return;
    }
    m.start();
    m.run_frames(10);  // past the set-up: the main loop runs, the slave is off
    m.compose = compose;
    const int64_t count0 = sh2a.cycle_time_count.load();
    int frames = 0;
    for (auto _ : state) {
        m.run_frames(1);
        ++frames;
    }
    const double steps = double(sh2a.cycle_time_count.load() - count0);
    state.counters["frames/s"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["SH2A MIPS"] = benchmark::Counter(steps / 1e6, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(frames);
}

void BM_BootFrames(benchmark::State& state) { run_boot(state, true); }
void BM_BootFramesNoPicture(benchmark::State& state) { run_boot(state, false); }

BENCHMARK(BM_BootFrames)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BootFramesNoPicture)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
