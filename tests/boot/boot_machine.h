// The whole machine without the front end, running the boot program on the calling
// thread: the master and the slave SH-2 take turns in short slices, the time base
// makes a pass after each turn, and whenever it sets the frame ready flag the frame is
// composed as the display thread would. Everything is deterministic.
//
// Shared by the boot program's tests and its benchmark (no test framework here).
#pragma once
#include <cstdint>
#include <string>

#include "bus/bram.h"
#include "bus/cartport.h"
#include "bus/ipl.h"
#include "bus/memory.h"
#include "cd/cd.h"
#include "frame/rti.h"
#include "host/console.h"
#include "host/keys.h"
#include "host/profile.h"
#include "host/surfaces.h"
#include "host/threads.h"
#include "scu/scu.h"
#include "sh2/sh.h"
#include "smpc/smpc.h"
#include "vdp1/vdp1.h"
#include "vdp2/display.h"
#include "vdp2/vdp2.h"

#include "../support/input_devices.h"
#include "../support/temp_dir.h"

#ifndef TORVANE_ROM_DIR
#define TORVANE_ROM_DIR "roms"
#endif

class BootMachine {
public:
    // Master and slave instructions per turn; also the spacing of the time base's
    // passes in master instructions.
    static constexpr uint64_t kSlice = 64;

    support::MachineDir dir{"boot"};  // holds the ini file
    std::string build_log;  // console lines of the build
    int frames = 0;         // frames composed since start()
    bool compose = true;    // false: frames are counted but not drawn (emulation alone)

    // Builds the machine in the start-up order, with an ini file that names the boot
    // ROM. Device-access traces and the CD command log are switched off, so frames
    // print nothing.
    bool build(const std::string& rom = std::string(TORVANE_ROM_DIR) + "/boot.bin") {
        if (!dir.write_ini("[system]\nqel_ipl=" + rom + "\ncartport=0\n")) return false;

        thread_reset_stops();
        con.capture_begin();
        dd_init();
        support::fresh_input_devices();
        keys_activate(true);  // the display window has the focus
        mem.init();
        cart.init();
        ipl.init();
        bram.init();
        sh2a.init(1);
        sh2b.init(2);
        smpc.init();
        scu.init();
        rti.init();
        vdp1.init();
        vdp2.init();
        cd.hi_reg = 0;  // the CD block idles: no drive, no command
        cd.cr1 = cd.cr2 = cd.cr3 = cd.cr4 = 0;
        build_log = con.capture_end();
        sh2a.VSR.fetch_and(uint16_t(~0x0080));
        sh2b.VSR.fetch_and(uint16_t(~0x0080));
        rti.VSR.fetch_and(uint16_t(~0x0080));  // and the CD block's command log
        return true;
    }

    ~BootMachine() { keys_activate(false); }

    // The monitor's go: the master runs from its reset vector.
    void start() {
        sh2a.TTC = 0xFFFFFFFF;
        sh2a.VSR.fetch_or(0x4000);
        frames = 0;
    }

    // One turn of each processor and one pass of the time base; composes a frame when
    // the time base asked for one. Returns true when a frame was composed.
    bool turn() {
        sh2a.run(kSlice);
        sh2b.run(kSlice);
        rti.pass();
        if (!(rti.VSR.load() & 0x8000)) return false;
        if (compose) compose_frame();
        rti.VSR.fetch_and(uint16_t(~0x8000));
        ++frames;
        return true;
    }

    // Runs until n more frames have been composed (or the master has stopped).
    void run_frames(int n) {
        const int until = frames + n;
        while (frames < until && (sh2a.VSR.load() & 0x4000)) turn();
    }

    // A pixel of the presented picture (the primary surface), as 0xFFRRGGBB.
    static uint32_t pixel(int x, int y) { return *dd_pixel_addr(0, x, y) | 0xFF000000u; }
};
