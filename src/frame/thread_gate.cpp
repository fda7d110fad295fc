// The thread gate: every emulation thread enters here with its role, prints its tag
// and runs its loop until the teardown stops it.
#include <cstdlib>
#include <ctime>

#include "frame/frame.h"
#include "frame/rti.h"
#include "host/console.h"
#include "host/threads.h"
#include "m68k/mc68k.h"
#include "monitor/monitor.h"
#include "scu/scu.h"
#include "sh2/sh.h"
#include "vdp2/display.h"

const char* const thread_tags[7] = {"RTI,", "SH2A,", "SH2B,", "MC68K,", "DSP1,", "DrawDDS,", "MON\n"};

namespace {
const RoleLoop default_loops[7] = {
    [] { rti.interrupt_loop(); },
    [] { sh2a.main_loop(); },
    [] { sh2b.main_loop(); },
    [] { m68k.main_loop(); },
    [] { scu_dsp.main_loop(); },
    [] { w1_vdp2dds(); },
    [] { mon.shell(); },
};
std::atomic<RoleLoop> role_loops[7];

RoleLoop loop_of(int role) {
    RoleLoop l = role_loops[role].load();
    return l ? l : default_loops[role];
}
}  // namespace

void set_role_loop(int role, RoleLoop loop) {
    if (role >= 0 && role < 7) role_loops[role].store(loop);
}

void reset_role_loops() {
    for (auto& l : role_loops) l.store(nullptr);
}

void thread_gate(int role) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (role < 0 || role >= ROLE_COUNT) {
        con.print("Invalid Create thread\n");
        frame_request_teardown();
        return;
    }
    con.print("%s", thread_tags[role]);
    con.flush();  // the tags share one line, written piece by piece
    thread_signal_started(role);
    loop_of(role)();
    // A loop that ends before the teardown (one not built yet) waits here for it.
    while (!thread_pause(role, 60000)) {
    }
}
