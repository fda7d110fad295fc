// VDP1 command table walk: sprites on the sprite layer, the copy onto the picture, the
// table's jumps, and the sprite-end request through the SCU mask.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "host/threads.h"
#include "vdp1_fixture.h"

namespace {

// SRCA counts the texture address in units of 8 bytes, so kSrca is 200 for a texture at 1000.
constexpr uint32_t kTex = 0x1000;     // texture byte address
constexpr uint16_t kSrca = kTex / 8;
// size_of(1, 3) is 8 pixels wide and 3 high. The high byte times 8 is the width, and the low byte
// is the height.
constexpr uint16_t size_of(int w8, int h) { return uint16_t(w8 << 8 | h); }  // width in units of 8

}  // namespace

using Vdp1Walk = Vdp1Test;

TEST_F(Vdp1Walk, CoordinateWordsAreSignedByBit10) {
    const std::pair<uint16_t, int32_t> cases[] = {
        {0x07FF, -1}, {0x0800, 2048}, {0x0400, -1024}, {0x03FF, 1023},
        {0x0000, 0},  {0xFFFF, -1},   {0xFBFF, 64511}, {0x07F8, -8},
    };
    // With bit 10 set, every bit above it becomes one and the word is negative: 07FF gives -1 and
    // 07F8 gives -8. With bit 10 clear, the whole word is taken unsigned, so 0800 gives 2048 and
    // FBFF gives 64511.
    for (auto [w, v] : cases) EXPECT_EQ(VDP1::coord(w), v) << std::hex << w;
}

TEST_F(Vdp1Walk, EndFirstTableCopiesAWhiteLayerAndRequestsThroughTheMask) {
    struct Case {
        uint32_t mask;
        bool raised;
    };
    rgb_texture(kTex, 8, 1);
    // Bit 13 of the SCU mask holds the sprite-end request back. With 2000 or FFFF nothing is
    // raised; with 0 or DFFF the bit is ORed into ISR2, and the 1 already there is kept.
    for (const Case& c : {Case{0x0000, true}, Case{0xDFFF, true}, Case{0x2000, false}, Case{0xFFFF, false}}) {
        put(0x00, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 1), .xa = 3, .ya = 3});
        end_at(0x20);
        vdp1.command_exec();  // an earlier walk leaves a sprite on the layer
        ASSERT_FALSE(key(11, 3, 3));
        // The second walk meets an end command first, so it draws nothing. Yet it turns the whole
        // layer back to the key colour. Where the layer is key, the copy leaves the picture pixel
        // as it was.
        end_at(0);
        set_pixel(1, 3, 3, dd_pixel(9, 9, 9));
        sh2a.ISR2.store(0x1);
        scu.INTC_IMR.store(c.mask);
        vdp1.command_exec();
        EXPECT_TRUE(key(11, 3, 3));
        EXPECT_TRUE(key(11, 1023, 1023));
        EXPECT_EQ(pixel(1, 3, 3), dd_pixel(9, 9, 9));
        EXPECT_EQ(sh2a.ISR2.load(), c.raised ? (0x1 | kSpriteEnd) : 0x1u) << std::hex << c.mask;
    }
}

TEST_F(Vdp1Walk, NormalSpriteLandsAtItsPositionPlusTheLocalOrigin) {
    rgb_texture(kTex, 8, 3);
    vram16(kTex + 2 * (1 * 8 + 2), 0);  // word 0: transparent
    put(0x00, Cmd{.ctrl = 0x000A, .xa = 10, .ya = 20});
    // The local origin (10, 20) plus A (5, 6) puts the top-left texel at (15, 26).
    put(0x20, Cmd{.ctrl = 0x0000, .pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 3), .xa = 5, .ya = 6});
    end_at(0x40);
    dd_fill_rect(1, RECT{0, 0, 320, 224}, dd_pixel(0x10, 0x20, 0x30));
    vdp1.command_exec();

    EXPECT_EQ(vdp1.raxis_x, 10);
    EXPECT_EQ(vdp1.raxis_y, 20);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 8; ++x) {
            // The texel set to word 0 leaves the layer at the key colour and lets the filled
            // picture show through. The other 23 texels are copied to the picture.
            if (x == 2 && y == 1) {
                EXPECT_TRUE(key(11, 15 + x, 26 + y));
                EXPECT_EQ(pixel(1, 15 + x, 26 + y), dd_pixel(0x10, 0x20, 0x30));
            } else {
                EXPECT_EQ(pixel(11, 15 + x, 26 + y), px16(colour_of(x, y))) << x << "," << y;
                EXPECT_EQ(pixel(1, 15 + x, 26 + y), px16(colour_of(x, y))) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(drawn_count(), 8 * 3 - 1);
    EXPECT_EQ(pixel(1, 14, 26), dd_pixel(0x10, 0x20, 0x30));
}

TEST_F(Vdp1Walk, RgbWordsBecomeBlueGreenRedBytes) {
    vram16(kTex, 0x7C00);      // blue
    vram16(kTex + 2, 0x03E0);  // green
    vram16(kTex + 4, 0x001F);  // red
    // Bit 15 alone leaves colour bits that are all zero, so it draws black, not transparent.
    vram16(kTex + 6, 0x8000);  // bit 15 alone: black, not transparent
    put(0x00, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 1)});
    end_at(0x20);
    vdp1.command_exec();
    const uint8_t* p = reinterpret_cast<const uint8_t*>(dd_pixel_addr(11, 0, 0));
    EXPECT_EQ(p[0], 0xF8);  // byte 0 is blue
    EXPECT_EQ(p[1], 0x00);
    EXPECT_EQ(p[2], 0x00);
    EXPECT_EQ(pixel(11, 1, 0), dd_pixel(0, 0xF8, 0));
    EXPECT_EQ(pixel(11, 2, 0), dd_pixel(0xF8, 0, 0));
    EXPECT_EQ(pixel(11, 3, 0), dd_pixel(0, 0, 0));
    // The fifth pixel of the 8-wide row was never written, so its word is 0 and it stays the key
    // colour.
    EXPECT_TRUE(key(11, 4, 0));  // word 0
}

