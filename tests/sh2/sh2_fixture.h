// A fresh machine with both SH-2s set up, a program area in work RAM, a vector
// table and a stack.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "bus/memory.h"
#include "host/console.h"
#include "host/threads.h"
#include "sh2/sh.h"
#include "support/eventually.h"

class Sh2Fixture : public ::testing::Test {
protected:
    static constexpr uint32_t BASE = 0x06000000;   // program
    static constexpr uint32_t VEC = 0x06008000;    // vector table
    static constexpr uint32_t STACK = 0x0600F000;  // stack top
    static constexpr uint32_t DATA = 0x06010000;   // data area
    SH& sh = sh2a;

    void SetUp() override { fresh_machine(); }

    // Both processors stopped at BASE with the stack and the vector table, over a fresh
    // bus; a test of a table of cases starts each case so.
    virtual void fresh_machine() {
        con.capture_begin();
        mem.init();
        sh2a.init(1);
        sh2b.init(2);
        con.capture_end();
        thread_reset_stops();
        for (SH* s : {&sh2a, &sh2b}) {
            s->PC = BASE;
            s->R[15] = STACK;
            s->VBR = VEC;
            s->SR = 0;
            s->TTC = SH::TTC_FREE;  // the budget of the monitor's go
        }
    }

    // A master's access of width 1, 2 or 4 bytes, as its program makes it.
    static void bus_write(int width, uint32_t a, uint32_t v) {
        if (width == 1) mem.write1(1, a, uint8_t(v));
        else if (width == 2) mem.write2ba(1, a, uint16_t(v));
        else mem.write4ba(1, a, v);
    }
    static uint32_t bus_read(int width, uint32_t a) {
        if (width == 1) return mem.read1(1, a);
        if (width == 2) return mem.read2ba(1, a);
        return mem.read4ba(1, a);
    }
    static void put16(uint32_t a, uint16_t v) { mem.write2ba(1, a, v); }
    static void put32(uint32_t a, uint32_t v) { mem.write4ba(1, a, v); }
    static uint32_t get32(uint32_t a) { return mem.read4ba(1, a); }
    static void code(std::initializer_list<uint16_t> words, uint32_t at = BASE) {
        for (uint16_t w : words) {
            put16(at, w);
            at += 2;
        }
    }
    // An assembled program of roms/ as its 16-bit words.
    static std::vector<uint16_t> load_rom(const char* name) {
        std::ifstream f(std::string(TORVANE_ROM_DIR) + "/" + name, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), {});
        std::vector<uint16_t> words;
        for (size_t i = 0; i + 1 < bytes.size(); i += 2) words.push_back(uint16_t(bytes[i] << 8 | bytes[i + 1]));
        return words;
    }
    // Places it at `at`; returns its number of words.
    static size_t place_rom(const char* name, uint32_t at = BASE) {
        const std::vector<uint16_t> words = load_rom(name);
        for (uint16_t w : words) {
            put16(at, w);
            at += 2;
        }
        return words.size();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) sh.step();
    }

    // Every register the register dump shows.
    struct Registers {
        std::array<uint32_t, 16> r{};
        uint32_t gbr = 0, vbr = 0, mach = 0, macl = 0, pr = 0, pc = 0, sr = 0;
    };
    // R0-R15 counting up by step from 0.
    static std::array<uint32_t, 16> counting(uint32_t step) {
        std::array<uint32_t, 16> r{};
        for (uint32_t n = 0; n < 16; ++n) r[n] = step * n;
        return r;
    }
    static void set_registers(SH& s, const Registers& g) {
        std::copy(g.r.begin(), g.r.end(), s.R);
        s.GBR = g.gbr;
        s.VBR = g.vbr;
        s.MACH = g.mach;
        s.MACL = g.macl;
        s.PR = g.pr;
        s.PC = g.pc;
        s.SR = g.sr;
    }

    // ---- a processor's loop on a thread of its own ----
    // Stops the loop of a role (its stop flag) and joins the thread, if it runs.
    static void stop_loop(int role, std::thread& t) {
        if (!t.joinable()) return;
        thread_request_stop(role);
        t.join();
    }
    // Waits for cond (support::eventually); whether it came.
    template <class Cond>
    static bool wait_for(Cond cond) {
        return support::eventually(cond);
    }
    // The step count of s once its loop, whose run switch was just turned off, has been
    // stopped. The loop, told of the switch (control_changed), finishes the step it is
    // in (however long a loaded host holds it up) and no other. The count is published
    // without ordering, so the reading at the switch may lag the loop by a few steps; a
    // loop that missed the switch would run on by millions meanwhile.
    static int64_t count_after_switch_off(const SH& s, int role, std::thread& t) {
        const int64_t switched_off = s.cycle_time_count.load();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // time for steps that must not come
        stop_loop(role, t);
        const int64_t count = s.cycle_time_count.load();
        EXPECT_GE(count, switched_off);
        EXPECT_LE(count, switched_off + 16);
        return count;
    }
};
