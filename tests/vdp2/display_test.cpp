#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "host/threads.h"
#include "support/eventually.h"
#include "vdp2_fixture.h"

namespace {

// Records the drawing order: layer names, "S" for a sprite walk.
struct Recorder {
    std::string order;
    static void layer(void* ctx, int n) {
        static const char* const names[] = {"N0", "N1", "N2", "N3", "R0", "R1"};
        auto* r = static_cast<Recorder*>(ctx);
        if (!r->order.empty()) r->order += ' ';
        r->order += names[n];
    }
    static void sprites(void* ctx) {
        auto* r = static_cast<Recorder*>(ctx);
        if (!r->order.empty()) r->order += ' ';
        r->order += 'S';
    }
    FRAME_DRAWER drawer() { return FRAME_DRAWER{layer, sprites, this}; }
};

using DisplayTest = Vdp2Test;

struct OrderCase {
    uint16_t bgon, f8, fa, fc;
    uint32_t vdp1_plot;
    const char* order;
};

TEST_F(DisplayTest, LayerOrderFollowsPriorityEnableAndSwitches) {
    const OrderCase cases[] = {
        {0x0000, 0x0707, 0x0707, 0x0007, 0, ""},                 // nothing enabled
        {0x0000, 0x0707, 0x0707, 0x0007, 1, "S"},                // only the sprites
        {0x000F, 0x0303, 0x0303, 0, 0, "N3 N2 N1 N0"},           // equal priority: NBG0 in front
        {0x000F, 0x0102, 0x0304, 0, 1, "N1 N0 N3 N2 S"},
        {0x0013, 0x0505, 0x0000, 0x0002, 0, "R0"},               // RBG0 displaces NBG0 and NBG1
        {0x0020, 0x0005, 0x0000, 0x0000, 0, "R1"},               // RBG1 takes NBG0's priority
        {0x003F, 0x0404, 0x0404, 0x0004, 1, "N3 N2 R0 R1 S"},
        {0x000F, 0x0300, 0x0700, 0, 0, "N1 N3"},                 // priority 0 is never drawn
        {0x000F, 0x0707, 0x0707, 0, 8, "N3 N2 N1 N0 S"},          // sprites after layers of priority 7
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.order);
        reg(0x20, c.bgon);
        reg(0xF8, c.f8);
        reg(0xFA, c.fa);
        reg(0xFC, c.fc);
        vdp1.VSR.store(c.vdp1_plot);
        Recorder r;
        FRAME_DRAWER d = r.drawer();
        compose_frame(&d);
        EXPECT_EQ(r.order, c.order);
    }
}

TEST_F(DisplayTest, DisplaySwitchesLeaveLayersOut) {
    reg(0x20, 0x000F);
    reg(0xF8, 0x0101);
    reg(0xFA, 0x0101);
    vdp2.VSR.store(0xFFF00000 & ~(1u << 29) & ~(1u << 26));  // NBG0 and NBG3 off
    vdp1.VSR.store(1);
    Recorder r;
    FRAME_DRAWER d = r.drawer();
    compose_frame(&d);
    EXPECT_EQ(r.order, "N2 N1 S");
}

TEST_F(DisplayTest, ManualPlotRunsOnceThenAutoGoesOn) {
    Recorder r;
    FRAME_DRAWER d = r.drawer();
    vdp1.VSR.store(0x9);  // Manual and Auto
    compose_frame(&d);
    EXPECT_EQ(r.order, "S");
    EXPECT_EQ(vdp1.VSR.load(), 0x1u);
    compose_frame(&d);
    EXPECT_EQ(r.order, "S S");

    // Manual while the sprite switch is off: nothing, and the request waits.
    Recorder q;
    FRAME_DRAWER e = q.drawer();
    vdp1.VSR.store(0x8);
    vdp2.VSR.fetch_and(~(1u << 20));
    compose_frame(&e);
    EXPECT_EQ(q.order, "");
    EXPECT_EQ(vdp1.VSR.load(), 0x8u);
    vdp2.VSR.fetch_or(1u << 20);
    compose_frame(&e);
    EXPECT_EQ(q.order, "S");
    EXPECT_EQ(vdp1.VSR.load(), 0x0u);
}

TEST_F(DisplayTest, FrameWithNoLayerIsBlackAndPresentedAtScreenSize) {
    dd_clear_surface(1);  // anything left over is cleared
    compose_frame();
    EXPECT_EQ(port.frame_count(), 1);
    EXPECT_EQ(port.last_w, 320);
    EXPECT_EQ(port.last_h, 224);
    EXPECT_EQ(port.first, DD_BLACK);
    EXPECT_EQ(port.last, DD_BLACK);
    EXPECT_EQ(pixel(0, 319, 223), DD_BLACK);

    reg(0x00, 0x0203);  // 704 x 256 from the next frame on
    compose_frame();
    EXPECT_EQ(port.last_w, 704);
    EXPECT_EQ(port.last_h, 256);
    EXPECT_EQ(port.last, DD_BLACK);
}

