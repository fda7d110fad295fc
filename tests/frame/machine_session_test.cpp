// The whole machine as the program runs it, without a window: our boot program on
// every thread, the monitor reading its commands from standard input, a session of
// commands aimed at processors while they run, then q. In the ThreadSanitizer build
// this is the session every report of the running machine must come from.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include "frame/frame.h"
#include "host/console.h"
#include "host/threads.h"
#include "host/window.h"
#include "sh2/sh.h"
#include "support/eventually.h"
#include "support/stdin_pipe.h"
#include "support/temp_dir.h"
#include "support/text.h"

#ifndef TORVANE_ROM_DIR
#define TORVANE_ROM_DIR "roms"
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The window port of a program without a display: it only passes the monitor's quit on.
class HeadlessPort : public WindowPort {
public:
    void request_teardown() override {
        {
            std::lock_guard<std::mutex> g(lock_);
            teardown_ = true;
        }
        asked_.notify_all();
    }
    bool wait_teardown(std::chrono::seconds limit) {
        std::unique_lock<std::mutex> g(lock_);
        return asked_.wait_for(g, limit, [&] { return teardown_; });
    }

private:
    std::mutex lock_;
    std::condition_variable asked_;
    bool teardown_ = false;
};

class MachineSession : public ::testing::Test {
protected:
    void SetUp() override {
        frame_reset();
        set_window_port(&port_);
        ASSERT_TRUE(dir_.write_ini(std::string("[system]\nqel_ipl=") + TORVANE_ROM_DIR + "/boot.bin\ncartport=0\n"));
    }
    void TearDown() override {
        if (thread_any_running()) w1_destroy();
        con.capture_end();
        set_window_port(nullptr);
        frame_reset();
    }

    // Starts the machine as the display window's first showing does; its console goes
    // into a capture from the first line on.
    void start() {
        con.capture_begin();
        w2_created();
        w1_shown();
        ASSERT_TRUE(wait_for([] { return prompts(con.capture_peek()) >= 1; }));
    }

    // Monitor prompts in the output so far: one before each command line is read.
    static size_t prompts(const std::string& out) {
        size_t n = 0;
        for (const char* name : {"SH2A>", "SH2B>", "M68K>", "DSP1>", "DSP2>", "RTI>"})
            for (size_t at = out.find(name); at != std::string::npos; at = out.find(name, at + 1))
                if (out.compare(at + std::strlen(name), 6, "Break=") != 0) ++n;
        return n;
    }
    template <class Cond>
    static bool wait_for(Cond cond) {
        return support::eventually(cond);
    }
    // One command line, once the monitor has read and carried out the one before it:
    // returns what the session printed from this command on, until its next prompt.
    std::string command(const std::string& line) {
        const std::string before = con.capture_peek();
        const size_t seen = prompts(before);
        EXPECT_TRUE(input_.send(line + "\n"));
        EXPECT_TRUE(wait_for([&] { return prompts(con.capture_peek()) > seen; })) << line;
        return con.capture_peek().substr(before.size());
    }
    // Waits until the output from `from` on holds text.
    static bool printed(const std::string& text, size_t from) {
        return wait_for([&] { return con.capture_peek().find(text, from) != std::string::npos; });
    }

    // A long of our boot program's image, as the console reads it.
    static uint32_t rom_long(uint32_t at) {
        std::ifstream f(std::string(TORVANE_ROM_DIR) + "/boot.bin", std::ios::binary);
        unsigned char b[4] = {};
        f.seekg(at);
        f.read(reinterpret_cast<char*>(b), 4);
        return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    }
    // The value after a name in a register dump ("PC  =", "R15 ="); all ones when absent.
    static uint32_t register_of(const std::string& dump, const std::string& name) {
        const size_t at = dump.find(name);
        if (at == std::string::npos) return 0xFFFFFFFFu;
        return uint32_t(std::stoul(dump.substr(at + name.size(), 8), nullptr, 16));
    }

    support::StdinPipe input_;
    support::MachineDir dir_{"session"};
    HeadlessPort port_;
};

