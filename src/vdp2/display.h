// The display thread (placeholder until it lands).
#pragma once

void w1_vdp2dds();
