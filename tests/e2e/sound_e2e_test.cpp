// The real program, headless: a small SH-2 program, entered with the monitor, writes
// sound on and sound off to the SMPC's command register one right after the other (or
// off, then on), three times over; after each pair the 68000's register dump shows what
// the later command says: stopped (the run switch off, D0 standing still), or running
// from its reset vector (the mark its first instruction sets, D0 counting).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

#include "program_runner.h"
#include "support/eventually.h"

namespace {

struct SoundPair {
    const char* name;
    char first, second;  // the command codes' digits: 6 sound on, 7 sound off
    bool running;        // what the later one says
};

void PrintTo(const SoundPair& c, std::ostream* os) { *os << c.name; }

class SoundE2E : public e2e::ProgramTest, public ::testing::WithParamInterface<SoundPair> {};

// The value printed after name ("D0  =", "VSR =") in a register dump, or -1.
long long field(const std::string& dump, const char* name) {
    const size_t at = dump.find(name);
    if (at == std::string::npos) return -1;
    return std::stoll(dump.substr(at + std::strlen(name), 8), nullptr, 16);
}

TEST_P(SoundE2E, TheLaterCommandWins) {
    const SoundPair& c = GetParam();
    e2e::ProgramRunner p(dir.path());
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for("SH2A>")) << p.output();
    // One command line; what it printed up to the next prompt.
    const auto run = [&p](const std::string& line, const char* prompt) {
        const size_t from = p.size();
        p.send(line + "\n");
        EXPECT_TRUE(p.wait_for(prompt, from)) << line << "\n" << p.output();
        return p.output().substr(from);
    };

    // Master, at 06004000: MOV.L the command register's address,R1; MOV #first,R2;
    // MOV.B R2,@R1; MOV #second,R2; MOV.B R2,@R1; ADD #1,R3 (one more pair made);
    // BRA to itself; NOP. The 68000, from its vectors (stack 8000, PC 1000):
    // MOVEQ #1,D1 (the mark); ADDQ.L #1,D0; BRA.S back to the ADDQ.
    const std::string words[][2] = {
        {"6004000", std::string("D104E20") + c.first},
        {"6004004", std::string("2120E20") + c.second},
        {"6004008", "21207301"},
        {"600400C", "AFFE0009"},
        {"6004010", "00090009"},
        {"6004014", "2010001F"},
        {"5A00000", "00008000"},
        {"5A00004", "00001000"},
        {"5A01000", "72015280"},
        {"5A01004", "60FC4E71"},
    };
    for (const auto& w : words) run("el " + w[0] + " " + w[1], "SH2A>");

    // The monitor reads a line about every 200 ms: three pairs per case keep this short;
    // the SMPC's own tests make many more.
    run("c3", "M68K>");
    run("r d1 0", "M68K>");
    run("c1", "SH2A>");
    for (int pair = 1; pair <= 3; ++pair) {
        SCOPED_TRACE(pair);
        run("r pc 6004000", "SH2A>");
        if (pair == 1) run("g", "SH2A>");
        char made[16];
        std::snprintf(made, sizeof made, "R3  =%08X", unsigned(pair));
        const bool done = support::eventually([&] { return run("r", "SH2A>").find(made) != std::string::npos; },
                                              std::chrono::seconds(e2e::kWaitSeconds));
        ASSERT_TRUE(done) << "the master did not make the pair\n" << p.output();
        if (!c.running) {
            // Time for a late reset or steps that must not come.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        run("c3", "M68K>");
        const std::string before = run("r", "M68K>");
        std::string after;
        if (c.running) {
            // Its reset taken on its own thread (the mark made) and D0 counting on.
            support::eventually(
                [&] {
                    after = run("r", "M68K>");
                    return field(after, "D1  =") == 1 && field(after, "D0  =") != field(before, "D0  =");
                },
                std::chrono::seconds(e2e::kWaitSeconds));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));  // time for steps that must not come
            after = run("r", "M68K>");
        }
        run("r d1 0", "M68K>");  // for the next pair
        run("c1", "SH2A>");
        const long long vsr = field(after, "VSR =");
        ASSERT_GE(vsr, 0) << after;
        if (c.running) {
            EXPECT_TRUE(vsr & 0x4000) << after;
            EXPECT_NE(field(before, "D0  ="), field(after, "D0  =")) << before << after;
            EXPECT_EQ(field(after, "D1  ="), 1) << after;
            EXPECT_EQ(field(after, "A7  ="), 0x8000) << after;
        } else {
            EXPECT_FALSE(vsr & 0x4000) << after;
            EXPECT_EQ(field(before, "D0  ="), field(after, "D0  =")) << before << after;
        }
    }
    p.send("q\n");
    EXPECT_EQ(p.finish(), 0) << p.output();
}

INSTANTIATE_TEST_SUITE_P(Pairs, SoundE2E,
                         ::testing::Values(SoundPair{"OnThenOff", '6', '7', false},
                                           SoundPair{"OffThenOn", '7', '6', true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
