// A fresh machine for the monitor: its own directory and ini file, the page table, the
// processors stopped with known registers, the monitor at its start state. Console
// lines are captured per command line.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "bus/memory.h"
#include "cd/cd.h"
#include "frame/rti.h"
#include "host/console.h"
#include "host/profile.h"
#include "host/threads.h"
#include "host/window.h"
#include "m68k/mc68k.h"
#include "monitor/monitor.h"
#include "scu/scu_dsp.h"
#include "sh2/sh.h"
#include "smpc/vexs.h"
#include "support/temp_dir.h"
#include "vdp2/vdp2.h"

// Counts the teardown requests of the monitor's quit.
struct CountingPort : WindowPort {
    std::atomic<int> teardowns{0};
    void request_teardown() override { ++teardowns; }
};

class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override { fresh_machine(); }
    void TearDown() override {
        con.capture_end();
        mon.init();  // closes a redirect file a test left open
        set_window_port(nullptr);
        thread_reset_stops();
    }

    // The machine and the monitor at their start state; a test of a table of cases
    // starts each case so.
    virtual void fresh_machine() {
        thread_reset_stops();
        set_window_port(&port);
        con.capture_begin();
        mem.init();
        sh2a.init(1);
        sh2b.init(2);
        m68k.init();
        scu_dsp.init();
        con.capture_end();
        for (SH* sh : {&sh2a, &sh2b}) {
            for (auto& r : sh->R) r = 0;
            sh->GBR = sh->VBR = sh->MACH = sh->MACL = sh->PR = sh->SR = sh->PC = 0;
            sh->VSR = 0x0290;
            sh->ISR1 = 0;
            sh->ISR2 = 0;
            sh->ISR3 = 0;
            sh->TTC = 0;
            sh->TUC = 0;
            sh->BPL[0] = sh->BPL[1] = 0;
        }
        for (auto& d : m68k.D) d = 0;
        for (auto& a : m68k.A) a = 0;
        m68k.USP = m68k.SSP = m68k.PC = 0;
        m68k.SR = 0x2000;
        m68k.VSR = 0x0210;
        m68k.ISR1 = 0;
        m68k.TTC = 0;
        m68k.TUC = 0;
        m68k.BPL[0] = 0;
        m68k.BPL[1] = 0;
        rti.VSR = 0;
        vdp2.VSR = 0;
        vexs.test = 0;
        cd.cCD_HA = 0;
        cd.cCD_ID = 0;
        cd.cCD_LUN = 0;
        mon.init();
    }

    // A command letter followed by a decimal number ("c" 2 -> "c2").
    static std::string numbered(const char* command, int n) { return std::string(command).append(std::to_string(n)); }

    // Runs one command line and returns what it printed.
    static std::string run(const std::string& line) {
        con.capture_begin();
        mon.execute(line);
        return con.capture_end();
    }

    CountingPort port;
    // The ini file's directory and the current one: the file commands write here.
    support::MachineDir dir{"mon", support::MachineDir::Cwd::enter};
};
