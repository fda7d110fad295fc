/*
 * Tests the VDP2 register file and colour RAM through the shared fixture. Register words are
 * written and read with reg() and with write4/read4, and colour RAM with cram_write2/cram_write4.
 * Each test checks that the stored words, the derived screen size, the status word, the resize
 * requests recorded by port and the palette tables palc and pal32 agree. The colour mode in
 * register 0x0E decides how colour RAM words become palette entries, so several tests set it
 * before writing colours.
 */
#include "vdp2_fixture.h"

namespace {

using RegisterTest = Vdp2Test;

TEST_F(RegisterTest, InitSetsStatusScreenAndSwitches) {
    EXPECT_EQ(reg(0x04), 0x000E);
    EXPECT_EQ(reg(0x06), 0);
    EXPECT_EQ(SMX[0].size_x, 320);
    EXPECT_EQ(SMX[0].size_y, 224);
    EXPECT_EQ(vdp2.VSR.load(), 0xFFF00000u);
    EXPECT_EQ(vdp2.VRAM, mem.vdp2_vram_addr());
    // Samples the lowest, a middle and the highest palette index used in these tests.
    for (int e : {0, 1000, 4095}) {
        EXPECT_EQ(vdp2.palc[e][0] | vdp2.palc[e][1] | vdp2.palc[e][2], 0);
        EXPECT_EQ(vdp2.pal32[e], DD_BLACK);
    }
    EXPECT_TRUE(port.sizes.empty());  // init does not resize the window
}

struct TvCase {
    uint16_t mode;
    uint16_t width, height, status;
};

TEST_F(RegisterTest, TvModeSetsScreenSizeStatusBitAndAsksForResize) {
    // Each row gives the mode word, the expected width and height, and the status word. For
    // example, 0x02C3 expects 704 x 256 and status 0x000E, while 0x0030 keeps 320 x 224 and
    // 0x000C.
    const TvCase cases[] = {
        {0x0000, 320, 224, 0x000C}, {0x0003, 704, 224, 0x000C}, {0x0101, 352, 240, 0x000C},
        {0x0200, 320, 256, 0x000C}, {0x0300, 320, 224, 0x000C}, {0x0030, 320, 224, 0x000C},
        {0x0002, 640, 224, 0x000C}, {0x0040, 320, 224, 0x000E}, {0x0080, 320, 224, 0x000E},
        {0x02C3, 704, 256, 0x000E},
    };
    for (const TvCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.mode);
        port.sizes.clear();
        reg(0x00, c.mode);
        EXPECT_EQ(reg(0x00), c.mode);
        EXPECT_EQ(SMX[0].size_x, c.width);
        EXPECT_EQ(SMX[0].size_y, c.height);
        // Width sits in the low half and height in the high half, so 704 x 256 packs to
        // 0x010002C0.
        EXPECT_EQ(vdp2.screen.load(), c.width | uint32_t(c.height) << 16);
        EXPECT_EQ(reg(0x04), c.status);
        ASSERT_EQ(port.sizes.size(), 1u);  // every write asks, also for the same size
        EXPECT_EQ(port.sizes[0], std::make_pair(int(c.width), int(c.height)));
    }
}

TEST_F(RegisterTest, StatusBitFromOtherThreadSurvivesTvModeWrite) {
    // Sets bit 3 in the raw array, bypassing reg(), to show that the mode write ORs its own bit 2
    // in rather than overwriting the word.
    vdp2.reg[0x04 / 2] |= 0x0008;  // as the time base does
    reg(0x00, 0x0000);
    EXPECT_EQ(reg(0x04), 0x0008 | 0x0004);
}

