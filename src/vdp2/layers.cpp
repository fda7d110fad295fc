// Background layers: the dispatch (which renderer draws a layer, from where) and the
// two renderers, one for cell layers and one for bitmap layers.
//
// Every video RAM address formed here wraps within the 1 MB block, and every colour
// index within the 4096-entry table, so no register or name setting reads past either.
#include <algorithm>
#include <cstring>

#include "host/surfaces.h"
#include "vdp2/vdp2.h"

namespace {

constexpr uint32_t kVramMask = 0xFFFFF;
constexpr uint32_t kVramSize = 0x100000;
constexpr uint32_t kPaletteMask = 0xFFF;

// Word indexes of the registers the layers read.
constexpr int R_BGON = 0x20 / 2;  // layer enable (bits 0-5), transparency switches (bits 8-12)
constexpr int R_CHCTLA = 0x28 / 2, R_CHCTLB = 0x2A / 2;
constexpr int R_BMPNA = 0x2C / 2, R_BMPNB = 0x2E / 2;
constexpr int R_PNCN0 = 0x30 / 2;
constexpr int R_PLSZ = 0x3A / 2, R_MPOFN = 0x3C / 2, R_MPOFR = 0x3E / 2;
constexpr int R_CRAOFA = 0xE4 / 2, R_CRAOFB = 0xE6 / 2;

}  // namespace

//                 surface fixed  scroll x,y    colour RAM offset  trns  pnc       colour count      fine  rows  bitmap palette
const LAYER_INFO kLayerInfo[LAYER_COUNT] = {
    /* NBG0 */ {2, false, 0x70 / 2, 0x74 / 2, R_CRAOFA, 0, 8, R_PNCN0 + 0, R_CHCTLA, 4, 7, false, 64, R_BMPNA, 0},
    /* NBG1 */ {3, false, 0x80 / 2, 0x84 / 2, R_CRAOFA, 4, 9, R_PNCN0 + 1, R_CHCTLA, 12, 3, false, 64, R_BMPNA, 8},
    /* NBG2 */ {4, false, 0x90 / 2, 0x92 / 2, R_CRAOFA, 8, 10, R_PNCN0 + 2, R_CHCTLB, 1, 1, true, 64, 0, 0},
    /* NBG3 */ {5, false, 0x94 / 2, 0x96 / 2, R_CRAOFA, 12, 11, R_PNCN0 + 3, R_CHCTLB, 5, 1, true, 64, 0, 0},
    /* RBG0 */ {6, true, 0, 0, R_CRAOFB, 0, 12, R_PNCN0 + 4, 0, 0, 0, false, 128, R_BMPNB, 0},
    /* RBG1 */ {7, true, 0, 0, R_CRAOFA, 0, 8, R_PNCN0 + 0, 0, 0, 0, false, 128, 0, 0},
};

