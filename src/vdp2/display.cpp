#include "vdp2/display.h"

#include <mutex>

#include "bus/switch_word.h"
#include "frame/frame_probe.h"
#include "frame/rti.h"
#include "host/surfaces.h"
#include "host/threads.h"
#include "host/window.h"
#include "vdp1/vdp1.h"

namespace {

void default_layer(void*, int layer) { vdp2.draw_layer(layer); }
void default_sprites(void*) { vdp1.command_exec(); }
const FRAME_DRAWER kDefaultDrawer{default_layer, default_sprites, nullptr};

// Drawing order within one priority: a layer drawn later lies in front.
constexpr int kOrder[LAYER_COUNT] = {NBG3, NBG2, NBG1, NBG0, RBG0, RBG1};

uint16_t reg(int offset) { return vdp2.reg[offset / 2].load(std::memory_order_relaxed); }

}  // namespace

void frame_priorities(uint8_t prio[LAYER_COUNT]) {
    const uint16_t f8 = reg(0xF8), fa = reg(0xFA), fc = reg(0xFC), bgon = reg(0x20);
    prio[NBG0] = f8 & 7;
    prio[NBG1] = (f8 >> 8) & 7;
    prio[NBG2] = fa & 7;
    prio[NBG3] = (fa >> 8) & 7;
    prio[RBG0] = fc & 7;
    prio[RBG1] = f8 & 7;  // RBG1 shares NBG0's field, whatever becomes of NBG0
    for (int n : {NBG0, NBG1, NBG2, NBG3})
        if (!(bgon & (1u << n))) prio[n] = 0;
    if (bgon & 0x10) prio[NBG0] = prio[NBG1] = 0;  // an enabled RBG0 takes their place
    else prio[RBG0] = 0;
    if (!(bgon & 0x20)) prio[RBG1] = 0;
}

void compose_frame(const FRAME_DRAWER* drawer) {
    if (!drawer) drawer = &kDefaultDrawer;
    // One snapshot of the screen size serves the whole frame, the present included.
    const uint32_t screen = vdp2.screen.load();
    const int w = int(screen & 0xFFFF), h = int(screen >> 16);
    vdp2.frame_x = uint16_t(w);
    vdp2.frame_y = uint16_t(h);

    uint8_t prio[LAYER_COUNT];
    frame_priorities(prio);
    uint8_t sprite_prio = 7;

    // Only the screen-sized corner of the composition surface reaches the window. It
    // is cleared black and the layers are copied onto it in one pass, before the sprites.
    const RECT screen_rect{0, 0, w, h};
    vdp2.compose_begin(screen_rect, DD_BLACK);

    for (uint8_t a = 1; a <= 7; ++a) {
        for (int n : kOrder) {
            if (prio[n] == a && (vdp2.VSR.load() & VDP2::layer_switch(n))) {
                drawer->layer(drawer->ctx, n);
                prio[n] = 0;
            }
        }
        if (sprite_prio == a && (vdp2.VSR.load() & VDP2::SPRITE_SWITCH) && (vdp1.VSR.load() & VDP1::PLOT_MANUAL)) {
            vdp2.compose_flush();
            drawer->sprites(drawer->ctx);
            sprite_prio = 0;
            vdp1.VSR.fetch_and(~VDP1::PLOT_MANUAL);
        }
        if (sprite_prio == a && (vdp2.VSR.load() & VDP2::SPRITE_SWITCH) && (vdp1.VSR.load() & VDP1::PLOT_AUTO)) {
            vdp2.compose_flush();
            drawer->sprites(drawer->ctx);
            sprite_prio = 0;
        }
    }
    vdp2.compose_end();

    if (lpDDS4[0] && lpDDS4[1]) {
        dd_blt(0, &screen_rect, 1, &screen_rect, DDBLT_WAIT);
        window_port().present_frame(lpDDS4[0]->memory, w, h, lpDDS4[0]->pitch);
        frame_probe(lpDDS4[0]->memory, w, h, lpDDS4[0]->pitch);
    }
}

void w1_vdp2dds() {
    while (!stop_requested(ROLE_DRAWDDS)) {
        if (!(rti.VSR.load() & vsr::FRAME_READY)) {
            if (thread_pause(ROLE_DRAWDDS, 1)) return;
            continue;
        }
        {
            // The menu's VDP1 walk never lands in the middle of a frame.
            std::lock_guard<std::recursive_mutex> g(vdp1.walk_lock);
            compose_frame();
        }
        // A flag set again while the frame was drawn merges with it: clear it only now,
        // and clear the flag alone, leaving the bits other threads change.
        rti.VSR.fetch_and(uint16_t(~vsr::FRAME_READY));
    }
}
