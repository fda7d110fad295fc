// A machine for the time base and the SMPC: a temporary ini file, the chips' timer
// and request fields zeroed, the keyboard set up and acquired, the SMPC and the time
// base freshly initialised. Tests drive the clock with rti.pass(t).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "bus/memory.h"
#include "cd/cd.h"
#include "frame/rti.h"
#include "host/clock.h"
#include "host/console.h"
#include "host/keys.h"
#include "host/profile.h"
#include "host/surfaces.h"
#include "m68k/mc68k.h"
#include "scsp/scsp.h"
#include "scu/scu.h"
#include "sh2/sh.h"
#include "smpc/smpc.h"
#include "smpc/vexs.h"
#include "support/input_devices.h"
#include "support/temp_dir.h"
#include "vdp2/vdp2.h"

namespace rtitest {

inline void reset_sh(SH& sh) {
    sh.VSR = 0x0290;
    sh.ISR1 = 0;
    sh.ISR2 = 0;
    sh.ISR3 = 0;
    sh.cycle_time_count = 0;
    sh.PC = 0;
    sh.TTC = 0;
    sh.BSC_RTCNT = 0;
    sh.BSC_RTCOR = 0;
    sh.BSC_RTCSR = 0;
    sh.FRT_FRC = 0;
    sh.FRT_OCRA = 0;
    sh.FRT_OCRB = 0;
    sh.FRT_TIER = 0;
    sh.FRT_FTCSR = 0;
    sh.FRT_TCR = 0;
}

class Machine : public ::testing::Test {
protected:
    std::string init_lines;

    // The ini text the test starts with; an override gives keys.
    virtual std::string ini_text() { return ""; }

    void SetUp() override {
        dir.write_ini(ini_text());

        con.capture_begin();
        mem.init();
        sh2a.init(1);
        sh2b.init(2);
        con.capture_end();
        reset_sh(sh2a);
        reset_sh(sh2b);
        m68k.VSR = 0x0210;
        m68k.TTC = 0;
        scu.init();
        scu.INTC_IMR = 0;  // every source unmasked
        for (auto& r : vdp2.reg) r = 0;
        SMX[0].size_x = 320;
        SMX[0].size_y = 224;
        for (auto& b : scsp.reg) b = 0;
        cd.hi_reg = 0;
        cd.cr1 = 0;
        cd.cr2 = 0;
        cd.cr3 = 0;
        cd.cr4 = 0;
        clock_fix(nullptr);

        con.capture_begin();
        support::fresh_input_devices();
        keys_activate(true);
        smpc.init();
        vexs.init();
        rti.init();
        init_lines = con.capture_end();
    }

    void TearDown() override {
        keys_activate(false);
        clock_fix(nullptr);
    }

    // ISR2 of the master, then cleared, as if the master had accepted every request.
    uint32_t take_isr2() { return sh2a.ISR2.exchange(0); }

    support::MachineDir dir{"rti"};
};

}  // namespace rtitest
