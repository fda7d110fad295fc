// The real program, headless, with our boot program as its boot ROM: the monitor's g
// starts it, the presented picture (dumped to a file through TORVANE_FRAME_DUMP) shows
// the name over the colour bands with the ball at its start, a held arrow key (fed
// through TORVANE_KEY_FILE) moves the ball, p1 stops the master and r shows sane
// registers; a breakpoint in its main loop stops the master, t steps it, g runs on; the
// requests pending or raised at the first prompt are taken at the next step above the mask.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "program_runner.h"
#include "support/eventually.h"

#ifndef TORVANE_ROM_DIR
#define TORVANE_ROM_DIR ""
#endif

namespace {

using Clock = std::chrono::steady_clock;

// One presented picture, read back from the dump file.
struct Picture {
    int w = 0, h = 0;
    std::vector<uint8_t> rgb;
    bool load(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        std::string magic;
        int max = 0;
        if (!(in >> magic >> w >> h >> max) || magic != "P6" || max != 255 || w <= 0 || h <= 0) return false;
        in.get();
        rgb.resize(size_t(w) * size_t(h) * 3);
        return bool(in.read(reinterpret_cast<char*>(rgb.data()), std::streamsize(rgb.size())));
    }
    // 0xRRGGBB
    uint32_t at(int x, int y) const {
        const uint8_t* p = &rgb[(size_t(y) * size_t(w) + size_t(x)) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    }
};

constexpr uint32_t rgb5(int r, int g, int b) { return uint32_t(r << 3) << 16 | uint32_t(g << 3) << 8 | uint32_t(b << 3); }
const uint32_t kTextRow1 = rgb5(31, 31, 27);  // second row of a letter cell
const uint32_t kBand[8] = {rgb5(16, 2, 6),  rgb5(16, 8, 2), rgb5(12, 14, 2), rgb5(2, 12, 4),
                           rgb5(2, 12, 14), rgb5(2, 6, 18), rgb5(8, 2, 18),  rgb5(14, 2, 14)};
const uint32_t kBall = rgb5(4, 31, 4);
constexpr int kStartX = 152, kStartY = 150;

uint32_t band(int x, int y) { return kBand[((x / 8 + y / 8) / 4) & 7]; }

// Left edge of the ball's bright middle on its centre row, or -1 when it is not there.
int ball_x(const Picture& p) {
    const int y = kStartY + 8;
    for (int x = 0; x + 4 < p.w; ++x)
        if (p.at(x, y) == kBall && p.at(x + 4, y) == kBall) return x;
    return -1;
}

using Program = e2e::ProgramRunner;

// The value printed after "name=" in a register dump that starts at from.
uint32_t reg_value(const std::string& out, const std::string& name, size_t from) {
    const size_t at = out.find(name + "=", from);
    if (at == std::string::npos) return 0xDEADDEAD;
    return uint32_t(std::strtoul(out.c_str() + at + name.size() + 1, nullptr, 16));
}

class BootE2E : public e2e::ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (IsSkipped()) return;
        std::filesystem::copy_file(std::string(TORVANE_ROM_DIR) + "/boot.bin", dir / "boot.bin");
        support::write_file(ini(), "[system]\nversion_name=boot e2e\nqel_ipl=boot.bin\n");
    }

    // Waits (reading the program's output meanwhile) for a dumped picture that passes test.
    template <class Test>
    bool wait_picture(Program& p, Picture& pic, Test test, int seconds = e2e::kWaitSeconds) {
        const auto deadline = Clock::now() + std::chrono::seconds(seconds);
        while (Clock::now() < deadline) {
            if (!p.pump(50)) return false;
            if (pic.load(dir / "frame.ppm") && pic.w == 320 && pic.h == 224 && test(pic)) return true;
        }
        return false;
    }
};

