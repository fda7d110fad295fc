#include "host/surfaces.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <sys/mman.h>

#include "host/console.h"

DDSURFACE* lpDDS4[SURFACE_COUNT];
DDSURFACEDESC2 DDSD2[SURFACE_COUNT];
_SURFACE_METRIX SMX[SURFACE_COUNT];

namespace {

// The surface objects themselves live for the whole process; lpDDS4 points at them
// while they are set up. Their memory is kept across dd_free/dd_init pairs.
DDSURFACE surface_store[SURFACE_COUNT];

constexpr auto kWaitLimit = std::chrono::milliseconds(100);

DDSURFACE* surface_of(uint8_t n) { return n < SURFACE_COUNT ? lpDDS4[n] : nullptr; }

bool take(DDSURFACE* s, bool wait) {
    if (!s->held.exchange(true, std::memory_order_acquire)) return true;
    if (!wait) return false;
    auto until = std::chrono::steady_clock::now() + kWaitLimit;
    do {
        std::this_thread::yield();
        if (!s->held.exchange(true, std::memory_order_acquire)) return true;
    } while (std::chrono::steady_clock::now() < until);
    return false;
}

void give(DDSURFACE* s) { s->held.store(false, std::memory_order_release); }

uint32_t* row_of(const DDSURFACE* s, int y) { return reinterpret_cast<uint32_t*>(s->memory + int64_t(y) * s->pitch); }

// A frame writes some 5 MB spread over eight surfaces: in 4 KB pages that is more
// pages than the processor's translation cache holds, so the surfaces ask for 2 MB pages.
constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kSurfaceBytes = (size_t(SURFACE_PITCH) * SURFACE_HEIGHT + kHugePage - 1) & ~(kHugePage - 1);

bool create(int n) {
    DDSURFACE& s = surface_store[n];
    if (!s.memory) {
        s.memory = static_cast<uint8_t*>(std::aligned_alloc(kHugePage, kSurfaceBytes));
        if (!s.memory) return false;
        ::madvise(s.memory, kSurfaceBytes, MADV_HUGEPAGE);  // a hint: refused, it costs only speed
    }
    s.width = SURFACE_WIDTH;
    s.height = SURFACE_HEIGHT;
    s.pitch = SURFACE_PITCH;
    s.held.store(false);
    // Padding bytes included: a fresh surface is black all over.
    std::fill_n(reinterpret_cast<uint32_t*>(s.memory), size_t(SURFACE_PITCH / 4) * SURFACE_HEIGHT, DD_BLACK);
    DDSD2[n] = DDSURFACEDESC2{nullptr, s.pitch, s.width, s.height, 32};
    lpDDS4[n] = &s;
    return true;
}

// Eight pixels as one vector: the row loops below are written once with GCC's vector
// extensions (vectors moved with memcpy: unaligned, and never passed by value) and
// built twice, for AVX2 and for the SSE2 every x86-64 host has; each row function
// takes the AVX2 build when the host has it. (Not target_clones: its resolvers run
// before the thread sanitizer's runtime is up, and crash it.)
using PIXELS8 = uint32_t __attribute__((vector_size(32)));

#if defined(__x86_64__)
bool host_has_avx2() {
    static const bool yes = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return yes;
}
#endif

// One row of a keyed copy between different surfaces: a pixel whose blue, green and
// red are all 0xFF leaves the destination pixel as it was.
[[gnu::always_inline]] inline void keyed_row_body(uint32_t* __restrict dp, const uint32_t* __restrict sp, int w) {
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        PIXELS8 s, d;
        std::memcpy(&s, sp + x, sizeof s);
        std::memcpy(&d, dp + x, sizeof d);
        const PIXELS8 keyed = PIXELS8((s & DD_COLOR_KEY) == DD_COLOR_KEY);  // all ones where keyed
        d = (d & keyed) | (s & ~keyed);
        std::memcpy(dp + x, &d, sizeof d);
    }
    for (; x < w; ++x) {
        const uint32_t p = sp[x];
        dp[x] = dd_is_key(p) ? dp[x] : p;
    }
}

