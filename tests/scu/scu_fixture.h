// A fresh bus, SCU and DSP for every test; traces captured.
#pragma once
#include <gtest/gtest.h>

#include <initializer_list>

#include "bus/memory.h"
#include "host/console.h"
#include "host/threads.h"
#include "scu/scu.h"
#include "sh2/sh.h"

class ScuTest : public ::testing::Test {
protected:
    static constexpr uint32_t SCU_REG = 0x25FE0000;

    void SetUp() override {
        thread_reset_stops();
        con.capture_begin();
        mem.init();
        con.capture_end();
        scu.init();
        scu_dsp.init();
        sh2a.VSR = 0;
        sh2b.VSR = 0;
        sh2a.PC = 0;
        sh2a.ISR2 = 0;
    }
    void TearDown() override {
        con.capture_end();
        thread_reset_stops();
    }

    // Host side of the DSP, through the bus as the master SH-2 writes it.
    static void host_write(uint32_t off, uint32_t v) { mem.write4ba(1, SCU_REG + off, v); }
    static uint32_t host_read(uint32_t off) { return mem.read4ba(1, SCU_REG + off); }
    // Loads words from program index start on (which also becomes the PC).
    static void load(uint8_t start, std::initializer_list<uint32_t> words) {
        host_write(0x80, 0x8000u | start);
        for (uint32_t w : words) host_write(0x84, w);
    }
    static void start() { host_write(0x80, SCU_DSP::PCP_EX); }
};