TEST_F(RegisterTest, StoreRules) {
    reg(0x04, 0x1234);
    EXPECT_EQ(reg(0x04), 0x000E);  // ignored
    vdp2.reg[0x06 / 2] = 0x0005;
    reg(0x06, 0xFFFF);
    EXPECT_EQ(reg(0x06), 0xFFF5);  // bits 0-3 kept
    reg(0x08, 0x1111);
    reg(0x0A, 0x2222);
    EXPECT_EQ(reg(0x08), 0);
    EXPECT_EQ(reg(0x0A), 0);
    // These offsets keep whatever is written; 0x11E is the last register word.
    for (int off : {0x02, 0x0C, 0x10, 0x20, 0x70, 0xF8, 0x11E}) {
        reg(off, uint16_t(0xA000 | off));
        EXPECT_EQ(reg(off), 0xA000 | off) << std::hex << off;
    }
    vdp2.write4(0x20 / 2, 0xAAAABBBB, 0);  // high half to the lower register
    EXPECT_EQ(reg(0x20), 0xAAAA);
    EXPECT_EQ(reg(0x22), 0xBBBB);
    // Word index 0x8F is offset 0x11E.
    vdp2.write4(0x11E / 2, 0x12345678, 0);  // the low half would fall past the last word
    EXPECT_EQ(reg(0x11E), 0x1234);
}

TEST_F(RegisterTest, Read4TracesOnlyWithBit7) {
    reg(0x20, 0x1234);
    reg(0x22, 0xABCD);
    con.capture_begin();
    // read4 takes a word index, so 0x10 reads offsets 0x20 (high half) and 0x22 (low half). Only
    // the call with bit 7 of the second argument prints, so the capture holds one line.
    EXPECT_EQ(vdp2.read4(0x10, 0x0000), 0x1234ABCDu);
    EXPECT_EQ(vdp2.read4(0x10, 0x0080), 0x1234ABCDu);
    EXPECT_EQ(vdp2.read4(0x8F, 0), uint32_t(reg(0x11E)) << 16);  // stays inside the file
    EXPECT_EQ(con.capture_end(), "\tVDP2_REG[020] > 1234ABCD\n");
}

struct ColourCase {
    uint16_t word;
    uint8_t r, g, b;
};

// In mode 1, red sits in bits 0-4, green in 5-9 and blue in 10-14, each shifted left by 3, and bit
// 15 is dropped. For example, 0x0421 gives 1 << 3 = 0x08 for all three. Byte address 0x10 is entry
// 8.
TEST_F(RegisterTest, SixteenBitColourConversion) {
    reg(0x0E, 0x1000);  // mode 1
    const ColourCase cases[] = {
        {0x7FFF, 0xF8, 0xF8, 0xF8}, {0x001F, 0xF8, 0, 0}, {0x03E0, 0, 0xF8, 0},
        {0x7C00, 0, 0, 0xF8},       {0x8000, 0, 0, 0},    {0xFFFF, 0xF8, 0xF8, 0xF8},
        {0x0421, 0x08, 0x08, 0x08},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.word);
        vdp2.cram_write2(0x10, c.word);
        EXPECT_EQ(vdp2.palc[8][0], c.r);
        EXPECT_EQ(vdp2.palc[8][1], c.g);
        EXPECT_EQ(vdp2.palc[8][2], c.b);
        EXPECT_EQ(vdp2.pal32[8], dd_pixel(c.r, c.g, c.b));
        // Channels top out at 0xF8, so no 16-bit colour here becomes the key colour.
        EXPECT_FALSE(dd_is_key(vdp2.pal32[8]));
    }
}

TEST_F(RegisterTest, ModeZeroWritesTwoEntries) {
    vdp2.cram_write2(0x002, 0x001F);
    EXPECT_EQ(vdp2.cram[1025], 0x001F);
    EXPECT_EQ(vdp2.palc[1][0], 0xF8);
    EXPECT_EQ(vdp2.palc[1025][0], 0xF8);
    // 0x803 is word 1025, and its palette entry is mirrored 1024 further on, to 2049.
    vdp2.cram_write2(0x803, 0x03E0);  // bit 0 of the address is ignored
    EXPECT_EQ(vdp2.palc[1025][1], 0xF8);
    EXPECT_EQ(vdp2.palc[2049][1], 0xF8);
    EXPECT_EQ(vdp2.pal32[2049], dd_pixel(0, 0xF8, 0));
}

