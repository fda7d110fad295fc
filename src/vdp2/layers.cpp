// Background layers: the dispatch (which renderer draws a layer, from where) and the
// two renderers, one for cell layers and one for bitmap layers.
//
// Every video RAM address formed here wraps within the 1 MB block, and every colour
// index within the 4096-entry table, so no register or name setting reads past either.
#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "host/big_endian.h"
#include "host/surfaces.h"
#include "vdp2/vdp2.h"

namespace {

// The row writers unpack a row of pixel codes from one little-endian load, read before
// any pixel is written.
static_assert(std::endian::native == std::endian::little);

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

// Per layer: surface, fixed window, scroll x and y, colour RAM offset (register, shift),
// transparency bit, name control, two-word colour count (register, shift, mask),
// fine two-word palettes, two-word rows, bitmap palette number (register, shift).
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

// A 256-colour table split into byte planes, for the AVX-512 cells: blue, green and
// red of each entry. The fourth byte of every table entry is 0xFF (dd_pixel, and the
// key DD_WHITE), so it needs no plane.
struct BYTE_PLANES {
    alignas(64) uint8_t blue[256];
    alignas(64) uint8_t green[256];
    alignas(64) uint8_t red[256];
    // The planes of a table's first n entries.
    void split(const uint32_t* lut, uint32_t n) {
        for (uint32_t c = 0; c < n; ++c) {
            blue[c] = uint8_t(lut[c]);
            green[c] = uint8_t(lut[c] >> 8);
            red[c] = uint8_t(lut[c] >> 16);
        }
    }
};
static_assert(DD_WHITE >> 24 == 0xFF && dd_pixel(0, 0, 0) >> 24 == 0xFF);

// The colour tables of one renderer call: N colours at each palette base that is a
// multiple of N (entry 0 already the key when code 0 is transparent), built when first
// needed, with their byte planes when the rows want them. A 16-colour base is always
// such a multiple; a 256-colour one may not be.
template <uint32_t N>
struct PALETTE_TABLES {
    uint32_t lut[4096 / N][N];
    bool built[4096 / N];
    const uint32_t* pal;
    bool trns;
    BYTE_PLANES* planes;  // 4096 / N of them, or none
    PALETTE_TABLES(const uint32_t* p, bool t, BYTE_PLANES* bp = nullptr) : built{}, pal(p), trns(t), planes(bp) {}
    const uint32_t* get(uint32_t base) {
        if (base % N) return nullptr;
        const uint32_t k = (base & kPaletteMask) / N;
        if (!built[k]) {
            for (uint32_t c = 0; c < N; ++c) lut[k][c] = pal[k * N + c];
            if (!trns) lut[k][0] = DD_WHITE;
            if (planes) planes[k].split(lut[k], N);
            built[k] = true;
        }
        return lut[k];
    }
    // The planes of a table get() has returned.
    const BYTE_PLANES* planes_of(const uint32_t* table) const {
        return planes && table ? &planes[(table - lut[0]) / N] : nullptr;
    }
};

// A name decoded for drawing: where its character's bytes are, and its palette.
struct CELL_REF {
    const uint8_t* src;
    const uint32_t* lut;        // 16 colours; 256 colours when the base is a multiple of 256
    const BYTE_PLANES* planes;  // that 256-colour table's planes, when the rows use them
    uint32_t base;              // 256 colours
};

// How each name format is laid out.
struct NAME_LAYOUT {
    uint32_t names_x, names_y;  // names per row and rows (names_y 0: the layer's t9 rows)
    uint32_t name_bytes;
    uint32_t char_px;           // character width and height in pixels
};
constexpr NAME_LAYOUT kNameLayout[3] = {
    /* NAME_T9 */ {64, 0, 4, 8},
    /* NAME_T2 */ {64, 64, 2, 8},
    /* NAME_T7 */ {32, 32, 2, 16},
};

// Row writers: 8 pixels of one cell row. A 16-colour row takes its pixels from a
// 16-entry table; a 256-colour row from a 256-entry table, or without one it looks each
// code up at palette base + code, and code 0 is ORed with key0 (all ones: the key;
// zero: opaque).
struct PLAIN_ROWS {
    static void four(const uint8_t* src, uint32_t* __restrict dst, const uint32_t* __restrict lut16) {
        uint32_t b;
        std::memcpy(&b, src, 4);
        for (int i = 0; i < 4; ++i, b >>= 8) {
            dst[2 * i] = lut16[(b >> 4) & 15];
            dst[2 * i + 1] = lut16[b & 15];
        }
    }
    static void eight(const uint8_t* src, uint32_t* __restrict dst, const uint32_t* __restrict pal, uint32_t base,
                      uint32_t key0) {
        uint64_t b;
        std::memcpy(&b, src, 8);
        for (int i = 0; i < 8; ++i, b >>= 8) {
            const uint32_t c = uint32_t(b & 0xFF);
            const uint32_t p = pal[(base + c) & kPaletteMask];
            dst[i] = c == 0 ? (p | key0) : p;
        }
    }
    static void eight_lut(const uint8_t* src, uint32_t* __restrict dst, const uint32_t* __restrict lut) {
        uint64_t b;
        std::memcpy(&b, src, 8);
        for (int i = 0; i < 8; ++i, b >>= 8) dst[i] = lut[b & 0xFF];
    }
};

#if defined(__x86_64__)
// The same with AVX2: a 16-colour row is two 8-entry table look-ups of the eight
// nibbles, a 256-colour row one gather from the colour table.
struct AVX2_ROWS {
    __attribute__((target("avx2"))) static void four(const uint8_t* src, uint32_t* dst, const uint32_t* lut) {
        uint32_t b;
        std::memcpy(&b, src, 4);
        const __m256i shifts = _mm256_setr_epi32(4, 0, 12, 8, 20, 16, 28, 24);  // pixel order of the nibbles
        const __m256i idx =
            _mm256_and_si256(_mm256_srlv_epi32(_mm256_set1_epi32(int(b)), shifts), _mm256_set1_epi32(15));
        const __m256i lo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lut));
        const __m256i hi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lut + 8));
        const __m256 a = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(lo, idx));
        const __m256 c = _mm256_castsi256_ps(_mm256_permutevar8x32_epi32(hi, idx));
        const __m256 upper = _mm256_castsi256_ps(_mm256_slli_epi32(idx, 28));  // index bit 3 as the sign
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_castps_si256(_mm256_blendv_ps(a, c, upper)));
    }
    __attribute__((target("avx2"))) static void eight(const uint8_t* src, uint32_t* dst, const uint32_t* pal,
                                                      uint32_t base, uint32_t key0) {
        const __m256i c = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(src)));
        const __m256i idx =
            _mm256_and_si256(_mm256_add_epi32(c, _mm256_set1_epi32(int(base))), _mm256_set1_epi32(int(kPaletteMask)));
        const __m256i p = _mm256_i32gather_epi32(reinterpret_cast<const int*>(pal), idx, 4);
        const __m256i zero = _mm256_cmpeq_epi32(c, _mm256_setzero_si256());
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst),
                            _mm256_or_si256(p, _mm256_and_si256(zero, _mm256_set1_epi32(int(key0)))));
    }
    __attribute__((target("avx2"))) static void eight_lut(const uint8_t* src, uint32_t* dst, const uint32_t* lut) {
        uint64_t b;
        std::memcpy(&b, src, 8);
        const __m128i lo = _mm_setr_epi32(int(lut[b & 0xFF]), int(lut[(b >> 8) & 0xFF]), int(lut[(b >> 16) & 0xFF]),
                                          int(lut[(b >> 24) & 0xFF]));
        const __m128i hi = _mm_setr_epi32(int(lut[(b >> 32) & 0xFF]), int(lut[(b >> 40) & 0xFF]),
                                          int(lut[(b >> 48) & 0xFF]), int(lut[b >> 56]));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_set_m128i(hi, lo));
    }
};
#endif

