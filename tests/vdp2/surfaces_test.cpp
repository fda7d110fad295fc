#include "vdp2_fixture.h"

namespace {

using SurfaceTest = Vdp2Test;

TEST_F(SurfaceTest, SetUpAndReleasePrintTheirLines) {
    con.capture_begin();
    dd_init();
    dd_free();
    dd_init();  // set up again for the other tests of this fixture
    EXPECT_EQ(con.capture_end(),
              "<DirectDraw> P123456789ABC\n"
              "DirectDrawSurface4 00 Release\nDirectDrawSurface4 01 Release\nDirectDrawSurface4 02 Release\n"
              "DirectDrawSurface4 03 Release\nDirectDrawSurface4 04 Release\nDirectDrawSurface4 05 Release\n"
              "DirectDrawSurface4 06 Release\nDirectDrawSurface4 07 Release\nDirectDrawSurface4 08 Release\n"
              "DirectDrawSurface4 09 Release\nDirectDrawSurface4 10 Release\nDirectDrawSurface4 11 Release\n"
              "DirectDrawSurface4 12 Release\nDirectDraw4 Release\n"
              "<DirectDraw> P123456789ABC\n");
    EXPECT_EQ(DDSD2[0].dwRGBBitCount, 32u);
    for (int n = 1; n < SURFACE_COUNT; ++n) {
        EXPECT_EQ(SMX[n].size_x, 1024);
        EXPECT_EQ(SMX[n].size_y, 512);
    }
}

TEST_F(SurfaceTest, ReleasedSurfacesRefuseEveryOperation) {
    con.capture_begin();
    dd_free();
    con.capture_end();
    DDSURFACEDESC2 d;
    EXPECT_EQ(dd_surface_lock(2, &d), DDERR_NOSURFACE);
    EXPECT_EQ(dd_clear_surface(11), DDERR_NOSURFACE);
    EXPECT_EQ(dd_blt(1, nullptr, 2, nullptr, 0), DDERR_NOSURFACE);
    compose_frame();  // no surfaces: nothing drawn, nothing presented
    EXPECT_EQ(port.frame_count(), 0);
    EXPECT_EQ(dd_surface_lock(13, &d), DDERR_NOSURFACE);
}

TEST_F(SurfaceTest, LockGivesWholeSurfaceWithPaddedRowsAndFailsWhenHeld) {
    DDSURFACEDESC2 a, b;
    ASSERT_EQ(dd_surface_lock(2, &a), DD_OK);
    EXPECT_GE(a.dwWidth, 1024u);
    EXPECT_GE(a.dwHeight, 1024u);
    EXPECT_GT(a.lPitch, int32_t(a.dwWidth * 4));  // rows are padded
    EXPECT_EQ(a.lpSurface, lpDDS4[2]->memory);
    EXPECT_EQ(dd_surface_lock(2, &b), DDERR_SURFACEBUSY);  // refused at once
    EXPECT_EQ(b.lpSurface, nullptr);                       // and the other descriptor is untouched
    EXPECT_EQ(dd_blt(1, nullptr, 2, nullptr, 0), DDERR_SURFACEBUSY);
    // The last pixel of the surface is writable.
    reinterpret_cast<uint32_t*>(a.lpSurface + (a.dwHeight - 1) * a.lPitch)[a.dwWidth - 1] = 0xFF123456;
    dd_surface_unlock(2);
    EXPECT_EQ(pixel(2, 1023, 1023), 0xFF123456u);
    ASSERT_EQ(dd_surface_lock(2, &b), DD_OK);
    dd_surface_unlock(2);
}

TEST_F(SurfaceTest, FillsCoverTheWholeSurface) {
    ASSERT_EQ(dd_clear_surface(11), DD_OK);
    for (int y : {0, 511, 1023})
        for (int x : {0, 700, 1023}) EXPECT_TRUE(dd_is_key(pixel(11, x, y)));
    ASSERT_EQ(dd_clear_surface_black(11), DD_OK);
    EXPECT_EQ(pixel(11, 1023, 1023), DD_BLACK);
    ASSERT_EQ(dd_fill_rect(11, RECT{-5, -5, 2, 3}, DD_WHITE), DD_OK);  // clipped
    EXPECT_EQ(pixel(11, 1, 2), DD_WHITE);
    EXPECT_EQ(pixel(11, 2, 2), DD_BLACK);
    EXPECT_EQ(dd_fill_rect(11, RECT{4, 4, 4, 8}, DD_WHITE), DDERR_INVALIDRECT);
}

struct KeyCase {
    uint32_t source;
    bool copied;
};

TEST_F(SurfaceTest, KeyedCopySkipsWhiteOnlyAndIgnoresTheUnusedByte) {
    const KeyCase cases[] = {
        {0xFFFFFFFF, false}, {0x00FFFFFF, false},  // white, whatever the unused byte
        {0xFFFEFFFF, true},  {0xFFFFFEFF, true},  {0xFFFFFFFE, true},  // near-white is a colour
        {0xFFF8F8F8, true},  {0xFF000000, true},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.source);
        set_pixel(12, 10, 20, c.source);
        set_pixel(11, 3, 4, 0xFF112233);
        RECT s{10, 20, 11, 21}, d{3, 4, 4, 5};
        ASSERT_EQ(dd_blt(11, &d, 12, &s, DDBLT_KEYSRC), DD_OK);
        EXPECT_EQ(pixel(11, 3, 4), c.copied ? c.source : 0xFF112233u);
        ASSERT_EQ(dd_blt(11, &d, 12, &s, 0), DD_OK);  // unkeyed copies everything
        EXPECT_EQ(pixel(11, 3, 4), c.source);
    }
}

