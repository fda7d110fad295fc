// The SCU DSP: 4 KB of program and data memory, its registers and program control
// port, the host port the SH-2s load and start programs through, the read-only bus
// window, the thread that runs a program while the execute bit is set, and the
// register dump the monitor prints.
//
// Memory (byte addresses, big-endian words):
//   0x000-0x3FF  program RAM, word n at 4n (n = 0-255)
//   0x800 + 0x200*b + 4*k  data RAM bank b (0-3), word k (the bank's counter CTb)
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "bus/switch_word.h"
#include "host/hand_over.h"

// A 64-bit DSP register held as two words: the low word unsigned, the high word
// signed. 32-bit values loaded into A or P go into the high word.
struct DSP_LONG {
    uint32_t low = 0;
    int32_t high = 0;

    uint64_t u64() const { return uint64_t(uint32_t(high)) << 32 | low; }
    void set(uint64_t v) {
        low = uint32_t(v);
        high = int32_t(uint32_t(v >> 32));
    }
    uint32_t high_u() const { return uint32_t(high); }
    void set_high(uint32_t v) { high = int32_t(v); }
};

// The DSP's plain registers, each at its value after init.
struct SCU_DSP_REGISTERS {
    uint32_t TL1 = 0;      // interpreter scratch
    DSP_LONG P;            // product register
    DSP_LONG AC;           // accumulator A
    DSP_LONG MUL;          // multiplier output
    DSP_LONG ALU;          // ALU output
    uint32_t RX = 0, RY = 0;
    uint32_t RA = 0, WA = 0;
    uint16_t LOP = 0;
    uint8_t CT0 = 0, CT1 = 0, CT2 = 0, CT3 = 0;
    uint8_t TOP = 0;
    uint8_t TN = 0;
    uint32_t TUC = 0;
};

// What the monitor's register dump shows: the plain registers and the words other
// threads change, copied together between two program words.
struct SCU_DSP_SNAPSHOT : SCU_DSP_REGISTERS {
    uint8_t PC = 0;
    uint32_t PCP = 0;

    void stat() const;  // the two lines of the register dump
};

class SCU_DSP : public SCU_DSP_REGISTERS {
public:
    static constexpr uint32_t RAM_SIZE = 0x1000;

    // Program control port bits.
    static constexpr uint32_t PCP_T = 1u << 23;
    static constexpr uint32_t PCP_S = 1u << 22;
    static constexpr uint32_t PCP_Z = 1u << 21;
    static constexpr uint32_t PCP_C = 1u << 20;
    static constexpr uint32_t PCP_V = 1u << 19;
    static constexpr uint32_t PCP_I = 1u << 18;
    static constexpr uint32_t PCP_EX = 1u << 16;
    static constexpr uint32_t PCP_LOAD_PC = 1u << 15;

    // LPS words reached while another LPS is counting nest one call deep each; this
    // bounds the nesting so that no program can exhaust the thread's stack.
    static constexpr int LPS_DEPTH_MAX = 16;

    uint8_t ram[RAM_SIZE];
    // The words other threads read or change.
    std::atomic<uint8_t> PC{0};   // the host and the monitor change it between words
    std::atomic<uint16_t> VSR{0};  // vsr::DISP_CODE traces every program word
    std::atomic<uint32_t> TTC{0};
    std::atomic<uint32_t> PCP{0};  // shared with the host: changed only atomically
    // Written by the host port only, from any thread; the program never reads them.
    std::atomic<uint8_t> PRA{0};    // program word the host's next program data write stores
    std::atomic<uint32_t> DRAP{0};  // data RAM address the host wrote last
    // The thread's attention word: raised by every hand-over (once its work is
    // waiting) and every host stop (once PCP holds it). A running LPS loop reads it
    // between two repeated words, and looks further only when it has moved.
    std::atomic<uint32_t> knocks{0};

    void init();

    // The interpreter: one program word.
    void decode(uint32_t code);

    // The thread body: runs the program while the execute bit is set, waits while it
    // is clear; returns when the DSP role is told to stop.
    void main_loop();