#if defined(__x86_64__)
// AVX-512 (with VBMI) writes a cell whole: its 64 codes in one register, looked up
// in its palette split into byte planes, and woven into pixels.

// Weaving bytes into pixels works within 16-byte lanes: the four pixel registers take
// bytes 0-3, 4-7, 8-11 and 12-15 of every lane. The codes are first put in the order
// that makes register k hold pixels 16k to 16k + 15 (cell rows 2k and 2k + 1):
// position 16 x lane + 4 x k + j takes the code of pixel 16 x k + 4 x lane + j. A
// 16-colour cell's pixel i is a nibble of byte i / 2: the high one for even i.
struct CELL_ORDER {
    alignas(64) uint8_t pixel[64];   // the pixel at each position
    alignas(64) uint8_t byte16[64];  // 16 colours: the byte holding it
    uint64_t low_nibble = 0;         // 16 colours: positions whose pixel is a low nibble
    constexpr CELL_ORDER() : pixel{}, byte16{} {
        for (int lane = 0; lane < 4; ++lane)
            for (int k = 0; k < 4; ++k)
                for (int j = 0; j < 4; ++j) {
                    const int q = 16 * lane + 4 * k + j, i = 16 * k + 4 * lane + j;
                    pixel[q] = uint8_t(i);
                    byte16[q] = uint8_t(i / 2);
                    if (i & 1) low_nibble |= uint64_t(1) << q;
                }
    }
};
constexpr CELL_ORDER kCellOrder;

