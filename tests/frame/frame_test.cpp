// The machine build, the thread gate and the teardown, run in this process with a
// window port that records what the frame asks of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "cd/cd.h"
#include "frame/frame.h"
#include "host/console.h"
#include "host/profile.h"
#include "host/threads.h"
#include "host/window.h"
#include "m68k/mc68k.h"
#include "monitor/monitor.h"
#include "support/eventually.h"
#include "support/stdin_pipe.h"
#include "support/temp_dir.h"
#include "support/text.h"

namespace {

std::mutex log_lock;
std::condition_variable log_grew;
std::vector<std::string> event_log;

void record(const std::string& what) {
    {
        std::lock_guard<std::mutex> g(log_lock);
        event_log.push_back(what);
    }
    log_grew.notify_all();
}

std::vector<std::string> events() {
    std::lock_guard<std::mutex> g(log_lock);
    return event_log;
}

// Whether the event came (times times) before the deadline.
bool wait_for_event(const std::string& what, long times = 1) {
    std::unique_lock<std::mutex> g(log_lock);
    return log_grew.wait_for(g, support::kDeadline,
                             [&] { return std::count(event_log.begin(), event_log.end(), what) >= times; });
}

class RecordingPort : public WindowPort {
public:
    bool create_display(const std::string& title, int width, int height,
                        const std::vector<MenuEntry>&) override {
        record("port:create_display " + std::to_string(width) + "x" + std::to_string(height) + " '" + title + "'");
        return !fail_create;
    }
    void fatal_error(const std::string& text) override { record("port:fatal_error " + text); }
    bool fail_create = false;
    void close_splash() override { record("port:close_splash"); }
    void request_teardown() override { record("port:request_teardown"); }
    void quit(int code) override { record("port:quit " + std::to_string(code)); }
};

// A role loop that waits for its stop flag and notes when it ends.
template <int R>
void waiting_loop() {
    while (!thread_pause(R, 60000)) {
    }
    record("end " + std::to_string(R));
}

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            std::lock_guard<std::mutex> g(log_lock);
            event_log.clear();
        }
        frame_reset();
        set_window_port(&port_);
        set_frame_step_hook([](const char* step) { record(step); });
        // The monitor's own loop would read this process's standard input.
        set_role_loop(ROLE_MON, [] {});
    }
    void TearDown() override {
        if (thread_any_running()) w1_destroy();
        set_frame_step_hook(nullptr);
        set_window_port(nullptr);
        frame_reset();
    }
    void write_ini(const std::string& text) const { dir_.write_ini(text); }
    void build() {
        w2_created();
        w1_shown();
    }
    support::MachineDir dir_{"frame"};
    RecordingPort port_;
};

TEST_F(FrameTest, BuildCallsEveryInitInItsFixedOrderThenStartsThreadsThenClosesSplash) {
    build();
    const std::vector<std::string> expected = {
        "port:create_display 320x224 ''",
        "con.init", "dd_init", "di_init", "mem.init", "cart.init", "ipl.init", "bram.init",
        "sh2a.init", "sh2b.init", "m68k.init", "scu_dsp.init", "smpc.init", "scu.init",
        "rti.init", "vdp1.init", "vdp2.init", "cd.init", "mon.init",
        "RTI,", "SH2A,", "SH2B,", "MC68K,", "DSP1,", "DrawDDS,", "MON\n",
        "close_splash", "port:close_splash",
    };
    EXPECT_EQ(events(), expected);
    EXPECT_EQ(init_flug.load(), 7);
    for (int role = 0; role < ROLE_COUNT; ++role) EXPECT_TRUE(thread_running(role)) << role;
}

TEST_F(FrameTest, BuildRunsOnceAndOnlyAfterTheDisplayWindowExists) {
    w1_shown();  // no display window yet: nothing happens
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(thread_any_running());
    build();
    w1_shown();
    w2_created();
    auto log = events();
    EXPECT_EQ(std::count(log.begin(), log.end(), "con.init"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "port:create_display 320x224 ''"), 1);
}