// A row of n pixels filled with px, eight at a time.
[[gnu::always_inline]] inline void fill_row_body(uint32_t* p, int n, uint32_t px) {
    const PIXELS8 v = PIXELS8{} + px;
    int x = 0;
    for (; x + 8 <= n; x += 8) std::memcpy(p + x, &v, sizeof v);
    for (; x < n; ++x) p[x] = px;
}

// One row of a scaled copy: destination pixel i takes source pixel xmap[i]. The map is
// monotonic, so where eight destination pixels take their pixels from within eight
// neighbouring source pixels (enlarging, or copying 1:1, mirrored or not), those eight
// are loaded at once and put in place with one shuffle; the others go one by one. The
// load may reach up to seven pixels past the last one used, into the row's padding,
// which is part of the surface. in_place (source and destination the same surface):
// one by one, in order, as the rows may overlap.
[[gnu::always_inline]] inline void scaled_row_body(uint32_t* dp, const uint32_t* sp, const int32_t* xmap, int n,
                                                   bool keyed, bool in_place) {
    auto one = [&](int i) {
        const uint32_t p = sp[xmap[i]];
        if (!keyed || !dd_is_key(p)) dp[i] = p;
    };
    int i = 0;
    for (; !in_place && i + 8 <= n; i += 8) {
        const int32_t lo = std::min(xmap[i], xmap[i + 7]);
        if (std::max(xmap[i], xmap[i + 7]) - lo >= 8) {
            for (int j = i; j < i + 8; ++j) one(j);
            continue;
        }
        PIXELS8 index, s, d;
        std::memcpy(&index, xmap + i, sizeof index);
        std::memcpy(&s, sp + lo, sizeof s);
        s = __builtin_shuffle(s, index - uint32_t(lo));
        if (keyed) {
            std::memcpy(&d, dp + i, sizeof d);
            const PIXELS8 key = PIXELS8((s & DD_COLOR_KEY) == DD_COLOR_KEY);
            s = (d & key) | (s & ~key);
        }
        std::memcpy(dp + i, &s, sizeof s);
    }
    for (; i < n; ++i) one(i);
}

// A row loop run by its AVX2 build when the host has one.
#if defined(__x86_64__)
template <auto BODY, class... ARGS>
__attribute__((target("avx2"))) void avx2_build(ARGS... args) {
    BODY(args...);
}
#endif
template <auto BODY, class... ARGS>
void run_row(ARGS... args) {
#if defined(__x86_64__)
    if (host_has_avx2()) return avx2_build<BODY>(args...);
#endif
    BODY(args...);
}

void keyed_row(uint32_t* dp, const uint32_t* sp, int w) { run_row<keyed_row_body>(dp, sp, w); }
void fill_row(uint32_t* p, int n, uint32_t px) { run_row<fill_row_body>(p, n, px); }
void scaled_row(uint32_t* dp, const uint32_t* sp, const int32_t* xmap, int n, bool keyed, bool in_place) {
    run_row<scaled_row_body>(dp, sp, xmap, n, keyed, in_place);
}

void fill_unchecked(DDSURFACE* s, int x0, int y0, int x1, int y1, uint32_t px) {
    for (int y = y0; y < y1; ++y) fill_row(row_of(s, y) + x0, x1 - x0, px);
}

// A 1:1 copy clipped against both surfaces: w x h pixels from (sx, sy) to (dx, dy).
struct CLIPPED {
    int dx, dy, sx, sy, w, h;
};
bool clip_1to1(const DDSURFACE* d, const DDSURFACE* s, int64_t dx, int64_t dy, int64_t sx, int64_t sy, int64_t w,
               int64_t h, CLIPPED* out) {
    if (dx < 0) { sx -= dx; w += dx; dx = 0; }
    if (dy < 0) { sy -= dy; h += dy; dy = 0; }
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    w = std::min({w, int64_t(d->width) - dx, int64_t(s->width) - sx});
    h = std::min({h, int64_t(d->height) - dy, int64_t(s->height) - sy});
    if (w <= 0 || h <= 0) return false;
    *out = CLIPPED{int(dx), int(dy), int(sx), int(sy), int(w), int(h)};
    return true;
}

