// VDP1 command table walk: sprites decoded from VDP1 memory into the texture surface
// (12), copied colour-keyed, scaled and mirrored onto the sprite layer (11), which the
// end of the walk copies onto the composition surface (1) before it requests the
// sprite-end interrupt through the SCU mask.
#include <algorithm>
#include <cinttypes>

#include "host/console.h"
#include "host/surfaces.h"
#include "host/threads.h"
#include "scu/scu.h"
#include "vdp1/vdp1.h"
#include "vdp2/vdp2.h"

namespace {

constexpr uint8_t kCompose = 1, kSpriteLayer = 11, kTexture = 12;

// CTRL fields.
constexpr uint16_t kEnd = 0x8000, kSkip = 0x4000;
constexpr uint16_t kMirrorLR = 0x0010, kMirrorUD = 0x0020;
enum Kind : uint8_t { NORMAL = 0, SCALED = 1, DISTORTED = 2, USER_CLIP = 8, SYSTEM_CLIP = 9, LOCAL = 10 };
enum Jump : uint8_t { J_NEXT, J_ASSIGN, J_CALL, J_RETURN };

// Record offsets.
constexpr uint32_t kLNK = 0x02, kPMOD = 0x04, kCOLR = 0x06, kSRCA = 0x08, kSIZE = 0x0A;
constexpr uint32_t kXA = 0x0C, kYA = 0x0E, kXB = 0x10, kYB = 0x12, kXC = 0x14, kYC = 0x16;
constexpr uint32_t kRecord = 0x20;

inline void put3(uint8_t* p, uint8_t b0, uint8_t b1, uint8_t b2) {
    p[0] = b0;
    p[1] = b1;
    p[2] = b2;
}
inline void put_key(uint8_t* p) { put3(p, 0xFF, 0xFF, 0xFF); }
// A colour word (bits 14-10 blue, 9-5 green, 4-0 red) as surface bytes blue, green, red.
inline void put_word(uint8_t* p, uint16_t w) {
    put3(p, uint8_t((w >> 10 & 31) << 3), uint8_t((w >> 5 & 31) << 3), uint8_t((w & 31) << 3));
}

// The part of an asx x asy block at (apx, apy) that lies inside bw x bh: columns
// [c0, c1) and rows [r0, r1) of the block. False when nothing is left.
struct Clip {
    uint32_t c0, c1, r0, r1;
};
bool clip_block(int32_t apx, int32_t apy, uint32_t asx, uint32_t asy, uint32_t bw, uint32_t bh, uint32_t bcd,
                Clip& c) {
    if (bcd < 3) return false;  // three bytes per pixel must fit in the stride
    const int64_t c0 = std::max<int64_t>(0, -int64_t(apx)), c1 = std::min<int64_t>(asx, int64_t(bw) - apx);
    const int64_t r0 = std::max<int64_t>(0, -int64_t(apy)), r1 = std::min<int64_t>(asy, int64_t(bh) - apy);
    if (c0 >= c1 || r0 >= r1) return false;
    c = Clip{uint32_t(c0), uint32_t(c1), uint32_t(r0), uint32_t(r1)};
    return true;
}

bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// r held to the surface; empty when nothing of it is on the surface.
RECT on_surface(const RECT& r) {
    return RECT{std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, int32_t(SURFACE_WIDTH)),
                std::min(r.bottom, int32_t(SURFACE_HEIGHT))};
}

