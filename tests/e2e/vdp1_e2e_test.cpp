// The real program, headless, with a VDP1 command table that never ends: a command that
// links to itself and draws the largest sprite. Every frame's walk is cut short with a
// line of its own, and q still ends the program at once.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "program_runner.h"

namespace {

using Vdp1E2E = e2e::ProgramTest;

TEST_F(Vdp1E2E, QuitEndsTheProgramPromptlyWhileFramesWalkAnEndlessTable) {
    e2e::ProgramRunner p(dir.path());
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for("SH2A>")) << p.output();
    // The master loops on BRA to itself, so the time base keeps making frames.
    p.send("el 6004000 affe0009\n");
    p.send("r pc 6004000\n");
    p.send("g\n");
    // CTRL jump to LNK 0, normal sprite; RGB colour; texture at 0x8000, 504 x 255.
    p.send("el 05C00000 10000000\n");
    p.send("el 05C00004 00280000\n");
    p.send("el 05C00008 10003FFF\n");
    p.send("es 25D00004 0002\n");  // plot every frame
    const std::string cut = "VDP1: walk cut short at 00000: the table draws more than ";
    ASSERT_TRUE(p.wait_for(cut)) << p.output();
    const size_t first = p.output().find(cut);
    ASSERT_TRUE(p.wait_for(cut, first + 1)) << "a second frame's walk";

    // The walk looks at the stop request between its commands: the program ends (the
    // wait in finish() only stops a hang).
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0) << p.output();
}

}  // namespace