TEST_F(FrameTest, ThreadTagsShareOneLineInRoleOrder) {
    con.capture_begin();
    build();
    std::string out = con.capture_end();
    EXPECT_NE(out.find("RTI,SH2A,SH2B,MC68K,DSP1,DrawDDS,MON\n"), std::string::npos) << out;
}

TEST_F(FrameTest, TeardownJoinsSixDownToZeroThenRunsItsStepsInOrder) {
    set_role_loop(0, waiting_loop<0>);
    set_role_loop(1, waiting_loop<1>);
    set_role_loop(2, waiting_loop<2>);
    set_role_loop(3, waiting_loop<3>);
    set_role_loop(4, waiting_loop<4>);
    set_role_loop(5, waiting_loop<5>);
    set_role_loop(6, waiting_loop<6>);
    build();
    {
        std::lock_guard<std::mutex> g(log_lock);
        event_log.clear();
    }
    w1_destroy();
    const std::vector<std::string> expected = {
        "join 6", "end 6", "join 5", "end 5", "join 4", "end 4", "join 3", "end 3",
        "join 2", "end 2", "join 1", "end 1", "join 0", "end 0",
        "smpc.free", "bram.save", "cd.release", "di_free", "dd_free", "con.free", "quit", "port:quit 0",
    };
    EXPECT_EQ(events(), expected);
    EXPECT_FALSE(thread_any_running());
    EXPECT_TRUE(teardown_started());

    // A second request (the close box after the monitor's quit) does nothing more.
    w1_destroy();
    EXPECT_EQ(events().size(), expected.size());
}

TEST_F(FrameTest, DisplayWindowThatCannotBeCreatedIsAnError) {
    port_.fail_create = true;
    w2_created();
    EXPECT_EQ(events().back(), "port:fatal_error TORVANE W1\nWindowの作成に失敗しました");
}

TEST_F(FrameTest, ClosedBeforeTheBuildOnlyQuits) {
    w2_created();
    w1_destroy();
    auto log = events();
    EXPECT_EQ(std::count(log.begin(), log.end(), "bram.save"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "cd.release"), 0);
    EXPECT_EQ(log.back(), "port:quit 0");
    w1_shown();  // a show that was still queued builds nothing any more
    EXPECT_FALSE(thread_any_running());
}

TEST_F(FrameTest, TeardownAskedOnAnEmulationThreadIsPassedToTheWindowThread) {
    // The monitor asks through the port, the time base calls the teardown itself: neither
    // waits on itself, and the window thread then takes everything down.
    set_role_loop(ROLE_MON, [] { frame_request_teardown(); });
    set_role_loop(ROLE_RTI, [] { w1_destroy(); });
    build();
    ASSERT_TRUE(wait_for_event("port:request_teardown", 2));
    auto log = events();
    EXPECT_EQ(std::count(log.begin(), log.end(), "port:quit 0"), 0);
    EXPECT_FALSE(teardown_started());
    w1_destroy();
    EXPECT_FALSE(thread_any_running());
    log = events();
    EXPECT_EQ(log.back(), "port:quit 0");
}

TEST_F(FrameTest, MonitorWaitingForInputIsJoinedAtTeardown) {
    // The monitor's own loop waits on standard input, here a pipe that never ends.
    support::StdinPipe input;
    reset_role_loops();
    build();
    w1_destroy();
    EXPECT_FALSE(thread_any_running());
    auto log = events();
    EXPECT_EQ(std::count(log.begin(), log.end(), "port:request_teardown"), 0);  // stopped, not quitting
}

std::mutex own_lock;
std::condition_variable own_cv;
bool own_flag = false;