// 1:1 copy of a w x h block; the rectangles are already clipped.
void copy_1to1(DDSURFACE* d, int dx, int dy, DDSURFACE* s, int sx, int sy, int w, int h, bool keyed) {
    // Same surface with overlap: walk rows and pixels in the safe direction.
    const bool up = (d == s) && dy > sy;
    const bool back = (d == s) && dy == sy && dx > sx;
    for (int i = 0; i < h; ++i) {
        int r = up ? h - 1 - i : i;
        uint32_t* dp = row_of(d, dy + r) + dx;
        const uint32_t* sp = row_of(s, sy + r) + sx;
        if (!keyed) {
            std::memmove(dp, sp, size_t(w) * 4);
        } else if (d != s) {
            keyed_row(dp, sp, w);
        } else if (back) {
            for (int x = w - 1; x >= 0; --x) dp[x] = dd_is_key(sp[x]) ? dp[x] : sp[x];
        } else {
            for (int x = 0; x < w; ++x) {
                uint32_t p = sp[x];
                dp[x] = dd_is_key(p) ? dp[x] : p;
            }
        }
    }
}

// Source coordinate of destination offset `off` in a span of `dn` pixels that maps onto
// a source span [s0, s0 + sn): nearest neighbour, sampled at the pixel centre.
inline int32_t map_coord(int64_t off, int64_t dn, int64_t s0, int64_t sn, bool mirror) {
    int64_t k = ((2 * off + 1) * sn) / (2 * dn);
    return int32_t(mirror ? s0 + sn - 1 - k : s0 + k);
}

}  // namespace

void dd_init() {
    con.print("<DirectDraw> ");
    for (int n = 0; n < SURFACE_COUNT; ++n) {
        lpDDS4[n] = nullptr;
        DDSD2[n] = DDSURFACEDESC2{};
        if (n > 0) SMX[n] = _SURFACE_METRIX{};  // entry 0, the screen size, is VDP2's
        bool ok = create(n);
        if (n == 0) {
            if (ok) con.print("P");
            else con.print("DDSurface4 P false = %08X\n", DDERR_OUTOFMEMORY);
        } else {
            SMX[n].size_x = 1024;
            SMX[n].size_y = 512;
            if (ok) con.print("%1X", unsigned(n));
            else con.print("DDSurface4 %02d false = %08X\n", n, DDERR_OUTOFMEMORY);
        }
    }
    con.print("\n");
    // The pixel format is always 4 bytes of blue, green, red, unused: no depth warning.
}

void dd_free() {
    for (int n = 0; n < SURFACE_COUNT; ++n) {
        if (!lpDDS4[n]) continue;
        lpDDS4[n] = nullptr;
        con.print("DirectDrawSurface4 %02d Release\n", n);
    }
    con.print("DirectDraw4 Release\n");
}

uint32_t dd_fill_rect(uint8_t surface, const RECT& rect, uint32_t pixel) {
    DDSURFACE* s = surface_of(surface);
    if (!s) return DDERR_NOSURFACE;
    int x0 = std::max<int32_t>(rect.left, 0), y0 = std::max<int32_t>(rect.top, 0);
    int x1 = std::min<int32_t>(rect.right, int32_t(s->width)), y1 = std::min<int32_t>(rect.bottom, int32_t(s->height));
    if (rect.right <= rect.left || rect.bottom <= rect.top) return DDERR_INVALIDRECT;
    if (!take(s, false)) return DDERR_SURFACEBUSY;
    if (x0 < x1 && y0 < y1) fill_unchecked(s, x0, y0, x1, y1, pixel);
    give(s);
    return DD_OK;
}

uint32_t dd_clear_surface(uint8_t surface) {
    return dd_fill_rect(surface, RECT{0, 0, SURFACE_WIDTH, SURFACE_HEIGHT}, DD_WHITE);
}

uint32_t dd_clear_surface_black(uint8_t surface) {
    return dd_fill_rect(surface, RECT{0, 0, SURFACE_WIDTH, SURFACE_HEIGHT}, DD_BLACK);
}

