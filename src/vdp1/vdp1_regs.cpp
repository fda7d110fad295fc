// VDP1 register file: the register writes and reads of the SH-2s, the frame buffer
// window, with their trace lines (bit 7 of the accessing processor's switch word).
#include "bus/memory.h"
#include "bus/switch_word.h"
#include "host/console.h"
#include "vdp1/vdp1.h"

VDP1 vdp1;

namespace {

// Word indexes 3-5: one line each, the written value after the name.
constexpr const char* kPlainLines[] = {
    "\tVDP1_Erase/Write_Data < %04X\n",
    "\tVDP1_Erase/Write UpperLeft < %04X\n",
    "\tVDP1_Erase/Write LowerRight < %04X\n",
};

// TV mode by data & 7.
constexpr const char* kTvModeLines[8] = {
    "\t\t512x256y16b-Interlace\n", "\t\t1024x256y 8b-Interlace\n", "\t\t512x256y16b-Single\n",
    "\t\t1024x256y 8b-Single\n",   "\t\t512x256y16b-NoInterlace\n", "\t\tinvalid\n",
    "\t\tinvalid\n",              "\t\tinvalid\n",
};

// Frame mode by (frame change mode & 3) + 4 x (TV mode bit 3).
constexpr const char* kFrameModeLines[8] = {
    "\t\tCycle mode\n", "\t\tinvalid\n", "\t\tErase mode\n", "\t\tChange mode\n",
    "\t\tinvalid\n",    "\t\tinvalid\n", "\t\tinvalid\n",    "\t\tErase & Change mode\n",
};

// Plot mode by data & 3.
constexpr const char* kPlotModeLines[4] = {"\t\tIdle\n", "\t\tManual\n", "\t\tAuto\n", "\t\tinvalid\n"};

}  // namespace

void VDP1::init() {
    std::lock_guard<std::recursive_mutex> g(walk_lock);
    VRAM = mem.vdp1_vram_addr();
    for (auto& r : REG) r = 0;
    sclip_x = sclip_y = 0;
    uclip_sx = uclip_sy = uclip_ex = uclip_ey = 0;
    raxis_x = raxis_y = 0;
    layer_dirty = RECT{0, 0, SURFACE_WIDTH, SURFACE_HEIGHT};
    VSR.store(0);
}

void VDP1::write2(uint32_t index, uint16_t data, uint16_t vsr) {
    const bool trace = vsr & vsr::DEVICE_TRACE;
    switch (index) {
    case 0:
        if (trace) {
            con.print("\tVDP1_TVmode_Selection < %04X\n", unsigned(data));
            con.print("%s", kTvModeLines[data & 7]);
            con.print("%s", kFrameModeLines[(REG[1] & 3) + 4 * ((data >> 3) & 1)]);
        }
        break;
    case 1:
        break;
    case 2:
        if (trace) {
            con.print("\tVDP1_Plot_Trigger < %04X\n", unsigned(data));
            con.print("%s", kPlotModeLines[data & 3]);
        }
        switch (data & 3) {
        case 1: VSR.fetch_or(PLOT_MANUAL); break;
        case 2: VSR.fetch_or(PLOT_AUTO); break;
        default: VSR.fetch_and(~PLOT_BITS); break;
        }
        break;
    case 3:
    case 4:
    case 5:
        if (trace) con.print(kPlainLines[index - 3], unsigned(data));
        break;
    case 6:
        if (trace) con.print("\tVDP1_Draw_Forced_Termination\n");
        break;
    default:
        if (trace) con.print("\tVDP1_REG[%02X] < %04X\n", unsigned(index), unsigned(data));
        return;  // no register: nothing stored
    }
    REG[index] = data;
}

uint16_t VDP1::read2(uint32_t index, uint16_t vsr) {
    const bool trace = vsr & vsr::DEVICE_TRACE;
    if (index == 8) {
        // End status: the line shows FFFF, the value read is 3 (drawing ended, both
        // frames done).
        if (trace) con.print("\tVDP1_EDSR > FFFF\n");
        return 3;
    }
    if (trace) con.print("\tVDP1_REG[%02X] > FFFF\n", unsigned(index));
    return 0xFFFF;
}

void VDP1::frame_write2(uint32_t addr, uint16_t data, uint16_t vsr) {
    if (vsr & vsr::DEVICE_TRACE) con.print("\tVDP1_FRAME_BUFFER(%05X) < %04X\n", unsigned(addr), unsigned(data));
}
