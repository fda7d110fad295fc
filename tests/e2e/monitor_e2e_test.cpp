// The real program, headless, driven over pipes from the monitor: a tiny SH-2 program
// entered with the edit commands, a breakpoint, go, the register dump, a memory dump,
// and quit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "program_runner.h"
#include "support/eventually.h"

namespace {

// One run of the program in its own directory, standard input and output piped.
using MonitorProgram = e2e::ProgramRunner;

using MonitorE2E = e2e::ProgramTest;

TEST_F(MonitorE2E, EnterProgramBreakGoRegistersDumpQuit) {
    MonitorProgram p(dir.path());
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for("MON\n")) << p.output();
    ASSERT_TRUE(p.wait_for("SH2A>")) << p.output();

    // MOV #0x12,R1 / ADD #1,R1 / BRA to itself / NOP
    p.send("el 6004000 e1127101\n");
    ASSERT_TRUE(p.wait_for(" -> E1127101\n")) << p.output();
    p.send("el 6004004 affe0009\n");
    ASSERT_TRUE(p.wait_for(" -> AFFE0009\n")) << p.output();
    p.send("r pc 6004000\n");
    p.send("bs 6004000\n");
    ASSERT_TRUE(p.wait_for("set break point No.0 = 06004000\n")) << p.output();
    p.send("bl\n");
    ASSERT_TRUE(p.wait_for("No.00 = 06004000\n")) << p.output();
    p.send("g\n");
    p.send("d 6004000\n");
    ASSERT_TRUE(p.wait_for("06004000 E1 12 71 01 AF FE 00 09 ")) << p.output();

    // The register dump of the running master: R1 holds 0x13 once the loop is reached.
    std::string dump;
    const bool looping = support::eventually([&] {
        const size_t before = p.size();
        p.send("r\n");
        if (!p.wait_for("VSR =", before)) return true;  // the dump's last line; no more waiting
        dump = p.output().substr(before);
        return dump.find("R1  =00000013") != std::string::npos;
    }, std::chrono::seconds(e2e::kWaitSeconds));
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0) << p.output();
    EXPECT_TRUE(looping);
    EXPECT_NE(dump.find("R1  =00000013"), std::string::npos) << p.output();
}

TEST_F(MonitorE2E, EndOfInputQuits) {
    MonitorProgram p(dir.path());
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for("SH2A>")) << p.output();
    p.send("c3\n");
    ASSERT_TRUE(p.wait_for("M68K>")) << p.output();
    p.close_input();  // the end of input acts as q
    EXPECT_EQ(p.finish(), 0) << p.output();
}

}  // namespace
