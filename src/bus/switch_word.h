// The switch word (`VSR`) of every processor and of the time base: the monitor's
// x-switches, the run switch and the per-processor flags. Each processor keeps its
// own word; the bus hands the accessing processor's word to the device handlers,
// which trace while DEVICE_TRACE is set. One layout serves them all; a bit that a
// processor does not use is only shown and toggled by the monitor.
#pragma once
#include <cstdint>

namespace vsr {
constexpr uint16_t DUMP_LAYOUT = 0x000F;       // SH-2: register dump layout (3 or more: banked)
constexpr uint16_t INTERRUPT_ACCEPT = 0x0010;  // "Interrupt Accept" (xi)
constexpr uint16_t DISP_CODE = 0x0020;         // "Disp Code" (xd): listing line before each step
constexpr uint16_t DISP_JUMP = 0x0040;         // "Disp Code about jump" (xj)
constexpr uint16_t DEVICE_TRACE = 0x0080;      // "Disp MemErr,DevAccess" (xm); the time base's CD command log
constexpr uint16_t DISP_REGISTERS = 0x0100;    // "Disp Registers" (xr): register dump after each step
constexpr uint16_t BREAK_POINT = 0x0200;       // "Break Point" (xb): stop at a BPL address
constexpr uint16_t CPU_ACTIVE = 0x4000;        // "CPU Active": the run switch
constexpr uint16_t DELAY_SLOT = 0x8000;        // SH-2: a delay-slot instruction is executing
constexpr uint16_t FRAME_READY = 0x8000;       // time base: a frame waits for the display thread
}  // namespace vsr
