// The boot program on the whole machine, headless: what the picture shows after some
// frames, how the ball follows the arrow keys, and what the slave did.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "boot/boot_machine.h"

namespace {

// The picture the program draws, worked out from its description.

// 16-bit colour fields (5 bits each) as a presented pixel.
constexpr uint32_t rgb5(int r, int g, int b) { return dd_pixel(uint8_t(r << 3), uint8_t(g << 3), uint8_t(b << 3)); }

// The letters: colour code (row within the cell) + 1, white to gold.
const uint32_t kTextColour[8] = {rgb5(31, 31, 31), rgb5(31, 31, 27), rgb5(31, 31, 23), rgb5(31, 30, 19),
                                 rgb5(31, 29, 15), rgb5(31, 28, 11), rgb5(31, 27, 7),  rgb5(31, 26, 3)};
// The background bands.
const uint32_t kBandColour[8] = {rgb5(16, 2, 6),  rgb5(16, 8, 2), rgb5(12, 14, 2), rgb5(2, 12, 4),
                                 rgb5(2, 12, 14), rgb5(2, 6, 18), rgb5(8, 2, 18),  rgb5(14, 2, 14)};
// The ball: green, its rim darker (the VDP1 16-bit colour of each).
const uint32_t kBall = rgb5(4, 31, 4), kBallRim = rgb5(2, 16, 2);

// T O R V A N E, 5 x 7, bit 4 the left pixel.
const uint8_t kGlyph[7][7] = {
    {0x1F, 0x04, 0x04, 0x04, 0x04, 0x04, 0x04}, {0x0E, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E},
    {0x1E, 0x11, 0x11, 0x1E, 0x14, 0x12, 0x11}, {0x11, 0x11, 0x11, 0x11, 0x11, 0x0A, 0x04},
    {0x0E, 0x11, 0x11, 0x1F, 0x11, 0x11, 0x11}, {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11},
    {0x1F, 0x10, 0x10, 0x1E, 0x10, 0x10, 0x1F},
};

// Is (x, y) part of a letter? Letter pixels are 8 x 8 screen pixels; the first letter
// starts at x 8, the letters are 44 pixels apart, the text starts at y 40.
bool in_text(int x, int y) {
    const int u = x / 4 - 2, v = y / 4 - 10;
    if (u < 0 || u >= 77 || v < 0 || v >= 14) return false;
    const int letter = u / 11, col = u % 11;
    if (col == 10) return false;
    return (kGlyph[letter][v / 2] >> (4 - col / 2)) & 1;
}

uint32_t background(int x, int y) {
    if (in_text(x, y)) return kTextColour[y & 7];
    return kBandColour[((x / 8 + y / 8) / 4) & 7];
}

// The ball's pixel at (px, py) of its 16 x 16 texture; 0 where it is transparent.
uint32_t ball(int px, int py) {
    const int dx = 2 * px - 15, dy = 2 * py - 15, d = dx * dx + dy * dy;
    if (d > 225) return 0;
    return d > 144 ? kBallRim : kBall;
}

constexpr int kStartX = 152, kStartY = 150;
constexpr uint32_t kSpriteCommand = 0x40;  // the ball's command in VDP1 memory

class BootTest : public ::testing::Test {
protected:
    BootMachine m;

    void SetUp() override {
        ASSERT_TRUE(m.build());
        ASSERT_EQ(m.build_log.find("IPL file not found"), std::string::npos) << m.build_log;
        m.start();
    }

    // The ball's position as the program last wrote it into its sprite command.
    static int sprite_x() { return int16_t(MEMORY::be16(vdp1_vram() + kSpriteCommand + 0x0C)); }
    static int sprite_y() { return int16_t(MEMORY::be16(vdp1_vram() + kSpriteCommand + 0x0E)); }
    static const uint8_t* vdp1_vram() { return mem.vdp1_vram_addr(); }

