#include "vdp2/display.h"
void w1_vdp2dds() {}