TEST_F(RegisterTest, LongWritesInEachMode) {
    reg(0x0E, 0x2000);  // mode 2: 32-bit colours
    // In mode 2 each entry spans two words: blue comes from bits 16-23, red from bits 8-15 and
    // green from bits 0-7, so entry 1 starts at byte 4.
    vdp2.cram_write4(0x000, 0x00AABBCC);
    EXPECT_EQ(vdp2.palc[0][0], 0xBB);
    EXPECT_EQ(vdp2.palc[0][1], 0xCC);
    EXPECT_EQ(vdp2.palc[0][2], 0xAA);
    vdp2.cram_write4(0x004, 0x00FFFFFF);  // white can occur here, and is then transparent
    EXPECT_TRUE(dd_is_key(vdp2.pal32[1]));
    reg(0x0E, 0x1000);  // mode 1
    // A long write stores its high half at the lower word.
    vdp2.cram_write4(0x010, 0x12345678);
    EXPECT_EQ(vdp2.cram[8], 0x1234);
    EXPECT_EQ(vdp2.cram[9], 0x5678);
}

TEST_F(RegisterTest, ModeChangeRebuildsTheTable) {
    reg(0x0E, 0x1000);  // mode 1: 2048 colours
    for (uint32_t w = 0; w < 2048; ++w) vdp2.cram_write2(w * 2, uint16_t(w));
    EXPECT_EQ(vdp2.palc[1500][0], uint8_t(1500 << 3));
    // Cram words 0-1023 are copied to 1024-2047, and each palette entry is repeated at +1024 and
    // +2048.
    reg(0x0E, 0x0000);  // to mode 0: the upper half repeats the lower
    for (uint32_t w : {0u, 5u, 1023u}) {
        EXPECT_EQ(vdp2.cram[w + 1024], vdp2.cram[w]);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(vdp2.palc[w + 1024][c], vdp2.palc[w][c]);
            EXPECT_EQ(vdp2.palc[w + 2048][c], vdp2.palc[w][c]);
        }
    }
    EXPECT_EQ(vdp2.palc[5][0], uint8_t(5 << 3));
    // Same mode bits, other bits changed: only stored, nothing rebuilt.
    vdp2.cram[0] = 0x001F;
    // 0x0123 leaves bits 12 and 13 clear, as mode 0 does, so the table is not rebuilt.
    reg(0x0E, 0x0123);
    EXPECT_EQ(reg(0x0E), 0x0123);
    EXPECT_EQ(vdp2.palc[0][0], 0);
    // To mode 2: entries 0-1023 from the raw words, red and green from the odd word.
    vdp2.cram[0] = 0x00AA;
    vdp2.cram[1] = 0xBBCC;
    reg(0x0E, 0x2000);
    EXPECT_EQ(vdp2.palc[0][0], 0xBB);
    EXPECT_EQ(vdp2.palc[0][1], 0xCC);
    EXPECT_EQ(vdp2.palc[0][2], 0xAA);
    EXPECT_EQ(vdp2.pal32[0], dd_pixel(0xBB, 0xCC, 0xAA));
}

TEST_F(RegisterTest, BusReachesRegistersAndColourRam) {
    mem.write2ba(1, 0x25F80000 + 0x70, 0x0123);
    EXPECT_EQ(mem.read2ba(1, 0x25F80070), 0x0123);
    // After init the mode is 0, so the high half lands on entry 8 as red and the low half on entry
    // 9 as green.
    mem.write4ba(1, 0x25F00000 + 0x10, 0x001F03E0);
    EXPECT_EQ(vdp2.palc[8][0], 0xF8);
    EXPECT_EQ(vdp2.palc[9][1], 0xF8);
}

}  // namespace
