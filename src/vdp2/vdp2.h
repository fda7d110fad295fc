// VDP2, the background video processor: its register file, colour RAM and colour
// table, the background layer dispatch and renderers, and the status dump.
//
// Register numbering: register 0xNN is word 0xNN / 2 of `reg` (bus address
// 0x25F80000 + 0xNN). The words are atomic, so a bit that one thread sets (the time
// base's status bit 3) is never lost to another thread's write of the same word.
//
// Each background layer is data (LAYER_INFO below): which registers hold its scroll,
// colour RAM offset, transparency switch and name control, which surface it is drawn
// into. One cell renderer (cell_render) and one bitmap renderer (bitmap_render) draw
// every layer; the names of the individual renderers are thin entries into them.
#pragma once
#include <atomic>
#include <cstdint>

#include "host/surfaces.h"

// Background layer numbers (surface number = layer number + 2).
enum VDP2_LAYER : int { NBG0 = 0, NBG1, NBG2, NBG3, RBG0, RBG1, LAYER_COUNT };

// Name formats of the cell renderer.
enum NAME_FORMAT : int {
    NAME_T9,  // two-word names, 64 names per row
    NAME_T2,  // one-word names, 12-bit character numbers, 1x1 cells, 16 colours
    NAME_T7,  // one-word names, 10-bit character numbers, 2x2 characters, 256 colours
};

// Pixel formats of the bitmap renderer.
enum BITMAP_FORMAT : int { BMP_4P, BMP_8P, BMP_15C };

// What the renderers need to know of a layer. Register fields are given as a word
// index of `reg`, a shift and a mask.
struct LAYER_INFO {
    uint8_t surface;
    bool fixed_window;          // rotation layers: the window is always at (0, 0)
    uint8_t scroll_x, scroll_y; // word indexes of the scroll registers
    uint8_t cro_reg, cro_shift; // colour RAM offset field (x 256 entries)
    uint8_t trns_bit;           // transparency switch: bit of register 0x20
    uint8_t pnc_reg;            // name control register
    // Colour count that picks the two-word name writer: 0 16 colours, 1 256 colours,
    // other values no writer. cc_mask 0: always 256 colours.
    uint8_t cc_reg, cc_shift, cc_mask;
    bool t9_fine_palette;       // palette base of a two-word name: b1 x 16 (else bits 4-6 x 256)
    uint16_t t9_rows;           // rows of 64 two-word names drawn (64, rotation 128)
    uint8_t bmp_pal_reg, bmp_pal_shift;  // bitmap palette number (x 256 entries)
};

extern const LAYER_INFO kLayerInfo[LAYER_COUNT];

class VDP2 {
public:
    std::atomic<uint16_t> reg[144];
    // The status register, word 2 (bus address 0x25F80004); the time base's video
    // timing sets and clears its bit 3.
    static constexpr uint32_t STATUS = 0x04 / 2;
    static constexpr uint16_t STATUS_VIDEO_TIMING = 0x0008;
    uint8_t* VRAM = nullptr;
    uint8_t palc[4096][3];   // colour table: red, green, blue
    uint16_t cram[4096];     // raw colour RAM words
    uint32_t font_size_x = 0, font_size_y = 0;
    // Layer display switches: bit 29 NBG0, 28 NBG1, 27 NBG2, 26 NBG3, 25 RBG0, 24 RBG1,
    // 20 the sprite layer.
    std::atomic<uint32_t> VSR{0};
    static constexpr uint32_t layer_switch(int layer) { return 1u << (29 - layer); }
    static constexpr uint32_t SPRITE_SWITCH = 1u << 20;
    static constexpr uint32_t SWITCHES_AT_START = 0xFFF00000;  // bits 20-31: all on

    // The colour table as surface pixels (dd_pixel of each palc entry), kept beside palc.
    uint32_t pal32[4096];
    // The emulated screen size as one word (size_x | size_y << 16), written with SMX[0]
    // by a TV mode write; a frame reads it once.
    std::atomic<uint32_t> screen{320 | 224u << 16};
    // The screen size of the frame being composed (the snapshot taken at its start).
    // The layer renderers and VDP1's walk on the display thread use these.
    uint16_t frame_x = 320, frame_y = 224;
    // How the cell renderer writes its pixels: plain C++ rows, AVX2 rows, or whole
    // cells with AVX-512 (VBMI). init takes the best the host has; tests pick each to
    // check they all give the same picture.
    enum ROWS : uint8_t { ROWS_PLAIN, ROWS_AVX2, ROWS_AVX512 };
    ROWS simd = ROWS_PLAIN;
    static ROWS simd_available();

    void init();

    // Bus handlers: index is the word index ((address & 0x7FFFF) >> 1, 0-0x8F).
    uint16_t read2(uint32_t addr, uint16_t vsr);
    uint32_t read4(uint32_t addr, uint16_t vsr);
    void write2(uint32_t addr, uint16_t data, uint16_t vsr);
    void write4(uint32_t addr, uint32_t data, uint16_t vsr);
    // Colour RAM: addr is the colour RAM byte address (address & 0xFFF).
    void cram_write2(uint32_t addr, uint16_t data);
    void cram_write4(uint32_t addr, uint32_t data);

    // Layer dispatch: each reads its layer's registers and calls one renderer or none.
    void draw_nbg0() { draw_layer(NBG0); }
    void draw_nbg1() { draw_layer(NBG1); }
    void draw_nbg2() { draw_layer(NBG2); }
    void draw_nbg3() { draw_layer(NBG3); }
    void draw_rbg0() { draw_layer(RBG0); }
    void draw_rbg1() { draw_layer(RBG1); }
    void draw_layer(int layer);