namespace {

// How the dispatch reads a layer's own fields.
struct LAYER_FIELDS {
    uint8_t chsz_reg, chsz_bit;        // character size: 0 1x1, 1 2x2
    uint8_t cc_reg, cc_shift, cc_mask; // colour count
    uint8_t bmp_reg, bmp_bit;          // bitmap mode bit (bmp_bit 0xFF: always cells)
    uint8_t bmsz_shift, bmsz_mask;     // bitmap size field (in bmp_reg)
    uint8_t plsz_shift;                // plane size field of register 0x3A
    uint8_t map_reg;                   // first map register (planes A, B; C, D in the next)
    uint8_t mpof_reg, mpof_shift;      // map offset
    bool has_t2, has_t7;               // one-word name renderers that exist
    bool cut20;                        // two-word plane addresses reduced to 20 bits
};

constexpr LAYER_FIELDS kFields[LAYER_COUNT] = {
    /* NBG0 */ {R_CHCTLA, 0, R_CHCTLA, 4, 7, R_CHCTLA, 1, 2, 3, 0, 0x40 / 2, R_MPOFN, 0, true, true, false},
    /* NBG1 */ {R_CHCTLA, 8, R_CHCTLA, 12, 3, R_CHCTLA, 9, 10, 3, 2, 0x44 / 2, R_MPOFN, 4, true, true, false},
    /* NBG2 */ {R_CHCTLB, 0, R_CHCTLB, 1, 1, 0, 0xFF, 0, 0, 4, 0x48 / 2, R_MPOFN, 8, true, true, false},
    /* NBG3 */ {R_CHCTLB, 4, R_CHCTLB, 5, 1, 0, 0xFF, 0, 0, 6, 0x4C / 2, R_MPOFN, 12, true, true, true},
    /* RBG0 */ {R_CHCTLB, 8, R_CHCTLB, 12, 7, R_CHCTLB, 9, 10, 1, 8, 0x50 / 2, R_MPOFR, 0, true, false, false},
    /* RBG1 */ {R_CHCTLA, 0, R_CHCTLA, 4, 7, 0, 0xFF, 0, 0, 12, 0x60 / 2, R_MPOFR, 4, false, false, false},
};

// Bitmap renderer by colour count, per bitmap layer (-1: none).
constexpr int8_t kBitmapFormat[LAYER_COUNT][8] = {
    /* NBG0 */ {-1, BMP_8P, -1, BMP_15C, -1, -1, -1, -1},
    /* NBG1 */ {BMP_4P, BMP_8P, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1},
    /* RBG0 */ {-1, BMP_8P, -1, -1, -1, -1, -1, -1},
    {-1, -1, -1, -1, -1, -1, -1, -1},
};

constexpr uint16_t kBitmapWidth[4] = {512, 512, 1024, 1024};
constexpr uint16_t kBitmapHeight[4] = {256, 512, 256, 512};

// Bytes at video RAM offset addr, wrapped within the block: a pointer into VRAM when
// they lie inside it, else a copy (with the wrap) in buf.
inline const uint8_t* vram_span(const uint8_t* vram, uint32_t addr, uint32_t n, uint8_t* buf) {
    addr &= kVramMask;
    if (addr + n <= kVramSize) return vram + addr;
    for (uint32_t i = 0; i < n; ++i) buf[i] = vram[(addr + i) & kVramMask];
    return buf;
}

// The pixel writers. dst is the top-left pixel, pitch in pixels. lut16 is a 16-entry
// table of pixels (entry 0 already the key when code 0 is transparent).
inline void put_cell_4(const uint8_t* src, uint32_t* dst, size_t pitch, const uint32_t* lut16) {
    for (int r = 0; r < 8; ++r, src += 4, dst += pitch) {
        for (int i = 0; i < 4; ++i) {
            dst[2 * i] = lut16[src[i] >> 4];
            dst[2 * i + 1] = lut16[src[i] & 15];
        }
    }
}

inline void put_cell_8(const uint8_t* src, uint32_t* dst, size_t pitch, const uint32_t* pal, uint32_t base, bool trns) {
    for (int r = 0; r < 8; ++r, src += 8, dst += pitch) {
        for (int i = 0; i < 8; ++i) {
            uint32_t c = src[i];
            uint32_t px = pal[(base + c) & kPaletteMask];
            dst[i] = (c == 0 && !trns) ? DD_WHITE : px;
        }
    }
}

inline void build_lut16(uint32_t* lut, const uint32_t* pal, uint32_t base, bool trns) {
    for (uint32_t k = 0; k < 16; ++k) lut[k] = pal[(base + k) & kPaletteMask];
    if (!trns) lut[0] = DD_WHITE;
}

inline uint32_t field(const VDP2& v, int r, int shift, uint32_t mask) { return (v.reg[r].load(std::memory_order_relaxed) >> shift) & mask; }

}  // namespace