TEST_F(Vdp1Walk, LookupTableSpritesMakeNibbleZeroTransparent) {
    const uint32_t clt = 0x2000;
    // Entry n of the table is made from n, so each nibble's expected colour can be computed back
    // in the loop below. COLR gets the table's address divided by 8.
    for (int n = 0; n < 16; ++n) vram16(clt + 2 * n, uint16_t(0x0400 * (n & 7) + n + 1));
    // The high nibble of each byte is the left pixel, so byte i holds nibbles 2i and 2i+1, and
    // pixel n reads nibble n.
    for (int i = 0; i < 8; ++i) vram8(kTex + i, uint8_t((2 * i) << 4 | (2 * i + 1)));  // nibbles 0..15
    put(0x00, Cmd{.pmod = PMOD_LUT16, .colr = clt / 8, .srca = kSrca, .size = size_of(2, 1), .xa = 4, .ya = 4});
    end_at(0x20);
    vdp1.command_exec();
    EXPECT_TRUE(key(11, 4, 4));
    // Nibbles 1 to 15 take their table entry, and only nibble 0 is transparent: 15 pixels in all.
    for (int n = 1; n < 16; ++n) EXPECT_EQ(pixel(11, 4 + n, 4), px16(uint16_t(0x0400 * (n & 7) + n + 1))) << n;
    EXPECT_EQ(drawn_count(), 15);
}

TEST_F(Vdp1Walk, ColourBankSpritesReadTheColourTableInSurfaceOrder) {
    for (int e = 0; e < 4096; ++e) {
        vdp2.palc[e][0] = uint8_t(e);        // red
        vdp2.palc[e][1] = uint8_t(e >> 4);   // green
        vdp2.palc[e][2] = uint8_t(0x80 | (e >> 8));  // blue
    }
    // The expected surface pixel of entry e, built the same way the loop above fills the colour
    // table.
    auto entry = [](int e) { return dd_pixel(uint8_t(e), uint8_t(e >> 4), uint8_t(0x80 | (e >> 8))); };
    for (int i = 0; i < 8; ++i) vram8(kTex + i, uint8_t((2 * i) << 4 | (2 * i + 1)));  // nibbles 0..15

    struct Case {
        uint16_t colr;
        int bank;  // first colour table entry, -1: entry 0 is transparent
    };
    // The low nibble of COLR is dropped, because the texel supplies it: 0013 reads from entry 10.
    // So are the top four bits: F120 reads from entry 120. Only the entry 0 itself (bank 0, nibble
    // 0) is transparent; with bank 10, nibble 0 draws entry 10.
    for (const Case& c : {Case{0x0000, 0}, Case{0x0010, 0x10}, Case{0x0013, 0x10}, Case{0x0FF0, 0xFF0},
                          Case{0xF120, 0x120}}) {
        put(0x00, Cmd{.pmod = PMOD_BANK16, .colr = c.colr, .srca = kSrca, .size = size_of(2, 1)});
        end_at(0x20);
        vdp1.command_exec();
        for (int n = 0; n < 16; ++n) {
            const int e = c.bank + n;
            if (e == 0) EXPECT_TRUE(key(11, n, 0));
            else EXPECT_EQ(pixel(11, n, 0), entry(e)) << std::hex << c.colr << " nibble " << n;
        }
    }
}

TEST_F(Vdp1Walk, SpritesOfOtherColourModesAndEmptySizesDrawNothing) {
    rgb_texture(kTex, 8, 8);
    for (uint16_t pmod : {uint16_t(2 << 3), uint16_t(3 << 3), uint16_t(4 << 3), uint16_t(6 << 3), uint16_t(7 << 3)})
        put(0x00 + 0x20 * (pmod >> 3), Cmd{.pmod = pmod, .srca = kSrca, .size = size_of(1, 8)});
    put(0x00, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(0, 8)});  // width 0
    put(0x20, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 0)});  // height 0
    end_at(0x100);
    vdp1.command_exec();
    // Nothing is on the layer, but the walk still reaches the end and raises the request.
    EXPECT_EQ(drawn_count(), 0);
    EXPECT_EQ(sh2a.ISR2.load(), kSpriteEnd);
}