    // What the thread does between two program words, in two parts. look() notes the
    // knocks and the host's stops so far, takes the work handed over, and tells
    // whether the execute bit is set; word() runs the word at PC. An LPS loop inside
    // that word runs against the last look: it takes work handed over after it, and
    // ends at a host stop made after it, whenever either lands. Called on the thread
    // that runs the DSP (its loop, or a tool driving it while the loop is not running).
    bool look();
    void word();

    // Synchronous running, for tests and tools: one word at PC (a look, then the word,
    // whatever the execute bit), or words while the execute bit is set (at most
    // max_words, each after a look; returns how many ran).
    void step();
    uint32_t run(uint32_t max_words);
    // Waits up to ms milliseconds for the execute bit to clear; true when it is clear.
    bool wait_stopped(unsigned ms);

    // Bus window 0xDFFE0000-0xDFFEFFFF (reads only) and the interpreter's accesses.
    uint8_t read1(uint32_t addr);
    uint32_t read4(uint32_t addr);
    void write4(uint32_t addr, uint32_t data);

    // Host port, reached through the SCU registers 0x80-0x88.
    void pcp_write(uint32_t v);    // program control port
    uint32_t pcp_read();
    void prdp_write(uint32_t v);   // program RAM data port
    void drap_write(uint32_t v);   // data RAM address port

    // Monitor: register dump and listing line. snapshot() is read on the thread that
    // runs the DSP (through hand_over while the loop lives); stat() prints one made here.
    SCU_DSP_SNAPSHOT snapshot() const;
    void stat() { snapshot().stat(); }
    void disasm(uint32_t code);
    // Runs work on the DSP's own thread, between two program words or at once while
    // it waits, and returns once it has run (on the calling thread when the thread's
    // loop is not running). How the monitor writes a register.
    template <class Work>
    void hand_over(Work&& work) {
        jobs.run(work, [this] {
            knocks.fetch_add(1, std::memory_order_release);  // an LPS loop looks between two words
            notify_state();
        });
    }

    // Counter of data RAM bank b (0-3).
    uint8_t& ct(unsigned b) { return b == 0 ? CT0 : b == 1 ? CT1 : b == 2 ? CT2 : CT3; }

private:
    // Instruction groups.
    void op_command(uint32_t code, bool trace);
    void alu_step(uint32_t code, bool trace);
    void xbus_step(uint32_t code, bool trace);
    void ybus_step(uint32_t code, bool trace);
    void d1bus_step(uint32_t code, bool trace);
    void mvi(uint32_t code, bool trace);
    void jmp(uint32_t code, bool trace);
    void btm(bool trace);
    void lps(bool trace);
    bool lps_goes_on(uint32_t& knocks_seen);
    void end(bool interrupt_flag, bool trace);

    // Data RAM operands: Mn reads the word at the bank's counter, MCn also advances it.
    uint32_t bank_addr(unsigned b) { return 0x800 + 0x200 * b + 4 * uint32_t(ct(b)); }
    uint32_t read_m(unsigned s);          // s = 0-3 Mn, 4-7 MCn
    void write_mc(unsigned b, uint32_t v);
    bool condition(unsigned c, bool& holds);  // false when c names no condition
    void set_flags(uint32_t mask, uint32_t bits);
    void advance_pc() { PC.store(uint8_t(PC.load(std::memory_order_relaxed) + 1), std::memory_order_relaxed); }
    void notify_state();

    int lps_depth = 0;
    // A step that runs many words (an LPS loop) looks between two of them at what the
    // thread looks at between two steps. The host's stops are counted, so that a loop
    // tells them from the program's own END, which clears the same execute bit.
    std::atomic<uint32_t> host_stops{0};
    // The counts at the thread's last look (look()): only the thread changes them. An
    // LPS loop measures against them, never against counts it reads once it has begun,
    // so what lands between the look and the loop's first word is seen too.
    uint32_t looked_knocks = 0;
    uint32_t looked_stops = 0;
    std::atomic<bool> lps_warned{false};  // the nesting message, once per host start
    std::mutex port_lock;  // one control or program data write at a time; no program word takes it
    std::mutex state_lock;
    std::condition_variable state_cv;
    HandOver jobs;  // what hand_over gives the thread
};

extern SCU_DSP scu_dsp;