    // Pixels that differ from the expected picture, with the ball at (bx, by); at most
    // a few are described.
    static std::string picture_differences(int bx, int by, bool with_ball) {
        std::string out;
        int count = 0;
        for (int y = 0; y < 224; ++y)
            for (int x = 0; x < 320; ++x) {
                uint32_t want = background(x, y);
                const int px = x - bx, py = y - by;
                const bool on_ball = px >= 0 && px < 16 && py >= 0 && py < 16 && ball(px, py);
                if (on_ball && !with_ball) continue;
                if (on_ball) want = ball(px, py);
                const uint32_t got = BootMachine::pixel(x, y);
                if (got != want && ++count <= 5) {
                    char line[80];
                    std::snprintf(line, sizeof line, "(%d,%d) got %08X want %08X\n", x, y, got, want);
                    out += line;
                }
            }
        if (count > 5) out += std::to_string(count) + " pixels differ\n";
        return out;
    }
};

TEST_F(BootTest, PictureShowsTheNameOverTheColourBands) {
    m.run_frames(4);
    EXPECT_EQ(picture_differences(kStartX, kStartY, false), "");
    // A few landmarks: the top bar of the T, the hole of the O, a band.
    EXPECT_EQ(BootMachine::pixel(12, 41), kTextColour[1]);
    EXPECT_EQ(BootMachine::pixel(70, 50), kBandColour[((70 / 8 + 50 / 8) / 4) & 7]);
    EXPECT_EQ(BootMachine::pixel(300, 200), kBandColour[((300 / 8 + 200 / 8) / 4) & 7]);
}

TEST_F(BootTest, BallIsDrawnAtItsStartPosition) {
    m.run_frames(4);
    EXPECT_EQ(sprite_x(), kStartX);
    EXPECT_EQ(sprite_y(), kStartY);
    EXPECT_EQ(BootMachine::pixel(kStartX + 8, kStartY + 8), kBall);
    EXPECT_EQ(picture_differences(kStartX, kStartY, true), "");
}

TEST_F(BootTest, ArrowKeysMoveTheBallTwoPixelsAFrame) {
    m.run_frames(3);
    keys_set(KEY_RIGHT, true);
    keys_set(KEY_DOWN, true);
    m.run_frames(10);
    keys_set(KEY_RIGHT, false);
    keys_set(KEY_DOWN, false);
    m.run_frames(3);  // the last report with the keys held is used up
    const int x = sprite_x(), y = sprite_y();
    // The report lags the keys by a frame or two.
    EXPECT_GE(x, kStartX + 2 * 8);
    EXPECT_LE(x, kStartX + 2 * 11);
    EXPECT_EQ(x - kStartX, y - kStartY);
    m.run_frames(3);
    EXPECT_EQ(sprite_x(), x) << "released keys stop the ball";
    EXPECT_EQ(sprite_y(), y);
    EXPECT_EQ(picture_differences(x, y, true), "");
}

TEST_F(BootTest, BallStopsAtTheScreenEdge) {
    m.run_frames(2);
    keys_set(KEY_UP, true);
    keys_set(KEY_LEFT, true);
    m.run_frames(82);  // 76 frames reach the left edge
    EXPECT_EQ(sprite_x(), 0);
    EXPECT_EQ(sprite_y(), 0);
    keys_set(KEY_UP, false);
    keys_set(KEY_LEFT, false);
}

TEST_F(BootTest, KeysGoUnseenWhileTheWindowIsInactive) {
    m.run_frames(2);
    keys_activate(false);  // the pad report then shows nothing held
    keys_set(KEY_RIGHT, true);
    m.run_frames(5);
    EXPECT_EQ(sprite_x(), kStartX);
    keys_activate(true);
}

TEST_F(BootTest, SlaveBuildsThePatternAndIsSwitchedOff) {
    m.run_frames(2);
    EXPECT_FALSE(sh2b.VSR.load() & 0x4000) << "the master switched the slave off";
    EXPECT_FALSE(smpc.VCF.load() & 0x2) << "SMPC flag: slave off";
    EXPECT_GT(sh2b.cycle_time_count.load(), 10000) << "the slave did its share";
    EXPECT_EQ(mem.read4ba(1, 0x2600000C), 1u) << "its report";
    // The pattern's names: character 16 + band.
    const uint8_t* vram = mem.vdp2_vram_addr();
    EXPECT_EQ(MEMORY::be32(vram + 0x8000), 16u);
    EXPECT_EQ(MEMORY::be32(vram + 0x8000 + 4 * (64 * 3 + 5)), 16u + 2);
}

TEST_F(BootTest, MasterRunsItsMainLoopWithInterruptsOpen) {
    m.run_frames(3);
    EXPECT_EQ(sh2a.VBR, 0u);
    EXPECT_EQ(sh2a.SR & 0xF0, 0u) << "interrupt mask 0 in the main loop";
    EXPECT_EQ(sh2a.GBR, 0x26000000u);
    EXPECT_LT(sh2a.PC, 0x1000u) << "running in the boot ROM";
    EXPECT_EQ(scu.INTC_IMR & 0xFFFF, 0xFF7Cu) << "V-blank in, V-blank out and SMPC open";
    const uint32_t counted = mem.read4ba(1, 0x26000000);
    m.run_frames(3);
    EXPECT_EQ(mem.read4ba(1, 0x26000000), counted + 3) << "one V-blank in per frame";
    EXPECT_EQ(vdp1.VSR.load() & 0x1, 0x1u) << "plot mode Auto";
}

}  // namespace