// (The zero-masking forms of the permutes, loads and extracts below do the same as the
// plain ones, which GCC 12's headers build from an undefined value it warns about.)
struct AVX512_CELLS {
    // Sixteen pixels as two rows of eight.
    __attribute__((target("avx512f,avx512bw,avx512vbmi"))) static void store_two_rows(__m512i px, uint32_t* dst,
                                                                                      size_t pitch) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm512_maskz_extracti64x4_epi64(0xFF, px, 0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + pitch), _mm512_maskz_extracti64x4_epi64(0xFF, px, 1));
    }

    // Blue, green and red of 64 pixels (in the cell order) woven into the cell's rows;
    // the fourth byte of every pixel is 0xFF.
    __attribute__((target("avx512f,avx512bw,avx512vbmi"))) static void weave(__m512i b, __m512i g, __m512i r,
                                                                             uint32_t* dst, size_t pitch) {
        const __m512i ones = _mm512_set1_epi8(-1);
        const __m512i bg_low = _mm512_unpacklo_epi8(b, g), bg_high = _mm512_unpackhi_epi8(b, g);
        const __m512i ra_low = _mm512_unpacklo_epi8(r, ones), ra_high = _mm512_unpackhi_epi8(r, ones);
        store_two_rows(_mm512_unpacklo_epi16(bg_low, ra_low), dst, pitch);  // rows 0 and 1
        store_two_rows(_mm512_unpackhi_epi16(bg_low, ra_low), dst + 2 * pitch, pitch);
        store_two_rows(_mm512_unpacklo_epi16(bg_high, ra_high), dst + 4 * pitch, pitch);
        store_two_rows(_mm512_unpackhi_epi16(bg_high, ra_high), dst + 6 * pitch, pitch);
    }

    // One plane of 256 entries, 128 at a time by code bit 7.
    __attribute__((target("avx512f,avx512bw,avx512vbmi"))) static __m512i lookup256(const uint8_t* plane,
                                                                                    __m512i codes, __mmask64 upper) {
        const __m512i low = _mm512_permutex2var_epi8(_mm512_load_si512(plane), codes, _mm512_load_si512(plane + 64));
        const __m512i high =
            _mm512_permutex2var_epi8(_mm512_load_si512(plane + 128), codes, _mm512_load_si512(plane + 192));
        return _mm512_mask_blend_epi8(upper, low, high);
    }

    // One 8 x 8 cell of 256-colour codes (64 bytes, row after row) through its planes.
    __attribute__((target("avx512f,avx512bw,avx512vbmi"))) static void cell256(const uint8_t* src, uint32_t* dst,
                                                                               size_t pitch, const BYTE_PLANES& p) {
        const __m512i codes =
            _mm512_maskz_permutexvar_epi8(~__mmask64(0), _mm512_load_si512(kCellOrder.pixel), _mm512_loadu_si512(src));
        const __mmask64 upper = _mm512_movepi8_mask(codes);
        weave(lookup256(p.blue, codes, upper), lookup256(p.green, codes, upper), lookup256(p.red, codes, upper), dst,
              pitch);
    }

    // One 8 x 8 cell of 16-colour codes (32 bytes) through its 16-entry table: each
    // plane is the table's bytes, looked up within every 16-byte lane.
    __attribute__((target("avx512f,avx512bw,avx512vbmi"))) static void cell16(const uint8_t* src, uint32_t* dst,
                                                                              size_t pitch, const uint32_t* lut16) {
        const __m512i bytes = _mm512_maskz_loadu_epi8(0xFFFFFFFFu, src);
        const __m512i x =
            _mm512_maskz_permutexvar_epi8(~__mmask64(0), _mm512_load_si512(kCellOrder.byte16), bytes);
        const __m512i codes = _mm512_and_si512(
            _mm512_mask_blend_epi8(kCellOrder.low_nibble, _mm512_srli_epi16(x, 4), x), _mm512_set1_epi8(15));
        const __m512i lut = _mm512_loadu_si512(lut16);
        const __mmask16 all = 0xFFFF;
        const __m512i b = _mm512_maskz_broadcast_i32x4(all, _mm512_maskz_cvtepi32_epi8(all, lut));
        const __m512i g =
            _mm512_maskz_broadcast_i32x4(all, _mm512_maskz_cvtepi32_epi8(all, _mm512_maskz_srli_epi32(all, lut, 8)));
        const __m512i r =
            _mm512_maskz_broadcast_i32x4(all, _mm512_maskz_cvtepi32_epi8(all, _mm512_maskz_srli_epi32(all, lut, 16)));
        weave(_mm512_shuffle_epi8(b, codes), _mm512_shuffle_epi8(g, codes), _mm512_shuffle_epi8(r, codes), dst, pitch);
    }
};
#endif