    // The choice a dispatch makes, without drawing (also for the tests and the dump).
    struct DISPATCH {
        bool bitmap;         // bitmap mode
        bool draws;          // a renderer is called
        int format;          // NAME_FORMAT or BITMAP_FORMAT
        uint32_t plane[4];   // plane addresses A-D (cell mode)
        uint32_t vp;         // bitmap address (bitmap mode)
        uint16_t size_x, size_y;  // bitmap size (bitmap mode)
    };
    DISPATCH dispatch(int layer) const;

    // The renderers.
    void cell_render(int layer, int format, uint32_t pa_addr);
    void bitmap_render(int layer, int format, uint32_t vp);

    void cell_nbg0_t9(uint32_t pa, uint32_t, uint32_t, uint32_t) { cell_render(NBG0, NAME_T9, pa); }
    void cell_nbg1_t9(uint32_t pa, uint32_t, uint32_t, uint32_t) { cell_render(NBG1, NAME_T9, pa); }
    void cell_nbg2_t9(uint32_t pa, uint32_t, uint32_t, uint32_t) { cell_render(NBG2, NAME_T9, pa); }
    void cell_nbg3_t9(uint32_t pa, uint32_t, uint32_t, uint32_t) { cell_render(NBG3, NAME_T9, pa); }
    void cell_rbg0_t9(uint32_t pa, uint32_t, uint32_t, uint32_t) { cell_render(RBG0, NAME_T9, pa); }
    void cell_rbg1_t9(uint32_t pa, uint32_t, uint32_t, uint32_t) { cell_render(RBG1, NAME_T9, pa); }
    void cell_nbg0_t2(uint32_t pa, uint32_t, uint32_t, uint32_t) { cell_render(NBG0, NAME_T2, pa); }
    void cell_nbg1_t2(uint32_t pa, uint32_t, uint32_t, uint32_t) { cell_render(NBG1, NAME_T2, pa); }
    void cell_nbg2_t2(uint32_t pa, uint32_t, uint32_t, uint32_t) { cell_render(NBG2, NAME_T2, pa); }
    void cell_nbg3_t2(uint32_t pa, uint32_t, uint32_t, uint32_t) { cell_render(NBG3, NAME_T2, pa); }
    void cell_rbg0_t2(uint32_t pa, uint32_t, uint32_t, uint32_t) { cell_render(RBG0, NAME_T2, pa); }
    void cell_nbg0_t7(uint32_t pa, uint32_t, uint32_t, uint32_t) { cell_render(NBG0, NAME_T7, pa); }
    void cell_nbg1_t7(uint32_t pa, uint32_t, uint32_t, uint32_t) { cell_render(NBG1, NAME_T7, pa); }
    void cell_nbg2_t7(uint32_t pa, uint32_t, uint32_t, uint32_t) { cell_render(NBG2, NAME_T7, pa); }
    void cell_nbg3_t7(uint32_t pa, uint32_t, uint32_t, uint32_t) { cell_render(NBG3, NAME_T7, pa); }
    void rbg_nbg0_8p(uint32_t vp) { bitmap_render(NBG0, BMP_8P, vp); }
    void rbg_nbg0_15c(uint32_t vp) { bitmap_render(NBG0, BMP_15C, vp); }
    void rbg_nbg1_4p(uint32_t vp) { bitmap_render(NBG1, BMP_4P, vp); }
    void rbg_nbg1_8p(uint32_t vp) { bitmap_render(NBG1, BMP_8P, vp); }
    void rbg_rbg0_8p(uint32_t vp) { bitmap_render(RBG0, BMP_8P, vp); }

    // Pixel writers: one cell (or 2x2 character) from video memory byte offset vram_addr
    // to surface_addr, rows surface_pitch bytes apart, written by the cell renderer's own
    // rows. surface_color_depth must be 4 (the surfaces' pixel size). palette_no is the
    // palette base; trns non-zero draws code 0 opaque. Reads wrap within the 1 MB block;
    // colour indexes within 4096.
    void cell_cell_1s4pt(uint32_t vram_addr, uint8_t* surface_addr, uint32_t surface_pitch,
                         uint32_t surface_color_depth, uint32_t palette_no, uint8_t trns);
    void cell_cell_1s8pt(uint32_t vram_addr, uint8_t* surface_addr, uint32_t surface_pitch,
                         uint32_t surface_color_depth, uint32_t palette_no, uint8_t trns);
    void cell_cell_2s8pt(uint32_t vram_addr, uint8_t* surface_addr, uint32_t surface_pitch,
                         uint32_t surface_color_depth, uint32_t palette_no, uint8_t trns);

    // Composing a frame: between compose_begin and compose_end the layers' window
    // copies onto the composition surface are gathered, and made together with the
    // fill of the frame's background (dd_compose) at the next compose_flush or at
    // compose_end. Outside a frame each layer copies at once.
    void compose_begin(const RECT& screen, uint32_t background);
    void compose_flush();
    void compose_end();

    // The status dump of the monitor's v command.
    void disp_status();

private:
    static constexpr int kComposeQueue = 32;
    bool composing = false;
    bool background_pending = false;
    RECT background_rect{};
    uint32_t background = 0;
    DD_KEYED_COPY compose_queue[kComposeQueue];
    int compose_queued = 0;

    void set_screen(uint16_t d);
    void set_colour(uint32_t e);
    void copy_window(int layer, uint32_t image_x, uint32_t image_y);
};

extern VDP2 vdp2;