TEST_F(Vdp1Walk, DistortedSpritesDrawLikeNormalOnes) {
    rgb_texture(kTex, 8, 2);
    // B and C are ignored here. The sprite is drawn at A, unscaled, as 8 by 2 texels, which makes
    // 16 pixels.
    put(0x00, Cmd{.ctrl = 0x0002, .pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 2), .xa = 30, .ya = 40,
                  .xb = 90, .yb = 90, .xc = 200, .yc = 200});
    end_at(0x20);
    vdp1.command_exec();
    EXPECT_EQ(pixel(11, 30, 40), px16(colour_of(0, 0)));
    EXPECT_EQ(pixel(11, 37, 41), px16(colour_of(7, 1)));
    EXPECT_EQ(drawn_count(), 16);
}

TEST_F(Vdp1Walk, ScaledSpritesPlaceTheirBoxByTheZoomPoint) {
    rgb_texture(kTex, 8, 2);
    struct Case {
        uint16_t zoom;
        RECT box;  // expected, before the local origin
    };
    // XA = 100, YA = 50, W = 40, H = 20.
    const Case cases[] = {
        {5, {100, 50, 140, 70}},  {6, {80, 50, 120, 70}},  {7, {60, 50, 100, 70}},
        {9, {100, 40, 140, 60}},  {10, {80, 40, 120, 60}}, {11, {60, 40, 100, 60}},
        {13, {100, 30, 140, 50}}, {14, {80, 30, 120, 50}}, {15, {60, 30, 100, 50}},
        {0, {100, 50, 130, 90}},  {8, {100, 50, 130, 90}}, {12, {100, 50, 130, 90}},  // box A-C
    };
    for (const Case& c : cases) {
        // YA 7FE is -2 by the coordinate rule, so every expected box moves 3 right and 2 up.
        put(0x00, Cmd{.ctrl = 0x000A, .xa = 3, .ya = 0x7FE});  // origin (3, -2)
        put(0x20, Cmd{.ctrl = uint16_t(c.zoom << 8 | 1), .pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 2),
                      .xa = 100, .ya = 50, .xb = 40, .yb = 20, .xc = 130, .yc = 90});
        end_at(0x40);
        vdp1.command_exec();
        const RECT b{c.box.left + 3, c.box.top - 2, c.box.right + 3, c.box.bottom - 2};
        const int w = b.right - b.left, h = b.bottom - b.top;
        EXPECT_EQ(drawn_count(), w * h) << "zoom " << c.zoom;
        EXPECT_EQ(pixel(11, b.left, b.top), px16(colour_of(0, 0))) << "zoom " << c.zoom;
        EXPECT_EQ(pixel(11, b.right - 1, b.bottom - 1), px16(colour_of(7, 1))) << "zoom " << c.zoom;
        EXPECT_TRUE(key(11, b.left - 1, b.top));
        EXPECT_TRUE(key(11, b.left, b.top - 1));
    }
}

TEST_F(Vdp1Walk, ZoomPoint10WithWidth40HasItsLeftEdgeAt80) {
    rgb_texture(kTex, 8, 8);
    put(0x00, Cmd{.ctrl = 0x0A01, .pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 8), .xa = 100, .ya = 100,
                  .xb = 40, .yb = 16});
    end_at(0x20);
    // Zoom 10 centres the box on A: x from 100 - 20 = 80 to 120, and y from 100 - 8 = 92 to 108.
    // Each texel covers 40 / 8 = 5 columns and 16 / 8 = 2 rows.
    vdp1.command_exec();
    // Box (80, 92)-(120, 108): 5 columns and 2 rows per texture pixel.
    EXPECT_TRUE(key(11, 79, 92));
    EXPECT_TRUE(key(11, 80, 91));
    EXPECT_EQ(pixel(11, 80, 92), px16(colour_of(0, 0)));
    EXPECT_EQ(pixel(11, 84, 93), px16(colour_of(0, 0)));
    EXPECT_EQ(pixel(11, 85, 94), px16(colour_of(1, 1)));
    EXPECT_EQ(pixel(11, 119, 107), px16(colour_of(7, 7)));
    EXPECT_TRUE(key(11, 120, 107));
    EXPECT_TRUE(key(11, 119, 108));
}

TEST_F(Vdp1Walk, InvertedOrEmptyBoxesDrawNothing) {
    rgb_texture(kTex, 8, 2);
    // Zoom point 0: box from A to C, inverted on x, on y, and empty.
    put(0x00, Cmd{.ctrl = 0x0001, .pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 2), .xa = 50, .ya = 50,
                  .xc = 20, .yc = 60});
    put(0x20, Cmd{.ctrl = 0x0001, .pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 2), .xa = 50, .ya = 50,
                  .xc = 60, .yc = 20});
    put(0x40, Cmd{.ctrl = 0x0001, .pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 2), .xa = 50, .ya = 50,
                  .xc = 50, .yc = 60});
    // Zoom point 5 with a display width of 0.
    put(0x60, Cmd{.ctrl = 0x0501, .pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 2), .xa = 50, .ya = 50,
                  .xb = 0, .yb = 30});
    end_at(0x80);
    vdp1.command_exec();
    EXPECT_EQ(drawn_count(), 0);
    EXPECT_EQ(sh2a.ISR2.load(), kSpriteEnd);
}

