// Start-up: the program directory, the display window, the machine build.
#include <climits>
#include <unistd.h>

#include "bus/bram.h"
#include "bus/cartport.h"
#include "bus/ipl.h"
#include "bus/memory.h"
#include "cd/cd.h"
#include "frame/frame.h"
#include "frame/frame_internal.h"
#include "frame/menu.h"
#include "frame/rti.h"
#include "host/console.h"
#include "host/profile.h"
#include "host/threads.h"
#include "host/window.h"
#include "m68k/mc68k.h"
#include "monitor/monitor.h"
#include "scu/scu.h"
#include "sh2/sh.h"
#include "smpc/smpc.h"
#include "vdp1/vdp1.h"
#include "vdp2/display.h"
#include "vdp2/vdp2.h"

// Bit 1 is set by w2_created, bit 2 by w1_shown and bit 4 by machine_build once its threads run;
// menu commands test bit 4, and frame_reset clears all of them.
std::atomic<int> init_flug{0};
std::string szVersion;
std::string program_directory;

const char* const w2_class_error = "TORVANE W2 ウィンドウクラスの登録に失敗しました";
const char* const w2_window_error = "TORVANE W2\nウィンドウの作成に失敗しました";
const char* const w1_class_error = "TORVANE W1 ウィンドウクラスの登録に失敗しました";
const char* const w1_window_error = "TORVANE W1\nWindowの作成に失敗しました";

namespace {
// Its exchange lets only the first w2_created through, so a second splash notice creates no second
// display window.
std::atomic<bool> display_created{false};
// It keeps machine_build to one run: a later w1_shown or direct call returns at once until
// frame_reset clears it.
std::atomic<bool> build_started{false};
// The release store and acquire load let a hook set on one thread be seen by the thread that runs
// the build.
std::atomic<FrameStepHook> step_hook{nullptr};

// The machine build, in its fixed order: the console, the host's surfaces and input
// devices, the bus and its windows, the processors, the chips, the monitor last.
struct BuildStep {
    const char* name;
    void (*run)();
};
constexpr BuildStep build_steps[] = {
    {"con.init", [] { con.init(); }},
    {"dd_init", [] { dd_init(); }},
    {"di_init", [] { di_init(); }},
    {"mem.init", [] { mem.init(); }},
    {"cart.init", [] { cart.init(); }},
    {"ipl.init", [] { ipl.init(); }},
    {"bram.init", [] { bram.init(); }},
    {"sh2a.init", [] { sh2a.init(1); }},
    {"sh2b.init", [] { sh2b.init(2); }},
    // The reset leaves the 68000's run switch on with nothing to run, which its loop's
    // first pass would clear whenever it comes: cleared here, before any thread runs,
    // so the switch reads 0 until Sound ON.
    {"m68k.init",
     [] {
         m68k.init();
         m68k.run_switch.end();
     }},
    {"scu_dsp.init", [] { scu_dsp.init(); }},
    {"smpc.init", [] { smpc.init(); }},
    {"scu.init", [] { scu.init(); }},
    {"rti.init", [] { rti.init(); }},
    {"vdp1.init", [] { vdp1.init(); }},
    {"vdp2.init", [] { vdp2.init(); }},
    {"cd.init", [] { cd.init(); }},
    {"mon.init", [] { mon.init(); }},
};
}  // namespace

void frame_step(const char* name) {
    if (FrameStepHook h = step_hook.load(std::memory_order_acquire)) h(name);
}

void set_frame_step_hook(FrameStepHook hook) { step_hook.store(hook, std::memory_order_release); }

// A path with no slash gives ".", so "torvane" alone resolves to the current directory.
std::string program_dir_from_exe(const std::string& exe_path) {
    size_t slash = exe_path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return exe_path.substr(0, slash);
}

bool init_path() {
    char exe[PATH_MAX];
    // readlink does not end the text with a NUL, so one byte is kept free for it; -1 or an empty
    // result makes ok false.
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    bool ok = n > 0;
    if (ok) {
        exe[n] = '\0';
        program_directory = program_dir_from_exe(exe);
        ok = ::chdir(program_directory.c_str()) == 0;
    }
    // On failure the directory is whatever getcwd reports, or "." if that fails too.
    if (!ok) {
        char cwd[PATH_MAX];
        program_directory = ::getcwd(cwd, sizeof cwd) ? cwd : ".";
    }
    // The root gets its own case so the path is "/torvane.ini", not "//torvane.ini".
    szInifilePath = program_directory == "/" ? "/torvane.ini" : program_directory + "/torvane.ini";
    return ok;
}

void w2_read_version() {
    szVersion = window_text(profile_get_string("system", "version_name", "", szInifilePath));
}

void w2_created() {
    if (display_created.exchange(true)) return;
    w2_read_version();
    // A failed creation goes to fatal_error; bit 1 is set only after a display window exists.
    if (!window_port().create_display(szVersion, 320, 224, w1_menu()))
        window_port().fatal_error(w1_window_error);
    init_flug.fetch_or(1);
}

void w1_shown() {
    // Nothing is built before the display window exists or once the teardown has begun.
    if (!(init_flug.load() & 1) || teardown_started()) return;
    init_flug.fetch_or(2);
    machine_build();
}

void machine_build() {
    if (build_started.exchange(true)) return;
    for (const BuildStep& s : build_steps) {
        frame_step(s.name);
        s.run();
    }
    // Both resets come before the first thread_start, so every thread enters the gate in a fresh
    // round of tags.
    thread_reset_stops();
    thread_gate_reset();
    thread_set_waker(ROLE_MON, [] { con.read_cancel(); });  // the monitor may wait for a line
    // A step hook sees the tag of each role just before that thread starts, in role order.
    for (int role = 0; role < ROLE_COUNT; ++role) {
        frame_step(thread_tags[role]);
        thread_start(role, thread_gate);
    }
    // The splash closes only after all threads have started, and bit 4 comes last, so menu
    // commands reach the machine only when all of it runs.
    frame_step("close_splash");
    window_port().close_splash();
    init_flug.fetch_or(4);
}

void frame_reset() {
    init_flug.store(0);
    szVersion.clear();
    display_created.store(false);
    build_started.store(false);
    frame_reset_teardown();
    reset_role_loops();
    thread_reset_stops();
}