TEST_F(SurfaceTest, ScaledCopyDoublesAndMirrors) {
    // A 2 x 2 source: A B / C D.
    const uint32_t A = 0xFF0000A0, B = 0xFF0000B0, C = 0xFF0000C0, D = 0xFF0000D0;
    set_pixel(12, 0, 0, A);
    set_pixel(12, 1, 0, B);
    set_pixel(12, 0, 1, C);
    set_pixel(12, 1, 1, D);
    RECT s{0, 0, 2, 2}, d{100, 50, 104, 54};
    ASSERT_EQ(dd_blt(11, &d, 12, &s, 0), DD_OK);
    EXPECT_EQ(pixel(11, 100, 50), A);
    EXPECT_EQ(pixel(11, 101, 51), A);
    EXPECT_EQ(pixel(11, 102, 50), B);
    EXPECT_EQ(pixel(11, 103, 53), D);
    ASSERT_EQ(dd_blt(11, &d, 12, &s, DDBLT_MIRRORLEFTRIGHT), DD_OK);
    EXPECT_EQ(pixel(11, 100, 50), B);
    EXPECT_EQ(pixel(11, 103, 53), C);
    ASSERT_EQ(dd_blt(11, &d, 12, &s, DDBLT_MIRRORLEFTRIGHT | DDBLT_MIRRORUPDOWN), DD_OK);
    EXPECT_EQ(pixel(11, 100, 50), D);
    EXPECT_EQ(pixel(11, 103, 53), A);
    // Shrinking 4 x 4 back to 2 x 2 takes one pixel of each quarter.
    RECT back{200, 0, 202, 2};
    ASSERT_EQ(dd_blt(11, &back, 11, &d, 0), DD_OK);
    EXPECT_EQ(pixel(11, 200, 0), D);
    EXPECT_EQ(pixel(11, 201, 1), A);
}