VDP2::DISPATCH VDP2::dispatch(int layer) const {
    const LAYER_FIELDS& f = kFields[layer];
    DISPATCH d{};
    const uint32_t cc = field(*this, f.cc_reg, f.cc_shift, f.cc_mask);
    if (f.bmp_bit != 0xFF && field(*this, f.bmp_reg, f.bmp_bit, 1)) {
        d.bitmap = true;
        uint32_t sz = field(*this, f.bmp_reg, f.bmsz_shift, f.bmsz_mask);
        d.size_x = kBitmapWidth[sz];
        d.size_y = kBitmapHeight[sz];
        d.vp = field(*this, f.mpof_reg, f.mpof_shift, 7) * 0x20000;
        int fmt = kBitmapFormat[layer][cc & 7];
        d.draws = fmt >= 0;
        d.format = fmt;
        return d;
    }
    const LAYER_INFO& li = kLayerInfo[layer];
    const uint32_t pnc = reg[li.pnc_reg].load(std::memory_order_relaxed);
    const bool one_word = pnc & 0x8000, supp = pnc & 0x4000;
    const bool big = field(*this, f.chsz_reg, f.chsz_bit, 1);
    uint32_t page;
    if (!one_word) {
        d.draws = true;
        d.format = NAME_T9;
        page = 0x4000;
    } else if (!big) {
        d.draws = f.has_t2 && cc == 0 && supp;
        d.format = NAME_T2;
        page = 0x2000;
    } else {
        d.draws = f.has_t7 && cc == 1 && !supp;
        d.format = NAME_T7;
        page = 0x800;
    }
    const uint32_t psz = field(*this, R_PLSZ, f.plsz_shift, 3);
    const uint32_t mpof = field(*this, f.mpof_reg, f.mpof_shift, 7);
    for (int p = 0; p < 4; ++p) {
        uint32_t map = reg[f.map_reg + p / 2].load(std::memory_order_relaxed);
        uint32_t n = ((p & 1 ? map >> 8 : map) & 0x3F) | mpof << 6;
        if (psz == 1) n &= ~1u;
        else if (psz == 3) n &= ~3u;
        uint32_t a = n * page;
        if (f.cut20 && !one_word) a &= 0xFFFFF;
        d.plane[p] = a;
    }
    return d;
}

void VDP2::draw_layer(int layer) {
    if (layer < 0 || layer >= LAYER_COUNT || !VRAM) return;
    DISPATCH d = dispatch(layer);
    if (d.bitmap) {
        // The size is recorded also when no renderer follows.
        _SURFACE_METRIX& m = SMX[kLayerInfo[layer].surface];
        m.size_x = d.size_x;
        m.size_y = d.size_y;
        if (d.draws) bitmap_render(layer, d.format, d.vp);
    } else if (d.draws) {
        cell_render(layer, d.format, d.plane[0]);
    }
}

// Copies the layer's scroll window onto the composition surface with the colour key.
// The window wraps around the layer image (image_x x image_y), as the plane would.
void VDP2::copy_window(int layer, uint32_t image_x, uint32_t image_y) {
    const _SURFACE_METRIX& m = SMX[kLayerInfo[layer].surface];
    const uint32_t w = frame_x, h = frame_y;
    const uint8_t s = kLayerInfo[layer].surface;
    for (uint32_t dy = 0; dy < h;) {
        uint32_t y = (m.start_y + dy) % image_y, hh = std::min(image_y - y, h - dy);
        for (uint32_t dx = 0; dx < w;) {
            uint32_t x = (m.start_x + dx) % image_x, ww = std::min(image_x - x, w - dx);
            RECT dr{int32_t(dx), int32_t(dy), int32_t(dx + ww), int32_t(dy + hh)};
            RECT sr{int32_t(x), int32_t(y), int32_t(x + ww), int32_t(y + hh)};
            dd_blt(1, &dr, s, &sr, DDBLT_WAIT | DDBLT_KEYSRC);
            dx += ww;
        }
        dy += hh;
    }
}

namespace {
// Stores the layer's scroll window in its SMX entry.
void set_window(const VDP2& v, const LAYER_INFO& li) {
    _SURFACE_METRIX& m = SMX[li.surface];
    m.start_x = li.fixed_window ? 0 : uint16_t(v.reg[li.scroll_x].load(std::memory_order_relaxed) & 0x7FF);
    m.start_y = li.fixed_window ? 0 : uint16_t(v.reg[li.scroll_y].load(std::memory_order_relaxed) & 0x7FF);
    m.end_x = uint16_t(m.start_x + v.frame_x);
    m.end_y = uint16_t(m.start_y + v.frame_y);
}
}  // namespace