uint32_t dd_surface_lock(uint8_t surface, DDSURFACEDESC2* desc) {
    DDSURFACE* s = surface_of(surface);
    if (!s || !desc) return DDERR_NOSURFACE;
    if (!take(s, false)) return DDERR_SURFACEBUSY;
    *desc = DDSURFACEDESC2{s->memory, s->pitch, s->width, s->height, 32};
    return DD_OK;
}

void dd_surface_unlock(uint8_t surface) {
    if (DDSURFACE* s = surface_of(surface)) give(s);
}

uint32_t dd_blt(uint8_t dst, const RECT* dst_rect, uint8_t src, const RECT* src_rect, uint32_t flags) {
    DDSURFACE* d = surface_of(dst);
    DDSURFACE* s = surface_of(src);
    if (!d || !s) return DDERR_NOSURFACE;
    RECT dr = dst_rect ? *dst_rect : RECT{0, 0, int32_t(d->width), int32_t(d->height)};
    RECT sr = src_rect ? *src_rect : RECT{0, 0, int32_t(s->width), int32_t(s->height)};
    if (dr.right <= dr.left || dr.bottom <= dr.top || sr.right <= sr.left || sr.bottom <= sr.top)
        return DDERR_INVALIDRECT;

    // Take both surfaces, lower number first, so two copies never wait on each other.
    const bool wait = flags & DDBLT_WAIT;
    DDSURFACE* first = dst <= src ? d : s;
    DDSURFACE* second = dst <= src ? s : d;
    if (!take(first, wait)) return DDERR_SURFACEBUSY;
    if (second != first && !take(second, wait)) {
        give(first);
        return DDERR_SURFACEBUSY;
    }

    const bool keyed = flags & DDBLT_KEYSRC;
    const bool mlr = flags & DDBLT_MIRRORLEFTRIGHT;
    const bool mud = flags & DDBLT_MIRRORUPDOWN;
    const int64_t dw = int64_t(dr.right) - dr.left, dh = int64_t(dr.bottom) - dr.top;
    const int64_t sw = int64_t(sr.right) - sr.left, sh = int64_t(sr.bottom) - sr.top;

    if (dw == sw && dh == sh && !mlr && !mud) {
        CLIPPED c;
        if (clip_1to1(d, s, dr.left, dr.top, sr.left, sr.top, dw, dh, &c))
            copy_1to1(d, c.dx, c.dy, s, c.sx, c.sy, c.w, c.h, keyed);
    } else {
        // Scaled: loop over the destination clipped to its surface; each pixel takes
        // the source pixel it maps onto, and is left alone when that lies off the source.
        const int64_t x0 = std::max<int64_t>(dr.left, 0), x1 = std::min<int64_t>(dr.right, d->width);
        const int64_t y0 = std::max<int64_t>(dr.top, 0), y1 = std::min<int64_t>(dr.bottom, d->height);
        if (x0 < x1 && y0 < y1) {
            // The columns that map onto the source: one run, as the mapping is monotonic.
            int32_t xmap[SURFACE_WIDTH];
            const int64_t cols = std::min<int64_t>(x1 - x0, SURFACE_WIDTH);
            int64_t first_col = cols, end_col = 0;
            for (int64_t i = 0; i < cols; ++i) {
                xmap[i] = map_coord(x0 + i - dr.left, dw, sr.left, sw, mlr);
                if (xmap[i] >= 0 && xmap[i] < int32_t(s->width)) {
                    first_col = std::min(first_col, i);
                    end_col = i + 1;
                }
            }
            for (int64_t y = y0; y < y1 && first_col < end_col; ++y) {
                int32_t sy = map_coord(y - dr.top, dh, sr.top, sh, mud);
                if (sy < 0 || sy >= int32_t(s->height)) continue;
                scaled_row(row_of(d, int(y)) + x0 + first_col, row_of(s, sy), xmap + first_col,
                           int(end_col - first_col), keyed, d == s);
            }
        }
    }

    if (second != first) give(second);
    give(first);
    return DD_OK;
}

