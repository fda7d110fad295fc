// A fresh machine with both SH-2s set up, a program area in work RAM, a vector
// table and a stack.
#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

#include "bus/memory.h"
#include "host/console.h"
#include "host/threads.h"
#include "sh2/sh.h"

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
};
