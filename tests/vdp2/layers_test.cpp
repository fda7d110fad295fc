/*
 * Checks how VDP2 layers are chosen and drawn: the dispatch that picks a renderer and its
 * addresses from the registers, the cell pixel writers for each kind of row, cell and bitmap
 * layers drawn end to end, and the status dump text. Every test sets registers with reg and video
 * RAM with vram8, vram16 and vram32 on the Vdp2Test fixture, calls a draw or dispatch method, then
 * reads pixels or text back. A layer's image lands on surface layer + 2 (NBG0 on 2, RBG0 on 6)
 * with its window in the SMX entry of the same index, and the drawn window is copied onto
 * composition surface 1 through the colour key. Expected colours are written as px16 of the colour
 * entry plus one, as the sums in the test comments show.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "vdp2_fixture.h"

namespace {

using LayerTest = Vdp2Test;

// ---- dispatch -------------------------------------------------------------------

struct RegSet {
    // Register byte offset. A zero offset marks an unused slot, because the loops skip it, so
    // register 0x00 can't be set through these tables.
    int offset;
    uint16_t value;
};

// One expected dispatch result: the register writes that set it up and what dispatch must return
// for the layer.
struct DispatchCase {
    const char* what;
    int layer;
    // Up to four writes; slots left out are zero and therefore skipped.
    RegSet regs[4];
    // Whether dispatch chose the bitmap path, and whether any renderer exists for the chosen
    // format.
    bool bitmap, draws;
    // Compared only when draws is true; -1 fills the cases that have no renderer.
    int format;
    uint32_t a, b;             // plane A and B (cells) or bitmap address in a
    uint16_t size_x, size_y;   // bitmap size
};

TEST_F(LayerTest, DispatchPicksRendererAndAddresses) {
    const DispatchCase cases[] = {
        {"NBG0 all zero", NBG0, {}, false, true, NAME_T9, 0, 0, 0, 0},
        {"RBG1 all zero", RBG1, {}, false, true, NAME_T9, 0, 0, 0, 0},
        {"plane size 1", NBG0, {{0x40, 0x0305}, {0x3A, 0x0001}}, false, true, NAME_T9, 0x10000, 0x8000, 0, 0},
        {"plane size 2", NBG0, {{0x40, 0x0305}, {0x3A, 0x0002}}, false, true, NAME_T9, 0x14000, 0xC000, 0, 0},
        {"plane size 3", NBG0, {{0x40, 0x0305}, {0x3A, 0x0003}}, false, true, NAME_T9, 0x10000, 0, 0, 0},
        {"NBG1 plane size 1", NBG1, {{0x44, 0x0305}, {0x3A, 0x0004}}, false, true, NAME_T9, 0x10000, 0x8000, 0, 0},
        {"NBG0 t2", NBG0, {{0x30, 0xC000}, {0x40, 0x0001}}, false, true, NAME_T2, 0x2000, 0, 0, 0},
        {"NBG1 t2", NBG1, {{0x32, 0xC000}, {0x44, 0x0100}}, false, true, NAME_T2, 0, 0x2000, 0, 0},
        {"NBG2 t2", NBG2, {{0x34, 0xC000}}, false, true, NAME_T2, 0, 0, 0, 0},
        {"NBG3 t2", NBG3, {{0x36, 0xC000}}, false, true, NAME_T2, 0, 0, 0, 0},
        {"RBG0 t2", RBG0, {{0x38, 0xC000}, {0x50, 0x0002}}, false, true, NAME_T2, 0x4000, 0, 0, 0},
        {"NBG0 t7", NBG0, {{0x30, 0x8000}, {0x28, 0x0011}, {0x40, 0x0003}}, false, true, NAME_T7, 0x1800, 0, 0, 0},
        {"NBG3 t7", NBG3, {{0x36, 0x8000}, {0x2A, 0x0030}}, false, true, NAME_T7, 0, 0, 0, 0},
        {"1x1 256 colours", NBG0, {{0x30, 0xC000}, {0x28, 0x0010}}, false, false, NAME_T2, 0, 0, 0, 0},
        {"2x2 16 colours", NBG0, {{0x30, 0x8000}, {0x28, 0x0001}}, false, false, NAME_T7, 0, 0, 0, 0},
        {"t2 without supplement", NBG0, {{0x30, 0x8000}}, false, false, NAME_T2, 0, 0, 0, 0},
        {"RBG0 2x2", RBG0, {{0x38, 0x8000}, {0x2A, 0x1100}}, false, false, NAME_T7, 0, 0, 0, 0},
        {"RBG1 one-word", RBG1, {{0x30, 0xC000}}, false, false, NAME_T2, 0, 0, 0, 0},
        {"NBG3 offset 5", NBG3, {{0x3C, 0x5000}, {0x4C, 0x0001}}, false, true, NAME_T9, 0x4000, 0, 0, 0},
        {"NBG0 offset 7", NBG0, {{0x3C, 0x0007}, {0x40, 0x003F}}, false, true, NAME_T9, 0x7FC000, 0x700000, 0, 0},
        {"NBG0 bitmap 8p", NBG0, {{0x28, 0x0012}, {0x3C, 0x0001}}, true, true, BMP_8P, 0x20000, 0, 512, 256},
        {"NBG0 bitmap 11p", NBG0, {{0x28, 0x002E}}, true, false, -1, 0, 0, 1024, 512},
        {"NBG0 bitmap 15c", NBG0, {{0x28, 0x0036}}, true, true, BMP_15C, 0, 0, 512, 512},
        {"NBG1 bitmap 4p", NBG1, {{0x28, 0x0600}, {0x3C, 0x0030}}, true, true, BMP_4P, 0x60000, 0, 512, 512},
        {"NBG1 bitmap 8p", NBG1, {{0x28, 0x1A00}}, true, true, BMP_8P, 0, 0, 1024, 256},
        {"RBG0 bitmap 4p", RBG0, {{0x2A, 0x0200}}, true, false, -1, 0, 0, 512, 256},
        {"RBG0 bitmap 8p", RBG0, {{0x2A, 0x1600}, {0x3E, 0x0002}}, true, true, BMP_8P, 0x40000, 0, 512, 512},
        {"NBG2 has no bitmap", NBG2, {{0x28, 0xFFFF}}, false, true, NAME_T9, 0, 0, 0, 0},
    };
    // Each case starts from vdp2.init(), so registers written by an earlier case never carry over.
    for (const DispatchCase& c : cases) {
        SCOPED_TRACE(c.what);
        vdp2.init();
        for (const RegSet& r : c.regs)
            if (r.offset) reg(r.offset, r.value);
        // dispatch only works out the renderer and addresses; nothing is drawn here.
        VDP2::DISPATCH d = vdp2.dispatch(c.layer);
        EXPECT_EQ(d.bitmap, c.bitmap);
        EXPECT_EQ(d.draws, c.draws);
        // The format is only checked where a renderer was chosen.
        if (c.draws) {
            EXPECT_EQ(d.format, c.format);
        }
        // Bitmap cases check the single bitmap address and size; cell cases check plane A and
        // plane B instead.
        if (c.bitmap) {
            EXPECT_EQ(d.vp, c.a);
            EXPECT_EQ(d.size_x, c.size_x);
            EXPECT_EQ(d.size_y, c.size_y);
        } else {
            EXPECT_EQ(d.plane[0], c.a);
            EXPECT_EQ(d.plane[1], c.b);
        }
    }
}

// A bitmap whose format has no renderer still records its size in the layer's window entry, and
// nothing is copied onto the composition surface.
TEST_F(LayerTest, BitmapSizeIsRecordedEvenWithoutRenderer) {
    reg(0x28, 0x002E);  // NBG0: bitmap 1024 x 512, 2048 colours: no renderer
    // Preset on the composition surface so that any copy would overwrite it.
    set_pixel(1, 0, 0, 0xFF123456);
    vdp2.draw_nbg0();
    EXPECT_EQ(SMX[2].size_x, 1024);
    EXPECT_EQ(SMX[2].size_y, 512);
    EXPECT_EQ(pixel(1, 0, 0), 0xFF123456u);  // nothing copied
    reg(0x28, 0x0600);  // NBG1: 512 x 512
    vdp2.draw_nbg1();
    EXPECT_EQ(SMX[3].size_x, 512);
    EXPECT_EQ(SMX[3].size_y, 512);
}

// ---- pixel writers --------------------------------------------------------------

// The named writers draw through the renderers' own rows: the plain ones and, where the
// host has them, the vector ones.
class WriterTest : public Vdp2Test, public ::testing::WithParamInterface<VDP2::ROWS> {
protected:
    // Skips any row kind above what simd_available reports, which relies on the ROWS values being
    // ordered plain, AVX2, AVX512. Surface 12 stays locked for the whole test so the writers can
    // be handed its memory and pitch directly.
    void SetUp() override {
        Vdp2Test::SetUp();
        if (GetParam() > VDP2::simd_available()) GTEST_SKIP() << "the host has no such rows";
        vdp2.simd = GetParam();
        ramp_colours();
        ASSERT_EQ(dd_surface_lock(12, &desc), DD_OK);
    }
    // Unlocks surface 12 before the fixture tears down, matching the lock in SetUp.
    void TearDown() override {
        dd_surface_unlock(12);
        Vdp2Test::TearDown();
    }
    // Masks to twelve bits, the size of the pal32 table, the same wrap the writers apply to colour
    // indices.
    static uint32_t pal(uint32_t e) { return vdp2.pal32[e & 0xFFF]; }
    // Filled by the lock in SetUp; lpSurface and lPitch are what every writer call receives.
    DDSURFACEDESC2 desc;
};

// Byte 0x10 holds two pixels, high nibble first: pixel 0 is code 1, so entry 16 + 1 = 17, and
// pixel 1 is code 0, left white. With the last argument set to 1, code 0 is drawn as the palette
// base instead.
TEST_P(WriterTest, SixteenColourCell) {
    vram8(0x100, 0x10);
    // Offset 0x1F of a four-bytes-per-row cell is row 7, pixels 6 and 7: code 0 stays white, code
    // 15 gives 16 + 15 = 31.
    vram8(0x11F, 0x0F);  // last byte: row 7, pixels 6 and 7
    vdp2.cell_cell_1s4pt(0x100, desc.lpSurface, uint32_t(desc.lPitch), 4, 16, 0);
    EXPECT_EQ(pixel(12, 0, 0), pal(17));
    EXPECT_EQ(pixel(12, 1, 0), DD_WHITE);
    EXPECT_EQ(pixel(12, 6, 7), DD_WHITE);
    EXPECT_EQ(pixel(12, 7, 7), pal(31));
    EXPECT_EQ(pixel(12, 8, 0), DD_BLACK);  // nothing outside the cell
    vdp2.cell_cell_1s4pt(0x100, desc.lpSurface, uint32_t(desc.lPitch), 4, 16, 1);
    EXPECT_EQ(pixel(12, 1, 0), pal(16));
}

// Eight bits a pixel: code 0 is left white unless the last argument is 1, and code 0xFF adds to
// base 0x300 to give 0x3FF.
TEST_P(WriterTest, TwoFiftySixColourCell) {
    vram8(0x200, 0);
    vram8(0x201, 0xFF);
    vdp2.cell_cell_1s8pt(0x200, desc.lpSurface, uint32_t(desc.lPitch), 4, 0x300, 0);
    EXPECT_EQ(pixel(12, 0, 0), DD_WHITE);
    EXPECT_EQ(pixel(12, 1, 0), pal(0x3FF));
    vdp2.cell_cell_1s8pt(0x200, desc.lpSurface, uint32_t(desc.lPitch), 4, 0x300, 1);
    EXPECT_EQ(pixel(12, 0, 0), pal(0x300));
}

// Byte i holds i + 1, capped at 255. The four 64-byte cells go top-left, top-right, bottom-left,
// bottom-right, so pixel (15, 7) is byte 64 + 63 = 127 and holds 128.
TEST_P(WriterTest, TwoByTwoCharacterPlacesItsFourCells) {
    for (uint32_t i = 0; i < 256; ++i) vram8(0x1000 + i, uint8_t(i + 1 > 255 ? 255 : i + 1));
    vdp2.cell_cell_2s8pt(0x1000, desc.lpSurface, uint32_t(desc.lPitch), 4, 0, 0);
    EXPECT_EQ(pixel(12, 0, 0), pal(1));
    EXPECT_EQ(pixel(12, 8, 0), pal(65));     // byte 64: top-right cell
    EXPECT_EQ(pixel(12, 15, 7), pal(128));   // byte 127
    EXPECT_EQ(pixel(12, 0, 8), pal(129));    // byte 128: bottom-left cell
    EXPECT_EQ(pixel(12, 8, 8), pal(193));    // byte 192: bottom-right cell
    EXPECT_EQ(pixel(12, 16, 0), DD_BLACK);
}

// Reads wrap at 0x100000. The 32-byte block from 0xFFFE0 ends at 0xFFFFF, whose byte 0x21 gives
// code 2 then code 1. The 256-byte 2x2 character from the same start takes its byte 32, row 4 of
// the top-left cell, from offset 0.
TEST_P(WriterTest, CharacterAtTheEndOfVideoRamWraps) {
    vram8(0xFFFFF, 0x21);
    vram8(0x00000, 0x43);
    vdp2.cell_cell_1s4pt(0xFFFE0, desc.lpSurface, uint32_t(desc.lPitch), 4, 0, 0);
    EXPECT_EQ(pixel(12, 6, 7), pal(2));  // last byte of the block: row 7
    EXPECT_EQ(pixel(12, 7, 7), pal(1));
    vdp2.cell_cell_2s8pt(0xFFFE0, desc.lpSurface, uint32_t(desc.lPitch), 4, 0, 0);
    EXPECT_EQ(pixel(12, 0, 4), pal(0x43));  // byte 32 comes from offset 0
}

// The names are indexed by the ROWS value, so their order has to match the enum.
std::string rows_name(const ::testing::TestParamInfo<VDP2::ROWS>& info) {
    const char* const names[] = {"Plain", "Avx2", "Avx512"};
    return names[info.param];
}
// All three row kinds are instantiated; those the host lacks skip in SetUp.
INSTANTIATE_TEST_SUITE_P(Rows, WriterTest, ::testing::Values(VDP2::ROWS_PLAIN, VDP2::ROWS_AVX2, VDP2::ROWS_AVX512),
                         rows_name);

// ---- cell layers end to end -------------------------------------------------------

TEST_F(LayerTest, TwoWordSixteenColourLayer) {
    // Name (0, 0) is palette 1 (x 256) and character 2, whose 32 bytes start at 2 x 0x20 = 0x40.
    // Byte 0x10 there makes pixel 0 code 1, entry 257, and pixel 1 code 0. Name (1, 0) reuses the
    // character with palette 0, so pixel 8 is entry 1.
    ramp_colours();
    reg(0x40, 0x0008);                   // plane A at 0x20000
    vram32(0x20000, 0x00100002);         // name (0, 0): palette 1 (x 256), character 2
    vram32(0x20004, 0x00000002);         // name (1, 0): palette 0, character 2
    vram8(0x40, 0x10);
    vdp2.draw_nbg0();
    EXPECT_EQ(pixel(2, 0, 0), px16(258));  // entry 256 + 1
    EXPECT_EQ(pixel(2, 1, 0), DD_WHITE);
    EXPECT_EQ(pixel(2, 8, 0), px16(2));
    EXPECT_EQ(pixel(1, 0, 0), px16(258));  // copied onto the composition surface
    EXPECT_EQ(pixel(1, 1, 0), DD_BLACK);   // through the colour key
    // Every other name is zero and the only data written is for character 2, so the far corner
    // holds code 0, left white.
    EXPECT_EQ(pixel(2, 511, 511), DD_WHITE);  // the whole 512 x 512 image is drawn
}

// The same name gives a different palette base per layer: NBG0 and NBG1 take 0x10 as 1 x 256 =
// 0x100, while NBG2 takes 0x12 x 16 = 0x120.
TEST_F(LayerTest, TwoWordPaletteStepsDifferByLayer) {
    ramp_colours();
    reg(0x40, 0x0008);
    reg(0x48, 0x0008);
    vram32(0x20000, 0x00120002);  // b1 = 0x12
    vram8(0x40, 0x10);
    vdp2.draw_nbg0();
    vdp2.draw_nbg2();
    EXPECT_EQ(pixel(2, 0, 0), px16(0x100 + 1 + 1));  // bits 4-6 x 256
    EXPECT_EQ(pixel(4, 0, 0), px16(0x120 + 1 + 1));  // b1 x 16
    // NBG1 two-word names with 16 colours take the 16-colour writer too.
    reg(0x44, 0x0008);
    vdp2.draw_nbg1();
    EXPECT_EQ(pixel(3, 0, 0), px16(0x100 + 1 + 1));
}

// Traced: base 7 x 256 = 1792, name 0xFF x 16 = 4080, code 0xFF = 255, 6127 in all; masked to
// twelve bits that is 2031.
TEST_F(LayerTest, ColourIndexWrapsWithinTheTable) {
    ramp_colours();
    reg(0x2A, 0x0002);      // NBG2: 256 colours
    reg(0xE4, 0x0700);      // colour RAM offset 7
    reg(0x48, 0x0008);
    vram32(0x20000, 0x00FF0002);  // b1 = 0xFF: base 1792 + 4080
    vram8(0x40, 0xFF);
    vdp2.draw_nbg2();
    EXPECT_EQ(pixel(4, 0, 0), vdp2.pal32[(1792 + 4080 + 0xFF) & 0xFFF]);
}

// Character 0x1001 at 32 bytes a character is 0x20020. The expected sum reads as colour RAM offset
// 256, register palette 256, the name's top nibble 3 as 3 x 16 = 48, and code 2.
TEST_F(LayerTest, OneWordTwelveBitNames) {
    ramp_colours();
    reg(0x30, 0xC024);  // one-word, supplement mode 1, palette 1, character bits 1
    reg(0xE4, 0x0001);  // colour RAM offset 256
    reg(0x40, 0x0001);  // plane A at 0x2000
    vram16(0x2000, 0x3001);
    vram8(0x20020, 0x20);  // character 0x1001
    vdp2.draw_nbg0();
    EXPECT_EQ(pixel(2, 0, 0), px16(256 + 256 + 48 + 2 + 1));
    EXPECT_EQ(pixel(2, 1, 0), DD_WHITE);
}

// Character 9 at 32 bytes a unit starts at 0x120; its three written cells are 64 bytes apart and
// show at (0, 0), (8, 0) and (0, 8).
TEST_F(LayerTest, OneWordTenBitNamesWithTwoByTwoCharacters) {
    ramp_colours();
    reg(0x30, 0x8001);  // one-word, supplement mode 0, low character bits 1
    reg(0x28, 0x0011);  // 2x2 characters, 256 colours
    reg(0x40, 0x0004);  // plane A at 4 x 0x800
    vram16(0x2000, 0x2002);  // palette 2, character 2 -> 2 x 4 + 1 = 9
    vram16(0x2002, 0x0000);
    vram8(0x120, 3);
    vram8(0x120 + 64, 4);
    vram8(0x120 + 128, 5);
    vdp2.draw_nbg0();
    EXPECT_EQ(pixel(2, 0, 0), px16(512 + 3 + 1));
    EXPECT_EQ(pixel(2, 8, 0), px16(512 + 4 + 1));
    EXPECT_EQ(pixel(2, 0, 8), px16(512 + 5 + 1));
    EXPECT_EQ(pixel(2, 16, 0), DD_WHITE);  // the next character: character 0, code 0
}

// 64 four-byte names a row make 0x4000 bytes per 64 name rows, so the name at 0x24000 is name row
// 64, image row 512: rotation layers draw a second page below the first. The window stays at 0,0
// to 320,224 however the scroll registers are set.
TEST_F(LayerTest, RotationLayersDrawTwoPagesAndIgnoreScroll) {
    ramp_colours();
    reg(0x50, 0x0008);                     // RBG0 plane A at 0x20000
    vram32(0x20000 + 0x4000, 0x00000001);  // name of row 64: character 1
    for (uint32_t i = 0; i < 64; ++i) vram8(0x20 + i, 7);
    reg(0x70, 100);
    reg(0x74, 100);
    vdp2.draw_rbg0();
    EXPECT_EQ(pixel(6, 0, 512), px16(8));
    EXPECT_EQ(pixel(6, 7, 519), px16(8));
    EXPECT_EQ(SMX[6].start_x, 0);
    EXPECT_EQ(SMX[6].start_y, 0);
    EXPECT_EQ(SMX[6].end_x, 320);
    EXPECT_EQ(SMX[6].end_y, 224);
    reg(0x60, 0x0008);  // RBG1 likewise, with NBG0's controls
    vdp2.draw_rbg1();
    EXPECT_EQ(pixel(7, 0, 512), px16(8));
}

// With a colour count that has no writer, the layer surface keeps its old pixels, and they are
// still copied onto the composition surface.
TEST_F(LayerTest, ColourCountWithoutWriterCopiesTheOldSurface) {
    reg(0x28, 0x0020);  // NBG0: 2048 colours in two-word names
    set_pixel(2, 3, 3, 0xFF445566);
    vdp2.draw_nbg0();
    EXPECT_EQ(pixel(2, 3, 3), 0xFF445566u);
    EXPECT_EQ(pixel(1, 3, 3), 0xFF445566u);
}

// While another lock holds surface 2, the draw leaves the composition surface untouched but has
// already stored the scrolled window. Once the lock is released, the same draw copies colour entry
// 0, which is opaque here.
TEST_F(LayerTest, RefusedLockLeavesTheLayerOut) {
    reg(0x20, 0x0100);  // code 0 opaque: the layer would cover the composition surface
    reg(0x70, 40);
    set_pixel(1, 0, 0, 0xFF010203);
    DDSURFACEDESC2 held;
    ASSERT_EQ(dd_surface_lock(2, &held), DD_OK);  // another writer holds the layer surface
    vdp2.draw_nbg0();
    dd_surface_unlock(2);
    EXPECT_EQ(pixel(1, 0, 0), 0xFF010203u);
    EXPECT_EQ(SMX[2].start_x, 40);  // the window was stored before the lock
    vdp2.draw_nbg0();
    EXPECT_EQ(pixel(1, 0, 0), vdp2.pal32[0]);
}

// Plane 0x1FF x 16 KB = 0x7FC000 keeps only its low twenty bits, 0xFC000. Character 0x7FFF x 32 =
// 0xFFFE0, and its byte 32, row 4 at eight bytes a row, wraps to offset 0.
TEST_F(LayerTest, PlaneAndNamesPastTheBlockWrap) {
    ramp_colours();
    reg(0x3C, 0x0007);
    reg(0x40, 0x003F);               // plane 0x1FF x 16 KB = 0x7FC000 -> 0xFC000
    reg(0x28, 0x0010);               // 256 colours
    vram32(0xFC000, 0x00007FFF);     // character 0x7FFF: 64 bytes from 0xFFFE0
    vram8(0xFFFE0, 6);
    vram8(0x00000, 9);               // byte 32 of the character
    vdp2.draw_nbg0();
    EXPECT_EQ(pixel(2, 0, 0), px16(7));
    EXPECT_EQ(pixel(2, 0, 4), px16(10));
}

struct ScrollCase {
    uint16_t sx, sy;
    int dx, dy;   // composition pixel
    int lx, ly;   // layer image pixel it shows
};

// The stored window start keeps the low eleven bits of the scroll register, and the end is start +
// 320. The picture itself wraps at 512 both ways: 2047 starts the window at 2047, which shows
// image pixel 511, 511.
TEST_F(LayerTest, ScrollWindowWrapsAroundTheImage) {
    ramp_colours();
    reg(0x28, 0x0010);  // 256 colours
    reg(0x20, 0x0100);  // code 0 opaque: every pixel lands on the composition surface
    reg(0x40, 0x0008);
    // Every name a different palette block and character, so the image varies.
    for (uint32_t i = 0; i < 64 * 64; ++i) vram32(0x20000 + 4 * i, (i % 3) << 20 | (1 + i % 5) * 2);
    // Varied bytes for characters 1 to 5, so neighbouring pixels differ and a wrong offset shows
    // up.
    for (uint32_t i = 0; i < 0x200; ++i) vram8(0x40 + i, uint8_t(i * 7));
    const ScrollCase cases[] = {
        {0xF808, 0x0003, 0, 0, 8, 3},       // bits 11-15 play no part
        {508, 510, 4, 0, 0, 510},
        {508, 510, 0, 2, 508, 0},
        {508, 510, 319, 223, (508 + 319) % 512, (510 + 223) % 512},
        {2047, 2047, 0, 0, 511, 511},
    };
    for (const ScrollCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.sx << "," << c.sy);
        reg(0x70, c.sx);
        reg(0x74, c.sy);
        vdp2.draw_nbg0();
        EXPECT_EQ(SMX[2].start_x, c.sx & 0x7FF);
        EXPECT_EQ(SMX[2].end_x, (c.sx & 0x7FF) + 320);
        EXPECT_EQ(pixel(1, c.dx, c.dy), pixel(2, c.lx, c.ly));
    }
}

// On a 704-wide screen the 512-wide image repeats: column 600 shows image column 600 - 512 = 88.
TEST_F(LayerTest, WideScreenRepeatsTheImage) {
    ramp_colours();
    reg(0x00, 0x0003);  // 704 pixels wide
    reg(0x20, 0x0100);
    reg(0x28, 0x0010);
    reg(0x40, 0x0008);
    for (uint32_t i = 0; i < 64 * 64; ++i) vram32(0x20000 + 4 * i, 1 + i % 4);
    for (uint32_t i = 0; i < 0x100; ++i) vram8(0x20 + i, uint8_t(i));
    // A frame with no layer enabled is composed first so the wider screen size is taken before the
    // layer is drawn.
    compose_frame(nullptr);  // takes the frame size; no layer enabled
    vdp2.draw_nbg0();
    EXPECT_EQ(pixel(1, 600, 5), pixel(2, 600 - 512, 5));
    EXPECT_EQ(pixel(1, 703, 223), pixel(2, 703 - 512, 223));
}

// ---- bitmap layers ----------------------------------------------------------------

TEST_F(LayerTest, EightBitBitmap) {
    // Palette number 1 and colour RAM offset 1 add 2 x 256 = 512 to each code; byte 5 therefore
    // gives entry 517. Code 0 is white until register 0x20 makes it opaque, when it becomes entry
    // 512.
    ramp_colours();
    reg(0x28, 0x0012);  // NBG0 bitmap 512 x 256, 256 colours
    reg(0x2C, 0x0001);  // palette number 1
    reg(0xE4, 0x0001);  // colour RAM offset 1
    vram8(0, 0);
    vram8(1, 5);
    vram8(512 * 255 + 511, 1);
    vdp2.draw_nbg0();
    EXPECT_EQ(pixel(2, 0, 0), DD_WHITE);
    EXPECT_EQ(pixel(2, 1, 0), px16(512 + 5 + 1));
    EXPECT_EQ(pixel(2, 511, 255), px16(512 + 1 + 1));
    EXPECT_EQ(pixel(1, 1, 0), px16(512 + 5 + 1));
    reg(0x20, 0x0100);
    vdp2.draw_nbg0();
    EXPECT_EQ(pixel(2, 0, 0), px16(512 + 1));
}

// Four bits a pixel on a 512-wide bitmap make 256-byte rows, high nibble first: byte 256's 0x40 is
// code 4 at (0, 1), and the last byte's 0x0F is code 15 at (511, 511).
TEST_F(LayerTest, FourBitBitmap) {
    ramp_colours();
    reg(0x28, 0x0600);  // NBG1 bitmap 512 x 512, 16 colours
    vram8(0, 0x10);
    vram8(1, 0x01);
    vram8(256, 0x40);   // a row is 256 bytes
    vram8(256 * 511 + 255, 0x0F);
    vdp2.draw_nbg1();
    EXPECT_EQ(pixel(3, 0, 0), px16(2));
    EXPECT_EQ(pixel(3, 1, 0), DD_WHITE);
    EXPECT_EQ(pixel(3, 2, 0), DD_WHITE);
    EXPECT_EQ(pixel(3, 3, 0), px16(2));
    EXPECT_EQ(pixel(3, 0, 1), px16(5));
    EXPECT_EQ(pixel(3, 511, 511), px16(16));
}

// One direct-colour word, whether register 0x20 is set for this layer, and the pixel expected on
// the layer surface.
struct DirectCase {
    uint16_t word;
    bool trns;
    uint32_t pixel;
};

// Each pixel takes two bytes, so the word at byte 2 is pixel 1. Words without bit 15 stay white
// unless register 0x20 is set, in which case they are drawn as colours.
TEST_F(LayerTest, DirectColourBitmap) {
    reg(0x28, 0x0032);  // NBG0 bitmap 512 x 256, 32768 colours
    const DirectCase cases[] = {
        {0x8000, false, dd_pixel(0, 0, 0)},
        {0xFFFF, false, dd_pixel(0xF0, 0xF1, 0xF0)},
        {0x8004, false, dd_pixel(0x20, 0x01, 0x00)},
        {0x7FFF, false, DD_WHITE},
        {0x7FFF, true, dd_pixel(0xF0, 0xF1, 0xF0)},
        {0x0000, false, DD_WHITE},
        {0x0000, true, dd_pixel(0, 0, 0)},
    };
    for (const DirectCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.word << " " << c.trns);
        reg(0x20, c.trns ? 0x0100 : 0);
        vram16(2, c.word);
        vdp2.draw_nbg0();
        EXPECT_EQ(pixel(2, 1, 0), c.pixel);
    }
}

// Rows are 1024 bytes apart, so a byte near the end of row 10 must not show up half a row later.
TEST_F(LayerTest, WideBitmapIsDrawnWhole) {
    ramp_colours();
    reg(0x28, 0x001E);  // NBG0 bitmap 1024 x 512, 256 colours
    vram8(10 * 1024 + 1000, 9);
    vram8(511 * 1024 + 1023, 3);
    vdp2.draw_nbg0();
    EXPECT_EQ(pixel(2, 1000, 10), px16(10));
    EXPECT_EQ(pixel(2, 1023, 511), px16(4));
    EXPECT_EQ(pixel(2, 1000 - 512, 11), DD_WHITE);  // no spill into the next row
}

// Direct colour at 1024 pixels a row takes 2048 bytes a row; from 0xE0000 there are 0x20000 bytes
// before the wrap, which is 64 rows, so row 64 reads from offset 0.
TEST_F(LayerTest, BitmapAddressAndReadsWrapInVideoRam) {
    ramp_colours();
    reg(0x28, 0x0012);
    reg(0x3C, 0x0001);  // map offset 1: from 0x20000
    vram8(0x20000, 3);
    vdp2.draw_nbg0();
    EXPECT_EQ(pixel(2, 0, 0), px16(4));
    // 1024 x 512 direct colour from 0xE0000 runs 0x100000 bytes: row 64 comes from 0.
    reg(0x28, 0x003E);
    reg(0x3C, 0x0007);
    vram16(0, 0x801F);
    vdp2.draw_nbg0();
    EXPECT_EQ(pixel(2, 0, 64), dd_pixel(0xF0, 0x01, 0));
}

// Scrolling down 250 on a 256-tall bitmap: composition row 10 shows row (10 + 250) mod 256 = 4.
// RBG0 ignores scroll, and palette 2 with offset 1 adds 768, so byte value 1 gives entry 769.
TEST_F(LayerTest, BitmapScrollWrapsAndRotationBitmapIgnoresScroll) {
    ramp_colours();
    reg(0x28, 0x0012);  // 512 x 256
    reg(0x20, 0x0100);
    for (uint32_t i = 0; i < 512 * 256; ++i) vram8(i, uint8_t(i / 512 + i));
    reg(0x74, 250);
    vdp2.draw_nbg0();
    EXPECT_EQ(pixel(1, 0, 10), pixel(2, 0, 4));
    EXPECT_EQ(pixel(1, 7, 0), pixel(2, 7, 250));
    reg(0x2A, 0x1200);  // RBG0 bitmap 512 x 256, 256 colours
    reg(0x2E, 0x0002);
    reg(0xE6, 0x0001);
    vdp2.draw_rbg0();
    EXPECT_EQ(SMX[6].start_y, 0);
    EXPECT_EQ(pixel(6, 1, 0), px16(768 + 1 + 1));
}

// ---- status dump ------------------------------------------------------------------

const char* const kCellZero = "x o Pri(0) Cell Plane(1x1y) Pname(2w) Char(1x1y) 4p CNsup(0)\n";
// Address line of a layer whose plane registers are all zero.
const char* const kAddrZero = "\tADDR=(A:00000000,B:00000000,C:00000000,D:00000000)\n";
// Rotation layers print twelve more plane addresses, E to P, after the first line.
const char* const kMoreZero =
    "\t     (E:00000000,F:00000000,G:00000000,H:00000000)\n"
    "\t     (I:00000000,J:00000000,K:00000000,L:00000000)\n"
    "\t     (M:00000000,N:00000000,O:00000000,P:00000000)\n";

// After init every layer prints the zero cell line, rotation layers also print the extra address
// lines, and the sprite line ends the dump.
TEST_F(LayerTest, StatusDumpAfterInit) {
    con.capture_begin();
    vdp2.disp_status();
    std::string expected;
    for (const char* label : {"v2 NBG0 ", "v3 NBG1 ", "v4 NBG2 ", "v5 NBG3 "}) expected += std::string(label) + kCellZero + kAddrZero;
    for (const char* label : {"v6 RBG0 ", "v7 RBG1 "}) expected += std::string(label) + kCellZero + kAddrZero + kMoreZero;
    expected += "vb SPRI   o \n";
    EXPECT_EQ(con.capture_end(), expected);
}

// Runs the dump with console capture on and returns the captured text.
std::string dump() {
    con.capture_begin();
    vdp2.disp_status();
    return con.capture_end();
}

TEST_F(LayerTest, StatusDumpLines) {
    reg(0x40, 0x0305);
    reg(0x3C, 0x0001);
    reg(0x30, 0x8000);
    reg(0x28, 0x0001);
    reg(0x20, 0x0001);
    reg(0xF8, 0x0005);
    // Clears NBG0's display switch (bit 29) and the sprite switch (bit 20); the dump shows these
    // as the second x on NBG0's line and the x on the sprite line.
    vdp2.VSR.fetch_and(~(1u << 29 | 1u << 20));
    std::string s = dump();
    EXPECT_NE(s.find("v2 NBG0 o x Pri(5) Cell Plane(1x1y) Pname(1w) Char(2x2y) 4p CNsup(0)\n"
                     "\tADDR=(A:00022800,B:00021800,C:00020000,D:00020000)\n"),
              std::string::npos);
    EXPECT_NE(s.find("vb SPRI   x \n"), std::string::npos);

    reg(0x30, 0x0000);
    // Two-word names with colour count 4 print as 24c.
    reg(0x28, 0x0040);  // two-word names, 1x1, colour count 4
    s = dump();
    EXPECT_NE(s.find("Pname(2w) Char(1x1y) 24c CNsup(0)\n\tADDR=(A:00114000,"), std::string::npos);
    // Bitmap mode prints the size and a single address instead of the plane lines.
    reg(0x28, 0x0042);  // the same in bitmap mode
    s = dump();
    EXPECT_NE(s.find("v2 NBG0 o x Pri(5) BMP 512x256y32c ADDR=00020000\nv3 NBG1 "), std::string::npos);

    reg(0x3C, 0x0031);
    reg(0x44, 0x0001);
    reg(0x32, 0x8000);
    reg(0x28, 0x0100);  // NBG1 2x2, cells
    s = dump();
    EXPECT_NE(s.find("\tADDR=(A:00060800,"), std::string::npos);
    reg(0x28, 0x0600);  // NBG1 bitmap 512 x 512, 16 colours
    s = dump();
    EXPECT_NE(s.find("v3 NBG1 x o Pri(0) BMP 512x512y4p ADDR=00060000\n"), std::string::npos);

    // Plane size 2 prints N/A in place of the plane dimensions.
    reg(0x3A, 0x0002);  // NBG0 plane size 2
    reg(0x28, 0x0000);
    s = dump();
    EXPECT_NE(s.find("v2 NBG0 o x Pri(5) Cell N/A Pname(2w)"), std::string::npos);

    // A rotation bitmap prints no plane lines, so RBG1's line follows directly.
    reg(0x2A, 0x1200);  // RBG0 bitmap: no plane lines, RBG1 follows at once
    reg(0x3E, 0x0001);
    s = dump();
    EXPECT_NE(s.find("v6 RBG0 x o Pri(0) BMP 512x256y8p ADDR=00020000\nv7 RBG1 "), std::string::npos);
}

}  // namespace

namespace {

// The cell renderer's plain rows and its vector rows draw the same picture.
TEST_F(LayerTest, PlainAndVectorRowsDrawTheSamePicture) {
    // Without vector rows there is nothing to compare against the plain rows.
    if (VDP2::simd_available() == VDP2::ROWS_PLAIN) GTEST_SKIP() << "no vector rows on this host";
    uint32_t seed = 7;
    auto rnd = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    // Random data over all of video RAM and colour RAM, so every name, character and colour read
    // differs from its neighbours.
    for (uint32_t i = 0; i < 0x100000; i += 2) vram16(i, uint16_t(rnd()));
    for (uint32_t a = 0; a < 0x1000; a += 2) vdp2.cram_write2(a, uint16_t(rnd()));
    struct Setting {
        const char* what;
        int layer;
        RegSet regs[3];
    };
    const Setting settings[] = {
        {"t9 16 colours", NBG0, {{0x40, 0x0011}}},
        {"t9 256 colours", NBG1, {{0x28, 0x1000}, {0x44, 0x0013}}},
        {"t9 256 colours, code 0 opaque", NBG1, {{0x28, 0x1000}, {0x44, 0x0013}, {0x20, 0x0200}}},
        {"t9 fine palettes, 256 colours", NBG2, {{0x2A, 0x0002}, {0xE4, 0x0300}, {0x48, 0x0015}}},
        {"t9 rotation, 256 colours", RBG0, {{0x2A, 0x1000}, {0x50, 0x003F}}},
        {"t9 rotation", RBG0, {{0x50, 0x003F}, {0x20, 0x1000}}},
        {"t2", NBG3, {{0x36, 0xC0FF}, {0x4C, 0x0017}}},
        {"t7", NBG0, {{0x30, 0x80E3}, {0x28, 0x0011}, {0x40, 0x003F}}},
        {"t7, code 0 opaque", NBG3, {{0x36, 0x8003}, {0x2A, 0x0030}, {0x20, 0x0800}}},
    };
    for (const Setting& st : settings) {
        SCOPED_TRACE(st.what);
        // Registers 0x20 to 0x11E are zeroed before each setting, so one setting's writes never
        // leak into the next.
        for (int r = 0x20; r < 0x120; r += 2)
            if (r != 0x0E) reg(r, 0);
        for (const RegSet& r : st.regs)
            if (r.offset) reg(r.offset, r.value);
        // Layer surfaces start at index 2, in the same order as the layer numbers.
        const int surface = st.layer + 2;
        // Indexed by ROWS value; entries for row kinds the host lacks stay empty.
        std::vector<uint32_t> pictures[3];
        for (VDP2::ROWS rows : {VDP2::ROWS_PLAIN, VDP2::ROWS_AVX2, VDP2::ROWS_AVX512}) {
            if (rows > VDP2::simd_available()) continue;
            vdp2.simd = rows;
            // Cleared before each draw so pixels left by the previous row kind can't make a match.
            dd_clear_surface_black(uint8_t(surface));
            vdp2.draw_layer(st.layer);
            // 512 x 1024 covers the rotation layer's two pages as well as the normal layers'
            // images.
            for (int y = 0; y < 1024; ++y)
                for (int x = 0; x < 512; ++x) pictures[rows].push_back(pixel(surface, x, y));
        }
        const std::vector<uint32_t>& plain = pictures[VDP2::ROWS_PLAIN];
        // At least 100000 pixels that are neither black nor white, so the comparison is not
        // between two empty pictures.
        EXPECT_GT(std::count_if(plain.begin(), plain.end(), [](uint32_t p) { return p != DD_BLACK && p != DD_WHITE; }),
                  100000);
        // Each row kind the host supports has to reproduce the plain picture pixel for pixel.
        for (int rows = VDP2::ROWS_AVX2; rows <= VDP2::simd_available(); ++rows) {
            SCOPED_TRACE(rows);
            EXPECT_TRUE(pictures[rows] == plain);
        }
    }
}

}  // namespace
