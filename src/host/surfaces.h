// The display surfaces: the primary picture and the off-screen layer and sprite
// surfaces, held in host memory.
//
// Surface numbers:
//   0      primary picture (what the display window shows)
//   1      composition surface (cleared every frame, receives every layer copy)
//   2..7   layer surfaces of NBG0, NBG1, NBG2, NBG3, RBG0, RBG1
//   8..10  spare
//   11     sprite layer surface (VDP1 draws here, then copies it onto surface 1)
//   12     sprite texture surface (VDP1 decodes a texture here, then copies it onto 11)
//
// Every surface is SURFACE_WIDTH x SURFACE_HEIGHT pixels. Rows are padded beyond the
// width, so a writer must step rows by the pitch of its lock, never by width x stride.
// A pixel is 4 bytes: blue, green, red, unused (the unused byte is kept at 0xFF, so a
// surface row is a row of Qt's RGB32 pixels). As a 32-bit little-endian word a pixel
// is 0xFFRRGGBB; see dd_pixel().
//
// White (FF FF FF in blue, green, red) is the source colour key of every off-screen
// surface: a keyed copy leaves such pixels out, so what lies behind shows through.
//
// Writers (the VDP2 renderers, VDP1):
//     DDSURFACEDESC2 d;
//     if (dd_surface_lock(11, &d) == DD_OK) {
//         uint8_t* row = d.lpSurface + y * d.lPitch;     // row y
//         reinterpret_cast<uint32_t*>(row)[x] = dd_pixel(r, g, b);
//         dd_surface_unlock(11);
//     }
// A lock fails at once (DDERR_SURFACEBUSY) while another caller holds the surface; the
// caller then leaves its drawing out. Each lock fills the caller's own descriptor, so
// no other thread can change it under a writer. Every pixel of the surface (x below
// dwWidth, y below dwHeight) may be written; nothing else.
//
// Copies (dd_blt) are clipped to both surfaces and loop over the clipped destination
// only; a copy whose source and destination rectangles differ in size is scaled
// (nearest neighbour, optionally mirrored). Copies and fills take the surfaces they
// touch for their own duration, as a lock would: unlock a surface before copying
// from or to it (with DDBLT_WAIT a copy waits up to 100 ms for a busy surface, then
// gives up with DDERR_SURFACEBUSY; without it, it gives up at once).
//
// The sprite layer's share of a frame (VDP1's command table walk, on the display
// thread):
//     const RECT screen{0, 0, vdp2.frame_x, vdp2.frame_y};  // this frame's screen size
//     dd_fill_rect(11, screen, DD_WHITE);                    // or dd_clear_surface(11)
//     for each sprite:
//         lock 12, decode the texture at (0, 0), unlock 12;
//         RECT tex{0, 0, w, h}, dst{left, top, right, bottom};
//         dd_blt(11, &dst, 12, &tex, DDBLT_WAIT | DDBLT_KEYSRC [| DDBLT_MIRRORLEFTRIGHT]
//                                    [| DDBLT_MIRRORUPDOWN]);   // scaled when sizes differ
//     dd_blt(1, &screen, 11, &screen, DDBLT_WAIT | DDBLT_KEYSRC);
// A rectangle whose right or bottom is not beyond its left or top is refused
// (DDERR_INVALIDRECT) and nothing is drawn. Only the screen-sized top-left corner of
// surfaces 1 and 11 reaches the window, so filling just that corner is enough.
#pragma once
#include <atomic>
#include <cstdint>

constexpr int SURFACE_COUNT = 13;
constexpr int SURFACE_WIDTH = 1024;
constexpr int SURFACE_HEIGHT = 1024;
constexpr int SURFACE_ROW_PAD = 64;  // pixels of padding after each row
constexpr int SURFACE_PITCH = (SURFACE_WIDTH + SURFACE_ROW_PAD) * 4;
constexpr int SURFACE_STRIDE = 4;  // bytes per pixel

// Results of the surface operations.
constexpr uint32_t DD_OK = 0;
constexpr uint32_t DDERR_SURFACEBUSY = 0x00000001;   // held by another caller
constexpr uint32_t DDERR_NOSURFACE = 0x00000002;     // no such surface (not set up)
constexpr uint32_t DDERR_INVALIDRECT = 0x00000003;   // empty or inverted rectangle
constexpr uint32_t DDERR_OUTOFMEMORY = 0x00000004;

// dd_blt flags.
constexpr uint32_t DDBLT_WAIT = 0x01;           // wait (briefly) for a busy surface
constexpr uint32_t DDBLT_KEYSRC = 0x02;         // leave out source pixels equal to white
constexpr uint32_t DDBLT_MIRRORLEFTRIGHT = 0x04;
constexpr uint32_t DDBLT_MIRRORUPDOWN = 0x08;

