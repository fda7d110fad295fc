// VDP1 sprite processor (placeholder until it lands).
#pragma once
#include <atomic>
#include <cstdint>

class VDP1 {
public:
    void init();
    uint16_t read2(uint32_t index, uint16_t vsr);
    void write2(uint32_t index, uint16_t data, uint16_t vsr);
    void frame_write2(uint32_t addr, uint16_t data, uint16_t vsr);

    // Plot mode: bit 0 Auto (walk the command table every frame), bit 3 Manual (once;
    // the display thread clears it after that walk).
    std::atomic<uint32_t> VSR{0};
    // Walks the command table, draws the sprites into the sprite layer surface (11)
    // and copies it onto the composition surface (1).
    void command_exec();
};

extern VDP1 vdp1;
