// The display thread (placeholder until it lands).
#pragma once

void w1_vdp2dds();

// The display surfaces: set up once at start-up, released at the teardown.
void dd_init();
void dd_free();