TEST_F(FrameTest, LoopWaitingOnItsOwnConditionIsWokenByItsWaker) {
    own_flag = false;
    thread_set_waker(ROLE_DSP1, [] {
        {
            std::lock_guard<std::mutex> g(own_lock);
            own_flag = true;
        }
        own_cv.notify_all();
    });
    set_role_loop(ROLE_DSP1, [] {
        std::unique_lock<std::mutex> g(own_lock);
        own_cv.wait(g, [] { return own_flag; });  // no time-out: only the waker ends it
    });
    build();
    w1_destroy();
    EXPECT_FALSE(thread_any_running());
    thread_set_waker(ROLE_DSP1, nullptr);
}

TEST_F(FrameTest, MonitorQuitAsksForTheTeardown) {
    support::StdinPipe input;
    reset_role_loops();
    build();
    ASSERT_TRUE(input.send("d 0\nq\n"));
    ASSERT_TRUE(wait_for_event("port:request_teardown"));
    w1_destroy();
    EXPECT_FALSE(thread_any_running());
}

TEST_F(FrameTest, SurplusThreadPrintsAndAsksForTheTeardown) {
    con.capture_begin();
    thread_gate(7);
    EXPECT_EQ(con.capture_end(), "Invalid Create thread\n");
    EXPECT_EQ(events(), std::vector<std::string>{"port:request_teardown"});
}

TEST_F(FrameTest, VersionNameBecomesTheTitleInUtf8) {
    // "テスト" in Shift-JIS.
    write_ini("[system]\nversion_name=\x83\x65\x83\x58\x83\x67 1.0\n");
    w2_created();
    EXPECT_EQ(szVersion, "テスト 1.0");
    EXPECT_EQ(events().front(), "port:create_display 320x224 'テスト 1.0'");
}

TEST_F(FrameTest, DriveKeysAreWrittenBackAtTeardown) {
    write_ini("[aspi]\nha=1\nid=3\nlun=0\n");
    build();
    EXPECT_EQ(cd.cCD_HA, 1);
    EXPECT_EQ(cd.cCD_ID, 3);
    cd.cCD_ID = 5;  // as the monitor's "as" command does
    w1_destroy();
    EXPECT_EQ(profile_get_int("aspi", "ha", 99, szInifilePath), 1u);
    EXPECT_EQ(profile_get_int("aspi", "id", 99, szInifilePath), 5u);
    EXPECT_EQ(profile_get_int("aspi", "lun", 99, szInifilePath), 0u);
}