TEST_F(SurfaceTest, CopiesAreClippedToBothSurfaces) {
    set_pixel(12, 0, 0, 0xFF010203);
    set_pixel(12, 1023, 1023, 0xFF040506);
    // Destination hanging off the top-left: the visible part lands at (0, 0).
    RECT d1{-10, -10, 10, 10}, s1{0, 0, 20, 20};
    ASSERT_EQ(dd_blt(11, &d1, 12, &s1, 0), DD_OK);
    EXPECT_EQ(pixel(11, 0, 0), pixel(12, 10, 10));
    // Source hanging off the bottom-right: only what exists is copied.
    set_pixel(11, 15, 15, 0xFFABCDEF);
    RECT d2{5, 5, 25, 25}, s2{1013, 1013, 1033, 1033};
    ASSERT_EQ(dd_blt(11, &d2, 12, &s2, 0), DD_OK);
    EXPECT_EQ(pixel(11, 15, 15), 0xFF040506u);
    EXPECT_EQ(pixel(11, 16, 16), DD_BLACK);  // off the source: left alone (black from set-up)
    // Scaled and far outside both: nothing written, no fault.
    RECT d3{-5000, 900, 5000, 5000}, s3{-3, -3, 2000, 2000};
    EXPECT_EQ(dd_blt(11, &d3, 12, &s3, DDBLT_KEYSRC | DDBLT_MIRRORUPDOWN), DD_OK);
    RECT bad{10, 10, 5, 20};
    EXPECT_EQ(dd_blt(11, &bad, 12, &s1, 0), DDERR_INVALIDRECT);
}

}  // namespace

namespace {

using ComposeTest = Vdp2Test;

// Fills surface n's top-left 64 x 64 pixels with a pattern that has keyed pixels.
void pattern(int n, uint32_t seed) {
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            seed = seed * 1103515245u + 12345u;
            *dd_pixel_addr(uint8_t(n), x, y) = (seed >> 16) % 3 == 0 ? 0x00FFFFFFu : 0xFF000000u | (seed >> 8);
        }
}

std::vector<uint32_t> corner(int n) {
    std::vector<uint32_t> out;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 80; ++x) out.push_back(*dd_pixel_addr(uint8_t(n), x, y));
    return out;
}

// A composition draws what a fill and one keyed copy after another draw: overlapping
// copies, copies hanging off either surface, a copy of the destination onto itself, an
// empty rectangle and a surface that does not exist (all left out).
TEST_F(ComposeTest, ComposeEqualsFillThenKeyedCopiesInOrder) {
    pattern(2, 1);
    pattern(3, 2);
    pattern(5, 3);
    const DD_KEYED_COPY copies[] = {
        {5, 0, 0, RECT{0, 0, 64, 64}},
        {2, 10, 5, RECT{3, 7, 40, 50}},
        {3, -6, 20, RECT{0, 0, 30, 30}},    // off the destination's left edge
        {2, 50, 50, RECT{-4, -2, 20, 20}},  // off the source's top-left
        {1, 0, 0, RECT{0, 0, 10, 10}},      // itself: left out
        {3, 5, 5, RECT{9, 9, 9, 20}},       // empty: left out
        {13, 0, 0, RECT{0, 0, 10, 10}},     // no such surface: left out
        {3, 30, 0, RECT{20, 0, 64, 10}},
    };
    const RECT fill{2, 3, 70, 75};
    for (int with_fill = 0; with_fill < 2; ++with_fill) {
        SCOPED_TRACE(with_fill);
        pattern(1, 9);
        dd_fill_rect(1, RECT{0, 64, 80, 80}, 0xFF0000FF);
        if (with_fill) dd_fill_rect(1, fill, DD_BLACK);
        for (const DD_KEYED_COPY& c : copies) {
            const RECT& s = c.src_rect;
            RECT d{c.dst_x, c.dst_y, c.dst_x + s.right - s.left, c.dst_y + s.bottom - s.top};
            dd_blt(1, &d, c.src, &s, DDBLT_WAIT | DDBLT_KEYSRC);
        }
        const std::vector<uint32_t> expected = corner(1);

        pattern(1, 9);
        dd_fill_rect(1, RECT{0, 64, 80, 80}, 0xFF0000FF);
        ASSERT_EQ(dd_compose(1, with_fill ? &fill : nullptr, DD_BLACK, copies, int(std::size(copies))), DD_OK);
        EXPECT_TRUE(corner(1) == expected);
    }
}