TEST_F(Vdp1Walk, MirrorBitsFlipTheSprite) {
    rgb_texture(kTex, 8, 3);
    struct Case {
        uint16_t bits;
        bool lr, ud;
    };
    for (const Case& c : {Case{0x00, false, false}, Case{0x10, true, false}, Case{0x20, false, true},
                          Case{0x30, true, true}}) {
        // Kind 0501 with XB = 8 and YB = 3 scales 8 by 3 to 8 by 3 from the top left, so it must
        // match the normal sprite pixel for pixel.
        for (uint16_t kind : {uint16_t(0), uint16_t(0x0501)}) {  // normal, and scaled 1:1 from zoom point 5
            put(0x00, Cmd{.ctrl = uint16_t(kind | c.bits), .pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 3),
                          .xa = 10, .ya = 10, .xb = 8, .yb = 3});
            end_at(0x20);
            vdp1.command_exec();
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 8; ++x)
                    EXPECT_EQ(pixel(11, 10 + x, 10 + y), px16(colour_of(c.lr ? 7 - x : x, c.ud ? 2 - y : y)))
                        << "bits " << c.bits << " kind " << kind << " at " << x << "," << y;
        }
    }
}

TEST_F(Vdp1Walk, SpritesAreClippedAtNegativeAndFarCoordinates) {
    rgb_texture(kTex, 16, 4);
    // Left and top edges: (-8, -2).
    put(0x00, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(2, 4), .xa = 0x7F8, .ya = 0x7FE});
    // Right and bottom edges: (1020, 1022).
    put(0x20, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(2, 4), .xa = 1020, .ya = 1022});
    // Wholly outside: far right, far below, far left.
    put(0x40, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(2, 4), .xa = 0xFBFF, .ya = 10});
    put(0x60, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(2, 4), .xa = 10, .ya = 0x2000});
    put(0x80, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(2, 4), .xa = 0x400, .ya = 10});
    end_at(0xA0);
    vdp1.command_exec();
    EXPECT_EQ(pixel(11, 0, 0), px16(colour_of(8, 2)));
    EXPECT_EQ(pixel(11, 7, 1), px16(colour_of(15, 3)));
    EXPECT_EQ(pixel(11, 1020, 1022), px16(colour_of(0, 0)));
    EXPECT_EQ(pixel(11, 1023, 1023), px16(colour_of(3, 1)));
    // 8 by 2 at the top left and 4 by 2 at the bottom right of the 1024-square layer; nothing else
    // is drawn.
    EXPECT_EQ(drawn_count(), 8 * 2 + 4 * 2);
}

TEST_F(Vdp1Walk, LargestSpritesAtTheBlockEndAndScaledFarOffDrawOnlyTheirVisiblePart) {
    // Width 504, height 255, from the last texture address: reads stay in the block.
    put(0x00, Cmd{.pmod = PMOD_RGB, .srca = 0xFFFF, .size = 0x3FFF});
    end_at(0x20);
    vram16(0x7FFF8 + 2 * (254 * 504 + 503), 0x001F);  // last texture pixel: red
    vdp1.command_exec();
    EXPECT_EQ(pixel(11, 503, 254), px16(0x001F));
    // Every other texel is still 0 from the cleared memory, so only the last pixel, at (503, 254),
    // is drawn.
    EXPECT_EQ(drawn_count(), 1);

    // Scaled to the largest box: from zoom point 15 ending at (1023, 1023), and from
    // zoom point 5 starting at (-1, -1). Only the surface is drawn; the bank colour
    // (entry 0xFF0, black) covers all of it.
    put(0x00, Cmd{.ctrl = 0x0F01, .pmod = PMOD_LUT16, .colr = 0xFFFF, .srca = 0xFFFF, .size = 0x3FFF, .xa = 0x3FF,
                  .ya = 0x3FF, .xb = 0xFFFF, .yb = 0xFFFF});
    put(0x20, Cmd{.ctrl = 0x0501, .pmod = PMOD_BANK16, .colr = 0xFFFF, .srca = 0xFFFF, .size = 0x3FFF,
                  .xa = 0x7FF, .ya = 0x7FF, .xb = 0xFFFF, .yb = 0xFFFF});
    end_at(0x40);
    vdp1.command_exec();
    EXPECT_EQ(pixel(11, 0, 0), dd_pixel(0, 0, 0));
    EXPECT_EQ(pixel(11, 1023, 1023), dd_pixel(0, 0, 0));
    EXPECT_EQ(sh2a.ISR2.load(), kSpriteEnd);
}