// A library that ends the process while the machine runs (the window system's client,
// when its display dies): the teardown runs first, so the keys and the backup RAM are
// written and no thread is left to a joinable handle at exit (which would abort).
TEST_F(FrameTest, AnExitWhileTheThreadsRunRunsTheTeardownFirst) {
    const std::string brm = dir_ / "b.brm", console = dir_ / "console.txt";
    write_ini("[system]\nbackupram=" + brm + "\n");
    EXPECT_EXIT(
        {
            build();
            frame_guard_exit();
            con.set_output(::open(console.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
            std::exit(3);
        },
        ::testing::ExitedWithCode(3), "");
    EXPECT_EQ(support::read_file(brm).size(), 32768u);
    const std::string ini = support::read_file(szInifilePath);
    EXPECT_NE(ini.find("smem1="), std::string::npos) << ini;
    EXPECT_NE(ini.find("[aspi]"), std::string::npos) << ini;
    const std::string out = support::read_file(console);
    EXPECT_EQ(support::count_of(out, "The program is ending while the machine runs: taking the machine down first\n"), 1u)
        << out;
    EXPECT_NE(out.find("Internal Backup RAM Saving " + brm + " ...\n"), std::string::npos) << out;
}

TEST_F(FrameTest, ALostDisplayIsOneLineAndTheTeardownWithNothingAskedOfThePort) {
    build();
    {
        std::lock_guard<std::mutex> g(log_lock);
        event_log.clear();
    }
    con.capture_begin();
    frame_display_lost();
    frame_display_lost();  // said once
    const std::string out = con.capture_end();
    EXPECT_EQ(support::count_of(out, "The display connection was lost: taking the machine down\n"), 1u) << out;
    EXPECT_FALSE(thread_any_running());
    EXPECT_TRUE(teardown_started());
    const auto log = events();
    EXPECT_NE(std::find(log.begin(), log.end(), "bram.save"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "smpc.free"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "cd.release"), log.end());
    EXPECT_EQ(std::find(log.begin(), log.end(), "port:quit 0"), log.end());  // the port is out of it
}

// The 68000 waits for Sound ON: its run switch is off when the monitor takes its first
// command, whether or not its own loop has made its first pass by then (here it never
// does).
TEST_F(FrameTest, TheSoundCpusRunSwitchIsOffWhenTheMonitorStarts) {
    static std::atomic<uint16_t> seen{0};
    seen = 0xFFFF;
    set_role_loop(ROLE_MC68K, waiting_loop<ROLE_MC68K>);
    set_role_loop(ROLE_MON, [] {
        seen = m68k.VSR.load();
        record("monitor");
    });
    build();
    ASSERT_TRUE(wait_for_event("monitor"));
    EXPECT_EQ(seen.load(), 0x0210);  // Interrupt Accept and Break Point, as the reset left them
    EXPECT_EQ(m68k.TTC.load(), 0u);
}

TEST_F(FrameTest, MonitorStartsWithTheMasterSelected) {
    mon.CCN = 4;
    build();
    EXPECT_EQ(mon.CCN, 1);
}

TEST(ProgramDirectory, IsTheExecutablesDirectory) {
    const struct {
        const char* exe;
        const char* dir;
    } cases[] = {
        {"/opt/emu/torvane", "/opt/emu"},
        {"/opt/my emu/bin/torvane", "/opt/my emu/bin"},
        {"/torvane", "/"},
        {"torvane", "."},
    };
    for (const auto& c : cases) EXPECT_EQ(program_dir_from_exe(c.exe), c.dir) << c.exe;
}

TEST(ProgramDirectory, InitPathEntersItAndNamesTheIniThere) {
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(chdir("/"), 0);
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    ASSERT_GT(n, 0);
    exe[n] = '\0';
    const std::string dir = program_dir_from_exe(exe);

    EXPECT_TRUE(init_path());
    char now[4096];
    ASSERT_NE(getcwd(now, sizeof now), nullptr);
    EXPECT_EQ(std::string(now), dir);
    EXPECT_EQ(program_directory, dir);
    EXPECT_EQ(szInifilePath, dir + "/torvane.ini");
    ASSERT_EQ(chdir(before), 0);
}

TEST(WindowText, Utf8StaysAndShiftJisIsConverted) {
    const struct {
        const char* raw;
        const char* utf8;
    } cases[] = {
        {"", ""},
        {"Torvane 0.1", "Torvane 0.1"},
        {"トーヴェイン", "トーヴェイン"},                          // already UTF-8
        {"\x83\x65\x83\x58\x83\x67", "テスト"},                  // Shift-JIS katakana
        {"\x93\xfa\x96\x7b v2", "日本 v2"},                      // Shift-JIS kanji
        {"\xb1\xb2", "ｱｲ"},                                     // half-width katakana
    };
    for (const auto& c : cases) EXPECT_EQ(window_text(c.raw), c.utf8) << c.raw;
}

TEST(ConsoleInput, ReadCancelWakesAWaitingReader) {
    support::StdinPipe input;
    con.init();
    ASSERT_TRUE(input.send("first\r\n"));
    std::string line;
    ASSERT_TRUE(con.read_line(line));
    EXPECT_EQ(line, "first");
    bool got = true;
    std::thread reader([&] { got = con.read_line(line); });
    con.read_cancel();
    reader.join();
    EXPECT_FALSE(got);
    con.init();  // a fresh console reads again
    ASSERT_TRUE(input.send("second\n"));
    EXPECT_TRUE(con.read_line(line));
    EXPECT_EQ(line, "second");
}

}  // namespace