TEST_F(ComposeTest, BusySourceIsLeftOutAndBusyDestinationRefusesAll) {
    pattern(2, 4);
    dd_fill_rect(1, RECT{0, 0, 80, 80}, 0xFF123456);
    const DD_KEYED_COPY copy{2, 0, 0, RECT{0, 0, 64, 64}};
    const RECT fill{0, 0, 80, 80};
    DDSURFACEDESC2 held;
    ASSERT_EQ(dd_surface_lock(2, &held), DD_OK);
    EXPECT_EQ(dd_compose(1, &fill, DD_BLACK, &copy, 1), DD_OK);  // waits its while, then goes on
    dd_surface_unlock(2);
    EXPECT_EQ(pixel(1, 0, 0), DD_BLACK);
    EXPECT_EQ(pixel(1, 79, 79), DD_BLACK);

    ASSERT_EQ(dd_surface_lock(1, &held), DD_OK);
    EXPECT_EQ(dd_compose(1, &fill, 0xFF654321, &copy, 1), DDERR_SURFACEBUSY);
    dd_surface_unlock(1);
    EXPECT_EQ(pixel(1, 0, 0), DD_BLACK);
    ASSERT_EQ(dd_surface_lock(2, &held), DD_OK);  // the source was given back
    dd_surface_unlock(2);
}

// A scaled copy against the rule: destination pixel (x, y) takes the source pixel its
// centre maps onto, when that lies on the source, and keeps its own for a key pixel.
struct ScaledCase {
    RECT dst, src;
    uint32_t flags;
};

TEST_F(ComposeTest, ScaledCopyFollowsTheRule) {
    const ScaledCase cases[] = {
        {RECT{5, 5, 53, 53}, RECT{0, 0, 32, 32}, DDBLT_KEYSRC},
        {RECT{5, 5, 53, 40}, RECT{0, 0, 32, 32}, DDBLT_KEYSRC | DDBLT_MIRRORLEFTRIGHT},
        {RECT{-7, 3, 70, 71}, RECT{-10, -5, 40, 64}, DDBLT_KEYSRC | DDBLT_MIRRORUPDOWN},  // off both surfaces
        {RECT{0, 0, 80, 80}, RECT{1020, 1000, 1050, 1040}, DDBLT_MIRRORLEFTRIGHT},          // off the source's far edges
        {RECT{10, 10, 20, 70}, RECT{0, 0, 64, 64}, 0},                                     // shrinking
    };
    auto coord = [](int64_t off, int64_t dn, int64_t s0, int64_t sn, bool mirror) {
        const int64_t k = ((2 * off + 1) * sn) / (2 * dn);
        return mirror ? s0 + sn - 1 - k : s0 + k;
    };
    for (const ScaledCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dst.left << "," << c.dst.top << " " << c.src.left << "," << c.flags);
        pattern(12, 5);
        for (int y = 1000; y < 1024; ++y)
            for (int x = 1000; x < 1024; ++x) set_pixel(12, x, y, 0xFF000000u | uint32_t(x * 1024 + y));
        pattern(11, 6);
        const std::vector<uint32_t> before = corner(11);
        ASSERT_EQ(dd_blt(11, &c.dst, 12, &c.src, c.flags), DD_OK);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                uint32_t want = before[size_t(y) * 80 + x];
                if (x >= c.dst.left && x < c.dst.right && y >= c.dst.top && y < c.dst.bottom) {
                    const int64_t sx = coord(x - c.dst.left, c.dst.right - c.dst.left, c.src.left,
                                             c.src.right - c.src.left, c.flags & DDBLT_MIRRORLEFTRIGHT);
                    const int64_t sy = coord(y - c.dst.top, c.dst.bottom - c.dst.top, c.src.top,
                                             c.src.bottom - c.src.top, c.flags & DDBLT_MIRRORUPDOWN);
                    if (sx >= 0 && sx < 1024 && sy >= 0 && sy < 1024) {
                        const uint32_t p = pixel(12, int(sx), int(sy));
                        if (!(c.flags & DDBLT_KEYSRC) || !dd_is_key(p)) want = p;
                    }
                }
                ASSERT_EQ(pixel(11, x, y), want) << x << "," << y;
            }
    }
}

}  // namespace