void VDP2::cell_render(int layer, int format, uint32_t pa_addr) {
    const LAYER_INFO& li = kLayerInfo[layer];
    set_window(*this, li);
    const uint32_t offset = field(*this, li.cro_reg, li.cro_shift, 7) * 256;
    const bool trns = field(*this, R_BGON, li.trns_bit, 1);
    DDSURFACEDESC2 desc;
    if (dd_surface_lock(li.surface, &desc) != DD_OK) return;

    const size_t pitch = size_t(desc.lPitch) / 4;
    uint32_t* const image = reinterpret_cast<uint32_t*>(desc.lpSurface);
    const uint8_t* const vram = VRAM;
    const uint32_t* const pal = pal32;
    uint8_t buf[256];
    uint32_t lut[16];
    uint32_t lut_base = ~0u;
    uint32_t image_y = 512;

    if (format == NAME_T9) {
        // Two-word names: 64 per row; the colour count picks the writer.
        const uint32_t cc = li.cc_mask ? field(*this, li.cc_reg, li.cc_shift, li.cc_mask) : 1;
        const uint32_t rows = li.t9_rows;
        image_y = rows * 8;
        if (cc <= 1) {
            for (uint32_t py = 0; py < rows; ++py) {
                uint32_t* row = image + size_t(py) * 8 * pitch;
                for (uint32_t px = 0; px < 64; ++px) {
                    const uint8_t* name = vram + ((pa_addr + 4 * (64 * py + px)) & kVramMask);
                    const uint32_t b1 = name[1];
                    const uint32_t chr = (uint32_t(name[2]) << 8 | name[3]) & 0x7FFF;
                    const uint32_t base = offset + (li.t9_fine_palette ? b1 * 16 : ((b1 >> 4) & 7) * 256);
                    uint32_t* dst = row + px * 8;
                    if (cc == 0) {
                        if (base != lut_base) build_lut16(lut, pal, lut_base = base, trns);
                        put_cell_4(vram_span(vram, chr * 32, 32, buf), dst, pitch, lut);
                    } else {
                        put_cell_8(vram_span(vram, chr * 32, 64, buf), dst, pitch, pal, base, trns);
                    }
                }
            }
        }
        // Other colour counts draw nothing: the surface keeps what it held.
    } else {
        const uint32_t pnc = reg[li.pnc_reg].load(std::memory_order_relaxed);
        const uint32_t sup_chr = ((pnc >> 2) & 7) * 4096;
        if (format == NAME_T2) {
            const uint32_t sup_pal = offset + ((pnc >> 5) & 7) * 256;
            for (uint32_t py = 0; py < 64; ++py) {
                uint32_t* row = image + size_t(py) * 8 * pitch;
                for (uint32_t px = 0; px < 64; ++px) {
                    const uint8_t* name = vram + ((pa_addr + 2 * (64 * py + px)) & kVramMask);
                    const uint32_t w = uint32_t(name[0]) << 8 | name[1];
                    const uint32_t base = sup_pal + (w >> 12) * 16;
                    if (base != lut_base) build_lut16(lut, pal, lut_base = base, trns);
                    put_cell_4(vram_span(vram, (sup_chr + (w & 0xFFF)) * 32, 32, buf), row + px * 8, pitch, lut);
                }
            }
        } else {  // NAME_T7: 32 x 32 characters of 2 x 2 cells, 256 colours
            const uint32_t low = pnc & 3;
            for (uint32_t py = 0; py < 32; ++py) {
                uint32_t* row = image + size_t(py) * 16 * pitch;
                for (uint32_t px = 0; px < 32; ++px) {
                    const uint8_t* name = vram + ((pa_addr + 2 * (32 * py + px)) & kVramMask);
                    const uint32_t w = uint32_t(name[0]) << 8 | name[1];
                    const uint32_t base = offset + ((w >> 12) & 7) * 256;
                    const uint8_t* src = vram_span(vram, (sup_chr + (w & 0x3FF) * 4 + low) * 32, 256, buf);
                    uint32_t* dst = row + px * 16;
                    put_cell_8(src, dst, pitch, pal, base, trns);
                    put_cell_8(src + 64, dst + 8, pitch, pal, base, trns);
                    put_cell_8(src + 128, dst + 8 * pitch, pitch, pal, base, trns);
                    put_cell_8(src + 192, dst + 8 * pitch + 8, pitch, pal, base, trns);
                }
            }
        }
    }
    dd_surface_unlock(li.surface);
    copy_window(layer, 512, image_y);
}