// The cell writer: the pixel rows of one strip of decoded names (a row of characters),
// row r of every character left to right, for each r. dst is the strip's first pixel
// row; a 2 x 2 character's cells are top-left, top-right, bottom-left, bottom-right.
template <class ROWS>
[[gnu::always_inline]] inline void strip_rows(const CELL_REF* strip, uint32_t names, uint32_t char_px, uint32_t bits,
                                              uint32_t* dst, size_t pitch, const uint32_t* pal, uint32_t key0) {
    for (uint32_t r = 0; r < char_px; ++r, dst += pitch) {
        uint32_t* d = dst;
        if (bits == 4) {
            for (uint32_t n = 0; n < names; ++n, d += 8) ROWS::four(strip[n].src + r * 4, d, strip[n].lut);
        } else if (char_px == 8) {
            for (uint32_t n = 0; n < names; ++n, d += 8) {
                if (strip[n].lut) ROWS::eight_lut(strip[n].src + r * 8, d, strip[n].lut);
                else ROWS::eight(strip[n].src + r * 8, d, pal, strip[n].base, key0);
            }
        } else {
            const uint32_t at = (r >> 3) * 128 + (r & 7) * 8;
            for (uint32_t n = 0; n < names; ++n, d += 16) {
                ROWS::eight_lut(strip[n].src + at, d, strip[n].lut);
                ROWS::eight_lut(strip[n].src + at + 64, d + 8, strip[n].lut);
            }
        }
    }
}

void plain_strip(const CELL_REF* strip, uint32_t names, uint32_t char_px, uint32_t bits, uint32_t* dst, size_t pitch,
                 const uint32_t* pal, uint32_t key0) {
    strip_rows<PLAIN_ROWS>(strip, names, char_px, bits, dst, pitch, pal, key0);
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) void avx2_strip(const CELL_REF* strip, uint32_t names, uint32_t char_px,
                                                uint32_t bits, uint32_t* dst, size_t pitch, const uint32_t* pal,
                                                uint32_t key0) {
    strip_rows<AVX2_ROWS>(strip, names, char_px, bits, dst, pitch, pal, key0);
}
#endif