TEST_F(DisplayTest, ComposedFrameShowsLayersInFrontOfEachOther) {
    // NBG0 (priority 2) and NBG1 (priority 1): two-word names, 256 colours, one solid
    // character each; NBG0 is transparent on its right half.
    colour16(1, 0x001F);
    colour16(2, 0x03E0);
    reg(0x28, 0x1010);                   // NBG0 and NBG1: 256 colours
    reg(0x40, 0x0008);                   // NBG0 plane A: 8 x 16 KB = 0x20000
    reg(0x44, 0x000C);                   // NBG1 plane A: 0x30000
    for (uint32_t i = 0; i < 64 * 64; ++i) {
        vram32(0x20000 + 4 * i, 1);      // character 1 (address 0x20)
        vram32(0x30000 + 4 * i, 3);      // character 3 (address 0x60)
    }
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x) {
            vram8(0x20 + 8 * y + x, x < 4 ? 1 : 0);
            vram8(0x60 + 8 * y + x, 2);
        }
    reg(0x20, 0x0003);
    reg(0xF8, 0x0102);
    compose_frame();
    EXPECT_EQ(pixel(0, 0, 0), px16(0x001F));   // NBG0 in front
    EXPECT_EQ(pixel(0, 5, 0), px16(0x03E0));   // NBG1 through NBG0's transparent pixels
    EXPECT_EQ(pixel(0, 319, 223), px16(0x03E0));
    EXPECT_EQ(port.first, px16(0x001F));
}

// A frame gathers the layers' window copies and makes them in one pass: the picture is
// the one that copying each layer as it is drawn gives, also with windows that wrap
// around the image in both directions on a wide screen.
TEST_F(DisplayTest, GatheredLayerCopiesGiveTheLayerByLayerPicture) {
    uint32_t seed = 11;
    auto rnd = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    for (uint32_t a = 0; a < 0x40000; ++a) vram8(a, uint8_t(rnd() % 4 ? rnd() : 0));
    for (uint32_t plane = 0x40000; plane < 0x80000; plane += 0x10000)  // one per layer
        for (uint32_t n = 0; n < 64 * 64; ++n) vram32(plane + 4 * n, (rnd() & 0x30) << 16 | (rnd() % 0x2000));
    for (uint32_t a = 0; a < 0x1000; a += 2) vdp2.cram_write2(a, uint16_t(rnd() & 0x7FFF));
    reg(0x00, 0x0203);  // 704 x 256
    reg(0x20, 0x000F);
    reg(0x28, 0x1000);  // NBG1: 256 colours
    reg(0x40, 0x0010);
    reg(0x44, 0x0014);
    reg(0x48, 0x0018);
    reg(0x4C, 0x001C);
    reg(0xF8, 0x0304);
    reg(0xFA, 0x0303);  // NBG2 and NBG3 at equal priority
    reg(0x70, 400);     // three pieces across, two down
    reg(0x74, 300);
    reg(0x80, 7);
    reg(0x90, 511);
    reg(0x92, 509);
    compose_frame();
    std::vector<uint32_t> gathered;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 704; ++x) gathered.push_back(pixel(0, x, y));

    dd_fill_rect(1, RECT{0, 0, 704, 256}, DD_BLACK);
    for (int n : {NBG3, NBG2, NBG1, NBG0}) vdp2.draw_layer(n);  // back to front, copied at once
    std::vector<uint32_t> one_by_one;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 704; ++x) one_by_one.push_back(pixel(1, x, y));
    EXPECT_GT(std::count(one_by_one.begin(), one_by_one.end(), DD_BLACK), 0);  // all four keyed somewhere
    EXPECT_TRUE(gathered == one_by_one);
}

// The display thread on its own: every frame ready flag gives one presented frame, and
// clearing the flag keeps the other bits of the word.
TEST_F(DisplayTest, DisplayThreadPresentsOneFramePerFlag) {
    thread_reset_stops();
    rti.VSR.store(0x4000);
    std::thread t(w1_vdp2dds);
    for (int i = 1; i <= 3; ++i) {
        rti.VSR.fetch_or(0x8000);
        // The flag taken and its frame presented.
        EXPECT_TRUE(support::eventually([&] { return !(rti.VSR.load() & 0x8000) && port.frame_count() >= i; }))
            << i;
        EXPECT_EQ(rti.VSR.load(), 0x4000);
        EXPECT_EQ(port.frame_count(), i);
    }
    // Time for a frame that must not come.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(port.frame_count(), 3);  // no flag, no frame
    thread_request_stop(ROLE_DRAWDDS);
    t.join();
    thread_reset_stops();
}

}  // namespace
