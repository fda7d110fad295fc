// A fresh machine for the video chips: the bus, the display surfaces and VDP2, and with
// the sprite side also the SCU (its interrupt mask) and VDP1. Their set-up lines are
// dropped.
//
// No test framework here: the video benchmarks use it too.
#pragma once
#include "bus/memory.h"
#include "host/console.h"
#include "host/surfaces.h"
#include "scu/scu.h"
#include "vdp1/vdp1.h"
#include "vdp2/vdp2.h"

namespace support {

enum class Sprites { without, with };

inline void fresh_video_machine(Sprites sprites) {
    con.capture_begin();
    mem.init();
    dd_init();
    vdp2.init();
    if (sprites == Sprites::with) {
        scu.init();
        vdp1.init();
    }
    con.capture_end();
}

}  // namespace support
