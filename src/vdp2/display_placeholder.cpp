/*
 * Gives the display thread body and surface setup and teardown empty definitions that do nothing.
 */
#include "vdp2/display.h"
// Returns at once, so a thread running it never composes a frame.
void w1_vdp2dds() {}
void dd_init() {}
void dd_free() {}
