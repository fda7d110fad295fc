// VDP1, the sprite processor: its register file, the command table walk that draws
// sprites into the sprite layer surface (11) through the texture surface (12), and two
// console dumps of the command table.
//
// Command record: 32 bytes of big-endian words in VDP1 memory:
//   0x00 CTRL  bit 15 end, bit 14 skip, bits 13-12 jump mode, bits 11-8 zoom point,
//              bit 5 mirror up-down, bit 4 mirror left-right, bits 3-0 command kind
//   0x02 LNK   jump target / 8          0x04 PMOD  bits 5-3 colour mode
//   0x06 COLR  colour bank or lookup table / 8
//   0x08 SRCA  texture / 8              0x0A SIZE  bits 13-8 width / 8, bits 7-0 height
//   0x0C XA, YA   0x10 XB, YB   0x14 XC, YC   0x18 XD, YD   0x1C GRDA
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "host/surfaces.h"

class VDP1 {
public:
    // Host address of the 1 MB VDP1 block (big-endian bytes), from the page table.
    uint8_t* VRAM = nullptr;
    // Register store by word index: 0 TV mode, 1 frame change mode, 2 plot trigger,
    // 3 erase/write data, 4 erase/write upper left, 5 lower right, 6 forced termination.
    uint16_t REG[16] = {};
    // Clipping and local origin, set by the table's commands; kept from walk to walk.
    int32_t sclip_x = 0, sclip_y = 0;
    int32_t uclip_sx = 0, uclip_sy = 0, uclip_ex = 0, uclip_ey = 0;
    int32_t raxis_x = 0, raxis_y = 0;
    // Plot mode: Auto (walk the command table every frame), Manual (once; the display
    // thread clears it after that walk).
    std::atomic<uint32_t> VSR{0};
    static constexpr uint32_t PLOT_AUTO = 0x1, PLOT_MANUAL = 0x8, PLOT_BITS = 0xF;

    // The walk lock: held by every walk, so the display thread's walk and the menu's
    // never run at once. It is recursive, so the display thread may also hold it around
    // a whole frame and walk inside it.
    std::recursive_mutex walk_lock;

    // Largest number of commands one walk (or one table list) visits before it ends as
    // an end command does: the table area holds 16384 records, so a table that visits
    // four times as many has looped.
    static constexpr uint32_t MAX_COMMANDS = 65536;
    // Pixels one walk may draw (decoded into the texture surface plus copied onto the
    // sprite layer): 64 times the largest picture the console shows (704 x 512), far
    // beyond what a game's table draws in a frame. A sprite that would go past it ends
    // the walk as an end command does, with one console line.
    static constexpr uint64_t PIXEL_BUDGET = 64ull * 704 * 512;
    static constexpr uint32_t TABLE_END = 0x80000;  // the table lies below this address
    static constexpr uint32_t VRAM_MASK = 0xFFFFF;  // the block is 1 MB

    void init();

    // Bus handlers. index: word index of the register; addr: frame buffer address
    // & 0x3FFFF; vsr: the accessing processor's switch word (bit 7 traces).
    uint16_t read2(uint32_t index, uint16_t vsr);
    void write2(uint32_t index, uint16_t data, uint16_t vsr);
    void frame_write2(uint32_t addr, uint16_t data, uint16_t vsr);

    // One walk of the command table from address 0: fills the sprite layer with the
    // colour key, draws the sprites, copies the layer onto the composition surface and
    // requests the sprite-end interrupt through the SCU mask. The walk also ends early,
    // between two commands, when the machine goes down or the calling thread is told to
    // stop, and when its pixel budget runs out.
    void command_exec();
    // Copies the sprite layer onto the composition surface, as the end of a walk does.
    void draw_spri();

    // Texture decoders: asx x asy pixels from VDP1 byte offset aad into surface memory
    // bad (row pitch bsx, bcd bytes per pixel) with the top-left pixel at (apx, apy).
    // Pixels outside bw x bh are left out. tsp: transparent codes become white.
    void cmd0_cmode5(int32_t apx, int32_t apy, uint32_t asx, uint32_t asy, uint32_t aad, uint8_t* bad,
                     uint32_t bsx, uint32_t bcd, uint8_t tsp, uint32_t bw = SURFACE_WIDTH,
                     uint32_t bh = SURFACE_HEIGHT);
    void cmd0_cmode1(int32_t apx, int32_t apy, uint32_t asx, uint32_t asy, uint32_t aad, uint8_t* bad,
                     uint32_t bsx, uint32_t bcd, uint8_t tsp, uint32_t clt,
                     uint32_t bw = SURFACE_WIDTH, uint32_t bh = SURFACE_HEIGHT);
    void cmd0_cmode0(int32_t apx, int32_t apy, uint32_t asx, uint32_t asy, uint32_t aad, uint8_t* bad,
                     uint32_t bsx, uint32_t bcd, uint8_t tsp, uint32_t cbk,
                     uint32_t bw = SURFACE_WIDTH, uint32_t bh = SURFACE_HEIGHT);

    // Flat polygon as a filled box over the bounds of the four vertices, held to
    // 0-320 on both axes; pixels written as blue, green, red.
    void cmd_4(int16_t xa, int16_t ya, int16_t xb, int16_t yb, int16_t xc, int16_t yc, int16_t xd,
               int16_t yd, uint16_t colr, uint8_t* surface_addr, uint32_t surface_pitch,
               uint32_t surface_color_depth);

    // Console dumps: one record in full, and the whole table from address 0.
    void command_view(uint32_t addr);
    void disp_status();

    // A vertex or local-coordinate word as a value: bit 10 set makes it negative.
    static int32_t coord(uint16_t w) { return (w & 0x400) ? int32_t(uint32_t(w) | 0xFFFFF800u) : int32_t(w); }

private:
    // The part of the sprite layer that may hold anything but the colour key: the
    // whole surface after init, then what the last walk drew. Nothing but the walk
    // writes the layer, so filling this (and the screen) leaves it all white.
    RECT layer_dirty{0, 0, SURFACE_WIDTH, SURFACE_HEIGHT};

    uint16_t word(uint32_t addr) const;  // big-endian word of VDP1 memory
    // Draws one sprite command; false (nothing drawn) when its pixels would take the
    // walk past budget, which is lowered by what it draws.
    bool draw_sprite(uint32_t a, uint16_t ctrl, uint64_t& budget);
    void end_copy();
};

extern VDP1 vdp1;