TEST_F(Vdp1Walk, DecodersClipToTheirDestination) {
    rgb_texture(kTex, 8, 4);
    for (int i = 0; i < 16; ++i) vram8(0x3000 + i, uint8_t(0x12 + i));
    // Each destination row holds 3 pixels past W, so a decoder that ignores W would write into
    // them. Every byte starts as EE, so any byte that was written can be told apart.
    constexpr int W = 5, H = 3, kPitch = (W + 3) * 4;
    struct Case {
        int32_t x, y;
    };
    for (const Case& c : {Case{-2, -1}, Case{3, 2}, Case{-100, 0}, Case{0, 100}, Case{-8, -4}, Case{4, -3}}) {
        // Mode 5 reads 16-bit colour words. Modes 1 and 0 read the nibbles at 3000, through the
        // lookup table at kTex or through the colour bank 100.
        for (int mode : {5, 1, 0}) {
            std::vector<uint8_t> buf(size_t(kPitch) * H, 0xEE);
            switch (mode) {
            case 5: vdp1.cmd0_cmode5(c.x, c.y, 8, 4, kTex, buf.data(), kPitch, 4, 1, W, H); break;
            case 1: vdp1.cmd0_cmode1(c.x, c.y, 8, 4, 0x3000, buf.data(), kPitch, 4, 1, kTex, W, H); break;
            default: vdp1.cmd0_cmode0(c.x, c.y, 8, 4, 0x3000, buf.data(), kPitch, 4, 1, 0x100, W, H); break;
            }
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < (W + 3); ++x) {
                    const uint8_t* p = &buf[size_t(y) * kPitch + size_t(x) * 4];
                    // Destination pixel x shows texel x - c.x, so it is written only when that
                    // texel lies inside 8 by 4 and the pixel lies inside W by H.
                    const bool inside = x < W && x - c.x >= 0 && x - c.x < 8 && y - c.y >= 0 && y - c.y < 4;
                    EXPECT_EQ(p[3], 0xEE);  // the fourth byte is never written
                    if (!inside) EXPECT_EQ(p[0], 0xEE) << mode << " at " << x << "," << y;
                    else EXPECT_NE(p[0] == 0xEE && p[1] == 0xEE && p[2] == 0xEE, true);
                }
            }
            // At offset (-2, -1), destination (0, 0) shows texel (2, 1). Byte 0 holds its blue and
            // byte 2 holds its red.
            if (mode == 5 && c.x == -2 && c.y == -1) {
                const uint8_t* p = &buf[0];
                const uint16_t w = colour_of(2, 1);
                EXPECT_EQ(p[0], uint8_t((w >> 10 & 31) << 3));
                EXPECT_EQ(p[2], uint8_t((w & 31) << 3));
            }
        }
    }
}

TEST_F(Vdp1Walk, EndCopyReachesOnlyTheScreenArea) {
    rgb_texture(kTex, 32, 2);
    // The sprite is 32 by 2 at (300, 222). It fits on the layer up to x 331, but it crosses the
    // 320-by-224 screen area.
    put(0x00, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(4, 2), .xa = 300, .ya = 222});
    end_at(0x20);
    dd_fill_rect(1, RECT{0, 0, 1024, 1024}, dd_pixel(1, 1, 1));
    vdp1.command_exec();
    EXPECT_EQ(pixel(11, 331, 223), px16(colour_of(31, 1)));
    // The picture receives only columns 300 to 319 and rows up to 223. Column 319 is texel 19.
    EXPECT_EQ(pixel(1, 319, 223), px16(colour_of(19, 1)));
    EXPECT_EQ(pixel(1, 320, 222), dd_pixel(1, 1, 1));  // outside 320 x 224
    EXPECT_EQ(pixel(1, 300, 224), dd_pixel(1, 1, 1));
}

TEST_F(Vdp1Walk, EachWalkStartsFromAWhiteLayer) {
    // A fresh layer (black from the surface set-up) is white after the first walk.
    end_at(0x00);
    vdp1.command_exec();
    EXPECT_EQ(drawn_count(), 0);
    // Sprites on the screen, far beyond it and over the surface's edges are all gone
    // after the next walk, whatever the screen size.
    rgb_texture(kTex, 8, 1);
    put(0x00, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 1), .xa = 5, .ya = 5});
    put(0x20, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 1), .xa = 600, .ya = 900});
    // 7FC is -4, so 4 pixels show; YA 7FF is -1 and the 1-high sprite is wholly above row 0.
    put(0x40, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 1), .xa = 0x7FC, .ya = 1023});
    put(0x60, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 1), .xa = 1020, .ya = 0x7FF});
    end_at(0x80);
    vdp1.command_exec();
    EXPECT_EQ(drawn_count(), 8 + 8 + 4);  // the last is above the surface
    put(0x00, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 1), .xa = 300, .ya = 5});
    end_at(0x20);
    vdp1.command_exec();
    EXPECT_EQ(drawn_count(), 8);
    end_at(0x00);
    // The layer is cleared in full, not only the screen area, so after the wider mode the sprite
    // drawn earlier at (600, 900) leaves no trace anywhere, e.g. at (700, 5).
    vdp2.write2(0x00 / 2, 0x8003, 0);  // TV mode: a wider screen
    vdp1.command_exec();
    EXPECT_EQ(drawn_count(), 0);
    EXPECT_TRUE(key(11, 700, 5));
}