#if defined(__x86_64__)
// Strips cell by cell with AVX-512 (a 256-colour cell whose palette has no table of its
// own goes row by row).
__attribute__((target("avx512f,avx512bw,avx512vbmi"))) void avx512_strip(const CELL_REF* strip, uint32_t names,
                                                                         uint32_t char_px, uint32_t bits,
                                                                         uint32_t* dst, size_t pitch,
                                                                         const uint32_t* pal, uint32_t key0) {
    const uint32_t cells = char_px / 8;  // per side: 1, or 2 for a 2 x 2 character
    for (uint32_t n = 0; n < names; ++n, dst += char_px) {
        const CELL_REF& c = strip[n];
        if (bits == 4) {
            AVX512_CELLS::cell16(c.src, dst, pitch, c.lut);
        } else if (!c.planes) {
            strip_rows<AVX2_ROWS>(&c, 1, char_px, bits, dst, pitch, pal, key0);
        } else {
            for (uint32_t cy = 0; cy < cells; ++cy)
                for (uint32_t cx = 0; cx < cells; ++cx)
                    AVX512_CELLS::cell256(c.src + 64 * (2 * cy + cx), dst + 8 * (cy * pitch + cx), pitch, *c.planes);
        }
    }
}
#endif

// The strip with the rows chosen (falling back on what the build has).
void write_strip(VDP2::ROWS rows, const CELL_REF* strip, uint32_t names, uint32_t char_px, uint32_t bits,
                 uint32_t* dst, size_t pitch, const uint32_t* pal, uint32_t key0) {
#if defined(__x86_64__)
    if (rows == VDP2::ROWS_AVX512) return avx512_strip(strip, names, char_px, bits, dst, pitch, pal, key0);
    if (rows == VDP2::ROWS_AVX2) return avx2_strip(strip, names, char_px, bits, dst, pitch, pal, key0);
#endif
    (void)rows;
    plain_strip(strip, names, char_px, bits, dst, pitch, pal, key0);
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
            const RECT sr{int32_t(x), int32_t(y), int32_t(x + ww), int32_t(y + hh)};
            if (composing) {
                if (compose_queued == kComposeQueue) compose_flush();
                compose_queue[compose_queued++] = DD_KEYED_COPY{s, int32_t(dx), int32_t(dy), sr};
            } else {
                const RECT dr{int32_t(dx), int32_t(dy), int32_t(dx + ww), int32_t(dy + hh)};
                dd_blt(1, &dr, s, &sr, DDBLT_WAIT | DDBLT_KEYSRC);
            }
            dx += ww;
        }
        dy += hh;
    }
}

void VDP2::compose_begin(const RECT& screen, uint32_t fill) {
    composing = true;
    background_pending = true;
    background_rect = screen;
    background = fill;
    compose_queued = 0;
}

void VDP2::compose_flush() {
    if (!composing) return;
    if (background_pending || compose_queued)
        dd_compose(1, background_pending ? &background_rect : nullptr, background, compose_queue, compose_queued);
    background_pending = false;
    compose_queued = 0;
}