void VDP2::bitmap_render(int layer, int format, uint32_t vp) {
    const LAYER_INFO& li = kLayerInfo[layer];
    const uint32_t base =
        (field(*this, li.bmp_pal_reg, li.bmp_pal_shift, 7) + field(*this, li.cro_reg, li.cro_shift, 7)) * 256;
    set_window(*this, li);
    DDSURFACEDESC2 desc;
    if (dd_surface_lock(li.surface, &desc) != DD_OK) return;
    const bool trns = field(*this, R_BGON, li.trns_bit, 1);
    const _SURFACE_METRIX& m = SMX[li.surface];
    // Sizes come from the dispatch (at most 1024 x 512); never past the surface.
    const uint32_t sx = std::min<uint32_t>(m.size_x, desc.dwWidth) & ~1u;
    const uint32_t sy = std::min<uint32_t>(m.size_y, desc.dwHeight);
    const uint32_t bpr = format == BMP_4P ? sx / 2 : format == BMP_8P ? sx : sx * 2;
    const size_t pitch = size_t(desc.lPitch) / 4;
    const uint32_t* const pal = pal32;
    uint8_t buf[2 * SURFACE_WIDTH];
    uint32_t lut[256];
    for (uint32_t k = 0; k < 256; ++k) lut[k] = pal[(base + k) & kPaletteMask];
    if (!trns) lut[0] = DD_WHITE;

    for (uint32_t y = 0; y < sy; ++y) {
        const uint8_t* src = vram_span(VRAM, vp + y * bpr, bpr, buf);
        uint32_t* dst = reinterpret_cast<uint32_t*>(desc.lpSurface) + y * pitch;
        switch (format) {
        case BMP_4P:
            for (uint32_t i = 0; i < bpr; ++i) {
                dst[2 * i] = lut[src[i] >> 4];
                dst[2 * i + 1] = lut[src[i] & 15];
            }
            break;
        case BMP_8P:
            for (uint32_t i = 0; i < bpr; ++i) dst[i] = lut[src[i]];
            break;
        default:  // BMP_15C
            for (uint32_t i = 0; i < sx; ++i) {
                const uint32_t w = uint32_t(src[2 * i]) << 8 | src[2 * i + 1];
                const uint8_t b = uint8_t((w >> 8) * 2) & 0xF1, g = uint8_t(w >> 2) & 0xF1, r = uint8_t(w * 8) & 0xF1;
                dst[i] = (!(w & 0x8000) && !trns) ? DD_WHITE : dd_pixel(r, g, b);
            }
            break;
        }
    }
    dd_surface_unlock(li.surface);
    copy_window(layer, std::max<uint32_t>(sx, 1), std::max<uint32_t>(sy, 1));
}

void VDP2::cell_cell_1s4pt(uint32_t vram_addr, uint8_t* surface_addr, uint32_t surface_pitch, uint32_t,
                           uint32_t palette_no, uint8_t trns) {
    uint8_t buf[32];
    uint32_t lut[16];
    build_lut16(lut, pal32, palette_no, trns);
    put_cell_4(vram_span(VRAM, vram_addr, 32, buf), reinterpret_cast<uint32_t*>(surface_addr), surface_pitch / 4, lut);
}

void VDP2::cell_cell_1s8pt(uint32_t vram_addr, uint8_t* surface_addr, uint32_t surface_pitch, uint32_t,
                           uint32_t palette_no, uint8_t trns) {
    uint8_t buf[64];
    put_cell_8(vram_span(VRAM, vram_addr, 64, buf), reinterpret_cast<uint32_t*>(surface_addr), surface_pitch / 4,
               pal32, palette_no, trns);
}

void VDP2::cell_cell_2s8pt(uint32_t vram_addr, uint8_t* surface_addr, uint32_t surface_pitch, uint32_t,
                           uint32_t palette_no, uint8_t trns) {
    uint8_t buf[256];
    const uint8_t* src = vram_span(VRAM, vram_addr, 256, buf);
    uint32_t* dst = reinterpret_cast<uint32_t*>(surface_addr);
    const size_t pitch = surface_pitch / 4;
    put_cell_8(src, dst, pitch, pal32, palette_no, trns);
    put_cell_8(src + 64, dst + 8, pitch, pal32, palette_no, trns);
    put_cell_8(src + 128, dst + 8 * pitch, pitch, pal32, palette_no, trns);
    put_cell_8(src + 192, dst + 8 * pitch + 8, pitch, pal32, palette_no, trns);
}