TEST_F(Vdp1Walk, ClippingCommandsStoreTheirFields) {
    // User clipping keeps the low 10 bits of each word: FC05 gives 005 and 02DF gives 0DF.
    put(0x00, Cmd{.ctrl = 0x0008, .xa = 0xFC05, .ya = 0xFE06, .xc = 0x013F, .yc = 0x02DF});
    end_at(0x20);
    vdp1.command_exec();
    EXPECT_EQ(vdp1.uclip_sx, 0x005);
    EXPECT_EQ(vdp1.uclip_sy, 0x006);
    EXPECT_EQ(vdp1.uclip_ex, 0x13F);
    EXPECT_EQ(vdp1.uclip_ey, 0x0DF);
    // System clipping also keeps 10 bits (0D3F gives 13F). It resets the user area to run from (0,
    // 0) to its own corner.
    put(0x00, Cmd{.ctrl = 0x0009, .xc = 0x0D3F, .yc = 0x00EF});
    vdp1.command_exec();
    EXPECT_EQ(vdp1.sclip_x, 0x13F);
    EXPECT_EQ(vdp1.sclip_y, 0x0EF);
    EXPECT_EQ(vdp1.uclip_sx, 0);
    EXPECT_EQ(vdp1.uclip_sy, 0);
    EXPECT_EQ(vdp1.uclip_ex, 0x13F);
    EXPECT_EQ(vdp1.uclip_ey, 0x0EF);
    // Skipped: nothing stored; the local origin stays from walk to walk.
    put(0x00, Cmd{.ctrl = 0x000A, .xa = 0x7FF, .ya = 0x0800});
    vdp1.command_exec();
    EXPECT_EQ(vdp1.raxis_x, -1);
    EXPECT_EQ(vdp1.raxis_y, 2048);
    // Bit 14 skips the record, so the system clip keeps 13F, and the origin from the walk before
    // stays.
    put(0x00, Cmd{.ctrl = 0x4009, .xc = 1, .yc = 1});
    vdp1.command_exec();
    EXPECT_EQ(vdp1.sclip_x, 0x13F);
    EXPECT_EQ(vdp1.raxis_x, -1);
}

// Each case: a table of commands whose drawn sprites mark which records were visited.
TEST_F(Vdp1Walk, JumpModesSteerTheWalk) {
    vram16(kTex, 0x001F);  // a one-pixel-high, 8 wide texture, first pixel red
    // Each sprite is one texel row at x = slot times 10. A red pixel there shows that its record
    // was visited.
    auto sprite = [](uint16_t ctrl, uint16_t lnk, int slot) {
        return Cmd{.ctrl = ctrl, .lnk = lnk, .pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 1),
                   .xa = uint16_t(slot * 10), .ya = 0};
    };
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, Cmd>> table;
        std::vector<int> drawn;  // slots whose sprite is on the layer
    };
    // CTRL bits 13-12 choose the next record: 0 the following one, 1 a jump to LNK, 2 a call that
    // keeps one return address, and 3 a return. Bit 14 skips drawing but still steers the walk. An
    // end command is bit 15 with no other bits; the kind bits must be 0.
    const Case cases[] = {
        {"skipped sprite still jumps",
         {{0x00, sprite(0x5000, 0x100 / 8, 0)}, {0x20, sprite(0, 0, 1)}, {0x100, sprite(0, 0, 2)}, {0x120, Cmd{.ctrl = 0x8000}}},
         {2}},
        {"jump",
         {{0x00, sprite(0x1000, 0x200 / 8, 0)}, {0x20, sprite(0, 0, 1)}, {0x200, sprite(0, 0, 2)}, {0x220, Cmd{.ctrl = 0x8000}}},
         {0, 2}},
        {"call and return",
         {{0x00, sprite(0x2000, 0x300 / 8, 0)}, {0x20, sprite(0, 0, 1)}, {0x40, Cmd{.ctrl = 0x8000}},
          {0x300, sprite(0x3000, 0, 2)}},
         {0, 1, 2}},
        {"a second call replaces the return address",
         {{0x00, sprite(0x2000, 0x300 / 8, 0)}, {0x20, sprite(0, 0, 1)}, {0x40, Cmd{.ctrl = 0x8000}},
          {0x300, sprite(0x2000, 0x400 / 8, 2)}, {0x320, sprite(0x3000, 0, 3)},
          {0x400, sprite(0x3000, 0, 4)}},
         {0, 2, 3, 4}},
        {"return with no call ends the table",
         {{0x00, sprite(0x3000, 0, 0)}, {0x20, sprite(0, 0, 1)}, {0x40, Cmd{.ctrl = 0x8000}}},
         {0}},
        {"a second return after one call ends the table",
         {{0x00, sprite(0x2000, 0x300 / 8, 0)}, {0x20, sprite(0x3000, 0, 1)}, {0x40, sprite(0, 0, 2)},
          {0x60, Cmd{.ctrl = 0x8000}}, {0x300, sprite(0x3000, 0, 3)}},
         {0, 1, 3}},
        {"an end command ends the walk even when skipped",
         {{0x00, Cmd{.ctrl = 0xC000}}, {0x20, sprite(0, 0, 1)}, {0x40, Cmd{.ctrl = 0x8000}}},
         {}},
        {"running off the table area ends it",
         {{0x00, Cmd{.ctrl = 0x1003, .lnk = 0x7FFE0 / 8}}, {0x7FFE0, sprite(0, 0, 3)}},
         {3}},
    };
    for (const Case& c : cases) {
        std::memset(vdp1.VRAM, 0, 0x80000);
        vram16(kTex, 0x001F);
        // Slots 0 to 7 of the drawn check read x 0 to 70 on row 0, so clearing only this area is
        // enough.
        for (int s = 0; s < 8; ++s) put(0x600 + 0x20 * s, Cmd{.ctrl = 0x8000});  // stray reads end quickly
        for (const auto& [a, cmd] : c.table) put(a, cmd);
        sh2a.ISR2.store(0);
        vdp1.command_exec();
        std::vector<int> drawn;
        for (int s = 0; s < 8; ++s)
            if (pixel(11, s * 10, 0) == px16(0x001F)) drawn.push_back(s);
        EXPECT_EQ(drawn, c.drawn) << c.name;
        // Every case raises the request, whether it ends by an end command, a return with no call,
        // or the end of the table area.
        EXPECT_EQ(sh2a.ISR2.load(), kSpriteEnd) << c.name;
    }
}