TEST_F(BootE2E, GoShowsThePictureKeysMoveTheBallP1StopsTheMaster) {
    Program p(dir.path(), dir.path(),
              {"TORVANE_FRAME_DUMP=" + dir / "frame.ppm", "TORVANE_KEY_FILE=" + dir / "keys"});
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for("SH2A>")) << p.output();
    EXPECT_EQ(p.output().find("IPL file not found"), std::string::npos);
    p.send("g\n");

    // The name over the bands, the ball at its start.
    Picture pic;
    const bool shown = wait_picture(p, pic, [](const Picture& s) {
        return ball_x(s) >= 0 && s.at(12, 41) == kTextRow1 && s.at(300, 200) == band(300, 200);
    });
    ASSERT_TRUE(shown) << p.output();
    EXPECT_EQ(pic.at(12, 41), kTextRow1) << "the top bar of the T";
    EXPECT_EQ(pic.at(70, 50), band(70, 50)) << "the hole of the O";
    EXPECT_EQ(pic.at(300, 200), band(300, 200));
    EXPECT_EQ(pic.at(kStartX + 8, kStartY + 8), kBall);
    const int start = ball_x(pic);

    // Hold RIGHT until the ball has moved, then let go. A frame's step right shows it:
    // without the key it stands still. (A starved machine makes a frame in many seconds.)
    std::ofstream(dir / "keys") << "CD\n";
    const bool moved = wait_picture(p, pic, [start](const Picture& s) { return ball_x(s) > start; });
    std::filesystem::remove(dir / "keys");
    EXPECT_TRUE(moved) << "the ball follows the arrow key";
    EXPECT_EQ(pic.at(12, 41), kTextRow1);

    // p1 stops the master; two register dumps then agree, and show the program's state.
    size_t from = p.size();
    p.send("p1\n");
    ASSERT_TRUE(p.wait_for("SH2A>", from)) << p.output().substr(from);  // read and done
    from = p.size();
    p.send("r\n");
    ASSERT_TRUE(p.wait_for("VSR =", from)) << p.output().substr(from);
    const uint32_t pc = reg_value(p.output(), "PC  ", from);
    const uint32_t r15 = reg_value(p.output(), "R15 ", from);
    EXPECT_EQ(reg_value(p.output(), "GBR ", from), 0x26000000u) << "the program's variables";
    EXPECT_EQ(reg_value(p.output(), "VBR ", from), 0u);
    EXPECT_LT(pc, 0x1000u) << "in the boot ROM";
    EXPECT_GE(r15, 0x060F0000u);
    EXPECT_LE(r15, 0x06100000u);
    EXPECT_EQ(reg_value(p.output(), "VSR ", from) & 0x4000, 0u) << "run switch off";
    from = p.size();
    p.send("r\n");
    ASSERT_TRUE(p.wait_for("VSR =", from));
    EXPECT_EQ(reg_value(p.output(), "PC  ", from), pc) << "the master stands still";

    p.send("q\n");
    p.close_input();
    EXPECT_EQ(p.finish(), 0);
}

// Address of the boot program's main loop: its first five words, found in the image.
uint32_t main_loop_address() {
    const std::string image = support::read_file(std::string(TORVANE_ROM_DIR) + "/boot.bin");
    // mov.l @(FRAME,gbr),r0; mov r0,r8; mov.l @(FRAME,gbr),r0; cmp/eq r0,r8; bt back
    const std::string code("\xC6\x00\x68\x03\xC6\x00\x38\x00\x89\xFC", 10);
    const size_t at = image.find(code);
    return at == std::string::npos ? 0 : uint32_t(at);
}

// The register dumps printed from `from` on, as the PC each shows.
std::vector<uint32_t> dumped_pcs(const std::string& out, size_t from) {
    std::vector<uint32_t> pcs;
    for (size_t at = out.find("PC  =", from); at != std::string::npos; at = out.find("PC  =", at + 1))
        pcs.push_back(uint32_t(std::strtoul(out.c_str() + at + 5, nullptr, 16)));
    return pcs;
}

