// The monitor's listing command with the 68000 selected: "u A N" lists N instructions
// from A with bit 0 cleared, "u A" 24 of them, "u" 24 more from where the last listing
// stopped, and a count of 0 lists nothing but still moves the cursor.
//
// Runs where the monitor's shell is part of the build; skipped otherwise.
#include <algorithm>
#include <string>

#include "host/threads.h"
#include "m68k_fixture.h"
#include "monitor/monitor.h"

namespace {

template <class M>
bool shell_line(M& m, const std::string& line) {
    if constexpr (requires { m.execute(line); }) {
        m.execute(line);
        return true;
    } else {
        (void)m;
        (void)line;
        return false;
    }
}

class DasmMonitor : public M68kTest {
protected:
    void SetUp() override {
        M68kTest::SetUp();
        thread_reset_stops();
        con.capture_begin();
        mon.init();
        have_shell = shell_line(mon, "c3");
        con.capture_end();
        // NOPs, and a short program among them
        for (uint32_t a = 0x400; a < 0x600; a += 2) w16(a, 0x4E71);
        code_at(0x500, {0x303C, 0x1234, 0x4A40, 0x67FA, 0x4E75});
    }
    void TearDown() override {
        con.capture_begin();
        mon.init();
        con.capture_end();
    }
    static std::string run(const std::string& line) {
        con.capture_begin();
        shell_line(mon, line);
        return con.capture_end();
    }
    static size_t lines(const std::string& s) { return size_t(std::count(s.begin(), s.end(), '\n')); }

    bool have_shell = false;
};

TEST_F(DasmMonitor, ListingArguments) {
    if (!have_shell) GTEST_SKIP() << "the monitor's shell is not in this build";

    // address and count; an odd address starts at the even one below
    EXPECT_EQ(run("u 5a00501 3"),
              "05A00500 303C 1234                MOVE.W #$1234,D0\n"
              "05A00504 4A40                     TST.W D0\n"
              "05A00506 67FA                     BEQ $05A00502\t($FA)\n");
    EXPECT_EQ(m68k.TUC, 0x05A00508u);
    // no numbers: the next lines, from where the listing stopped
    EXPECT_EQ(run("u").substr(0, 47), "05A00508 4E75                     RTS\n05A0050A ");
    EXPECT_EQ(m68k.TUC, 0x05A00508u + 2 * 24);

    // address only: 24 lines
    const std::string out = run("u 5a00400");
    EXPECT_EQ(lines(out), 24u);
    EXPECT_EQ(out.substr(0, 38), "05A00400 4E71                     NOP\n");
    EXPECT_EQ(m68k.TUC, 0x05A00430u);

    // a count of 0 lists nothing, yet the cursor moves to the address
    EXPECT_EQ(run("u 5a00500 0"), "");
    EXPECT_EQ(m68k.TUC, 0x05A00500u);
}

}  // namespace