TEST_F(Vdp1Walk, TablesThatNeverEndStopAndStillRequest) {
    // Unlike the dump list, which stops without a request on such tables, the walk raises it when
    // it stops.
    const Cmd loops[] = {
        Cmd{.ctrl = 0x1003, .lnk = 0},  // jump to itself
        Cmd{.ctrl = 0x2003, .lnk = 0},  // call itself
        Cmd{.ctrl = 0x5000, .lnk = 0},  // skipped, jump to itself
    };
    for (const Cmd& c : loops) {
        put(0x00, c);
        sh2a.ISR2.store(0);
        vdp1.command_exec();
        EXPECT_EQ(sh2a.ISR2.load(), kSpriteEnd) << std::hex << c.ctrl;
    }
    // A loop through a sprite draws it again and again, then ends.
    rgb_texture(kTex, 8, 1);
    put(0x00, Cmd{.ctrl = 0x1000, .lnk = 0, .pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 1)});
    sh2a.ISR2.store(0);
    vdp1.command_exec();
    EXPECT_EQ(pixel(11, 0, 0), px16(colour_of(0, 0)));
    EXPECT_EQ(sh2a.ISR2.load(), kSpriteEnd);
}

namespace {
// Counts overlapping matches too, because each search starts one character after the last match.
int count_of(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}
}  // namespace

TEST_F(Vdp1Walk, APixelBudgetCutsAHeavyWalkShortWithOneLinePerWalk) {
    // n sprites of the largest size, one over the other, then a small marker sprite.
    struct Case {
        int big;
        bool marker_drawn;
    };
    // One texture at kTex serves every sprite: 504 by 255 words, so the marker's first texel is
    // colour_of(0, 0).
    rgb_texture(kTex, 504, 255);
    // Each big sprite is 504 by 255 = 128520 pixels. Twenty of them and the marker fit in the
    // walk's budget, and two hundred do not, so the cut comes before the marker is reached.
    for (const Case& c : {Case{20, true}, Case{200, false}}) {
        for (int i = 0; i < c.big; ++i)
            put(uint32_t(i) * 0x20, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(63, 255)});
        put(uint32_t(c.big) * 0x20, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 1), .xa = 600, .ya = 600});
        end_at(uint32_t(c.big + 1) * 0x20);
        sh2a.ISR2.store(0);
        con.capture_begin();
        vdp1.command_exec();
        const std::string out = con.capture_end();
        EXPECT_EQ(!key(11, 600, 600), c.marker_drawn) << c.big;
        // The big sprites sit at (0, 0), so picture pixel (100, 100) shows texel (100, 100) even
        // after a cut walk.
        EXPECT_EQ(pixel(1, 100, 100), px16(colour_of(100, 100))) << c.big;  // what was drawn is shown
        EXPECT_EQ(sh2a.ISR2.load(), kSpriteEnd) << c.big;
        if (c.marker_drawn) EXPECT_EQ(out, "") << c.big;
        else EXPECT_EQ(count_of(out, "VDP1: walk cut short at "), 1) << out;
    }

    // A command that links to itself with the largest sprite: every walk ends, and
    // each says so once.
    put(0x00, Cmd{.ctrl = 0x1000, .lnk = 0, .pmod = PMOD_RGB, .srca = kSrca, .size = size_of(63, 255)});
    con.capture_begin();
    vdp1.command_exec();
    vdp1.command_exec();
    const std::string out = con.capture_end();
    // Two walks give exactly two lines: one per cut walk, however many times the loop passed the
    // record.
    EXPECT_EQ(count_of(out, "\n"), 2) << out;
    EXPECT_EQ(count_of(out, "VDP1: walk cut short at 00000: the table draws more than "), 2) << out;
}

TEST_F(Vdp1Walk, AStopEndsTheWalkBeforeItsNextCommand) {
    rgb_texture(kTex, 8, 1);
    put(0x00, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 1), .xa = 0});
    put(0x20, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 1), .xa = 20});
    end_at(0x40);
    struct Case {
        const char* name;
        void (*raise)();
        bool drawn;
    };
    // Stop requests are checked between commands on the display thread. A stop for another role is
    // ignored, and a stopped walk still raises the request, as an end command does.
    const Case cases[] = {
        {"nothing raised", [] {}, true},
        {"the machine goes down", [] { thread_request_shutdown(); }, false},
        {"the display thread is told to stop", [] { thread_request_stop(ROLE_DRAWDDS); }, false},
        {"another role is told to stop", [] { thread_request_stop(ROLE_SH2B); }, true},
    };
    for (const Case& c : cases) {
        // Walked on the display thread, as a frame does.
        thread_reset_stops();
        c.raise();
        sh2a.ISR2.store(0);
        thread_start(ROLE_DRAWDDS, [](int) { vdp1.command_exec(); });
        thread_stop_and_join(ROLE_DRAWDDS);
        EXPECT_EQ(!key(11, 0, 0), c.drawn) << c.name;
        EXPECT_EQ(!key(11, 20, 0), c.drawn) << c.name;
        EXPECT_EQ(sh2a.ISR2.load(), kSpriteEnd) << c.name;  // it ends as an end command does
    }
    // On the window thread (the menu's walk) only the machine's going down counts.
    thread_reset_stops();
    thread_request_stop(ROLE_DRAWDDS);
    // Not on the display thread, a stop for the display role does not stop the walk, so the sprite
    // at x 20 is drawn. After the shutdown request the walk stops before its first command, so the
    // layer is left clear.
    vdp1.command_exec();
    EXPECT_FALSE(key(11, 20, 0));
    thread_request_shutdown();
    vdp1.command_exec();
    EXPECT_TRUE(key(11, 0, 0));
    // Clears the shutdown request, so later tests do not start with the machine going down.
    thread_reset_stops();
}