TEST_F(BootE2E, BreakpointInTheMainLoopStopsTheMasterTraceStepsItGoRunsOn) {
    const uint32_t loop = main_loop_address();
    ASSERT_NE(loop, 0u) << "the main loop is not in boot.bin";
    char addr[16];
    std::snprintf(addr, sizeof addr, "%08X", loop);

    Program p(dir.path(), dir.path());
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for("SH2A>")) << p.output();
    p.send("xm\n");  // the device-access trace off
    p.send(std::string("bs ") + addr + "\n");
    ASSERT_TRUE(p.wait_for(std::string("set break point No.0 = ") + addr + "\n")) << p.output();
    size_t from = p.size();
    p.send("g\n");
    ASSERT_TRUE(p.wait_for(std::string("SH2A>Break=") + addr + "\n", from)) << p.output().substr(from);

    from = p.size();
    p.send("r\n");
    ASSERT_TRUE(p.wait_for("VSR =", from)) << p.output().substr(from);
    EXPECT_EQ(reg_value(p.output(), "PC  ", from), loop);
    EXPECT_EQ(reg_value(p.output(), "VSR ", from) & 0x4000, 0u) << "run switch off";

    // t 2 with a register dump after each step: exactly two steps, and the first leaves
    // the breakpoint (it runs the instruction there, or takes a pending interrupt).
    p.send("xr\n");
    from = p.size();
    p.send("t 2\n");
    // The steps are made on the master's thread: a dump after each, its last line VSR's.
    ASSERT_TRUE(p.wait_for_count("VSR =", 2, from)) << p.output().substr(from);
    ASSERT_TRUE(p.wait_for("\n", p.output().rfind("VSR ="))) << p.output().substr(from);
    p.send("xr\n");
    const std::vector<uint32_t> steps = dumped_pcs(p.output(), from);
    ASSERT_EQ(steps.size(), 2u) << p.output().substr(from);
    EXPECT_NE(steps[0], loop);
    from = p.size();
    p.send("r\n");
    ASSERT_TRUE(p.wait_for("VSR =", from)) << p.output().substr(from);
    EXPECT_EQ(reg_value(p.output(), "PC  ", from), steps[1]) << "stopped after the second step";
    EXPECT_EQ(reg_value(p.output(), "VSR ", from) & 0x4000, 0u);

    // With the breakpoint cleared, g runs on.
    p.send("bc 0\n");
    from = p.size();
    p.send("g\n");
    p.pump(1000);  // time for a break that must not come
    p.send("!\n");
    ASSERT_TRUE(p.wait_for("\tCPU Active\t\t", from)) << p.output().substr(from);
    const std::string after = p.output().substr(from);
    EXPECT_NE(after.find("\tCPU Active\t\t1\t"), std::string::npos) << after;
    EXPECT_EQ(after.find("Break="), std::string::npos) << after;

    p.send("q\n");
    p.close_input();
    EXPECT_EQ(p.finish(), 0);
}

// The long at offset at of the boot program's image (its vector table at address 0).
uint32_t boot_long(uint32_t at) {
    const std::string image = support::read_file(std::string(TORVANE_ROM_DIR) + "/boot.bin");
    if (image.size() < at + 4) return 0;
    uint32_t v = 0;
    for (uint32_t k = 0; k < 4; ++k) v = v << 8 | uint8_t(image[at + k]);
    return v;
}

// Types t, then r until a dump shows the run switch off (t set it before the monitor read
// r, so that dump follows the step), and returns where that dump starts.
size_t step_and_dump(Program& p) {
    p.send("t\n");
    size_t from = p.size();
    const bool stepped = support::eventually([&] {
        from = p.size();
        p.send("r\n");
        if (!p.wait_for("VSR =", from) || !p.wait_for("\n", p.output().rfind("VSR ="))) return true;
        return (reg_value(p.output(), "VSR ", from) & 0x4000) == 0;
    }, std::chrono::seconds(e2e::kWaitSeconds));
    EXPECT_TRUE(stepped) << p.output().substr(from);
    return from;
}

// The README's example of an on-chip request, typed at the first prompt as it stands there.
const std::vector<std::string> kOnChipExample = {"r sr 0", "es FFFFFEE2 F000", "el FFFFFF0C 00004700", "i 6E"};

