// The program's frame: the program directory and the ini file, the splash and display
// windows' procedures, the machine build, the thread gate and the teardown.
//
// Start-up runs on the window thread, driven by the front end:
//   init_path()   the program directory becomes the current directory
//   w2_created()  the splash window is up: reads the version name, creates the display
//                 window with its title, client size 320 x 224 and the menu bar
//   w1_shown()    the display window has been shown: builds the machine once, starts
//                 the seven threads (tags in role order), closes the splash
//   w1_destroy()  the teardown: stop and join the threads 6 down to 0, write the keys,
//                 release the host devices, free the console, quit with code 0
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

// Start-up state: 1 display window created, 4 machine built and threads started.
extern std::atomic<int> init_flug;
// The version name from the ini file, as UTF-8 (title, splash text, version box).
extern std::string szVersion;
// Failure texts of the window set-up, each shown in a box captioned "ERROR" before the
// program exits with code -1: the splash (W2) or the display window (W1) could not be
// set up or created.
extern const char* const w2_class_error;
extern const char* const w2_window_error;
extern const char* const w1_class_error;
extern const char* const w1_window_error;

// The program directory (the directory of the executable), without a trailing '/'.
extern std::string program_directory;

// The directory part of an executable's path: "/a/b/torvane" gives "/a/b", "/torvane"
// gives "/".
std::string program_dir_from_exe(const std::string& exe_path);

// Finds the executable (/proc/self/exe), makes its directory the current directory and
// sets szInifilePath to "<directory>/torvane.ini". false when the directory cannot be
// found or entered (the current directory then stays and the ini is taken from it).
bool init_path();

// Reads the key version_name of section system into szVersion (UTF-8).
void w2_read_version();

// The splash window is up: creates the display window through the window port.
void w2_created();

// The display window was shown: the machine build, exactly once.
void w1_shown();
void machine_build();

// The seven emulation threads enter here, each with its role.
void thread_gate(int role);
// Starts a new round of tags: loops wait until all seven tags are printed.
void thread_gate_reset();
// The thread tags, in role order.
extern const char* const thread_tags[7];
// The loop each role runs (tests may put their own loop in a role's place).
using RoleLoop = void (*)();
void set_role_loop(int role, RoleLoop loop);
void reset_role_loops();

// The teardown, on the window thread (the close box, or a request that reached it).
// Runs once; asked on an emulation thread it only passes the request on.
void w1_destroy();
// A teardown request from any thread; returns at once.
void frame_request_teardown();
bool teardown_started();

// The window system has gone away while the program runs (its connection broke): one
// line, then the close box's teardown on the window thread, with nothing more asked of
// the window port. The front end ends the process after it, with a non-zero code.
void frame_display_lost();
// Guards the process's exit: an exit() while the emulation threads run (a library that
// ends the process, as a window system client does when its display dies) first runs
// the teardown on the window thread, so no thread is left running and the keys and the
// backup RAM are written. Registered once; the front end does it after the build.
void frame_guard_exit();

// A fresh frame for another build in the same process (tests).
void frame_reset();

// Tests: sees the name of every build and teardown step just before it runs.
using FrameStepHook = void (*)(const char* step);
void set_frame_step_hook(FrameStepHook hook);