void VDP2::compose_end() {
    compose_flush();
    composing = false;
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

// What decoding a layer's names needs, fixed for one renderer call.
struct NAME_CONTEXT {
    const uint8_t* vram;
    uint32_t pa_addr;
    uint32_t offset;   // colour RAM offset x 256
    uint32_t pnc;      // name control register
    bool fine_palette; // t9: palette base b1 x 16
};

// The names of one strip (row ny of names) decoded into strip[], their characters'
// bytes asked for: they lie anywhere in video RAM, and are on their way while the rest
// of the strip is decoded. FORMAT and BITS fixed, so that nothing is decided per name.
template <int FORMAT, uint32_t BITS>
void decode_strip(const NAME_CONTEXT& nc, uint32_t ny, CELL_REF* strip, uint8_t (*wrapped)[256],
                  PALETTE_TABLES<16>& luts, PALETTE_TABLES<256>& luts256) {
    constexpr NAME_LAYOUT nl = kNameLayout[FORMAT];
    constexpr uint32_t char_bytes = FORMAT == NAME_T7 ? 256 : BITS * 8;
    const uint32_t sup_chr = ((nc.pnc >> 2) & 7) * 4096;               // one-word names
    const uint32_t sup_pal = nc.offset + ((nc.pnc >> 5) & 7) * 256;   // t2
    for (uint32_t nx = 0; nx < nl.names_x; ++nx) {
        const uint8_t* name = nc.vram + ((nc.pa_addr + nl.name_bytes * (nl.names_x * ny + nx)) & kVramMask);
        uint32_t chr, base;
        if constexpr (FORMAT == NAME_T9) {
            const uint32_t b1 = name[1];
            chr = big_endian::read16(name + 2) & 0x7FFFu;
            base = nc.offset + (nc.fine_palette ? b1 * 16 : ((b1 >> 4) & 7) * 256);
        } else if constexpr (FORMAT == NAME_T2) {
            const uint32_t w = big_endian::read16(name);
            chr = sup_chr + (w & 0xFFF);
            base = sup_pal + (w >> 12) * 16;
        } else {
            const uint32_t w = big_endian::read16(name);
            chr = sup_chr + (w & 0x3FF) * 4 + (nc.pnc & 3);
            base = nc.offset + ((w >> 12) & 7) * 256;
        }
        CELL_REF& c = strip[nx];
        c.src = vram_span(nc.vram, chr * 32, char_bytes, wrapped[nx]);
        for (uint32_t at = 0; at < char_bytes; at += 64) __builtin_prefetch(c.src + at);
        __builtin_prefetch(c.src + char_bytes - 1);
        c.base = base;
        if constexpr (BITS == 4) {
            c.lut = luts.get(base);
            c.planes = nullptr;
        } else {
            c.lut = luts256.get(base);  // t7 bases are multiples of 256
            c.planes = luts256.planes_of(c.lut);
        }
    }
}

using DECODE_STRIP = void (*)(const NAME_CONTEXT&, uint32_t, CELL_REF*, uint8_t (*)[256], PALETTE_TABLES<16>&,
                              PALETTE_TABLES<256>&);

}  // namespace