// Requests typed at the first prompt, each in a program of its own, then t: the master's
// mask is 15 after reset (SR F0), so a request is taken only above the mask it is lowered
// to, at the step the monitor's t makes. The CD block's first status report leaves A-bus
// line 50 (level 7) pending.
TEST_F(BootE2E, RequestsAtTheFirstPromptAreTakenAtTheNextStepAboveTheMask) {
    const struct {
        const char* what;
        std::vector<std::string> lines;
        uint32_t pc;  // after the step
        uint32_t sr;
    } cases[] = {
        {"the divider's request, through vector 47", kOnChipExample, boot_long(4 * 0x47), 0xF0},
        {"none above the mask of 15: the step runs the first instruction",
         {kOnChipExample.begin() + 1, kOnChipExample.end()}, boot_long(0) + 2, 0xF0},
        {"the CD block's request, through vector 50", {"r sr 0"}, boot_long(4 * 0x50), 0x70},
        {"the CD block's request, through a vector table of our own",
         {"r vbr 6000000", "el 06000140 06001000", "r sr 0"}, 0x06001000, 0x70},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Program p(dir.path(), dir.path());
        ASSERT_TRUE(p.started());
        ASSERT_TRUE(p.wait_for("SH2A>")) << p.output();
        ASSERT_TRUE(p.wait_for("CD(0x0000) Get Status > (8000,FFFF,FFFF,FFFF) PC=00000200\n")) << p.output();
        for (const std::string& line : c.lines) p.send(line + "\n");
        const size_t from = step_and_dump(p);
        EXPECT_EQ(reg_value(p.output(), "PC  ", from), c.pc) << p.output().substr(from);
        EXPECT_EQ(reg_value(p.output(), "SR  ", from), c.sr) << p.output().substr(from);
        p.send("q\n");
        p.close_input();
        EXPECT_EQ(p.finish(), 0);
    }
}

// The divider's handler ends with RTE, which lowers the mask again: the next step takes
// the CD block's request there, and stacks the PC and SR that the divider's entry had.
TEST_F(BootE2E, TheCdBlocksRequestIsTakenNextWhenTheDividersHandlerReturns) {
    char cd_handler[16];
    std::snprintf(cd_handler, sizeof cd_handler, "%08X", boot_long(4 * 0x50));
    Program p(dir.path(), dir.path());
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.wait_for("SH2A>")) << p.output();
    for (const std::string& line : kOnChipExample) p.send(line + "\n");
    size_t from = step_and_dump(p);
    ASSERT_EQ(reg_value(p.output(), "PC  ", from), boot_long(4 * 0x47)) << p.output().substr(from);
    p.send(std::string("bs ") + cd_handler + "\n");
    from = p.size();
    p.send("g\n");
    ASSERT_TRUE(p.wait_for(std::string("SH2A>Break=") + cd_handler + "\n", from)) << p.output().substr(from);
    from = p.size();
    p.send("r\n");
    ASSERT_TRUE(p.wait_for("VSR =", from)) << p.output().substr(from);
    EXPECT_EQ(reg_value(p.output(), "SR  ", from), 0x70u) << p.output().substr(from);
    EXPECT_EQ(reg_value(p.output(), "R15 ", from), 0x060FFFF8u) << p.output().substr(from);
    const uint32_t entry = boot_long(0);  // the stacked PC: the reset entry; then SR, mask 0
    char stacked[64];
    std::snprintf(stacked, sizeof stacked, "060FFFF8 %02X %02X %02X %02X 00 00 00 00 ", entry >> 24, entry >> 16 & 0xFF,
                  entry >> 8 & 0xFF, entry & 0xFF);
    from = p.size();
    p.send("d 060FFFF8\n");
    EXPECT_TRUE(p.wait_for(stacked, from)) << p.output().substr(from);

    p.send("q\n");
    p.close_input();
    EXPECT_EQ(p.finish(), 0);
}

}  // namespace