TEST_F(Vdp1Walk, ABusyTextureSurfaceDropsTheSpriteAndTheWalkGoesOn) {
    rgb_texture(kTex, 8, 1);
    put(0x00, Cmd{.pmod = PMOD_RGB, .srca = kSrca, .size = size_of(1, 1)});
    put(0x20, Cmd{.ctrl = 0x000A, .xa = 4, .ya = 5});
    end_at(0x40);
    DDSURFACEDESC2 d;
    // With surface 12 held locked the sprite cannot be drawn, yet the walk goes on to the Set
    // Local record and the end.
    ASSERT_EQ(dd_surface_lock(12, &d), DD_OK);
    vdp1.command_exec();
    dd_surface_unlock(12);
    EXPECT_EQ(drawn_count(), 0);
    EXPECT_EQ(vdp1.raxis_x, 4);
    EXPECT_EQ(sh2a.ISR2.load(), kSpriteEnd);
}

TEST_F(Vdp1Walk, DrawSpriCopiesTheLayerWithoutARequest) {
    set_pixel(11, 7, 7, dd_pixel(5, 6, 7));
    // draw_spri only copies the layer to the picture; unlike command_exec, it raises no request.
    vdp1.draw_spri();
    EXPECT_EQ(pixel(1, 7, 7), dd_pixel(5, 6, 7));
    EXPECT_EQ(sh2a.ISR2.load(), 0u);
}

TEST_F(Vdp1Walk, WalksNeverOverlap) {
    end_at(0);
    {
        // The display thread may hold the lock around a whole frame and walk inside it.
        std::lock_guard<std::recursive_mutex> frame(vdp1.walk_lock);
        vdp1.command_exec();
        EXPECT_EQ(sh2a.ISR2.exchange(0), kSpriteEnd);
    }
    std::atomic<bool> done{false};
    std::thread menu;
    {
        std::lock_guard<std::recursive_mutex> frame(vdp1.walk_lock);
        // The second thread must wait in command_exec until the frame's lock is released, so after
        // 20 ms it has neither walked nor raised a request.
        menu = std::thread([&] {
            vdp1.command_exec();
            done.store(true);
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // time for a walk that must not come
        EXPECT_FALSE(done.load());  // waits for the frame to end
        EXPECT_EQ(sh2a.ISR2.load(), 0u);
    }
    menu.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(sh2a.ISR2.load(), kSpriteEnd);
}

TEST(Vdp1Cmd4, FillsTheBoundingBoxHeldTo320) {
    constexpr int W = 340, H = 340, kPitch = W * 4 + 16;
    std::vector<uint8_t> buf(size_t(kPitch) * H, 0xEE);
    VDP1 v;
    // The vertices span x 10 to 30 and y 5 to 600, and the fill stops at row 320. 7C1F & 7C03 is
    // 7C03: blue 31 gives F8 in byte 0, and red 3 gives 18 in byte 2.
    v.cmd_4(10, 5, 30, 600, 20, 100, 15, 50, 0x7C1F & 0x7C03, buf.data(), kPitch, 4);  // blue 31, red 3
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const uint8_t* p = &buf[size_t(y) * kPitch + size_t(x) * 4];
            const bool in = x >= 10 && x < 30 && y >= 5 && y < 320;
            if (in) {
                ASSERT_EQ(p[0], 0xF8) << x << "," << y;  // blue first
                ASSERT_EQ(p[1], 0x00);
                ASSERT_EQ(p[2], 0x18);
            } else {
                ASSERT_EQ(p[0], 0xEE) << x << "," << y;
            }
            ASSERT_EQ(p[3], 0xEE);
        }
    }
    std::vector<uint8_t> empty(size_t(kPitch) * H, 0xEE);
    // All four x values are negative in the first call and all equal 40 in the second, so neither
    // box has width, and the buffer must stay all EE.
    v.cmd_4(-10, 5, -30, 50, -1, 10, -5, 6, 0x7FFF, empty.data(), kPitch, 4);
    v.cmd_4(40, 60, 40, 80, 40, 70, 40, 65, 0x7FFF, empty.data(), kPitch, 4);  // no width
    EXPECT_EQ(empty, std::vector<uint8_t>(size_t(kPitch) * H, 0xEE));
}
