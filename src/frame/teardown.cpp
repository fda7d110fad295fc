// The teardown: the threads stop and are joined 6 down to 0, then the SMPC keys, the
// backup RAM file, the drive keys, the input devices, the surfaces and the console,
// and the message loop ends with code 0.
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "bus/bram.h"
#include "cd/cd.h"
#include "frame/frame.h"
#include "frame/frame_internal.h"
#include "host/console.h"
#include "host/threads.h"
#include "host/window.h"
#include "smpc/smpc.h"
#include "vdp2/display.h"

namespace {
std::atomic<bool> teardown_flag{false};
std::atomic<bool> display_lost_said{false};

// The teardown when the window system can no longer take part: on the window thread
// only (an emulation thread cannot join itself), once.
void teardown_without_windows() {
    if (thread_current_role() >= 0 || teardown_flag.load()) return;
    set_window_port(nullptr);  // every later call of any thread goes nowhere
    w1_destroy();
    std::fflush(nullptr);
}

void exit_guard() {
    if (!thread_any_running() || teardown_flag.load() || thread_current_role() >= 0) return;
    if (!display_lost_said.load())
        con.print("The program is ending while the machine runs: taking the machine down first\n");
    teardown_without_windows();
}

const char* const join_names[7] = {"join 0", "join 1", "join 2", "join 3", "join 4", "join 5", "join 6"};
}  // namespace

bool teardown_started() { return teardown_flag.load(); }

void frame_reset_teardown() {
    teardown_flag.store(false);
    display_lost_said.store(false);
}

void frame_request_teardown() {
    thread_request_shutdown();  // long work on any thread may end before the teardown comes
    window_port().request_teardown();
}

void frame_display_lost() {
    if (display_lost_said.exchange(true)) return;
    con.print("The display connection was lost: taking the machine down\n");
    teardown_without_windows();
}

void frame_guard_exit() {
    static std::once_flag once;
    std::call_once(once, [] { std::atexit(exit_guard); });
}

void w1_destroy() {
    // An emulation thread would have to join itself: the window thread does it.
    if (thread_current_role() >= 0) {
        frame_request_teardown();
        return;
    }
    if (teardown_flag.exchange(true)) return;
    thread_request_shutdown();

    for (int role = ROLE_COUNT - 1; role >= 0; --role) {
        frame_step(join_names[role]);
        thread_stop_and_join(role);
    }
    // Closed before the machine was built: nothing was read, so nothing is written.
    if (!(init_flug.load() & 4)) {
        frame_step("quit");
        window_port().quit(0);
        return;
    }
    frame_step("smpc.free");
    smpc.free();
    frame_step("bram.save");
    bram.save();
    frame_step("cd.release");
    cd.release();
    frame_step("di_free");
    di_free();
    frame_step("dd_free");
    dd_free();
    frame_step("con.free");
    con.free();
    frame_step("quit");
    window_port().quit(0);
}