void VDP2::cell_render(int layer, int format, uint32_t pa_addr) {
    const LAYER_INFO& li = kLayerInfo[layer];
    set_window(*this, li);
    const uint32_t offset = field(*this, li.cro_reg, li.cro_shift, 7) * 256;
    const bool trns = field(*this, R_BGON, li.trns_bit, 1);
    DDSURFACEDESC2 desc;
    if (dd_surface_lock(li.surface, &desc) != DD_OK) return;

    const NAME_LAYOUT& nl = kNameLayout[format];
    const uint32_t names_y = nl.names_y ? nl.names_y : li.t9_rows;
    const uint32_t pnc = reg[li.pnc_reg].load(std::memory_order_relaxed);
    // Colour depth: t2 16 colours, t7 256, t9 by the layer's colour count (none for
    // other counts: the surface then keeps what it held and is copied as it is).
    uint32_t bits = format == NAME_T2 ? 4 : 8;
    if (format == NAME_T9) {
        const uint32_t cc = li.cc_mask ? field(*this, li.cc_reg, li.cc_shift, li.cc_mask) : 1;
        bits = cc == 0 ? 4 : cc == 1 ? 8 : 0;
    }
    const DECODE_STRIP decode = format == NAME_T2 ? decode_strip<NAME_T2, 4>
                                : format == NAME_T7 ? decode_strip<NAME_T7, 8>
                                : bits == 4         ? decode_strip<NAME_T9, 4>
                                                    : decode_strip<NAME_T9, 8>;
    const NAME_CONTEXT nc{VRAM, pa_addr, offset, pnc, li.t9_fine_palette};
    const size_t pitch = size_t(desc.lPitch) / 4;
    uint32_t* const image = reinterpret_cast<uint32_t*>(desc.lpSurface);
    const uint32_t* const pal = pal32;
    const uint32_t key0 = trns ? 0 : ~0u;
    PALETTE_TABLES<16> luts(pal, trns);
    BYTE_PLANES planes[16];
    PALETTE_TABLES<256> luts256(pal, trns, simd == ROWS_AVX512 ? planes : nullptr);
    CELL_REF strip[64];
    uint8_t wrapped[64][256];  // characters that run past the end of video RAM

    // Row of names by row of names: decode the strip, then write its pixel rows from
    // left to right.
    for (uint32_t ny = 0; bits && ny < names_y; ++ny) {
        decode(nc, ny, strip, wrapped, luts, luts256);
        write_strip(simd, strip, nl.names_x, nl.char_px, bits, image + size_t(ny * nl.char_px) * pitch, pitch, pal,
                    key0);
    }
    dd_surface_unlock(li.surface);
    copy_window(layer, 512, names_y * nl.char_px);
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
                const uint32_t w = big_endian::read16(src + 2 * i);
                const uint8_t b = uint8_t((w >> 8) * 2) & 0xF1, g = uint8_t(w >> 2) & 0xF1, r = uint8_t(w * 8) & 0xF1;
                dst[i] = (!(w & 0x8000) && !trns) ? DD_WHITE : dd_pixel(r, g, b);
            }
            break;
        }
    }
    dd_surface_unlock(li.surface);
    copy_window(layer, std::max<uint32_t>(sx, 1), std::max<uint32_t>(sy, 1));
}

VDP2::ROWS VDP2::simd_available() {
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vbmi"))
        return ROWS_AVX512;
    if (__builtin_cpu_supports("avx2")) return ROWS_AVX2;
#endif
    return ROWS_PLAIN;
}

namespace {
// One cell, or one 2 x 2 character, written as a strip of one name by the renderers'
// own rows, with a colour table of its own at the palette base.
void write_cell(const VDP2& v, uint32_t vram_addr, uint8_t* surface_addr, uint32_t surface_pitch, uint32_t bits,
                uint32_t char_px, uint32_t palette_no, uint8_t trns) {
    uint8_t wrapped[256];
    uint32_t lut[256];
    const uint32_t colours = 1u << bits;
    for (uint32_t c = 0; c < colours; ++c) lut[c] = v.pal32[(palette_no + c) & kPaletteMask];
    if (!trns) lut[0] = DD_WHITE;
    const uint32_t char_bytes = char_px * char_px * bits / 8;
    BYTE_PLANES planes;
    planes.split(lut, colours);
    const CELL_REF cell{vram_span(v.VRAM, vram_addr, char_bytes, wrapped), lut, bits == 8 ? &planes : nullptr,
                        palette_no};
    write_strip(v.simd, &cell, 1, char_px, bits, reinterpret_cast<uint32_t*>(surface_addr), surface_pitch / 4,
                v.pal32, trns ? 0 : ~0u);
}
}  // namespace

void VDP2::cell_cell_1s4pt(uint32_t vram_addr, uint8_t* surface_addr, uint32_t surface_pitch, uint32_t,
                           uint32_t palette_no, uint8_t trns) {
    write_cell(*this, vram_addr, surface_addr, surface_pitch, 4, 8, palette_no, trns);
}

void VDP2::cell_cell_1s8pt(uint32_t vram_addr, uint8_t* surface_addr, uint32_t surface_pitch, uint32_t,
                           uint32_t palette_no, uint8_t trns) {
    write_cell(*this, vram_addr, surface_addr, surface_pitch, 8, 8, palette_no, trns);
}

void VDP2::cell_cell_2s8pt(uint32_t vram_addr, uint8_t* surface_addr, uint32_t surface_pitch, uint32_t,
                           uint32_t palette_no, uint8_t trns) {
    write_cell(*this, vram_addr, surface_addr, surface_pitch, 8, 16, palette_no, trns);
}