TEST_F(MachineSession, CommandsOnRunningProcessorsThenQuit) {
    start();
    // The master and the slave quiet, then the boot program runs.
    command("xm");
    command("c2");
    command("xm");
    command("c1");
    const int64_t stood = sh2a.cycle_time_count.load();
    command("g");
    // Well into the program: its set-up done, the main loop going round.
    ASSERT_TRUE(wait_for([stood] { return sh2a.cycle_time_count.load() > stood + 1'000'000; }));

    // The master while it runs: its registers, a write of two, memory read and written.
    EXPECT_NE(command("r").find("VSR =4"), std::string::npos);  // running
    command("r mach 12345678");
    command("r macl 0");
    EXPECT_NE(command("d 06000000").find("06000000 +0 +1"), std::string::npos);
    command("d 25F00000");  // colour RAM, which the program writes and the display reads
    EXPECT_NE(command("u 258 8").find("0000025C C600 MOV.L @(0x00,GBR),R0"), std::string::npos);
    command("es 060FF000 1234");
    command("el 060FF004 89ABCDEF");

    // A breakpoint in its main loop, traced steps from it, and on again.
    size_t from = con.capture_peek().size();
    EXPECT_NE(command("bs 25c").find("set break point No.0 = 0000025C"), std::string::npos);
    ASSERT_TRUE(printed("SH2A>Break=0000025C", from));
    command("bc 0");
    command("xd");
    command("xr");
    from = con.capture_peek().size();
    command("t 3");  // its first step may take an interrupt that was pending at the break
    EXPECT_TRUE(printed("MQ<WM>", from));
    command("xd");
    command("xr");
    command("g");
    command("p1");  // stops it
    command("p1");  // one step
    command("g");

    // The 68000: a loop in sound RAM, started by the SMPC's sound on from the monitor.
    command("el 05A00000 00008000");
    command("el 05A00004 00001000");
    command("el 05A0002C 00001000");
    command("es 05A01000 5280");
    command("es 05A01002 60FC");
    command("ec 2010001F 06");
    command("c3");
    EXPECT_TRUE(wait_for([&] { return command("!").find("\tCPU Active\t\t1\t0\t1") != std::string::npos; }));
    command("r");
    command("r d0 0");
    command("r pc 1000");
    command("r ssp 8000");
    command("i b");  // an NMI through the loop's own address
    command("d 05A01000");
    command("p3");  // stopped for its trace
    command("xd");
    from = con.capture_peek().size();
    command("t 2");
    EXPECT_TRUE(printed("0000100", from));
    command("xd");
    command("g");
    from = con.capture_peek().size();
    command("bs 1002");
    ASSERT_TRUE(printed("M68K>Break=00001002", from));
    command("bc 0");
    command("p3");  // one step from the breakpoint
    command("g");
    command("p3");  // stops it after one more
    command("g");
    command("i 4");  // skips a word and stops it
    command("xr");
    command("t 2");
    command("xr");
    command("g");
    command("c1");
    command("ec 2010001F 07");  // sound off stops it
    EXPECT_TRUE(wait_for([&] { return command("!").find("\tCPU Active\t\t1\t0\t0") != std::string::npos; }));

    // Entries and requests on the running master, the slave's registers, the DSP.
    command("i b");  // NMI: the program's handler returns at once
    command("c2");
    command("r");
    command("r r3 0");
    command("c4");
    command("r");
    command("r pc 0");
    command("c1");
    command("i 4");  // the program's handler for it halts the master in a loop
    // The vector is the boot ROM's (VBR 0): the master loops in the handler it names,
    // its stack one frame lower, nowhere near the sweep that an all-ones vector gives.
    // The loop keeps the interrupt mask it came with, so V-blank and the SMPC's report
    // still come: a dump may find the master in their handlers, at a raised mask.
    const uint32_t halt = rom_long(0x10);
    int at_halt = 0;
    for (int i = 0; i < 50 && at_halt < 5; ++i) {
        const std::string dump = command("r");
        const uint32_t sp = register_of(dump, "R15 =");
        EXPECT_TRUE(sp >= 0x06000000 && sp <= 0x06100000 - 8) << dump;
        if (register_of(dump, "PC  =") == halt) ++at_halt;
        else EXPECT_NE(register_of(dump, "SR  =") & 0xF0, 0u) << "neither in the loop nor in an interrupt\n" << dump;
    }
    EXPECT_EQ(at_halt, 5);

    input_.send("q\n");
    ASSERT_TRUE(port_.wait_teardown(std::chrono::seconds(60)));
    w1_destroy();
    EXPECT_FALSE(thread_any_running());
    const std::string out = con.capture_end();
    EXPECT_EQ(out.find("Invalid"), std::string::npos) << out;
}

// The DSP in an LPS loop that never runs down (its repeated words reload LOP): the
// monitor's commands aimed at it answer, the host's clear of the execute bit stops it,
// and q ends the program while it loops.
TEST_F(MachineSession, DspInAnEndlessLoopAnswersStopsAndQuits) {
    start();
    command("c4");
    command("xd");  // no listing line for every word
    command("c1");  // the master's bus reaches the DSP's ports
    // At 0x40: END; MVI 1,LOP, which end the count. From 0: MVI 5,LOP; LPS; MVI 5,LOP;
    // JMP 02, repeating words 2 and 3.
    for (const char* line : {"el 25FE0080 00008040", "el 25FE0084 F0000000", "el 25FE0084 A8000001",
                             "el 25FE0080 00008000", "el 25FE0084 A8000005", "el 25FE0084 E8000000",
                             "el 25FE0084 A8000005", "el 25FE0084 D0000002"})
        command(line);
    const auto looping = [&] {
        command("c4");
        const uint32_t pc = register_of(command("r"), "PC=");
        return pc == 2 || pc == 3;
    };
    const auto start_dsp = [&] {
        command("c1");
        command("el 25FE0080 00018000");  // execute, from word 0
        ASSERT_TRUE(wait_for(looping));
    };

    start_dsp();
    command("r pc 40");
    EXPECT_TRUE(wait_for([&] { return register_of(command("r"), "PC=") == 0x42; }));

    start_dsp();
    command("c1");
    command("el 25FE0080 00000000");  // the host's stop
    command("c4");
    const std::string stopped = command("r");
    EXPECT_NE(stopped.find(" 00000000\n"), std::string::npos) << stopped;  // execute bit clear
    const uint32_t pc = register_of(stopped, "PC=");
    EXPECT_TRUE(pc == 2 || pc == 3) << stopped;

    start_dsp();
    input_.send("q\n");
    ASSERT_TRUE(port_.wait_teardown(std::chrono::seconds(60)));
    w1_destroy();
    EXPECT_FALSE(thread_any_running());
}

}  // namespace