// Colour key and fills, as 32-bit pixels.
constexpr uint32_t DD_COLOR_KEY = 0x00FFFFFF;   // blue, green and red all 0xFF
constexpr uint32_t DD_WHITE = 0xFFFFFFFF;
constexpr uint32_t DD_BLACK = 0xFF000000;

inline constexpr uint32_t dd_pixel(uint8_t r, uint8_t g, uint8_t b) {
    return 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}
inline constexpr bool dd_is_key(uint32_t px) { return (px & DD_COLOR_KEY) == DD_COLOR_KEY; }

struct RECT {
    int32_t left, top, right, bottom;  // right and bottom exclusive
};

// A surface description: what a surface was created with, and what a lock returns.
struct DDSURFACEDESC2 {
    uint8_t* lpSurface = nullptr;  // pixel (0, 0) (set by a lock)
    int32_t lPitch = 0;            // bytes from one row to the next
    uint32_t dwWidth = 0;
    uint32_t dwHeight = 0;
    uint32_t dwRGBBitCount = 0;    // 32: a pixel is 4 bytes
};

// One surface of host memory.
struct DDSURFACE {
    uint8_t* memory = nullptr;  // dwHeight rows of lPitch bytes
    uint32_t width = 0;
    uint32_t height = 0;
    int32_t pitch = 0;
    std::atomic<bool> held{false};  // locked, or taken by a copy or fill
};

// Per-surface window and size. Entry 0: size_x x size_y is the emulated screen size.
// Entries 2-7: the scroll window (start, end) of the layer, and the bitmap size of
// NBG0, NBG1 and RBG0 in bitmap mode.
struct _SURFACE_METRIX {
    uint16_t start_x, start_y, end_x, end_y, size_x, size_y;
};

extern DDSURFACE* lpDDS4[SURFACE_COUNT];      // nullptr until created
extern DDSURFACEDESC2 DDSD2[SURFACE_COUNT];   // creation description of each surface
extern _SURFACE_METRIX SMX[SURFACE_COUNT];

// Creates the 13 surfaces (reusing their memory when called again), fills them black
// and prints the set-up line "<DirectDraw> P123456789ABC\n".
void dd_init();
// Releases every surface, printing one line each and a last "DirectDraw4 Release\n".
void dd_free();

// Fills the whole surface with white (the colour key) or black.
uint32_t dd_clear_surface(uint8_t surface);
uint32_t dd_clear_surface_black(uint8_t surface);
// Fills a rectangle (clipped to the surface) with a 32-bit pixel.
uint32_t dd_fill_rect(uint8_t surface, const RECT& rect, uint32_t pixel);

// Locks a surface for writing and fills *desc. Fails at once when held.
uint32_t dd_surface_lock(uint8_t surface, DDSURFACEDESC2* desc);
void dd_surface_unlock(uint8_t surface);

// Copies src_rect of surface src onto dst_rect of surface dst (nullptr: the whole
// surface). Equal sizes copy 1:1, others scale; flags as above.
uint32_t dd_blt(uint8_t dst, const RECT* dst_rect, uint8_t src, const RECT* src_rect, uint32_t flags);

// One keyed 1:1 copy of a composition: src_rect of surface src onto the rectangle of
// the same size whose top-left corner is (dst_x, dst_y).
struct DD_KEYED_COPY {
    uint8_t src;
    int32_t dst_x, dst_y;
    RECT src_rect;
};

// Fills fill_rect of surface dst with `fill` (no fill when fill_rect is nullptr), then
// makes the copies in list order with the colour key: the same picture as
// dd_fill_rect followed by one dd_blt(dst, ..., DDBLT_WAIT | DDBLT_KEYSRC) per copy,
// but worked a destination row at a time, so each row is read and written once for
// all of them. A copy whose source is busy, missing or dst itself, or whose rectangle
// is empty, is left out; a busy dst refuses the whole composition.
uint32_t dd_compose(uint8_t dst, const RECT* fill_rect, uint32_t fill, const DD_KEYED_COPY* copies, int count);

// Address of pixel (x, y) of a set-up surface, for readers that do not write (tests,
// the present). No bounds check beyond the caller's.
inline uint32_t* dd_pixel_addr(uint8_t surface, int x, int y) {
    DDSURFACE* s = lpDDS4[surface];
    return reinterpret_cast<uint32_t*>(s->memory + int64_t(y) * s->pitch) + x;
}