// The smallest rectangle holding both (an empty one adds nothing).
RECT join(const RECT& a, const RECT& b) {
    if (empty(a)) return b;
    if (empty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT screen_rect() {
    const uint32_t screen = vdp2.screen.load();
    return RECT{0, 0, int32_t(screen & 0xFFFF), int32_t(screen >> 16)};
}

inline uint8_t* pixel_at(uint8_t* bad, uint32_t bsx, uint32_t bcd, int64_t x, int64_t y) {
    return bad + y * int64_t(bsx) + x * int64_t(bcd);
}

}  // namespace

uint16_t VDP1::word(uint32_t addr) const {
    return uint16_t(VRAM[addr & VRAM_MASK] << 8 | VRAM[(addr + 1) & VRAM_MASK]);
}

// 16-bit RGB: one big-endian word per pixel; a word of 0 is transparent.
void VDP1::cmd0_cmode5(int32_t apx, int32_t apy, uint32_t asx, uint32_t asy, uint32_t aad, uint8_t* bad,
                       uint32_t bsx, uint32_t bcd, uint8_t tsp, uint32_t bw, uint32_t bh) {
    Clip c;
    if (!VRAM || !clip_block(apx, apy, asx, asy, bw, bh, bcd, c)) return;
    for (uint32_t row = c.r0; row < c.r1; ++row) {
        uint8_t* p = pixel_at(bad, bsx, bcd, int64_t(apx) + c.c0, int64_t(apy) + row);
        uint32_t src = aad + 2 * (row * asx + c.c0);
        for (uint32_t col = c.c0; col < c.c1; ++col, src += 2, p += bcd) {
            const uint16_t w = word(src);
            if (tsp && w == 0) put_key(p);
            else put_word(p, w);
        }
    }
}

// 16 colours from a lookup table of 16 colour words at clt; a nibble of 0 is transparent.
void VDP1::cmd0_cmode1(int32_t apx, int32_t apy, uint32_t asx, uint32_t asy, uint32_t aad, uint8_t* bad,
                       uint32_t bsx, uint32_t bcd, uint8_t tsp, uint32_t clt, uint32_t bw, uint32_t bh) {
    Clip c;
    if (!VRAM || !clip_block(apx, apy, asx, asy, bw, bh, bcd, c)) return;
    uint16_t lut[16];
    for (uint32_t n = 0; n < 16; ++n) lut[n] = word(clt + 2 * n);
    for (uint32_t row = c.r0; row < c.r1; ++row) {
        uint8_t* p = pixel_at(bad, bsx, bcd, int64_t(apx) + c.c0, int64_t(apy) + row);
        for (uint32_t col = c.c0; col < c.c1; ++col, p += bcd) {
            const uint32_t n = row * asx + col;  // pixel number: two per byte, high nibble first
            const uint8_t b = VRAM[(aad + (n >> 1)) & VRAM_MASK];
            const uint8_t nib = (n & 1) ? (b & 0xF) : (b >> 4);
            if (tsp && nib == 0) put_key(p);
            else put_word(p, lut[nib]);
        }
    }
}

// 16 colours from a bank of VDP2's colour table: entry (cbk & 0xFF0) + nibble; only
// entry 0 itself is transparent.
void VDP1::cmd0_cmode0(int32_t apx, int32_t apy, uint32_t asx, uint32_t asy, uint32_t aad, uint8_t* bad,
                       uint32_t bsx, uint32_t bcd, uint8_t tsp, uint32_t cbk, uint32_t bw, uint32_t bh) {
    Clip c;
    if (!VRAM || !clip_block(apx, apy, asx, asy, bw, bh, bcd, c)) return;
    const uint32_t bank = cbk & 0xFF0;
    for (uint32_t row = c.r0; row < c.r1; ++row) {
        uint8_t* p = pixel_at(bad, bsx, bcd, int64_t(apx) + c.c0, int64_t(apy) + row);
        for (uint32_t col = c.c0; col < c.c1; ++col, p += bcd) {
            const uint32_t n = row * asx + col;
            const uint8_t b = VRAM[(aad + (n >> 1)) & VRAM_MASK];
            const uint32_t index = bank + ((n & 1) ? (b & 0xF) : (b >> 4));
            if (tsp && index == 0) {
                put_key(p);
            } else {
                // The table holds red, green, blue; the surface wants blue, green, red.
                const uint8_t* e = vdp2.palc[index];
                put3(p, e[2], e[1], e[0]);
            }
        }
    }
}

void VDP1::cmd_4(int16_t xa, int16_t ya, int16_t xb, int16_t yb, int16_t xc, int16_t yc, int16_t xd, int16_t yd,
                 uint16_t colr, uint8_t* surface_addr, uint32_t surface_pitch, uint32_t surface_color_depth) {
    if (!surface_addr || surface_color_depth < 3) return;
    const int32_t left = std::max<int32_t>(std::min({xa, xb, xc, xd}), 0);
    const int32_t top = std::max<int32_t>(std::min({ya, yb, yc, yd}), 0);
    const int32_t right = std::min<int32_t>(std::max({xa, xb, xc, xd}), 320);
    const int32_t bottom = std::min<int32_t>(std::max({ya, yb, yc, yd}), 320);
    for (int32_t row = top; row < bottom; ++row)
        for (int32_t col = left; col < right; ++col)
            put_word(pixel_at(surface_addr, surface_pitch, surface_color_depth, col, row), colr);
}

bool VDP1::draw_sprite(uint32_t a, uint16_t ctrl, uint64_t& budget) {
    const uint32_t cmode = (word(a + kPMOD) >> 3) & 7;
    if (cmode != 0 && cmode != 1 && cmode != 5) return true;
    const uint16_t size = word(a + kSIZE);
    const uint32_t w = ((size >> 8) & 0x3F) * 8, h = size & 0xFF;
    if (w == 0 || h == 0) return true;  // an empty texture draws nothing
    const uint32_t aad = uint32_t(word(a + kSRCA)) * 8;
    const uint16_t colr = word(a + kCOLR);

    const int32_t xa = coord(word(a + kXA)), ya = coord(word(a + kYA));
    RECT dst{xa, ya, xa + int32_t(w), ya + int32_t(h)};
    if ((ctrl & 0xF) == SCALED) {
        const int32_t W = word(a + kXB), H = word(a + kYB);
        int32_t dx = 0, dy = 0;
        bool zoom = true;
        switch ((ctrl >> 8) & 0xF) {
        case 5: dx = 0; dy = 0; break;
        case 6: dx = W >> 1; dy = 0; break;
        case 7: dx = W; dy = 0; break;
        case 9: dx = 0; dy = H >> 1; break;
        case 10: dx = W >> 1; dy = H >> 1; break;
        case 11: dx = W; dy = H >> 1; break;
        case 13: dx = 0; dy = H; break;
        case 14: dx = W >> 1; dy = H; break;
        case 15: dx = W; dy = H; break;
        default: zoom = false; break;
        }
        if (zoom) dst = RECT{xa - dx, ya - dy, xa - dx + W, ya - dy + H};
        else dst = RECT{xa, ya, coord(word(a + kXC)), coord(word(a + kYC))};
    }
    dst.left += raxis_x;
    dst.right += raxis_x;
    dst.top += raxis_y;
    dst.bottom += raxis_y;
    // Empty or inverted boxes, and boxes wholly off the layer, draw nothing.
    const RECT visible = on_surface(dst);
    if (empty(dst) || empty(visible)) return true;

    // The texture is decoded whole; the copy writes at most the visible box.
    const uint64_t pixels =
        uint64_t(w) * h + uint64_t(visible.right - visible.left) * uint64_t(visible.bottom - visible.top);
    if (pixels > budget) return false;
    budget -= pixels;

    DDSURFACEDESC2 d;
    if (dd_surface_lock(kTexture, &d) != DD_OK) return true;  // busy: this sprite is dropped
    const uint32_t bcd = d.dwRGBBitCount / 8, bsx = uint32_t(d.lPitch);
    switch (cmode) {
    case 0: cmd0_cmode0(0, 0, w, h, aad, d.lpSurface, bsx, bcd, 1, colr, d.dwWidth, d.dwHeight); break;
    case 1: cmd0_cmode1(0, 0, w, h, aad, d.lpSurface, bsx, bcd, 1, uint32_t(colr) * 8, d.dwWidth, d.dwHeight); break;
    default: cmd0_cmode5(0, 0, w, h, aad, d.lpSurface, bsx, bcd, 1, d.dwWidth, d.dwHeight); break;
    }
    dd_surface_unlock(kTexture);

    const RECT src{0, 0, int32_t(w), int32_t(h)};
    uint32_t flags = DDBLT_WAIT | DDBLT_KEYSRC;
    if (ctrl & kMirrorLR) flags |= DDBLT_MIRRORLEFTRIGHT;
    if (ctrl & kMirrorUD) flags |= DDBLT_MIRRORUPDOWN;
    layer_dirty = join(layer_dirty, visible);
    dd_blt(kSpriteLayer, &dst, kTexture, &src, flags);
    return true;
}

void VDP1::end_copy() {
    const RECT r = screen_rect();
    if (!empty(r)) dd_blt(kCompose, &r, kSpriteLayer, &r, DDBLT_WAIT | DDBLT_KEYSRC);
}

void VDP1::draw_spri() {
    std::lock_guard<std::recursive_mutex> g(walk_lock);
    end_copy();
}

void VDP1::command_exec() {
    std::lock_guard<std::recursive_mutex> g(walk_lock);
    // The whole layer becomes the colour key: only what the last walk drew, and the
    // screen, can hold anything else.
    const RECT fill = on_surface(join(layer_dirty, screen_rect()));
    if (empty(fill) || dd_fill_rect(kSpriteLayer, fill, DD_WHITE) == DD_OK) layer_dirty = RECT{0, 0, 0, 0};
    uint32_t a = 0, ret = 0;
    bool called = false;  // a call has set the return address and no return used it yet
    uint64_t budget = PIXEL_BUDGET;
    bool cut = false;
    const int role = thread_current_role();
    for (uint32_t n = 0; VRAM && n < MAX_COMMANDS && a < TABLE_END; ++n) {
        if (thread_stopping(role)) break;  // between commands: one draws at most about 1.2 M pixels
        const uint16_t ctrl = word(a);
        if (ctrl & kEnd) break;
        if (!(ctrl & kSkip)) {
            switch (ctrl & 0xF) {
            case NORMAL:
            case SCALED:
            case DISTORTED:
                cut = !draw_sprite(a, ctrl, budget);
                break;
            case USER_CLIP:
                uclip_sx = word(a + kXA) & 0x3FF;
                uclip_sy = word(a + kYA) & 0x1FF;
                uclip_ex = word(a + kXC) & 0x3FF;
                uclip_ey = word(a + kYC) & 0x1FF;
                break;
            case SYSTEM_CLIP:
                sclip_x = word(a + kXC) & 0x3FF;
                sclip_y = word(a + kYC) & 0x1FF;
                uclip_sx = uclip_sy = 0;
                uclip_ex = sclip_x;
                uclip_ey = sclip_y;
                break;
            case LOCAL:
                raxis_x = coord(word(a + kXA));
                raxis_y = coord(word(a + kYA));
                break;
            default: break;  // polygons, lines: not drawn
            }
        }
        if (cut) {
            // Ends as an end command does.
            con.print("VDP1: walk cut short at %05" PRIX32 ": the table draws more than %" PRIu64 " pixels\n", a,
                      PIXEL_BUDGET);
            break;
        }
        switch ((ctrl >> 12) & 3) {
        case J_NEXT: a += kRecord; break;
        case J_ASSIGN: a = uint32_t(word(a + kLNK)) * 8; break;
        case J_CALL:
            ret = a + kRecord;
            called = true;
            a = uint32_t(word(a + kLNK)) * 8;
            break;
        case J_RETURN:
            if (!called) a = TABLE_END;  // nothing to return to: the table ends here
            else a = ret;
            called = false;
            break;
        }
    }
    end_copy();
    scu.raise(scu_source::SPRITE_DRAW_END);
}
