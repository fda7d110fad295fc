// VDP1 in a frame: a table written through the bus, drawn by the display thread's
// frame composition in front of the layers, with the sprite-end request.
#include "vdp1_fixture.h"
#include "vdp2/display.h"

using Vdp1Frame = Vdp1Test;

TEST_F(Vdp1Frame, ManualPlotDrawsTheTableOnceInFrontOfTheLayers) {
    // Table and texture written by the master SH-2 through the bus.
    const uint32_t base = 0x25C00000;
    const uint16_t words[] = {0x0000, 0, PMOD_RGB, 0, 0x1000 / 8, 0x0102, 40, 30};
    for (uint32_t i = 0; i < 8; ++i) mem.write2ba(1, base + 2 * i, words[i]);
    mem.write2ba(1, base + 0x20, 0x8000);
    for (uint32_t i = 0; i < 16; ++i) mem.write2ba(1, base + 0x1000 + 2 * i, uint16_t(0x7C00 | i));
    mem.write2ba(1, 0x25D00004, 1);  // plot trigger: Manual
    ASSERT_EQ(vdp1.VSR.load(), 0x8u);

    compose_frame();
    EXPECT_EQ(vdp1.VSR.load(), 0u);
    EXPECT_EQ(pixel(0, 40, 30), px16(0x7C00));
    EXPECT_EQ(pixel(0, 47, 31), px16(0x7C0F));
    EXPECT_EQ(pixel(0, 39, 30), DD_BLACK);
    EXPECT_EQ(sh2a.ISR2.load(), kSpriteEnd);

    // Idle again: the next frame has no sprites and makes no request.
    sh2a.ISR2.store(0);
    compose_frame();
    EXPECT_EQ(pixel(0, 40, 30), DD_BLACK);
    EXPECT_EQ(sh2a.ISR2.load(), 0u);
}

TEST_F(Vdp1Frame, AutoPlotDrawsEveryFrameUnlessTheSpriteSwitchIsOff) {
    put(0x00, Cmd{.pmod = PMOD_RGB, .srca = 0x1000 / 8, .size = 0x0101, .xa = 2, .ya = 2});
    end_at(0x20);
    vram16(0x1000, 0x03E0);
    vdp1.write2(2, 2, 0);
    for (int frame = 0; frame < 2; ++frame) {
        sh2a.ISR2.store(0);
        compose_frame();
        EXPECT_EQ(pixel(0, 2, 2), px16(0x03E0)) << frame;
        EXPECT_EQ(sh2a.ISR2.load(), kSpriteEnd) << frame;
    }
    vdp2.VSR.fetch_and(~(1u << 20));
    sh2a.ISR2.store(0);
    compose_frame();
    EXPECT_EQ(pixel(0, 2, 2), DD_BLACK);
    EXPECT_EQ(sh2a.ISR2.load(), 0u);
}