namespace {

// One chunk of dd_compose: at most kComposeChunk copies.
constexpr int kComposeChunk = 32;

uint32_t compose_chunk(uint8_t dst, const RECT* fill_rect, uint32_t fill, const DD_KEYED_COPY* copies, int count) {
    DDSURFACE* d = surface_of(dst);
    if (!d) return DDERR_NOSURFACE;

    // Take dst and every usable source once, lower numbers first (as dd_blt does), so
    // that two callers never wait on each other.
    bool wanted[SURFACE_COUNT] = {}, held[SURFACE_COUNT] = {};
    wanted[dst] = true;
    for (int i = 0; i < count; ++i) {
        const DD_KEYED_COPY& k = copies[i];
        const RECT& sr = k.src_rect;
        if (k.src != dst && surface_of(k.src) && sr.right > sr.left && sr.bottom > sr.top) wanted[k.src] = true;
    }
    for (int n = 0; n < SURFACE_COUNT; ++n) {
        if (!wanted[n]) continue;
        held[n] = take(lpDDS4[n], true);
        if (n == dst && !held[n]) {
            for (int m = 0; m < n; ++m)
                if (held[m]) give(lpDDS4[m]);
            return DDERR_SURFACEBUSY;
        }
    }

    int fx0 = 0, fy0 = 0, fx1 = 0, fy1 = 0;  // the fill, clipped (empty: none)
    if (fill_rect && fill_rect->right > fill_rect->left && fill_rect->bottom > fill_rect->top) {
        fx0 = std::max<int32_t>(fill_rect->left, 0);
        fy0 = std::max<int32_t>(fill_rect->top, 0);
        fx1 = std::min<int32_t>(fill_rect->right, int32_t(d->width));
        fy1 = std::min<int32_t>(fill_rect->bottom, int32_t(d->height));
    }
    struct JOB {
        DDSURFACE* s;
        CLIPPED c;
    } jobs[kComposeChunk];
    int n = 0;
    int y0 = fx0 < fx1 ? fy0 : d->height, y1 = fx0 < fx1 ? fy1 : 0;
    for (int i = 0; i < count; ++i) {
        const DD_KEYED_COPY& k = copies[i];
        if (k.src >= SURFACE_COUNT || k.src == dst || !held[k.src]) continue;
        const RECT& sr = k.src_rect;
        CLIPPED c;
        if (!clip_1to1(d, lpDDS4[k.src], k.dst_x, k.dst_y, sr.left, sr.top, int64_t(sr.right) - sr.left,
                       int64_t(sr.bottom) - sr.top, &c))
            continue;
        jobs[n++] = JOB{lpDDS4[k.src], c};
        y0 = std::min(y0, c.dy);
        y1 = std::max(y1, c.dy + c.h);
    }

    for (int y = y0; y < y1; ++y) {
        uint32_t* row = row_of(d, y);
        if (y >= fy0 && y < fy1 && fx0 < fx1) fill_row(row + fx0, fx1 - fx0, fill);
        for (int j = 0; j < n; ++j) {
            const CLIPPED& c = jobs[j].c;
            if (y >= c.dy && y < c.dy + c.h)
                keyed_row(row + c.dx, row_of(jobs[j].s, c.sy + y - c.dy) + c.sx, c.w);
        }
    }

    for (int m = SURFACE_COUNT - 1; m >= 0; --m)
        if (held[m]) give(lpDDS4[m]);
    return DD_OK;
}

}  // namespace

uint32_t dd_compose(uint8_t dst, const RECT* fill_rect, uint32_t fill, const DD_KEYED_COPY* copies, int count) {
    if (!surface_of(dst)) return DDERR_NOSURFACE;
    uint32_t r = DD_OK;
    do {  // a long list in chunks, the fill with the first
        const int part = std::clamp(count, 0, kComposeChunk);
        r = compose_chunk(dst, fill_rect, fill, copies, part);
        fill_rect = nullptr;
        copies += part;
        count -= part;
    } while (r == DD_OK && count > 0);
    return r;
}
