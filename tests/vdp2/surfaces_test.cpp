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
