// The 68000 sound CPU: run loop, exception entries, register dump and the instruction
// interpreter. Its 2 MB address space reaches the bus at (address & 0x1FFFFF) +
// 0x05A00000 with CPU number 3: sound RAM from 0, nothing from 0x080000, the sound
// chip's registers from 0x100000, repeated every 4 KB.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "bus/run_switch.h"
#include "bus/switch_word.h"
#include "host/hand_over.h"

// Status register SR: a plain word, every bit stored as written.
namespace mc68k_sr {
constexpr uint16_t C = 0x0001;      // carry
constexpr uint16_t V = 0x0002;      // overflow
constexpr uint16_t Z = 0x0004;      // zero
constexpr uint16_t N = 0x0008;      // negative
constexpr uint16_t X = 0x0010;      // extend
constexpr uint16_t NZVC = N | Z | V | C;
constexpr uint16_t XNZVC = X | NZVC;
constexpr uint16_t CCR = 0x00FF;    // the byte the instructions on CCR write
constexpr uint16_t IMASK = 0x0700;  // interrupt mask, bits 8-10
constexpr uint16_t S = 0x2000;      // supervisor state
constexpr uint16_t T = 0x8000;      // trace
}  // namespace mc68k_sr

// ISR1: the 68000's only request source, raised by the monitor.
namespace mc68k_isr1 {
constexpr uint32_t NMI = 0x1;
}  // namespace mc68k_isr1

class MC68K {
public:
    uint32_t D[8] = {};   // data registers D0-D7
    uint32_t A[8] = {};   // address registers A0-A7; A[7] is always the active stack pointer
    uint32_t USP = 0;     // user stack pointer while in supervisor state
    uint32_t SSP = 0;     // supervisor stack pointer while in user state
    uint32_t PC = 0;      // 68000 address of the next instruction
    uint16_t SR = 0;      // T 15, S 13, mask 10-8, X N Z V C 4-0; a plain word
    // Switch word (vsr::): NMI acceptance, instruction trace, device-access trace,
    // register dump after each step, breakpoints, "CPU Active".
    static constexpr uint16_t VSR_DEFAULT = vsr::INTERRUPT_ACCEPT | vsr::BREAK_POINT;
    std::atomic<uint16_t> VSR{VSR_DEFAULT};
    std::atomic<uint32_t> ISR1{0};  // mc68k_isr1::NMI
    uint32_t ICR = 0;               // interrupt delay count
    uint32_t IDS = 0;               // its reload after an accepted NMI
    std::atomic<uint32_t> TTC{0};   // instructions still to run; TTC_FREE is never lowered
    static constexpr uint32_t TTC_FREE = 0xFFFFFFFF;  // go, sound on: until stopped
    uint32_t TUC = 0;               // listing cursor of the disassembler
    uint32_t TSR = 0;               // SR before the last instruction that loaded SR
    std::atomic<uint32_t> BPL[2] = {}; // breakpoint addresses; 0 is a free slot

    void init();
    void main_loop();               // body of thread role 3; returns when the role is told to stop
    void decode(uint16_t code);     // runs one instruction (after a pending NMI)
    uint8_t interrupt();            // 0xFF when it took the NMI instead of the instruction
    void stat();                    // register dump
    // Reset: PC and A7 from the first two vectors. With no loop it is made on the
    // calling thread, the run switch cleared and set again; a living loop takes it
    // before its next step and leaves the run switch as it finds it. A loop that ends
    // takes what is pending before it is gone, and only then do callers take it
    // themselves.
    void i_rst();
    void i_gic();
    void i_chk();
    void i_ae();
    // The attention word: every rare condition the run loop must look at before its next
    // step, so that a free-running step tests this one word alone: a reset, an NMI
    // request or work handed over, a budget, breakpoint or switch word changed, a stop
    // request, an illegal code that ended the run.
    static constexpr uint32_t LOOK = 0x100;
    std::atomic<uint32_t> attention{0};
    // What another thread calls after it wrote TTC, BPL or VSR: a running loop looks at
    // them before its next step, a waiting one wakes.
    void control_changed();
    // Runs work on the 68000's own thread and returns once it has run: before the next
    // step of a running loop, at once in a waiting one, on the calling thread when no
    // loop lives. How another thread writes a register or makes an exception entry.
    template <class Work>
    void hand_over(Work&& work) {
        jobs.run(work, [this] { control_changed(); });
    }
    // The NMI request (ISR1 bit 0), raised so that the running loop sees it at once.
    void request_nmi();
    void disasm(uint16_t code);     // the 68000 lister (built with the disassembler)

    // One run of the loop on the calling thread: steps while TTC is not 0 and "CPU
    // Active" stays set (breakpoints, register dump and the count as the loop has
    // them), then clears "CPU Active". Returns false when the thread role was told to
    // stop. The loop's body; also used by tests and tools, which may ask for the number
    // of steps made (`steps`).
    bool run(uint64_t* steps = nullptr);

    // Interpreter internals, public for the handler files.
    uint16_t vsr_snap = 0;          // the switch word the steps run under, read by each watched step
    bool illegal_end = false;       // the step's illegal code ended the run (its budget of one written)
    void exception(unsigned vector, uint32_t return_address);
    void set_sr(uint16_t value);    // TSR = SR, SR = value, supervisor-stack switch

private:
    class Budget;
    // ended: the run is over (a breakpoint, the run switch cleared by another thread);
    // stopped: the thread is told to stop; looked: no step made, a new order taken.
    enum class Watched : uint8_t { ran, ended, stopped, looked };
    void decode_step(uint16_t code);
    Watched watched_step(Budget& budget, uint16_t& vsr);
    template <bool Armed> [[gnu::noinline]] uint32_t free_steps(uint32_t max, uint32_t bp0, uint32_t bp1);
    void take_reset();              // the registers of a reset; the run switch is not touched
    [[gnu::cold, gnu::noinline]] void take_nmi();

    void wait_for_start();

    std::atomic<bool> reset_pending{false};
    std::atomic<bool> loop_alive{false};
    std::atomic<std::thread::id> loop_thread{};
    std::mutex loop_lock;  // loop_alive and the reset that i_rst hands over or takes
    HandOver jobs;  // what hand_over gives the loop
    std::mutex wait_lock;  // only for the stopped loop's wait
    std::condition_variable wait_cv;

public:
    // TTC and the run switch written as a pair (bus/run_switch.h): the later writer wins.
    RunSwitch run_switch{TTC, VSR};
};

extern MC68K m68k;
