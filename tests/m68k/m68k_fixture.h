// A fresh 68000 on a fresh bus: sound RAM cleared, registers set by each test, code
// placed as words at 68000 addresses.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "bus/memory.h"
#include "host/console.h"
#include "host/threads.h"
#include "m68k/mc68k.h"
#include "scsp/scsp.h"

class M68kTest : public ::testing::Test {
protected:
    static constexpr uint32_t BUS = 0x05A00000;

    void SetUp() override { fresh_machine(); }

    // The machine at its start state; a test of a table of cases starts each case so.
    static void fresh_machine() {
        con.capture_begin();
        mem.init();
        std::memset(mem.page(BUS), 0, 0x80000);
        std::memset(scsp.reg, 0, sizeof scsp.reg);
        m68k.init();
        con.capture_end();
        m68k.VSR = vsr::BREAK_POINT;  // quiet, no NMI acceptance, breakpoints on
        m68k.SR = mc68k_sr::S;
        m68k.A[7] = 0x8000;
        m68k.PC = 0x1000;
    }

    static void w16(uint32_t a, uint16_t v) { mem.write2ba(3, BUS + a, v); }
    static void w32(uint32_t a, uint32_t v) { mem.write4ba(3, BUS + a, v); }
    static void w8(uint32_t a, uint8_t v) { mem.write1(3, BUS + a, v); }
    static uint16_t r16(uint32_t a) { return mem.read2ba(3, BUS + a); }
    static uint32_t r32(uint32_t a) { return mem.read4ba(3, BUS + a); }
    static uint8_t r8(uint32_t a) { return mem.read1(3, BUS + a); }

    // Places the words at PC.
    static void code(std::initializer_list<uint16_t> words) { code_at(m68k.PC, words); }
    static void code_at(uint32_t a, std::initializer_list<uint16_t> words) {
        for (uint16_t w : words) {
            w16(a, w);
            a += 2;
        }
    }
    // One instruction, as the run loop fetches it.
    static void step() { m68k.decode(mem.read2ba(3, BUS + (m68k.PC & 0x1FFFFF))); }
    // One instruction with the trace on; returns what it printed.
    static std::string traced_step() {
        m68k.VSR |= vsr::DISP_CODE;
        con.capture_begin();
        step();
        std::string out = con.capture_end();
        m68k.VSR &= uint16_t(~vsr::DISP_CODE);
        return out;
    }
    static uint16_t ccr() { return m68k.SR & mc68k_sr::XNZVC; }
};
