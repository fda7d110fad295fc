// The shell: line scan and dispatch, help text, prompts, quitting and the thread loop.
#include "monitor_fixture.h"

#include <string>

#include "support/stdin_pipe.h"

namespace {

// The help, a row a line: two columns of 38 and 36 characters ("left||right"), where an
// entry ("command|what it does") pads its command to 13 characters.
const char* const kHelpRows[] = {
    "<Memory>||<Monitor>",
    "ma 4X|mem allocation||cx|control CPU change",
    "mf 4X|mem free||px|active/inactive processer",
    "ml|mem list||1=SH2A 2=SH2B 3=M68K 4=DSP1 5=DSP2 6=RTI",
    "ec 8X 2X|enter byte||?|this message",
    "es 8X 4X|enter short||!|extention optin",
    "el 8X 8X|enter long||q|quit",
    "d  8X|mem dump||<File>",
    "<Processer>||wd 8X 8X str|output to file",
    "bs 8X|bp set||wr str|redirect to file",
    "bc 4X|bp clear||we|redirect end",
    "bl|bp list||<ASPI>",
    "t  8X|trace||as 1X 1X 1X|CD scan",
    "g|go||at|TOC view",
    "u  8X 8X|dis asm||ar 8X|Read sector",
    "r  reg 8X|store register||#,$,& temp command of development",
};

std::string padded(std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

std::string column(const std::string& cell, size_t width) {
    const size_t bar = cell.find('|');
    if (bar == std::string::npos) return padded(cell, width);
    return padded(padded(cell.substr(0, bar), 13) + cell.substr(bar + 1), width);
}

std::string help_text() {
    std::string text;
    for (const std::string row : kHelpRows) {
        const size_t split = row.find("||");
        text += column(row.substr(0, split), 38) + column(row.substr(split + 2), 36) + "\n";
    }
    return text;
}

using ShellTest = MonitorTest;

TEST_F(ShellTest, HelpTextByteForByte) {
    EXPECT_EQ(run("?"), help_text());
    EXPECT_EQ(run("zz?"), help_text());  // characters before the command are passed over
}

struct ScanCase {
    const char* line;
    const char* expect_head;  // the dump's first line begins so; "" = nothing printed
};

TEST_F(ShellTest, ScanFindsFirstCommandLetter) {
    const ScanCase cases[] = {
        {"d 100", "00000100 +0"},
        {"d100", "00000100 +0"},
        {"zzd 100", "00000100 +0"},
        {"d 100 d 200", "00000100 +0"},  // one command per line
        {"D 100", ""},                   // capitals are not commands
        {" d 100", ""},                  // a leading blank ends the scan at once
        {"\td 100", ""},
        {"", ""},
        {"ZZ9", ""},
    };
    for (const ScanCase& c : cases) {
        mon.init();
        const std::string out = run(c.line);
        if (*c.expect_head)
            EXPECT_EQ(out.rfind(c.expect_head, 0), 0u) << c.line << "\n" << out;
        else
            EXPECT_EQ(out, "") << c.line;
    }
}

TEST_F(ShellTest, HelpWordRunsElWhichNeedsItsNumbers) {
    // "help" is read as el with no numbers: it must not write with old field values.
    mem.write4ba(1, 0x06000000, 0x11223344);
    run("el 06000000 55667788");
    run("el 06000000 11223344");
    EXPECT_EQ(run("help"), "usage: el 8X 8X (nothing done)\n");
    EXPECT_EQ(mem.read4ba(1, 0x06000000), 0x11223344u);
}

TEST_F(ShellTest, UnknownSecondLetterSaysSo) {
    EXPECT_EQ(run("mz"), "unknown command mz (? lists the commands)\n");
    EXPECT_EQ(run("b"), "unknown command b (? lists the commands)\n");
    EXPECT_EQ(run("x5"), "unknown command x5 (? lists the commands)\n");
}

TEST_F(ShellTest, LongLineIsRefusedWhole) {
    const std::string line = "d 100" + std::string(300, 'z');
    EXPECT_EQ(run(line), "line too long: 305 characters, at most 255\n");
}

TEST_F(ShellTest, PromptFollowsSelectedCpu) {
    const char* prompts[] = {"SH2A>", "SH2B>", "M68K>", "DSP1>", "DSP2>", "RTI >"};
    for (int n = 1; n <= 6; ++n) {
        run(numbered("c", n));
        con.capture_begin();
        mon.prompt();
        EXPECT_EQ(con.capture_end(), prompts[n - 1]);
    }
}

TEST_F(ShellTest, QuitAsksForTeardownAndEndsTheLoop) {
    con.capture_begin();
    EXPECT_FALSE(mon.execute("q"));
    EXPECT_TRUE(mon.execute("d 0"));
    con.capture_end();
    EXPECT_EQ(port.teardowns.load(), 1);
}

// The thread loop over a pipe on standard input: prompts, commands, and the end of
// input acting as q.
std::string shell_reading(const std::string& text, bool then_end_of_input) {
    support::StdinPipe input;
    EXPECT_TRUE(input.send(text));
    if (then_end_of_input) input.end_input();
    con.capture_begin();
    mon.shell();
    return con.capture_end();
}

TEST_F(ShellTest, ShellLoopReadsLinesAndQuitsAtEndOfInput) {
    EXPECT_EQ(shell_reading("c2\nzz\n", true), "SH2A>SH2B>SH2B>");
    EXPECT_EQ(mon.CCN, 2);
    EXPECT_EQ(port.teardowns.load(), 1);
}

TEST_F(ShellTest, ShellLoopLeavesOnQuitWithoutWaiting) {
    // The input stays open: the loop must not read again after q.
    EXPECT_EQ(shell_reading("q\n", false), "SH2A>");
    EXPECT_EQ(port.teardowns.load(), 1);
}

TEST_F(ShellTest, InitResetsEveryField) {
    run("c3");
    run("d 100");
    run("ec 06000000 12");
    mon.init();
    EXPECT_EQ(mon.CCN, 1);
    EXPECT_EQ(mon.TL1, 0u);
    EXPECT_EQ(mon.TC1, 0);
    for (uint32_t m : mon.MDC) EXPECT_EQ(m, 0u);
    EXPECT_EQ(mon.hREDIRECT, -1);
}

}  // namespace
