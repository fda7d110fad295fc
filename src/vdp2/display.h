// The display thread: waits for the frame ready flag (bit 15 of rti.VSR), composes the
// background layers and the sprite layer by priority onto the composition surface and
// presents the frame in the display window.
#pragma once
#include <cstdint>

#include "vdp2/vdp2.h"

// What a frame draws, step by step. The default drawer calls VDP2's layer dispatch and
// VDP1's command table walk; tests and benchmarks put their own in its place.
struct FRAME_DRAWER {
    void (*layer)(void* ctx, int layer);  // draw one background layer (NBG0 ... RBG1)
    void (*sprites)(void* ctx);           // walk VDP1's command table
    void* ctx;
};

// Priorities of the frame (0 = not drawn) of the six background layers, from the
// priority registers and the layer enable register; the sprite layer is always 7.
void frame_priorities(uint8_t prio[LAYER_COUNT]);

// Composes and presents one frame on the calling thread (the display thread calls it
// once per frame ready flag): takes the screen size once, clears the composition
// surface black, draws the layers and sprites in priority order, copies the picture
// onto the primary surface and hands it to the window port.
void compose_frame(const FRAME_DRAWER* drawer = nullptr);

// Body of the display thread; returns when the thread is told to stop.
void w1_vdp2dds();

// The display surfaces: set up once at start-up, released at the teardown.
void dd_init();
void dd_free();
