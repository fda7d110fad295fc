// The display thread: waits for the frame ready flag (bit 15 of rti.VSR), composes the
// background layers and the sprite layer by priority onto the composition surface and
// presents the frame in the display window.
#pragma once
#include <cstdint>

#include "host/surfaces.h"  // dd_init, dd_free
#include "vdp2/vdp2.h"

// What a frame draws, step by step. The default drawer calls VDP2's layer dispatch and
// VDP1's command table walk; tests and benchmarks put their own in its place. A layer
// reaches the composition surface through VDP2's own window copy (draw_layer), which
// the frame gathers until the sprites or the end of the frame; the sprites may copy
// onto it directly.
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
