// SH-2 interpreter speed: a realistic inner loop (loads and stores to work RAM,
// arithmetic, a compare and a taken delayed branch) run through the real run loop
// on one processor, traces off, as the monitor's go command starts it (budget
// 0xFFFFFFFF). Reports emulated instructions per second.
#include <benchmark/benchmark.h>

#include <atomic>
#include <thread>

#include "host/console.h"
#include "host/shared_word.h"
#include "host/threads.h"
#include "sh2/sh.h"

namespace {

// At 0x06000000 (work RAM); r5 = data buffer, r7 = pattern.
//   outer: mov r5,r1; mov #32,r6
//   inner: mov.l @r1,r2; add r2,r3; xor r7,r3; mov.l r3,@(4,r1)
//          add #-1,r6; cmp/pl r6; bt/s inner; add #4,r1 (slot)
//          bra outer; nop (slot)
constexpr uint16_t kLoop[] = {0x6153, 0xE620, 0x6212, 0x332C, 0x237A, 0x1131,
                              0x76FF, 0x4615, 0x8DF8, 0x7104, 0xAFF4, 0x0009};
// Emulated instructions (slots included) and steps per outer pass.
constexpr double kInstrPerPass = 2 + 32 * 8 + 2;
constexpr double kStepsPerPass = 2 + 32 * 7 + 1;

// Runs the loop at 0x06000000 with the switch word vsr, budget 0xFFFFFFFF and a
// breakpoint at `breakpoint` (0: none).
void run_loop(benchmark::State& state, uint16_t vsr, uint32_t breakpoint) {
    con.capture_begin();
    mem.init();
    sh2a.init(1);
    con.capture_end();
    thread_reset_stops();
    for (unsigned i = 0; i < sizeof kLoop / 2; ++i) mem.write2ba(1, 0x06000000 + 2 * i, kLoop[i]);
    sh2a.PC = 0x06000000;
    sh2a.R[5] = 0x06010000;
    sh2a.R[7] = 0x5A5A5A5A;
    sh2a.BPL[0] = breakpoint;
    sh2a.TTC = 0xFFFFFFFF;
    sh2a.VSR.store(vsr);
    const uint64_t steps = 1'000'000;
    uint64_t total = 0;
    for (auto _ : state) total += sh2a.run(steps);
    double instr = double(total) * kInstrPerPass / kStepsPerPass;
    state.counters["MIPS"] = benchmark::Counter(instr / 1e6, benchmark::Counter::kIsRate);
    state.SetItemsProcessed(int64_t(instr));
    sh2a.BPL[0] = 0;
    sh2a.VSR.store(0x0290);
}

// state.range(0): the switch word. 0x4000 runs with every switch off; 0x4290 with the
// switches a fresh processor has (device-access trace and breakpoints on, no
// breakpoint set), which is what go gives on a fresh machine.
void BM_Sh2Loop(benchmark::State& state) { run_loop(state, uint16_t(state.range(0)), 0); }
BENCHMARK(BM_Sh2Loop)->Arg(0x4000)->Arg(0x4290)->Unit(benchmark::kMillisecond);

// The same with a breakpoint set that the loop never meets: every step is watched.
void BM_Sh2LoopBreakpointSet(benchmark::State& state) { run_loop(state, 0x4290, 0x06F00000); }
BENCHMARK(BM_Sh2LoopBreakpointSet)->Unit(benchmark::kMillisecond);

// The same while a second thread does what the time base does between its passes:
// it reads the master's count and, every 256 steps, counts the master's refresh and
// timer fields. The count lies alone on its cache line, and the loop's page and bound
// on another, so these writes take neither line away from the running processor;
// what is left is the cost of the reads.
void BM_Sh2LoopTimeBaseBeside(benchmark::State& state) {
    std::atomic<bool> done{false};
    std::thread time_base([&done] {
        int64_t next = 0;
        while (!done.load(std::memory_order_relaxed)) {
            const int64_t now = sh2a.cycle_time_count.load();
            if (now >= next) {
                word::fetch_add(sh2a.BSC_RTCNT, 1);
                word::fetch_add(sh2a.FRT_FRC, 1);
                next = now + 256;
            }
            std::this_thread::yield();
        }
    });
    run_loop(state, 0x4000, 0);
    done = true;
    time_base.join();
}
BENCHMARK(BM_Sh2LoopTimeBaseBeside)->Unit(benchmark::kMillisecond);

}  // namespace
